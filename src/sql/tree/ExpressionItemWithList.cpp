/*
 * Keeps the nodes of list-like expressions in an owned vector and writes comma-separated lists,
 * constants made of tokens, and CASE with its branches. The vector is not a registered child
 * field, so listing children, copying and replacing sub-selects each call the inherited method and
 * then deal with the items themselves. A slot may be null and still counts as a position. Access
 * by index goes through one bounds check that throws.
 */
#include "sql/tree/ExpressionItemWithList.h"

#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/NodeSpace.h"
#include "sql/tree/Token.h"

namespace velmar {

// The count is an exclusive upper bound, so the caller passes the number of positions it accepts.
// In a list of 3 items index 3 is valid for Insert, which passes 4, but not for GetItem, which
// passes 3.
void TSQLExpressionItemWithList::CheckIndex(int index, int count) const {
    if (index < 0 || index >= count) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TSQLExpressionItemWithList::Add(TastPtr<TastNode> node) {
    items_.push_back(std::move(node));
    return GetCount() - 1;
}

void TSQLExpressionItemWithList::Insert(int index, TastPtr<TastNode> node) {
    CheckIndex(index, GetCount() + 1);
    items_.insert(items_.begin() + index, std::move(node));
}

TastNode* TSQLExpressionItemWithList::GetItem(int index) const {
    CheckIndex(index, GetCount());
    return items_[static_cast<std::size_t>(index)].get();
}

void TSQLExpressionItemWithList::SetItem(int index, TastPtr<TastNode> node) {
    CheckIndex(index, GetCount());
    items_[static_cast<std::size_t>(index)] = std::move(node);
}

TastPtr<TastNode> TSQLExpressionItemWithList::Extract(int index) {
    CheckIndex(index, GetCount());
    TastPtr<TastNode> node = std::move(items_[static_cast<std::size_t>(index)]);
    // Moving the node out leaves a null slot behind, and erasing removes it. Later items move down
    // by one, so taking index 0 repeatedly empties the list in order.
    items_.erase(items_.begin() + index);
    return node;
}

void TSQLExpressionItemWithList::GetChildren(TastNodeList& list) const {
    Inherited::GetChildren(list);
    for (const TastPtr<TastNode>& item : items_)
        if (item) list.push_back(item.get());
}

void TSQLExpressionItemWithList::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    const auto* withList = NodeAs<TSQLExpressionItemWithList>(source);
    // A source without a list, or this node itself, leaves the items as they are.
    if (withList == nullptr || withList == this) return;
    // The copies are made aside and swapped in at the end, so an exception while cloning leaves
    // the old items in place. They are created in this node's context, not the source's, and null
    // slots stay null to keep the indexes equal.
    TastNodeVector<TastNode> copies;
    copies.reserve(withList->items_.size());
    for (const TastPtr<TastNode>& item : withList->items_) copies.push_back(item ? item->Clone(Context()) : nullptr);
    items_ = std::move(copies);
}

void TSQLExpressionItemWithList::ReplaceSubSelects(const TastProxyFactory& makeProxy) {
    Inherited::ReplaceSubSelects(makeProxy);
    // Only the direct items are tested here. The slot gives up its statement to MakeProxy and
    // takes the result in the same position.
    for (TastPtr<TastNode>& item : items_)
        if (item != nullptr && item->IsSubSelectStatement()) item = MakeProxy(makeProxy, std::move(item));
}

void TSQLExpressionItemWithList::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The comma depends on the position, so it is written before a null item too.
        if (i > 0) {
            builder.AppendSymbol(u",");
            builder.RequestSpace(3);
        }
        BuildChildSQL(items_[i].get(), builder, format, false);
    }
}

namespace {

// The typed Add methods differ only in the token class they pass here. The token is made in the
// constant's own context.
template <class Token>
int AddTokenAfterSpace(TSQLExpressionConstant& constant, std::u16string&& text, bool spaceBefore, int spaceKind) {
    return constant.AddToken(NewToken<Token>(constant.Context(), std::move(text)), spaceBefore, spaceKind);
}

} // namespace

int TSQLExpressionConstant::AddKeyword(std::u16string text, bool spaceBefore, int spaceKind) {
    return AddTokenAfterSpace<TastTokenKeyword>(*this, std::move(text), spaceBefore, spaceKind);
}

int TSQLExpressionConstant::AddNumber(std::u16string text, bool spaceBefore, int spaceKind) {
    return AddTokenAfterSpace<TastTokenNumber>(*this, std::move(text), spaceBefore, spaceKind);
}

int TSQLExpressionConstant::AddString(std::u16string text, bool spaceBefore, int spaceKind) {
    return AddTokenAfterSpace<TastTokenString>(*this, std::move(text), spaceBefore, spaceKind);
}

int TSQLExpressionConstant::AddSymbol(std::u16string text, bool spaceBefore, int spaceKind) {
    return AddTokenAfterSpace<TastTokenSymbol>(*this, std::move(text), spaceBefore, spaceKind);
}

int TSQLExpressionConstant::AddBuiltin(std::u16string text, bool spaceBefore, int spaceKind) {
    return AddTokenAfterSpace<TastTokenBuiltin>(*this, std::move(text), spaceBefore, spaceKind);
}

// With spaceBefore two items are added, and the index returned is the token's: on an empty
// constant it is 1, not 0.
int TSQLExpressionConstant::AddToken(TastPtr<TastToken> token, bool spaceBefore, int spaceKind) {
    if (spaceBefore) AddSpace(spaceKind);
    return Add(std::move(token));
}

// The blank is an item of its own and counts in GetCount, so a keyword with a space before it is
// no longer a one-item constant.
int TSQLExpressionConstant::AddSpace(int spaceKind) { return Add(TastNodeSpace::CreateWithKind(Context(), spaceKind)); }

void TSQLExpressionConstant::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Unlike the base list this writes no commas; blanks come from the space nodes among the
    // items.
    for (const TastPtr<TastNode>& item : Items()) BuildChildSQL(item.get(), builder, format, false);
}

void TSQLCaseFunctionItem::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"When");
    builder.RequestSpace(3);
    BuildChildSQL(WhenValue.Get(), builder, format, true);
    builder.AppendKeyword(u"Then");
    builder.RequestSpace(3);
    BuildChildSQL(ThenValue.Get(), builder, format, false);
}

void TSQLExpressionCaseFunction::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Case");
    builder.RequestSpace(3);
    // The block holds the subject, the branches and the else part. It is closed before End is
    // written, so that End stands outside its indentation.
    builder.BeginBlock(format.IndentInPart());
    BuildChildSQL(Subject.Get(), builder, format, false);
    for (const TastPtr<TastNode>& item : Items()) {
        builder.RequestSpace(0);
        BuildChildSQL(item.get(), builder, format, false);
        builder.AppendBreakPoint(0);
    }
    // Tested here because the keyword has to go together with the value.
    if (ElseValue) {
        builder.RequestSpace(0);
        builder.AppendKeyword(u"Else");
        builder.RequestSpace(3);
        ElseValue->BuildSQL(builder, format);
        builder.AppendBreakPoint(0);
    }
    builder.RequestSpace(0);
    builder.EndBlock();
    builder.AppendKeyword(u"End");
}

} // namespace velmar

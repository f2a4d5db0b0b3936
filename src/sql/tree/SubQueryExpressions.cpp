/*
 * Keeps the query expressions that set operators join in one owned, ordered chain and writes them
 * back as SQL. A chain is itself a query expression, so chains can nest, and writing and the
 * search for the first SELECT recurse through them. An operator is stored on the item that follows
 * it, so the chain writes an item's operator just before the item. Single items leave the chain
 * through Extract, on which Delete, Remove and ExtractItem are built.
 */
#include "sql/tree/SubQueryExpressions.h"

#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SubQuerySelectExpression.h"

#include <algorithm>

namespace velmar {

void TSQLSubQueryExpression::Assign(const TastNodeBase& source) {
    TastNode::Assign(source);
    // Only a query expression carries an operator; from another kind of node the base part alone
    // is copied.
    if (const auto* expression = NodeAs<TSQLSubQueryExpression>(source)) {
        OperatorText = expression->OperatorText;
        All = expression->All;
    }
}

void TSQLSubQueryExpression::BuildOperator(TSQLBuilder& builder) {
    builder.AppendKeyword(OperatorText);
    if (!All) return;
    builder.RequestSpace(3);
    builder.AppendKeyword(u"All");
}

std::u16string TSQLSubQueryExpression::GetOperatorText(TSQLBuilder& builder) {
    return TextOf(builder, [&] { BuildOperator(builder); });
}

TSQLSubQueryExpression* TSQLSubQueryExpressions::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return items_[static_cast<std::size_t>(index)].get();
}

int TSQLSubQueryExpressions::Add(TastPtr<TSQLSubQueryExpression> item) {
    items_.push_back(std::move(item));
    return static_cast<int>(items_.size()) - 1;
}

int TSQLSubQueryExpressions::IndexOf(const TSQLSubQueryExpression* item) const {
    // Compares addresses, so an equal copy of an item is not found.
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [item](const TastPtr<TSQLSubQueryExpression>& own) { return own.get() == item; });
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

int TSQLSubQueryExpressions::Remove(const TSQLSubQueryExpression* item) {
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
}

// The pointer Extract returns is dropped at once, and that frees the item.
void TSQLSubQueryExpressions::Delete(int index) { Extract(index); }

TastPtr<TSQLSubQueryExpression> TSQLSubQueryExpressions::ExtractItem(const TSQLSubQueryExpression* item) {
    const int index = IndexOf(item);
    return index < 0 ? nullptr : Extract(index);
}

TastPtr<TSQLSubQueryExpression> TSQLSubQueryExpressions::Extract(int index) {
    CheckListIndex(index, GetCount());
    // Taken out before the erase, which would otherwise destroy the item with its slot.
    TastPtr<TSQLSubQueryExpression> item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
}

TSQLSubQueryExpression* TSQLSubQueryExpressions::FirstBlock() const {
    for (const TastPtr<TSQLSubQueryExpression>& item : items_) {
        auto* chain = NodeAs<TSQLSubQueryExpressions>(item.get());
        if (chain == nullptr) return item.get();
        // A nested chain without a block is passed over: for ((), (A, B), C) the result is A.
        if (TSQLSubQueryExpression* block = chain->FirstBlock()) return block;
    }
    return nullptr;
}

TSQLSubQuerySelectExpression* TSQLSubQueryExpressions::GetFirstSelect() {
    TSQLSubQueryExpression* block = FirstBlock();
    return NodeAs<TSQLSubQuerySelectExpression>(block);
}

void TSQLSubQueryExpressions::GetChildren(TastNodeList& list) const {
    TSQLSubQueryExpression::GetChildren(list);
    for (const TastPtr<TSQLSubQueryExpression>& item : items_) list.push_back(item.get());
}

void TSQLSubQueryExpressions::Assign(const TastNodeBase& source) {
    TSQLSubQueryExpression::Assign(source);
    const auto* chain = NodeAs<TSQLSubQueryExpressions>(source);
    // A chain assigned to itself keeps its items; otherwise clones made in this chain's own
    // context replace them.
    if (chain == nullptr || chain == this) return;
    items_ = CloneNodes(chain->items_, Context());
}

void TSQLSubQueryExpressions::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TSQLSubQueryExpression& item = *items_[i];
        // The first item's operator is not written: A, then B with Union and All, gives A Union
        // All B.
        if (i > 0) {
            builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
            item.BuildOperator(builder);
            builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
        }
        // The brackets keep the grouping and come after the nested chain's own operator, as in A
        // Except (B Union C).
        const bool nested = NodeAs<TSQLSubQueryExpressions>(item) != nullptr;
        if (nested) builder.AppendSymbol(u"(");
        item.BuildSQL(builder, format);
        if (nested) builder.AppendSymbol(u")");
    }
}

} // namespace velmar

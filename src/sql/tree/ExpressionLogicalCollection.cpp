/*
 * Implements NOT, AND and OR: making criteria of them, passing operand changes down, merging
 * collections and writing them. A collection is written in two ways: DoBuildSQL just joins the
 * items, while BuildCondition adds brackets and line breaks as the condition format and the
 * builder ask. The level grows with nesting, and the topmost line-break settings apply at level 0.
 * MakeCriterion moves ownership: a child is taken out of its slot, and whatever it returns is put
 * back there.
 */
#include "sql/tree/ExpressionLogicalCollection.h"

#include "rtl/StackRoom.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

bool IsLogicalCollection(const TastNodeBase& node) { return NodeAs<TSQLExpressionLogicalCollection>(node) != nullptr; }

bool IsBrackets(const TastNodeBase& node) { return NodeAs<TSQLExpressionBrackets>(node) != nullptr; }

// The keyword token of a constant that consists of exactly one keyword, or null.
TastToken* SingleKeyword(const TSQLExpressionItem* expression) {
    const auto* constant = expression != nullptr ? NodeAs<TSQLExpressionConstant>(*expression) : nullptr;
    // The count must be exactly one, so a constant with a space node or a second token does not
    // qualify.
    if (constant == nullptr || constant->GetCount() != 1) return nullptr;
    TastNode* item = constant->GetItem(0);
    if (item == nullptr || !item->ClassType().InheritsFrom(TastTokenKeyword::StaticClass())) return nullptr;
    return static_cast<TastToken*>(item);
}

// The line break or the space after AND / OR.
void BreakAfterKeyword(TSQLBuilder& builder, bool newLine) {
    if (newLine)
        builder.NewLine();
    else
        builder.RequestSpace(1);
}

} // namespace

void TSQLExpressionNot::RemoveOperand(TSQLExpressionItem* expression) {
    if (Operand) Operand->RemoveOperand(expression);
}

void TSQLExpressionNot::FillMissingOperand(TSQLExpressionItem* expression) {
    if (Operand) Operand->FillMissingOperand(expression);
}

TastPtr<TSQLExpressionItem> TSQLExpressionNot::MakeCriterion(TastPtr<TSQLExpressionItem> self,
                                                             TSQLExpressionItem*& operand) {
    // Cleared first, so that a NOT without an operand reports none.
    operand = nullptr;
    if (!Operand) return self;
    // The plain pointer is kept because Release empties the slot; it later tells whether the
    // operand was wrapped or came back as it was.
    TSQLExpressionItem* former = Operand.Get();
    Operand.Reset(former->MakeCriterion(Operand.Release(), operand));
    // The NOT is dropped only if its operand has just been wrapped as operand = True: NOT x then
    // becomes x = False. For NOT a = b the comparison itself comes back, which is not such a
    // wrapping, so the NOT stays. The former operand may be gone by now, as with a nested NOT that
    // replaced itself, so its address is compared and never followed.
    auto* criterion = NodeAs<TSQLExpressionOperatorBinary>(Operand.Get());
    if (criterion == nullptr || criterion == former || criterion->Operand.Get() != former ||
        criterion->OperatorText() != u"=")
        return self;
    TastToken* keyword = SingleKeyword(criterion->Right.Get());
    if (keyword == nullptr || keyword->Text() != u"True") return self;
    keyword->SetText(u"False");
    // The comparison leaves this node before self, which owns the node, is destroyed. Nothing may
    // use this node after that.
    return Operand.Release();
}

void TSQLExpressionNot::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Not");
    builder.RequestSpace(4);
    BuildOperand(builder, format);
}

void TSQLExpressionLogicalCollection::RemoveOperand(TSQLExpressionItem* expression) {
    for (int i = 0; i < GetCount(); ++i)
        if (TSQLExpressionItem* item = GetExpression(i)) item->RemoveOperand(expression);
}

void TSQLExpressionLogicalCollection::FillMissingOperand(TSQLExpressionItem* expression) {
    for (int i = 0; i < GetCount(); ++i)
        if (TSQLExpressionItem* item = GetExpression(i)) item->FillMissingOperand(expression);
}

TastPtr<TSQLExpressionItem> TSQLExpressionLogicalCollection::MakeCriterion(TastPtr<TSQLExpressionItem> self,
                                                                           TSQLExpressionItem*& operand) {
    operand = nullptr;
    // An empty collection comes back unchanged with a null operand.
    if (GetCount() == 0) return self;
    // Only the first item becomes a criterion: a AND b turns into a = True AND b. The item is
    // taken out so that it can be handed over as owned, and its address is kept separately because
    // the same call moves it away.
    TastPtr<TSQLExpressionItem> first = ExtractExpression(0);
    if (first) {
        TSQLExpressionItem* item = first.get();
        first = item->MakeCriterion(std::move(first), operand);
    }
    // Put back even when it is null, so that the number and order of items stay the same.
    Insert(0, std::move(first));
    return self;
}

void TSQLExpressionLogicalCollection::TakeItems(TSQLExpressionLogicalCollection& source, bool negate) {
    // Taking from itself would never end, since each item taken from the front would be added
    // again at the back.
    if (&source == this) return;
    if (Extender && source.Extender) Extender->Assign(*source.Extender);
    // Taking the front item each time keeps the order and leaves the source empty. Negating only
    // wraps the items and does not change the joining keyword, so the target must be of the
    // opposite kind to keep the meaning: NOT (a OR b) equals NOT a AND NOT b.
    while (source.GetCount() > 0) {
        TastPtr<TSQLExpressionItem> item = source.ExtractExpression(0);
        if (negate)
            item = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNot>(Context(), std::move(item));
        AddExpression(std::move(item));
    }
}

void TSQLExpressionLogicalCollection::BuildJoined(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                                  const std::u16string& keyword, int spaceLevel) {
    for (int i = 0; i < GetCount(); ++i) {
        if (i > 0) {
            builder.RequestSpace(spaceLevel);
            builder.AppendKeyword(keyword);
            builder.RequestSpace(spaceLevel);
        }
        BuildChildSQL(GetItem(i), builder, format, false);
    }
}

void TSQLExpressionLogicalCollection::BuildConditionItem(TSQLExpressionItem& item, bool bracketed, TSQLBuilder& builder,
                                                         const TSQLBuilderSelectFormat& format,
                                                         const TSQLBuilderConditionFormat& conditionFormat, int level) {
    if (bracketed)
        TSQLExpressionBrackets::BuildBracketedCondition(&item, builder, format, conditionFormat, level);
    else
        CallWithStackRoom([&] { item.BuildCondition(builder, format, conditionFormat, level); });
}

void TSQLExpressionAnd::BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                       const TSQLBuilderConditionFormat& conditionFormat, int level) {
    const TSQLBuilderConditionFormatNL newLineAfter = conditionFormat.NewLineAfter();
    // The nlTopmostOr setting does not break lines here. With nlTopmostLogical, a AND (b OR c)
    // breaks after the outer And at level 0 but not after the Or, which is written at a deeper
    // level.
    const bool newLine = newLineAfter == TSQLBuilderConditionFormatNL::nlAllLogical ||
                         (newLineAfter == TSQLBuilderConditionFormatNL::nlTopmostLogical && level == 0);
    for (int i = 0; i < GetCount(); ++i) {
        TSQLExpressionItem* item = GetExpression(i);
        if (i > 0) {
            builder.RequestSpace(1);
            builder.AppendKeyword(u"And");
            BreakAfterKeyword(builder, newLine);
        }
        if (item == nullptr) continue;
        // A collection inside AND gets brackets whatever the options say, because AND binds
        // tighter than OR: a AND (b OR c) without them would read as (a AND b) OR c. A brackets
        // node already brings its own and is not wrapped again.
        const bool bracketed =
            !IsBrackets(*item) && (IsLogicalCollection(*item) || builder.ParenthesizeSingleCriterion());
        BuildConditionItem(*item, bracketed, builder, format, conditionFormat, level + 1);
    }
}

void TSQLExpressionAnd::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // This path adds no brackets, so an OR directly inside relies on a brackets node in the tree
    // to keep its grouping.
    BuildJoined(builder, format, u"And", 1);
}

void TSQLExpressionOr::BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                      const TSQLBuilderConditionFormat& conditionFormat, int level) {
    // A single item is written without brackets, even when ParenthesizeSingleCriterion is set. The
    // level still goes up, so an AND held alone in an OR at level 0 is written at level 1 and gets
    // no topmost line breaks.
    if (GetCount() == 1) {
        if (TSQLExpressionItem* item = GetExpression(0))
            item->BuildCondition(builder, format, conditionFormat, level + 1);
        return;
    }
    const TSQLBuilderConditionFormatNL newLineAfter = conditionFormat.NewLineAfter();
    // OR breaks at level 0 under both topmost settings, whereas AND does so only under
    // nlTopmostLogical.
    const bool newLine = newLineAfter == TSQLBuilderConditionFormatNL::nlAllLogical ||
                         ((newLineAfter == TSQLBuilderConditionFormatNL::nlTopmostOr ||
                           newLineAfter == TSQLBuilderConditionFormatNL::nlTopmostLogical) &&
                          level == 0);
    for (int i = 0; i < GetCount(); ++i) {
        TSQLExpressionItem* item = GetExpression(i);
        if (i > 0) {
            builder.RequestSpace(1);
            builder.AppendKeyword(u"Or");
            BreakAfterKeyword(builder, newLine);
        }
        if (item == nullptr) continue;
        const bool collection = IsLogicalCollection(*item);
        // Brackets around a collection are optional here, unlike in AND: a AND b OR c already
        // reads as (a AND b) OR c. The two options split the cases, one for collections and the
        // other for single criteria.
        const bool bracketed = !IsBrackets(*item) && ((collection && builder.ParenthesizeANDGroups()) ||
                                                      (!collection && builder.ParenthesizeSingleCriterion()));
        BuildConditionItem(*item, bracketed, builder, format, conditionFormat, level + 1);
    }
}

void TSQLExpressionOr::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildJoined(builder, format, u"Or", 0);
}

} // namespace velmar

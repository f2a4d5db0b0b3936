#pragma once

#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"

namespace velmar {

// NOT operand.
class TSQLExpressionNot : public TSQLExpressionExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionNot, TSQLExpressionExpressionItem)

    bool IsCondition() const override { return true; }
    void RemoveOperand(TSQLExpressionItem* expression) override;
    void FillMissingOperand(TSQLExpressionItem* expression) override;
    // NOT x becomes x = False where the operand's criterion is x = True; otherwise the NOT stays over the
    // operand's criterion.
    TastPtr<TSQLExpressionItem> MakeCriterion(TastPtr<TSQLExpressionItem> self, TSQLExpressionItem*& operand) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionNot(TacBaseSQLContext& context) : TSQLExpressionExpressionItem(context) {}
};

// Conditions joined by AND or OR. Written plainly the items are only joined; the condition writer brackets
// nested collections and breaks lines as the condition format asks.
class TSQLExpressionLogicalCollection : public TSQLExpressionItemWithExpressionList {
    VELMAR_NODE_CLASS(TSQLExpressionLogicalCollection, TSQLExpressionItemWithExpressionList)

    bool IsCondition() const override { return true; }
    void RemoveOperand(TSQLExpressionItem* expression) override;
    void FillMissingOperand(TSQLExpressionItem* expression) override;
    // Item 0 is replaced by its criterion, whose operand is the collection's.
    TastPtr<TSQLExpressionItem> MakeCriterion(TastPtr<TSQLExpressionItem> self, TSQLExpressionItem*& operand) override;
    // Moves every item of the source, in order, to the end of this collection, each in a new NOT when negate
    // is set; the source's extender is assigned into this one's when both have one.
    void TakeItems(TSQLExpressionLogicalCollection& source, bool negate);

protected:
    explicit TSQLExpressionLogicalCollection(TacBaseSQLContext& context)
        : TSQLExpressionItemWithExpressionList(context) {}

    // The items joined by the keyword with spaces of the given level around it.
    void BuildJoined(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format, const std::u16string& keyword,
                     int spaceLevel);
    // One item of the condition writer, in brackets when asked.
    void BuildConditionItem(TSQLExpressionItem& item, bool bracketed, TSQLBuilder& builder,
                            const TSQLBuilderSelectFormat& format, const TSQLBuilderConditionFormat& conditionFormat,
                            int level);
};

class TSQLExpressionAnd : public TSQLExpressionLogicalCollection {
    VELMAR_NODE_CLASS(TSQLExpressionAnd, TSQLExpressionLogicalCollection)

    void BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                        const TSQLBuilderConditionFormat& conditionFormat, int level) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionAnd(TacBaseSQLContext& context) : TSQLExpressionLogicalCollection(context) {}
};

class TSQLExpressionOr : public TSQLExpressionLogicalCollection {
    VELMAR_NODE_CLASS(TSQLExpressionOr, TSQLExpressionLogicalCollection)

    void BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                        const TSQLBuilderConditionFormat& conditionFormat, int level) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionOr(TacBaseSQLContext& context) : TSQLExpressionLogicalCollection(context) {}
};

} // namespace velmar

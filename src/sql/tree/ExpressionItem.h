#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TSQLBuilderConditionFormat;

// The base of value expressions and predicates, with the operations the query builder's criteria grid
// relies on. Expressions never drop their operands.
class TSQLExpressionItem : public TastNode {
    VELMAR_NODE_CLASS(TSQLExpressionItem, TastNode)

    virtual void RemoveOperand(TSQLExpressionItem* /*expression*/) {}
    virtual void FillMissingOperand(TSQLExpressionItem* /*expression*/) {}
    virtual bool IsCondition() const { return false; }
    // Turns the expression into a criterion. self owns this expression, taken out of its place by the caller,
    // who puts the result back there; operand receives the expression the criterion tests.
    virtual TastPtr<TSQLExpressionItem> MakeCriterion(TastPtr<TSQLExpressionItem> self, TSQLExpressionItem*& operand);
    // Writes the expression as a condition; the base ignores the condition format and level.
    virtual void BuildCondition(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                const TSQLBuilderConditionFormat& conditionFormat, int level);
    void RemoveChildrenUsing(const TSQLFromSource& /*datasource*/) override {}
    TastPtr<TSQLExpressionItem> Clone(TacBaseSQLContext& context) const;

protected:
    explicit TSQLExpressionItem(TacBaseSQLContext& context) : TastNode(context) {}
};

} // namespace velmar

#pragma once

#include "sql/tree/ExpressionOperation.h"

namespace velmar::interbase {

// The InterBase dialect's own CONTAINING and STARTING predicates. The Firebird dialect has classes of the same
// names and output; these are distinct classes, so that a node of one dialect never takes the flags of the
// other's in Assign. Both are conditions, as LIKE is. The operand is the tested value, Expression the text searched for.

// operand [NOT] CONTAINING text.
class TSQLExpressionContaining : public TSQLExpressionOperationExpression {
    VELMAR_NODE_CLASS(TSQLExpressionContaining, TSQLExpressionOperationExpression)

    bool Negated = false;

    bool IsCondition() const override { return true; }
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionContaining(TacBaseSQLContext& context) : TSQLExpressionOperationExpression(context) {}
};

// operand [NOT] STARTING [WITH] text; WITH is written back only where the text had it.
class TSQLExpressionStarting : public TSQLExpressionOperationExpression {
    VELMAR_NODE_CLASS(TSQLExpressionStarting, TSQLExpressionOperationExpression)

    bool Negated = false;
    bool WithKeyword = false;

    bool IsCondition() const override { return true; }
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionStarting(TacBaseSQLContext& context) : TSQLExpressionOperationExpression(context) {}
};

} // namespace velmar::interbase

#pragma once

#include "sql/tree/ExpressionOperation.h"

// The InterBase dialect has classes of the same names: the two pairs are kept apart, so that a node of one
// dialect never takes part in Assign with a node of the other.
namespace velmar::firebird {

// operand [NOT] CONTAINING text: Operand is the tested value, Expression the searched text.
class TSQLExpressionContaining : public TSQLExpressionOperationExpression {
    VELMAR_NODE_CLASS(TSQLExpressionContaining, TSQLExpressionOperationExpression)

    bool Negated = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionContaining(TacBaseSQLContext& context) : TSQLExpressionOperationExpression(context) {}
};

// operand [NOT] STARTING [WITH] text; WITH is written back where the text had it.
class TSQLExpressionStarting : public TSQLExpressionOperationExpression {
    VELMAR_NODE_CLASS(TSQLExpressionStarting, TSQLExpressionOperationExpression)

    bool Negated = false;
    bool WithKeyword = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionStarting(TacBaseSQLContext& context) : TSQLExpressionOperationExpression(context) {}
};

} // namespace velmar::firebird

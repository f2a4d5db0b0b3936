#pragma once

#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionOperation.h"

#include <utility>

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

// operand [NOT] CONTAINING text or operand [NOT] STARTING text, as the class of the dialect at hand: either
// dialect's builder makes its own pair's nodes through this.
template <class Search>
TastPtr<Search> MakeTextSearch(TacBaseSQLContext& context, TastPtr<TSQLExpressionItem> operand, bool negated,
                               TastPtr<TSQLExpressionItem> text) {
    TastPtr<Search> search = TSQLExpressionExpressionItem::CreateWithOperand<Search>(context, std::move(operand));
    search->Negated = negated;
    search->Expression.Reset(std::move(text));
    return search;
}

} // namespace velmar::firebird

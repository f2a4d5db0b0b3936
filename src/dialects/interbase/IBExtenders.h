#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TIBSQLForUpdateClause;
class TIBSQLPlanExpression;
class TSQLSubQueryFirstSkipClause;
class TastTokenIdentifier;

// The FOR UPDATE clause of a statement, written after the statement's ORDER BY.
class TIBSQLSelectStatementExtender : public TastExtender {
    VELMAR_NODE_CLASS(TIBSQLSelectStatementExtender, TastExtender)

    TastChild<TIBSQLForUpdateClause> ForUpdateClause{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a statement.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void BuildForUpdatePart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TIBSQLSelectStatementExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// The TRANSACTION name, FIRST/SKIP and PLAN of a query block; it writes the whole block in InterBase's order:
// SELECT, TRANSACTION, FIRST/SKIP, ALL or DISTINCT, the list, FROM, WHERE, GROUP BY, HAVING, PLAN, ORDER BY.
class TIBSQLSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TIBSQLSubQuerySelectExpressionExtender, TastExtender)

    TastChild<TastTokenIdentifier> Transaction{*this, StaticClass()};
    TastChild<TSQLSubQueryFirstSkipClause> FirstSkip{*this, StaticClass()};
    TastChild<TIBSQLPlanExpression> Plan{*this, StaticClass()};

    // Raises EInvalidCast for a node that is not a query block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void BuildPlanPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

protected:
    explicit TIBSQLSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar

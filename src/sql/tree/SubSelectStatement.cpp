/*
 * Writes a complete query as WITH clause, chain and final ORDER BY, and supplies a proxy that has
 * a statement made on demand each time it is written or cloned. The proxy keeps the interface of a
 * chain but holds no items: reads find nothing, and Add and Assign throw. Code that needs the real
 * items has to work on a clone.
 */
#include "sql/tree/SubSelectStatement.h"

#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/WithClause.h"

namespace velmar {

void TSQLSubSelectStatement::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.BeginBlock(format.IndentGlobal());
    BuildWithPart(builder, format);
    BuildQueryExpressionsPart(builder, format);
    BuildOrderByPart(builder, format);
    builder.EndBlock();
}

void TSQLSubSelectStatement::BuildWithPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!WithClause) return;
    WithClause->BuildSQL(builder, format);
    // The separator goes with the WITH clause, so a query without one starts directly with its
    // chain.
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
}

void TSQLSubSelectStatement::BuildQueryExpressionsPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // The qualified name is needed: a plain DoBuildSQL call would dispatch back to this class's
    // override and recurse without end.
    TSQLSubQueryExpressions::DoBuildSQL(builder, format);
}

void TSQLSubSelectStatement::BuildOrderByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TSQLSubQuerySelectExpression::BuildOrderByClause(OrderBy.Get(), builder, format);
}

int TSQLSubSelectStatement::UpdateStatistics() { return UpdateStatisticsChildFirst(WithClause.Node()); }

TastPtr<TSQLSubSelectStatement> TSQLSubSelectStatement::Clone(TacBaseSQLContext& context) const {
    // CreateClone is virtual, so cloning a proxy this way gives the real statement; the cast only
    // restores the type.
    return NodeCast<TSQLSubSelectStatement>(CreateClone(context));
}

void TSQLSubSelectStatementProxy::BuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Made in the proxy's own context and freed when the write ends.
    TastPtr<TSQLSubSelectStatement> statement = CreateStatement(Context());
    statement->BuildSQL(builder, format);
}

TastPtr<TastNodeBase> TSQLSubSelectStatementProxy::CreateClone(TacBaseSQLContext& context) const {
    return CreateStatement(context);
}

void TSQLSubSelectStatementProxy::Assign(const TastNodeBase& /*source*/) {
    throw Exception("Assign can't be called with TSQLSubSelectStatementProxy");
}

void TSQLSubSelectStatementProxy::GetChildren(TastNodeList& /*list*/) const {}

// Null for any index, where the base class raises EListError.
TSQLSubQueryExpression* TSQLSubSelectStatementProxy::GetItem(int /*index*/) const { return nullptr; }
int TSQLSubSelectStatementProxy::GetCount() const { return 0; }

int TSQLSubSelectStatementProxy::Add(TastPtr<TSQLSubQueryExpression> /*item*/) {
    throw Exception("Add can't be called with TSQLSubSelectStatementProxy");
}

int TSQLSubSelectStatementProxy::Remove(const TSQLSubQueryExpression* /*item*/) { return 0; }
void TSQLSubSelectStatementProxy::Delete(int /*index*/) {}

TastPtr<TSQLSubQueryExpression> TSQLSubSelectStatementProxy::ExtractItem(const TSQLSubQueryExpression* /*item*/) {
    return nullptr;
}

TastPtr<TSQLSubQueryExpression> TSQLSubSelectStatementProxy::Extract(int /*index*/) { return nullptr; }
void TSQLSubSelectStatementProxy::Clear() {}
TSQLSubQuerySelectExpression* TSQLSubSelectStatementProxy::GetFirstSelect() { return nullptr; }

} // namespace velmar

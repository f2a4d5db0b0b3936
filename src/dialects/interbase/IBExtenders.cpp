/*
 * Writes a select statement and a query block together with the InterBase clauses attached to
 * them. Each extender calls its node's own part builders and puts its clauses between them, so the
 * order of the calls is the order of the clauses in the output. A clause whose child is empty
 * writes nothing.
 */
#include "dialects/interbase/IBExtenders.h"

#include "dialects/firebird/FirebirdExtenders.h"
#include "dialects/interbase/IBForUpdateClause.h"
#include "dialects/interbase/IBPlan.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

void TIBSQLSelectStatementExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                    const TSQLBuilderSelectFormat& format) {
    TSQLSelectStatement& statement = NodeCast<TSQLSelectStatement>(node);
    statement.BuildQueryExpressionsPart(builder, format);
    statement.BuildOrderByPart(builder, format);
    BuildForUpdatePart(builder, format);
}

void TIBSQLSelectStatementExtender::BuildForUpdatePart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Tested before the line break is requested, so a statement without the clause gets no
    // trailing break or space.
    if (!ForUpdateClause) return;
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
    ForUpdateClause->BuildSQL(builder, format);
}

void TIBSQLSubQuerySelectExpressionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                             const TSQLBuilderSelectFormat& format) {
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    // The shared helper writes the block up to HAVING and takes the two InterBase children that
    // belong near SELECT; PLAN has to wait until it returns.
    BuildFamilySelectUpToHaving(select, Transaction.Get(), FirstSkip.Get(), builder, format);
    BuildPlanPart(builder, format);
    select.BuildOrderByPart(builder, format);
}

void TIBSQLSubQuerySelectExpressionExtender::BuildPlanPart(TSQLBuilder& builder,
                                                           const TSQLBuilderSelectFormat& format) {
    if (!Plan) return;
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
    builder.AppendKeyword(u"Plan");
    builder.RequestSpace(3);
    Plan->BuildSQL(builder, format);
}

} // namespace velmar

/*
 * Writes a query together with its Sybase-only clauses. The SELECT block extender calls the node's
 * part builders one by one, in the order of the SQL clauses, so that it can hand its row limit to
 * the first of them. The statement extender lets the node write itself and appends the FOR clause.
 */
#include "dialects/sybase/SybaseExtenders.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"

namespace velmar::sybase {

void TSybaseSubQuerySelectExpressionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                              const TSQLBuilderSelectFormat& format) {
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    select.BuildSelectPart(builder, format, TopClause.Get());
    select.BuildFromPart(builder, format);
    select.BuildWherePart(builder, format);
    select.BuildGroupByPart(builder, format);
    select.BuildHavingPart(builder, format);
    select.BuildOrderByPart(builder, format);
}

void TSybaseSelectStatementExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                     const TSQLBuilderSelectFormat& format) {
    node.DoBuildSQL(builder, format);
    // Without a FOR clause the statement's own text is the whole output.
    if (!ForClause) return;
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
    ForClause->BuildSQL(builder, format);
}

} // namespace velmar::sybase

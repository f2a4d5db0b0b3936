/*
 * Writes the Informix additions to a SELECT back as SQL. Each extender takes over the writing of
 * its node: it casts the node to the expected class, calls that node's part builders in clause
 * order and puts its own text between them.
 */
#include "dialects/informix/InformixExtenders.h"

#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar::informix {

void TinfSQLSubQuerySelectExpressionExtender::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* extender = NodeAs<TinfSQLSubQuerySelectExpressionExtender>(source)) {
        // The plain strings are copied here; this override does not itself touch the
        // RowLimitKeyword child.
        SkipCount = extender->SkipCount;
        RowLimitCount = extender->RowLimitCount;
    }
}

void TinfSQLSubQuerySelectExpressionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                              const TSQLBuilderSelectFormat& format) {
    // The cast comes before the first append, so a wrong node raises with nothing written.
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    builder.AppendKeyword(u"Select");
    builder.BeginBlock(format.IndentInPart());
    // With SkipCount 10, the keyword First and RowLimitCount 5 the block starts as Select Skip 10
    // First 5.
    if (!SkipCount.empty()) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Skip");
        builder.RequestSpace(3);
        builder.AppendNumber(SkipCount);
    }
    // The keyword decides: a RowLimitCount without a RowLimitKeyword is not written.
    if (RowLimitKeyword) {
        builder.RequestSpace(3);
        RowLimitKeyword->BuildSQL(builder, format);
        builder.RequestSpace(3);
        builder.AppendNumber(RowLimitCount);
    }
    select.BuildSelectMode(builder, format);
    if (format.NewLineAfterPartKeywords()) builder.NewLine();
    select.BuildSelectList(builder, format);
    // Closed before FROM, so only the limits, the select mode and the select list lie in the inner
    // block.
    builder.EndBlock();
    select.BuildFromPart(builder, format);
    select.BuildWherePart(builder, format);
    select.BuildGroupByPart(builder, format);
    select.BuildHavingPart(builder, format);
    select.BuildOrderByPart(builder, format);
}

void TinfSQLSelectStatementExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                     const TSQLBuilderSelectFormat& format) {
    TSQLSubSelectStatement& statement = NodeCast<TSQLSubSelectStatement>(node);
    builder.BeginBlock(format.IndentGlobal());
    statement.BuildWithPart(builder, format);
    statement.BuildQueryExpressionsPart(builder, format);
    statement.BuildOrderByPart(builder, format);
    // Without a clause no line break or space is requested either.
    if (ForClause) {
        builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
        ForClause->BuildSQL(builder, format);
    }
    builder.EndBlock();
}

} // namespace velmar::informix

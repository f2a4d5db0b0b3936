/*
 * Writes the PostgreSQL additions to a query: INTO inside one SELECT block, LIMIT and OFFSET after
 * the whole statement. Each extender does the writing for the node it is given, either whole with
 * its clauses appended, or part by part with a clause put in between.
 */
#include "dialects/postgresql/PGSQLExtenders.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/Limit.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"

namespace velmar {

void TPgSQLSelectIntoClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // Temporary is a plain field and is copied by hand; a source of another class leaves it
    // unchanged.
    if (const auto* into = NodeAs<TPgSQLSelectIntoClause>(source)) Temporary = into->Temporary;
}

void TPgSQLSelectIntoClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Into");
    builder.BeginBlock(format.IndentInPart());
    builder.NewLineOrSpace(format.NewLineAfterPartKeywords(), 1);
    if (Temporary) {
        builder.AppendKeyword(u"Temporary");
        builder.RequestSpace(3);
    }
    builder.AppendKeyword(u"Table");
    builder.RequestSpace(3);
    BuildChildSQL(TableName.Get(), builder, format, false);
    builder.EndBlock();
}

void TPgSQLSubSelectStatementExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                       const TSQLBuilderSelectFormat& format) {
    node.DoBuildSQL(builder, format);
    // Each clause breaks the line (or requests its space) itself.
    if (LimitClause) LimitClause->BuildSQL(builder, format);
    if (OffsetClause) OffsetClause->BuildSQL(builder, format);
}

void TPgSQLSubQuerySelectExpressionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                             const TSQLBuilderSelectFormat& format) {
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    // The node's own DoBuildSQL is not called, since INTO stands between two of its parts. The
    // order of these calls is the clause order of the SQL text.
    select.BuildSelectPart(builder, format);
    if (IntoClause) {
        builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
        IntoClause->BuildSQL(builder, format);
    }
    select.BuildFromPart(builder, format);
    select.BuildWherePart(builder, format);
    select.BuildGroupByPart(builder, format);
    select.BuildHavingPart(builder, format);
    select.BuildOrderByPart(builder, format);
}

} // namespace velmar

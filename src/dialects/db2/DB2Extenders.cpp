/*
 * Writes the DB2 additions to a parsed query back out as SQL text. An extender holds the optional
 * DB2 pieces, and its BuildSQLForNode receives the node it extends, lets that node or the
 * inherited builder write the common text, and puts its own pieces around or after it. Everything
 * goes into one shared builder, so the order of the calls is the order of the clauses in the
 * result.
 */
#include "dialects/db2/DB2Extenders.h"

#include "dialects/db2/DB2Nodes.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/Token.h"

namespace velmar::db2 {

namespace {

// A main part of a statement or block: on a new line when the format says so, else after a space.
void BuildMainPart(TastNode* part, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // An absent clause is a null part. Returning before the separator is asked for keeps a query
    // without the clause free of a stray line break or space.
    if (part == nullptr) return;
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
    part->BuildSQL(builder, format);
}

} // namespace

// The parts are called one by one so that the FETCH FIRST part lands after ORDER BY, still inside
// this select expression.
void TDB2SubQuerySelectExpressionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                           const TSQLBuilderSelectFormat& format) {
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    select.BuildSelectPart(builder, format);
    select.BuildFromPart(builder, format);
    select.BuildWherePart(builder, format);
    select.BuildGroupByPart(builder, format);
    select.BuildHavingPart(builder, format);
    select.BuildOrderByPart(builder, format);
    BuildFetchFirstPart(builder, format);
}

void TDB2SubQuerySelectExpressionExtender::BuildFetchFirstPart(TSQLBuilder& builder,
                                                               const TSQLBuilderSelectFormat& format) {
    BuildMainPart(FetchFirst.Get(), builder, format);
}

// The inherited text comes first, then the FOR, OPTIMIZE FOR and isolation clauses in that fixed
// order; those that are null add nothing.
void TDB2SQLSelectStatementExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                     const TSQLBuilderSelectFormat& format) {
    Inherited::BuildSQLForNode(node, builder, format);
    BuildForClause(builder, format);
    BuildOptimizeForClause(builder, format);
    BuildIsolationClause(builder, format);
}

void TDB2SQLSelectStatementExtender::BuildForClause(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildMainPart(ForClause.Get(), builder, format);
}

void TDB2SQLSelectStatementExtender::BuildOptimizeForClause(TSQLBuilder& builder,
                                                            const TSQLBuilderSelectFormat& format) {
    BuildMainPart(OptimizeForClause.Get(), builder, format);
}

void TDB2SQLSelectStatementExtender::BuildIsolationClause(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildMainPart(IsolationClause.Get(), builder, format);
}

void TDB2SQLFromObjectExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                const TSQLBuilderSelectFormat& format) {
    TSQLFromSource& source = NodeCast<TSQLFromSource>(node);
    // With a hierarchy keyword the parentheses enclose the bare source, while the alias and column
    // aliases must follow the closing one. That is why the source is written in separate steps
    // here instead of through DoBuildSQL.
    if (HierarchyKeyword) {
        HierarchyKeyword->BuildSQL(builder, format);
        builder.AppendSymbol(u"(");
        source.BuildSourceSQL(builder, format);
        builder.AppendSymbol(u")");
        source.BuildAlias(builder, format);
        source.BuildColumnAliases(builder, format);
    } else {
        source.DoBuildSQL(builder, format);
    }
    // The sample clause comes last in both branches, after whatever the source has written.
    if (!TableSample) return;
    builder.RequestSpace(3);
    TableSample->BuildSQL(builder, format);
}

void TDB2SQLFromQueryExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                               const TSQLBuilderSelectFormat& format) {
    // Both prefixes are optional and independent. Each asks for its own space, so with neither
    // present the inherited text starts directly.
    if (Keyword) {
        Keyword->BuildSQL(builder, format);
        builder.RequestSpace(3);
    }
    if (ContinueHandler) {
        ContinueHandler->BuildSQL(builder, format);
        builder.RequestSpace(3);
    }
    Inherited::BuildSQLForNode(node, builder, format);
}

// The TABLE wrapper is written here unconditionally, with the alias outside it: a source f(1)
// gives TABLE(f(1)) and then its alias.
void TDB2SQLFromFunctionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                  const TSQLBuilderSelectFormat& format) {
    TSQLFromSource& function = NodeCast<TSQLFromSource>(node);
    builder.AppendKeyword(u"TABLE");
    builder.AppendSymbol(u"(");
    function.BuildSourceSQL(builder, format);
    builder.AppendSymbol(u")");
    function.BuildAlias(builder, format);
}

} // namespace velmar::db2

/*
 * Writes the SQL of nodes that carry Oracle-only clauses, putting each clause at the place
 * Oracle's syntax gives it. Where a clause falls in the middle of a node's text, the extender
 * calls the node's part writers itself and slips the clause between them. Absent clauses write
 * nothing, not even the space before them.
 */
#include "dialects/oracle/OracleExtenders.h"

#include "dialects/oracle/OracleModelClause.h"
#include "dialects/oracle/OracleNodes.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar::oracle {

namespace {

// A main part of a SELECT: on a new line when the format says so, else after a space.
void BuildMainPart(TastNode* part, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (part == nullptr) return;
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
    part->BuildSQL(builder, format);
}

// A space, then the clause; nothing for no clause.
void BuildClause(TastNode* clause, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (clause == nullptr) return;
    builder.RequestSpace(3);
    clause->BuildSQL(builder, format);
}

} // namespace

void ToraSQLSelectStatementExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                     const TSQLBuilderSelectFormat& format) {
    // Goes first, so that both clauses follow what it writes; FOR UPDATE then comes before the
    // restriction.
    Inherited::BuildSQLForNode(node, builder, format);
    BuildMainPart(ForUpdateClause.Get(), builder, format);
    BuildMainPart(RestrictionClause.Get(), builder, format);
}

void ToraSQLSubQueryExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                              const TSQLBuilderSelectFormat& format) {
    // The block is written part by part because the Oracle clauses fall between its own parts: the
    // hierarchical clause between WHERE and GROUP BY, MODEL between HAVING and ORDER BY. Any part
    // not called here is missing from the output.
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    select.BuildSelectPart(builder, format);
    select.BuildFromPart(builder, format);
    select.BuildWherePart(builder, format);
    BuildMainPart(HierarchicalClause.Get(), builder, format);
    select.BuildGroupByPart(builder, format);
    select.BuildHavingPart(builder, format);
    BuildMainPart(ModelClause.Get(), builder, format);
    select.BuildOrderByPart(builder, format);
}

void ToraSQLFromObjectExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                const TSQLBuilderSelectFormat& format) {
    TSQLFromSource& source = NodeCast<TSQLFromSource>(node);
    // Source and alias are written separately, since Oracle wants the alias last: a table t with
    // alias a and a sample clause gives t, the sample clause, then a.
    source.BuildSourceSQL(builder, format);
    BuildClause(PartitionClause.Get(), builder, format);
    BuildClause(SampleClause.Get(), builder, format);
    source.BuildAlias(builder, format);
}

void ToraSQLFromQueryExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                               const TSQLBuilderSelectFormat& format) {
    TSQLFromQuery& query = NodeCast<TSQLFromQuery>(node);
    builder.AppendSymbol(u"(");
    // The inner statement takes the builder's format for sub-queries in FROM, while the
    // restriction keeps the outer one. The restriction must come before the closing bracket, as it
    // belongs to the derived table's query.
    BuildChildSQL(query.Statement.Get(), builder, builder.FromSubQueryFormat(), false);
    BuildClause(RestrictionClause.Get(), builder, format);
    builder.AppendSymbol(u")");
    query.BuildAlias(builder, format);
}

} // namespace velmar::oracle

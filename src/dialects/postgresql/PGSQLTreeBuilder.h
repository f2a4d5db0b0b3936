#pragma once

#include "sql/TreeBuilder.h"

#include <string>

namespace velmar {

class TSQLAliasObjectAlias;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLFromClause;
class TSQLFromGroup;
class TSQLFromSource;
class TSQLObjectColumn;
class TSQLOrderByClause;
class TSQLOrderByItem;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectItems;
class TSQLSelectStatement;
class TSQLSubQueryExpression;
class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TPgSQLSelectIntoClause;

// The PostgreSQL tree builders for the main road of a SELECT: the statement with its union chain, INTO,
// ORDER BY, LIMIT and OFFSET; the select list, FROM with its joins, WHERE, GROUP BY and HAVING; AND, OR and
// NOT over comparisons, IS [NOT] NULL, LIKE, ILIKE, SIMILAR TO, BETWEEN, IN, CASE, arithmetic, signs, subscripts, columns, literals, positional and named
// parameters, function calls, sub-queries and EXISTS. A text that uses another form parses but raises
// EInvalidOperation naming the production no builder reads yet.
class PGSQLTreeBuilder : public TacTreeBuilder {
public:
    using TacTreeBuilder::TacTreeBuilder;

    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const;
    // Any production of the condition and expression ladder, read by its own builder.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const;

private:
    void FillStatement(const TacRecordView& view, TSQLSubSelectStatement& statement) const;
    void MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const;
    TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const;
    TastPtr<TPgSQLSelectIntoClause> MakeSelectIntoClause(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeQualifiedName(const TacRecordView& view) const;
    TastPtr<TSQLOrderByItem> MakeOrderByItem(const TacRecordView& view) const;
    TastPtr<TSQLFromClause> MakeFromClause(const TacRecordView& view) const;
    void MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const;
    TastPtr<TSQLFromSource> MakeJoinedTable(const TacRecordView& view) const;
    TastPtr<TSQLAliasObjectAlias> MakeObjectAlias(const TacRecordView& view) const;
    TastPtr<TSQLExpressionsList> MakeExpressionsList(const TacRecordView& view) const;

    TastPtr<TSQLExpressionItem> MakeExpressionNot(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeComparison(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeOperatorExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeIsTest(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeLikePredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeBetweenPredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeInPredicate(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeCaseExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeArraySelection(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeValueExpressionPrimary(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeLiteral(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeColumnReference(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    // A level of the ladder with one operand hands it on; else the level's form has no builder yet.
    TastPtr<TSQLExpressionItem> PassThrough(const TacRecordView& view) const;
    [[noreturn]] static void NotBuilt(const std::string& production);
};

} // namespace velmar

#pragma once

#include "sql/SelectTreeBuilder.h"

#include <string>

namespace velmar {

class TSQLExpressionItem;
class TSQLObjectColumn;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TPgSQLSelectIntoClause;

// The PostgreSQL tree builders for the main road of a SELECT, its shape read by TacSelectTreeBuilder: the
// statement with its union chain (bracketed members included), INTO, ORDER BY, LIMIT and OFFSET; the select list,
// FROM with its joins (nested ones included), WHERE, GROUP BY and HAVING; AND, OR and NOT over comparisons,
// IS [NOT] NULL, LIKE, ILIKE, SIMILAR TO, BETWEEN, IN, CASE, arithmetic, signs, subscripts, columns, literals,
// positional and named parameters, function calls, sub-queries and EXISTS. A text that uses another form parses
// but raises EInvalidOperation naming the production no builder reads yet.
class PGSQLTreeBuilder : public TacSelectTreeBuilder {
public:
    using TacSelectTreeBuilder::TacSelectTreeBuilder;

    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    // Any production of the condition and expression ladder, read by its own builder.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;

private:
    void FillStatement(const TacRecordView& view, TSQLSubSelectStatement& statement) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    TastPtr<TPgSQLSelectIntoClause> MakeSelectIntoClause(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeQualifiedName(const TacRecordView& view) const;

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

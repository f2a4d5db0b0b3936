#pragma once

#include "dialects/db2/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLSelectStatement;
class TSQLWithClause;
class TSQLWithClauseItem;
class TastAliasExpressionsList;
class TastNodeWithList;
class TastTokenKeyword;
class TastTokenString;

namespace db2 {
class TDB2SQLForUpdateClause;
class TDB2SQLIsolationClause;
class TDB2SQLOptimizeForClause;
class TSQLFetchFirst;
} // namespace db2

// The DB2 tree builders: one Make<Prod> per production of the DB2 grammar, the SELECT shape read by
// TacSelectTreeBuilder. The DB2-only clauses go to the extenders of the nodes they follow: FETCH FIRST to the
// block's, FOR, OPTIMIZE FOR and the isolation to the statement's, TABLESAMPLE, ONLY and OUTER to the table's,
// LATERAL, TABLE and RETURN DATA UNTIL to the derived table's.
class DB2TreeBuilder : public TacSelectTreeBuilder {
public:
    explicit DB2TreeBuilder(TacBaseSQLContext& context);

    // Statement, queries, select list.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLWithClause> MakeWithClause(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<db2::TDB2SQLForUpdateClause> MakeForUpdateClause(const TacRecordView& view) const;
    TastPtr<TastNode> MakeForReadOnlyClause(const TacRecordView& view) const;
    TastPtr<db2::TDB2SQLOptimizeForClause> MakeOptimizeForClause(const TacRecordView& view) const;
    TastPtr<db2::TDB2SQLIsolationClause> MakeIsolationClause(const TacRecordView& view) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    TastPtr<db2::TSQLFetchFirst> MakeFetchFirst(const TacRecordView& view) const;
    TastPtr<TastNodeWithList> MakeValuesClause(const TacRecordView& view) const;
    TastPtr<TastNodeWithList> MakeValuesRow(const TacRecordView& view) const;
    TastPtr<TastAliasExpressionsList> MakeAliasExpressionsList(const TacRecordView& view) const;
    void MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const;

    // FROM.
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TastNodeWithList> MakeTableSampleClause(const TacRecordView& view) const;
    TastPtr<TastNodeWithList> MakeReturnDataUntilClause(const TacRecordView& view) const;
    TastPtr<TastNodeWithList> MakeFederatedConditionValue(const TacRecordView& view) const;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

    // ---- Expression builders (DB2TreeBuilderExpressions.cpp): declared here by their author, kept apart. ----
    // Conditions and operators. With FullCondition off a predicate may lack its left operand: it stays null.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeAdditiveExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeLabeledDuration(const TacRecordView& view) const;
    // Primaries, calls, constants and the special forms.
    TastPtr<TSQLExpressionItem> MakePrimaryExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeKeywordFunctionName(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeOlapFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExtractFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakePositionFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeTrimFunction(const TacRecordView& view) const;
    // Types and names.
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;

private:
    // The bracketed forms of a primary: a value in brackets or a row.
    TastPtr<TSQLExpressionItem> MakeBracketed(const TacRecordView& form) const;
    // ? [n], :name and :n.
    TastPtr<TSQLExpressionItem> MakeParameter(const TacRecordView& form) const;
    // ---- End of the expression builders. ----
};

} // namespace velmar

#pragma once

#include "dialects/mssql/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLSelectStatement;
class TSQLWithClause;
class TSQLWithClauseItem;
class TastAliasExpressionsList;
class TastNodeWithList;
class TastTokenString;

namespace mssql {
class TMSSQLCollate;
class TSQLComputeClause;
} // namespace mssql

// The SQL Server tree builders: one Make<Prod> per production of the SQL Server grammar, the SELECT shape read by
// TacSelectTreeBuilder. Trees are made under the SQL Server provider, whose extenders receive TOP, INTO, GROUP BY
// ALL with CUBE or ROLLUP, COMPUTE, FOR XML or FOR BROWSE, table hints and COLLATE. OPTION hints and join hints
// only steer the server's plan and are not kept. With FullCondition off a predicate may lack its left operand: the
// builders leave it null.
class MSSQLTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit MSSQLTreeBuilder(TacBaseSQLContext& context)
        : TacSelectTreeBuilder(context, kSelectLabels<grammar::mssql>) {}

    // Statement, queries, FROM and hints.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLWithClause> MakeWithClause(const TacRecordView& view) const;
    TastPtr<mssql::TSQLComputeClause> MakeComputeClause(const TacRecordView& view) const;
    TastPtr<TastAliasExpressionsList> MakeAliasExpressionsList(const TacRecordView& view) const;
    void MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLGroupByList> MakeGroupByList(const TacRecordView& view) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const override;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TastNodeWithList> MakeTableHints(const TacRecordView& view) const;
    TastPtr<TastNode> MakeTableHint(const TacRecordView& view) const;

    // Conditions, expressions, calls, types and names.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLOperator> MakeComparisonOperator(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimaryExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionNodesList(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConvert(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<mssql::TMSSQLCollate> MakeCollate(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

private:
    // CONTAINS and FREETEXT; IS [NOT] NULL, FALSE, TRUE or UNKNOWN.
    TastPtr<TSQLExpressionItem> MakeOwnPredicate(const TacRecordView& form) const override;
    TastPtr<TSQLExpressionItem> MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                     const TacRecordView& tail) const override;
    // ?, :name and @name are parameters; @@name is the server's variable.
    TastPtr<TSQLExpressionItem> MakeParameter(const TacToken& token) const;
};

} // namespace velmar

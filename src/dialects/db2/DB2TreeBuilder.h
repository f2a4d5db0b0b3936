#pragma once

#include "dialects/db2/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLExpressionsList;
class TSQLOperator;
class TSQLSelectStatement;
class TastNodeWithList;
class TastTokenKeyword;
class TastTokenString;

namespace db2 {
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
    explicit DB2TreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kSelectLabels<grammar::db2>) {}

    // Statement, queries, select list.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TastNode> MakeForClause(const TacRecordView& view) const;
    TastPtr<db2::TDB2SQLOptimizeForClause> MakeOptimizeForClause(const TacRecordView& view) const;
    TastPtr<db2::TDB2SQLIsolationClause> MakeIsolationClause(const TacRecordView& view) const;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    TastPtr<db2::TSQLFetchFirst> MakeFetchFirst(const TacRecordView& view) const;
    TastPtr<TastNodeWithList> MakeValuesClause(const TacRecordView& view) const;
    void MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const;

    // FROM.
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TastNodeWithList> MakeTableSampleClause(const TacRecordView& view) const;
    TastPtr<TastNodeWithList> MakeReturnDataUntilClause(const TacRecordView& view) const;

    // ---- Expression builders (DB2TreeBuilderExpressions.cpp): declared here by their author, kept apart. ----
    // ---- End of the expression builders. ----
};

} // namespace velmar

#pragma once

#include "dialects/sybase/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLSelectStatement;
class TSQLWithClause;
class TSQLWithClauseItem;
class TastTokenString;

// The Sybase tree builders: one Make<Prod> per production of the Sybase grammar, the SELECT shape read by
// TacSelectTreeBuilder. TOP ... STARTING AT and FIRST go to the block's extender. OPTION hints, join hints and
// table hints only steer the server's plan and locks and are not kept. With FullCondition off a predicate may lack
// its left operand: the builders leave it null.
class SybaseTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit SybaseTreeBuilder(TacBaseSQLContext& context)
        : TacSelectTreeBuilder(context, kSelectLabels<grammar::sybase>) {}

    // Statement, queries, FROM.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLWithClause> MakeWithClause(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const override;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TSQLFromSource> MakeJoin(const TacRecordView& view) const override;

    // Conditions, expressions, calls, types and names.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLOperator> MakeComparisonOperator(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimaryExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionIfExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConvert(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

private:
    // ? [n], :name, :n, @name and @n: the mark and what follows it as written.
    TastPtr<TSQLExpressionItem> MakeParameter(const TacRecordView& form) const;
};

} // namespace velmar

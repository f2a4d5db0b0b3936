#pragma once

#include "dialects/informix/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLSelectStatement;
class TastTokenList;
class TastTokenString;

// The Informix tree builders: one Make<Prod> per production of the Informix grammar, the SELECT shape read by
// TacSelectTreeBuilder. SKIP and FIRST/LIMIT/MIDDLE go to the block's extender and the FOR clause to the
// statement's. With FullCondition off a predicate may lack its left operand: the builders leave it null.
class InformixTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit InformixTreeBuilder(TacBaseSQLContext& context)
        : TacSelectTreeBuilder(context, kSelectLabels<grammar::informix>) {}

    // Statement, queries, FROM.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TastTokenList> MakeForUpdateClause(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasName(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLDatabaseObject> MakeDatabaseObject(const TacRecordView& view) const override;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;

    // Conditions and operators.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePostfixExpression(const TacRecordView& view) const;

    // Primary expressions, types and constants.
    TastPtr<TSQLExpressionItem> MakePrimaryExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeConctructorExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeCollectionSubquery(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionNodesList(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TastTokenKeyword> MakeDatetimeField(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

private:
    // One '::', '.' or '[m,n]' step after what the steps before it made.
    TastPtr<TSQLExpressionItem> ApplyPostfixStep(TastPtr<TSQLExpressionItem> operand, const TacRecordView& step) const;
    // ? [n], :name and :n.
    TastPtr<TSQLExpressionItem> MakeParameter(const TacRecordView& form) const;
    // The words, numbers, symbols and nested types of a built-in type, each after the spacing the type's form
    // gives it.
    void AddTypeTokens(const TacRecordView& view, TastNodeWithList& tokens) const;
};

} // namespace velmar

#pragma once

#include "dialects/firebird/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

// The names the shared SELECT builders read in the Firebird grammar. Its argument list is the production
// FunctionArguments; its joins are read as the shared ones are, without a CROSS JOIN.
inline constexpr TacSelectLabels kFirebirdSelectLabels = [] {
    using G = grammar::firebird;
    TacSelectLabels labels = SelectLabelsOf<G>();
    labels.ArgumentList.Items = G::FunctionArguments::Items;
    TacSelectLabels::JoinLabels& join = labels.Join;
    join.Form = G::Join::Form;
    join.Written = G::Join::Preceded;
    join.Kind = G::Join::Kind;
    join.Side = G::Join::Side;
    join.OuterWord = G::Join::OuterWord;
    join.Nested = G::Join::Nested;
    join.Listed = G::Join::Listed;
    join.Cross = -1;
    join.Named = G::Join::Named;
    join.Outer = G::Join::Outer;
    join.Left = G::Join::Left;
    join.Right = G::Join::Right;
    join.ListedSource = G::Join::ListedSource;
    join.Source = G::Join::Source;
    join.Condition = G::Join::Condition;
    return labels;
}();

class TFirebirdSQLForUpdateClause;
class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLSelectStatement;
class TSQLWithClause;
class TSQLWithClauseItem;
class TastAliasExpressionsList;
class TastNodeWithList;
class TastTokenString;

// The Firebird tree builders: one Make<Prod> per production of the Firebird grammar, the SELECT shape read by
// TacSelectTreeBuilder. Statements and SELECT blocks are made under the Firebird provider, whose extenders receive
// FOR UPDATE, TRANSACTION, FIRST/SKIP and PLAN. With FullCondition off a predicate may lack its left operand: the
// builders leave it null.
class FirebirdTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit FirebirdTreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kFirebirdSelectLabels) {}

    // Statement, queries, FROM and PLAN.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLWithClause> MakeWithClause(const TacRecordView& view) const;
    TastPtr<TastAliasExpressionsList> MakeAliasExpressionsList(const TacRecordView& view) const;
    void MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const override;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    TastPtr<TFirebirdSQLForUpdateClause> MakeForUpdateClause(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TastNodeWithList> MakePlanClause(const TacRecordView& view) const;
    TastPtr<TastNode> MakePlanExpression(const TacRecordView& view) const;

    // Conditions, expressions, types and names.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePredicate(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunctionSubString(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

private:
    // One predicate tail on its left operand.
    // SINGULAR; IS DISTINCT FROM, SIMILAR TO, CONTAINING and STARTING WITH.
    TastPtr<TSQLExpressionItem> MakeOwnPredicate(const TacRecordView& form) const override;
    TastPtr<TSQLExpressionItem> MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                     const TacRecordView& tail) const override;
    // The branch of a primary that holds one production alone, with that production's view.
    TastPtr<TSQLExpressionItem> MakePrimaryOperand(int branch, const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeParameter(const TacToken& token) const;
    // IIF, EXTRACT, DATEADD, DATEDIFF, OVERLAY and POSITION: a list of the function's name, its words, brackets
    // and separators and its operands, written back in the order read.
    TastPtr<TSQLExpressionItem> MakeSpecialFunction(const TacRecordView& view) const;
    // A PLAN production's keywords, brackets and names with the spaces between them, its sub-productions built.
    TastPtr<TastNode> MakePlanPart(const TacRecordView& view) const;
};

} // namespace velmar

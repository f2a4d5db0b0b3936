#pragma once

#include "dialects/interbase/GrammarNames.h"
#include "sql/engine/SelectTreeBuilder.h"

namespace velmar {

// The names the shared SELECT builders read in the InterBase grammar. Its join has no CROSS branch, so the join
// group is filled here; its constants name no escape literal, so the constant group is too.
inline constexpr TacSelectLabels kIBSelectLabels = [] {
    using G = grammar::interbase;
    TacSelectLabels labels = SelectLabelsOf<G>();
    using J = G::Join;
    labels.Join = {J::Form,  J::KindWritten, J::Kind, J::Side,  J::OuterWord,    J::Nested, J::Listed,   -1,
                   J::Named, J::Outer,       J::Left, J::Right, J::ListedSource, J::Source, J::Condition};
    using C = G::ExpressionConstant;
    labels.ExpressionConstant = {C::Form,  C::Integer,          C::Real, C::Hex, C::Null, C::String, -1,
                                 C::Value, G::TokenString::Text};
    labels.ArgumentList.Items = G::FunctionArguments::Items;
    return labels;
}();

class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLQualifiedName;
class TSQLSelectStatement;
class TSQLSubQueryExpression;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TIBSQLForUpdateClause;
class TIBSQLPlanExpression;
class TIBSQLPlanItem;
class TastTokenString;

// The InterBase tree builders: one Make<Prod> per production of the InterBase grammar, the SELECT shape read
// by TacSelectTreeBuilder. The statements and query blocks are made under the InterBase provider, whose
// extenders receive FOR UPDATE, the TRANSACTION name, FIRST/SKIP and PLAN. With FullCondition off a predicate
// may lack its left operand: the builders leave it null.
class IBTreeBuilder : public TacSelectTreeBuilder {
public:
    explicit IBTreeBuilder(TacBaseSQLContext& context) : TacSelectTreeBuilder(context, kIBSelectLabels) {}

    // Statement, queries, FROM and PLAN.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSubSelectStatement> MakeSubSelectStatement(const TacRecordView& view) const override;
    TastPtr<TSQLSubQueryExpression> MakeSubQueryExpression(const TacRecordView& view) const override;
    TastPtr<TSQLSubQuerySelectExpression> MakeSubQuerySelectExpression(const TacRecordView& view) const override;
    void MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasExpressionAlias(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TIBSQLForUpdateClause> MakeForUpdateClause(const TacRecordView& view) const;
    TastPtr<TSQLObjectColumn> MakeObjectColumn(const TacRecordView& view) const;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TIBSQLPlanExpression> MakePlanExpression(const TacRecordView& view) const;
    TastPtr<TIBSQLPlanItem> MakePlanItem(const TacRecordView& view) const;

    // Conditions, expressions, types and names.
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    // The branch of a primary that holds one production alone, with that production's view.
    TastPtr<TSQLExpressionItem> MakePrimaryOperand(int branch, const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeFunctionName(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    TastPtr<TastTokenIdentifier> MakeIdentifier(const TacRecordView& view) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

private:
    // SINGULAR; CONTAINING and STARTING WITH over the left operand, null where a criteria cell left it out.
    TastPtr<TSQLExpressionItem> MakeOwnPredicate(const TacRecordView& form) const override;
    TastPtr<TSQLExpressionItem> MakeOwnPredicateTail(TastPtr<TSQLExpressionItem> left,
                                                     const TacRecordView& tail) const override;
    TastPtr<TSQLExpressionItem> MakeParameter(const TacRecordView& branch) const;
};

} // namespace velmar

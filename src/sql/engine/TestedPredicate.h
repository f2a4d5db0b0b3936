#pragma once

#include "sql/engine/SelectTreeBuilder.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/SubSelectStatement.h"

#include <utility>

namespace velmar {

// The predicate that the Sybase and Informix grammars write alike, by the names P of its production:
// ( :Bracketed '(' SearchCondition:Inner ')'
// | :Tested ( :Omitted nothing | :Present Expression:Operand ):Left
//   ( :EqualsTruth '=' ( :True TRUE | :False FALSE ):Truth
//   | :Compared ComparisonOperator:Operator ( :Value Expression:Right | :Quantified CompWithSubQuery:Quantifier ):Against
//   | :Is IS [ NOT ]:IsNegated NULL
//   | :Like [ NOT ]:LikeNegated LIKE Expression:Pattern [ ESCAPE Expression:Escape ]:Escaped
//   | :Between [ NOT ]:BetweenNegated BETWEEN Expression:Low AND Expression:High
//   | :In [ NOT ]:InNegated IN '(' ( :InQuery SubSelectStatement:SetQuery | :InList ExpressionsList:Values ):Set ')'
//   ):Tail
// | :Exists EXISTS '(' SubSelectStatement:ExistsQuery ')' ):Form,
// with Q the names of CompWithSubQuery = ( :All ALL | :Some SOME | :Any ANY ):Kind '(' SubSelectStatement:Query ')'.
// The dialect's builder makes the comparison operator and the list of IN values; the left operand a criteria cell
// leaves out stays null.
template <class P, class Q, class MakeOperator, class MakeList>
TastPtr<TSQLExpressionItem> TestedPredicate(const TacSelectTreeBuilder& builder, const TacRecordView& view,
                                            MakeOperator&& makeOperator, MakeList&& makeList) {
    const TacRecordView form = view.Construct(P::Form);
    if (form.Decision() == P::Bracketed)
        return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(
            builder.Context(), builder.MakeSearchCondition(form.Sub(P::Inner)));
    if (form.Decision() == P::Exists) {
        TastPtr<TSQLExpressionExists> exists = builder.New<TSQLExpressionExists>();
        exists->Query.Reset(builder.MakeSubSelectStatement(form.Sub(P::ExistsQuery)));
        return exists;
    }
    const TacRecordView left = form.Construct(P::Left);
    TastPtr<TSQLExpressionItem> operand =
        left.Decision() == P::Present ? builder.MakeExpression(left.Sub(P::Operand)) : nullptr;
    const TacRecordView tail = form.Construct(P::Tail);
    switch (tail.Decision()) {
    case P::EqualsTruth: return builder.EqualsTruth(std::move(operand), tail.Branch(P::Truth) == P::True);
    case P::Compared: {
        TastPtr<TSQLOperator> op = makeOperator(tail.Sub(P::Operator));
        const TacRecordView against = tail.Construct(P::Against);
        if (against.Decision() == P::Value)
            return TSQLExpressionOperatorBinary::CreateWithOperands(
                builder.Context(), std::move(operand), std::move(op), builder.MakeExpression(against.Sub(P::Right)));
        const TacRecordView quantified = against.Sub(P::Quantifier);
        return builder.QuantifiedComparison(std::move(operand), std::move(op), quantified.Branch(Q::Kind), Q::Some,
                                            Q::Any, quantified.Sub(Q::Query));
    }
    case P::Is: return builder.IsNull(std::move(operand), tail.Taken(P::IsNegated));
    case P::Like:
        return builder.Like(
            std::move(operand), tail.Taken(P::LikeNegated), builder.MakeExpression(tail.Sub(P::Pattern)),
            tail.Taken(P::Escaped) ? builder.MakeExpression(tail.Construct(P::Escaped).Sub(P::Escape)) : nullptr);
    case P::Between:
        return builder.Between(std::move(operand), tail.Taken(P::BetweenNegated),
                               builder.MakeExpression(tail.Sub(P::Low)), builder.MakeExpression(tail.Sub(P::High)));
    default: {
        const TacRecordView set = tail.Construct(P::Set);
        const bool negated = tail.Taken(P::InNegated);
        if (set.Decision() == P::InQuery) return builder.InQuery(std::move(operand), negated, set.Sub(P::SetQuery));
        return builder.InValues(std::move(operand), negated, makeList(set.Sub(P::Values)));
    }
    }
}

} // namespace velmar

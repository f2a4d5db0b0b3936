#pragma once

#include "sql/engine/GrammarLabel.h"

namespace velmar {

// The names of what the shared predicate builder reads (TacSelectTreeBuilder::MakePredicate and
// MakePredicateTail), as a dialect's grammar gives them:
//   Predicate = ( :Bracketed '(' SearchCondition:Inner ')'
//     | :Tested ( :Omitted nothing | :Present Expression:Operand ):Left
//       ( :EqualsTruth '=' ( :True TRUE | :False FALSE ):Truth
//       | :Compared ComparisonOperator:Operator
//         ( :Value Expression:Right | :Quantified ExpressionCompWithSubQuery:Quantifier ):Against
//       | :IsNull IS [ NOT ]:NullNegated NULL
//       | :Like [ NOT ]:LikeNegated LIKE Expression:Pattern [ ESCAPE Expression:Escape ]:Escaped
//       | :Between [ NOT ]:BetweenNegated BETWEEN Expression:Low AND Expression:High
//       | :In [ NOT ]:InNegated IN '(' ( :InQuery SubSelectStatement:SetQuery | :InList ExpressionsList:Values ):Set
//         ')' ):Tail
//     | :Exists EXISTS '(' SubSelectStatement:ExistsQuery ')' ):Form
//   ExpressionCompWithSubQuery = ( :All ALL | :Some SOME | :Any ANY ):Kind '(' SubSelectStatement:Query ')'
// PredicateLabelsOf reads the names of the Tested branch and its Tail, which every grammar of this shape gives
// (SelectLabelsOf reads them where the grammar's Predicate has a Tested branch and a Tail);
// each other form and tail (Bracketed, Exists, EqualsTruth, Compared, IsNull, Like, Between, In) is read where
// the grammar names its branch, and then every name of that form must be there: a missing one fails to compile.
// A branch the grammar lacks stays -1, and a form or tail that the names do not cover is the dialect's own.
struct TacPredicateLabels {
    TacConstructLabel Form, Left, Tail;
    int Bracketed = -1, Tested = -1, Exists = -1, Present = -1;
    TacItemLabel Inner, Operand, ExistsQuery;

    int EqualsTruth = -1, True = -1;
    TacConstructLabel Truth;

    int Compared = -1, Value = -1;
    TacConstructLabel Against;
    TacItemLabel Operator, Right, Quantifier;
    // The quantified comparison's production.
    TacConstructLabel QuantifierKind;
    int Some = -1, Any = -1;
    TacItemLabel QuantifiedQuery;

    int IsNull = -1;
    TacConstructLabel NullNegated;

    int Like = -1;
    TacConstructLabel LikeNegated, Escaped;
    TacItemLabel Pattern, Escape;

    int Between = -1;
    TacConstructLabel BetweenNegated;
    TacItemLabel Low, High;

    int In = -1, InQuery = -1;
    TacConstructLabel InNegated, Set;
    TacItemLabel SetQuery, Values;
};

// The labels from the grammar names G (GrammarNames.h of a dialect) of a grammar whose Predicate has a Tail.
template <class G>
constexpr TacPredicateLabels PredicateLabelsOf() {
    using P = typename G::Predicate;
    TacPredicateLabels l;
    l.Form = P::Form;
    l.Tested = P::Tested;
    l.Left = P::Left;
    l.Present = P::Present;
    l.Operand = P::Operand;
    l.Tail = P::Tail;
    if constexpr (requires { P::Bracketed; }) {
        l.Bracketed = P::Bracketed;
        l.Inner = P::Inner;
    }
    if constexpr (requires { P::Exists; }) {
        l.Exists = P::Exists;
        l.ExistsQuery = P::ExistsQuery;
    }
    if constexpr (requires { P::EqualsTruth; }) {
        l.EqualsTruth = P::EqualsTruth;
        l.Truth = P::Truth;
        l.True = P::True;
    }
    if constexpr (requires { P::Compared; }) {
        l.Compared = P::Compared;
        l.Operator = P::Operator;
        l.Against = P::Against;
        l.Value = P::Value;
        l.Right = P::Right;
        // A quantified part of another name than ExpressionCompWithSubQuery is read by the dialect's
        // MakeQuantifiedComparison.
        if constexpr (requires { P::Quantifier; }) l.Quantifier = P::Quantifier;
        if constexpr (requires {
                          P::Quantifier;
                          G::ExpressionCompWithSubQuery::Kind;
                      }) {
            using Q = typename G::ExpressionCompWithSubQuery;
            l.QuantifierKind = Q::Kind;
            l.Some = Q::Some;
            l.Any = Q::Any;
            l.QuantifiedQuery = Q::Query;
        }
    }
    if constexpr (requires { P::NullNegated; }) {
        l.IsNull = P::IsNull;
        l.NullNegated = P::NullNegated;
    }
    if constexpr (requires { P::Like; }) {
        l.Like = P::Like;
        l.LikeNegated = P::LikeNegated;
        l.Pattern = P::Pattern;
        l.Escaped = P::Escaped;
        l.Escape = P::Escape;
    }
    if constexpr (requires { P::Between; }) {
        l.Between = P::Between;
        l.BetweenNegated = P::BetweenNegated;
        l.Low = P::Low;
        l.High = P::High;
    }
    if constexpr (requires { P::In; }) {
        l.In = P::In;
        l.InNegated = P::InNegated;
        l.Set = P::Set;
        l.InQuery = P::InQuery;
        l.SetQuery = P::SetQuery;
        l.Values = P::Values;
    }
    return l;
}

} // namespace velmar

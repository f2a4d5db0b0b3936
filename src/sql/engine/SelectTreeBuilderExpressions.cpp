/*
 * Turns the parse records of predicates, calls and subqueries into expression nodes, finding each
 * part through the labels of the dialect's grammar. MakePredicate picks the form, builds the left
 * operand and hands it to MakePredicateTail, which picks the test and moves the operand into the
 * node for it. Single values go through MakePredicateValue and lists through MakeExpressionsList,
 * and both end in MakeExpression. A form or test that matches no shared label falls through to a
 * hook, which throws unless the grammar's builder replaces it.
 */
#include "rtl/Exception.h"
#include "sql/engine/SelectTreeBuilder.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakePredicate(const TacRecordView& view) const {
    const TacPredicateLabels& l = Labels().Predicate;
    const TacRecordView form = view.Construct(l.Form);
    // The labels are data of the dialect, not compile-time constants, so the decision is matched
    // by a chain of ifs; a switch could not take them.
    const int decision = form.Decision();
    if (decision == l.Tested) {
        const TacRecordView left = form.Construct(l.Left);
        // A left side that is not Present leaves the operand null, and that null goes on into the
        // tail, so whatever takes the operand there, the hook included, has to cope with it.
        TastPtr<TSQLExpressionItem> operand =
            left.Decision() == l.Present ? MakePredicateValue(left.Sub(l.Operand)) : nullptr;
        return MakePredicateTail(std::move(operand), form.Construct(l.Tail));
    }
    if (decision == l.Bracketed) return Brackets(MakeSearchCondition(form.Sub(l.Inner)));
    if (decision == l.Exists) return Exists(form.Sub(l.ExistsQuery));
    return MakeOwnPredicate(form);
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakePredicateTail(TastPtr<TSQLExpressionItem> operand,
                                                                    const TacRecordView& tail) const {
    const TacPredicateLabels& l = Labels().Predicate;
    const int decision = tail.Decision();
    if (decision == l.Compared) {
        TastPtr<TSQLOperator> op = MakeComparisonOperator(tail.Sub(l.Operator));
        const TacRecordView against = tail.Construct(l.Against);
        if (against.Decision() == l.Value)
            return TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(operand), std::move(op),
                                                                    MakePredicateValue(against.Sub(l.Right)));
        return MakeQuantifiedComparison(against.Sub(l.Quantifier), std::move(operand), std::move(op));
    }
    if (decision == l.IsNull) return IsNull(std::move(operand), tail.Taken(l.NullNegated));
    if (decision == l.Like) {
        TastPtr<TSQLExpressionItem> pattern = MakePredicateValue(tail.Sub(l.Pattern));
        // Escaped is optional: its inside is opened only once Taken has said it was written, and a
        // null escape stands for a LIKE without ESCAPE.
        TastPtr<TSQLExpressionItem> escape =
            tail.Taken(l.Escaped) ? MakePredicateValue(tail.Construct(l.Escaped).Sub(l.Escape)) : nullptr;
        return Like(std::move(operand), tail.Taken(l.LikeNegated), std::move(pattern), std::move(escape));
    }
    if (decision == l.Between) {
        TastPtr<TSQLExpressionItem> low = MakePredicateValue(tail.Sub(l.Low));
        return Between(std::move(operand), tail.Taken(l.BetweenNegated), std::move(low),
                       MakePredicateValue(tail.Sub(l.High)));
    }
    if (decision == l.In) {
        // The set decides between a query and a list, while NOT belongs to the tail around it, so
        // the negation is read from the tail for both.
        const TacRecordView set = tail.Construct(l.Set);
        const bool negated = tail.Taken(l.InNegated);
        if (set.Decision() == l.InQuery) return InQuery(std::move(operand), negated, set.Sub(l.SetQuery));
        return InValues(std::move(operand), negated, MakeExpressionsList(set.Sub(l.Values)));
    }
    // Whatever branch is not True counts as false: "x = TRUE" passes true and "x = FALSE" passes
    // false.
    if (decision == l.EqualsTruth) return EqualsTruth(std::move(operand), tail.Branch(l.Truth) == l.True);
    return MakeOwnPredicateTail(std::move(operand), tail);
}

// A grammar whose predicate has forms or tests of its own overrides these; reaching them is a fault of the
// builder, not of the text.
TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeOwnPredicate(const TacRecordView& form) const {
    throw EInvalidOperation("no builder for predicate form " + std::to_string(form.Decision()));
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeOwnPredicateTail(TastPtr<TSQLExpressionItem>,
                                                                       const TacRecordView& tail) const {
    throw EInvalidOperation("no builder for predicate test " + std::to_string(tail.Decision()));
}

// The left operand, the right side of a comparison, the LIKE pattern and escape and both BETWEEN
// bounds are built here, so a change reaches all of them. IN values go through MakeExpressionsList
// instead and are not affected.
TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakePredicateValue(const TacRecordView& view) const {
    return MakeExpression(view);
}

// Takes the text of the record's first token and drops what follows, so an operator has to be one
// token here. "<=" scanned as one token gives "<="; scanned as "<" and "=" it would give "<".
TastPtr<TSQLOperator> TacSelectTreeBuilder::MakeComparisonOperator(const TacRecordView& view) const {
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeQuantifiedComparison(const TacRecordView& view,
                                                                           TastPtr<TSQLExpressionItem> operand,
                                                                           TastPtr<TSQLOperator> op) const {
    const TacPredicateLabels& l = Labels().Predicate;
    // The taken branch means nothing without its grammar, so the labels of SOME and ANY travel
    // with it for QuantifiedComparison to compare against.
    return QuantifiedComparison(std::move(operand), std::move(op), view.Branch(l.QuantifierKind), l.Some, l.Any,
                                view.Sub(l.QuantifiedQuery));
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::Call(TastPtr<TSQLQualifiedName> name, const TacRecordView& view,
                                                       const TacCallLabels& l) const {
    const TacRecordView form = view.Construct(l.Form);
    // The star form is settled first, because the quantifier and the arguments looked up below
    // belong to the other form.
    if (form.Decision() == l.Star) return StarAggregate(std::move(name));
    // The quantifier is opened only if one was written. COUNT(DISTINCT x) gives true; COUNT(ALL x)
    // and COUNT(x) both give false, so a written ALL is not carried into the call.
    const bool distinct = form.Taken(l.Quantified) && form.Construct(l.Quantified).Branch(l.Quantifier) == l.Distinct;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(form.Sub(l.Arguments)));
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::Brackets(TastPtr<TSQLExpressionItem> inner) const {
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(Context(), std::move(inner));
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::ScalarSubQuery(const TacRecordView& query) const {
    TastPtr<TSQLExpressionSelect> select = New<TSQLExpressionSelect>();
    select->Query.Reset(MakeSubSelectStatement(query));
    return select;
}

// Test must derive from TSQLExpressionItem and have a Query slot that takes the subselect. The
// body stands in this source file, so the template can be instantiated for a new node type only
// here, by a wrapper such as Exists or Singular.
template <class Test>
TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::SubQueryTest(const TacRecordView& query) const {
    TastPtr<Test> test = New<Test>();
    test->Query.Reset(MakeSubSelectStatement(query));
    return test;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::Exists(const TacRecordView& query) const {
    return SubQueryTest<TSQLExpressionExists>(query);
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::Singular(const TacRecordView& query) const {
    return SubQueryTest<TSQLExpressionSingular>(query);
}

TastPtr<TSQLExpressionsList> TacSelectTreeBuilder::MakeExpressionsList(const TacRecordView& view) const {
    return ListOf<TSQLExpressionsList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

} // namespace velmar

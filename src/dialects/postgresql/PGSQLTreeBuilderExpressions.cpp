/*
 * Builds expression nodes from the records of the PostgreSQL condition and expression ladder.
 * MakeExpression is the hub: it looks up the record's production in a table, hands the record to
 * the matching builder, and that builder calls MakeExpression again for its operands. Chains of
 * operators and tests are built by wrapping the result so far in a new node, so they nest to the
 * left, and ownership of the left part moves into the new node at each step. Several predicates
 * have a second form for criteria cells, where the left operand is missing and stays null.
 * Literals, types and built-in calls with special syntax are stored as lists of tokens in a fixed
 * spelling.
 */
#include "dialects/postgresql/PGSQLTreeBuilder.h"

#include "dialects/postgresql/GrammarNames.h"
#include "dialects/postgresql/PGSQLExpressionArraySelection.h"
#include "dialects/postgresql/PGSQLOperator.h"
#include "dialects/postgresql/PGSQLPositionalParam.h"
#include "dialects/postgresql/PGSQLScanner.h"
#include "dialects/postgresql/PGSQLTypeWords.h"
#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/engine/Grammar.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionExpressionsList.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

using G = grammar::postgresql;

// The words the tree stores in a fixed spelling whatever the case of the text: the standard types, the
// datetime fields and the length functions.
const TacFixedTexts& FixedTexts() {
    // Built on first use and kept for the life of the program, so the returned reference and the
    // texts looked up in it stay valid. A lookup goes by token: char_length in the text comes back
    // as Char_Length.
    static const TacFixedTexts texts(PGSQLScanner::Vocabulary(),
                                     {PGSQLTypeWords(), TacFixedTexts::DateTimeFieldWords()},
                                     {{"TO", u"To"},
                                      {"CHAR_LENGTH", u"Char_Length"},
                                      {"CHARACTER_LENGTH", u"Character_Length"},
                                      {"OCTET_LENGTH", u"Octet_Length"},
                                      {"BIT_LENGTH", u"Bit_Length"}});
    return texts;
}

std::int32_t Number(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

// IS [NOT] TRUE, FALSE, NULL or UNKNOWN, by the branch of the word.
TastPtr<TSQLExpressionItem> IsTest(TacBaseSQLContext& context, int word, bool negated,
                                   TastPtr<TSQLExpressionItem> operand) {
    // The four node types share TSQLExpressionIs, so NOT is recorded once after the switch.
    // UNKNOWN is the default branch. A null operand is accepted for the criteria-cell form.
    TastPtr<TSQLExpressionIs> test;
    switch (word) {
    case G::IsTest::True:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsTrue>(context, std::move(operand));
        break;
    case G::IsTest::False:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsFalse>(context, std::move(operand));
        break;
    case G::IsTest::Null:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(context, std::move(operand));
        break;
    default:
        test = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsUnknown>(context, std::move(operand));
        break;
    }
    test->Negated = negated;
    return test;
}

// The builders MakeExpression hands a record to, chosen by its production.
enum class Kind : std::uint8_t {
    // The value for productions without an entry in the table of names; MakeExpression sends them
    // to PassThrough.
    Other,
    Or,
    And,
    Not,
    OperatorChain,
    Like,
    Between,
    Overlaps,
    In,
    OperatorExpression,
    NotNull,
    IsNull,
    Is,
    Signed,
    ArraySelection,
    CastOperator,
    Primary,
    Literal,
    Column,
    FunctionCall,
    Case,
    Cast,
    Extract,
    Length,
    // Looked for by MakeRightOperand, which has the left operand and the operator this form needs.
    // MakeExpression has no case for it, as it holds neither.
    Quantified
};

Kind KindOf(const TacRecordView& view) {
    // Filled once, from the grammar of the first record that arrives, and indexed by production
    // number from then on. Records passed later must therefore come from the same grammar, or
    // their numbers would select the wrong builder.
    static const std::vector<Kind> kinds = [&] {
        static constexpr std::pair<std::string_view, Kind> kNamed[] = {
            {"SearchCondition", Kind::Or},
            {"ExpressionAnd", Kind::And},
            {"ExpressionNot", Kind::Not},
            {"EqualityComparison", Kind::OperatorChain},
            {"RelationalComparison", Kind::OperatorChain},
            {"AdditiveExpression", Kind::OperatorChain},
            {"MultiplicativeExpression", Kind::OperatorChain},
            {"ExponentExpression", Kind::OperatorChain},
            {"LikePredicate", Kind::Like},
            {"BetweenPredicate", Kind::Between},
            {"OverlapsPredicate", Kind::Overlaps},
            {"InPredicate", Kind::In},
            {"OperatorExpression", Kind::OperatorExpression},
            {"NotNullTest", Kind::NotNull},
            {"IsNullTest", Kind::IsNull},
            {"IsTest", Kind::Is},
            {"SignedExpression", Kind::Signed},
            {"ArraySelection", Kind::ArraySelection},
            {"CastOperatorExpression", Kind::CastOperator},
            {"ValueExpressionPrimary", Kind::Primary},
            {"Literal", Kind::Literal},
            {"ColumnReference", Kind::Column},
            {"FunctionCall", Kind::FunctionCall},
            {"CaseExpression", Kind::Case},
            {"CastSpecification", Kind::Cast},
            {"ExtractExpression", Kind::Extract},
            {"LengthExpression", Kind::Length},
            {"QuantifiedComparison", Kind::Quantified}};
        // Starting with Other in each slot means a production left out of the names above falls
        // through to PassThrough. If LikePredicate had index 12, slot 12 would then be set to
        // Like, and later lookups need no string comparison.
        std::vector<Kind> byProduction(view.Grammar().Productions().size(), Kind::Other);
        for (const auto& [name, kind] : kNamed)
            byProduction[static_cast<std::size_t>(TacTreeBuilder::ProductionIndex(view, name))] = kind;
        return byProduction;
    }();
    return kinds[static_cast<std::size_t>(view.Production())];
}

} // namespace

// A condition needs no entry point of its own: with levels that leave no record, the view may
// belong to a lower level than SearchCondition, and the dispatch by production copes with either.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeSearchCondition(const TacRecordView& view) const {
    return MakeExpression(view);
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExpression(const TacRecordView& view) const {
    // The whole dispatch runs inside Descend, since nearly any nesting in an expression, such as
    // brackets or function arguments, comes back through this method.
    return Descend([&]() -> TastPtr<TSQLExpressionItem> {
        switch (KindOf(view)) {
        case Kind::Or:
            // The terms are built through the callback, so a term may be a record of whichever
            // lower level the grammar left, such as a bare column.
            return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpression(term); });
        case Kind::And:
            return Collect<TSQLExpressionAnd>(view, [&](const TacRecordView& term) { return MakeExpression(term); });
        case Kind::Not:
            return NotChain(view, PrefixLabelsOf<G::ExpressionNot>(),
                            [&](const TacRecordView& operand) { return MakeExpression(operand); });
        case Kind::OperatorChain: return MakeOperatorChain(view);
        case Kind::Like: return MakeLikePredicate(view);
        case Kind::Between: return MakeBetweenPredicate(view);
        // OVERLAPS has no builder in this class: the base reads it with the labels set for this
        // grammar when the builder is constructed.
        case Kind::Overlaps: return MakeOverlaps(view);
        case Kind::In: return MakeInPredicate(view);
        case Kind::OperatorExpression: return MakeOperatorExpression(view);
        case Kind::NotNull: return MakeNullTest<TSQLExpressionNotNull, G::NotNullTest>(view);
        case Kind::IsNull: return MakeNullTest<TSQLExpressionIsNullOp, G::IsNullTest>(view);
        case Kind::Is: return MakeIsTest(view);
        case Kind::Signed:
            return PrefixChain(view, PrefixLabelsOf<G::SignedExpression>(),
                               [&](const TacRecordView& operand) { return MakeExpression(operand); });
        case Kind::ArraySelection: return MakeArraySelection(view);
        case Kind::CastOperator: return MakeCastOperatorExpression(view);
        case Kind::Primary: return MakeValueExpressionPrimary(view);
        case Kind::Literal: return MakeLiteral(view);
        case Kind::Column: return MakeExpressionColumn(view);
        case Kind::FunctionCall: return MakeFunctionCall(view);
        case Kind::Case: return MakeCaseExpression(view);
        // The base builds CAST(value AS type) too, given the places of the operand and the type;
        // the type itself comes back to the MakeDataType override.
        case Kind::Cast: return MakeCast(view, G::CastSpecification::Operand, G::CastSpecification::Type);
        case Kind::Extract: return MakeExtractExpression(view);
        case Kind::Length: return MakeLengthExpression(view);
        // Takes the productions of kind Other, and also a quantified comparison met without a left
        // operand and operator before it.
        default: return PassThrough(view);
        }
    });
}

// Predicate and NumericValueFunction, where a replay keeps the records of the levels passed through, hand on the
// one production their branch holds.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::PassThrough(const TacRecordView& view) const {
    // Holds the last production seen. That is enough because the count below rejects a record with
    // more than one.
    TacRecordView operand;
    int productions = 0;
    bool tokens = false;
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        if (leaf.IsToken()) {
            tokens = true;
        } else {
            operand = leaf.Record();
            ++productions;
        }
    });
    // A record with a token of its own, with two productions or with none carries meaning that
    // handing on one operand would lose. Throwing names the production, which points to the entry
    // lacking in KindOf.
    if (tokens || productions != 1)
        throw EInvalidOperation("No PostgreSQL tree builder reads " + view.ProductionName());
    return MakeExpression(operand);
}

// Operands with an operator token before each but the first, nesting to the left; the operand before the first
// operator is null where a criteria cell leaves it out, and a quantified comparison takes what stands before it
// and the operator.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeOperatorChain(const TacRecordView& view) const {
    // A level that holds one operand and no operator adds no node of its own.
    if (const TacRecordView sole = view.SoleProduction()) return MakeExpression(sole);
    TastPtr<TSQLExpressionItem> result;
    // The operator last read. For a - b - c the first leaf sets the result to a, the minus is
    // remembered, b gives (a - b), and c gives ((a - b) - c). In a criteria cell such as > 5 the
    // operator comes first, so 5 is joined to a result that is still null.
    const TacToken* pending = nullptr;
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        if (leaf.IsToken()) {
            pending = &leaf.Token();
            return;
        }
        if (!pending) {
            result = MakeExpression(leaf.Record());
            return;
        }
        // The result so far moves in as the left operand and is replaced by the new node. The
        // operator's text is copied, so the node does not depend on the token.
        result = MakeRightOperand(
            std::move(result), TSQLOperator::CreateWithText(Context(), std::u16string(pending->Text)), leaf.Record());
    });
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeRightOperand(TastPtr<TSQLExpressionItem> left,
                                                               TastPtr<TSQLOperator> op,
                                                               const TacRecordView& right) const {
    // This test has to come before the right side is built: a quantified comparison is one node
    // made of left operand, operator and set, not a binary operation with a right operand.
    if (KindOf(right) == Kind::Quantified) return MakeQuantifiedComparison(right, std::move(left), std::move(op));
    return TSQLExpressionOperatorBinary::CreateWithOperands(Context(), std::move(left), std::move(op),
                                                            MakeExpression(right));
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeQuantifiedComparison(const TacRecordView& view,
                                                                       TastPtr<TSQLExpressionItem> left,
                                                                       TastPtr<TSQLOperator> op) const {
    using Q = G::QuantifiedComparison;
    // x = ANY (SELECT ...) becomes a comparison with a subquery, and x = ANY (list) a comparison
    // with an expression. Both take over the left operand and the operator already read by the
    // caller, and the left one may be null in a criteria cell.
    const TacRecordView set = view.Construct(Q::Set);
    TastPtr<TSQLExpressionCompWithSet> comparison;
    if (set.Decision() == Q::Expression) {
        TastPtr<TSQLExpressionCompWithSetExpression> expression =
            TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSetExpression>(
                Context(), std::move(left), std::move(op));
        expression->Expression.Reset(MakeExpression(set.Sub(Q::Value)));
        comparison = std::move(expression);
    } else {
        TastPtr<TSQLExpressionCompWithSubQuery> query =
            TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(
                Context(), std::move(left), std::move(op));
        query->Query.Reset(MakeSubSelectStatement(set.Sub(Q::Subquery)));
        comparison = std::move(query);
    }
    // The quantifier belongs to the common base of the two nodes, so it is set once here. ANY is
    // the default branch and SOME keeps a value of its own, which lets the tree tell the two words
    // apart.
    switch (view.Branch(Q::Quantifier)) {
    case Q::All: comparison->Quantifier = TSQLExpressionCompWithSet::QuantifierAll; break;
    case Q::Some: comparison->Quantifier = TSQLExpressionCompWithSet::QuantifierSome; break;
    default: comparison->Quantifier = TSQLExpressionCompWithSet::QuantifierAny; break;
    }
    return comparison;
}

// The criteria-cell form leaves the tested operand null.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLikePredicate(const TacRecordView& view) const {
    using L = G::LikePredicate;
    const TacRecordView operand = view.Construct(L::First);
    TastPtr<TSQLExpressionLikeTemplate> like =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(
            Context(), operand.Decision() == L::Untested ? nullptr : MakeExpression(operand.Sub(L::Operand)));
    like->Negated = view.Taken(L::Not);
    // The operator is stored in a fixed spelling, whatever the case of the text; the default
    // branch is SIMILAR TO. NOT is kept apart in Negated, not in this string.
    switch (view.Branch(L::Operator)) {
    case L::Like: like->LikeOperator = u"Like"; break;
    case L::ILike: like->LikeOperator = u"ILike"; break;
    default: like->LikeOperator = u"Similar To"; break;
    }
    like->Pattern.Reset(MakeExpression(view.Sub(L::Pattern)));
    // Without an ESCAPE clause the value stays unset, which differs from an ESCAPE with an empty
    // string.
    if (view.Taken(L::EscapeClause))
        like->EscapeValue.Reset(MakeExpression(view.Construct(L::EscapeClause).Sub(L::Escape)));
    return like;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeBetweenPredicate(const TacRecordView& view) const {
    using B = G::BetweenPredicate;
    // Either an ordinary operand or, in a criteria cell, a complete first range without one.
    const TacRecordView first = view.Construct(B::First);
    // [ NOT ] BETWEEN low AND high, with its NOT option.
    const auto between = [&](TastPtr<TSQLExpressionItem> operand, const TacRecordView& range,
                             TacConstructLabel notOption) {
        TastPtr<TSQLExpressionBetween> node =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
        // The NOT label is a parameter because the cell form and the repeated form place their NOT
        // under different labels, while the low and high bounds use the same ones.
        node->Negated = range.Taken(notOption);
        node->LowValue.Reset(MakeExpression(range.Sub(B::Low)));
        node->HighValue.Reset(MakeExpression(range.Sub(B::High)));
        return node;
    };
    TastPtr<TSQLExpressionItem> result =
        first.Decision() == B::Untested ? between(nullptr, first, B::CellNot) : MakeExpression(first.Sub(B::Operand));
    // Rounds are counted from 1. For x BETWEEN 1 AND 5 the result starts as x and the one round
    // wraps it with low 1 and high 5. With no rounds the first part is returned as it is.
    for (int round = 1; round <= view.Rounds(B::Ranges); ++round)
        result = between(std::move(result), view.Round(B::Ranges, round), B::Not);
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeInPredicate(const TacRecordView& view) const {
    using I = G::InPredicate;
    // [ NOT ] IN '(' ( query | values ) ')', with its NOT option and its set.
    const auto in = [&](TastPtr<TSQLExpressionItem> operand, const TacRecordView& test, TacConstructLabel notOption,
                        TacConstructLabel setLabel) -> TastPtr<TSQLExpressionItem> {
        const TacRecordView set = test.Construct(setLabel);
        const bool negated = test.Taken(notOption);
        // IN (SELECT ...) and IN (1, 2) share their brackets in the grammar but give different
        // nodes, so the kind of set is decided before the operand is moved into one of them.
        if (set.Decision() == I::Query) return InQuery(std::move(operand), negated, set.Sub(I::Subquery));
        return InValues(std::move(operand), negated,
                        ListOf<TSQLExpressionsList>(set.Sub(I::List),
                                                    [&](const TacRecordView& value) { return MakeExpression(value); }));
    };
    const TacRecordView first = view.Construct(I::First);
    // A criteria cell holding IN (1, 2) builds the test at once over a null operand, using the
    // cell's own labels for NOT and the set.
    TastPtr<TSQLExpressionItem> result = first.Decision() == I::Untested ? in(nullptr, first, I::CellNot, I::CellSet)
                                                                         : MakeExpression(first.Sub(I::Operand));
    // Each further test takes the previous one as its operand, so a second IN applies to the
    // outcome of the first.
    for (int round = 1; round <= view.Rounds(I::Tests); ++round)
        result = in(std::move(result), view.Round(I::Tests, round), I::Not, I::Set);
    return result;
}

// Binary operators, each an operator token or an OPERATOR(...) form, nest to the left, then the postfix
// operators; the criteria-cell form leaves the first left operand null.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeOperatorExpression(const TacRecordView& view) const {
    using O = G::OperatorExpression;
    // In the cell form this record already contains the first operator and its right operand;
    // otherwise it holds the left operand alone and the operators follow in the rounds.
    const TacRecordView first = view.Construct(O::First);
    TastPtr<TSQLExpressionItem> result =
        first.Decision() == O::Untested
            ? MakeRightOperand(nullptr, MakeOperator(first.Sub(O::Infix)), first.Construct(O::CellRight).Sub(O::Right))
            : MakeExpression(first.Sub(O::Operand));
    // For a || b || c the result goes from a to (a || b) to ((a || b) || c). Going through
    // MakeRightOperand lets a quantified comparison stand on the right here as well.
    for (int round = 1; round <= view.Rounds(O::Infixes); ++round) {
        const TacRecordView next = view.Round(O::Infixes, round);
        result = MakeRightOperand(std::move(result), MakeOperator(next.Sub(O::Infix)),
                                  next.Construct(O::RoundRight).Sub(O::Right));
    }
    // Runs after the infix rounds, so a postfix operator takes the whole chain before it: its
    // operand in a || b ! is (a || b), not b.
    for (int round = 1; round <= view.Rounds(O::Postfixes); ++round)
        result = TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionOperatorPostfix>(
            Context(), std::move(result), MakeOperator(view.Round(O::Postfixes, round).Sub(O::Suffix)));
    return result;
}

// An operator token as written, or the OPERATOR(...) form with its schema.
TastPtr<TSQLOperator> PGSQLTreeBuilder::MakeOperator(const TacRecordView& view) const {
    using O = G::Operator;
    // OPERATOR(pg_catalog.+) gives a TPGSQLOperator with text + and schema pg_catalog; a plain +
    // gives an ordinary TSQLOperator. Without a schema inside the brackets, Schema stays unset but
    // the special node is still used, so the spelling is not lost.
    const TacRecordView branch = view.Construct(O::Form);
    if (branch.Decision() == O::Plain)
        return TSQLOperator::CreateWithText(Context(), std::u16string(branch.Text(O::Symbol)));
    TastPtr<TPGSQLOperator> op = New<TPGSQLOperator>();
    op->Text = std::u16string(branch.Text(O::SpelledSymbol));
    if (branch.Taken(O::InSchema)) op->Schema.Reset(MakeIdentifier(branch.Construct(O::InSchema).Sub(O::Schema)));
    return op;
}

// NOTNULL and ISNULL after an operand, or alone in a criteria cell; Rule is the production's names.
template <class Test, class Rule>
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeNullTest(const TacRecordView& view) const {
    // One template serves both tests, as the two productions have the same shape and differ in
    // their labels and node type. Rule must supply First, Untested, Operand and Tests.
    const TacRecordView first = view.Construct(Rule::First);
    TastPtr<TSQLExpressionItem> result = first.Decision() == Rule::Untested
                                             ? TSQLExpressionExpressionItem::CreateWithOperand<Test>(Context(), nullptr)
                                             : MakeExpression(first.Sub(Rule::Operand));
    // The words may be repeated: x ISNULL NOTNULL style nesting comes from the levels above each
    // other, while repeats within one production wrap the result once per round.
    for (int round = 1; round <= view.Rounds(Rule::Tests); ++round)
        result = TSQLExpressionExpressionItem::CreateWithOperand<Test>(Context(), std::move(result));
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeIsTest(const TacRecordView& view) const {
    using I = G::IsTest;
    // The cell's word and the word of a round go through the same switch in IsTest, so the grammar
    // must number the branches of both in the same order.
    const TacRecordView first = view.Construct(I::First);
    TastPtr<TSQLExpressionItem> result =
        first.Decision() == I::Untested ? IsTest(Context(), first.Branch(I::CellWord), first.Taken(I::CellNot), nullptr)
                                        : MakeExpression(first.Sub(I::Operand));
    // x IS NOT NULL IS TRUE takes two rounds: the first makes a negated null test over x, the
    // second a true test over that.
    for (int round = 1; round <= view.Rounds(I::Tests); ++round) {
        const TacRecordView test = view.Round(I::Tests, round);
        result = IsTest(Context(), test.Branch(I::Word), test.Taken(I::Not), std::move(result));
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeArraySelection(const TacRecordView& view) const {
    using A = G::ArraySelection;
    // For a[1][2:3] the first round selects index 1 from a, and the second takes the slice 2 to 3
    // from that selection, so the outermost node is the last subscript.
    TastPtr<TSQLExpressionItem> result = MakeExpression(view.Sub(A::Array));
    for (int round = 1; round <= view.Rounds(A::Subscripts); ++round) {
        const TacRecordView subscript = view.Round(A::Subscripts, round);
        TastPtr<TPGSQLExpressionArraySelection> selection =
            TSQLExpressionExpressionItem::CreateWithOperand<TPGSQLExpressionArraySelection>(Context(),
                                                                                            std::move(result));
        selection->Index.Reset(MakeExpression(subscript.Sub(A::Index)));
        // With a slice, Index holds the lower bound; without one UpperBound stays unset, which is
        // what marks a single subscript.
        if (subscript.Taken(A::Slice))
            selection->UpperBound.Reset(MakeExpression(subscript.Construct(A::Slice).Sub(A::UpperBound)));
        result = std::move(selection);
    }
    return result;
}

// x::int::text is a cast to text over a cast to int.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeCastOperatorExpression(const TacRecordView& view) const {
    using C = G::CastOperatorExpression;
    // The operand is built first and each round wraps it, so the last type written ends up
    // outermost. Without rounds the operand is returned unchanged.
    TastPtr<TSQLExpressionItem> result = MakeExpression(view.Sub(C::Operand));
    for (int round = 1; round <= view.Rounds(C::Casts); ++round) {
        TastPtr<TSQLExpressionCastOperator> cast =
            TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCastOperator>(Context(), std::move(result));
        cast->TypeNode.Reset(MakeDataType(view.Round(C::Casts, round).Sub(C::Type)));
        result = std::move(cast);
    }
    return result;
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeValueExpressionPrimary(const TacRecordView& view) const {
    using P = G::ValueExpressionPrimary;
    const TacRecordView branch = view.Construct(P::Form);
    // The field selections '.' name that follow a bracketed expression or a positional parameter.
    const auto selectFields = [&](TastPtr<TSQLExpressionItem> operand, TacConstructLabel fields) {
        // (t).a.b selects a from the bracketed t and then b from that. The two callers pass
        // different round labels, but the name inside a round has the same one. With no rounds the
        // operand comes back as it was.
        for (int round = 1; round <= branch.Rounds(fields); ++round) {
            TastPtr<TSQLExpressionFieldSelection> selection =
                TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionFieldSelection>(Context(),
                                                                                              std::move(operand));
            selection->FieldName.Reset(MakeIdentifier(branch.Round(fields, round).Sub(P::Field)));
            operand = std::move(selection);
        }
        return operand;
    };
    switch (branch.Decision()) {
    case P::Prefixed: {
        // The prefix is either an operator production, which may be the OPERATOR(...) form, or a
        // plain token that is copied as written.
        const TacRecordView sign = branch.Construct(P::Sign);
        TastPtr<TSQLOperator> op = sign.Decision() == P::Custom
                                       ? MakeOperator(sign.Sub(P::Operation))
                                       : TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(sign).Text));
        return TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionOperatorPrefix>(
            Context(), MakeExpression(branch.Sub(P::Operand)), std::move(op));
    }
    // The brackets become a node before the fields are applied, so the selection covers the whole
    // bracketed expression and the brackets survive in the tree.
    case P::Bracketed: return selectFields(Brackets(MakeExpression(branch.Sub(P::Inner))), P::Fields);
    case P::Literal: return MakeLiteral(branch.Sub(P::Value));
    case P::Positional: {
        TastPtr<TPGSQLPositionalParam> param = New<TPGSQLPositionalParam>();
        // The position is turned into an integer here, while the numbers after ? and : below
        // remain tokens with their text.
        param->Number = Number(branch.Text(P::Position));
        return selectFields(std::move(param), P::ParamFields);
    }
    case P::Column: return MakeExpressionColumn(branch.Sub(P::Value));
    case P::Subquery: return ScalarSubQuery(branch.Sub(P::Query));
    case P::Exists: return Exists(branch.Sub(P::ExistsQuery));
    case P::Anonymous: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u"?"));
        const TacRecordView number = branch.Construct(P::Numbered);
        // The number after ? is optional; without it the parameter has a symbol and no name.
        if (number.Taken())
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(number.Text(P::Number))));
        return parameter;
    }
    case P::Named: {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), u":"));
        const TacRecordView name = branch.Construct(P::NameOrNumber);
        // After the colon stands a name, kept as written, or a number. One of the two is required,
        // so Name is set on both paths.
        if (name.Decision() == P::ByName)
            parameter->Name.Reset(NameAsWritten(name.Sub(P::Name)));
        else
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(P::Number))));
        return parameter;
    }
    // The remaining forms hold one production under Value, and MakeExpression picks its builder.
    default: return MakeExpression(branch.Sub(P::Value));
    }
}

// Numbers and strings keep their text as written; a typed string keeps its type as the type of a cast.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLiteral(const TacRecordView& view) const {
    using L = G::Literal;
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView branch = view.Construct(L::Form);
    switch (branch.Decision()) {
    // The digits are stored as text and not converted, so 1.50 keeps its last zero and a number
    // too large for an integer type is kept whole.
    case L::Integer:
    case L::Real: constant->AddNumber(std::u16string(branch.Text(L::Digits)), false, 2); break;
    // The word constants get a fixed spelling here, so NULL and null produce the same token.
    case L::Null: constant->AddKeyword(u"Null", false, 2); break;
    case L::True: constant->AddKeyword(u"True", false, 2); break;
    case L::False: constant->AddKeyword(u"False", false, 2); break;
    case L::BitString:
    case L::HexString: constant->AddToken(TokenWithText<TastTokenString>(branch, L::Bits), false, 2); break;
    // A character string is a production of its own, so its token is taken from inside that
    // record, whereas a bit or hex string is a token of the branch itself.
    case L::CharacterString:
        constant->AddToken(TokenWithText<TastTokenString>(branch, FirstToken(branch.Sub(L::Characters))), false, 2);
        break;
    case L::Interval: MakeIntervalLiteral(branch.Sub(L::Span), *constant); break;
    default:
        // The default branch is a type followed by a string. The order of the three calls is the
        // order in which the parts are kept: type, blank, string.
        constant->Add(MakeDataType(branch.Sub(L::Type)));
        constant->AddSpace(2);
        constant->AddToken(TokenWithText<TastTokenString>(branch, FirstToken(branch.Sub(L::Value))), false, 2);
        break;
    }
    return constant;
}

// INTERVAL [ sign ] string [ qualifier ]: the qualifier's list is there also when none was written.
void PGSQLTreeBuilder::MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const {
    using I = G::IntervalLiteral;
    constant.AddKeyword(u"Interval", false, 2);
    constant.AddSpace(2);
    // The sign goes between the blank and the string, with no blank of its own, so it stays
    // attached to the value.
    if (view.Taken(I::Sign)) constant.AddSymbol(std::u16string(FirstToken(view.Construct(I::Sign)).Text), false, 2);
    constant.AddString(std::u16string(FirstToken(view.Sub(I::Value)).Text), false, 2);
    constant.AddSpace(2);
    // Created before the test and added after it, so code reading the constant finds a list at the
    // end, possibly an empty one.
    TastPtr<TastNodeWithList> qualifier = New<TastNodeWithList>();
    if (view.Taken(I::Fields)) AddIntervalFields(view.Construct(I::Fields).Sub(I::Qualifier), *qualifier);
    constant.Add(std::move(qualifier));
}

// The field words, TO between blanks, and the precisions in brackets.
void PGSQLTreeBuilder::AddIntervalFields(const TacRecordView& view, TastNodeWithList& fields) const {
    // Nested records are walked depth first into the same list, which flattens the qualifier while
    // keeping the order of the text.
    for (const TacRecordItem item : view) {
        if (!item.IsToken()) {
            AddIntervalFields(item.Record(), fields);
            continue;
        }
        const TacToken& token = item.Token();
        switch (token.Kind) {
        case pgsql::tokInteger: fields.AddNumber(std::u16string(token.Text), false, 2); break;
        case pgsql::tokLParen:
        case pgsql::tokComma:
        case pgsql::tokRParen: fields.AddSymbol(std::u16string(token.Text), false, 2); break;
        default: {
            const std::u16string& word = FixedTexts()[token];
            // Compares with the spelling given to TO in FixedTexts, so the two must be changed
            // together. DAY TO SECOND (3) yields the first word, a blank, To, a blank, the second
            // word, and then the bracket, 3 and bracket as separate entries.
            const bool to = word == u"To";
            if (to) fields.AddSpace(2);
            fields.AddKeyword(word, false, 2);
            if (to) fields.AddSpace(2);
            break;
        }
        }
    }
}

TastPtr<TSQLObjectColumn> PGSQLTreeBuilder::MakeColumnReference(const TacRecordView& view) const {
    // The parts of a dotted name each go through MakeIdentifier, so quoted and bare parts can be
    // mixed in one reference.
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExpressionColumn(const TacRecordView& view) const {
    return ColumnOperand(MakeColumnReference(view));
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeFunctionCall(const TacRecordView& view) const {
    using F = G::FunctionCall;
    TastPtr<TSQLQualifiedName> name = MakeQualifiedName(view.Sub(F::Name));
    const TacRecordView arguments = view.Construct(F::Form);
    // A star call such as count(*) has no argument list to read, so it must leave before the lines
    // below ask for one.
    if (arguments.Decision() == F::Star) return StarAggregate(std::move(name));
    // True for DISTINCT alone. An explicit ALL gives false, just as no quantifier does, so
    // count(ALL x) and count(x) build the same node.
    const bool distinct =
        arguments.Taken(F::Quantified) && arguments.Construct(F::Quantified).Branch(F::Quantifier) == F::Distinct;
    return FunctionCall(std::move(name), distinct, MakeArgumentList(arguments.Sub(F::Arguments)));
}

TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeCaseExpression(const TacRecordView& view) const {
    using C = G::CaseExpression;
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    // CASE x WHEN ... has a subject to compare with; in the form CASE WHEN condition ... it stays
    // unset.
    if (view.Taken(C::Simple)) function->Subject.Reset(MakeExpression(view.Construct(C::Simple).Sub(C::Operand)));
    const auto addWhen = [&](const TacRecordView& when, TacItemLabel whenValue, TacItemLabel thenValue) {
        TastPtr<TSQLCaseFunctionItem> item = New<TSQLCaseFunctionItem>();
        item->WhenValue.Reset(MakeExpression(when.Sub(whenValue)));
        item->ThenValue.Reset(MakeExpression(when.Sub(thenValue)));
        function->Add(std::move(item));
    };
    // The first WHEN lies in the record itself under its own labels and the others in rounds.
    // Adding it first keeps the written order, which matters because CASE takes the first branch
    // that matches.
    addWhen(view, C::FirstWhen, C::FirstThen);
    for (int round = 1; round <= view.Rounds(C::Whens); ++round) addWhen(view.Round(C::Whens, round), C::When, C::Then);
    // Without ELSE the value stays unset rather than being filled with a NULL constant, so the
    // text can be written back without one.
    if (view.Taken(C::ElseBranch))
        function->ElseValue.Reset(MakeExpression(view.Construct(C::ElseBranch).Sub(C::Else)));
    return function;
}

// EXTRACT(field FROM value), written out as the call reads.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeExtractExpression(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->AddBuiltin(u"Extract", false, 2);
    body->AddSymbol(u"(", false, 2);
    // The field is a keyword and not a column, so it is stored as a token in its fixed spelling
    // instead of going through MakeExpression as the source does.
    body->AddNode(
        NewToken<TastTokenKeyword>(Context(), FixedTexts()[FirstToken(view.Sub(G::ExtractExpression::Field))]), false,
        2);
    body->AddSpace(2);
    body->AddKeyword(u"From", false, 2);
    body->AddSpace(2);
    body->AddNode(MakeExpression(view.Sub(G::ExtractExpression::Source)), false, 2);
    body->AddSymbol(u")", false, 2);
    return NodesExpression(std::move(body));
}

// CHAR_LENGTH(value) and the other length functions, written out as the call reads.
TastPtr<TSQLExpressionItem> PGSQLTreeBuilder::MakeLengthExpression(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    // The first token of the record is the function's own word, so one builder serves the length
    // functions and the table of fixed texts supplies the name: OCTET_LENGTH(x) starts with
    // Octet_Length.
    body->AddBuiltin(FixedTexts()[FirstToken(view)], false, 2);
    body->AddSymbol(u"(", false, 2);
    body->AddNode(MakeExpression(view.Sub(G::LengthExpression::Argument)), false, 2);
    body->AddSymbol(u")", false, 2);
    return NodesExpression(std::move(body));
}

// A standard type's words in their fixed spelling, each after the first one after a blank; its numbers as
// written and its brackets and comma as symbols.
TastPtr<TSQLType> PGSQLTreeBuilder::MakeDataType(const TacRecordView& view) const {
    // A user-defined type is kept as a qualified name that may carry a schema. Other types become
    // a flat list of tokens, with no separate members for length or precision.
    const TacRecordView branch = view.Construct(G::DataType::Form);
    if (branch.Decision() == G::DataType::UserDefined) {
        TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
        user->Name.Reset(MakeQualifiedName(branch.Sub(G::DataType::User).Sub(G::UserType::Name)));
        return user;
    }
    TastPtr<TastTokenList> tokens = New<TastTokenList>();
    bool first = true;
    ForEachLeaf(branch, [&](const TacRecordItem& leaf) {
        const TacToken& token = leaf.Token();
        switch (token.Kind) {
        case pgsql::tokInteger: tokens->AddNumber(std::u16string(token.Text)); break;
        case pgsql::tokLParen:
        case pgsql::tokComma:
        case pgsql::tokRParen: tokens->AddSymbol(std::u16string(token.Text)); break;
        default:
            // The flag asks for a blank before each word but the first, and only words clear it.
            // In double precision the second word gets the blank; in varchar(10) the brackets and
            // the number are added without one.
            tokens->AddKeyword(FixedTexts()[token], !first, 2);
            first = false;
            break;
        }
    });
    TastPtr<TSQLTypeStandard> standard = New<TSQLTypeStandard>();
    standard->Tokens.Reset(std::move(tokens));
    return standard;
}

} // namespace velmar

/*
 * Builds small expression trees by hand and compares their written text with the expected string,
 * in which a line break shows as "|". The trees then go through the criterion operations, the test
 * of what counts as a condition, and normalization. An Expr owns its node: it is moved into an
 * operation, which hands back either the same node or a replacement, so tests keep raw pointers
 * beforehand to tell the two apart. Nodes take their context when created, and the context leads
 * to the dialect, which decides what is a comparison.
 */
#include "DialectProvider.h"
#include "ExpressionTrees.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "support/SmallStackThread.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmar {
namespace {

using namespace test;
using test::RunOnStackOf;

class ConditionTest : public ::testing::Test {
protected:
    // Declared before the context so that it is destroyed after it: SetUp gives the context the
    // address of this object.
    DialectProvider provider;
    TacBaseSQLContext context;

    void SetUp() override { context.SetSyntaxProvider(&provider); }

    Expr N(const std::u16string& name) { return Name(context, name); }
    Expr Num(const std::u16string& number) { return Number(context, number); }
    Expr Compare(const std::u16string& name, const std::u16string& op, const std::u16string& number) {
        return Binary(context, N(name), op, Num(number));
    }
    // A null tree gets a text of its own, so that a normalization that leaves nothing can be told
    // from a tree that writes an empty string.
    std::string Text(const Expr& expression) { return expression ? Written(*expression) : "<null>"; }
};

// The condition writer.

struct ConditionCase {
    const char* Name;
    // A function rather than a finished tree, because a tree needs the context of the running
    // test, which does not exist yet when the static table is filled.
    std::function<Expr(TacBaseSQLContext&)> Make;
    TSQLBuilderConditionFormatNL NewLineAfter;
    bool ParenthesizeANDGroups;
    bool ParenthesizeSingleCriterion;
    const char* Written;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name for a failed case
// instead of the bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.Name; }

// a Or b And c Or d
Expr OrWithAndGroup(TacBaseSQLContext& c) {
    // One OR of three items whose middle item is an AND without a brackets node. Brackets around
    // "b And c" in the output therefore come from the writer.
    return Or(c, Name(c, u"a"), And(c, Name(c, u"b"), Name(c, u"c")), Name(c, u"d"));
}

// a And b And (c Or d And e), the OR not bracketed in the tree
Expr AndWithNestedOr(TacBaseSQLContext& c) {
    return And(c, Name(c, u"a"), Name(c, u"b"), Or(c, Name(c, u"c"), And(c, Name(c, u"d"), Name(c, u"e"))));
}

// A collection of one item has no operator to write, so the output shows only whether the writer
// brackets a lone criterion.
Expr SingleAnd(TacBaseSQLContext& c) { return And(c, Binary(c, Name(c, u"a"), u"=", Number(c, u"1"))); }
Expr SingleOr(TacBaseSQLContext& c) { return Or(c, Binary(c, Name(c, u"a"), u"=", Number(c, u"1"))); }

using NL = TSQLBuilderConditionFormatNL;

// The first two flags choose the layout of the same tree. For AndWithNestedOr, topmost OR breaks
// nothing because the root is an AND, topmost logical breaks after the two root Ands, and all
// logical also breaks inside the brackets. There each open bracket adds two spaces: "(d" stands
// inside one and gets 2, "e" stands inside two and gets 4.
const ConditionCase conditionCases[] = {
    {"top OR breaks after Or and brackets the AND group", OrWithAndGroup, NL::nlTopmostOr, true, false,
     "a Or|(b And c) Or|d"},
    {"AND groups unbracketed on request", OrWithAndGroup, NL::nlTopmostOr, false, false, "a Or|b And c Or|d"},
    {"single criteria bracketed in an OR", OrWithAndGroup, NL::nlTopmostOr, true, true, "(a) Or|((b) And (c)) Or|(d)"},
    {"no line breaks", OrWithAndGroup, NL::nlNone, true, false, "a Or (b And c) Or d"},
    {"top AND does not break under topmost OR", AndWithNestedOr, NL::nlTopmostOr, true, false,
     "a And b And (c Or (d And e))"},
    {"top AND breaks under topmost logical, nested ones do not", AndWithNestedOr, NL::nlTopmostLogical, true, false,
     "a And|b And|(c Or (d And e))"},
    {"every AND and OR breaks under all logical, the inside of the writer's brackets indented", AndWithNestedOr,
     NL::nlAllLogical, true, false, "a And|b And|(c Or|  (d And|    e))"},
    {"brackets in the tree lay out as the writer's own, so that the written text reads back to the same text",
     [](TacBaseSQLContext& c) {
         return And(c, Name(c, u"a"), Name(c, u"b"),
                    Brackets(c, Or(c, Name(c, u"c"), Brackets(c, And(c, Name(c, u"d"), Name(c, u"e"))))));
     },
     NL::nlAllLogical, true, false, "a And|b And|(c Or|  (d And|    e))"},
    {"an AND of one criterion is bracketed as a single criterion", SingleAnd, NL::nlTopmostOr, true, true, "(a = 1)"},
    {"an OR of one criterion never is", SingleOr, NL::nlTopmostOr, true, true, "a = 1"},
    {"brackets in the tree are not doubled",
     [](TacBaseSQLContext& c) {
         // The brackets around c are written although single criteria are not to be bracketed: the
         // flag adds brackets and does not strip those that the tree holds.
         return And(c, Brackets(c, Or(c, Name(c, u"a"), Name(c, u"b"))), Brackets(c, Name(c, u"c")));
     },
     NL::nlTopmostOr, true, false, "(a Or b) And (c)"},
    {"an empty OR writes nothing", [](TacBaseSQLContext& c) { return Or(c); }, NL::nlTopmostOr, true, true, ""},
};

class ConditionWriterTest : public ConditionTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionWriterTest, LaysOutTheCondition) {
    const ConditionCase& c = GetParam();
    Expr condition = c.Make(context);
    TSQLBuilderPiped builder;
    // The place of line breaks is a setting of the main query's WHERE format, while the two
    // bracket rules belong to the builder itself. Both have to be set before the condition is
    // written.
    builder.MainQueryFormat().WhereFormat().SetNewLineAfter(c.NewLineAfter);
    builder.SetParenthesizeANDGroups(c.ParenthesizeANDGroups);
    builder.SetParenthesizeSingleCriterion(c.ParenthesizeSingleCriterion);
    EXPECT_EQ(WrittenAsCondition(*condition, builder), c.Written);
}

// With no name generator given, the tests are numbered by their place in the table; the readable
// case name comes from PrintTo.
INSTANTIATE_TEST_SUITE_P(Layouts, ConditionWriterTest, ::testing::ValuesIn(conditionCases));

TEST_F(ConditionTest, NestedConditionsInBracketsAreIndented) {
    Expr condition = Or(context, N(u"a"), Brackets(context, Or(context, N(u"b"), N(u"c"))));
    TSQLBuilderPiped builder;
    builder.MainQueryFormat().WhereFormat().SetNewLineAfter(NL::nlAllLogical);
    // The indent applies per bracket level. The break after the outer Or is outside the brackets
    // and gets none, the one after the inner Or is one level deep and gets 4 spaces.
    builder.MainQueryFormat().WhereFormat().SetIndentNestedConditions(4);
    EXPECT_EQ(WrittenAsCondition(*condition, builder), "a Or|(b Or|    c)");
}

// The criterion operations of the criteria grid.

TEST_F(ConditionTest, AnExpressionBecomesTheCriterionExpressionEqualsTrue) {
    Expr column = N(u"c");
    // The raw pointer is taken first because the move below empties the owner. It serves both to
    // make the call and to recognize the node afterwards.
    TSQLExpressionItem* original = column.get();
    TSQLExpressionItem* operand = nullptr;
    Expr criterion = original->MakeCriterion(std::move(column), operand);
    EXPECT_EQ(Text(criterion), "c = True");
    auto* comparison = NodeAs<TSQLExpressionOperatorBinary>(criterion.get());
    ASSERT_NE(comparison, nullptr);
    // The new comparison takes over the very node that was passed in, not a copy, and the out
    // parameter points at that node inside the tree.
    EXPECT_EQ(comparison->Operand.Get(), original);
    EXPECT_EQ(operand, original);
}

TEST_F(ConditionTest, BracketsKeepTheirPlaceAroundTheCriterion) {
    Expr brackets = Brackets(context, N(u"c"));
    TSQLExpressionItem* original = brackets.get();
    TSQLExpressionItem* operand = nullptr;
    // The criterion is made from the content and put back inside, so the caller gets the same
    // brackets node, and the operand is the c within it.
    Expr criterion = original->MakeCriterion(std::move(brackets), operand);
    EXPECT_EQ(criterion.get(), original);
    EXPECT_EQ(Text(criterion), "(c = True)");
    EXPECT_EQ(Written(*operand), "c");

    Expr empty = NewNode<TSQLExpressionBrackets>(context);
    original = empty.get();
    // The operand still points at c from the call above, so the null check below proves that the
    // call clears it when there is nothing inside the brackets.
    criterion = original->MakeCriterion(std::move(empty), operand);
    EXPECT_EQ(criterion.get(), original);
    EXPECT_EQ(operand, nullptr);
}

TEST_F(ConditionTest, AComparisonIsItsOwnCriterion) {
    Expr comparison = Compare(u"c", u">", u"5");
    TSQLExpressionItem* original = comparison.get();
    TSQLExpressionItem* operand = nullptr;
    // Nothing is built here: the node comes back unchanged and its left side is reported as the
    // operand.
    Expr criterion = original->MakeCriterion(std::move(comparison), operand);
    EXPECT_EQ(criterion.get(), original);
    EXPECT_EQ(Written(*operand), "c");
}

TEST_F(ConditionTest, NotOfAnExpressionBecomesExpressionEqualsFalse) {
    Expr negation = Not(context, N(u"c"));
    // Remembered before the call because the Not does not survive it: the name moves out of the
    // Not and becomes the left side of "c = False".
    TSQLExpressionItem* column = static_cast<TSQLExpressionNot&>(*negation).Operand.Get();
    TSQLExpressionItem* operand = nullptr;
    Expr criterion = negation->MakeCriterion(std::move(negation), operand);
    EXPECT_EQ(Text(criterion), "c = False");
    EXPECT_EQ(operand, column);

    Expr notComparison = Not(context, Compare(u"c", u">", u"5"));
    TSQLExpressionItem* original = notComparison.get();
    // A Not over a comparison is already a criterion and stays. The operand is looked for through
    // the Not, in the comparison's left side.
    criterion = original->MakeCriterion(std::move(notComparison), operand);
    EXPECT_EQ(criterion.get(), original);
    EXPECT_EQ(Text(criterion), "Not c > 5");
    EXPECT_EQ(Written(*operand), "c");
}

TEST_F(ConditionTest, ACollectionTakesTheCriterionOfItsFirstItem) {
    Expr conjunction = And(context, N(u"c"), Compare(u"d", u"<", u"2"));
    TSQLExpressionItem* original = conjunction.get();
    TSQLExpressionItem* operand = nullptr;
    // The operand is c from the first item, not d from the second. The first item is replaced in
    // place, so the collection node itself is returned.
    Expr criterion = original->MakeCriterion(std::move(conjunction), operand);
    EXPECT_EQ(criterion.get(), original);
    EXPECT_EQ(Text(criterion), "c = True And d < 2");
    EXPECT_EQ(Written(*operand), "c");

    Expr empty = Or(context);
    original = empty.get();
    // Without a first item there is no operand, and the pointer left from the call above is reset
    // to null.
    criterion = original->MakeCriterion(std::move(empty), operand);
    EXPECT_EQ(operand, nullptr);
}

TEST_F(ConditionTest, RemoveOperandDropsOnlyAnOperandThatPrintsTheSame) {
    // The second comparison sits below brackets and a Not, so that the calls below must reach past
    // the first level of the tree.
    Expr criterion = Or(context, Compare(u"c", u">", u"5"), Brackets(context, Not(context, Compare(u"c", u"<", u"0"))));
    Expr sameName = N(u"c");
    Expr otherCase = N(u"C");
    // "C" prints differently from "c", so nothing is removed: the printed text is matched with
    // regard to case, although an SQL name could mean the same column.
    criterion->RemoveOperand(otherCase.get());
    EXPECT_EQ(Text(criterion), "c > 5 Or (Not c < 0)");
    // Both left sides go in one call. A comparison without a left side writes nothing in its
    // place, which leaves " > 5" and "Not < 0".
    criterion->RemoveOperand(sameName.get());
    EXPECT_EQ(Text(criterion), " > 5 Or (Not < 0)");

    // The name passed in is a temporary that dies at the end of this statement, and it fills two
    // places. The tree can therefore only hold copies of it.
    criterion->FillMissingOperand(N(u"x").get());
    EXPECT_EQ(Text(criterion), "x > 5 Or (Not x < 0)");
    // No place is empty any more, so this call changes nothing: an existing operand is not
    // overwritten.
    criterion->FillMissingOperand(N(u"y").get());
    EXPECT_EQ(Text(criterion), "x > 5 Or (Not x < 0)");
}

TEST_F(ConditionTest, FillMissingOperandReachesTheRightSide) {
    TastPtr<TSQLExpressionOperatorBinary> between = TSQLExpressionOperatorBinary::CreateWithOperands(
        context, nullptr, TSQLOperator::CreateWithText(context, u"="), Compare(u"d", u"+", u"1"));
    // Now both left sides are missing, that of the "=" itself and that of the "+" on its right. A
    // single fill turns the tree into "c = c + 1".
    static_cast<TSQLExpressionOperatorBinary&>(*between->Right).Operand.Reset();
    Expr expression = N(u"c");
    between->FillMissingOperand(expression.get());
    EXPECT_EQ(Written(*between), "c = c + 1");
    // The tree got a copy, so the expression still belongs to the caller.
    EXPECT_NE(between->Operand.Get(), expression.get());
}

TEST_F(ConditionTest, WhatCountsAsACondition) {
    struct Case {
        const char* Name;
        Expr Expression;
        bool Condition;
    };
    // Binary operators are judged by the dialect's list and brackets by their content, so empty
    // brackets fail. A Not, an And and a predicate count by their kind alone, even over a plain
    // name or with no items.
    Case cases[] = {
        {"comparison", Compare(u"a", u"<=", u"1"), true},
        {"comparison operator in another case", Binary(context, N(u"a"), u"<>", Num(u"1")), true},
        {"arithmetic", Compare(u"a", u"+", u"1"), false},
        {"a dialect's operator the default list does not offer", Compare(u"a", u"!=", u"1"), false},
        {"plain value", N(u"a"), false},
        {"brackets around a comparison", Brackets(context, Compare(u"a", u"=", u"1")), true},
        {"empty brackets", NewNode<TSQLExpressionBrackets>(context), false},
        {"not", Not(context, N(u"a")), true},
        {"empty and", And(context), true},
        {"predicate", NewNode<TSQLExpressionIsNull>(context), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Expression->IsCondition(), c.Condition) << c.Name;
}

TEST_F(ConditionTest, TheDialectNamesItsComparisonOperators) {
    // Extends the inherited list instead of replacing it, which is why ">=" still counts below.
    struct PatternProvider : DialectProvider {
        void GetComparisonOperators(TacWideStrings& operators) const override {
            DialectProvider::GetComparisonOperators(operators);
            operators.Add(u"~~*");
            operators.Add(u"Like");
        }
    } patternProvider;
    context.SetSyntaxProvider(&patternProvider);
    EXPECT_TRUE(Compare(u"a", u"~~*", u"1")->IsCondition());
    // The list holds "Like", so the operator is looked up without regard to case.
    EXPECT_TRUE(Compare(u"a", u"LIKE", u"1")->IsCondition());
    EXPECT_TRUE(Compare(u"a", u">=", u"1")->IsCondition());
    // The operator must match as a whole: "~" is only a part of the listed "~~*".
    EXPECT_FALSE(Compare(u"a", u"~", u"1")->IsCondition());

    // Without a dialect nothing counts as a comparison.
    Expr comparison = Compare(u"a", u"=", u"1");
    // The comparison was built while a dialect was set. That it no longer counts shows that the
    // answer is looked up through the context when asked, not fixed when the node is made.
    context.SetSyntaxProvider(nullptr);
    EXPECT_FALSE(comparison->IsCondition());
}

// Normalization.

TEST_F(ConditionTest, BooleanComparisonsOfConditionsAreUndone) {
    // "= True" adds nothing to a condition, so the left side alone remains, along with its
    // brackets.
    EXPECT_EQ(Text(ReplaceBooleanComparisons(
                  Binary(context, Brackets(context, Compare(u"a", u"=", u"1")), u"=", Keyword(context, u"True")))),
              "(a = 1)");
    // "= False" turns into a Not around the left side. The keyword is recognized in upper case
    // too.
    EXPECT_EQ(
        Text(ReplaceBooleanComparisons(Binary(context, Compare(u"b", u">", u"2"), u"=", Keyword(context, u"FALSE")))),
        "Not b > 2");
    // A plain name is no condition, so here the comparison carries the meaning and must stay.
    EXPECT_EQ(Text(ReplaceBooleanComparisons(Binary(context, N(u"a"), u"=", Keyword(context, u"True")))), "a = True");
    // An operator other than "=" is left as it is, even between a condition and True.
    EXPECT_EQ(
        Text(ReplaceBooleanComparisons(Binary(context, Compare(u"b", u">", u"2"), u"<>", Keyword(context, u"True")))),
        "b > 2 <> True");
    // A string literal that reads True is a value and not the keyword, so the comparison stays.
    EXPECT_EQ(
        Text(ReplaceBooleanComparisons(Binary(context, Compare(u"b", u">", u"2"), u"=", String(context, u"'True'")))),
        "b > 2 = 'True'");
    // The replacement reaches into collections and brackets: "Not a = True" becomes "Not a" and "c
    // < 1 = False" becomes "Not c < 1" within its brackets.
    EXPECT_EQ(Text(ReplaceBooleanComparisons(Or(
                  context,
                  And(context, Binary(context, Not(context, N(u"a")), u"=", Keyword(context, u"True")),
                      Brackets(context, Binary(context, Compare(u"c", u"<", u"1"), u"=", Keyword(context, u"False")))),
                  N(u"d")))),
              "Not a And (Not c < 1) Or d");
}

TEST_F(ConditionTest, CriteriaMadeByTheGridReadBackAsTheConditions) {
    Expr condition = Not(context, Compare(u"a", u"=", u"1"));
    TSQLExpressionItem* operand = nullptr;
    // The brackets keep the inner Not apart from the one that replaces "= False". The two
    // negations are not cancelled here; that is left to normalization.
    Expr criterion = Binary(context, Brackets(context, std::move(condition)), u"=", Keyword(context, u"False"));
    EXPECT_EQ(Text(ReplaceBooleanComparisons(std::move(criterion))), "Not (Not a = 1)");

    Expr plain = N(u"flag");
    // A bare flag needs "= True" to be a criterion, and since a name is no condition, the
    // replacement below does not take it off again.
    Expr flagCriterion = plain->MakeCriterion(std::move(plain), operand);
    EXPECT_EQ(Text(flagCriterion), "flag = True");
    EXPECT_EQ(Text(ReplaceBooleanComparisons(std::move(flagCriterion))), "flag = True");
}

struct NormalizeCase {
    const char* Name;
    std::function<Expr(TacBaseSQLContext&)> Make;
    const char* Normalized;
};

void PrintTo(const NormalizeCase& c, std::ostream* out) { *out << c.Name; }

// In the first case the outer Not turns the And into an Or and negates each item: a becomes "Not
// a", while b then stands under three Nots, of which two cancel, leaving "Not b".
const NormalizeCase normalizeCases[] = {
    {"De Morgan after a double negation",
     [](TacBaseSQLContext& c) { return Not(c, Brackets(c, And(c, Name(c, u"a"), Not(c, Not(c, Name(c, u"b")))))); },
     "Not a Or Not b"},
    {"NOT OR becomes AND of NOTs", [](TacBaseSQLContext& c) { return Not(c, Or(c, Name(c, u"a"), Name(c, u"b"))); },
     "Not a And Not b"},
    {"triple negation", [](TacBaseSQLContext& c) { return Not(c, Not(c, Brackets(c, Not(c, Name(c, u"a"))))); },
     "(Not a)"},
    {"double negation around brackets",
     [](TacBaseSQLContext& c) { return Brackets(c, Not(c, Brackets(c, Not(c, Name(c, u"a"))))); }, "a"},
    {"nested collections of the same kind merge in order",
     [](TacBaseSQLContext& c) {
         // The innermost And has a single item and dissolves like the others, so the four names
         // end up in one list in their written order.
         return And(c, Name(c, u"a"), And(c, Name(c, u"b"), And(c, Name(c, u"c"))), Name(c, u"d"));
     },
     "a And b And c And d"},
    {"an AND inside an OR stays",
     [](TacBaseSQLContext& c) { return Or(c, Name(c, u"a"), And(c, Name(c, u"b"), Name(c, u"c"))); }, "a Or b And c"},
    {"OR items lose their brackets, AND items only where they hold no OR",
     [](TacBaseSQLContext& c) {
         // The brackets around "c Or d" must stay: And binds tighter than Or, so without them the
         // text would read as "(b And c) Or d".
         return Or(c, Brackets(c, Brackets(c, Name(c, u"a"))),
                   Brackets(c, And(c, Brackets(c, Name(c, u"b")), Brackets(c, Or(c, Name(c, u"c"), Name(c, u"d"))))));
     },
     "a Or b And (c Or d)"},
    {"a bracketed collection is not merged into its parent",
     [](TacBaseSQLContext& c) {
         // The double negation of c survives because the inner Or, though it loses its brackets,
         // stays a nested item whose own items are not normalized.
         return Or(c, Name(c, u"a"), Brackets(c, Or(c, Name(c, u"b"), Not(c, Not(c, Name(c, u"c"))))));
     },
     "a Or b Or Not Not c"},
    {"collections emptied by normalization go", [](TacBaseSQLContext& c) { return And(c, Or(c), And(c)); }, "<null>"},
};

class NormalizeTest : public ConditionTest, public ::testing::WithParamInterface<NormalizeCase> {};

TEST_P(NormalizeTest, NormalizesTheCondition) {
    // Only texts are compared, and a nested Or writes the same as a merged one, so the shape of
    // the tree is not checked here.
    EXPECT_EQ(Text(NormalizeLogicalExpression(GetParam().Make(context))), GetParam().Normalized);
}

INSTANTIATE_TEST_SUITE_P(Conditions, NormalizeTest, ::testing::ValuesIn(normalizeCases));

TEST_F(ConditionTest, WhatNormalizationLeavesAlone) {
    Expr negatedName = Not(context, Brackets(context, N(u"a")));
    const TSQLExpressionItem* original = negatedName.get();
    Expr result = NormalizeLogicalExpression(std::move(negatedName));
    // Normalization hands back the same node when there is nothing to do. A Not over a bracketed
    // name has no collection to turn around and no second Not to cancel.
    EXPECT_EQ(result.get(), original);
    EXPECT_EQ(Text(result), "Not (a)");

    Expr bracketedName = Brackets(context, N(u"a"));
    original = bracketedName.get();
    result = NormalizeLogicalExpression(std::move(bracketedName));
    EXPECT_EQ(result.get(), original);
    EXPECT_EQ(NormalizeLogicalExpression(nullptr), nullptr);
}

TEST_F(ConditionTest, NormalizeConditionDropsTheOuterBracketsFirst) {
    Expr condition = Brackets(context, Brackets(context, Or(context, N(u"a"), N(u"b"))));
    Expr result = NormalizeCondition(std::move(condition));
    // The root must be the Or itself; both outer brackets are gone, which
    // NormalizeLogicalExpression alone does not do for a bracketed name.
    ASSERT_NE(NodeAs<TSQLExpressionOr>(result.get()), nullptr);
    EXPECT_EQ(Text(result), "a Or b");
    EXPECT_EQ(Text(NormalizeCondition(Brackets(context, Compare(u"a", u"=", u"1")))), "a = 1");
}

TEST_F(ConditionTest, BracketHelpers) {
    Expr chain = Brackets(context, Brackets(context, Compare(u"a", u"=", u"1")));
    TSQLExpressionItem* inner =
        static_cast<TSQLExpressionBrackets&>(*static_cast<TSQLExpressionBrackets&>(*chain).Operand).Operand.Get();
    EXPECT_EQ(SkipBrackets(chain.get()), inner);
    EXPECT_EQ(GetBracketedBinaryOperator(chain.get()), inner);
    EXPECT_EQ(SkipBrackets(nullptr), nullptr);

    // The owner is passed by reference: the content is taken out, and the caller keeps the emptied
    // pair of brackets, written as "(())".
    Expr extracted = ExtractFromBrackets(chain);
    EXPECT_EQ(extracted.get(), inner);
    EXPECT_EQ(Text(chain), "(())");

    Expr notBracketed = N(u"a");
    TSQLExpressionItem* plain = notBracketed.get();
    EXPECT_EQ(GetBracketedBinaryOperator(plain), nullptr);
    // Without brackets the whole expression is the content, so it moves to the result and leaves
    // the caller's pointer null.
    extracted = ExtractFromBrackets(notBracketed);
    EXPECT_EQ(extracted.get(), plain);
    EXPECT_EQ(notBracketed, nullptr);
}

// a And (b Or (a And (b Or ... c))), nested far deeper than a parse can nest.
TEST_F(ConditionTest, DeepConditionsAreWrittenAndNormalizedOnASmallStack) {
    constexpr int depth = 20000;
    // The stack has about 3 bytes for each of the 20000 levels, so a walk that recursed per level
    // would overflow it. The tree is created inside the lambda so that it is also freed on this
    // stack.
    RunOnStackOf(64 * 1024, [&] {
        Expr condition = N(u"c");
        for (int i = 0; i < depth; ++i)
            condition = And(context, N(u"a"), Or(context, N(u"b"), Brackets(context, std::move(condition))));
        TSQLBuilderFast builder;
        const std::string written = WrittenAsCondition(*condition, builder);
        EXPECT_EQ(written.substr(0, 22), "a And (b Or (a And (b ");
        // The innermost c is 1 character, and each level adds 13 in front and 2 closing brackets:
        // 1 + 20000 * 15 = 300001.
        EXPECT_EQ(written.size(), 1 + depth * std::string("a And (b Or (").size() + depth * 2);
        condition = NormalizeCondition(ReplaceBooleanComparisons(std::move(condition)));
        EXPECT_EQ(WrittenAsCondition(*condition, builder), written);
    });
}

TEST_F(ConditionTest, TakeItemsMovesTheItemsNegated) {
    Expr source = And(context, N(u"a"), N(u"b"));
    Expr target = Or(context, N(u"x"));
    auto& from = static_cast<TSQLExpressionLogicalCollection&>(*source);
    // This is the De Morgan step: the items of an And, each put under a Not, are appended in order
    // to an Or. They are moved, so the source remains as an empty collection.
    static_cast<TSQLExpressionLogicalCollection&>(*target).TakeItems(from, true);
    EXPECT_EQ(from.GetCount(), 0);
    EXPECT_EQ(Text(target), "x Or Not a Or Not b");
}

} // namespace
} // namespace velmar

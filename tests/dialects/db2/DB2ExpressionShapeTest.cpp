/*
 * Parses DB2 expressions, conditions and whole statements and compares each tree with an expected
 * shape, a string of nested node names with their contents in braces. Small helpers build the
 * shapes, and tables pairing a text with its shape go to ExpectShapes under the entry where
 * parsing starts. The nested CASE test grows a text and its shape side by side instead of spelling
 * them out. The last test runs the other way: it writes parsed statements back to SQL in several
 * layouts and checks that they read back. Every test makes its own DB2Trees, so none depends on
 * another having run.
 */
#include "dialects/DialectTrees.h"
#include "dialects/RoundTrip.h"
#include "dialects/db2/DB2SyntaxProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmar::test {
namespace {

using DB2Trees = DialectTrees<TacDB2SyntaxProvider>;

// Only the select item varies here. A text compared with this shape must therefore be one SELECT
// block with a single item, FROM t and nothing after it.
std::string Select(const std::string& item) {
    // The five closing braces at the end close the table name, FROM object, FROM clause, block and
    // statement, in that order. The shape of a further clause of the block would have to go before
    // the last two.
    return "SelectStatement{TDB2SQLSelectStatementExtender, SubQuerySelectExpression{"
           "TDB2SubQuerySelectExpressionExtender, SelectItems{" +
           Item(item) + "}, FromClause{FromObject{TDB2SQLFromObjectExtender, DatabaseObject{t}}}}}";
}
// Used where the tree keeps tokens and sub-expressions in one run, in written order. Spaces are
// entries of that run, so the expected string must name them: "3 days" is the number 3, then
// Space2, then the keyword Days.
std::string List(const std::string& items) { return "ExpressionNodesList{NodeWithList{" + items + "}}"; }
// The text is passed with its quotes and any prefix, because the token keeps them: for N'x' the
// argument is N'x' and not x.
std::string Str(const std::string& text) { return "ExpressionConstant{TokenString " + text + "}"; }

// Arithmetic: + - || and CONCAT share one level, * / % the next, and each nests to the left; a unit after a value
// makes a labeled duration.
const std::vector<ShapeCase> kArithmetic = {
    {u"a || b CONCAT c", Bin(Bin(Col("a"), "||", Col("b")), "Concat", Col("c"))},
    {u"1 + 2 * 3 % 4", Bin(Num("1"), "+", Bin(Bin(Num("2"), "*", Num("3")), "%", Num("4")))},
    {u"d + 3 days - 2 MONTHS", Bin(Bin(Col("d"), "+", List(Num("3") + ", Space2, TokenKeyword Days")), "-",
                                   List(Num("2") + ", Space2, TokenKeyword Months"))},
    {u"-1 YEAR", "ExpressionOperatorPrefix{" + List(Num("1") + ", Space2, TokenKeyword Year") + ", -}"},
};

// Primaries: a row is its items between brackets, a bracketed sub-query a bracketed scalar sub-select; a host
// variable's name is the token written, a number after ? or : a number.
const std::vector<ShapeCase> kPrimaries = {
    {u"(a, b)", List("TokenSymbol (, " + Col("a") + ", TokenSymbol ,, Space2, " + Col("b") + ", TokenSymbol )")},
    {u"(a)", "ExpressionBrackets{" + Col("a") + "}"},
    {u"((SELECT x FROM t))", "ExpressionBrackets{ExpressionSelect{SubSelectStatement{SubQuerySelectExpression{"
                             "TDB2SubQuerySelectExpressionExtender, SelectItems{" +
                                 Item(Col("x")) +
                                 "}, FromClause{FromObject{TDB2SQLFromObjectExtender, DatabaseObject{t}}}}}}}"},
    {u"? + ?3 + :hv + :\"Host Var\" + :7",
     Bin(Bin(Bin(Bin("ExpressionParameter{TokenSymbol ?}", "+", "ExpressionParameter{TokenSymbol ?, TokenNumber 3}"),
                 "+", "ExpressionParameter{TokenSymbol :, Token hv}"),
             "+", "ExpressionParameter{TokenSymbol :, Token \"Host Var\"}"),
         "+", "ExpressionParameter{TokenSymbol :, TokenNumber 7}")},
    {u"srv.db.sch.t.c", "ExpressionColumn{ObjectColumn{c, t, sch, db, srv}}"},
    {u"\"Mixed Case\".\"c\"", "ExpressionColumn{ObjectColumn{\"c\", \"Mixed Case\"}}"},
    {u"select", Col("select")},
};

// Calls: COUNT() keeps its empty brackets and DISTINCT stays in any call; the function words are built-in names in
// their fixed spelling.
const std::vector<ShapeCase> kCalls = {
    {u"COUNT()", "ExpressionAggregate{QualifiedName{Count}, ExpressionsList}"},
    {u"COUNT(*)", "ExpressionAggregate{QualifiedName{COUNT}}"},
    {u"f(DISTINCT x)", "ExpressionAggregate[DISTINCT]{QualifiedName{f}, ExpressionsList{" + Col("x") + "}}"},
    {u"sum(ALL x)", "ExpressionAggregate{QualifiedName{Sum}, ExpressionsList{" + Col("x") + "}}"},
    {u"day(d)", "ExpressionFunction{QualifiedName{TokenBuiltin Day}, ExpressionsList{" + Col("d") + "}}"},
    {u"s.f(1)", "ExpressionFunction{QualifiedName{f, s}, ExpressionsList{" + Num("1") + "}}"},
    {u"ROW_NUMBER() OVER (PARTITION BY a, b ORDER BY c DESC)",
     List("ExpressionFunction{QualifiedName{ROW_NUMBER}}, Space2, TokenKeyword Over, Space2, TokenSymbol (, "
          "TokenKeyword Partition, Space2, TokenKeyword By, Space2, " +
          Col("a") + ", TokenSymbol ,, Space2, " + Col("b") +
          ", Space2, TokenKeyword Order, Space2, TokenKeyword By, Space2, OrderByClause{OrderByItem[DESC]{" + Col("c") +
          "}}, TokenSymbol )")},
    {u"RANK() OVER ()", List("ExpressionFunction{QualifiedName{RANK}}, Space2, TokenKeyword Over, Space2, "
                             "TokenSymbol (, TokenSymbol )")},
};

// Constants: the special registers in their fixed spelling, whatever the case typed; CURRENT before a register word
// is the register.
const std::vector<ShapeCase> kConstants = {
    {u"current date", "ExpressionConstant{TokenBuiltin Current, Space2, TokenBuiltin Date}"},
    {u"CURRENT TIMESTAMP", "ExpressionConstant{TokenBuiltin Current, Space2, TokenBuiltin TimeStamp}"},
    {u"CURRENT DEFAULT TRANSFORM GROUP", "ExpressionConstant{TokenBuiltin Current, Space2, TokenBuiltin Default, "
                                         "Space2, TokenBuiltin Transform, Space2, TokenBuiltin Group}"},
    {u"CLIENT ACCTNG", "ExpressionConstant{TokenBuiltin Client, Space2, TokenBuiltin Acctng}"},
    {u"current_timestamp", "ExpressionConstant{TokenBuiltin Current_TimeStamp}"},
    {u"USER", "ExpressionConstant{TokenBuiltin User}"},
    {u"null", "ExpressionConstant{TokenKeyword Null}"},
    {u"N'x'", Str("N'x'")},
    {u"1.5e3", Num("1.5e3")},
};

// The special forms and the types of CAST: a word alone is a type's name, a built-in part after it makes the type
// built-in.
const std::vector<ShapeCase> kSpecialForms = {
    {u"CASE a WHEN 1 THEN 'x' ELSE 'y' END", "ExpressionCaseFunction{" + Col("a") + ", " + Str("'y'") +
                                                 ", CaseFunctionItem{" + Num("1") + ", " + Str("'x'") + "}}"},
    {u"CAST(x AS VARCHAR(10))", "ExpressionCast{" + Col("x") +
                                    ", TypeStandard{TokenList{TokenKeyword varchar, TokenSymbol (, TokenNumber 10, "
                                    "TokenSymbol )}}}"},
    {u"CAST(x AS CHARACTER VARYING(10) CCSID 1208 FOR SBCS DATA)",
     "ExpressionCast{" + Col("x") +
         ", TypeStandard{TokenList{TokenKeyword Character, Space2, TokenKeyword Varying, TokenSymbol (, TokenNumber "
         "10, TokenSymbol ), Space2, TokenKeyword CCSID, Space2, TokenNumber 1208, Space2, TokenKeyword For, Space2, "
         "TokenKeyword SBCS, Space2, TokenKeyword Data}}}"},
    {u"CAST(x AS NUM(5, 2))", "ExpressionCast{" + Col("x") +
                                  ", TypeStandard{TokenList{TokenKeyword Numeric, TokenSymbol (, TokenNumber 5, "
                                  "TokenSymbol ,, TokenNumber 2, TokenSymbol )}}}"},
    {u"CAST(x AS INTERVAL YEAR(2) TO MONTH)",
     "ExpressionCast{" + Col("x") +
         ", TypeStandard{TokenList{TokenKeyword Interval, Space2, TokenKeyword Year, TokenSymbol (, TokenNumber 2, "
         "TokenSymbol ), Space2, TokenKeyword To, Space2, TokenKeyword Month}}}"},
    {u"CAST(x AS INTEGER)", "ExpressionCast{" + Col("x") + ", TypeUser{QualifiedName{INTEGER}}}"},
    {u"EXTRACT(TIMEZONE_HOUR FROM d)", List("TokenBuiltin Extract, TokenSymbol (, TokenKeyword TimeZone_Hour, Space2, "
                                            "TokenKeyword From, Space2, " +
                                            Col("d") + ", TokenSymbol )")},
    {u"SUBSTRING(s FROM 2 FOR 3)",
     "ExpressionFunctionSubString{ExpressionsList{" + Col("s") + ", " + Num("2") + ", " + Num("3") + "}}"},
    {u"POSITION('a' IN s USING OCTETS)",
     List("TokenBuiltin Position, TokenSymbol (, " + Str("'a'") + ", Space2, TokenKeyword In, Space2, " + Col("s") +
          ", Space2, TokenKeyword Using, Space2, TokenKeyword Octets, TokenSymbol )")},
    {u"POSITION('a', s, CODEUNITS16)",
     List("TokenBuiltin Position, TokenSymbol (, " + Str("'a'") + ", TokenSymbol ,, Space2, " + Col("s") +
          ", TokenSymbol ,, Space2, TokenKeyword CodeUnits16, TokenSymbol )")},
};

// TRIM: a specification word alone before FROM is the specification, never a column to trim by; a quoted name there
// is the column.
std::string Trim(const std::string& inside) {
    // The keyword From follows the argument directly, so the argument has to end with its own ",
    // Space2, ". For TRIM(LEADING 'x' FROM s) it is the keyword, a space, the string and another
    // space.
    return List("TokenBuiltin Trim, TokenSymbol (, " + inside + "TokenKeyword From, Space2, " + Col("s") +
                ", TokenSymbol )");
}
// The case typed does not matter, but the length does: b becomes B and is not widened to Both. In
// the last row x follows the word, so the word is still the specification and x is the column to
// trim by.
const std::vector<ShapeCase> kTrim = {
    {u"TRIM(BOTH FROM s)", Trim("TokenKeyword Both, Space2, ")},
    {u"TRIM(b FROM s)", Trim("TokenKeyword B, Space2, ")},
    {u"TRIM(Leading FROM s)", Trim("TokenKeyword Leading, Space2, ")},
    {u"TRIM(L FROM s)", Trim("TokenKeyword L, Space2, ")},
    {u"TRIM(TRAILING FROM s)", Trim("TokenKeyword Trailing, Space2, ")},
    {u"TRIM(t FROM s)", Trim("TokenKeyword T, Space2, ")},
    {u"TRIM(LEADING 'x' FROM s)", Trim("TokenKeyword Leading, Space2, " + Str("'x'") + ", Space2, ")},
    {u"TRIM('x' FROM s)", Trim(Str("'x'") + ", Space2, ")},
    {u"TRIM(\"BOTH\" FROM s)", Trim("ExpressionColumn{ObjectColumn{\"BOTH\"}}, Space2, ")},
    {u"TRIM(both x FROM s)", Trim("TokenKeyword Both, Space2, " + Col("x") + ", Space2, ")},
};

// The Expression entry takes a bare expression, so the rows of these tables have no SELECT around
// them. The temporary DB2Trees lives until the end of the full expression, which covers the whole
// check.
TEST(DB2ExpressionShapeTest, Arithmetic) { DB2Trees().ExpectShapes(TacParseEntry::Expression, kArithmetic); }
// The row with the lone word select expects a column of that name: where an expression is wanted,
// the word is read as a name.
TEST(DB2ExpressionShapeTest, Primaries) { DB2Trees().ExpectShapes(TacParseEntry::Expression, kPrimaries); }
// COUNT() and COUNT(*) are told apart by the argument list: the empty brackets leave an
// ExpressionsList with nothing in it, the star leaves none. The name is Count in the first and
// stays COUNT as typed in the second.
TEST(DB2ExpressionShapeTest, Calls) { DB2Trees().ExpectShapes(TacParseEntry::Expression, kCalls); }
TEST(DB2ExpressionShapeTest, Constants) { DB2Trees().ExpectShapes(TacParseEntry::Expression, kConstants); }
// In the CAST rows the same kind of word ends in two classes: VARCHAR(10) is a TypeStandard, while
// INTEGER with nothing after it is a TypeUser. The comma in NUM(5, 2) has no Space2 behind it,
// unlike the comma in POSITION.
TEST(DB2ExpressionShapeTest, SpecialForms) { DB2Trees().ExpectShapes(TacParseEntry::Expression, kSpecialForms); }
TEST(DB2ExpressionShapeTest, TrimSpecifications) { DB2Trees().ExpectShapes(TacParseEntry::Expression, kTrim); }

// CASE nested in THEN, searched and with its operand in brackets, alone and as an operand, as deep as the nesting
// limit lets it: every level is a CASE whose THEN holds the next, none a column or a call named CASE.
std::string SearchedCase(const std::string& then) {
    // The children do not follow the written order: the ELSE value 0 comes first and the WHEN item
    // after it. With no operand after CASE, the item starts with a whole condition, a = 1.
    return "ExpressionCaseFunction{" + Num("0") + ", CaseFunctionItem{" + Bin(Col("a"), "=", Num("1")) + ", " + then +
           "}}";
}
// The next level is the right operand of the sum, which matches a text that opens with THEN 1 +
// and goes on with the nested CASE.
std::string SearchedCaseOfSum(const std::string& then) { return SearchedCase(Bin(Num("1"), "+", then)); }
// The operand comes before the ELSE value and keeps its brackets as a node of their own. The item
// then holds the plain value 1 instead of a condition.
std::string BracketedOperandCase(const std::string& then) {
    return "ExpressionCaseFunction{ExpressionBrackets{" + Col("a") + "}, " + Num("0") + ", CaseFunctionItem{" +
           Num("1") + ", " + then + "}}";
}

// Text and shape start from the same innermost x and are wrapped in step, so a level read as
// anything but a CASE makes the two differ.
TEST(DB2ExpressionShapeTest, CaseNestedInThen) {
    struct Nesting {
        const char16_t* Before;
        const char16_t* After;
        // Has to give the shape of exactly Before, then the inner text, then After; a change to
        // one of the three needs the same change in the others.
        std::string (*Level)(const std::string& then);
    };
    const Nesting nestings[] = {
        {u"CASE WHEN a = 1 THEN ", u" ELSE 0 END", SearchedCase},
        {u"CASE WHEN a = 1 THEN 1 + ", u" ELSE 0 END", SearchedCaseOfSum},
        {u"CASE (a) WHEN 1 THEN ", u" ELSE 0 END", BracketedOperandCase},
    };
    // One depth serves all three forms, so it has to be accepted for the form that uses up the
    // nesting limit fastest.
    constexpr int kDepth = 150;
    std::vector<ShapeCase> cases;
    for (const Nesting& nesting : nestings) {
        ShapeCase c{u"x", Col("x")};
        for (int i = 0; i < kDepth; ++i) {
            // Wraps from the inside out: x becomes CASE WHEN a = 1 THEN x ELSE 0 END after the
            // first round, and that whole text stands after THEN in the second.
            c.Text = nesting.Before + c.Text + nesting.After;
            c.Shape = nesting.Level(c.Shape);
        }
        cases.push_back(std::move(c));
    }
    DB2Trees().ExpectShapes(TacParseEntry::Expression, cases);
}

// The first row fixes the precedence: NOT holds only b = 2, AND joins it with a = 1, and OR stands
// on top with the IS NULL test as its right side. NOT LIKE is a mark on the LIKE node and not an
// ExpressionNot around it, and the ESCAPE string is its third child.
TEST(DB2ExpressionShapeTest, Conditions) {
    DB2Trees().ExpectShapes(
        TacParseEntry::SearchCondition,
        {{u"a = 1 AND NOT b = 2 OR c IS NULL", "ExpressionOr{ExpressionAnd{" + Bin(Col("a"), "=", Num("1")) +
                                                   ", ExpressionNot{" + Bin(Col("b"), "=", Num("2")) +
                                                   "}}, ExpressionIsNull{" + Col("c") + "}}"},
         {u"NOT NOT a = 1", "ExpressionNot{ExpressionNot{" + Bin(Col("a"), "=", Num("1")) + "}}"},
         {u"a NOT LIKE 'x%' ESCAPE '!'",
          "ExpressionLikeTemplate[NOT Like]{" + Col("a") + ", " + Str("'x%'") + ", " + Str("'!'") + "}"},
         {u"EXISTS (SELECT 1 FROM t)",
          "ExpressionExists{SubSelectStatement{SubQuerySelectExpression{TDB2SubQuerySelectExpressionExtender, "
          "SelectItems{" +
              Item(Num("1")) + "}, FromClause{FromObject{TDB2SQLFromObjectExtender, DatabaseObject{t}}}}}}"}});
}

// The mends, in whole statements: CURRENT DATE is the register and not a column aliased DATE, TRIM(BOTH FROM s)
// trims by the specification, and COUNT() is not written as COUNT(*).
TEST(DB2ExpressionShapeTest, RegistersTrimAndEmptyCallsInASelectList) {
    // The statement entry is needed here because an alias can follow an item only in a select
    // list; the Expression entry alone would not show DATE being taken for one.
    DB2Trees().ExpectShapes(
        TacParseEntry::SelectStatement,
        {{u"SELECT CURRENT DATE FROM t", Select("ExpressionConstant{TokenBuiltin Current, Space2, TokenBuiltin Date}")},
         {u"SELECT current schema FROM t",
          Select("ExpressionConstant{TokenBuiltin Current, Space2, TokenBuiltin Schema}")},
         {u"SELECT TRIM(BOTH FROM s) FROM t", Select(Trim("TokenKeyword Both, Space2, "))},
         {u"SELECT COUNT() FROM t", Select("ExpressionAggregate{QualifiedName{Count}, ExpressionsList}")}});
}

// One source text with two expected writings of the same tree, one plain and one with names
// quoted.
struct WrittenCase {
    const char16_t* Text;
    const char16_t* OneLine;
    // An unquoted name is expected in upper case between the quotes, t as "T", since DB2 reads an
    // unquoted t as T. A name after a colon keeps its spelling, as :hv does.
    const char16_t* EveryNameQuoted;
};

class Written : public ::testing::TestWithParam<WrittenCase> {};

// Written with every name quoted, a register, a TRIM specification, a host variable and a function word stay
// words: none becomes a quoted name, which would read back as a column; each text reads back in every layout.
TEST_P(Written, WordsStayWordsInEveryLayout) {
    const WrittenCase& c = GetParam();
    DB2Trees trees;
    const TastNodeHandle node = trees.Parse(TacParseEntry::SelectStatement, c.Text);
    // Stops the test on a failed parse, since the lines below dereference the node.
    ASSERT_TRUE(node);
    EXPECT_EQ(Utf16ToUtf8(WriteInLayout(kLayouts[0], *node)), Utf16ToUtf8(c.OneLine));
    const Layout& quoted = kLayouts[5];
    // The layout is picked by its position, so its name is checked first; after a change in the
    // order of kLayouts the test stops here instead of comparing the wrong writing.
    ASSERT_EQ(std::string(quoted.Name), "every name quoted");
    EXPECT_EQ(Utf16ToUtf8(WriteInLayout(quoted, *node)), Utf16ToUtf8(c.EveryNameQuoted));
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.Name);
        // Starts again from the source text, not from the node above, so each layout gets a
        // reading of its own.
        CheckRoundTrip(trees, layout, {c.Text});
    }
}

// In the quoted writings only columns and tables gain quotes. In the fourth row Count, Day and
// even the plain function name f stay bare while their arguments become "X" and "D", and in the
// last row Days stays a unit.
INSTANTIATE_TEST_SUITE_P(
    Values, Written,
    ::testing::Values(
        WrittenCase{u"SELECT CURRENT DATE FROM t", u"Select Current Date From t", u"Select Current Date From \"T\""},
        WrittenCase{u"SELECT TRIM(BOTH FROM s), TRIM(l 'x' FROM s) FROM t",
                    u"Select Trim(Both From s), Trim(L 'x' From s) From t",
                    u"Select Trim(Both From \"S\"), Trim(L 'x' From \"S\") From \"T\""},
        WrittenCase{u"SELECT a FROM t WHERE b = :hv AND c = :\"Mixed\"",
                    u"Select a From t Where b = :hv And c = :\"Mixed\"",
                    u"Select \"A\" From \"T\" Where \"B\" = :hv And \"C\" = :\"Mixed\""},
        WrittenCase{u"SELECT COUNT(), f(DISTINCT x), day(d) FROM t", u"Select Count(), f(Distinct x), Day(d) From t",
                    u"Select Count(), f(Distinct \"X\"), Day(\"D\") From \"T\""},
        WrittenCase{u"SELECT d + 3 DAYS FROM t", u"Select d + 3 Days From t", u"Select \"D\" + 3 Days From \"T\""}));

} // namespace
} // namespace velmar::test

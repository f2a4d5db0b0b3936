/*
 * Checks which syntax trees the SQL-92 builders make, by rendering a tree as one line of text and
 * comparing it with an expected string. In that text a node's name is followed by its flags in
 * square brackets and its children in braces. The fixture holds the parsing context; tests pass it
 * a parse entry with a list of texts and shapes, and small string helpers build the pieces that
 * recur, so that a case shows what is special about it. The last test has no written shapes: it
 * compares trees made in two ways.
 */
#include "SQL92Cases.h"
#include "SQL92Trees.h"

#include "dialects/FullRecordTrees.h"
#include "dialects/sql92/SQL92Dialect.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Shape of a SELECT block reading one table without an alias. The header goes straight behind the
// node name and carries the set operator that joins the block to what precedes it: "[UNION ALL]"
// gives "SubQuerySelectExpression[UNION ALL]{SelectItems{...". A first block has no operator,
// hence the empty default. The items are inserted as they are, so a caller can pass Item(...) or a
// bare node name such as SelectItemAllColumns.
std::string Block(const std::string& items, const std::string& table, const std::string& header = "") {
    return "SubQuerySelectExpression" + header + "{SelectItems{" + items + "}, FromClause{FromObject{DatabaseObject{" +
           table + "}}}}";
}
// Shape of a one-column query nested in an expression or a FROM clause. Its root is
// SubSelectStatement, whereas a query parsed as a whole statement has SelectStatement as its root.
std::string Query(const std::string& column, const std::string& table) {
    return "SubSelectStatement{" + Block(Item(Col(column)), table) + "}";
}

class SQL92TreeShapeTest : public ::testing::Test {
protected:
    // The criteria flag is set for conditions written without their left operand, such as "> 5";
    // ordinary conditions leave it false.
    void Expect(TacParseEntry entry, const std::vector<ShapeCase>& cases, bool criteria = false) {
        trees.ExpectShapes(entry, cases, criteria);
    }

    // The FROM clause of the statement's first SELECT block.
    std::string FromShape(const std::u16string& text) {
        // The handle stays in a local until the shape is rendered, because the FROM clause is
        // reached through the tree it refers to.
        const TastNodeHandle node = trees.Parse(TacParseEntry::SelectStatement, text);
        // Rendering starts at the FROM clause, so the expected strings leave out the statement and
        // its select items. The text must parse as a SELECT statement with a FROM clause, since
        // the results are dereferenced without a check.
        return NodeShape(*NodeCast<TSQLSelectStatement>(*node).GetFirstSelect()->FromClause);
    }

    // GoogleTest makes a new fixture object for each test, so this context is shared by the cases
    // of one test but not between tests.
    SQL92Trees trees;
};

// A set operator is a flag of the operand to its right, and operands at one level form a flat
// list: "t UNION ALL u except v" gives three sibling blocks, the last two flagged, with the
// operator spelled as written. Brackets add a SubQueryExpressions node, which then carries the
// outer operator, while the INTERSECT inside stays with the second inner block. ORDER BY belongs
// to the statement and is rendered ahead of the blocks. Unfinished queries still give a tree:
// "SELECT a FROM" has an empty FromClause and "SELECT ALL FROM t" an empty SelectItems.
TEST_F(SQL92TreeShapeTest, QueriesAndSetOperators) {
    const std::string a = Block(Item(Col("a")), "t");
    Expect(TacParseEntry::SelectStatement,
           {
               {u"SELECT a FROM t", "SelectStatement{" + a + "}"},
               {u"SELECT a FROM t;", "SelectStatement{" + a + "}"},
               {u"SELECT a FROM t UNION ALL SELECT b FROM u except SELECT c FROM v",
                "SelectStatement{" + a + ", " + Block(Item(Col("b")), "u", "[UNION ALL]") + ", " +
                    Block(Item(Col("c")), "v", "[except]") + "}"},
               {u"SELECT a FROM t UNION (SELECT b FROM u INTERSECT SELECT c FROM v)",
                "SelectStatement{" + a + ", SubQueryExpressions[UNION]{" + Block(Item(Col("b")), "u") + ", " +
                    Block(Item(Col("c")), "v", "[INTERSECT]") + "}}"},
               {u"((SELECT a FROM t))", "SelectStatement{SubQueryExpressions{SubQueryExpressions{" + a + "}}}"},
               {u"SELECT * FROM t ORDER BY a DESC, b", "SelectStatement{OrderByClause{OrderByItem[DESC]{" + Col("a") +
                                                           "}, OrderByItem{" + Col("b") + "}}, " +
                                                           Block("SelectItemAllColumns", "t") + "}"},
               {u"SELECT DISTINCT a FROM t WHERE a = 1 GROUP BY a HAVING a > 1",
                "SelectStatement{SubQuerySelectExpression{SubQuerySelectModeDistinct, SelectItems{" + Item(Col("a")) +
                    "}, FromClause{FromObject{DatabaseObject{t}}}, " + Bin(Col("a"), "=", Num("1")) + ", GroupByList{" +
                    Col("a") + "}, " + Bin(Col("a"), ">", Num("1")) + "}}"},
               {u"SELECT ALL FROM t", "SelectStatement{SubQuerySelectExpression{SubQuerySelectModeAll, SelectItems, "
                                      "FromClause{FromObject{DatabaseObject{t}}}}}"},
               {u"SELECT a FROM",
                "SelectStatement{SubQuerySelectExpression{SelectItems{" + Item(Col("a")) + "}, FromClause}}"},
               {u"SELECT (SELECT a FROM t) FROM u",
                "SelectStatement{" + Block(Item("ExpressionSelect{" + Query("a", "t") + "}"), "u") + "}"},
           });
}

// At the start of an item a name or string followed by "=" is an alias, not a comparison: "y = 1"
// is the value 1 named y. The alias is rendered before the value wherever it was written, and [AS]
// appears if the word was there, so "2 z" and "3 AS \"w\"" differ in that flag. An item without an
// alias has no alias node at all. In "s.x.*" the star is not part of the name, which is stored
// from the right as x, s.
TEST_F(SQL92TreeShapeTest, SelectItems) {
    Expect(TacParseEntry::SelectItem,
           {
               {u"*", "SelectItemAllColumns"},
               {u"x.*", "SelectItemAllTableColumns{DatabaseObject{x}}"},
               {u"s.x.*", "SelectItemAllTableColumns{DatabaseObject{x, s}}"},
               {u"y = 1", "SelectItemExpression{AliasEqualsExpression{y}, " + Num("1") + "}"},
               {u"2 z", "SelectItemExpression{AliasExpressionAlias{z}, " + Num("2") + "}"},
               {u"3 AS \"w\"", "SelectItemExpression{AliasExpressionAlias[AS]{\"w\"}, " + Num("3") + "}"},
               {u"a 'x'", "SelectItemExpression{AliasExpressionAlias{TokenString 'x'}, " + Col("a") + "}"},
               {u"'x' = a", "SelectItemExpression{AliasEqualsExpression{TokenString 'x'}, " + Col("a") + "}"},
               {u"a", Item(Col("a"))},
           });
}

TEST_F(SQL92TreeShapeTest, FromSourcesAndJoins) {
    // The join kind and its condition are held by the source on the right of the join, so the
    // first source has neither. The flags record optional words: [OUTER] if it was written, [no
    // INNER] if a plain JOIN was used. In "a JOIN b JOIN c ON p = 1 ON q = 2" the first ON closes
    // the nearer join, b with c, and the second closes the join to a. So b and c become a
    // FromGroup holding q = 2, and c holds p = 1 inside it.
    const ShapeCase cases[] = {
        {u"SELECT a FROM a, b CROSS JOIN c", "FromClause{FromObject{DatabaseObject{a}}, FromObject{DatabaseObject{b}}, "
                                             "FromObject{JoinKindCross, DatabaseObject{c}}}"},
        {u"SELECT a FROM a LEFT JOIN b ON a.x = b.x",
         "FromClause{FromObject{DatabaseObject{a}}, FromObject{JoinKindLeft, " + Bin(Col("x, a"), "=", Col("x, b")) +
             ", DatabaseObject{b}}}"},
        {u"SELECT a FROM a LEFT OUTER JOIN b ON p = 1 RIGHT JOIN c ON q = 2 FULL OUTER JOIN d ON r = 3",
         "FromClause{FromObject{DatabaseObject{a}}, FromObject{JoinKindLeft[OUTER], " + Bin(Col("p"), "=", Num("1")) +
             ", DatabaseObject{b}}, FromObject{JoinKindRight, " + Bin(Col("q"), "=", Num("2")) +
             ", DatabaseObject{c}}, FromObject{JoinKindFull[OUTER], " + Bin(Col("r"), "=", Num("3")) +
             ", DatabaseObject{d}}}"},
        {u"SELECT a FROM a JOIN b ON p = 1 INNER JOIN c ON q = 2",
         "FromClause{FromObject{DatabaseObject{a}}, FromObject{JoinKindInner[no INNER], " +
             Bin(Col("p"), "=", Num("1")) + ", DatabaseObject{b}}, FromObject{JoinKindInner, " +
             Bin(Col("q"), "=", Num("2")) + ", DatabaseObject{c}}}"},
        {u"SELECT a FROM a JOIN b JOIN c ON p = 1 ON q = 2",
         "FromClause{FromObject{DatabaseObject{a}}, FromGroup{JoinKindInner[no INNER], " +
             Bin(Col("q"), "=", Num("2")) + ", FromObject{DatabaseObject{b}}, FromObject{JoinKindInner[no INNER], " +
             Bin(Col("p"), "=", Num("1")) + ", DatabaseObject{c}}}}"},
        {u"SELECT a FROM (a JOIN b ON p = 1)",
         "FromClause{FromGroup{FromObject{DatabaseObject{a}}, FromObject{JoinKindInner[no INNER], " +
             Bin(Col("p"), "=", Num("1")) + ", DatabaseObject{b}}}}"},
        {u"SELECT a FROM (SELECT a FROM t) q", "FromClause{FromQuery{AliasObjectAlias{q}, " + Query("a", "t") + "}}"},
        {u"SELECT a FROM (SELECT a FROM t)", "FromClause{FromQuery{" + Query("a", "t") + "}}"},
        {u"SELECT a FROM f() x", "FromClause{FromFunction{AliasObjectAlias{x}, DatabaseObject{f}}}"},
        {u"SELECT a FROM s.f(1, b) AS y",
         "FromClause{FromFunction{AliasObjectAlias[AS]{y}, DatabaseObject{f, s}, ExpressionsList{" + Num("1") + ", " +
             Col("b") + "}}}"},
        {u"SELECT a FROM t AS u", "FromClause{FromObject{AliasObjectAlias[AS]{u}, DatabaseObject{t}}}"},
    };
    // These cases go through FromShape rather than Expect, since they compare one clause and not
    // the whole tree.
    for (const ShapeCase& c : cases) {
        // Failures in the loop all report the same source line, so the trace adds the text that
        // was being parsed. EXPECT lets the remaining cases run after a mismatch.
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        EXPECT_EQ(FromShape(c.Text), c.Shape);
    }
    // The alias decides what doubled brackets mean. Without one, "((SELECT a FROM t))" is a
    // bracketed group around a derived table. With x behind it, the outer brackets must themselves
    // be the derived table, as the alias names it, so the inner pair turns into
    // SubQueryExpressions within the query. A single source in brackets, "(a)", keeps its group
    // and is not reduced to the plain object.
    Expect(
        TacParseEntry::FromObject,
        {
            {u"((SELECT a FROM t))", "FromGroup{FromQuery{" + Query("a", "t") + "}}"},
            {u"((SELECT a FROM t)) x", "FromQuery{AliasObjectAlias{x}, SubSelectStatement{SubQueryExpressions{" +
                                           Block(Item(Col("a")), "t") + "}}}"},
            {u"t", "FromObject{DatabaseObject{t}}"},
            {u"(a)", "FromGroup{FromObject{DatabaseObject{a}}}"},
            {u"(a JOIN b ON p = 1)", "FromGroup{FromObject{DatabaseObject{a}}, FromObject{JoinKindInner[no INNER], " +
                                         Bin(Col("p"), "=", Num("1")) + ", DatabaseObject{b}}}"},
        });
}

// Parts are stored right to left; a quoted name loses its quotes and reads a doubled quote as one.
TEST_F(SQL92TreeShapeTest, Names) {
    // Words that name aggregates are ordinary names here: "count.max" keeps the lower case it was
    // written in, without the fixed spelling Count and Max that they get as aggregate names before
    // DISTINCT or ALL.
    Expect(TacParseEntry::DatabaseObject, {
                                              {u"t", "DatabaseObject{t}"},
                                              {u"s.t", "DatabaseObject{t, s}"},
                                              {u"w.x.y.z", "DatabaseObject{z, y, x, w}"},
                                              {u"\"S\".\"t\"", "DatabaseObject{\"t\", \"S\"}"},
                                              {u"count.max", "DatabaseObject{max, count}"},
                                          });
    // The rendering puts quotes around a quoted name again without doubling those inside. Four
    // quotes in a row are thus a name of one quote character: the outer pair is dropped, the inner
    // pair reads as one, and the shape shows three.
    Expect(TacParseEntry::Identifier, {
                                          {u"a", "a"},
                                          {u"\"a b\"", "\"a b\""},
                                          {u"\"a\"\"b\"", "\"a\"b\""},
                                          {u"\"\"\"\"", "\"\"\""},
                                          {u"Max", "Max"},
                                      });
}

// A chain of the same logical operator makes one node with all its operands, so "a = 1 AND b = 2
// AND c = 3" has three children rather than nested pairs. Written brackets survive as
// ExpressionBrackets, which keeps the OR under the AND. NOT in front of a condition is a node of
// its own, nested once per NOT, while the NOT inside BETWEEN, IN, LIKE and IS NULL is a flag of
// that predicate.
TEST_F(SQL92TreeShapeTest, ConditionsAndPredicates) {
    const std::string a1 = Bin(Col("a"), "=", Num("1"));
    const std::string b2 = Bin(Col("b"), "=", Num("2"));
    const std::string c3 = Bin(Col("c"), "=", Num("3"));
    const std::string sub = Query("b", "t");
    // What stands in the brackets after IN picks the node: values give ExpressionInSet, a SELECT
    // gives ExpressionInSubQuery. ANY, SOME and ALL each keep their own flag, so SOME is not
    // turned into ANY. The ESCAPE character is simply a third child of the LIKE node and is absent
    // when not written.
    Expect(
        TacParseEntry::SearchCondition,
        {
            {u"a = 1", a1},
            {u"a = 1 AND b = 2 AND c = 3", "ExpressionAnd{" + a1 + ", " + b2 + ", " + c3 + "}"},
            {u"a = 1 OR b = 2 OR c = 3", "ExpressionOr{" + a1 + ", " + b2 + ", " + c3 + "}"},
            {u"(a = 1 OR b = 2) AND c = 3",
             "ExpressionAnd{ExpressionBrackets{ExpressionOr{" + a1 + ", " + b2 + "}}, " + c3 + "}"},
            {u"NOT NOT a = 1", "ExpressionNot{ExpressionNot{" + a1 + "}}"},
            {u"a NOT BETWEEN 1 AND 2", "ExpressionBetween[NOT]{" + Col("a") + ", " + Num("1") + ", " + Num("2") + "}"},
            {u"a BETWEEN 1 AND 2", "ExpressionBetween{" + Col("a") + ", " + Num("1") + ", " + Num("2") + "}"},
            {u"a NOT IN (1, 2)",
             "ExpressionInSet[NOT]{" + Col("a") + ", ExpressionsList{" + Num("1") + ", " + Num("2") + "}}"},
            {u"a IN (SELECT b FROM t)", "ExpressionInSubQuery{" + Col("a") + ", " + sub + "}"},
            {u"a LIKE 'x%' ESCAPE '\\'",
             "ExpressionLikeTemplate[Like]{" + Col("a") +
                 ", ExpressionConstant{TokenString 'x%'}, ExpressionConstant{TokenString '\\'}}"},
            {u"a NOT LIKE 'x%'",
             "ExpressionLikeTemplate[NOT Like]{" + Col("a") + ", ExpressionConstant{TokenString 'x%'}}"},
            {u"a >= ANY (SELECT b FROM t)", "ExpressionCompWithSubQuery[ANY]{" + Col("a") + ", >=, " + sub + "}"},
            {u"a = ALL (SELECT b FROM t)", "ExpressionCompWithSubQuery[ALL]{" + Col("a") + ", =, " + sub + "}"},
            {u"a <> SOME (SELECT b FROM t)", "ExpressionCompWithSubQuery[SOME]{" + Col("a") + ", <>, " + sub + "}"},
            {u"a != b", Bin(Col("a"), "!=", Col("b"))},
            {u"a IS NOT NULL", "ExpressionIsNull[NOT]{" + Col("a") + "}"},
            {u"a IS NULL", "ExpressionIsNull{" + Col("a") + "}"},
            {u"EXISTS (SELECT b FROM t)", "ExpressionExists{" + sub + "}"},
        });
    // With criteria on, the left operand may be missing and leaves no placeholder: "IS NULL" is a
    // bare ExpressionIsNull, where "a IS NULL" above has the column as its child. The operator
    // then comes first, as in {>, 5}.
    Expect(TacParseEntry::SearchCondition,
           {
               {u"> 5", "ExpressionOperatorBinary{>, " + Num("5") + "}"},
               {u"= TRUE", "ExpressionOperatorBinary{=, ExpressionConstant{TokenKeyword True}}"},
               {u"= false", "ExpressionOperatorBinary{=, ExpressionConstant{TokenKeyword False}}"},
               {u"NOT LIKE 'a%'", "ExpressionLikeTemplate[NOT Like]{ExpressionConstant{TokenString 'a%'}}"},
               {u"IS NULL", "ExpressionIsNull"},
           },
           true);
}

// Operators of one level group from the left, so "a - b - c" is (a - b) - c. "||" binds more
// loosely than "%" and "/", which share a level: "a || b % c / d" is a || ((b % c) / d). A sign is
// a prefix operator even before a number, so "-1" is "-" applied to 1 and not a negative constant.
// The operand is rendered before its prefix, which makes the innermost operator of "- + ~ a" the
// first one shown.
TEST_F(SQL92TreeShapeTest, ValueExpressions) {
    // Unlike a quoted name, a string constant keeps its doubled quotes as written, and a date
    // escape in braces is a string token too. Word constants take a fixed spelling, such as
    // Current_Date. In a CASE the tested value comes first if there is one, then the ELSE value,
    // and the WHEN items last, although ELSE is written behind them; a CASE without ELSE has no
    // child in its place.
    Expect(TacParseEntry::Expression,
           {
               {u"a - b - c", Bin(Bin(Col("a"), "-", Col("b")), "-", Col("c"))},
               {u"a + b * c", Bin(Col("a"), "+", Bin(Col("b"), "*", Col("c")))},
               {u"(a + b) * c", Bin("ExpressionBrackets{" + Bin(Col("a"), "+", Col("b")) + "}", "*", Col("c"))},
               {u"a || b % c / d", Bin(Col("a"), "||", Bin(Bin(Col("b"), "%", Col("c")), "/", Col("d")))},
               {u"-1", "ExpressionOperatorPrefix{" + Num("1") + ", -}"},
               {u"- + ~ a", "ExpressionOperatorPrefix{ExpressionOperatorPrefix{ExpressionOperatorPrefix{" + Col("a") +
                                ", ~}, +}, -}"},
               {u"s.t.a", Col("a, t, s")},
               {u"\"A\"", "ExpressionColumn{ObjectColumn{\"A\"}}"},
               {u"1.5", Num("1.5")},
               {u"0x1F", Num("0x1F")},
               {u"'it''s'", "ExpressionConstant{TokenString 'it''s'}"},
               {u"{d '2001-01-01'}", "ExpressionConstant{TokenString {d '2001-01-01'}}"},
               {u"null", "ExpressionConstant{TokenKeyword Null}"},
               {u"current_date", "ExpressionConstant{TokenKeyword Current_Date}"},
               {u"CURRENT_TIMESTAMP", "ExpressionConstant{TokenKeyword Current_TimeStamp}"},
               {u"system_user", "ExpressionConstant{TokenKeyword System_User}"},
               {u"?", "ExpressionParameter{TokenSymbol ?}"},
               {u"?3", "ExpressionParameter{TokenSymbol ?, TokenNumber 3}"},
               {u":p", "ExpressionParameter{TokenSymbol :, Token p}"},
               {u":3", "ExpressionParameter{TokenSymbol :, TokenNumber 3}"},
               {u"(SELECT b FROM t)", "ExpressionSelect{" + Query("b", "t") + "}"},
               {u"CASE a WHEN 1 THEN 'x' ELSE 'y' END", "ExpressionCaseFunction{" + Col("a") +
                                                            ", ExpressionConstant{TokenString 'y'}, CaseFunctionItem{" +
                                                            Num("1") + ", ExpressionConstant{TokenString 'x'}}}"},
               {u"CASE WHEN a = 1 THEN 2 WHEN b = 2 THEN 3 END",
                "ExpressionCaseFunction{CaseFunctionItem{" + Bin(Col("a"), "=", Num("1")) + ", " + Num("2") +
                    "}, CaseFunctionItem{" + Bin(Col("b"), "=", Num("2")) + ", " + Num("3") + "}}"},
           });
}

// Built-in names, types and date-time fields take their fixed spelling; other names stay as written.
TEST_F(SQL92TreeShapeTest, FunctionsAndTypes) {
    // Shape of casting column a to a standard type, whose words and brackets are kept as a token
    // list. Space2 stands between words but not around brackets or after a comma, so
    // "numeric(10,2)" has none. A user type is held as a qualified name instead, so the last case
    // below is written out without this helper.
    auto cast = [](const std::string& tokens) {
        return "ExpressionCast{" + Col("a") + ", TypeStandard{TokenList{" + tokens + "}}}";
    };
    // A star argument makes an aggregate of any name and leaves the name as written, so COUNT
    // stays in capitals, while "count(DISTINCT a)" becomes Count. DISTINCT is recorded as a flag
    // but ALL leaves no trace. SUBSTRING's FROM and FOR become plain arguments in the order
    // string, start, length, with the length left out if it wasn't given. EXTRACT keeps its words
    // as tokens around the operand. Empty brackets differ by node: "sum()" has an empty list,
    // "s.myfunc()" no list.
    Expect(
        TacParseEntry::Expression,
        {
            {u"COUNT(*)", "ExpressionAggregate{QualifiedName{COUNT}}"},
            {u"nothing(*)", "ExpressionAggregate{QualifiedName{nothing}}"},
            {u"count(DISTINCT a)",
             "ExpressionAggregate[DISTINCT]{QualifiedName{Count}, ExpressionsList{" + Col("a") + "}}"},
            {u"max(ALL a)", "ExpressionAggregate{QualifiedName{Max}, ExpressionsList{" + Col("a") + "}}"},
            // DISTINCT makes an aggregate of any name, so that it is written back; empty brackets stay empty.
            {u"f(DISTINCT a)", "ExpressionAggregate[DISTINCT]{QualifiedName{f}, ExpressionsList{" + Col("a") + "}}"},
            {u"sum()", "ExpressionAggregate{QualifiedName{Sum}, ExpressionsList}"},
            {u"s.myfunc()", "ExpressionFunction{QualifiedName{myfunc, s}}"},
            {u"upper(a)", "ExpressionFunction{QualifiedName{TokenBuiltin Upper}, ExpressionsList{" + Col("a") + "}}"},
            {u"current_timestamp()", "ExpressionFunction{QualifiedName{TokenBuiltin Current_Timestamp}}"},
            {u"SUBSTRING(s FROM 1 FOR 2)",
             "ExpressionFunctionSubString{ExpressionsList{" + Col("s") + ", " + Num("1") + ", " + Num("2") + "}}"},
            {u"SUBSTRING(s FROM 1)",
             "ExpressionFunctionSubString{ExpressionsList{" + Col("s") + ", " + Num("1") + "}}"},
            {u"EXTRACT(year FROM d)",
             "ExpressionNodesList{NodeWithList{TokenBuiltin Extract, TokenSymbol (, TokenKeyword Year, Space2, "
             "TokenKeyword From, Space2, " +
                 Col("d") + ", TokenSymbol )}}"},
            {u"EXTRACT(TIMEZONE_MINUTE FROM d)",
             "ExpressionNodesList{NodeWithList{TokenBuiltin Extract, TokenSymbol (, TokenKeyword TimeZone_Minute, "
             "Space2, TokenKeyword From, Space2, " +
                 Col("d") + ", TokenSymbol )}}"},
            {u"CAST(a AS numeric(10,2))",
             cast("TokenKeyword Numeric, TokenSymbol (, TokenNumber 10, TokenSymbol ,, TokenNumber 2, "
                  "TokenSymbol )")},
            {u"CAST(a AS float(8))", cast("TokenKeyword Float, TokenSymbol (, TokenNumber 8, TokenSymbol )")},
            {u"CAST(a AS INTERVAL DAY TO SECOND(3))",
             cast("TokenKeyword Interval, Space2, TokenKeyword Day, Space2, TokenKeyword To, Space2, "
                  "TokenKeyword Second, TokenSymbol (, TokenNumber 3, TokenSymbol )")},
            {u"CAST(a AS double precision)", cast("TokenKeyword Double, Space2, TokenKeyword Precision")},
            {u"CAST(a AS national character varying(2))",
             cast("TokenKeyword National, Space2, TokenKeyword Character, Space2, TokenKeyword Varying, "
                  "TokenSymbol (, TokenNumber 2, TokenSymbol )")},
            {u"CAST(a AS time with time zone)",
             cast("TokenKeyword Time, Space2, TokenKeyword With, Space2, TokenKeyword Time, Space2, "
                  "TokenKeyword Zone")},
            {u"CAST(a AS smallint)", cast("TokenKeyword SmallInt")},
            {u"CAST(a AS s.t)", "ExpressionCast{" + Col("a") + ", TypeUser{QualifiedName{t, s}}}"},
        });
}

// The primaries and the levels of the expression chains left out make the same trees as their records.
TEST_F(SQL92TreeShapeTest, FullRecordsMakeTheSameTrees) {
    // Joins both case tables of the grammar tests into one list, so a case added to either is
    // covered here too and needs no expected shape.
    std::vector<GrammarCase> cases(std::begin(kSQL92Statements), std::end(kSQL92Statements));
    cases.insert(cases.end(), std::begin(kSQL92Parts), std::end(kSQL92Parts));
    ExpectTheSameTreesFromFullRecords(trees, kSQL92Dialect, cases);
}

} // namespace
} // namespace velmar::test

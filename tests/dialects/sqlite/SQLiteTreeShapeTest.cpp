/*
 * Parses SQLite text into syntax trees and compares a printed form of each tree with an expected
 * string. The shape table drives the first test, and a second test pins the largest LIMIT number
 * the builder accepts. The last test gathers the shared grammar tables and part of the shape table
 * into one list and checks that full records lead to the same trees. A row added to a table can
 * therefore be run by more than one test, under a different entry or mode.
 */
#include "SQLiteCases.h"
#include "SQLiteTrees.h"

#include "dialects/FullRecordTrees.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// One input with the tree it must produce. The last two members have defaults, so a plain
// expression row gives just text and shape, while a statement row also names its entry and a
// criteria row sets all four. Members are filled by position, so a new one belongs at the end with
// a default, or the existing rows would shift.
struct ShapeCase {
    // Some inputs are incomplete on purpose, because the parser still builds a tree for them:
    // "SELECT" alone gives a select with an empty SelectItems, and "CAST(x AS)" gives a
    // TypeStandard with an empty TokenList.
    const char16_t* Text;
    // A node prints as its class name, then modifiers in square brackets, then children in braces.
    // "x NOT IN (1, 2)" gives ExpressionInSet[NOT] holding the column and the list. Children need
    // not follow the source order: "main.t.c" prints as ObjectColumn{c, t, main}, the ELSE value
    // of a CASE comes before its WHEN items, and a join condition comes before the joined table.
    // Chains of binary operators nest to the left, so "a = b = c" has "a = b" as its first child,
    // whereas "a OR b OR c" is a single node with three children.
    const char* Shape;
    // The grammar rule the parse starts from. It also decides whether the full record test takes
    // the row: rows left at the default Expression are skipped there.
    TacParseEntry Entry = TacParseEntry::Expression;
    // Allows a condition to start without its left operand, as in a criteria cell. "> 5" then
    // gives an ExpressionOperatorBinary holding just the operator and the constant, and "IS NULL"
    // gives an ExpressionIsNull with no child. The rows that set it use the SearchCondition entry.
    bool Criteria = false;
};

// The nodes the builders make, with the SQLite classes and the clauses held by the extenders.
const ShapeCase kShapes[] = {
    {u"a OR b OR c", "ExpressionOr{ExpressionColumn{ObjectColumn{a}}, ExpressionColumn{ObjectColumn{b}}, "
                     "ExpressionColumn{ObjectColumn{c}}}"},
    {u"a AND (b OR c)",
     "ExpressionAnd{ExpressionColumn{ObjectColumn{a}}, "
     "ExpressionBrackets{ExpressionOr{ExpressionColumn{ObjectColumn{b}}, ExpressionColumn{ObjectColumn{c}}}}}"},
    {u"a = b", "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, ExpressionColumn{ObjectColumn{b}}}"},
    {u"a = b = c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, "
                   "ExpressionColumn{ObjectColumn{b}}}, =, ExpressionColumn{ObjectColumn{c}}}"},
    {u"x == 1 AND x != 1",
     "ExpressionAnd{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, ==, ExpressionConstant{TokenNumber "
     "1}}, ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, !=, ExpressionConstant{TokenNumber 1}}}"},
    {u"x NOT IN (1, 2)", "ExpressionInSet[NOT]{ExpressionColumn{ObjectColumn{x}}, "
                         "ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}"},
    {u"x NOT IN (1) IN (2)",
     "ExpressionInSet{ExpressionInSet[NOT]{ExpressionColumn{ObjectColumn{x}}, "
     "ExpressionsList{ExpressionConstant{TokenNumber 1}}}, ExpressionsList{ExpressionConstant{TokenNumber 2}}}"},
    {u"x IN (t)",
     "ExpressionInSet{ExpressionColumn{ObjectColumn{x}}, ExpressionsList{ExpressionColumn{ObjectColumn{t}}}}"},
    {u"x IN (SELECT a FROM t)",
     "ExpressionInSubQuery{ExpressionColumn{ObjectColumn{x}}, SubSelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}}"},
    {u"x glob 'a*' AND x regexp 'y' AND x NOT LIKE 'z' ESCAPE '!' AND x match 'w'",
     "ExpressionAnd{ExpressionLikeTemplate[GLOB]{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenString "
     "'a*'}}, ExpressionLikeTemplate[RegExp]{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenString 'y'}}, "
     "ExpressionLikeTemplate[NOT Like]{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenString 'z'}, "
     "ExpressionConstant{TokenString '!'}}, ExpressionLikeTemplate[Match]{ExpressionColumn{ObjectColumn{x}}, "
     "ExpressionConstant{TokenString 'w'}}}"},
    {u"x ISNULL AND x NOTNULL AND x IS NOT NULL",
     "ExpressionAnd{ExpressionIsNullOp{ExpressionColumn{ObjectColumn{x}}}, "
     "ExpressionNotNull{ExpressionColumn{ObjectColumn{x}}}, ExpressionIsNull[NOT]{ExpressionColumn{ObjectColumn{x}}}}"},
    {u"a = b IS NULL", "ExpressionIsNull{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, "
                       "ExpressionColumn{ObjectColumn{b}}}}"},
    {u"-x + - - 1", "ExpressionOperatorBinary{ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{x}}, -}, +, "
                    "ExpressionOperatorPrefix{ExpressionOperatorPrefix{ExpressionConstant{TokenNumber 1}, -}, -}}"},
    {u"a < b <= c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, <, "
                    "ExpressionColumn{ObjectColumn{b}}}, <=, ExpressionColumn{ObjectColumn{c}}}"},
    {u"a & b | c << 1 >> 2",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionColumn{ObjectColumn{a}}, &, ExpressionColumn{ObjectColumn{b}}}, |, ExpressionColumn{ObjectColumn{c}}}, "
     "<<, ExpressionConstant{TokenNumber 1}}, >>, ExpressionConstant{TokenNumber 2}}"},
    {u"a || b * c % d", "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, ||, "
                        "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{b}}, *, "
                        "ExpressionColumn{ObjectColumn{c}}}, %, ExpressionColumn{ObjectColumn{d}}}}"},
    {u"?3 + ? + :name + :4 + $v + @p + $a::b(c)",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionParameter{TokenSymbol ?, TokenNumber 3}, +, ExpressionParameter{TokenSymbol ?}}, +, "
     "ExpressionParameter{TokenSymbol :, Token name}}, +, ExpressionParameter{TokenSymbol :, Token 4}}, +, "
     "ExpressionParameter{TokenSymbol $, Token v}}, +, ExpressionParameter{TokenSymbol @, Token p}}, +, "
     "ExpressionParameter{TokenSymbol $, Token a::b(c)}}"},
    {u"count(*) + count(DISTINCT x) + lower(x) + lower(DISTINCT x) + f()",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionAggregate{QualifiedName{count}}, +, ExpressionAggregate[DISTINCT]{QualifiedName{Count}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}}, +, ExpressionFunction{QualifiedName{lower}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}}, +, ExpressionAggregate[DISTINCT]{QualifiedName{lower}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}}, +, ExpressionFunction{QualifiedName{f}}}"},
    {u"rowid + main.t.c + t._rowid_ + oid",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{"
     "TokenKeyword RowId}}, +, ExpressionColumn{ObjectColumn{c, t, main}}}, +, "
     "ExpressionColumn{ObjectColumn{TokenKeyword _RowId_, t}}}, +, ExpressionColumn{ObjectColumn{TokenKeyword OId}}}"},
    {u"CAST(x AS varchar(20))", "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList{TokenKeyword "
                                "VarChar, TokenSymbol (, TokenNumber 20, TokenSymbol )}}}"},
    {u"CAST(x AS TIMESTAMP(3) WITHOUT TIME ZONE)",
     "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList{TokenKeyword TimeStamp, TokenSymbol (, "
     "TokenNumber 3, TokenSymbol ), Space2, TokenKeyword Without, Space2, TokenKeyword Time, Space2, TokenKeyword "
     "Zone}}}"},
    {u"CAST(x AS NUMERIC(10, 2))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList{TokenKeyword Numeric, TokenSymbol (, "
     "TokenNumber 10, TokenSymbol ,, TokenNumber 2, TokenSymbol )}}}"},
    {u"CAST(x AS double precision)", "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, "
                                     "TypeStandard{TokenList{TokenKeyword Double, Space2, TokenKeyword Precision}}}"},
    {u"CAST(x AS interval float)", "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, "
                                   "TypeStandard{TokenList{TokenKeyword Interval, TokenKeyword Float}}}"},
    {u"CAST(x AS date)", "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeUser{QualifiedName{date}}}"},
    {u"CAST(x AS)", "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList}}"},
    {u"CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END",
     "ExpressionCaseFunction{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenString 'c'}, "
     "CaseFunctionItem{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenString 'a'}}, "
     "CaseFunctionItem{ExpressionConstant{TokenNumber 2}, ExpressionConstant{TokenString 'b'}}}"},
    {u"CASE WHEN x > 1 THEN 'a' END",
     "ExpressionCaseFunction{CaseFunctionItem{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, >, "
     "ExpressionConstant{TokenNumber 1}}, ExpressionConstant{TokenString 'a'}}}"},
    {u"EXISTS (SELECT 1) AND (SELECT 2) > 1",
     "ExpressionAnd{ExpressionExists{SubSelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}}}}, "
     "ExpressionOperatorBinary{ExpressionSelect{SubSelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 2}}}}}}, >, "
     "ExpressionConstant{TokenNumber 1}}}"},
    {u"SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v except SELECT d FROM w",
     "SelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}, SubQuerySelectExpression[Union "
     "ALL]{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{c}}}}, "
     "FromClause{FromObject{DatabaseObject{v}}}}, "
     "SubQuerySelectExpression[Except]{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{d}}}}, "
     "FromClause{FromObject{DatabaseObject{w}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT * FROM t LIMIT 10 OFFSET 20",
     "SelectStatement{tSubSelectStatementExtender{LimitOffset[rows 10 offset 20]}, "
     "SubQuerySelectExpression{SelectItems{SelectItemAllColumns}, FromClause{FromObject{DatabaseObject{t}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT * FROM t LIMIT 20, 10",
     "SelectStatement{tSubSelectStatementExtender{OffsetLimit[rows 10 offset 20]}, "
     "SubQuerySelectExpression{SelectItems{SelectItemAllColumns}, FromClause{FromObject{DatabaseObject{t}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT * FROM t ORDER BY a COLLATE NOCASE DESC LIMIT 10",
     "SelectStatement{tSubSelectStatementExtender{Limit[rows 10]}, "
     "OrderByClause{OrderByItem[DESC]{OrderByItemExtender{Collate{NOCASE}}, ExpressionColumn{ObjectColumn{a}}}}, "
     "SubQuerySelectExpression{SelectItems{SelectItemAllColumns}, FromClause{FromObject{DatabaseObject{t}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM (SELECT b FROM u ORDER BY b LIMIT 1) AS q",
     "SelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromQuery{AliasObjectAlias[AS]{q}, SubSelectStatement{tSubSelectStatementExtender{Limit[rows 1]}, "
     "OrderByClause{OrderByItem{OrderByItemExtender, ExpressionColumn{ObjectColumn{b}}}}, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM a JOIN b ON c1 INNER JOIN c ON c2 LEFT OUTER JOIN d ON c3 CROSS JOIN e, f",
     "SelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{a}}, FromObject{JoinKindInner[no INNER], "
     "ExpressionColumn{ObjectColumn{c1}}, "
     "DatabaseObject{b}}, FromObject{JoinKindInner, ExpressionColumn{ObjectColumn{c2}}, DatabaseObject{c}}, "
     "FromObject{JoinKindLeft[OUTER], ExpressionColumn{ObjectColumn{c3}}, DatabaseObject{d}}, "
     "FromObject{JoinKindCross, DatabaseObject{e}}, FromObject{DatabaseObject{f}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM (a JOIN b ON c1), f() AS t",
     "SelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromGroup{FromObject{DatabaseObject{a}}, FromObject{JoinKindInner[no INNER], "
     "ExpressionColumn{ObjectColumn{c1}}, DatabaseObject{b}}}, FromFunction{AliasObjectAlias[AS]{t}, "
     "DatabaseObject{f}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT [Order Details].x, \"Order Details\".y, count, date FROM main.t",
     "SelectStatement{tSubSelectStatementExtender, "
     "SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{x, \"Order Details\"}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{y, \"Order Details\"}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{count}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{date}}}}, FromClause{FromObject{DatabaseObject{t, main}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT", "SelectStatement{tSubSelectStatementExtender, SubQuerySelectExpression{SelectItems}}",
     TacParseEntry::SelectStatement},
    {u"> 5", "ExpressionOperatorBinary{>, ExpressionConstant{TokenNumber 5}}", TacParseEntry::SearchCondition, true},
    {u"IS NULL", "ExpressionIsNull", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%'", "ExpressionLikeTemplate[NOT Like]{ExpressionConstant{TokenString 'a%'}}",
     TacParseEntry::SearchCondition, true},
};

// Several rows come in pairs that differ in one detail, and the tree has to keep that detail.
// "LIMIT 10 OFFSET 20" and "LIMIT 20, 10" both mean 10 rows from offset 20, yet print as
// LimitOffset and OffsetLimit. JOIN without INNER is marked "no INNER", and brackets around an
// expression stay as a node of their own. "lower(x)" is a function, but DISTINCT inside the call
// makes it an aggregate.
TEST(SQLiteTreeShapeTest, NodesOfEachConstruct) {
    // One parser object serves the whole table, so each row after the first also shows that
    // nothing from an earlier parse leaks into its tree.
    SQLiteTrees trees;
    for (const ShapeCase& c : kShapes) {
        // The rows share the same assertion lines, so the input text is added to the failure
        // message to tell which row went wrong.
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle tree = trees.Parse(c.Entry, c.Text, c.Criteria);
        // NodeShape needs a real node, so a missing tree must stop the test before the handle is
        // dereferenced. The rows after it are then not run.
        ASSERT_TRUE(tree);
        // The comparison is on the complete printed text, so the order of children, modifiers and
        // letter case all count. A mismatch is reported and the loop goes on with the next row.
        EXPECT_EQ(NodeShape(*tree), c.Shape);
    }
}

// A LIMIT number outside the 32-bit range is read by the grammar and refused by the builder.
TEST(SQLiteTreeShapeTest, ALimitBeyondThirtyTwoBitsIsAConversionError) {
    SQLiteTrees trees;
    // The number is 2 to the power 31, one above the largest signed 32-bit value. It would still
    // fit an unsigned 32-bit number, so this pins the signed bound. The builder's exception has to
    // reach the caller of Parse rather than turn into an empty handle.
    EXPECT_THROW(trees.Parse(TacParseEntry::SelectStatement, u"SELECT a FROM t LIMIT 2147483648"), EConvertError);
    // The largest accepted value, 2 to the power 31 minus 1. It is parsed by the same object that
    // has just thrown, so a failed build must not spoil the next parse.
    EXPECT_TRUE(trees.Parse(TacParseEntry::SelectStatement, u"SELECT a FROM t LIMIT 2147483647"));
}

// Runs a wide set of inputs through the full record comparison. The rows come from three tables,
// with entries and modes adjusted so that each input is parsed the way the comparison needs.
TEST(SQLiteTreeShapeTest, FullRecordsMakeTheSameTrees) {
    // The statements go in unchanged. The vector owns copies of the rows, so more can be appended
    // without touching the shared table.
    std::vector<GrammarCase> cases(std::begin(kSQLiteStatements), std::end(kSQLiteStatements));
    for (GrammarCase c : kSQLiteExpressions) {
        // The grammar test runs these rows from the Expression entry; here they start from
        // SearchCondition. The change is made on the loop's copy before it is stored, so the
        // shared table keeps its own entry.
        c.Entry = TacParseEntry::SearchCondition;
        cases.push_back(c);
    }
    // Shape rows are turned into grammar cases. They are marked as accepted, since the first test
    // requires a tree for each of them, and the expected trace is left empty. The criteria flag
    // becomes a mode: "IS NULL" without an operand goes in as CriteriaOnly, while a statement such
    // as "SELECT * FROM t LIMIT 20, 10" goes in as FullOnly. Rows with the Expression entry are
    // left out.
    for (const ShapeCase& c : kShapes)
        if (c.Entry != TacParseEntry::Expression)
            cases.push_back({c.Text, true, "", c.Criteria ? Mode::CriteriaOnly : Mode::FullOnly, c.Entry});
    SQLiteTrees trees;
    ExpectTheSameTreesFromFullRecords(trees, kSQLiteDialect, cases);
}

} // namespace
} // namespace velmar::test

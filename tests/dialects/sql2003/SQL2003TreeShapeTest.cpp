/*
 * Parses SQL:2003 fragments from chosen entries and checks the trees that the dialect's builders
 * make of them. Each tree is written back as text and, where that text would hide a difference,
 * also printed node by node and compared. A second test reads the fields of an ORDER BY list
 * directly, and a third hands the grammar cases to a comparison with trees made from full records.
 * In the first two tests the trees object is declared before the nodes it yields, so the nodes are
 * released first.
 */
#include "SQL2003Cases.h"
#include "SQL2003Trees.h"

#include "dialects/FullRecordTrees.h"
#include "dialects/sql2003/SQL2003Dialect.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmar::test {
namespace {

// One row of the table: where parsing starts, what is parsed and what must come out. Written is
// compared for each row, Shape just where it isn't empty, so a row whose text already proves the
// tree can leave it out.
struct ShapeCase {
    TacParseEntry Entry;
    const char16_t* Text;
    const char* Written; // on one line with the builder's defaults
    const char* Shape = ""; // the whole tree, where the written text does not show it
    // Set for conditions that begin without their left operand, such as "> 5", whose tree holds
    // the operator and the constant 5 alone.
    bool Criteria = false;
};

// Shapes matter most where grouping is at stake. "1 - 2 - 3" must nest to the left and mean -4;
// nested to the right it would mean 2. In "(t1 JOIN t2 JOIN t3 ON c1 ON c2)" the first ON closes
// the inner join, so t2 and t3 form a group on c1, which is joined to t1 on c2, and the writer
// adds brackets to show it. A word's role can depend on its place: K is a unit in CLOB(10K
// CHARACTERS) but a user type in CAST(x AS K).
const ShapeCase kCases[] = {
    // Aggregates write back what stood between their brackets: nothing stays nothing, DISTINCT stays also for a
    // name that no list knows; '*' is kept whatever the name.
    {TacParseEntry::SelectItem, u"SUM()", "Sum()",
     "SelectItemExpression{ExpressionAggregate{QualifiedName{Sum}, ExpressionsList}}"},
    {TacParseEntry::Expression, u"count() + COUNT(*) + foo(*)", "Count() + COUNT(*) + foo(*)"},
    {TacParseEntry::Expression, u"myagg(DISTINCT x)", "myagg(Distinct x)",
     "ExpressionAggregate[DISTINCT]{QualifiedName{myagg}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}"},
    {TacParseEntry::Expression, u"COUNT(DISTINCT x) + sum(all x) + myfunc(ALL x) + f()",
     "Count(Distinct x) + Sum(x) + myfunc(x) + f()"},
    {TacParseEntry::SelectStatement, u"SELECT a FROM t ORDER BY a DESC NULLS LAST, b NULLS FIRST, c",
     "Select a From t Order By a Desc Nulls Last, b Nulls First, c"},
    {TacParseEntry::SelectStatement, u"WITH c (a, b) AS (SELECT 1, 2) SELECT a FROM c",
     "With c(a, b) As (Select 1, 2) Select a From c",
     "SelectStatement{WithClause{WithClauseItem{c, AliasExpressionsList{AliasExpression{a}, AliasExpression{b}}, "
     "SubSelectStatement{SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}, "
     "SelectItemExpression{ExpressionConstant{TokenNumber 2}}}}}}}, SubQuerySelectExpression{SelectItems{"
     "SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause{FromObject{DatabaseObject{c}}}}}"},
    {TacParseEntry::SelectStatement, u"(SELECT 1) union all SELECT 2", "(Select 1) union All Select 2",
     "SelectStatement{SubQueryExpressions{SubQuerySelectExpression{SelectItems{SelectItemExpression{ExpressionConstant{"
     "TokenNumber 1}}}}}, SubQuerySelectExpression[union ALL]{SelectItems{SelectItemExpression{ExpressionConstant{"
     "TokenNumber 2}}}}}"},
    {TacParseEntry::SelectItem, u"a = b", "a = b",
     "SelectItemExpression{AliasEqualsExpression{a}, ExpressionColumn{ObjectColumn{b}}}"},
    {TacParseEntry::FromObject, u"(t1 JOIN t2 JOIN t3 ON c1 ON c2)", "(t1 Inner Join (t2 Inner Join t3 On c1) On c2)",
     "FromGroup{FromObject{DatabaseObject{t1}}, FromGroup{JoinKindInner[no INNER], ExpressionColumn{ObjectColumn{c2}}, "
     "FromObject{DatabaseObject{t2}}, FromObject{JoinKindInner[no INNER], ExpressionColumn{ObjectColumn{c1}}, "
     "DatabaseObject{t3}}}}"},
    {TacParseEntry::FromObject, u"(SELECT 1) AS q (c, 'd')", "(Select 1) As q(c, 'd')"},
    {TacParseEntry::SearchCondition, u"> 5", " > 5", "ExpressionOperatorBinary{>, ExpressionConstant{TokenNumber 5}}",
     true},
    {TacParseEntry::SearchCondition, u"NOT LIKE 'a%'", " Not Like 'a%'",
     "ExpressionLikeTemplate[NOT Like]{ExpressionConstant{TokenString 'a%'}}", true},
    {TacParseEntry::Expression, u"(a, b) OVERLAPS (c, d)", "(a,b) Overlaps (c,d)"},
    {TacParseEntry::Expression, u"x > ALL (SELECT y FROM t) OR x = SOME (SELECT 1) OR x <> ANY (SELECT 2)",
     "x > All(Select y From t) Or x = Some(Select 1) Or x <> Any(Select 2)"},
    {TacParseEntry::Expression, u"1 - 2 - 3", "1 - 2 - 3",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionConstant{TokenNumber 1}, -, ExpressionConstant{"
     "TokenNumber 2}}, -, ExpressionConstant{TokenNumber 3}}"},
    {TacParseEntry::Expression, u"N'a' || U&'b' || X'1F'", "N'a' || U&'b' || X'1F'"},
    {TacParseEntry::Expression, u"DATE '2006-01-01'", "Date '2006-01-01'"},
    {TacParseEntry::Expression, u"INTERVAL -'1' DAY", "Interval -'1' Day",
     "ExpressionConstant{TokenKeyword Interval, Space2, TokenSymbol -, TokenString '1', Space2, NodeWithList{"
     "TokenKeyword Day}}"},
    {TacParseEntry::Expression, u"current_transform_group_for_type s.t + localtime(0) + current_time",
     "Current_Transform_Group_For_Type s.t + LocalTime(0) + Current_Time"},
    {TacParseEntry::Expression, u"EXTRACT(YEAR FROM d) + extract(d) + SUBSTRING(s, 2) + SUBSTRING(s FROM 2 FOR 3)",
     "Extract(Year From d) + Extract(d) + SubString(s, 2) + SubString(s From 2 For 3 )"},
    {TacParseEntry::Expression, u"CAST(x AS VARCHAR(10))", "Cast(x As VarChar(10))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList{TokenKeyword VarChar, TokenSymbol (, "
     "TokenNumber 10, TokenSymbol )}}}"},
    {TacParseEntry::Expression, u"CAST(x AS NUMERIC(10,2))", "Cast(x As Numeric(10, 2))"},
    {TacParseEntry::Expression, u"CAST(x AS double precision)", "Cast(x As Double Precision)"},
    {TacParseEntry::Expression, u"CAST(x AS TIMESTAMP(3) WITH TIME ZONE)", "Cast(x As Timestamp(3) With Time Zone)"},
    {TacParseEntry::Expression, u"CAST(x AS CLOB(10K CHARACTERS))", "Cast(x As CLOB(10 K Characters))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList{TokenKeyword CLOB, TokenSymbol (, "
     "TokenNumber 10, Space2, TokenSymbol K, Space2, TokenKeyword Characters, TokenSymbol )}}}"},
    {TacParseEntry::Expression, u"CAST(x AS ROW(a INT, b CHAR(2)))", "Cast(x As Row(a Int, b Char(2)))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList{TokenKeyword Row, TokenSymbol (, a, "
     "Space2, TypeStandard{TokenList{TokenKeyword Int}}, TokenSymbol ,, Space2, b, Space2, TypeStandard{TokenList{"
     "TokenKeyword Char, TokenSymbol (, TokenNumber 2, TokenSymbol )}}, TokenSymbol )}}}"},
    {TacParseEntry::Expression, u"CAST(x AS INTERVAL YEAR(2) TO MONTH)", "Cast(x As Interval Year(2) To Month)"},
    {TacParseEntry::Expression, u"CAST(x AS INTERVAL SECOND(6, 2))", "Cast(x As Interval Second(6,2))"},
    {TacParseEntry::Expression, u"CAST(x AS K) = CAST(y AS s.mytype)", "Cast(x As K) = Cast(y As s.mytype)",
     "ExpressionOperatorBinary{ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeUser{QualifiedName{K}}}, =, "
     "ExpressionCast{ExpressionColumn{ObjectColumn{y}}, TypeUser{QualifiedName{mytype, s}}}}"},
    {TacParseEntry::Expression, u"CAST(x AS REF(t) SCOPE s.t)", "Cast(x As Ref(t) Scope s.t)"},
    {TacParseEntry::Expression, u"CAST(x AS CHAR(1) CHARACTER SET s.l COLLATE c)",
     "Cast(x As Char(1) Character Set s.l Collate c)"},
};

// All rows share one trees object, so its context is reused from parse to parse, and state left
// behind by one text would show up in a later row.
TEST(SQL2003TreeShapeTest, BuildersMakeTheCommonTree) {
    SQL2003Trees trees;
    for (const ShapeCase& c : kCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle node = trees.Parse(c.Entry, c.Text, c.Criteria);
        // The node is dereferenced below, so a text that doesn't parse ends the whole test here
        // and the rows after it are not tried. The comparisons further down let the loop go on.
        ASSERT_TRUE(node);
        // The builder is new for each row and keeps its default settings, on which the expected
        // spelling rests: "SUM()" is written as "Sum()" and ALL is dropped from "sum(all x)".
        TSQLBuilderFast builder;
        EXPECT_EQ(Utf16ToUtf8(NodeCast<TastNode>(*node).GetSQLText(builder)), c.Written);
        // Without this condition, each row that leaves Shape empty would fail against the printed
        // tree.
        if (*c.Shape) {
            EXPECT_EQ(NodeShape(*node), c.Shape);
        }
    }
}

// The written text does not show the nulls order by number, nor whether a name was quoted.
TEST(SQL2003TreeShapeTest, NullsOrderAndQuotedNames) {
    // Three sort items cover the three states of the nulls order: last, first and not written.
    SQL2003Trees trees;
    const TastNodeHandle node = trees.Parse(TacParseEntry::SelectStatement,
                                            u"SELECT x AS \"Y z\" FROM t ORDER BY a DESC NULLS LAST, b NULLS FIRST, c");
    ASSERT_TRUE(node);
    // Both references point into the tree held by node, so node has to outlive them. OrderBy can
    // be dereferenced because the text has an ORDER BY clause.
    const auto& statement = NodeCast<TSQLSelectStatement>(*node);
    const auto& order = *statement.OrderBy;
    // Must hold before the items are read, as indexes 0 to 2 are used below.
    ASSERT_EQ(order.GetCount(), 3);
    const auto item = [&](int index) -> const TSQLOrderByItem& {
        return NodeCast<TSQLOrderByItem>(*order.GetItem(index));
    };
    EXPECT_TRUE(item(0).Descending);
    // Direction and nulls order belong to the single item: the DESC of a must not carry over to b,
    // and c has to report that nothing was written instead of some default order.
    EXPECT_EQ(item(0).NullsOrder, TSQLOrderByItem::NullsLast);
    EXPECT_FALSE(item(1).Descending);
    EXPECT_EQ(item(1).NullsOrder, TSQLOrderByItem::NullsFirst);
    EXPECT_EQ(item(2).NullsOrder, TSQLOrderByItem::NullsNotWritten);
    // The escaped quotes are part of the text searched for, so an alias printed as plain Y z would
    // not match. The [AS] before them also requires the tree to record that the word AS was
    // written.
    EXPECT_NE(NodeShape(statement).find("AliasExpressionAlias[AS]{\"Y z\"}"), std::string::npos)
        << NodeShape(statement);
}

// The primaries and the levels of the expression chains left out make the same trees as their records.
TEST(SQL2003TreeShapeTest, FullRecordsMakeTheSameTrees) {
    // The check takes a single list, so both tables are copied into one vector, statements first.
    // A case added to either table is thereby compared here too.
    std::vector<GrammarCase> cases(std::begin(kSQL2003Statements), std::end(kSQL2003Statements));
    cases.insert(cases.end(), std::begin(kSQL2003Parts), std::end(kSQL2003Parts));
    DialectTrees<TacSQL2003SyntaxProvider> trees;
    ExpectTheSameTreesFromFullRecords(trees, kSQL2003Dialect, cases);
}

} // namespace
} // namespace velmar::test

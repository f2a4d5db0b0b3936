/*
 * Pins the syntax trees built from Access SQL by pairing each source text with the shape expected
 * of its tree, written as one string. In that notation a node's children stand in braces after its
 * name, and marks such as DESC, NOT or OUTER stand in square brackets. Qualified names run from
 * the last part outwards, so a.k is written {k, a}, and a name that was bracketed in the source is
 * quoted. The three tables differ in the parse entry they need: a whole statement, an expression
 * or a search condition. Each test hands one table to a new AccessTrees.
 */
#include "AccessTrees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Children do not follow the source order: ORDER BY comes before the select expression, and an
// alias before what it names. WHERE and HAVING have no node of their own, so their conditions
// stand bare after FromClause and GroupByList. PERCENT is a unit only if an item follows: TOP 5
// PERCENT a gives SubQueryTopPercent, but TOP 10 PERCENT FROM t gives ten rows of a column called
// PERCENT. In a JOIN b JOIN c ON p ON q the first ON closes the inner join, so c gets p and the
// group of b and c gets q. A three-part UNION is one flat list.
const std::vector<ShapeCase> kStatements = {
    {u"SELECT a, b FROM t WHERE a = 1 ORDER BY b DESC",
     "SelectStatement{OrderByClause{OrderByItem[DESC]{ExpressionColumn{ObjectColumn{b}}}}, "
     "SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, FromClause{FromObject{DatabaseObject{t}}}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, ExpressionConstant{TokenNumber 1}}}}"},
    {u"SELECT TOP 5 PERCENT a INTO x FROM t",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender{SubQueryTopPercent{"
     "ExpressionConstant{TokenNumber 5}}, QualifiedName{x}}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}"},
    {u"SELECT DISTINCTROW TOP 10 a INTO [New Table]!x FROM t",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender{SubQueryTopRows{"
     "ExpressionConstant{TokenNumber 10}}, QualifiedName{x, \"New Table\"}}, SubQuerySelectModeDistinctRow, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}"},
    {u"SELECT TOP 10 PERCENT FROM t",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender{SubQueryTopRows{"
     "ExpressionConstant{TokenNumber 10}}}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{PERCENT}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}"},
    {u"SELECT TOP (SELECT COUNT(*) FROM u) * FROM t",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender{SubQueryTopRows{"
     "ExpressionSelect{SubSelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionAggregate{QualifiedName{COUNT}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}}}}}, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}"},
    {u"SELECT FROM t", "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, SelectItems, "
                       "FromClause{FromObject{DatabaseObject{t}}}}}"},
    {u"SELECT a FROM", "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
                       "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause}}"},
    {u"SELECT INTO x FROM t", "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender{"
                              "QualifiedName{x}}, SelectItems, FromClause{FromObject{DatabaseObject{t}}}}}"},
    {u"SELECT * FROM a LEFT JOIN b ON a.k = b.k, c",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemAllColumns}, FromClause{FromObject{DatabaseObject{a}}, FromObject{JoinKindLeft, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{k, a}}, =, ExpressionColumn{ObjectColumn{k, b}}}, "
     "DatabaseObject{b}}, FromObject{DatabaseObject{c}}}}}"},
    {u"SELECT * FROM a JOIN b JOIN c ON p ON q",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemAllColumns}, FromClause{FromObject{DatabaseObject{a}}, FromGroup{JoinKindInner[no INNER], "
     "ExpressionColumn{ObjectColumn{q}}, FromObject{DatabaseObject{b}}, FromObject{JoinKindInner[no INNER], "
     "ExpressionColumn{ObjectColumn{p}}, DatabaseObject{c}}}}}}"},
    {u"SELECT * FROM (a INNER JOIN b ON p) RIGHT OUTER JOIN c ON q CROSS JOIN d",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemAllColumns}, FromClause{FromGroup{FromObject{DatabaseObject{a}}, FromObject{JoinKindInner, "
     "ExpressionColumn{ObjectColumn{p}}, DatabaseObject{b}}}, FromObject{JoinKindRight[OUTER], "
     "ExpressionColumn{ObjectColumn{q}}, DatabaseObject{c}}, FromObject{JoinKindCross, DatabaseObject{d}}}}}"},
    {u"SELECT * FROM (SELECT a FROM t) AS d, f() g",
     "SelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemAllColumns}, FromClause{FromQuery{AliasObjectAlias[AS]{d}, "
     "SubSelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}}, FromFunction{AliasObjectAlias{g}, DatabaseObject{f}}}}}"},
    {u"(SELECT a FROM t) UNION SELECT b FROM u UNION ALL SELECT c FROM v",
     "SelectStatement{SubQueryExpressions{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}, SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}, SubQuerySelectExpression[Union "
     "ALL]{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{c}}}}, "
     "FromClause{FromObject{DatabaseObject{v}}}}}"},
    {u"SELECT a AS b, c AS 'd', t.* FROM t GROUP BY a, c HAVING COUNT(*) > 1 ORDER BY a ASC, 2;",
     "SelectStatement{OrderByClause{OrderByItem{ExpressionColumn{ObjectColumn{a}}}, "
     "OrderByItem{ExpressionConstant{TokenNumber 2}}}, "
     "SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{AliasExpressionAlias[AS]{b}, ExpressionColumn{ObjectColumn{a}}}, "
     "SelectItemExpression{AliasExpressionAlias[AS]{TokenString 'd'}, ExpressionColumn{ObjectColumn{c}}}, "
     "SelectItemAllTableColumns{DatabaseObject{t}}}, FromClause{FromObject{DatabaseObject{t}}}, "
     "GroupByList{ExpressionColumn{ObjectColumn{a}}, ExpressionColumn{ObjectColumn{c}}}, "
     "ExpressionOperatorBinary{ExpressionAggregate{QualifiedName{COUNT}}, >, ExpressionConstant{TokenNumber 1}}}}"},
};

const std::vector<ShapeCase> kExpressions = {
    {u"a & b & c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, &, "
                   "ExpressionColumn{ObjectColumn{b}}}, &, ExpressionColumn{ObjectColumn{c}}}"},
    {u"7 mod 2 \\ 3", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionConstant{TokenNumber 7}, mod, "
                      "ExpressionConstant{TokenNumber 2}}, \\, ExpressionConstant{TokenNumber 3}}"},
    {u"a * b ^ c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, *, "
                   "ExpressionColumn{ObjectColumn{b}}}, ^, ExpressionColumn{ObjectColumn{c}}}"},
    {u"- -(a)",
     "ExpressionOperatorPrefix{ExpressionOperatorPrefix{ExpressionBrackets{ExpressionColumn{ObjectColumn{a}}}, -}, -}"},
    {u"? + :p + @x", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionParameter{TokenSymbol ?}, +, "
                     "ExpressionParameter{TokenSymbol :, Token p}}, +, ExpressionParameter{TokenSymbol @, Token x}}"},
    {u"#2001-01-01#", "ExpressionConstant{TokenString #2001-01-01#}"},
    {u"{GUID {12345678-1234-1234-1234-123456789012}}",
     "ExpressionConstant{TokenString {guid , TokenString {12345678-1234-1234-1234-123456789012}, TokenString }}"},
    {u"Yes + NO + TRUE + false + NULL",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionConstant{TokenKeyword Yes}, +, ExpressionConstant{TokenKeyword No}}, +, "
     "ExpressionConstant{TokenKeyword True}}, +, ExpressionConstant{TokenKeyword False}}, +, "
     "ExpressionConstant{TokenKeyword Null}}"},
    {u"t!col + t.col + [My Col] + t.Date + t.[Date] + Orders!OrderID",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{col, t}}, +, ExpressionColumn{ObjectColumn{col, t}}}, +, "
     "ExpressionColumn{ObjectColumn{\"My Col\"}}}, +, ExpressionColumn{ObjectColumn{Date, t}}}, +, "
     "ExpressionColumn{ObjectColumn{\"Date\", t}}}, +, ExpressionColumn{ObjectColumn{OrderID, Orders}}}"},
    {u"count(*) + count(x) + COUNT(DISTINCT x) + StDev(x)",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionAggregate{QualifiedName{"
     "count}}, +, ExpressionAggregate{QualifiedName{Count}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}}, +, "
     "ExpressionAggregate[DISTINCT]{QualifiedName{Count}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}}, +, "
     "ExpressionFunction{QualifiedName{StDev}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}}"},
    {u"left(a, 2) & lcase$(b) & iif(a > 1, 'x', 'y')",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionFunction{QualifiedName{TokenBuiltin Left}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{a}}, ExpressionConstant{TokenNumber 2}}}, &, "
     "ExpressionFunction{QualifiedName{TokenBuiltin LCase$}, ExpressionsList{ExpressionColumn{ObjectColumn{b}}}}}, &, "
     "ExpressionFunction{QualifiedName{TokenBuiltin IIF}, "
     "ExpressionsList{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, >, ExpressionConstant{TokenNumber "
     "1}}, ExpressionConstant{TokenString 'x'}, ExpressionConstant{TokenString 'y'}}}}"},
    {u"myfunc(DISTINCT x) + f() + Count() + Lib.F(1)",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionAggregate[DISTINCT]{"
     "QualifiedName{myfunc}, ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}, +, "
     "ExpressionFunction{QualifiedName{f}}}, +, ExpressionAggregate{QualifiedName{Count}, ExpressionsList}}, +, "
     "ExpressionFunction{QualifiedName{F, Lib}, ExpressionsList{ExpressionConstant{TokenNumber 1}}}}"},
    {u"(SELECT MAX(x) FROM t) + 1",
     "ExpressionOperatorBinary{ExpressionSelect{SubSelectStatement{SubQuerySelectExpression{"
     "TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionAggregate{QualifiedName{Max}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}}}, FromClause{FromObject{DatabaseObject{t}}}}}}, +, "
     "ExpressionConstant{TokenNumber 1}}"},
};

// Comparisons nest to the right, so a = b = c reads as a = (b = c), unlike the left nesting of &
// and +. OR gathers its operands in one node, three for a OR b OR c, and AND binds tighter than
// OR. A leading NOT wraps the whole comparison after it, but NOT inside LIKE, IN or IS NULL is
// only a mark on that node. BETWEEN takes the first AND as its own, so in a BETWEEN 1 AND 2 AND b
// = 3 only the second AND joins conditions. Doubled brackets around an IN query add a
// SubQueryExpressions level.
const std::vector<ShapeCase> kConditions = {
    {u"a = b = c",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{b}}, =, ExpressionColumn{ObjectColumn{c}}}}"},
    {u"a OR b OR c", "ExpressionOr{ExpressionColumn{ObjectColumn{a}}, ExpressionColumn{ObjectColumn{b}}, "
                     "ExpressionColumn{ObjectColumn{c}}}"},
    {u"a AND b OR c", "ExpressionOr{ExpressionAnd{ExpressionColumn{ObjectColumn{a}}, "
                      "ExpressionColumn{ObjectColumn{b}}}, ExpressionColumn{ObjectColumn{c}}}"},
    {u"NOT a = b", "ExpressionNot{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, "
                   "ExpressionColumn{ObjectColumn{b}}}}"},
    {u"NOT NOT a", "ExpressionNot{ExpressionNot{ExpressionColumn{ObjectColumn{a}}}}"},
    {u"a NOT LIKE 'x%' ESCAPE '!'", "ExpressionLikeTemplate[NOT Like]{ExpressionColumn{ObjectColumn{a}}, "
                                    "ExpressionConstant{TokenString 'x%'}, ExpressionConstant{TokenString '!'}}"},
    {u"a IS NOT NULL", "ExpressionIsNull[NOT]{ExpressionColumn{ObjectColumn{a}}}"},
    {u"a NOT IN (1, 2)", "ExpressionInSet[NOT]{ExpressionColumn{ObjectColumn{a}}, "
                         "ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}"},
    {u"a IN (SELECT b FROM t)", "ExpressionInSubQuery{ExpressionColumn{ObjectColumn{a}}, "
                                "SubSelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
                                "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
                                "FromClause{FromObject{DatabaseObject{t}}}}}}"},
    {u"a IN ((SELECT b FROM t))",
     "ExpressionInSubQuery{ExpressionColumn{ObjectColumn{a}}, "
     "SubSelectStatement{SubQueryExpressions{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}}}"},
    {u"a BETWEEN 1 AND 2 AND b = 3",
     "ExpressionAnd{ExpressionBetween{ExpressionColumn{ObjectColumn{a}}, ExpressionConstant{TokenNumber 1}, "
     "ExpressionConstant{TokenNumber 2}}, ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{b}}, =, "
     "ExpressionConstant{TokenNumber 3}}}"},
    {u"EXISTS (SELECT * FROM t)",
     "ExpressionExists{SubSelectStatement{SubQuerySelectExpression{TAccessSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemAllColumns}, FromClause{FromObject{DatabaseObject{t}}}}}}"},
};

// Only this table holds complete SELECT statements, so it alone uses the statement entry; its
// outermost node is SelectStatement in every case, while a query nested in brackets shows up as
// SubSelectStatement. When adding a case, remember that adjacent string literals are joined with
// nothing between them, so the blank after a comma must stand inside one of the pieces. Incomplete
// queries belong here too: SELECT FROM t expects an empty SelectItems, and SELECT a FROM an empty
// FromClause.
TEST(AccessTreeShapeTest, Statements) { AccessTrees().ExpectShapes(TacParseEntry::SelectStatement, kStatements); }

// The texts here are fragments that could not stand as statements, so they go in through the
// expression entry and the expected shape starts directly at the expression node. Several cases
// join unrelated operands with + or & just to cover them in one tree; the left nesting then puts
// the first operand deepest and the last one outermost. In Yes + NO + TRUE + false + NULL, for
// example, Yes lies four levels down and Null is the right operand of the root.
TEST(AccessTreeShapeTest, Expressions) { AccessTrees().ExpectShapes(TacParseEntry::Expression, kExpressions); }

// Conditions have their own entry, and the texts whose outermost operator is a comparison, a
// logical operator or a predicate are kept in this table. In the expression table a comparison
// appears only as an argument, as in iif(a > 1, 'x', 'y'). A new case for NOT, AND, OR, LIKE, IN,
// BETWEEN or EXISTS therefore fits here, next to the ones that fix how these bind to each other.
TEST(AccessTreeShapeTest, Conditions) { AccessTrees().ExpectShapes(TacParseEntry::SearchCondition, kConditions); }

} // namespace
} // namespace velmar::test

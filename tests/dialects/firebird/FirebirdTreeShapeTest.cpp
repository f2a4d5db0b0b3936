/*
 * Pins the trees that the Firebird builders make of expressions, conditions and whole statements,
 * each written out as text. In that text a node's name comes first, its flags follow in square
 * brackets and its children in braces, in their order in the tree. Each test reads one table
 * through the parse entry that fits it, on a FirebirdTrees of its own, which reads for Firebird
 * 2.5. A change to a node's name, flags or child order shows up as a different string, so the
 * tables must be changed along with the builders.
 */
#include "FirebirdTrees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The nodes the builders make of Firebird's forms: the operators nest to the left, a prefix binds tighter than '*',
// and '||' shares the level of '+' and '-'.
const std::vector<ShapeCase> kExpressions = {
    {u"a - b - c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, -, "
                   "ExpressionColumn{ObjectColumn{b}}}, -, ExpressionColumn{ObjectColumn{c}}}"},
    {u"-a * b", "ExpressionOperatorBinary{ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{a}}, -}, *, "
                "ExpressionColumn{ObjectColumn{b}}}"},
    {u"a || b * c",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, ||, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{b}}, *, ExpressionColumn{ObjectColumn{c}}}}"},
    {u"x'41' || q'{a}'",
     "ExpressionOperatorBinary{ExpressionConstant{TokenString x'41'}, ||, ExpressionConstant{TokenString q'{a}'}}"},
    {u":p1 || ? || @\"a b\"",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionParameter{TokenSymbol :, Token p1}, ||, "
     "ExpressionParameter{TokenSymbol ?}}, ||, ExpressionParameter{TokenSymbol @, Token \"a b\"}}"},
    {u"DATEADD(5 DAY TO d)",
     "ExpressionNodesList{NodeWithList{TokenBuiltin DateAdd, TokenSymbol (, ExpressionConstant{TokenNumber 5}, Space2, "
     "TokenKeyword Day, Space2, TokenKeyword To, Space2, ExpressionColumn{ObjectColumn{d}}, TokenSymbol )}}"},
    {u"CAST(x AS NUMERIC(10, 2))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{x}}, TypeStandard{TokenList{TokenKeyword Numeric, TokenSymbol (, "
     "TokenNumber 10, TokenSymbol ,, TokenNumber 2, TokenSymbol )}}}"},
    {u"\"My Col\" || count",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{\"My Col\"}}, ||, ExpressionColumn{ObjectColumn{count}}}"},
};

// Where NOT stands decides the tree. In front, as in "NOT a IS NULL", it becomes an ExpressionNot
// around the whole condition; inside, as in "a IS NOT NULL", it is a flag of the ExpressionIsNull
// node. The row for NOT STARTING WITH lists just the two operands, with no NOT in its text. ESCAPE
// adds a third child to the template node. For "= ANY" the quantifier is a flag while the operator
// is a child, and the sub-query carries the Firebird extender although it has no Firebird clause.
const std::vector<ShapeCase> kConditions = {
    {u"NOT a IS NULL", "ExpressionNot{ExpressionIsNull{ExpressionColumn{ObjectColumn{a}}}}"},
    {u"a IS NOT NULL", "ExpressionIsNull[NOT]{ExpressionColumn{ObjectColumn{a}}}"},
    {u"x NOT STARTING WITH 'a'",
     "ExpressionStarting{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenString 'a'}}"},
    {u"a NOT SIMILAR TO 'x' ESCAPE '#'", "ExpressionLikeTemplate[NOT Similar To]{ExpressionColumn{ObjectColumn{a}}, "
                                         "ExpressionConstant{TokenString 'x'}, ExpressionConstant{TokenString '#'}}"},
    {u"a = ANY (SELECT b FROM t)",
     "ExpressionCompWithSubQuery[ANY]{ExpressionColumn{ObjectColumn{a}}, =, "
     "SubSelectStatement{SubQuerySelectExpression{TFirebirdSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}}"},
};

// A join whose ON closes nested joins takes them into a group; FIRST/SKIP and PLAN stand in the block's extender,
// FOR UPDATE in the statement's.
const std::vector<ShapeCase> kStatements = {
    {u"SELECT a FROM a, b JOIN c ON x = y",
     "SelectStatement{TFirebirdSQLSelectStatementExtender, "
     "SubQuerySelectExpression{TFirebirdSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause{FromObject{DatabaseObject{a}}, "
     "FromObject{DatabaseObject{b}}, FromObject{JoinKindInner[no INNER], "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, =, ExpressionColumn{ObjectColumn{y}}}, "
     "DatabaseObject{c}}}}}"},
    {u"SELECT a FROM a JOIN b JOIN c ON p = 1 ON q = 2",
     "SelectStatement{TFirebirdSQLSelectStatementExtender, "
     "SubQuerySelectExpression{TFirebirdSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause{FromObject{DatabaseObject{a}}, "
     "FromGroup{JoinKindInner[no INNER], ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{q}}, =, "
     "ExpressionConstant{TokenNumber 2}}, FromObject{DatabaseObject{b}}, FromObject{JoinKindInner[no INNER], "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{p}}, =, ExpressionConstant{TokenNumber 1}}, "
     "DatabaseObject{c}}}}}}"},
    {u"SELECT FIRST 10 SKIP 20 DISTINCT a FROM t UNION ALL SELECT b FROM u",
     "SelectStatement{TFirebirdSQLSelectStatementExtender, "
     "SubQuerySelectExpression{TFirebirdSQLSubQuerySelectExpressionExtender{SubQueryFirstSkipClause{ExpressionConstant{"
     "TokenNumber 10}, ExpressionConstant{TokenNumber 20}}}, SubQuerySelectModeDistinct, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}, SubQuerySelectExpression[Union "
     "ALL]{TFirebirdSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}}"},
    {u"SELECT a FROM t PLAN JOIN (a NATURAL, b INDEX (ix1, ix2)) ORDER BY a DESC NULLS LAST FOR UPDATE OF a",
     "SelectStatement{TFirebirdSQLSelectStatementExtender{TFirebirdSQLForUpdateClause{ObjectColumn{a}}}, "
     "OrderByClause{OrderByItem[DESC]{ExpressionColumn{ObjectColumn{a}}}}, "
     "SubQuerySelectExpression{TFirebirdSQLSubQuerySelectExpressionExtender{NodeWithList{NodeWithList{TokenKeyword "
     "Join, Space2, TokenSymbol (, NodeWithList{NodeWithList{DatabaseObject{a}, Space2, TokenKeyword Natural}, "
     "TokenSymbol ,, Space2, NodeWithList{DatabaseObject{b}, Space2, NodeWithList{TokenKeyword Index, Space2, "
     "TokenSymbol (, ix1, TokenSymbol ,, Space2, ix2, TokenSymbol )}}}, TokenSymbol )}}}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}"},
};

// By these rules "a - b - c" groups as (a - b) - c, "-a * b" as (-a) * b and "a || b * c" as a ||
// (b * c). DATEADD with TO is kept as a flat list of its tokens and spaces, in which just the
// amount and the date are expression nodes. A cast keeps its type as a token list, so the 10 and 2
// of NUMERIC(10, 2) are tokens and not expressions. The word count without brackets is a plain
// column.
TEST(FirebirdTreeShapeTest, Expressions) {
    FirebirdTrees trees;
    trees.ExpectShapes(TacParseEntry::Expression, kExpressions);
}

TEST(FirebirdTreeShapeTest, Conditions) {
    FirebirdTrees trees;
    trees.ExpectShapes(TacParseEntry::SearchCondition, kConditions);
}

// In "a JOIN b JOIN c ON p = 1 ON q = 2" the first ON closes the join of b and c, so p = 1 belongs
// to c; the second puts q = 2 on the group holding b and c. A join's kind and condition are kept
// with its right-hand side. The flag "no INNER" records that the word was not written, and the
// union's second SELECT is a sibling of the first, flagged with its operator.
TEST(FirebirdTreeShapeTest, Statements) {
    FirebirdTrees trees;
    // The order in the tree is not the order of the text. ORDER BY stands ahead of the select
    // expression, and the extender comes first in its node, so PLAN precedes the select list and
    // FOR UPDATE, written last, heads the statement. An extender without clauses is still listed,
    // just without braces.
    trees.ExpectShapes(TacParseEntry::SelectStatement, kStatements);
}

} // namespace
} // namespace velmar::test

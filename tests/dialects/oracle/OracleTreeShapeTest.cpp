/*
 * Pins the trees built from Oracle SQL by pairing each source text with the expected tree written
 * out as one string. In that string a node's name comes first, its flags follow in square brackets
 * and its children stand in braces, so nesting in the text is nesting in the tree. Four tables
 * cover expressions, conditions, criteria cells and whole statements, and each test hands its
 * table to ExpectShapes with the parse entry it starts from. Conditions and criteria share one
 * entry and differ by an extra argument. Each test makes its own OracleTrees, so the tests share
 * only the constant tables.
 */
#include "OracleTrees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The nodes the builders make of Oracle's expressions: signs and operators nest to the left, the keywords of
// constants, types and calls in their fixed spelling, the Oracle forms kept as lists of words and nodes.
const std::vector<ShapeCase> kExpressions = {
    {u"1 - -2", "ExpressionOperatorBinary{ExpressionConstant{TokenNumber 1}, -, "
                "ExpressionOperatorPrefix{ExpressionConstant{TokenNumber 2}, -}}"},
    {u"a || b || c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, ||, "
                     "ExpressionColumn{ObjectColumn{b}}}, ||, ExpressionColumn{ObjectColumn{c}}}"},
    {u":p1 + x",
     "ExpressionOperatorBinary{ExpressionParameter{TokenSymbol :, Token p1}, +, ExpressionColumn{ObjectColumn{x}}}"},
    {u"&name + ? + &\"q n\"",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionParameter{TokenSymbol &, Token name}, +, "
     "ExpressionParameter{TokenSymbol ?}}, +, ExpressionParameter{TokenSymbol &, Token \"q n\"}}"},
    {u"INTERVAL '1-2' YEAR TO MONTH",
     "ExpressionConstant{TokenKeyword Interval, Space2, TokenString '1-2', Space2, NodeWithList{TokenKeyword Year, "
     "Space2, TokenKeyword To, Space2, TokenKeyword Month}}"},
    {u"INTERVAL - '5' SECOND(2, 3)",
     "ExpressionConstant{TokenKeyword Interval, Space2, TokenSymbol -, TokenString '5', Space2, "
     "NodeWithList{TokenKeyword Second, TokenSymbol (, TokenNumber 2, TokenSymbol ,, TokenNumber 3, TokenSymbol )}}"},
    {u"rowid + level + sysdate + uid + user",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionConstant{TokenKeyword RowId}, +, ExpressionConstant{TokenBuiltin Level}}, +, "
     "ExpressionConstant{TokenKeyword SysDate}}, +, ExpressionConstant{TokenKeyword UId}}, +, "
     "ExpressionConstant{TokenKeyword User}}"},
    {u"rownum + t.a(+) + a.b.c@lnk",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{TokenKeyword RowNum}}, +, "
     "ExpressionColumn{ObjectColumn{a, t}}}, +, ExpressionColumn{ObjectColumn{QualifiedName{lnk}, c, b, a}}}"},
    {u"COUNT(*)", "ExpressionAggregate{QualifiedName{COUNT}}"},
    {u"count(DISTINCT a)",
     "ExpressionAggregate[DISTINCT]{QualifiedName{Count}, ExpressionsList{ExpressionColumn{ObjectColumn{a}}}}"},
    {u"upper(a) || f()",
     "ExpressionOperatorBinary{ExpressionFunction{QualifiedName{upper}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{a}}}}, ||, ExpressionFunction{QualifiedName{f}}}"},
    {u"DISTINCT(a, b)", "ExpressionFunction{QualifiedName{TokenBuiltin Distinct}, "
                        "ExpressionsList{ExpressionColumn{ObjectColumn{a}}, ExpressionColumn{ObjectColumn{b}}}}"},
    {u"rank() OVER (PARTITION BY a, b ORDER BY c DESC ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)",
     "ExpressionNodesList{NodeWithList{ExpressionFunction{QualifiedName{rank}}, Space2, TokenKeyword Over, Space2, "
     "TokenSymbol (, TokenKeyword Partition, Space2, TokenKeyword By, Space2, ExpressionColumn{ObjectColumn{a}}, "
     "TokenSymbol ,, Space2, ExpressionColumn{ObjectColumn{b}}, Space2, TokenKeyword Order, Space2, TokenKeyword By, "
     "Space2, OrderByClause{OrderByItem[DESC]{ExpressionColumn{ObjectColumn{c}}}}, Space2, TokenKeyword Rows, Space2, "
     "TokenKeyword Between, Space2, NodeWithList{TokenKeyword Unbounded, Space2, TokenKeyword Preceding}, Space2, "
     "TokenKeyword And, Space2, NodeWithList{TokenKeyword Current, Space2, TokenKeyword Row}, TokenSymbol )}}"},
    {u"SUM(x) OVER (ORDER SIBLINGS BY a RANGE 5 FOLLOWING)",
     "ExpressionNodesList{NodeWithList{ExpressionAggregate{QualifiedName{Sum}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{x}}}}, Space2, TokenKeyword Over, Space2, TokenSymbol (, "
     "TokenKeyword Order, Space2, TokenKeyword Siblings, Space2, TokenKeyword By, Space2, "
     "OrderByClause{OrderByItem{ExpressionColumn{ObjectColumn{a}}}}, Space2, TokenKeyword Range, Space2, "
     "NodeWithList{ExpressionConstant{TokenNumber 5}, Space2, TokenKeyword Following}, TokenSymbol )}}"},
    {u"CASE x WHEN 1 THEN 'a' ELSE 'b' END",
     "ExpressionCaseFunction{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenString 'b'}, "
     "CaseFunctionItem{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenString 'a'}}}"},
    {u"CASE WHEN a > 1 THEN 1 END",
     "ExpressionCaseFunction{CaseFunctionItem{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, >, "
     "ExpressionConstant{TokenNumber 1}}, ExpressionConstant{TokenNumber 1}}}"},
    {u"CAST(a AS NUMBER(10, 2))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword Number, TokenSymbol (, "
     "TokenNumber 10, TokenSymbol ,, TokenNumber 2, TokenSymbol )}}}"},
    {u"CAST(MULTISET(SELECT a FROM t) AS tab_type)",
     "ExpressionCast{ExpressionNodesList{NodeWithList{TokenKeyword Multiset, "
     "ExpressionSelect{SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}}}}, TypeUser{QualifiedName{tab_type}}}"},
    {u"CAST(a AS FLOAT(5)) || CAST(a AS LONG_RAW)",
     "ExpressionOperatorBinary{ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword "
     "Float, TokenSymbol (, TokenNumber 5, TokenSymbol )}}}, ||, ExpressionCast{ExpressionColumn{ObjectColumn{a}}, "
     "TypeStandard{TokenList{TokenKeyword Long_Raw}}}}"},
    {u"CAST(t AS TIMESTAMP(6) WITH LOCAL TIME ZONE)",
     "ExpressionCast{ExpressionColumn{ObjectColumn{t}}, TypeStandard{TokenList{TokenKeyword TimeStamp, TokenSymbol (, "
     "TokenNumber 6, TokenSymbol ), Space2, TokenKeyword With, Space2, TokenKeyword Local, Space2, TokenKeyword Time, "
     "Space2, TokenKeyword Zone}}}"},
    {u"CAST(a AS VARCHAR2(10 BYTE))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword VarChar2, TokenSymbol (, "
     "TokenNumber 10, Space2, TokenKeyword Byte, TokenSymbol )}}}"},
    {u"CAST(a AS INTERVAL DAY(2) TO SECOND(3))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword Interval, Space2, "
     "TokenKeyword Day, TokenSymbol (, TokenNumber 2, TokenSymbol ), Space2, TokenKeyword To, Space2, TokenKeyword "
     "Second, TokenSymbol (, TokenNumber 3, TokenSymbol )}}}"},
    {u"CAST(r AS ROWID)", "ExpressionCast{ExpressionColumn{ObjectColumn{r}}, TypeUser{QualifiedName{ROWID}}}"},
    {u"CAST(a AS NATIONAL CHARACTER VARYING(10))",
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword National, Space2, "
     "TokenKeyword Character, Space2, TokenKeyword Varying, TokenSymbol (, TokenNumber 10, TokenSymbol )}}}"},
    {u"SUBSTRING(a FROM 2 FOR 3)", "ExpressionFunctionSubString{ExpressionsList{ExpressionColumn{ObjectColumn{a}}, "
                                   "ExpressionConstant{TokenNumber 2}, ExpressionConstant{TokenNumber 3}}}"},
    {u"EXTRACT(TIMEZONE_HOUR FROM t)",
     "ExpressionNodesList{NodeWithList{TokenBuiltin Extract, TokenSymbol (, TokenKeyword TimeZone_Hour, Space2, "
     "TokenKeyword From, Space2, ExpressionColumn{ObjectColumn{t}}, TokenSymbol )}}"},
    {u"TRANSLATE(a USING b)",
     "ExpressionNodesList{NodeWithList{TokenBuiltin Translate, TokenSymbol (, ExpressionColumn{ObjectColumn{a}}, "
     "Space2, TokenKeyword Using, Space2, ExpressionColumn{ObjectColumn{b}}, TokenSymbol )}}"},
    {u"CURSOR(SELECT a FROM t)",
     "ExpressionNodesList{NodeWithList{TokenKeyword Cursor, TokenSymbol (, "
     "SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}, TokenSymbol )}}"},
    {u"PRIOR a + 1",
     "ExpressionNodesList{NodeWithList{TokenBuiltin Prior, Space2, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, +, ExpressionConstant{TokenNumber 1}}}}"},
    {u"(a, b)", "ExpressionExpressionsList{ExpressionsList{ExpressionColumn{ObjectColumn{a}}, "
                "ExpressionColumn{ObjectColumn{b}}}}"},
    {u"q'[it's]' || 1.5f",
     "ExpressionOperatorBinary{ExpressionConstant{TokenString q'[it's]'}, ||, ExpressionConstant{TokenNumber 1.5f}}"},
};

// ANY and SOME before a list compare with a set, ALL before a list is a call of All; PRIOR takes the whole
// expression after it.
const std::vector<ShapeCase> kConditions = {
    {u"a = 1 OR b = 2 AND c = 3",
     "ExpressionOr{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, ExpressionConstant{TokenNumber 1}}, "
     "ExpressionAnd{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{b}}, =, ExpressionConstant{TokenNumber 2}}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{c}}, =, ExpressionConstant{TokenNumber 3}}}}"},
    {u"NOT NOT a = 1", "ExpressionNot{ExpressionNot{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, "
                       "ExpressionConstant{TokenNumber 1}}}}"},
    {u"a NOT LIKE 'x%' ESCAPE '!'", "ExpressionLikeTemplate[NOT Like]{ExpressionColumn{ObjectColumn{a}}, "
                                    "ExpressionConstant{TokenString 'x%'}, ExpressionConstant{TokenString '!'}}"},
    {u"a NOT BETWEEN 1 AND 2", "ExpressionBetween[NOT]{ExpressionColumn{ObjectColumn{a}}, "
                               "ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}"},
    {u"a NOT IN (1, 2)", "ExpressionInSet[NOT]{ExpressionColumn{ObjectColumn{a}}, "
                         "ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}"},
    {u"a IN ((SELECT b FROM t))",
     "ExpressionInSubQuery{ExpressionColumn{ObjectColumn{a}}, "
     "SubSelectStatement{SubQueryExpressions{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}}}"},
    {u"a = ANY (1, 2)", "ExpressionCompWithSetSetOfExpressions[ANY]{ExpressionColumn{ObjectColumn{a}}, =, "
                        "ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}"},
    {u"a > ALL (SELECT b FROM t)", "ExpressionCompWithSubQuery[ALL]{ExpressionColumn{ObjectColumn{a}}, >, "
                                   "SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
                                   "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
                                   "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}}"},
    {u"a = ALL (1, 2)",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, ExpressionFunction{QualifiedName{TokenBuiltin "
     "All}, ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}}"},
    {u"a <> SOME (3)", "ExpressionCompWithSetSetOfExpressions[SOME]{ExpressionColumn{ObjectColumn{a}}, <>, "
                       "ExpressionsList{ExpressionConstant{TokenNumber 3}}}"},
    {u"x IS NOT OF TYPE (ONLY t1, t2)",
     "ExpressionIsOfType[NOT]{ExpressionColumn{ObjectColumn{x}}, NodeWithList{NodeWithList{TokenKeyword Only, Space2, "
     "TypeUser{QualifiedName{t1}}}, NodeWithList{TypeUser{QualifiedName{t2}}}}}"},
    {u"x IS OF (t1)",
     "ExpressionIsOfType{ExpressionColumn{ObjectColumn{x}}, NodeWithList{NodeWithList{TypeUser{QualifiedName{t1}}}}}"},
    {u"b IS NOT NAN AND c IS EMPTY", "ExpressionAnd{ExpressionIsNaN[NOT]{ExpressionColumn{ObjectColumn{b}}}, "
                                     "ExpressionIsEmpty{ExpressionColumn{ObjectColumn{c}}}}"},
    {u"(a, b) IN (SELECT c, d FROM t)",
     "ExpressionInSubQuery{ExpressionExpressionsList{ExpressionsList{ExpressionColumn{ObjectColumn{a}}, "
     "ExpressionColumn{ObjectColumn{b}}}}, SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{c}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{d}}}}, FromClause{FromObject{ToraSQLFromObjectExtender, "
     "DatabaseObject{t}}}}}}"},
    {u"EXISTS (SELECT 1 FROM t)",
     "ExpressionExists{SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}}"},
    {u"a = TRUE",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, ExpressionColumn{ObjectColumn{TRUE}}}"},
    {u"PRIOR a + 1 = b", "ExpressionOperatorBinary{ExpressionNodesList{NodeWithList{TokenBuiltin Prior, Space2, "
                         "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, +, "
                         "ExpressionConstant{TokenNumber 1}}}}, =, ExpressionColumn{ObjectColumn{b}}}"},
};

// A criteria cell may leave the left operand out and compare with TRUE or FALSE, which a whole condition reads as
// a column.
const std::vector<ShapeCase> kCriteria = {
    {u"> 5", "ExpressionOperatorBinary{>, ExpressionConstant{TokenNumber 5}}"},
    {u"NOT LIKE 'a%'", "ExpressionLikeTemplate[NOT Like]{ExpressionConstant{TokenString 'a%'}}"},
    {u"a = TRUE",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, =, ExpressionConstant{TokenKeyword True}}"},
    {u"= FALSE", "ExpressionOperatorBinary{=, ExpressionConstant{TokenKeyword False}}"},
    {u"IN (1, 2)",
     "ExpressionInSet{ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}"},
};

// The statement and its blocks: the Oracle clauses in the extenders, the joins in groups where ON closes a run.
const std::vector<ShapeCase> kStatements = {
    {u"SELECT 1 FROM dual;",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{dual}}}}}"},
    {u"SELECT a FROM t UNION ALL SELECT b FROM u INTERSECT SELECT c FROM v MINUS SELECT d FROM w",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}, SubQuerySelectExpression[Union "
     "ALL]{ToraSQLSubQueryExtender, SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{u}}}}, "
     "SubQuerySelectExpression[Intersect]{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{c}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{v}}}}, "
     "SubQuerySelectExpression[Minus]{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{d}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{w}}}}}"},
    {u"(SELECT a FROM t) UNION SELECT b FROM u",
     "SelectStatement{ToraSQLSelectStatementExtender, "
     "SubQueryExpressions{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{u}}}}}"},
    {u"WITH q AS (SELECT 1 FROM dual) SELECT * FROM q",
     "SelectStatement{ToraSQLSelectStatementExtender, WithClause{WithClauseItem{q, "
     "SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{dual}}}}}}}, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{q}}}}}"},
    {u"SELECT UNIQUE a FROM t",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SubQuerySelectModeUnique, SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT DISTINCT(a) FROM t", "SelectStatement{ToraSQLSelectStatementExtender, "
                                   "SubQuerySelectExpression{ToraSQLSubQueryExtender, SubQuerySelectModeDistinct, "
                                   "SelectItems{SelectItemExpression{ExpressionBrackets{ExpressionColumn{ObjectColumn{"
                                   "a}}}}}, FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT * FROM t ORDER SIBLINGS BY a DESC NULLS LAST",
     "SelectStatement{ToraSQLSelectStatementExtender, "
     "OrderByClause{OrderByItem[DESC]{ExpressionColumn{ObjectColumn{a}}}}, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT * FROM t FOR UPDATE OF t.a, b NOWAIT",
     "SelectStatement{ToraSQLSelectStatementExtender{ToraSQLForUpdateClause{ObjectColumn{a, t}, ObjectColumn{b}}}, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT * FROM t FOR UPDATE WAIT 5",
     "SelectStatement{ToraSQLSelectStatementExtender{ToraSQLForUpdateClause}, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT * FROM t WITH CHECK OPTION",
     "SelectStatement{ToraSQLSelectStatementExtender{ToraSQLSubQueryRestrictionClause}, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT a FROM t GROUP BY ROLLUP(a, b)",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}, "
     "GroupByList{ExpressionFunction{QualifiedName{ROLLUP}, ExpressionsList{ExpressionColumn{ObjectColumn{a}}, "
     "ExpressionColumn{ObjectColumn{b}}}}}}}"},
    {u"SELECT FROM t",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, SelectItems, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT * FROM",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemAllColumns}, FromClause}}"},
    {u"SELECT t.*, a x, b AS y, c 'z', d \"w\" FROM t",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemAllTableColumns{DatabaseObject{t}}, SelectItemExpression{AliasExpressionAlias{x}, "
     "ExpressionColumn{ObjectColumn{a}}}, SelectItemExpression{AliasExpressionAlias[AS]{y}, "
     "ExpressionColumn{ObjectColumn{b}}}, SelectItemExpression{AliasExpressionAlias{TokenString 'z'}, "
     "ExpressionColumn{ObjectColumn{c}}}, SelectItemExpression{AliasExpressionAlias{\"w\"}, "
     "ExpressionColumn{ObjectColumn{d}}}}, FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT model, seed, count FROM t",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{model}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{seed}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{count}}}}, FromClause{FromObject{ToraSQLFromObjectExtender, "
     "DatabaseObject{t}}}}}"},
    {u"SELECT a FROM a JOIN b ON a.x = b.x",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{a}}, FromObject{ToraSQLFromObjectExtender, "
     "JoinKindInner[no INNER], ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x, a}}, =, "
     "ExpressionColumn{ObjectColumn{x, b}}}, DatabaseObject{b}}}}}"},
    {u"SELECT a FROM a LEFT OUTER JOIN b JOIN c ON b.y = c.y ON a.x = b.x",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{a}}, FromGroup{JoinKindLeft[OUTER], "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x, a}}, =, ExpressionColumn{ObjectColumn{x, b}}}, "
     "FromObject{ToraSQLFromObjectExtender, DatabaseObject{b}}, FromObject{ToraSQLFromObjectExtender, JoinKindInner[no "
     "INNER], "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{y, b}}, =, ExpressionColumn{ObjectColumn{y, c}}}, "
     "DatabaseObject{c}}}}}}"},
    {u"SELECT a FROM a CROSS JOIN b, c RIGHT JOIN d ON 1 = 1 FULL JOIN e ON 1 = 1 INNER JOIN f ON 1 = 1",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{a}}, FromObject{ToraSQLFromObjectExtender, "
     "JoinKindCross, DatabaseObject{b}}, FromObject{ToraSQLFromObjectExtender, DatabaseObject{c}}, "
     "FromObject{ToraSQLFromObjectExtender, JoinKindRight, ExpressionOperatorBinary{ExpressionConstant{TokenNumber 1}, "
     "=, ExpressionConstant{TokenNumber 1}}, DatabaseObject{d}}, FromObject{ToraSQLFromObjectExtender, JoinKindFull, "
     "ExpressionOperatorBinary{ExpressionConstant{TokenNumber 1}, =, ExpressionConstant{TokenNumber 1}}, "
     "DatabaseObject{e}}, FromObject{ToraSQLFromObjectExtender, JoinKindInner, "
     "ExpressionOperatorBinary{ExpressionConstant{TokenNumber 1}, =, ExpressionConstant{TokenNumber 1}}, "
     "DatabaseObject{f}}}}}"},
    {u"SELECT a FROM t PARTITION (p1) SAMPLE BLOCK (10.5) SEED (3)",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender{ToraSQLPartitionClause{p1}, ToraSQLSampleClause}, "
     "DatabaseObject{t}}}}}"},
    {u"SELECT a FROM ONLY (t) x, TABLE(f(1)) c, f(1), (SELECT * FROM t WITH READ ONLY) q, (u)",
     "SelectStatement{ToraSQLSelectStatementExtender, SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{ToraSQLFromObjectOnly{ToraSQLFromObjectExtender, AliasObjectAlias{x}, DatabaseObject{t}}, "
     "ToraSQLFromCollection{AliasObjectAlias{c}, ExpressionFunction{QualifiedName{f}, "
     "ExpressionsList{ExpressionConstant{TokenNumber 1}}}}, FromFunction{DatabaseObject{f}, "
     "ExpressionsList{ExpressionConstant{TokenNumber 1}}}, "
     "FromQuery{ToraSQLFromQueryExtender{ToraSQLSubQueryRestrictionClause}, AliasObjectAlias{q}, "
     "SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, SelectItems{SelectItemAllColumns}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}}, "
     "FromGroup{FromObject{ToraSQLFromObjectExtender, DatabaseObject{u}}}}}}"},
    {u"SELECT a FROM t START WITH pid IS NULL CONNECT BY NOCYCLE PRIOR id = pid",
     "SelectStatement{ToraSQLSelectStatementExtender, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender{ToraSQLHierarchicalQueryClause{ExpressionIsNull{"
     "ExpressionColumn{ObjectColumn{pid}}}, ExpressionOperatorBinary{ExpressionNodesList{NodeWithList{TokenBuiltin "
     "Prior, Space2, ExpressionColumn{ObjectColumn{id}}}}, =, ExpressionColumn{ObjectColumn{pid}}}}}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT a FROM t CONNECT BY PRIOR id = pid START WITH pid IS NULL",
     "SelectStatement{ToraSQLSelectStatementExtender, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender{ToraSQLHierarchicalQueryClause{ExpressionIsNull{"
     "ExpressionColumn{ObjectColumn{pid}}}, ExpressionOperatorBinary{ExpressionNodesList{NodeWithList{TokenBuiltin "
     "Prior, Space2, ExpressionColumn{ObjectColumn{id}}}}, =, ExpressionColumn{ObjectColumn{pid}}}}}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
    {u"SELECT a FROM t MODEL RETURN UPDATED ROWS REFERENCE r ON (SELECT a, b FROM u) DIMENSION BY (a) MEASURES (b) "
     u"MAIN m PARTITION BY (p) q DIMENSION BY (d AS e) MEASURES (s 'x') RULES UPSERT ALL SEQUENTAL ORDER ITERATE (10) "
     u"UNTIL (x > 1) (UPDATE s[d = 1, 2] ORDER BY d = 5)",
     "SelectStatement{ToraSQLSelectStatementExtender, "
     "SubQuerySelectExpression{ToraSQLSubQueryExtender{ToraSQLModelClause{ToraSQLModelCellReferenceOptions, "
     "ToraSQLModelReturnRowsClause, ToraSQLModelMain{m, "
     "ToraSQLModelColumnClauses{ToraSQLQueryPartitionClause{ExpressionBrackets{ExpressionColumn{ObjectColumn{p}}}}, q, "
     "ToraSQLModelColumnsList{ToraSQLModelColumn{ExpressionColumn{ObjectColumn{d}}, AliasExpressionAlias[AS]{e}}}, "
     "ToraSQLModelColumnsList{ToraSQLModelColumn{ExpressionColumn{ObjectColumn{s}}, AliasExpressionAlias{TokenString "
     "'x'}}}}, ToraSQLModelCellReferenceOptions, ToraSQLModelRulesClause{TokenNumber 10, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, >, ExpressionConstant{TokenNumber 1}}, "
     "ToraSQLModelRuleItem{ToraSQLModelCellAssignment{ObjectColumn{s}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{d}}, =, ExpressionConstant{TokenNumber 1}}, "
     "ExpressionConstant{TokenNumber 2}}, OrderByClause{OrderByItem{ExpressionColumn{ObjectColumn{d}}}}, "
     "ExpressionConstant{TokenNumber 5}}}}, ToraSQLModelReference{r, "
     "SubSelectStatement{SubQuerySelectExpression{ToraSQLSubQueryExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}, "
     "SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, FromClause{FromObject{ToraSQLFromObjectExtender, "
     "DatabaseObject{u}}}}}, "
     "ToraSQLModelColumnClauses{ToraSQLModelColumnsList{ToraSQLModelColumn{ExpressionColumn{ObjectColumn{a}}}}, "
     "ToraSQLModelColumnsList{ToraSQLModelColumn{ExpressionColumn{ObjectColumn{b}}}}}, "
     "ToraSQLModelCellReferenceOptions}}}, SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{ToraSQLFromObjectExtender, DatabaseObject{t}}}}}"},
};

// Left nesting shows in a || b || c: the first || joins a and b, and that node is the left operand
// of the second. In 1 - -2 the second minus is a prefix operator over the constant 2, not part of
// the number. Qualified names list their parts from the last to the first, so a.b.c@lnk gives lnk,
// c, b, a. SUBSTRING(a FROM 2 FOR 3) drops its keywords and becomes a plain list of three
// expressions, while EXTRACT and TRANSLATE keep theirs as tokens. The (+) after t.a and the star
// in COUNT(*) leave nothing in the expected text.
TEST(OracleTreeShapeTest, Expressions) { OracleTrees().ExpectShapes(TacParseEntry::Expression, kExpressions); }

// AND binds tighter than OR: a = 1 OR b = 2 AND c = 3 is an Or whose second child is the And of
// the last two comparisons. A leading NOT makes a node of its own, so NOT NOT a = 1 nests two of
// them, while the NOT in NOT LIKE, NOT BETWEEN, NOT IN or IS NOT NAN is a flag on the predicate's
// node. PRIOR stops at the comparison: in PRIOR a + 1 = b it covers a + 1, and the result is the
// left operand of =. The doubled brackets in a IN ((SELECT b FROM t)) add a SubQueryExpressions
// level around the select.
TEST(OracleTreeShapeTest, Conditions) { OracleTrees().ExpectShapes(TacParseEntry::SearchCondition, kConditions); }

// A missing left operand leaves no placeholder: > 5 gives a binary node that starts with the
// operator itself, and NOT LIKE 'a%' has the pattern as its only child. Code that reads these
// nodes by child position must therefore allow for the shorter form. A cell may also hold a full
// comparison, as a = TRUE does.
TEST(OracleTreeShapeTest, CriteriaCells) {
    // The entry is the same as for whole conditions, so the last argument is what selects the
    // criteria reading. The text a = TRUE stands in both tables to show it: without the argument
    // TRUE is an ObjectColumn, with it TRUE is a constant holding the keyword True.
    OracleTrees().ExpectShapes(TacParseEntry::SearchCondition, kCriteria, true);
}

// Children follow the tree's own order, not the source: ORDER BY comes before the query block, and
// START WITH and CONNECT BY give the same tree whichever is written first. A set operator is a
// flag on the block after it, the blocks staying siblings; plain UNION shows no flag. In a LEFT
// OUTER JOIN b JOIN c ON b.y = c.y ON a.x = b.x, the first ON closes b with c, so both go into a
// FromGroup that carries the left join and the second ON. Unfinished texts still give trees:
// SELECT * FROM ends in an empty FromClause.
TEST(OracleTreeShapeTest, Statements) { OracleTrees().ExpectShapes(TacParseEntry::SelectStatement, kStatements); }

} // namespace
} // namespace velmar::test

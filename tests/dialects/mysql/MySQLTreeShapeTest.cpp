/*
 * Checks that MySQL text parses into the expected syntax tree and that a tree can be written back
 * and cloned. A table pairs source text with a printed shape of the tree, and one loop parses the
 * rows and compares the strings. The shape leaves out details such as the rollup flag and a
 * literal's character set introducer, so other checks go from the statement to its SELECT block
 * and on to the MySQL extender to read fields directly. The last tests cover the blank before a
 * function's brackets and hand the shared MySQL cases to the full-record comparison. Each test
 * makes its own MySQLTrees before any tree handle, so it outlives the trees it parses.
 */
#include "MySQLCases.h"
#include "MySQLTrees.h"

#include "dialects/FullRecordTrees.h"
#include "dialects/RoundTrip.h"
#include "dialects/mysql/MySQLDialect.h"
#include "dialects/mysql/MySQLExtenders.h"
#include "dialects/mysql/MySQLSelectIntoFile.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A row is filled by position and can stop after Shape, since the last two fields have defaults.
// To set Criteria a row has to spell out Entry as well. The shape is compared as one whole string,
// so a change in how NodeShape prints a node type affects every row that contains that type.
struct ShapeCase {
    const char16_t* Text;
    // A node prints as its type, then flags in square brackets, then children in braces, and a
    // node with nothing to show has no braces, as in ExpressionIsNull for a bare IS NULL.
    // Qualified names list the innermost part first: d.t.c gives ObjectColumn{c, t, d}, and the
    // leading dot of .t.c leaves an empty last part, ObjectColumn{c, t, }. Keywords such as NULL
    // print in one fixed spelling whatever the case of the source, while f_version and F_Version
    // keep the case they were written in.
    const char* Shape;
    // The grammar rule the parse starts from. It matters because the same words can give another
    // root node: a SELECT text needs SelectStatement, while 'a' 'b' is read here as a SelectItem
    // and so gets a SelectItemExpression around its constant.
    TacParseEntry Entry = TacParseEntry::Expression;
    // True for the rows whose conditions have no left operand, and those rows also start at
    // SearchCondition. For "> 5" the expected node is ExpressionOperatorBinary{>,
    // ExpressionConstant{TokenNumber 5}}, with the operator first because nothing stands before
    // it. In "= True OR = false" both halves lack their left side and still join under one
    // ExpressionOr.
    bool Criteria = false;
};

// The nodes the builders make of each form of the grammar.
const ShapeCase kShapes[] = {
    {u"x = 1 || y = 2 OR z",
     "ExpressionOr{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, =, ExpressionConstant{TokenNumber 1}}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{y}}, =, ExpressionConstant{TokenNumber 2}}, "
     "ExpressionColumn{ObjectColumn{z}}}"},
    {u"x = 1 && y = 2 AND z = 3",
     "ExpressionAnd{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, =, ExpressionConstant{TokenNumber 1}}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{y}}, =, ExpressionConstant{TokenNumber 2}}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{z}}, =, ExpressionConstant{TokenNumber 3}}}"},
    {u"NOT NOT x", "ExpressionNot{ExpressionNot{ExpressionColumn{ObjectColumn{x}}}}"},
    {u"NOT a LIKE 'x'", "ExpressionNot{ExpressionLikeTemplate[Like]{ExpressionColumn{ObjectColumn{a}}, "
                        "ExpressionConstant{TokenString 'x'}}}"},
    {u"(a = b) = c", "ExpressionOperatorBinary{ExpressionBrackets{ExpressionOperatorBinary{ExpressionColumn{"
                     "ObjectColumn{a}}, =, ExpressionColumn{ObjectColumn{b}}}}, =, ExpressionColumn{ObjectColumn{c}}}"},
    {u"1 + 2 * 3 - a", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionConstant{TokenNumber 1}, +, "
                       "ExpressionOperatorBinary{ExpressionConstant{TokenNumber 2}, *, ExpressionConstant{TokenNumber "
                       "3}}}, -, ExpressionColumn{ObjectColumn{a}}}"},
    {u"1 + 2 | 3",
     "ExpressionOperatorBinary{ExpressionConstant{TokenNumber 1}, +, "
     "ExpressionOperatorBinary{ExpressionConstant{TokenNumber 2}, |, ExpressionConstant{TokenNumber 3}}}"},
    {u"8 >> 1 - 1", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionConstant{TokenNumber 8}, >>, "
                    "ExpressionConstant{TokenNumber 1}}, -, ExpressionConstant{TokenNumber 1}}"},
    {u"a MOD 2 DIV b", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, MOD, "
                       "ExpressionConstant{TokenNumber 2}}, DIV, ExpressionColumn{ObjectColumn{b}}}"},
    {u"- - 5 + ~ x", "ExpressionOperatorBinary{ExpressionOperatorPrefix{ExpressionOperatorPrefix{ExpressionConstant{"
                     "TokenNumber 5}, -}, -}, +, ExpressionOperatorPrefix{ExpressionColumn{ObjectColumn{x}}, ~}}"},
    {u"x <=> NULL AND x IS NOT NULL AND y IS NULL",
     "ExpressionAnd{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, <=>, ExpressionConstant{TokenKeyword "
     "Null}}, ExpressionIsNull[NOT]{ExpressionColumn{ObjectColumn{x}}}, "
     "ExpressionIsNull{ExpressionColumn{ObjectColumn{y}}}}"},
    {u"x not like 'a%' escape '!' OR x regexp '^a' OR x RLIKE 'b'",
     "ExpressionOr{ExpressionLikeTemplate[NOT Like]{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenString "
     "'a%'}, ExpressionConstant{TokenString '!'}}, ExpressionLikeTemplate[RegExp]{ExpressionColumn{ObjectColumn{x}}, "
     "ExpressionConstant{TokenString '^a'}}, ExpressionLikeTemplate[RLike]{ExpressionColumn{ObjectColumn{x}}, "
     "ExpressionConstant{TokenString 'b'}}}"},
    {u"x NOT BETWEEN 1 AND 2 AND y = 3",
     "ExpressionAnd{ExpressionBetween[NOT]{ExpressionColumn{ObjectColumn{x}}, ExpressionConstant{TokenNumber 1}, "
     "ExpressionConstant{TokenNumber 2}}, ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{y}}, =, "
     "ExpressionConstant{TokenNumber 3}}}"},
    {u"x IN (SELECT a FROM t) OR x NOT IN (1, 2)",
     "ExpressionOr{ExpressionInSubQuery{ExpressionColumn{ObjectColumn{x}}, "
     "SubSelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}}, ExpressionInSet[NOT]{ExpressionColumn{ObjectColumn{x}}, "
     "ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}}"},
    {u"x = ANY (SELECT a FROM t) OR x > SOME (SELECT 1) OR x < ALL (SELECT 2)",
     "ExpressionOr{ExpressionCompWithSubQuery[ANY]{ExpressionColumn{ObjectColumn{x}}, =, "
     "SubSelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}}, "
     "ExpressionCompWithSubQuery[SOME]{ExpressionColumn{ObjectColumn{x}}, >, "
     "SubSelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}}}}, "
     "ExpressionCompWithSubQuery[ALL]{ExpressionColumn{ObjectColumn{x}}, <, "
     "SubSelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 2}}}}}}}"},
    {u"EXISTS (SELECT 1)",
     "ExpressionExists{SubSelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}}}}"},
    {u"x = TRUE",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, =, ExpressionConstant{TokenKeyword True}}"},
    {u"1.5 + .5 + 0x1f + NULL + null",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionConstant{TokenNumber 1.5}, +, ExpressionConstant{TokenNumber .5}}, +, ExpressionConstant{TokenNumber "
     "0x1f}}, +, ExpressionConstant{TokenKeyword Null}}, +, ExpressionConstant{TokenKeyword Null}}"},
    {u"current_timestamp + current_timestamp() + LOCALTIME ( ) + f_version + F_Version",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionConstant{TokenKeyword Current_TimeStamp}, +, ExpressionConstant{TokenKeyword Current_TimeStamp, "
     "TokenSymbol (, TokenSymbol )}}, +, ExpressionConstant{TokenKeyword LocalTime, TokenSymbol (, TokenSymbol )}}, +, "
     "ExpressionConstant{TokenKeyword f_version}}, +, ExpressionConstant{TokenKeyword F_Version}}"},
    {u"x'1F' + X'' + b'01' + B'1'",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionConstant{TokenNumber "
     "x'1F'}, +, ExpressionConstant{TokenNumber X''}}, +, ExpressionConstant{TokenNumber b'01'}}, +, "
     "ExpressionConstant{TokenNumber B'1'}}"},
    {u"{d '2001-01-01'}", "ExpressionConstant{TokenString {d '2001-01-01'}}"},
    {u"x = _latin1'abc'",
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{x}}, =, ExpressionConstant{TokenString 'abc'}}"},
    {u"TRUE OR FALSE", "ExpressionOr{ExpressionConstant{TokenKeyword True}, ExpressionConstant{TokenKeyword False}}"},
    {u"t.c + .t.c + d.t.c", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{c, t}}, "
                            "+, ExpressionColumn{ObjectColumn{c, t, }}}, +, ExpressionColumn{ObjectColumn{c, t, d}}}"},
    {u"(SELECT 1) + (1) + ((SELECT 1))",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionSelect{SubSelectStatement{SubQuerySelectExpression{"
     "TMYSQLSubQuerySelectExpressionExtender, SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}}}}, "
     "+, ExpressionBrackets{ExpressionConstant{TokenNumber 1}}}, +, "
     "ExpressionBrackets{ExpressionSelect{SubSelectStatement{SubQuerySelectExpression{"
     "TMYSQLSubQuerySelectExpressionExtender, SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber "
     "1}}}}}}}}"},
    {u"COUNT(*) + foo(*) + COUNT(DISTINCT a) + f() + LEFT(a, 2) + left(a, 1)",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionOperatorBinary{ExpressionAggregate{QualifiedName{COUNT}}, +, ExpressionAggregate{QualifiedName{foo}}}, "
     "+, ExpressionAggregate[DISTINCT]{QualifiedName{Count}, ExpressionsList{ExpressionColumn{ObjectColumn{a}}}}}, +, "
     "ExpressionFunction{QualifiedName{f}}}, +, ExpressionFunction{QualifiedName{TokenBuiltin Left}, "
     "ExpressionsList{ExpressionColumn{ObjectColumn{a}}, ExpressionConstant{TokenNumber 2}}}}, +, "
     "ExpressionFunction{QualifiedName{TokenBuiltin Left}, ExpressionsList{ExpressionColumn{ObjectColumn{a}}, "
     "ExpressionConstant{TokenNumber 1}}}}"},
    {u"GROUP_CONCAT(DISTINCT a)",
     "ExpressionAggregate[DISTINCT]{QualifiedName{Group_Concat}, ExpressionsList{ExpressionColumn{ObjectColumn{a}}}}"},
    {u"GROUP_CONCAT(a SEPARATOR ';')",
     "ExpressionNodesList{NodeWithList{TokenKeyword Group_Concat, TokenSymbol (, ExpressionColumn{ObjectColumn{a}}, "
     "Space2, TokenKeyword Separator, Space2, TokenString ';', TokenSymbol )}}"},
    {u"GROUP_CONCAT(DISTINCT a, b ORDER BY b DESC SEPARATOR ';')",
     "ExpressionNodesList{NodeWithList{TokenKeyword Group_Concat, TokenSymbol (, TokenKeyword Distinct, Space2, "
     "ExpressionColumn{ObjectColumn{a}}, TokenSymbol ,, Space2, ExpressionColumn{ObjectColumn{b}}, Space2, "
     "TokenKeyword Order, Space2, TokenKeyword By, Space2, "
     "OrderByClause{OrderByItem[DESC]{ExpressionColumn{ObjectColumn{b}}}}, Space2, TokenKeyword Separator, Space2, "
     "TokenString ';', TokenSymbol )}}"},
    {u"? + :p + @v", "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionParameter{TokenSymbol ?}, +, "
                     "ExpressionParameter{TokenSymbol :, Token p}}, +, ExpressionParameter{TokenSymbol @, Token v}}"},
    {u"extract(day from d) + EXTRACT(TIMEZONE_MINUTE FROM d) + EXTRACT(SECOND FROM d)",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionNodesList{NodeWithList{TokenBuiltin Extract, "
     "TokenSymbol (, TokenKeyword Day, Space2, TokenKeyword From, Space2, ExpressionColumn{ObjectColumn{d}}, "
     "TokenSymbol )}}, +, ExpressionNodesList{NodeWithList{TokenBuiltin Extract, TokenSymbol (, TokenKeyword "
     "TimeZone_Minute, Space2, TokenKeyword From, Space2, ExpressionColumn{ObjectColumn{d}}, TokenSymbol )}}}, +, "
     "ExpressionNodesList{NodeWithList{TokenBuiltin Extract, TokenSymbol (, TokenKeyword Second, Space2, TokenKeyword "
     "From, Space2, ExpressionColumn{ObjectColumn{d}}, TokenSymbol )}}}"},
    {u"CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END",
     "ExpressionCaseFunction{ExpressionColumn{ObjectColumn{a}}, ExpressionConstant{TokenString 'z'}, "
     "CaseFunctionItem{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenString 'x'}}, "
     "CaseFunctionItem{ExpressionConstant{TokenNumber 2}, ExpressionConstant{TokenString 'y'}}}"},
    {u"CASE WHEN a > 1 THEN 1 END",
     "ExpressionCaseFunction{CaseFunctionItem{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, >, "
     "ExpressionConstant{TokenNumber 1}}, ExpressionConstant{TokenNumber 1}}}"},
    {u"CAST(a AS CHAR) + CAST(a) + CAST(a AS SIGNED) + CAST(a AS db.mytype) + CAST(a AS DATE)",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{"
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword Char}}}, +, "
     "ExpressionFunction{QualifiedName{TokenBuiltin CAST}, ExpressionsList{ExpressionColumn{ObjectColumn{a}}}}}, +, "
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeUser{QualifiedName{TokenBuiltin SIGNED}}}}, +, "
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeUser{QualifiedName{mytype, db}}}}, +, "
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeUser{QualifiedName{TokenBuiltin DATE}}}}"},
    {u"CAST(a AS varchar(20)) + CAST(a AS national character varying(5))",
     "ExpressionOperatorBinary{ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword "
     "VarChar, TokenSymbol (, TokenNumber 20, TokenSymbol )}}}, +, ExpressionCast{ExpressionColumn{ObjectColumn{a}}, "
     "TypeStandard{TokenList{TokenKeyword National, Space2, TokenKeyword Character, Space2, TokenKeyword Varying, "
     "TokenSymbol (, TokenNumber 5, TokenSymbol )}}}}"},
    {u"CAST(a AS decimal(10,2)) + CAST(a AS double precision) + CAST(a AS tinyblob) + CAST(a AS BLOB(10))",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionCast{ExpressionColumn{"
     "ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword Decimal, TokenSymbol (, TokenNumber 10, TokenSymbol ,, "
     "TokenNumber 2, TokenSymbol )}}}, +, ExpressionCast{ExpressionColumn{ObjectColumn{a}}, "
     "TypeStandard{TokenList{TokenKeyword Double, Space2, TokenKeyword Precision}}}}, +, "
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword TinyBLOb}}}}, +, "
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword BLOb, TokenSymbol (, "
     "TokenNumber 10, TokenSymbol )}}}}"},
    {u"CAST(a AS ENUM('x', 'y')) + CAST(a AS YEAR(4))",
     "ExpressionOperatorBinary{ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword "
     "Enum, TokenSymbol (, TokenString 'x', TokenSymbol ,, TokenString 'y', TokenSymbol )}}}, +, "
     "ExpressionCast{ExpressionColumn{ObjectColumn{a}}, TypeStandard{TokenList{TokenKeyword Year, TokenSymbol (, "
     "TokenNumber 4, TokenSymbol )}}}}"},
    {u"convert(a using utf8) + CONVERT(a, SIGNED)",
     "ExpressionOperatorBinary{ExpressionNodesList{NodeWithList{TokenKeyword Convert, TokenSymbol (, "
     "ExpressionColumn{ObjectColumn{a}}, Space2, TokenKeyword Using, Space2, TypeUser{QualifiedName{TokenBuiltin "
     "utf8}}, "
     "TokenSymbol )}}, +, ExpressionNodesList{NodeWithList{TokenKeyword Convert, TokenSymbol (, "
     "ExpressionColumn{ObjectColumn{a}}, TokenSymbol ,, Space2, TypeUser{QualifiedName{TokenBuiltin SIGNED}}, "
     "TokenSymbol )}}}"},
    {u"d + INTERVAL 1 DAY - INTERVAL 2 day_hour",
     "ExpressionOperatorBinary{ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{d}}, +, "
     "ExpressionConstant{TokenKeyword Interval, Space2, ExpressionConstant{TokenNumber 1}, Space2, TokenKeyword Day}}, "
     "-, ExpressionConstant{TokenKeyword Interval, Space2, ExpressionConstant{TokenNumber 2}, Space2, TokenKeyword "
     "Day_Hour}}"},
    {u"> 5", "ExpressionOperatorBinary{>, ExpressionConstant{TokenNumber 5}}", TacParseEntry::SearchCondition, true},
    {u"= True OR = false",
     "ExpressionOr{ExpressionOperatorBinary{=, ExpressionConstant{TokenKeyword True}}, ExpressionOperatorBinary{=, "
     "ExpressionConstant{TokenKeyword False}}}",
     TacParseEntry::SearchCondition, true},
    {u"IS NULL", "ExpressionIsNull", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%'", "ExpressionLikeTemplate[NOT Like]{ExpressionConstant{TokenString 'a%'}}",
     TacParseEntry::SearchCondition, true},
    {u"SELECT 1;",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT", "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, SelectItems}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM t union all SELECT b FROM u UNION SELECT c",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}, SubQuerySelectExpression[union "
     "ALL]{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}, "
     "SubQuerySelectExpression[UNION]{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{c}}}}}}",
     TacParseEntry::SelectStatement},
    {u"(SELECT a FROM t) UNION (SELECT b FROM u)",
     "SelectStatement{SubQueryExpressions{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}, "
     "SubQueryExpressions[UNION]{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, "
     "FromClause{FromObject{DatabaseObject{u}}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM t ORDER BY a LIMIT 1 UNION SELECT b FROM u ORDER BY 1 DESC",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender{Limit[rows 1]}, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause{FromObject{DatabaseObject{t}}}, "
     "OrderByClause{OrderByItem{ExpressionColumn{ObjectColumn{a}}}}}, "
     "SubQuerySelectExpression[UNION]{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{b}}}}, FromClause{FromObject{DatabaseObject{u}}}, "
     "OrderByClause{OrderByItem[DESC]{ExpressionConstant{TokenNumber 1}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT ALL a FROM t",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, SubQuerySelectModeAll, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromObject{DatabaseObject{t}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT DISTINCTROW a AS 'Total', b `Total`, c d, t.*, db.t.* FROM t",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, SubQuerySelectModeDistinctRow, "
     "SelectItems{SelectItemExpression{AliasExpressionAlias[AS]{TokenString 'Total'}, "
     "ExpressionColumn{ObjectColumn{a}}}, SelectItemExpression{AliasExpressionAlias{\"Total\"}, "
     "ExpressionColumn{ObjectColumn{b}}}, SelectItemExpression{AliasExpressionAlias{d}, "
     "ExpressionColumn{ObjectColumn{c}}}, SelectItemAllTableColumns{DatabaseObject{t}}, "
     "SelectItemAllTableColumns{DatabaseObject{t, db}}}, FromClause{FromObject{DatabaseObject{t}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM t1, t2 CROSS JOIN t3 JOIN t4 ON c INNER JOIN t5 ON d LEFT OUTER JOIN t6 ON e RIGHT JOIN t7 ON f "
     u"FULL JOIN t8 ON g",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause{FromObject{DatabaseObject{t1}}, "
     "FromObject{DatabaseObject{t2}}, FromObject{JoinKindCross, DatabaseObject{t3}}, FromObject{JoinKindInner[no "
     "INNER], ExpressionColumn{ObjectColumn{c}}, DatabaseObject{t4}}, FromObject{JoinKindInner, "
     "ExpressionColumn{ObjectColumn{d}}, DatabaseObject{t5}}, FromObject{JoinKindLeft[OUTER], "
     "ExpressionColumn{ObjectColumn{e}}, DatabaseObject{t6}}, FromObject{JoinKindRight, "
     "ExpressionColumn{ObjectColumn{f}}, DatabaseObject{t7}}, FromObject{JoinKindFull, "
     "ExpressionColumn{ObjectColumn{g}}, DatabaseObject{t8}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM t1 JOIN t2 JOIN t3 ON c2 ON c1",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause{FromObject{DatabaseObject{t1}}, "
     "FromGroup{JoinKindInner[no INNER], ExpressionColumn{ObjectColumn{c1}}, FromObject{DatabaseObject{t2}}, "
     "FromObject{JoinKindInner[no INNER], ExpressionColumn{ObjectColumn{c2}}, DatabaseObject{t3}}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM (t1, t2), (SELECT 1) AS x, (SELECT 2) y, f(1, 2) z, f() AS w, db.t AS v, .u",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, "
     "FromClause{FromGroup{FromObject{DatabaseObject{t1}}, FromObject{DatabaseObject{t2}}}, "
     "FromQuery{AliasObjectAlias[AS]{x}, "
     "SubSelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 1}}}}}}, FromQuery{AliasObjectAlias{y}, "
     "SubSelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber 2}}}}}}, FromFunction{AliasObjectAlias{z}, "
     "DatabaseObject{f}, ExpressionsList{ExpressionConstant{TokenNumber 1}, ExpressionConstant{TokenNumber 2}}}, "
     "FromFunction{AliasObjectAlias[AS]{w}, DatabaseObject{f}}, FromObject{AliasObjectAlias[AS]{v}, DatabaseObject{t, "
     "db}}, FromObject{DatabaseObject{u, }}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT * FROM ((SELECT 1))",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemAllColumns}, "
     "FromClause{FromGroup{FromQuery{SubSelectStatement{SubQuerySelectExpression{"
     "TMYSQLSubQuerySelectExpressionExtender, SelectItems{SelectItemExpression{ExpressionConstant{TokenNumber "
     "1}}}}}}}}}}",
     TacParseEntry::SelectStatement},
    {u"SELECT a FROM t WHERE a > 1 GROUP BY a, b WITH ROLLUP HAVING a < 2",
     "SelectStatement{SubQuerySelectExpression{TMYSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemExpression{ExpressionColumn{ObjectColumn{a}}}}, FromClause{FromObject{DatabaseObject{t}}}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, >, ExpressionConstant{TokenNumber 1}}, "
     "GroupByList{TMYSQLGroupByListExtender, ExpressionColumn{ObjectColumn{a}}, ExpressionColumn{ObjectColumn{b}}}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, <, ExpressionConstant{TokenNumber 2}}}}",
     TacParseEntry::SelectStatement},
    {u"`a``b`", "\"a`b\"", TacParseEntry::Identifier},
    {u"count", "count", TacParseEntry::Identifier},
    {u".t", "DatabaseObject{t, }", TacParseEntry::DatabaseObject},
    {u"(t1 JOIN t2 ON c)",
     "FromGroup{FromObject{DatabaseObject{t1}}, FromObject{JoinKindInner[no INNER], ExpressionColumn{ObjectColumn{c}}, "
     "DatabaseObject{t2}}}",
     TacParseEntry::FromObject},
    {u"'a' 'b'", "SelectItemExpression{ExpressionConstant{TokenString 'ab'}}", TacParseEntry::SelectItem},
    {u"_utf8mb4 'y'", "SelectItemExpression{ExpressionConstant{TokenString 'y'}}", TacParseEntry::SelectItem},
    {u"_utf8mb4 'y' AS z", "SelectItemExpression{AliasExpressionAlias[AS]{z}, ExpressionConstant{TokenString 'y'}}",
     TacParseEntry::SelectItem},
    // A word that names no character set stays a column with its alias.
    {u"_foo 'y'", "SelectItemExpression{AliasExpressionAlias{TokenString 'y'}, ExpressionColumn{ObjectColumn{_foo}}}",
     TacParseEntry::SelectItem},
    {u"a + 1 AS `b c`",
     "SelectItemExpression{AliasExpressionAlias[AS]{\"b c\"}, "
     "ExpressionOperatorBinary{ExpressionColumn{ObjectColumn{a}}, +, ExpressionConstant{TokenNumber 1}}}",
     TacParseEntry::SelectItem},
};

// The shapes pin down how operators group. Arithmetic nests in pairs from the left: "1 + 2 * 3 -
// a" has the minus at the root, the plus as its left child and the product below the plus. Chains
// of OR or AND are flat instead, so "x = 1 || y = 2 OR z" is a single ExpressionOr with three
// children, and || counts as OR. In "x NOT BETWEEN 1 AND 2 AND y = 3" the first AND belongs to
// BETWEEN and the second one joins the two conditions.
TEST(MySQLTreeShapeTest, EachFormReadsToItsNodes) {
    // One object parses all the rows, so the loop also shows that a parse is not disturbed by the
    // rows read before it.
    MySQLTrees trees;
    for (const ShapeCase& c : kShapes) {
        // The rows share the same assertion lines, so the trace is what tells which text failed.
        // It is converted to UTF-8 because the rows hold UTF-16.
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle node = trees.Parse(c.Entry, c.Text, c.Criteria);
        // The next line dereferences the node, so a missing tree has to stop here. ASSERT_TRUE
        // returns from the whole test, which means the rows after it are not run, whereas a wrong
        // shape below is reported and the loop goes on.
        ASSERT_TRUE(node);
        // The comparison also fixes where join conditions land. For "t1 JOIN t2 JOIN t3 ON c2 ON
        // c1" the first ON closes the inner join, so t3 carries c2, and t2 with t3 forms a
        // FromGroup that carries c1. Written as "(t1, t2)", a FromGroup has no join kind and no
        // condition of its own.
        EXPECT_EQ(NodeShape(*node), c.Shape);
    }
}

// The first SELECT block of a statement and its extender.
TSQLSubQuerySelectExpression& Block(const TastNodeHandle& statement, int index = 0) {
    // The index counts the parts of a UNION from 0, so index 1 is the SELECT after the first
    // UNION. This fits statements whose parts are plain SELECT blocks; a part written in
    // parentheses is a SubQueryExpressions node in the tree, which is not the type cast to here.
    // The result is a reference into the tree, so the statement handle must still hold that tree
    // while it is used.
    return NodeCast<TSQLSubQuerySelectExpression>(*NodeCast<TSQLSelectStatement>(*statement).GetItem(index));
}
// The extender is dereferenced without a null check. That relies on the parser attaching one to
// each block even when no MySQL clause is written, as the shape of a plain "SELECT 1;" shows.
// Callers therefore test the fields of the extender, not its presence.
TMYSQLSubQuerySelectExpressionExtender& Extender(const TastNodeHandle& statement, int index = 0) {
    return NodeCast<TMYSQLSubQuerySelectExpressionExtender>(*Block(statement, index).Extender);
}

// The statement handle is reused for one text after another. References taken from Extender or
// Block belong to the tree then in the handle, so the checks on them come before the next
// assignment to it.
TEST(MySQLTreeShapeTest, TheExtendersHoldTheClausesOfMySQL) {
    MySQLTrees trees;
    // Starts at the statement rule and leaves the criteria argument at its default. Parse errors
    // pass through the lambda as exceptions, which the two throwing checks in this test depend on.
    const auto read = [&](const char16_t* text) { return trees.Parse(TacParseEntry::SelectStatement, text); };

    // Options in any order and repeated set their bits; the mode stands apart.
    EXPECT_ANY_THROW(read(u"SELECT SQL_CACHE DISTINCT a FROM t"));
    // DISTINCT has to come before the option words, since the reverse order is expected to throw
    // just above. SQL_CACHE is given twice on purpose, with another option in between.
    TastNodeHandle statement = read(u"SELECT DISTINCT SQL_CACHE HIGH_PRIORITY SQL_CACHE SQL_CALC_FOUND_ROWS a FROM t");
    // The value has bits 0, 5 and 7 set, which is 1 + 32 + 128 = 161: three bits for the three
    // different options. The repeated SQL_CACHE changes nothing because setting a bit twice leaves
    // it set, where adding the value twice would have carried into the next bit. DISTINCT
    // contributes no bit, as it is stored as the select mode.
    EXPECT_EQ(Extender(statement).Options, 0b10100001);

    // INTO stands between the select list and FROM here. The text gives some of the FIELDS and
    // LINES parts and omits others, so both filled and empty members can be checked on one node.
    statement = read(u"SELECT a INTO OUTFILE 'out.txt' FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '|' LINES "
                     u"TERMINATED BY ';' FROM t");
    // The same IntoClause member holds either kind of target, an outfile node here and a dump file
    // node further down, so the cast has to match the words of the statement.
    const auto& out = NodeCast<TMYSQLSelectIntoOutfile>(*Extender(statement).IntoClause);
    // Text() returns the literal as written, with its quotes. Code that needs the bare file name
    // or separator has to strip them itself.
    EXPECT_EQ(out.FileName->Text(), u"'out.txt'");
    EXPECT_EQ(out.FieldsTerminatedBy->Text(), u"','");
    // OPTIONALLY is kept as a flag apart from the ENCLOSED BY string, so the two can be told apart
    // when the clause is used later.
    EXPECT_TRUE(out.Optionally);
    EXPECT_EQ(out.FieldsEnclosedBy->Text(), u"'|'");
    // A part that was not written stays a null pointer and is not filled with a server default.
    // Readers of this node must test for null before they use ESCAPED BY or STARTING BY.
    EXPECT_EQ(out.FieldsEscapedBy.Get(), nullptr);
    EXPECT_EQ(out.LinesStartingBy.Get(), nullptr);
    EXPECT_EQ(out.LinesTerminatedBy->Text(), u"';'");

    statement = read(u"SELECT a INTO DUMPFILE 'out.bin' FROM t");
    EXPECT_EQ(NodeCast<TMYSQLSelectIntoDumpFile>(*Extender(statement).IntoClause).FileName->Text(), u"'out.bin'");

    // The first block carries nearly every trailing clause in the order the grammar takes them,
    // and the second has only a lock. With both in one UNION the checks can show that clauses stay
    // with the block they were written in.
    statement = read(u"SELECT a FROM t GROUP BY a WITH ROLLUP ORDER BY a LIMIT 5, 10 PROCEDURE ANALYSE() FOR UPDATE "
                     u"UNION SELECT b FROM u LOCK IN SHARE MODE");
    TMYSQLSubQuerySelectExpressionExtender& first = Extender(statement);
    // The flag sits on the extender of the GROUP BY list and not on the extender of the block. The
    // shape table prints only the name of this extender, so the flag itself has to be read here.
    EXPECT_TRUE(NodeCast<TMYSQLGroupByListExtender>(*Block(statement).GroupBy->Extender).WithRollup);
    // In the comma form the first number is the offset: "LIMIT 5, 10" skips 5 rows and returns 10.
    // Mixing up the two would still parse, so the shape names both values.
    EXPECT_EQ(NodeShape(*first.LimitClause), "OffsetLimit[rows 10 offset 5]");
    // Empty brackets leave the function with its name alone and no ExpressionsList child, the same
    // as f() in the shape table.
    EXPECT_EQ(NodeShape(*first.ProcedureClause), "ExpressionFunction{QualifiedName{ANALYSE}}");
    EXPECT_EQ(first.LockMode, TMYSQLLockMode::ForUpdate);
    // Each side of the UNION has its own lock mode: FOR UPDATE stays on the first block and LOCK
    // IN SHARE MODE on the second.
    EXPECT_EQ(Extender(statement, 1).LockMode, TMYSQLLockMode::LockInShareMode);
    // The LIMIT of the first block must not leak into the second, whose pointer stays null because
    // it has no LIMIT of its own.
    EXPECT_EQ(Extender(statement, 1).LimitClause.Get(), nullptr);

    statement = read(u"SELECT a FROM t LIMIT 10 OFFSET 5");
    // The OFFSET spelling puts the row count first, yet gives the same rows 10 and offset 5 as
    // "LIMIT 5, 10". The node type differs, LimitOffset against OffsetLimit, so the tree still
    // knows which form was written.
    EXPECT_EQ(NodeShape(*Extender(statement).LimitClause), "LimitOffset[rows 10 offset 5]");
    statement = read(u"SELECT a FROM t LIMIT 2147483647");
    // 2147483647 is the largest signed 32-bit value, and it must come through unchanged as the
    // upper end of the accepted range.
    EXPECT_EQ(Extender(statement).LimitClause->RowCount, 2147483647);
    // One more than the largest signed 32-bit value is refused with a conversion error. The number
    // is neither wrapped to a negative count nor cut to the maximum.
    EXPECT_THROW(read(u"SELECT a FROM t LIMIT 2147483648"), EConvertError);

    // The introducer and the collation of a string literal.
    const TastNodeHandle condition = trees.Parse(TacParseEntry::Expression, u"x = _latin1 'x' COLLATE latin1_bin");
    // The path runs from the comparison to its right operand and then to item 0 of the constant,
    // because a constant is a list of tokens. Item 0 is the string itself: the introducer before
    // it does not take a place in that list.
    const auto& string = NodeCast<TastTokenString>(
        *NodeCast<TSQLExpressionConstant>(*NodeCast<TSQLExpressionOperatorBinary>(*condition).Right).GetItem(0));
    // The MySQL parts of the literal hang on the extender of the string token, not on the constant
    // or the comparison around it. Code that replaces the token has to carry the extender over, or
    // the character set and collation are lost.
    const auto& literal = NodeCast<TMYSQLastTokenStringExtender>(*string.Extender);
    // The token's text is the quoted literal alone, without _latin1 in front or COLLATE behind.
    // This is why the shape table shows only TokenString 'abc' for _latin1'abc'.
    EXPECT_EQ(string.Text(), u"'x'");
    // The introducer keeps its leading underscore, while the collation below is the bare name
    // without the word COLLATE.
    EXPECT_EQ(NodeShape(*literal.CharsetIntroducer), "_latin1");
    EXPECT_EQ(NodeShape(*literal.Collation), "latin1_bin");
}

// Each option word alone sets its own bit and no other.
TEST(MySQLTreeShapeTest, EachSelectOptionSetsItsOwnBit) {
    struct OptionCase {
        const char16_t* Word;
        // The numeric value of the enumerator is the position of its bit, not the mask. Reordering
        // the enumeration would move the bits and also break the literal mask checked in the test
        // above.
        TMYSQLSelectOption Option;
    };
    // The table is written by hand, so a new option is covered only once it gets a row here.
    const OptionCase cases[] = {
        {u"HIGH_PRIORITY", TMYSQLSelectOption::HighPriority},
        {u"STRAIGHT_JOIN", TMYSQLSelectOption::StraightJoin},
        {u"SQL_SMALL_RESULT", TMYSQLSelectOption::SmallResult},
        {u"SQL_BIG_RESULT", TMYSQLSelectOption::BigResult},
        {u"SQL_BUFFER_RESULT", TMYSQLSelectOption::BufferResult},
        {u"SQL_CACHE", TMYSQLSelectOption::Cache},
        {u"SQL_NO_CACHE", TMYSQLSelectOption::NoCache},
        {u"SQL_CALC_FOUND_ROWS", TMYSQLSelectOption::CalcFoundRows},
    };
    MySQLTrees trees;
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Word));
        // The word is wrapped in a std::u16string because a literal and a character pointer cannot
        // be joined with plus. The option stands directly after SELECT and is the only one in the
        // text, so any other bit that is set comes from a mix-up in the parser.
        const TastNodeHandle statement =
            trees.Parse(TacParseEntry::SelectStatement, u"SELECT " + std::u16string(c.Word) + u" a FROM t");
        // Equality is used instead of testing one bit, so an extra bit fails as well. An option
        // with enumerator value 5, for example, must give exactly 1 << 5 = 32.
        EXPECT_EQ(Extender(statement).Options, 1u << static_cast<unsigned>(c.Option));
    }
}

// Each date and user word keeps the empty brackets written after it, and gains none where none are written.
TEST(MySQLTreeShapeTest, EachDateAndUserWordKeepsItsOwnBrackets) {
    struct WordCase {
        const char16_t* Word;
        // The spelling the shape prints for the keyword, which has mixed case even though the
        // source word is in capitals: CURRENT_TIMESTAMP appears as Current_TimeStamp.
        const char* Spelling;
    };
    const WordCase cases[] = {
        {u"CURRENT_DATE", "Current_Date"},
        {u"CURRENT_TIME", "Current_Time"},
        {u"CURRENT_TIMESTAMP", "Current_TimeStamp"},
        {u"CURRENT_USER", "Current_User"},
        {u"LOCALTIME", "LocalTime"},
        {u"LOCALTIMESTAMP", "LocalTimeStamp"},
    };
    MySQLTrees trees;
    for (const WordCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Word));
        // The closing brace is left off so that both checks can build on the same start: the bare
        // word adds only the brace, and the bracketed form adds two more tokens before it.
        const std::string keyword = std::string("ExpressionConstant{TokenKeyword ") + c.Spelling;
        // For CURRENT_DATE this expects ExpressionConstant{TokenKeyword Current_Date}. The bare
        // word is thus a constant and not a column named current_date.
        EXPECT_EQ(NodeShape(*trees.Parse(TacParseEntry::Expression, c.Word)), keyword + "}");
        // With brackets the word is still a constant, and the two brackets become further tokens
        // of it: ExpressionConstant{TokenKeyword Current_Date, TokenSymbol (, TokenSymbol )}. An
        // ordinary name such as f() becomes an ExpressionFunction instead, so code looking for
        // calls will not find these words among the functions.
        EXPECT_EQ(NodeShape(*trees.Parse(TacParseEntry::Expression, std::u16string(c.Word) + u"()")),
                  keyword + ", TokenSymbol (, TokenSymbol )}");
    }
}

// The blank or comment between a function's name and its '(' is written back as a blank, and none is added:
// the server reads a built-in function only with its '(' right after the name.
TEST(MySQLTreeShapeTest, TheBlankBeforeAFunctionsArgumentsIsKept) {
    struct BlankCase {
        const char16_t* Text;
        // The expected output differs from the input in more than the blank. Keywords take their
        // fixed spelling, so MIN becomes Min, and blanks just inside the brackets are dropped.
        const char16_t* Written;
    };
    const BlankCase cases[] = {
        {u"MIN ( 89 )", u"Min (89)"},
        {u"MIN(89)", u"Min(89)"},
        {u"sum/**/(a) + f\n(b) + f(c)", u"Sum (a) + f (b) + f(c)"},
        {u"COUNT (*) + COUNT(*)", u"COUNT (*) + COUNT(*)"},
        {u"COUNT (DISTINCT a) + db.f (1)", u"Count (Distinct a) + db.f (1)"},
    };
    MySQLTrees trees;
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle tree = trees.Parse(TacParseEntry::Expression, c.Text);
        // Both the writer and the clone below dereference the tree, so the test ends here if there
        // is none.
        ASSERT_TRUE(tree);
        // The same first layout is used for the tree and for its copy, so a difference between the
        // two results can come only from the trees.
        const std::u16string written = WriteInLayout(kLayouts[0], *tree);
        EXPECT_EQ(Utf16ToUtf8(written), Utf16ToUtf8(c.Written));
        // The blank has to be part of what a node copies. If Clone left it out, the original would
        // still be written correctly and only the copy would lose it, turning "Min (89)" into
        // "Min(89)". The copy is made in the context of the same MySQLTrees object.
        const TastPtr<TastNode> copy = NodeCast<TastNode>(*tree).Clone(trees.Context);
        EXPECT_EQ(Utf16ToUtf8(WriteInLayout(kLayouts[0], *copy)), Utf16ToUtf8(c.Written));
    }
}

// This test only gathers input and leaves parsing and comparing to the shared helper. The texts
// come from the tables used for MySQL elsewhere, so a case added to one of them is covered here
// without further work.
TEST(MySQLTreeShapeTest, FullRecordsMakeTheSameTrees) {
    std::vector<GrammarCase> cases;
    for (const char16_t* text : kMySQLMainRoadTexts) cases.push_back({text, true});
    // Statement cases keep the entry rule already stored in their Grammar member, unlike the
    // expressions below.
    for (const MySQLCase& c : kMySQLStatements) cases.push_back(c.Grammar);
    for (const MySQLCase& c : kMySQLExpressions) {
        cases.push_back(c.Grammar);
        // This changes the copy just pushed, not the shared table, and so must follow the
        // push_back directly. It makes the parse start at the condition rule whatever entry the
        // copied case held.
        cases.back().Entry = TacParseEntry::SearchCondition;
    }
    MySQLTrees trees;
    // The dialect is passed along with the trees and the cases, and the call comes after the three
    // loops so that one run covers the whole list.
    ExpectTheSameTreesFromFullRecords(trees, kMySQLDialect, cases);
}

} // namespace
} // namespace velmar::test

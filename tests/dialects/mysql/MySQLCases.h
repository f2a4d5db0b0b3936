/*
 * Holds tables of MySQL texts, each with the verdict expected from the dialect's grammar and,
 * where the test server's parser disagrees, the reason. One table has whole statements, the other
 * has expressions read through the Expression entry, where a case can also be tied to one mode of
 * reading conditions. Accepted texts name decisions the parser takes on the way, so a case fixes
 * the route through the grammar as well as the verdict; renumbering a rule's alternatives
 * therefore means revising these strings. One statement, SELECT * FROM t, also has its full run of
 * decisions written out. The tables are inline, so files that include them share one definition.
 */
#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// A text of the MySQL grammar and, where the test server's parser judges it otherwise, why.
struct MySQLCase {
    // Text, verdict, then a string whose meaning depends on the verdict. For an accepted text it
    // lists decisions: Alt gives the alternative taken, Opt is 1 when the optional part is
    // present, Rep is 1 for another round and 0 on leaving. LIMIT 10 OFFSET 5, LIMIT 5, 10 and
    // LIMIT 10 thus give LimitAlt1=0, 1 and 2. For a refused text it names the token where reading
    // stops, or EOF when the text ends too early: LIMIT -1 stops at "-". An optional fourth value
    // limits the case to one mode: "> 5" is accepted under CriteriaOnly and refused at ">" under
    // FullOnly.
    GrammarCase Grammar;
    // Null means the server is expected to give the grammar's verdict, so a row with only the
    // inner braces claims agreement: LIMIT 1.5 is refused by both. A reason marks a disagreement
    // and does not alter the grammar's expected verdict, which still stands in the inner braces.
    // The verdict is for the text as a whole, so a single part can cause the difference: in
    // COUNT(*) + foo(*) the server takes the first call and rejects the second. Splitting or
    // joining such texts means deciding the reason again for each new row.
    const char* ServerDiffers = nullptr;
};

// Reasons the server's verdict differs from the grammar's.
inline constexpr const char* kServerWider = "not covered: the server reads a form the dialect's grammar does not";
// Goes with rows whose verdict is true, as kServerWider goes with rows whose verdict is false; the
// other pairing would contradict the reason's own words. A lone SELECT is an example: the grammar
// reads it with SelectItemsOpt1=0, that is with no select items, while the server wants at least
// one. When the grammar is narrowed to refuse such a text, both the verdict and this reason have
// to change, and the decision string gives way to the token where reading stops.
inline constexpr const char* kGrammarWider = "not covered: the dialect's grammar reads a form the server rejects";
// Kept apart from the two reasons above because here the answer depends on which of the two
// servers parses the text. The row that uses it casts to DATE, DATETIME and year in one
// expression; DATE and DATETIME are cast types in both servers, so year is what sets them apart.
// The grammar accepts the row, with DataTypeAlt1=0 for the plain type names. YEAR(4) has a row of
// its own under kGrammarWider, since there the length makes the server refuse it, and it takes
// DataTypeAlt1=1 instead.
inline constexpr const char* kMySQLOnly = "MySQL-only: MySQL reads it, MariaDB does not";

// SELECT * FROM t, decision by decision.
inline constexpr const char* kSelectStarTrace =
    "SubQueryExpressionAlt1=0 SelectClauseAlt1=3 SelectClauseRep2=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
    "SelectItemsRep2=0 SelectClauseOpt4=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 "
    "DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 "
    "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 "
    "SubQuerySelectExpressionOpt6=0 SubQuerySelectExpressionOpt7=0 SubQuerySelectExpressionOpt8=0 "
    "SubQueryExpressionsRep1=0 SelectStatementOpt1=0";

// Statements: the query level, the select clause, FROM and joins, the trailing clauses.
inline const MySQLCase kMySQLStatements[] = {
    {{u"SELECT * FROM t", true, "FromObjectAlt1=2"}},
    {{u"SELECT 1;", true, "SelectStatementOpt1=1"}},
    {{u"SELECT a FROM t union all SELECT b FROM u", true, "SubQueryExpressionsRep1=1 SubQueryExpressionsOpt2=1"}},
    {{u"(SELECT a FROM t) UNION (SELECT b FROM u)", true, "SubQueryExpressionAlt1=1"}},
    {{u"SELECT a FROM t ORDER BY a LIMIT 1 UNION SELECT b FROM u", true, "SubQuerySelectExpressionOpt6=1"},
     kGrammarWider},
    {{u"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1", true, "SubQuerySelectExpressionOpt5=1"}},
    {{u"SELECT a FROM t EXCEPT SELECT b FROM u", false, "SELECT"}, kServerWider},
    {{u"SELECT a FROM t INTERSECT SELECT b FROM u", false, "SELECT"}, kServerWider},
    {{u"SELECT a FROM t WHERE x = 1 || y = 2 AND NOT NOT z", true, "ExpressionAlt2=1"}},
    {{u"SELECT a FROM t WHERE x = 1 && y = 2 AND z = 3", true, "ExpressionAndAlt2=1"}},
    {{u"SELECT", true, "SelectItemsOpt1=0"}, kGrammarWider},
    {{u"SELECT FROM t", true, "SelectItemsOpt1=0"}, kGrammarWider},
    {{u"SELECT DISTINCTROW a FROM t", true, "SelectClauseAlt1=2"}},
    {{u"SELECT SQL_CACHE HIGH_PRIORITY SQL_CACHE a FROM t", true,
      "SelectClauseAlt3=5 SelectClauseRep2=1 SelectClauseAlt3=0"}},
    {{u"SELECT SQL_CALC_FOUND_ROWS STRAIGHT_JOIN SQL_SMALL_RESULT SQL_BIG_RESULT SQL_BUFFER_RESULT SQL_NO_CACHE a FROM "
      u"t",
      true, "SelectClauseAlt3=7"}},
    {{u"SELECT HIGH_PRIORITY DISTINCT a", false, "DISTINCT"}, kServerWider},
    {{u"SELECT a INTO OUTFILE 'out.txt' FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '|' LINES TERMINATED BY ';' "
      u"FROM t",
      true, "SelectClauseOpt4=1 SelectClauseAlt5=0"}},
    {{u"SELECT a INTO OUTFILE 'out.txt' LINES STARTING BY 'x' FIELDS TERMINATED BY ','", false, "FIELDS"}},
    {{u"SELECT a INTO DUMPFILE 'out.bin' FROM t", true, "SelectClauseAlt5=1"}},
    {{u"SELECT a INTO @v FROM t", false, "@v"}, kServerWider},
    {{u"SELECT a FROM t INTO OUTFILE 'x'", false, "INTO"}, kServerWider},
    {{u"SELECT a AS 'Total' FROM t", true, "SelectItemOpt3=1 ExpressionAliasAlt1=1"}},
    {{u"SELECT a `Total` FROM t", true, "SelectItemOpt3=0 ExpressionAliasAlt1=0 IdentifierAlt1=1"}},
    {{u"SELECT t.*, db.t.* FROM t", true, "SelectItemAlt1=1"}},
    // DATE, TIME and TIMESTAMP before a string make a date or time, whose alias a string after it may be.
    {{u"SELECT date '1999-01-18' '1999-01-18'", true,
      "PrimaryExpressionAlt1=1 ConstantAlt1=3 StringLiteralOpt1=1 StringIntroducerAlt1=1"}},
    {{u"SELECT time '10:00' 'a' 'b'", false, "'b'"}},
    {{u"SELECT date, t.date, date AS d FROM t", true, "IdentifierAlt1=3 KeywordIdentifierAlt1=20"}},
    {{u"SELECT count FROM t", true, "IdentifierAlt1=0"}},
    {{u"SELECT stddev FROM t", true, "IdentifierAlt1=0"}},
    {{u"SELECT select FROM t", false, "select"}},
    {{u"SELECT a FROM", true, "FromClauseOpt1=0"}, kGrammarWider},
    {{u"SELECT a FROM t1, t2", true, "JoinedTableAlt1=0"}},
    {{u"SELECT a FROM t1 JOIN t2 ON c", true, "JoinedTableAlt2=1"}},
    {{u"SELECT a FROM t1 INNER JOIN t2 ON c", true, "JoinedTableAlt3=0"}},
    {{u"SELECT a FROM t1 LEFT OUTER JOIN t2 ON c", true, "JoinedTableAlt4=0 JoinedTableOpt5=1"}},
    {{u"SELECT a FROM t1 FULL JOIN t2 ON c", true, "JoinedTableAlt4=2"}},
    {{u"SELECT a FROM t1 JOIN t2", false, "EOF"}, kServerWider},
    {{u"SELECT a FROM t1 NATURAL JOIN t2", false, "NATURAL"}, kServerWider},
    {{u"SELECT a FROM t1 JOIN t2 USING (id)", false, "USING"}, kServerWider},
    {{u"SELECT a FROM t1 STRAIGHT_JOIN t2", false, "STRAIGHT_JOIN"}, kServerWider},
    {{u"SELECT a FROM t1 CROSS JOIN t2", true, "JoinedTableAlt1=1"}},
    {{u"SELECT a FROM t1 CROSS JOIN t2 ON c", false, "ON"}, kServerWider},
    {{u"SELECT a FROM t1 JOIN t2 JOIN t3 ON c2 ON c1", true, "JoinedTableOpt6=1"}},
    {{u"SELECT a FROM (t1, t2)", true, "FromObjectAlt1=0 FromObjectAlt2=0"}},
    {{u"SELECT a FROM (t1, t2) x", false, "x"}},
    {{u"SELECT a FROM (SELECT 1) AS x", true, "FromObjectOpt3=1 ObjectAliasOpt1=1"}},
    {{u"SELECT a FROM (SELECT 1)", true, "FromObjectOpt3=0"}, kGrammarWider},
    {{u"SELECT a FROM f(1, 2) x", true, "FromObjectOpt4=1 ObjectAliasOpt1=0"}, kGrammarWider},
    {{u"SELECT a FROM db.t AS x", true, "DatabaseObjectOpt1=1 DatabaseObjectAlt2=0"}},
    {{u"SELECT * FROM ((SELECT 1))", true, "FromObjectAlt1=0 FromObjectAlt2=0 FromObjectAlt1=0 FromObjectAlt2=1"},
     kGrammarWider},
    {{u"SELECT a FROM t GROUP BY a, b WITH ROLLUP", true, "GroupByListRep1=0 GroupByListOpt2=1"}},
    {{u"SELECT a FROM t GROUP BY a WITH CUBE", false, "CUBE"}, kServerWider},
    {{u"SELECT a, b FROM t WITH ROLLUP", false, "WITH"}},
    {{u"SELECT a FROM t LIMIT 10 OFFSET 5", true, "LimitAlt1=0"}},
    {{u"SELECT a FROM t LIMIT 5, 10", true, "LimitAlt1=1"}},
    {{u"SELECT a FROM t LIMIT 10", true, "LimitAlt1=2"}},
    {{u"SELECT a FROM t LIMIT -1", false, "-"}},
    {{u"SELECT a FROM t LIMIT 1.5", false, "1.5"}},
    {{u"SELECT a FROM t LIMIT ?", false, "?"}, kServerWider},
    {{u"SELECT a FROM t LIMIT 10 OFFSET", false, "EOF"}},
    {{u"SELECT a FROM t FOR UPDATE", true, "LockModeAlt1=0"}},
    {{u"SELECT a FROM t LOCK IN SHARE MODE", true, "LockModeAlt1=1"}},
    {{u"SELECT a FROM t LIMIT 1 FOR UPDATE", true,
      "SubQuerySelectExpressionOpt6=1 LimitAlt1=2 SubQuerySelectExpressionOpt7=0 "
      "SubQuerySelectExpressionOpt8=1"}},
    {{u"SELECT a FROM t FOR UPDATE LIMIT 1", false, "LIMIT"}},
    {{u"SELECT a FROM t PROCEDURE ANALYSE()", true, "SubQuerySelectExpressionOpt7=1"}},
    {{u"SELECT a FROM t ORDER BY a DESC, b ASC HAVING a > 1", false, "HAVING"}},
    {{u"SELECT a FROM t HAVING a > 1 ORDER BY a DESC, b ASC", true, "OrderByItemAlt2=1"}},
    {{u"SELECT `a``b` FROM `my table` # note", true, "IdentifierAlt1=1"}},
    // The mended scanner: "--" before a digit is two minus signs, and a backslash keeps a quote in its string.
    {{u"SELECT a--1 FROM t WHERE a=-1 -- note", true, "UnaryExpressionAlt1=0"}},
    // Hyphens that end the text are a comment: the server reads a control character after them.
    {{u"SELECT a FROM t WHERE a = 1--", true, "ConstantAlt1=0"}},
    {{u"SELECT 'it\\'s', \"say \\\"hi\\\"\" FROM t", true, "ConstantAlt1=3"}},
    // TRUE and FALSE name no table, column or alias.
    {{u"SELECT a FROM TRUE", false, "TRUE"}},
    {{u"SELECT a AS false FROM t", false, "false"}},
    // The server takes any word after a dot for a name; the grammar only its keyword identifiers.
    {{u"SELECT t.true FROM t", false, "true"}, kServerWider},
};

// Expressions, read through the Expression entry; with FullCondition off a condition may omit its left
// operand.
inline const MySQLCase kMySQLExpressions[] = {
    {{u"x = 1 || y = 2", true, "ExpressionRep1=1 ExpressionAlt2=1"}},
    {{u"NOT NOT x", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=0 ExpressionNotAlt1=1"}},
    // NOT before a name negates the predicate; before a predicate word it belongs to the predicate.
    {{u"NOT a LIKE 'x'", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=1"}},
    {{u"NOT LIKE 'x'", false, "NOT", Mode::FullOnly}},
    {{u"a IN (1, 2, 3)", true, "PredicateAlt3=6 PredicateOpt12=0 PredicateAlt13=1"}},
    {{u"a = b = c", false, "="}, kServerWider},
    {{u"a < b BETWEEN 1 AND 2", false, "BETWEEN"}, kServerWider},
    {{u"(a = b) = c", true, "PrimaryExpressionAlt1=0"}},
    {{u"1 + 2 * 3 + (1 + 2 | 3) + (8 >> 1 - 1) + a - b - c", true, "MultiplicativeExpressionAlt2=5"}},
    {{u"a MOD 2 + a DIV 2 + a % 2 + a ^ 1 + a & 1 + a << 1", true, "MultiplicativeExpressionAlt2=3"}},
    {{u"- - 5 + ~ x", true, "UnaryExpressionAlt2=2"}},
    {{u"x <=> NULL AND x IS NOT NULL", true, "ComparisonOperatorAlt1=9"}},
    {{u"x IS TRUE", false, "TRUE"}, kServerWider},
    {{u"x not like 'a%' escape '!' OR x regexp '^a' OR x RLIKE 'b'", true, "PredicateAlt3=3 PredicateOpt7=1"}},
    {{u"a REGEXP 'x' AND b NOT RLIKE 'y' AND c NOT REGEXP 'z'", true, "PredicateOpt9=1 PredicateAlt10=1"}},
    {{u"x NOT BETWEEN 1 AND 2 AND y = 3", true, "PredicateOpt11=1"}},
    {{u"x IN (SELECT a FROM t) OR x NOT IN (1)", true, "PredicateAlt13=0"}},
    {{u"x = ANY (SELECT a FROM t)", true, "PredicateAlt5=1 QuantifiedComparisonAlt1=2"}},
    {{u"a = SOME (SELECT 1) AND b <> ANY (SELECT 1) AND c >= ALL (SELECT 1)", true, "QuantifiedComparisonAlt1=1"}},
    {{u"x > ALL (1, 2)", false, "1"}},
    {{u"EXISTS (SELECT 1)", true, "PredicateAlt1=2"}},
    {{u"x EXISTS (SELECT 1)", false, "EXISTS"}},
    {{u"x = TRUE", true,
      "ComparisonOperatorAlt1=0 PredicateAlt5=0 UnaryExpressionAlt1=1 PrimaryExpressionAlt1=1 ConstantAlt1=13",
      Mode::FullOnly}},
    {{u"a !> 1 OR a !< 1", true, "ComparisonOperatorAlt1=4"}, kGrammarWider},
    {{u"-1 + 1.5 + .5 + 0x1f + NULL", true, "ConstantAlt1=4"}},
    {{u"current_timestamp + current_timestamp() + LOCALTIME ( ) + f_version", true, "ConstantOpt4=1"}},
    {{u"{d '2001-01-01'}", true, "ConstantAlt1=5"}},
    {{u"x = _latin1'abc' AND y = DATE '2001-01-01'", true, "StringLiteralOpt1=1"}},
    {{u"_utf8'x' COLLATE utf8_bin", true, "StringIntroducerAlt1=0 StringLiteralOpt2=1"}},
    // Before a string only a character set, N right before the quote, DATE, TIME and TIMESTAMP qualify it.
    {{u"N'x' + n'y' + TIME '10:00'", true, "StringIntroducerAlt1=1"}},
    {{u"(x = N 'a')", false, "'a'"}},
    {{u"(x = x '41')", false, "'41'"}},
    {{u"(x = `_utf8` 'a')", false, "'a'"}},
    // TRUE and FALSE are the server's constants, never names.
    {{u"TRUE OR FALSE", true, "PrimaryExpressionAlt1=1 ConstantAlt1=14"}},
    {{u"t.c + .t.c + d.t.c", true, "ObjectColumnOpt1=1 ObjectColumnOpt2=1 ObjectColumnAlt3=1"}},
    {{u"a.b.c.d", false, "EOF"}},
    {{u"(SELECT 1) + (1) + ((SELECT 1))", true, "PrimaryExpressionAlt1=4"}},
    {{u"COUNT(*) + foo(*)", true, "FunctionCallAlt2=0"}, kGrammarWider},
    {{u"COUNT(DISTINCT a) + UPPER(DISTINCT a)", true, "FunctionCallOpt3=1"}, kGrammarWider},
    {{u"f() + LEFT(a, 2)", true, "FunctionCallAlt1=0"}},
    // ALL is the aggregates' own, and a function word names the server's function only with its '(' right after
    // it: after a blank it names a stored function, which takes neither '*', ALL nor a form of its own.
    {{u"COUNT(ALL a) + AVG (ALL a) + SUM (a) + Now ()", true, "PrimaryExpressionAlt1=14"}},
    {{u"STDDEV(a) + STDDEV(ALL a)", true, "PrimaryExpressionAlt1=14"}},
    {{u"COUNT (ALL a)", false, "ALL"}},
    {{u"GROUP_CONCAT(ALL a)", false, "ALL"}},
    {{u"CONCAT(ALL a)", false, "ALL"}},
    {{u"EXTRACT (YEAR FROM d)", false, "FROM"}},
    {{u"CAST (a AS SIGNED)", false, "AS"}, kServerWider},
    {{u"GROUP_CONCAT(DISTINCT a)", true, "PrimaryExpressionAlt1=3"}},
    {{u"GROUP_CONCAT(a SEPARATOR ';')", true, "PrimaryExpressionAlt1=8"}},
    {{u"GROUP_CONCAT(DISTINCT a ORDER BY b DESC SEPARATOR ';') + GROUP_CONCAT(a, b SEPARATOR '')", true,
      "GroupConcatFunctionOpt4=1"}},
    {{u"? + :p + @v", true, "PrimaryExpressionAlt1=12"}, kGrammarWider},
    {{u"extract(day from d)", true, "ExtractFieldAlt1=0"}},
    {{u"EXTRACT(WEEK FROM d)", false, "WEEK"}, kServerWider},
    {{u"CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END + CASE WHEN a > 1 THEN 1 END", true,
      "CaseExpressionAlt1=1"}},
    {{u"CASE END", false, "END"}},
    {{u"CAST(a AS CHAR)", true, "PrimaryExpressionAlt1=7"}},
    {{u"CAST(a)", true, "PrimaryExpressionAlt1=3"}, kGrammarWider},
    {{u"convert(a using utf8) + CONVERT(a, SIGNED)", true, "ConvertFunctionAlt1=1"}},
    {{u"d + INTERVAL 1 DAY + INTERVAL 2 day_hour", true, "IntervalLiteralAlt1=18"}},
    {{u"INTERVAL 1", false, "EOF"}},
    {{u"CAST(a AS UNSIGNED INT)", false, "UNSIGNED"}, kServerWider},
    {{u"CAST(a AS SIGNED)", true, "DataTypeAlt1=0"}},
    {{u"CAST(a AS varchar(20))", true, "DataTypeAlt4=11 DataTypeOpt8=1"}},
    {{u"CAST(a AS national character varying(5))", true, "DataTypeOpt5=1 DataTypeAlt6=1 DataTypeOpt7=1"},
     kGrammarWider},
    {{u"CAST(a AS decimal(10,2)) + CAST(a AS double precision)", true, "DataTypeOpt12=1"}, kGrammarWider},
    {{u"CAST(a AS tinyblob) + CAST(a AS BLOB(10))", true, "DataTypeAlt3=4"}, kGrammarWider},
    {{u"CAST(a AS ENUM('x', 'y'))", true, "DataTypeAlt2=3 DataTypeAlt13=0"}, kGrammarWider},
    {{u"CAST(a AS DATE) + CAST(a AS DATETIME) + CAST(a AS year)", true, "DataTypeAlt1=0"}, kMySQLOnly},
    {{u"CAST(a AS YEAR(4))", true, "DataTypeAlt1=1 DataTypeAlt2=1"}, kGrammarWider},
    {{u"CAST(a AS db.mytype)", true, "QualifiedNameRep1=1"}},
    {{u"> 5", true, "PredicateAlt2=0", Mode::CriteriaOnly}},
    {{u"> 5", false, ">", Mode::FullOnly}},
    {{u"= True", true, "PredicateAlt3=0 PredicateAlt4=0", Mode::CriteriaOnly}},
    {{u"IS NULL", true, "PredicateAlt3=2 PredicateOpt6=0", Mode::CriteriaOnly}},
    {{u"NOT LIKE 'a%'", true, "ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=3 PredicateOpt7=1",
      Mode::CriteriaOnly}},
};

} // namespace velmar::test

/*
 * Pairs texts with the result the PostgreSQL grammar must give for them, in one table for whole
 * statements and one for bare conditions. An accepted text comes with decisions the parser takes
 * on its way, and a refused one with the token at which it stops, so a row pins the path as well
 * as the verdict. Where the real server judges the same text otherwise, the row adds a reason. The
 * tables are inline constants, so several test sources can include them and share one array. The
 * short names for modes and entries stand ahead of the tables because the rows are built from
 * them.
 */
#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// A recognition case with PostgreSQL's own verdict on it: where the server reads the text otherwise than the
// dialect's grammar does, the reason says which construct the grammar does not cover as the server does.
struct PGSQLCase {
    // The inner braces of a row fill this member in the order text, verdict, expectation, mode,
    // entry, extent of the trace. The expectation depends on the verdict: decisions for an
    // accepted text, the stopping token as the text spells it, or EOF, for a refused one. So
    // "SELECT only FROM t" names "only" in lower case, and a refused string keeps its quotes.
    // Values left off the end take the defaults of GrammarCase. The mode comes before the entry,
    // so a condition row has to spell out the mode to reach the entry at all.
    GrammarCase Case;
    // Stands after the inner braces; a reason written inside them would initialize a member of
    // GrammarCase instead. It covers differences both ways: "SELECT * FROM a..c" is accepted here
    // and refused by the server, while "SELECT 1 LIMIT ALL" is refused here at ALL and accepted
    // there. It belongs to the row and not to the text, as LIKE 'a%' has a reason under F and none
    // under C. Rows under C carry no reason, even for "= 5", which PostgreSQL cannot read as an
    // expression on its own, so null there does not say that the server takes the text.
    const char* ServerDiffers = nullptr;
};

// For texts whose result does not depend on whether a left operand may be missing, be it
// acceptance, as for "a OR b OR c", or refusal, as for "a < b < c", which stops at its second '<'
// in either mode. The three one-letter names are visible to each source that includes this header
// inside velmar::test, so another declaration of B, F or C at that scope clashes with them. Each
// including source gets its own constant of the same value, which the inline tables may use.
constexpr Mode B = Mode::Both;
// For results that hold only when the left operand must be written. Most rows under it are
// refusals at the first token that needs an operand before it: "= 5" stops at '=', and NOTNULL at
// itself. In "a = ~ 5" the same happens further in, at the '~' where the right operand of '='
// should begin. An accepted row belongs here too when the path differs: "OPERATOR(pg_catalog.~) a"
// has to be read as a prefix operator, which its decisions ValueExpressionPrimaryAlt1=0 and
// ValueExpressionPrimaryAlt2=0 pin. A text with a different result in each mode needs a row for
// each.
constexpr Mode F = Mode::FullOnly;
// For conditions that begin without their left operand. The first alternative of the level
// concerned, such as EqualityComparisonAlt1=0 for "= 5", stands for the missing operand. It can be
// taken again inside the right operand: "= = 5" gives EqualityComparisonAlt1=0, then
// EqualityComparisonAlt2=0, then EqualityComparisonAlt1=0 once more. A leading NOT may belong to
// either level: "NOT LIKE 'x%'" shows ExpressionNotAlt1=1, which leaves the NOT to the predicate,
// whereas "NOT ILIKE 'a%'" shows 0 and then 1, so there the logical level takes it.
constexpr Mode C = Mode::CriteriaOnly;
// In a trace, Opt is 1 when the optional part is read, Rep is 1 for a further round, and Alt
// counts its branches from 0; the number before '=' is the place of the decision in its rule.
// Adding a branch ahead of others therefore shifts the expected values. The joins show what the
// numbers pin: "a JOIN b JOIN c ON b.x = c.x ON a.y = b.y" has JoinedTableOpt6=1, as the second
// join nests inside the first and takes the first ON. "a JOIN b CROSS JOIN c" nests likewise,
// leaves the outer join without its ON and stops at EOF.
constexpr TacParseEntry kStatement = TacParseEntry::SelectStatement;
// Rows from this entry also show which level claims an operator. '<' is read by the relational
// level, yet "a >= b" shows OperatorExpressionRep3=1, so '>=' is read among the general operators;
// that is why "> 5" starts with RelationalComparisonAlt1=0 and ">= 5" with
// OperatorExpressionAlt1=0. In "a BETWEEN b + 1 AND c * 2 AND d" the first AND closes the range
// and only the second counts as ExpressionAndRep1=1. The stopping token need not be the surplus
// one: a column of five parts passes, and one of six stops at EOF, not at its last dot.
constexpr TacParseEntry kCondition = TacParseEntry::SearchCondition;

// The whole decision trace of the simplest statement: 21 decisions on its 4 tokens.
inline constexpr const char* kSelectStarTrace =
    "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 SelectItemsRep2=0 "
    "SubQuerySelectExpressionAlt1=1 SubQuerySelectExpressionOpt2=1 FromClauseOpt1=1 FromObjectAlt1=2 "
    "DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 SubQuerySelectExpressionOpt3=0 "
    "SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 "
    "SelectStatementOpt2=0 SelectStatementOpt3=0 SelectStatementOpt4=0";

// Statements, query expressions, the select list and the FROM clause.
inline const PGSQLCase kPGSQLStatements[] = {
    {{u"SELECT * FROM t", true, kSelectStarTrace, B, kStatement, Trace::Whole}},
    {{u"", false, "EOF"}, "an empty text, which the server takes as no statement"},
    {{u"FOO", false, "FOO"}},
    {{u"SELECT * FROM t WHERE", false, "EOF"}},
    {{u"SELECT * FROM ((SELECT 1))", true, "FromObjectAlt1=0 FromObjectAlt2=0 FromObjectAlt1=0 FromObjectAlt2=1"},
     "a derived table without alias, which the server before version 16 refuses"},
    {{u"SELECT 1 UNION ALL SELECT 2 EXCEPT (SELECT 3 INTERSECT SELECT 4) ORDER BY 1 LIMIT 10 OFFSET 20;", true,
      "SubQueryExpressionsRep1=1 SubQueryExpressionsAlt2=0 SubQueryExpressionsOpt3=1"}},
    {{u"select 1 union select 2", true, "SubQueryExpressionsAlt2=0 SubQueryExpressionsOpt3=0"}},
    {{u"SELECT 1 OFFSET 5 LIMIT 10", false, "LIMIT"}, "OFFSET written before LIMIT"},
    {{u"(SELECT 1 LIMIT 1) UNION SELECT 2", false, "LIMIT"}, "LIMIT inside a bracketed member of a chain"},
    {{u"SELECT 1;", true, "SelectStatementOpt4=1"}},
    {{u"SELECT 1;;", false, ";"}, "empty statements after the first"},
    {{u"SELECT DISTINCT ON (a) a FROM t", false, "ON"}, "DISTINCT ON"},
    {{u"SELECT a INTO TEMP TABLE s.t FROM x", true,
      "SelectIntoClauseOpt1=1 SelectIntoClauseAlt2=1 SelectIntoClauseOpt3=1 QualifiedNameRep1=1"}},
    {{u"SELECT a INTO t FROM x", true, "SubQuerySelectExpressionAlt1=0 SelectIntoClauseOpt1=0"}},
    {{u"SELECT a FROM t ORDER BY a DESC NULLS FIRST, b", true,
      "OrderByItemOpt1=1 OrderByItemAlt2=1 OrderByItemOpt3=1 OrderByItemAlt4=0"}},
    {{u"SELECT 1 LIMIT ALL", false, "ALL"}, "LIMIT ALL"},
    {{u"SELECT 1 LIMIT 5 + 5", false, "+"}, "a LIMIT count that is an expression"},
    {{u"SELECT a FROM t GROUP BY a, b HAVING count(*) > 1", true, "GroupByListRep1=1"}},
    {{u"SELECT FROM t", true, "SelectItemsOpt1=0"}},
    {{u"SELECT * FROM", true, "FromClauseOpt1=0"}, "a FROM clause without sources"},
    {{u"SELECT a b FROM t", false, "b"}, "a select-list alias written without AS"},
    {{u"SELECT a AS b FROM t", true, "SelectItemOpt2=1"}},
    {{u"SELECT t.* FROM s.t", true, "SelectItemAlt1=1"}},
    {{u"SELECT * FROM a.b.c.d", true, "DatabaseObjectOpt1=1 DatabaseObjectOpt2=1 DatabaseObjectOpt3=1"},
     "an object name of four parts"},
    {{u"SELECT * FROM a..c", true, "DatabaseObjectOpt2=1 DatabaseObjectOpt3=0 DatabaseObjectAlt5=0"},
     "an empty part in an object name"},
    {{u"SELECT * FROM a.b.c.d.e", false, "."}},
    {{u"SELECT * FROM t x", true, "FromObjectOpt5=1 ObjectAliasOpt1=0"}},
    {{u"SELECT * FROM t AS x", true, "FromObjectOpt5=1 ObjectAliasOpt1=1"}},
    {{u"SELECT * FROM f(1, 2) x", true, "FromObjectAlt1=1"}},
    {{u"SELECT * FROM f()", true, "ExpressionsListOpt1=0"}},
    {{u"SELECT * FROM (SELECT 1) AS q", true, "FromObjectOpt3=1 ObjectAliasOpt1=1"}},
    {{u"SELECT * FROM ONLY t", true, "FromObjectAlt1=3 FromObjectAlt6=0"}},
    {{u"SELECT * FROM ONLY (s.t) AS x, only t y", true, "FromObjectAlt1=3 FromObjectAlt6=1"}},
    {{u"SELECT * FROM t * x, s.t *", true, "FromObjectAlt1=4 DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt8=1"}},
    {{u"SELECT * FROM ONLY t *", false, "*"}},
    {{u"SELECT * FROM ONLY", false, "EOF"}},
    {{u"SELECT * FROM ONLY (t) *", false, "*"}},
    {{u"SELECT only FROM t", false, "only"}},
    {{u"SELECT * FROM current_date, localtime AS l", true,
      "FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0"}},
    {{u"SELECT * FROM (a JOIN b ON c) x", false, "x"}, "an alias on a bracketed join"},
    {{u"SELECT * FROM a, b CROSS JOIN c", true, "JoinedTableAlt1=0"}},
    {{u"SELECT * FROM a LEFT OUTER JOIN b ON a.x = b.x", true, "JoinedTableAlt4=0 JoinedTableOpt5=1"}},
    {{u"SELECT * FROM a RIGHT JOIN b ON x FULL JOIN c ON y INNER JOIN d ON z", true, "JoinedTableAlt3=0"}},
    {{u"SELECT * FROM a JOIN b JOIN c ON b.x = c.x ON a.y = b.y", true, "JoinedTableOpt6=1"}},
    {{u"SELECT * FROM a JOIN b", false, "EOF"}},
    {{u"SELECT * FROM a JOIN b CROSS JOIN c ON x", true, "JoinedTableOpt6=1 JoinedTableAlt1=1"}},
    {{u"SELECT * FROM a JOIN b CROSS JOIN c", false, "EOF"}},
    {{u"SELECT * FROM a JOIN b ON x CROSS JOIN c", true, "JoinedTableOpt6=0"}},
    {{u"SELECT $1, $2::int FROM t WHERE a = $3", true, "ValueExpressionPrimaryAlt1=3"}},
};

// Conditions and expressions, read through the SearchCondition entry pair.
inline const PGSQLCase kPGSQLConditions[] = {
    // Logical levels.
    {{u"a OR b OR c", true, "SearchConditionRep1=1", B, kCondition}},
    {{u"a AND b OR c AND d", true, "ExpressionAndRep1=1", B, kCondition}},
    {{u"NOT NOT a", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=0 ExpressionNotAlt1=1", B, kCondition}},
    {{u"NOT LIKE 'x%'", true, "ExpressionNotAlt1=1", C, kCondition}},
    // Comparisons and predicates.
    {{u"a = b = c", true, "EqualityComparisonOpt3=1", B, kCondition}, "a chain of '=' comparisons"},
    {{u"a < b = c", true, "RelationalComparisonAlt5=1 RelationalComparisonAlt6=0", B, kCondition},
     "'<' within an '=' comparison"},
    {{u"a < b < c", false, "<", B, kCondition}},
    {{u"a <= b = c", true, "EqualityComparisonOpt3=1", B, kCondition}, "'<=' within an '=' comparison"},
    {{u"a NOT BETWEEN 1 AND 10", true, "BetweenPredicateRep3=1 BetweenPredicateOpt4=1", B, kCondition}},
    {{u"a BETWEEN b + 1 AND c * 2 AND d", true, "ExpressionAndRep1=1", B, kCondition}},
    {{u"a IN (1, 2, 3)", true, "InPredicateRep4=1 InPredicateOpt5=0 InPredicateAlt6=1", B, kCondition}},
    {{u"a NOT IN (SELECT b FROM t)", true, "InPredicateOpt5=1 InPredicateAlt6=0", B, kCondition}},
    {{u"a NOT IN (1) IN (2)", true, "InPredicateRep4=1", B, kCondition}},
    {{u"x IN (a = 1, b OR c)", true, "InValueListRep1=1", B, kCondition}},
    {{u"a LIKE 'x!%' ESCAPE '!'", true, "LikePredicateOpt4=1", B, kCondition}},
    {{u"a not ilike 'x'", true, "LikePredicateOpt2=1 LikePredicateAlt3=1", B, kCondition}},
    {{u"a SIMILAR TO 'x'", true, "LikePredicateAlt3=2", B, kCondition}},
    {{u"a || b LIKE c || d", true, "LikePredicateAlt3=0", B, kCondition}},
    {{u"a LIKE b LIKE c", false, "LIKE", B, kCondition}},
    {{u"(a, b) OVERLAPS (c, d)", true, "PredicateAlt1=1", B, kCondition}},
    {{u"a IN (1, 2) = TRUE", true, "EqualityComparisonOpt3=1", B, kCondition}},
    {{u"= 5", true, "EqualityComparisonAlt1=0", C, kCondition}},
    {{u"= 5", false, "=", F, kCondition}},
    {{u"> 5", true, "RelationalComparisonAlt1=0", C, kCondition}},
    {{u"BETWEEN 1 AND 5", true, "BetweenPredicateAlt1=0", C, kCondition}},
    {{u"LIKE 'a%'", true, "LikePredicateAlt1=0", C, kCondition}},
    {{u"LIKE 'a%'", false, "LIKE", F, kCondition},
     "a type name before a string, which the server reads as a typed literal"},
    {{u"IN (1, 2)", true, "InPredicateAlt1=0", C, kCondition}},
    // Both readings of a NOT before ILIKE complete; the NOT of the logical level, tried first, wins.
    {{u"NOT ILIKE 'a%'", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1", C, kCondition}},
    {{u"= = 5", true, "EqualityComparisonAlt1=0 EqualityComparisonAlt2=0 EqualityComparisonAlt1=0", C, kCondition}},
    {{u"= ANY (SELECT b FROM t)", true, "EqualityComparisonAlt2=1", C, kCondition}},
    // Operator expressions.
    {{u"a || b || c", true, "OperatorExpressionRep3=1 OperatorAlt1=0 OperatorExpressionAlt4=0", B, kCondition}},
    {{u"2 ^ 3 ^ 2 * -a % 4 - 1", true, "ExponentExpressionRep1=1", B, kCondition}},
    {{u"- - a", true, "SignedExpressionAlt1=0 SignedExpressionAlt2=0 SignedExpressionAlt1=0", B, kCondition}},
    {{u"a >= b", true, "OperatorExpressionRep3=1", B, kCondition}},
    {{u"a !", true, "OperatorExpressionRep5=1", B, kCondition}, "a postfix operator, which the server no longer has"},
    {{u"a ! b", true, "OperatorExpressionRep3=1", B, kCondition}},
    {{u"a OPERATOR(myschema.===) b", true, "OperatorAlt1=1 OperatorOpt2=1", B, kCondition}},
    {{u"a OPERATOR(+) b", false, "+", B, kCondition}, "OPERATOR() around '+' or '='"},
    {{u"a ISNULL", true, "IsNullTestRep2=1", B, kCondition}},
    {{u"a ISNULL NOTNULL", true, "NotNullTestRep2=1", B, kCondition}},
    {{u"a NOTNULL ISNULL", false, "ISNULL", B, kCondition}, "ISNULL after NOTNULL"},
    {{u"a IS NOT NULL", true, "IsTestRep4=1 IsTestOpt5=1 IsTestAlt6=2", B, kCondition}},
    {{u"a IS UNKNOWN", true, "IsTestAlt6=3", B, kCondition}},
    {{u"a IS NOT NULL IS TRUE", true, "IsTestAlt6=2 IsTestRep4=1 IsTestOpt5=0 IsTestAlt6=0", B, kCondition}},
    {{u"a NOT NULL", false, "NULL", B, kCondition}},
    {{u"a IS DISTINCT FROM b", false, "DISTINCT", B, kCondition}, "IS DISTINCT FROM"},
    {{u"a[1][2:3]", true, "ArraySelectionOpt2=0 ArraySelectionRep1=1", B, kCondition}},
    {{u"a[1:]", false, "]", B, kCondition}, "an array slice without upper bound"},
    {{u"x::numeric(10,2)::text", true, "CastOperatorExpressionRep1=1", B, kCondition}},
    {{u"(x)::int", true, "ValueExpressionPrimaryAlt1=1", B, kCondition}},
    {{u"a = ANY (SELECT b FROM t)", true, "QuantifiedComparisonAlt1=2 QuantifiedComparisonAlt2=1", B, kCondition}},
    {{u"a = ALL (arr) AND a + SOME (x)", true, "QuantifiedComparisonAlt1=1", B, kCondition}},
    {{u"IS NOT TRUE", true, "IsTestAlt1=0", C, kCondition}},
    {{u"ISNULL", true, "IsNullTestAlt1=0", C, kCondition}},
    {{u"NOTNULL", true, "NotNullTestAlt1=0", C, kCondition}},
    {{u"NOTNULL", false, "NOTNULL", F, kCondition}},
    {{u">= 5", true, "OperatorExpressionAlt1=0", C, kCondition}},
    {{u"~ 5", false, "~", F, kCondition}, "a comparison operator's text as a prefix operator where an operand begins"},
    {{u"a = ~ 5", false, "~", F, kCondition},
     "a comparison operator's text as a prefix operator where an operand begins"},
    {{u"a + ~ 5", true, "ValueExpressionPrimaryAlt2=0", B, kCondition}},
    // Primary expressions.
    {{u"count(*) + foo(*) + count(DISTINCT a) + now() + a.b(1) + sum", true, "FunctionCallAlt1=0", B, kCondition}},
    {{u"(a).b.c", true, "ValueExpressionPrimaryRep3=1", B, kCondition}},
    {{u"((SELECT 1))", true, "ValueExpressionPrimaryAlt1=1", B, kCondition}},
    {{u"EXISTS (SELECT 1)", true, "ValueExpressionPrimaryAlt1=10", B, kCondition}},
    {{u"$ 2", true, "ValueExpressionPrimaryAlt1=3", B, kCondition}, "a blank between '$' and its number"},
    {{u"? + ? 3", true, "ValueExpressionPrimaryOpt5=1", B, kCondition}},
    {{u":a + :1", true, "ValueExpressionPrimaryAlt6=1", B, kCondition}, "':' parameters"},
    {{u"CASE WHEN a THEN 1 WHEN b THEN 2 ELSE 3 END", true, "CaseExpressionOpt1=0", B, kCondition}},
    {{u"CASE x WHEN 1 THEN 2 END", true, "CaseExpressionOpt1=1", B, kCondition}},
    {{u"CASE x END", false, "END", B, kCondition}},
    {{u"extract(year FROM d) + EXTRACT(TIMEZONE_HOUR FROM t) + char_length(s)", true, "ExtractFieldAlt1=1", B,
      kCondition}},
    {{u"CAST(a AS int)", true, "ValueExpressionPrimaryAlt1=8", B, kCondition}},
    {{u"OPERATOR(pg_catalog.~) a", true, "ValueExpressionPrimaryAlt1=0 ValueExpressionPrimaryAlt2=0", F, kCondition}},
    // Names, data types and literals.
    {{u"CAST(x AS TIME)", true, "DataTypeAlt1=1 DataTypeAlt2=0 DataTypeAlt3=31", B, kCondition}},
    {{u"CAST(x AS TIME(3) WITH TIME ZONE)", true, "DataTypeAlt2=3 DataTypeAlt12=0", B, kCondition}},
    {{u"x::TIMESTAMP WITHOUT TIME ZONE", true, "DataTypeAlt15=0", B, kCondition}},
    {{u"x::character varying(20) || x::double precision || x::cidr", true, "DataTypeAlt3=14", B, kCondition}},
    {{u"x::numeric(10, 2)", true, "DataTypeAlt9=1 DataTypeOpt10=1 DataTypeOpt11=1", B, kCondition}},
    {{u"x::BINARY VARYING(8)", true, "DataTypeAlt4=10", B, kCondition}, "BINARY VARYING"},
    {{u"x::int4range || x::name || x::s.t", true, "DataTypeAlt1=0", B, kCondition}},
    {{u"x::date", true, "DataTypeAlt3=13", B, kCondition}},
    {{u"a.b.c.d.e", true, "ColumnReferenceOpt1=1", B, kCondition}},
    {{u".t.c", true, "ValueExpressionPrimaryAlt2=9", B, kCondition}, "a column name with an empty first part"},
    {{u"a.b.c.d.e.f", false, "EOF", B, kCondition}, "a column name of six parts"},
    {{u"count + name + type + data", true, "NonReservedWordAlt1=54", B, kCondition}},
    {{u"year", false, "year", B, kCondition}, "a keyword of this grammar that the server takes as a name"},
    {{u"\"year\" + \"a\"\"b\" + Foo", true, "IdentifierAlt1=1", B, kCondition}},
    {{u"INTERVAL '1 day'", true, "IntervalLiteralOpt1=0 CharacterStringLiteralAlt1=0 IntervalLiteralOpt3=0", B,
      kCondition}},
    {{u"INTERVAL '1' DAY TO SECOND(3)", true, "IntervalQualifierAlt1=0", B, kCondition}},
    {{u"INTERVAL -'1' DAY", true, "IntervalLiteralOpt1=1", B, kCondition}, "a sign between INTERVAL and its string"},
    {{u"INTERVAL '1' SECOND(2, 3)", true, "SingleDatetimeFieldOpt4=1", B, kCondition}, "two precisions of SECOND"},
    {{u"b'0101' || x'ff' || E'a' || U&'a' || 'a' || 1.5 || NULL || TRUE", true, "LiteralAlt1=5", B, kCondition}},
    {{u"0x'ff'", true, "LiteralAlt1=6", B, kCondition}, "a hexadecimal string written after 0x"},
    // A type's name before a string is a value of that type; INTERVAL alone before one stays the interval literal.
    {{u"a > TEXT 'M' AND b > DATE '2000-01-01'", true, "LiteralAlt1=9 DataTypeAlt1=1 DataTypeAlt2=0 DataTypeAlt3=30", B,
      kCondition}},
    {{u"int4 '5' + s.mytype '6' + MyType 'x'", true, "LiteralAlt1=9 DataTypeAlt1=0", B, kCondition}},
    {{u"INTERVAL(3) '1 day' + DOUBLE PRECISION '1.5'", true, "LiteralAlt1=9 DataTypeAlt1=1 DataTypeAlt2=1", B,
      kCondition}},
    {{u"TIMESTAMP(3) WITH TIME ZONE '2020-01-01 10:00+02' || varchar E'a' || text U&'b'", true,
      "LiteralAlt1=9 DataTypeAlt1=1 DataTypeAlt2=3", B, kCondition}},
    {{u"> TEXT 'M'", true, "RelationalComparisonAlt1=0", C, kCondition}},
    {{u"DATE '2000-01-01' '2000-01-02'", false, "'2000-01-02'", B, kCondition}},
    {{u"x::text 'M'", false, "'M'", B, kCondition}},
    {{u"INTERVAL(3) '1' DAY", false, "DAY", B, kCondition}},
    {{u"a.", false, "EOF", B, kCondition}},
};

} // namespace velmar::test

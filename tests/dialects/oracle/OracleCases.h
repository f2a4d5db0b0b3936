/*
 * Tables of Oracle SQL with the outcome expected from the parser: accepted with certain grammar
 * decisions, or refused at a certain token. The groups are texts that read alike in every version,
 * conditions for a criteria cell, forms that depend on the server version, and forms the newest
 * version refuses too. A trace lists decisions in reading order, either as a piece or, when marked
 * Whole, from first to last. A refusing token is spelled as in the text, so SELECT select FROM t
 * names the lower-case word, and a text that ends too early names EOF.
 */
#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// The parser numbers of Oracle 7, 8, 9 and 10 (Oracle 11 reads as 10).
inline constexpr int kOracleVersions[] = {7, 8, 9, 10};

// All decisions for SELECT * FROM t, in the order they are made. An Alt entry gives the
// alternative taken, counted from 0: SelectClauseAlt1 is 0 without a word after SELECT, 1 for ALL,
// 2 for DISTINCT and 3 for UNIQUE. An Opt entry is 1 when the optional part is there, and a Rep
// entry is 1 for another round. So SelectItemsRep2=0 ends the list after the star, and the closing
// zeros are the absent clauses, down to SelectStatementOpt5 for the terminator. A new decision in
// the grammar along this path changes the string.
inline constexpr const char* kOracleSelectStarTrace =
    "SelectStatementAlt1=0 SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
    "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=1 FromSourceAlt1=2 "
    "DatabaseObjectRep1=0 IdentifierAlt1=0 DatabaseObjectOpt2=0 FromSourceOpt4=0 FromSourceOpt5=0 FromObjectOpt2=0 "
    "FromItemsRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionAlt3=0 SubQuerySelectExpressionOpt4=0 "
    "SubQuerySelectExpressionOpt5=0 SubQuerySelectExpressionOpt6=0 SubQueryExpressionsRep1=0 SelectStatementOpt2=0 "
    "SelectStatementOpt3=0 SelectStatementOpt4=0 SelectStatementOpt5=0";

// Texts of the Oracle grammar that no server version changes, with the decisions that read them or the token that
// stops them.
inline const GrammarCase kOracleStatements[] = {
    {u"SELECT * FROM t", true, kOracleSelectStarTrace, Mode::Both, TacParseEntry::SelectStatement, Trace::Whole},
    // The statement: the set-operator chain, ORDER [SIBLINGS] BY, FOR UPDATE, the restriction and one terminator.
    {u"SELECT a FROM t;", true, "SelectStatementOpt5=1 SelectStatementAlt6=0"},
    {u"SELECT a FROM t /", true, "SelectStatementOpt5=1 SelectStatementAlt6=1"},
    {u"SELECT a FROM t; /", false, "/"},
    {u"SELECT a FROM t UNION ALL SELECT b FROM u MINUS (SELECT c FROM v)", true,
     "SubQueryExpressionsRep1=1 SubQueryExpressionsAlt2=0 SubQueryExpressionsOpt3=1"},
    {u"SELECT a FROM t UNION SELECT b FROM u INTERSECT SELECT c FROM v MINUS (SELECT c FROM v)", true,
     "SubQueryExpressionsRep1=1 SubQueryExpressionsAlt2=2 SubQueryExpressionAlt1=1"},
    {u"SELECT a FROM t EXCEPT SELECT b FROM u", false, "SELECT"},
    {u"SELECT a FROM t ORDER SIBLINGS BY a DESC NULLS LAST, b NULLS FIRST", true,
     "OrderByItemOpt1=1 OrderByItemAlt2=1 OrderByItemOpt3=1 OrderByItemAlt4=1"},
    {u"SELECT a FROM t ORDER BY a NULLS", false, "EOF"},
    {u"SELECT a FROM t FOR UPDATE OF t.a, b NOWAIT", true,
     "ForUpdateClauseRep2=0 ForUpdateClauseOpt3=1 ForUpdateClauseAlt4=0"},
    {u"SELECT a FROM t FOR UPDATE", true, "SelectStatementOpt3=1 ForUpdateClauseOpt1=0 ForUpdateClauseOpt3=0"},
    {u"SELECT a FROM t WITH READ ONLY", true, "SelectStatementOpt4=1 SubQueryRestrictionClauseAlt1=0"},
    {u"SELECT a FROM t ORDER BY a WITH CHECK OPTION", true,
     "SubQueryRestrictionClauseAlt1=1 SubQueryRestrictionClauseOpt2=0"},
    {u"SELECT a FROM t WITH CHECK OPTION CONSTRAINT c1 > 0", true, "SubQueryRestrictionClauseOpt2=1"},
    {u"SELECT a FROM t WITH CHECK OPTION CONSTRAINT c1", false, "EOF"},
    {u"SELECT a FROM t WITH READ ONLY ORDER BY a", false, "ORDER"},
    // The SELECT block.
    {u"SELECT UNIQUE a FROM t", true, "SelectClauseAlt1=3"},
    {u"SELECT ALL a FROM t", true, "SelectClauseAlt1=1"},
    {u"SELECT FROM t", true, "SelectClauseAlt1=0 SelectItemsOpt1=0 SubQuerySelectExpressionOpt1=1"},
    {u"SELECT * FROM", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM t WHERE a = 1 GROUP BY a, b HAVING COUNT(*) > 1", true,
     "SubQuerySelectExpressionAlt3=0 SubQuerySelectExpressionOpt4=1"},
    {u"SELECT a FROM t HAVING a > 1 GROUP BY a", false, "GROUP"},
    {u"SELECT a FROM t GROUP BY ROLLUP(a, b)", true, "KeywordIdentifierAlt1=29"},
    // Names: the keywords that may stand for a name, in the order of their decisions; others are reserved.
    {u"SELECT count, year, model, seed, true, xml FROM t", true,
     "IdentifierAlt1=2 KeywordIdentifierAlt1=49 ObjectColumnOpt3=0"},
    {u"SELECT a FROM rowid", true, "IdentifierAlt1=2 KeywordIdentifierAlt1=58"},
    {u"SELECT select FROM t", false, "select"},
    {u"SELECT type FROM t", false, "type"},
    {u"SELECT date FROM t", false, "FROM"},
    {u"SELECT \"date\", \"My Col\" FROM \"t\"", true, "IdentifierAlt1=1"},
    {u"SELECT a.b.c FROM t", true, "ObjectColumnRep1=1 IdentifierAlt1=0 ObjectColumnRep1=1"},
    {u"SELECT a..b FROM t", false, "."},
    {u"SELECT a. FROM t", false, "FROM"},
    {u"SELECT a FROM t@lnk, u@db.x@y", true,
     "DatabaseObjectOpt2=1 QualifiedNameRep1=1 IdentifierAlt1=0 QualifiedNameRep1=0 IdentifierAlt1=0 "
     "QualifiedNameOpt2=1"},
    {u"SELECT a FROM t@", false, "EOF"},
    // CONNECT_BY_ROOT is the server's operator, never a column with an alias.
    {u"SELECT CONNECT_BY_ROOT x FROM t", false, "x"},
    {u"SELECT connect_by_root FROM t", false, "FROM"},
    {u"SELECT t.connect_by_root, \"CONNECT_BY_ROOT\" x FROM t", true, "ObjectColumnRep1=1"},
    // Column references, the database link and the outer-join marker.
    {u"SELECT a FROM t WHERE a.x = b.x(+) AND a.x(+) = b.x AND a.x = b.x (+ )", true, "ObjectColumnOpt4=1"},
    {u"SELECT a FROM t WHERE a.x (+) (+) = 1", false, "("},
    {u"SELECT a FROM t WHERE owner.tab.col@lnk(+) = 1", true,
     "ObjectColumnRep1=0 ObjectColumnAlt2=0 IdentifierAlt1=0 ObjectColumnOpt3=1 QualifiedNameRep1=0 IdentifierAlt1=0 "
     "QualifiedNameOpt2=0 ObjectColumnOpt4=1"},
    {u"SELECT a FROM t WHERE ROWNUM < 10 AND t.ROWNUM < 10", true, "ObjectColumnAlt2=1"},
    {u"SELECT rownum.a FROM t", false, "."},
    // Predicates.
    {u"SELECT a FROM t WHERE a IS NOT NAN AND b IS EMPTY AND c IS NOT NULL", true, "PredicateAlt3=3 PredicateOpt7=1"},
    {u"SELECT a FROM t WHERE a IS EMPTY", true, "PredicateAlt3=4 PredicateOpt8=0"},
    {u"SELECT a FROM t WHERE a IS OF TYPE (ONLY t1, t2)", true,
     "PredicateAlt3=5 PredicateOpt9=0 PredicateOpt10=1 TypeListItemOpt1=1 DataTypeAlt1=0"},
    {u"SELECT a FROM t WHERE a IS NOT OF (t1)", true, "PredicateOpt9=1 PredicateOpt10=0"},
    {u"SELECT a FROM t WHERE a IS OF (ONLY)", false, ")"},
    {u"SELECT a FROM t WHERE a LIKE 'x!%' ESCAPE '!'", true, "PredicateAlt3=6 PredicateOpt12=0"},
    {u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 2", true, "PredicateAlt3=7 PredicateOpt14=1"},
    {u"SELECT a FROM t WHERE a NOT IN (SELECT b FROM u)", true, "PredicateAlt3=8 PredicateOpt15=1 PredicateAlt16=0"},
    {u"SELECT a FROM t WHERE a IN (1, 2)", true, "PredicateOpt15=0 PredicateAlt16=1"},
    {u"SELECT a FROM t WHERE a IN ((SELECT b FROM u))", true, "PredicateAlt16=0"},
    {u"SELECT a FROM t WHERE a = SOME (SELECT b FROM u)", true,
     "PredicateAlt5=1 QuantifiedComparisonAlt1=1 QuantifiedComparisonAlt2=0"},
    {u"SELECT a FROM t WHERE a = ANY (1, 2)", true,
     "PredicateAlt5=1 QuantifiedComparisonAlt1=2 QuantifiedComparisonAlt2=1"},
    // ALL before a list is a call of a function named All, which comes first; before a query it quantifies.
    {u"SELECT a FROM t WHERE a > ALL (1, 2)", true,
     "PredicateAlt5=0 UnaryExpressionAlt1=1 PrimaryExpressionAlt1=4 FunctionCallAlt1=0 FunctionKeywordNameAlt1=0"},
    {u"SELECT a FROM t WHERE a > ALL (SELECT b FROM u)", true, "PredicateAlt5=1 QuantifiedComparisonAlt1=0"},
    {u"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM dual)", true, "PredicateAlt1=2"},
    {u"SELECT a FROM t WHERE NOT EXISTS (SELECT 1 FROM dual)", true,
     "NotConditionAlt1=0 NotConditionAlt1=1 PredicateAlt1=2"},
    {u"SELECT a FROM t WHERE NOT NOT a = 1", true, "NotConditionAlt1=0 NotConditionAlt1=0 NotConditionAlt1=1"},
    {u"SELECT a FROM t WHERE a !> 3 AND a !< 3 AND a != 3 AND a <> 3", true, "ComparisonOperatorAlt1=4"},
    {u"SELECT a FROM t WHERE (a = 1 OR b = 2) AND (a + b) > 3", true,
     "PredicateAlt1=0 NotConditionAlt1=1 PredicateAlt1=1"},
    {u"SELECT a FROM t WHERE a = TRUE", true, "PredicateAlt3=1 ComparisonOperatorAlt1=0 PredicateAlt5=0",
     Mode::FullOnly},
    {u"SELECT a FROM t WHERE a = TRUE", true, "PredicateAlt3=0 PredicateAlt4=0 AndConditionRep1=0", Mode::CriteriaOnly},
    {u"SELECT a FROM t WHERE > 5", false, ">", Mode::FullOnly},
    {u"SELECT a FROM t WHERE a", false, "EOF"},
    // Primary expressions and constants.
    {u"SELECT (a), (a, b), (SELECT 1 FROM dual) FROM t", true,
     "PrimaryExpressionAlt1=0 UnaryExpressionAlt1=1 PrimaryExpressionAlt1=3"},
    {u"SELECT (a, b) FROM t", true, "PrimaryExpressionAlt1=1 UnaryExpressionAlt1=1 PrimaryExpressionAlt1=3"},
    {u"SELECT (SELECT 1 FROM dual) FROM t", true, "PrimaryExpressionAlt1=5"},
    {u"SELECT () FROM t", false, ")"},
    {u"SELECT (a, ) FROM t", false, ")"},
    {u"SELECT rowid FROM t", true, "PrimaryExpressionAlt1=2 ConstantAlt1=10"},
    {u"SELECT LEVEL, SYSDATE, UID, USER, NULL, 0x1F, {d '2001-01-01'}, 1.5, 2D FROM t", true, "ConstantAlt1=11"},
    {u"SELECT t.level FROM t", false, "level"},
    {u"SELECT N'abc' FROM t", false, "N'abc'"},
    {u"SELECT q'[it's]' FROM t", true, "ConstantAlt1=3"},
    {u"SELECT 1.5f FROM t", true, "PrimaryExpressionAlt1=2 ConstantAlt1=1"},
    {u"SELECT - - 5, + -x FROM t", true,
     "UnaryExpressionAlt1=0 UnaryExpressionAlt2=0 UnaryExpressionAlt1=0 UnaryExpressionAlt2=0"},
    {u"SELECT a || b + c * d / e - f FROM t", true, "AdditiveExpressionRep1=1 AdditiveExpressionAlt2=2"},
    {u"SELECT INTERVAL '5' DAY FROM t", true, "ConstantAlt1=6 IntervalLiteralOpt1=0 IntervalQualifierAlt1=1"},
    {u"SELECT INTERVAL - '1-2' YEAR TO MONTH FROM t", true,
     "IntervalLiteralOpt1=1 IntervalLiteralAlt2=1 IntervalQualifierAlt1=0"},
    {u"SELECT INTERVAL '10' SECOND(2,3) FROM t", true, "IntervalSingleFieldAlt1=1 IntervalSingleFieldOpt3=1"},
    {u"SELECT INTERVAL 5 DAY FROM t", false, "5"},
    {u"SELECT DATE '2001-02-03', TIMESTAMP '2001-02-03 10:00:00.5' FROM t", true,
     "PrimaryExpressionAlt1=2 ConstantAlt1=12 ConstantAlt2=0"},
    {u"SELECT a FROM t WHERE d > DATE '2001-02-03' OR ts < timestamp '2001-02-03 10:00:00'", true,
     "ConstantAlt1=12 ConstantAlt2=1"},
    {u"SELECT ?, :x, &name, &\"a b\" FROM t", true, "PrimaryExpressionAlt1=11"},
    {u"SELECT a FROM t WHERE id = :x AND b = &c", true, "PrimaryExpressionAlt1=12"},
    {u"SELECT a FROM t WHERE a = PRIOR b + 1", true, "PrimaryExpressionAlt1=14"},
    // Calls, analytic calls and the special forms.
    {u"SELECT COUNT(*), COUNT(DISTINCT x), SUM(ALL x), f(), MAX(DISTINCT) FROM t", true, "FunctionCallAlt2=0"},
    {u"SELECT COUNT(DISTINCT x) FROM t", true, "FunctionCallAlt2=1 FunctionCallOpt3=1 FunctionCallAlt4=1"},
    {u"SELECT f() FROM t", true, "FunctionCallAlt2=1 FunctionCallOpt3=0 FunctionArgumentsOpt1=0"},
    {u"SELECT COUNT(DISTINCT(x)) FROM t", true, "FunctionCallOpt3=1 FunctionCallAlt4=1"},
    {u"SELECT DISTINCT(x) FROM t", true, "SelectClauseAlt1=2 SelectItemsOpt1=1 SelectItemAlt1=2"},
    {u"SELECT SUM(x) OVER () FROM t", true,
     "PrimaryExpressionAlt1=6 FunctionCallAlt1=1 QualifiedNameRep1=0 IdentifierAlt1=2 KeywordIdentifierAlt1=48"},
    {u"SELECT rank() OVER (PARTITION BY a, b ORDER BY c ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) FROM t", true,
     "AnalyticFunctionOpt4=1 AnalyticFunctionAlt5=0 AnalyticFunctionAlt6=0 WindowFrameBoundAlt1=1 "
     "WindowFrameBoundAlt2=0 WindowFrameBoundAlt3=0 WindowFrameBoundAlt1=0"},
    {u"SELECT f(x) OVER (ORDER BY c RANGE 5 PRECEDING) FROM t", true,
     "AnalyticFunctionAlt5=1 AnalyticFunctionAlt6=1 WindowFrameBoundAlt1=1 WindowFrameBoundAlt2=1"},
    {u"SELECT f(x) OVER (ROWS UNBOUNDED PRECEDING) FROM t", false, "ROWS"},
    {u"SELECT f(x) OVER (ORDER BY c PARTITION BY a) FROM t", false, "PARTITION"},
    {u"SELECT MAX(a) KEEP (DENSE_RANK FIRST ORDER BY b) FROM t", false, "("},
    {u"SELECT CASE x WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END FROM t", true,
     "CaseExpressionAlt1=0 UnaryExpressionAlt1=1 PrimaryExpressionAlt1=3"},
    {u"SELECT CASE WHEN x = 1 THEN 'a' END FROM t", true, "CaseExpressionAlt1=1"},
    {u"SELECT CASE END FROM t", false, "END"},
    {u"SELECT CASE x END FROM t", false, "END"},
    {u"SELECT CAST(MULTISET(SELECT a FROM t) AS tab_type) FROM t", true, "CastExpressionAlt1=1"},
    {u"SELECT SUBSTRING(s FROM 2 FOR 3), SUBSTRING(s FROM 2) FROM t", true, "SubstringFunctionOpt1=1"},
    {u"SELECT SUBSTRING(s, 2, 3) FROM t", false, ","},
    {u"SELECT TRANSLATE(a USING b) FROM t", true, "PrimaryExpressionAlt1=10"},
    {u"SELECT TRANSLATE(a, 'x', 'y') FROM t", false, ","},
    {u"SELECT EXTRACT(YEAR FROM d) FROM t", true,
     "PrimaryExpressionAlt1=15 ExtractFieldAlt1=0 ExtractDatetimeFieldAlt1=0 DatetimeFieldAlt1=0"},
    {u"SELECT EXTRACT(SECOND FROM d), EXTRACT(TIMEZONE_HOUR FROM d) FROM t", true,
     "ExtractFieldAlt1=1 TimeZoneFieldAlt1=0"},
    {u"SELECT EXTRACT(x, '/a') FROM t", true, "PrimaryExpressionAlt1=4 FunctionCallAlt1=0 FunctionKeywordNameAlt1=4"},
    {u"SELECT CURSOR(SELECT a FROM t) FROM t", true, "PrimaryExpressionAlt1=16"},
    {u"SELECT CURSOR(a) FROM t", false, "a"},
    {u"SELECT SET(x), UNIQUE(y) FROM t", true, "FunctionKeywordNameAlt1=3"},
    // Data types.
    {u"SELECT CAST(a AS VARCHAR2(10 CHAR)), CAST(a AS VARCHAR2(10 BYTE)), CAST(a AS CHAR(5 CHAR)) FROM t", true,
     "DataTypeAlt1=1 DataTypeAlt2=0 DataTypeOpt3=1 DataTypeAlt4=1"},
    {u"SELECT CAST(a AS VARCHAR2) FROM t", false, ")"},
    {u"SELECT CAST(a AS NVARCHAR2(10 CHAR)) FROM t", false, "CHAR"},
    // RAW alone is the user type RAW; with a length the standard type.
    {u"SELECT CAST(a AS RAW) FROM t", true,
     "DataTypeAlt1=0 QualifiedNameRep1=0 IdentifierAlt1=2 KeywordIdentifierAlt1=21"},
    {u"SELECT CAST(a AS RAW(10)) FROM t", true, "DataTypeAlt1=1 DataTypeAlt2=6"},
    {u"SELECT CAST(a AS ROWID) FROM t", true,
     "DataTypeAlt1=0 QualifiedNameRep1=0 IdentifierAlt1=2 KeywordIdentifierAlt1=58"},
    {u"SELECT CAST(a AS NUMBER), CAST(a AS NUMBER(10)), CAST(a AS NUMBER(10, 2)) FROM t", true,
     "DataTypeAlt2=2 DataTypeOpt5=1 DataTypeOpt6=1"},
    {u"SELECT CAST(a AS NUMBER(10 CHAR)) FROM t", false, "CHAR"},
    {u"SELECT CAST(a AS DOUBLE PRECISION), CAST(a AS LONG_RAW), CAST(a AS UROWID(4)), CAST(a AS BFILE) FROM t", true,
     "DataTypeAlt2=16 DataTypeAlt12=4"},
    {u"SELECT CAST(a AS DOUBLE) FROM t", false, ")"},
    {u"SELECT CAST(a AS NATIONAL CHARACTER VARYING(20)), CAST(a AS BIT VARYING(8)), CAST(a AS FLOAT(126)) FROM t", true,
     "DataTypeAlt13=0 DataTypeOpt14=1 DataTypeOpt15=1 DataTypeOpt17=1"},
    {u"SELECT CAST(a AS NATIONAL VARCHAR) FROM t", false, "VARCHAR"},
    {u"SELECT CAST(a AS DEC(5, 2)) FROM t", true, "DataTypeAlt2=18 DataTypeAlt18=1 DataTypeOpt19=1 DataTypeOpt20=1"},
    {u"SELECT CAST(t AS TIMESTAMP(6) WITH LOCAL TIME ZONE), CAST(t AS TIME WITH TIME ZONE) FROM t", true,
     "DataTypeAlt21=1 DataTypeOpt22=1 DataTypeOpt23=1 DataTypeOpt24=1"},
    {u"SELECT CAST(t AS TIMESTAMP WITH LOCAL ZONE) FROM t", false, "ZONE"},
    {u"SELECT CAST(a AS INTERVAL YEAR TO MONTH), CAST(a AS INTERVAL DAY(2) TO SECOND(6)) FROM t", true,
     "DataTypeAlt25=0 DatetimeFieldAlt1=0 IntervalLeadingFieldOpt1=0 IntervalTrailingFieldAlt1=0"},
    {u"SELECT CAST(a AS INTERVAL SECOND(2,6)) FROM t", true,
     "DataTypeAlt25=1 IntervalSingleFieldAlt1=1 IntervalSingleFieldOpt3=1 IntervalSingleFieldOpt4=1"},
    {u"SELECT CAST(a AS INTERVAL DAY TO SECOND(2,6)) FROM t", false, ","},
    {u"SELECT CAST(a AS INTERVAL SECOND TO MINUTE) FROM t", false, "TO"},
    // FROM sources.
    {u"SELECT t.*, s.t.*, * FROM t", true, "SelectItemAlt1=1"},
    {u"SELECT a x, b AS y, c 'z', d AS \"w\" FROM t", true, "SelectItemOpt2=1 SelectItemOpt3=0 AliasNameAlt1=1"},
    {u"SELECT a FROM t AS x, u y", true, "FromObjectOpt2=1 ObjectAliasOpt1=1"},
    {u"SELECT a FROM t SAMPLE (10), u SAMPLE BLOCK (10.5)", true,
     "FromSourceOpt5=1 SampleClauseOpt1=1 SampleClauseAlt2=0 SampleClauseAlt3=1"},
    {u"SELECT a FROM t SAMPLE 10", false, "10"},
    {u"SELECT a FROM ONLY (t), TABLE(f(x)) x, t PARTITION (p1), t SUBPARTITION (sp1) SAMPLE (5)", true,
     "FromSourceAlt1=1 DatabaseObjectRep1=0"},
    {u"SELECT a FROM TABLE(f(x)) x", true, "FromSourceAlt1=3"},
    {u"SELECT a FROM t SUBPARTITION (sp1) SAMPLE (5)", true, "FromSourceOpt4=1 PartitionClauseAlt1=1"},
    {u"SELECT a FROM (SELECT a FROM t WITH READ ONLY) v", true, "FromSourceOpt6=1 SubQueryRestrictionClauseAlt1=0"},
    {u"SELECT a FROM f(1)", true, "FromObjectAlt1=1 FromSourceAlt1=0"},
    {u"SELECT a FROM f(1) PARTITION (p)", false, "PARTITION"},
    {u"SELECT a FROM (t, u)", true, "FromObjectAlt1=0"},
    // The MODEL clause.
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES (b[1] = 0)", true,
     "SubQuerySelectExpressionOpt6=1 ModelClauseOpt1=1 ModelCellReferenceOptionsAlt1=2 "
     "ModelCellReferenceOptionsAlt2=2 ModelClauseOpt2=0 ModelClauseRep3=0 ModelMainOpt1=0"},
    {u"SELECT a FROM t MODEL RETURN UPDATED ROWS MAIN m PARTITION BY c DIMENSION BY (a) MEASURES (b AS bb) RULES "
     u"UPSERT ALL AUTOMATIC ORDER ITERATE (10) UNTIL (a > 5) (b[a > 2] = a * 2)",
     true,
     "ModelRulesClauseAlt1=2 ModelRulesClauseOpt2=1 ModelRulesClauseAlt3=1 ModelRulesClauseAlt4=0 "
     "ModelRulesClauseOpt5=1 ModelRulesClauseOpt6=1"},
    {u"SELECT a FROM t MODEL RETURN ALL ROWS DIMENSION BY (a) MEASURES (b) RULES (b[1] = 0)", true,
     "ModelClauseOpt1=1 ModelCellReferenceOptionsAlt1=2 ModelCellReferenceOptionsAlt2=2 ModelClauseOpt2=1 "
     "ModelReturnRowsClauseAlt1=0"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES (b[1] = b[0] + 1)", false, "["},
    {u"SELECT a FROM t MODEL IGNORE NAV UNIQUE SINGLE REFERENCE DIMENSION BY (a) MEASURES (b) RULES (b[1] = 0)", true,
     "ModelCellReferenceOptionsAlt1=0 ModelCellReferenceOptionsAlt2=1"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) KEEP NAV RULES SEQUENTAL ORDER (b[1] = 0)", true,
     "ModelMainOpt2=1 ModelCellReferenceOptionsAlt1=1 ModelCellReferenceOptionsAlt2=2 ModelRulesClauseAlt1=0 "
     "ModelRulesClauseAlt3=1 ModelRulesClauseAlt4=1"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES SEQUENTIAL ORDER (b[1] = 0)", false, "SEQUENTIAL"},
    {u"SELECT a FROM t MODEL REFERENCE r ON (SELECT a, b FROM u) DIMENSION BY (a) MEASURES (b) REFERENCE s ON "
     u"(SELECT c FROM v) DIMENSION BY (c) MEASURES (d) DIMENSION BY (a) MEASURES (b 'x') RULES (b[1] = 0)",
     true, "ModelReferenceOpt1=1 ModelCellReferenceOptionsAlt1=2 ModelCellReferenceOptionsAlt2=2 ModelClauseRep3=1"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b 'x') RULES (b[1] = 0)", true, "AliasNameAlt1=1"},
    {u"SELECT a FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES ()", false, ")"},
    {u"SELECT a FROM t MODEL DIMENSION BY (d) MEASURES (s) RULES UPDATE (UPDATE s[d = 1, 2] ORDER BY d = 5)", true,
     "ModelRulesClauseAlt1=1 ModelRulesClauseAlt3=0 ModelRulesClauseOpt5=0 ModelRuleItemAlt1=1 ObjectColumnRep1=0"},
    {u"SELECT a FROM t MODEL DIMENSION BY (d) MEASURES (s) RULES (s[d = 1, 2] ORDER BY d = 5, UPSERT s[3] = 1)", true,
     "ModelCellArgumentAlt1=0"},
    {u"SELECT a FROM t MODEL DIMENSION BY (d) MEASURES (s) RULES (s[FOR d IN (1, 2)] = 0)", false, "FOR"},
    // The other entry pairs.
    {u"SELECT 1 FROM dual UNION SELECT 2 FROM dual ORDER BY 1", true, "SubSelectStatementOpt2=1", Mode::Both,
     TacParseEntry::SubSelectStatement},
    {u"SELECT 1 FROM dual FOR UPDATE", false, "FOR", Mode::Both, TacParseEntry::SubSelectStatement},
    {u"s.t@lnk", true,
     "DatabaseObjectRep1=1 IdentifierAlt1=0 DatabaseObjectRep1=0 IdentifierAlt1=0 DatabaseObjectOpt2=1", Mode::Both,
     TacParseEntry::DatabaseObject},
    {u"a.", false, "EOF", Mode::Both, TacParseEntry::DatabaseObject},
    {u"a + 1 || 'x'", true, "AdditiveExpressionRep1=1 AdditiveExpressionAlt2=0", Mode::Both, TacParseEntry::Expression},
    {u"a = 1", false, "=", Mode::Both, TacParseEntry::Expression},
    {u"a AS x", true, "SelectItemOpt2=1 SelectItemOpt3=1", Mode::Both, TacParseEntry::SelectItem},
    {u"t.* AS x", false, "AS", Mode::Both, TacParseEntry::SelectItem},
    {u"a = 1 OR b = 2 AND c = 3", true, "AndConditionRep1=0 SearchConditionRep1=1", Mode::Both,
     TacParseEntry::SearchCondition},
    {u"t x", true, "FromObjectOpt2=1 ObjectAliasOpt1=0", Mode::Both, TacParseEntry::FromObject},
    {u"t, u", false, ",", Mode::Both, TacParseEntry::FromObject},
    {u"\"a b\"", true, "IdentifierAlt1=1", Mode::Both, TacParseEntry::Identifier, Trace::Whole},
    {u"count", true, "IdentifierAlt1=2 KeywordIdentifierAlt1=49", Mode::Both, TacParseEntry::Identifier, Trace::Whole},
    {u"a.b", false, ".", Mode::Both, TacParseEntry::Identifier},
};

// Conditions of a criteria cell, whose left operand may be omitted.
inline const GrammarCase kOracleCriteria[] = {
    {u"> 5", true, "PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=1 ComparisonOperatorAlt1=8", Mode::CriteriaOnly,
     TacParseEntry::SearchCondition},
    {u"> 5", false, ">", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"IS NOT NULL OR LIKE 'a%' OR BETWEEN 1 AND 2 OR IN (1, 2) OR = ANY (SELECT a FROM t)", true,
     "PredicateAlt2=0 PredicateAlt3=2 PredicateOpt6=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    // NOT before LIKE, BETWEEN or IN negates the predicate; before IS it is the NOT of a condition.
    {u"NOT LIKE 'a%'", true, "NotConditionAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=6 PredicateOpt12=1",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"NOT IN (1, 2) AND NOT BETWEEN 1 AND 2", true, "PredicateAlt3=8 PredicateOpt15=1", Mode::CriteriaOnly,
     TacParseEntry::SearchCondition},
    {u"NOT IS NULL", true, "NotConditionAlt1=0 NotConditionAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=2",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"NOT LIKE 'a%'", false, "NOT", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"= TRUE", true,
     "NotConditionAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=0 PredicateAlt4=0 AndConditionRep1=0 "
     "SearchConditionRep1=0",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition, Trace::Whole},
    {u"= FALSE", true, "PredicateAlt3=0 PredicateAlt4=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"= TRUE", false, "=", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"a = 1", true, "PredicateAlt3=1 ComparisonOperatorAlt1=0 PredicateAlt5=0", Mode::Both,
     TacParseEntry::SearchCondition},
};

// Forms a server version guards: read where the parser's number is above the version's threshold, refused at the
// token named at or below it.
struct OracleVersionCase {
    // The same text serves both outcomes: it has to be accepted by the versions above the
    // threshold and refused by the others, so it should contain a single guarded form, or forms
    // whose thresholds the other fields account for.
    const char16_t* Text;
    // The comparison is strict, so the number itself is still refused. With 8, the parsers 9 and
    // 10 read the text while 7 and 8 stop; with 9, just 10 reads it and 7, 8 and 9 stop. A value
    // of 10 would leave no version in kOracleVersions that accepts the text.
    int Above;
    // The decisions expected from the versions that accept the text; the refusing versions are
    // checked by token instead. Inside this struct the member's name hides the type of the same
    // name.
    const char* Trace;
    // The token where the older parser gives up, which need not be the first word of the new form.
    // FOR UPDATE WAIT 5 stops at WAIT, as FOR UPDATE itself is read by every version. In a NATURAL
    // JOIN b the word NATURAL is taken as the alias of a, so the stop comes at JOIN. With CONNECT
    // BY NOCYCLE, Oracle 9 knows CONNECT BY and stops at NOCYCLE, but 7 and 8 already stop at
    // CONNECT, which is why that case fills the next field too.
    const char* Refused;
    // Where the form needs more than 9, the token Oracle 7 and 8 stop at, if another.
    const char* RefusedBefore9 = nullptr;
    // The type is written with its namespace because the member Trace above hides the plain name
    // here. A case that gives a whole trace has to fill the field before this one as well, with
    // nullptr if there is no other token, since the values are matched by position.
    test::Trace Stated = test::Trace::Piece;
};

// The CONNECT BY cases show how the order of the clauses picks the decisions. START WITH first
// gives HierarchicalQueryClauseAlt1=0 with Opt2=1; CONNECT BY alone takes the same alternative
// with Opt2=0; START WITH last gives Alt1=1. NOCYCLE then shows as 1 instead of 0, in Alt3 for the
// first order and in Alt4 for the other. The one whole trace, for CONNECT BY a = b, also has
// SubQuerySelectExpressionAlt3=1, where a SELECT without the clause has 0.
inline const OracleVersionCase kOracleVersionCases[] = {
    {u"WITH q AS (SELECT 1 FROM dual) SELECT * FROM q", 8,
     "SelectStatementAlt1=1 IdentifierAlt1=0 SubSelectStatementAlt1=0", "WITH"},
    {u"SELECT a FROM t WHERE a IN (WITH q AS (SELECT 1 FROM dual) SELECT * FROM q)", 8, "SubSelectStatementAlt1=1",
     "WITH"},
    {u"SELECT a FROM t START WITH a = 1 CONNECT BY PRIOR a = b", 8,
     "SubQuerySelectExpressionAlt3=1 HierarchicalQueryClauseAlt1=0 HierarchicalQueryClauseOpt2=1", "START"},
    {u"SELECT a FROM t CONNECT BY PRIOR a = b START WITH a = 1", 8,
     "HierarchicalQueryClauseAlt1=1 HierarchicalQueryClauseAlt4=0", "CONNECT"},
    {u"SELECT a FROM t CONNECT BY a = b", 8,
     "SelectStatementAlt1=0 SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=2 "
     "UnaryExpressionAlt1=1 PrimaryExpressionAlt1=3 ObjectColumnRep1=0 ObjectColumnAlt2=0 IdentifierAlt1=0 "
     "ObjectColumnOpt3=0 ObjectColumnOpt4=0 MultiplicativeExpressionRep1=0 AdditiveExpressionRep1=0 SelectItemOpt2=0 "
     "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=1 FromSourceAlt1=2 "
     "DatabaseObjectRep1=0 IdentifierAlt1=0 DatabaseObjectOpt2=0 FromSourceOpt4=0 FromSourceOpt5=0 FromObjectOpt2=0 "
     "FromItemsRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionAlt3=1 HierarchicalQueryClauseAlt1=0 "
     "HierarchicalQueryClauseOpt2=0 HierarchicalQueryClauseAlt3=0 NotConditionAlt1=1 PredicateAlt1=1 PredicateAlt2=1 "
     "UnaryExpressionAlt1=1 PrimaryExpressionAlt1=3 ObjectColumnRep1=0 ObjectColumnAlt2=0 IdentifierAlt1=0 "
     "ObjectColumnOpt3=0 ObjectColumnOpt4=0 MultiplicativeExpressionRep1=0 AdditiveExpressionRep1=0 PredicateAlt3=1 "
     "ComparisonOperatorAlt1=0 PredicateAlt5=0 UnaryExpressionAlt1=1 PrimaryExpressionAlt1=3 ObjectColumnRep1=0 "
     "ObjectColumnAlt2=0 IdentifierAlt1=0 ObjectColumnOpt3=0 ObjectColumnOpt4=0 MultiplicativeExpressionRep1=0 "
     "AdditiveExpressionRep1=0 AndConditionRep1=0 SearchConditionRep1=0 SubQuerySelectExpressionOpt4=0 "
     "SubQuerySelectExpressionOpt5=0 SubQuerySelectExpressionOpt6=0 SubQueryExpressionsRep1=0 SelectStatementOpt2=0 "
     "SelectStatementOpt3=0 SelectStatementOpt4=0 SelectStatementOpt5=0",
     "CONNECT", nullptr, Trace::Whole},
    {u"SELECT a FROM t FOR UPDATE WAIT 5", 8, "ForUpdateClauseOpt3=1 ForUpdateClauseAlt4=1", "WAIT"},
    {u"SELECT a FROM a JOIN b ON a.x = b.x", 8, "FromItemsRep1=1 JoinClauseAlt1=2 JoinClauseAlt2=2", "JOIN"},
    {u"SELECT a FROM a CROSS JOIN b", 8, "JoinClauseAlt1=1", "CROSS"},
    {u"SELECT a FROM a LEFT JOIN b ON x = 1", 8, "JoinClauseAlt2=1 JoinClauseAlt3=0 JoinClauseOpt4=0", "LEFT"},
    {u"SELECT a FROM a LEFT OUTER JOIN b JOIN c ON b.y = c.y ON a.x = b.x, d FULL OUTER JOIN e ON 1 = 1 RIGHT JOIN f "
     u"ON 1 = 1 INNER JOIN g ON 1 = 1",
     8, "FromObjectOpt2=0 JoinClauseOpt5=1 JoinClauseAlt1=2 JoinClauseAlt2=2", "LEFT"},
    {u"SELECT a FROM a NATURAL JOIN b ON x = 1", 8, "FromObjectOpt2=1 ObjectAliasOpt1=0", "JOIN"},
    {u"SELECT a FROM t CONNECT BY NOCYCLE PRIOR a = b", 9, "HierarchicalQueryClauseAlt3=1", "NOCYCLE", "CONNECT"},
    {u"SELECT a FROM t CONNECT BY NOCYCLE PRIOR a = b START WITH a = 1", 9, "HierarchicalQueryClauseAlt4=1", "NOCYCLE",
     "CONNECT"},
    // At Oracle 9 SEED is a name: the alias of t, and the bracket after it stops the text.
    {u"SELECT a FROM t SAMPLE (1) SEED (7)", 9, "SampleClauseAlt3=0 SampleClauseAlt4=1", "("},
};

// Forms the newest version refuses too, at the token named.
inline const GrammarCase kOracleRefusedByTheNewest[] = {
    {u"SELECT a FROM a JOIN b", false, "EOF", Mode::Both, TacParseEntry::SelectStatement, Trace::Piece, 10},
    {u"SELECT a FROM a CROSS JOIN b ON x = 1", false, "ON", Mode::Both, TacParseEntry::SelectStatement, Trace::Piece,
     10},
    {u"SELECT a FROM a JOIN b USING (x)", false, "USING", Mode::Both, TacParseEntry::SelectStatement, Trace::Piece, 10},
    {u"SELECT a FROM t START WITH a = 1", false, "EOF", Mode::Both, TacParseEntry::SelectStatement, Trace::Piece, 10},
    {u"SELECT a FROM t CONNECT BY a = b START WITH a = 1 START WITH a = 1", false, "START", Mode::Both,
     TacParseEntry::SelectStatement, Trace::Piece, 10},
    {u"WITH q AS (SELECT 1 FROM dual) SELECT * FROM q ORDER BY 1 ORDER BY 1", false, "ORDER", Mode::Both,
     TacParseEntry::SelectStatement, Trace::Piece, 10},
};

} // namespace velmar::test

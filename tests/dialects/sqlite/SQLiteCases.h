#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// Texts of the SQLite grammar with the decisions that read them or the token that stops them.
inline const GrammarCase kSQLiteStatements[] = {
    {u"SELECT a FROM t", true, "SelectStatementOpt3=0"},
    {u"SELECT a FROM t;", true, "SelectStatementOpt3=1"},
    {u"(SELECT a FROM t)", false, "("},
    {u"WITH x AS (SELECT 1) SELECT * FROM x", false, "WITH"},
    {u"SELECT a FROM t LIMIT 10 OFFSET 20", true, "LimitAlt1=0"},
    {u"SELECT a FROM t LIMIT 20, 10", true, "LimitAlt1=1"},
    {u"SELECT a FROM t ORDER BY a LIMIT 10", true, "LimitAlt1=2 SelectStatementOpt3=0"},
    {u"SELECT a FROM (SELECT b FROM u ORDER BY b LIMIT 1) x", true, "SubSelectStatementOpt2=1"},
    {u"SELECT a FROM t LIMIT -1", false, "-"},
    {u"SELECT a FROM t LIMIT ?", false, "?"},
    {u"SELECT a FROM t LIMIT 1 + 1", false, "+"},
    {u"SELECT a FROM t OFFSET 5", false, "OFFSET"},
    {u"SELECT a FROM t LIMIT 5 ORDER BY a", false, "ORDER"},
    {u"SELECT FROM t", true, "SelectItemsOpt1=0", Mode::FullOnly},
    {u"SELECT FROM t", true, "SelectItemsOpt1=1 SelectItemAlt1=2 ExpressionNotAlt1=1 PredicateAlt1=0",
     Mode::CriteriaOnly},
    {u"SELECT", true, "SelectClauseAlt1=0"},
    {u"SELECT a FROM WHERE a = 1", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v", true, "SubQueryExpressionsOpt3=1"},
    {u"SELECT a FROM t EXCEPT SELECT b FROM u INTERSECT SELECT c FROM v", true, "SubQueryExpressionsAlt2=2"},
    {u"SELECT a FROM t UNION (SELECT b FROM u)", false, "("},
    {u"SELECT a FROM t EXCEPT ALL SELECT b FROM u", false, "ALL"},
    {u"SELECT a FROM t ORDER BY a COLLATE NOCASE DESC", true, "OrderByItemOpt1=1"},
    {u"SELECT a FROM t ORDER BY a DESC COLLATE NOCASE", false, "COLLATE"},
    {u"SELECT a FROM t ORDER BY a COLLATE BINARY", false, "BINARY"},
    {u"SELECT a FROM t ORDER BY a COLLATE [BINARY]", true, "IdentifierAlt1=1"},
    {u"SELECT t.*, main.t.* FROM t", true, "SelectItemAlt1=1"},
    {u"SELECT t . * FROM t", false, "*"},
    {u"SELECT a FROM a, b CROSS JOIN c LEFT OUTER JOIN d ON d.x = c.x JOIN e ON 1", true, "JoinAlt1=1"},
    {u"SELECT a FROM (a JOIN b ON a.x = b.x)", true, "FromObjectAlt2=0"},
    {u"SELECT a FROM (a JOIN b ON a.x = b.x) x", false, "x"},
    {u"SELECT a FROM (SELECT 1) x", true, "FromObjectAlt2=1"},
    {u"SELECT a FROM main.t AS x", true, "DatabaseObjectOpt1=1"},
    {u"SELECT a FROM a JOIN b", false, "EOF"},
    // NATURAL is a join word, never a name without AS; the dialect has no NATURAL JOIN.
    {u"SELECT a FROM a NATURAL JOIN b ON a.x = b.x", false, "NATURAL"},
    {u"SELECT a FROM a NATURAL JOIN b", false, "NATURAL"},
    {u"SELECT a FROM f() natural, (SELECT 1) Natural", false, "natural"},
    {u"SELECT a FROM (SELECT 1) Natural", false, "Natural"},
    {u"SELECT 1 natural FROM t", false, "natural"},
    {u"SELECT natural.a AS natural FROM t AS natural", true, "AliasObjectAliasOpt1=1"},
    {u"SELECT a FROM t ORDER BY a COLLATE NOCASE DESC LIMIT 1, 2", true,
     "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=2 ExpressionNotAlt1=1 "
     "PredicateAlt1=1 InequalityExpressionAlt1=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 ObjectColumnOpt1=0 "
     "ObjectColumnAlt3=0 IdentifierAlt1=0 MultiplicativeExpressionRep1=0 ConcatExpressionRep1=0 "
     "AdditiveExpressionRep1=0 BitExpressionRep1=0 InequalityExpressionRep2=0 PredicateRep2=0 ExpressionAndRep1=0 "
     "ExpressionRep1=0 SelectItemOpt2=0 SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 "
     "FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 "
     "SubQuerySelectExpressionOpt2=0 "
     "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=1 "
     "ExpressionNotAlt1=1 PredicateAlt1=1 InequalityExpressionAlt1=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 "
     "ObjectColumnOpt1=0 ObjectColumnAlt3=0 IdentifierAlt1=0 MultiplicativeExpressionRep1=0 ConcatExpressionRep1=0 "
     "AdditiveExpressionRep1=0 BitExpressionRep1=0 InequalityExpressionRep2=0 PredicateRep2=0 ExpressionAndRep1=0 "
     "ExpressionRep1=0 OrderByItemOpt1=1 IdentifierAlt1=0 OrderByItemOpt2=1 OrderByItemAlt3=1 OrderByClauseRep1=0 "
     "SelectStatementOpt2=1 LimitAlt1=1 SelectStatementOpt3=0",
     Mode::FullOnly, TacParseEntry::SelectStatement, Trace::Whole},
    {u"SELECT x FROM t WHERE x NOT GLOB 'a' ESCAPE '!' OR x ISNULL", true,
     "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectItemsOpt1=1 SelectItemAlt1=2 ExpressionNotAlt1=1 "
     "PredicateAlt1=1 InequalityExpressionAlt1=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 ObjectColumnOpt1=0 "
     "ObjectColumnAlt3=0 IdentifierAlt1=0 MultiplicativeExpressionRep1=0 ConcatExpressionRep1=0 "
     "AdditiveExpressionRep1=0 BitExpressionRep1=0 InequalityExpressionRep2=0 PredicateRep2=0 ExpressionAndRep1=0 "
     "ExpressionRep1=0 SelectItemOpt2=0 SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 "
     "FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 "
     "SubQuerySelectExpressionOpt2=1 "
     "ExpressionNotAlt1=1 PredicateAlt1=1 InequalityExpressionAlt1=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 "
     "ObjectColumnOpt1=0 ObjectColumnAlt3=0 IdentifierAlt1=0 MultiplicativeExpressionRep1=0 ConcatExpressionRep1=0 "
     "AdditiveExpressionRep1=0 BitExpressionRep1=0 InequalityExpressionRep2=0 PredicateRep2=1 PredicateAlt3=2 "
     "PredicateOpt5=1 PredicateAlt6=1 InequalityExpressionAlt1=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=1 "
     "ExpressionConstantAlt1=3 MultiplicativeExpressionRep1=0 ConcatExpressionRep1=0 AdditiveExpressionRep1=0 "
     "BitExpressionRep1=0 InequalityExpressionRep2=0 PredicateOpt7=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=1 "
     "ExpressionConstantAlt1=3 MultiplicativeExpressionRep1=0 ConcatExpressionRep1=0 AdditiveExpressionRep1=0 "
     "BitExpressionRep1=0 PredicateRep2=0 ExpressionAndRep1=0 ExpressionRep1=1 ExpressionNotAlt1=1 PredicateAlt1=1 "
     "InequalityExpressionAlt1=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 ObjectColumnOpt1=0 ObjectColumnAlt3=0 "
     "IdentifierAlt1=0 MultiplicativeExpressionRep1=0 ConcatExpressionRep1=0 AdditiveExpressionRep1=0 "
     "BitExpressionRep1=0 InequalityExpressionRep2=0 PredicateRep2=1 PredicateAlt3=6 PredicateRep2=0 "
     "ExpressionAndRep1=0 ExpressionRep1=0 SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 "
     "SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0 SelectStatementOpt3=0",
     Mode::FullOnly, TacParseEntry::SelectStatement, Trace::Whole},
    // The dialect has no index hints: INDEXED reads as an alias.
    {u"SELECT a FROM t INDEXED BY i", false, "BY"},
    {u"SELECT a FROM t NOT INDEXED", false, "NOT"},
    {u"SELECT a FROM f(1, 'x') AS t, g()", true, "FromObjectAlt1=1"},
    {u"SELECT a 'Total', COUNT FROM t", true, "AliasExpressionAliasAlt1=1"},
    {u"SELECT text FROM t", false, "text"},
    {u"SELECT [text], \"path\", date, like FROM t", true, "NonReservedWordAlt1=6"},
    {u"SELECT @p, $a::b(c), :1 FROM t", true, "PrimaryAlt1=9"},
    {u"SELECT : p FROM t", false, ":"},
    {u"SELECT $a(b c) FROM t", false, "$a(b"},
    {u"SELECT `a b`, `a``b` FROM t", true, "IdentifierAlt1=3"},
    {u"SELECT `a FROM t", false, "`a FROM t"},
    {u"SELECT * FROM (VALUES (1, 2), (3, 4))", true, "SubQueryExpressionRep2=1"},
    {u"SELECT a FROM t UNION ALL VALUES (1) EXCEPT VALUES (2)", true,
     "SubQueryExpressionsAlt2=1 SubQueryExpressionAlt1=1"},
    {u"VALUES (1), (2)", true, "SubQueryExpressionAlt1=1"},
    {u"SELECT * FROM (VALUES ())", false, ")", Mode::FullOnly},
    {u"SELECT values FROM t", false, "values"},
    {u"SELECT * FROM VALUES (1)", false, "VALUES"},
    {u"SELECT a FROM t WHERE x IS 5", false, "5"},
    {u"SELECT a FROM t WHERE x IS NOT 5", false, "5"},
    {u"SELECT a FROM t WHERE x IN t", false, "t"},
    {u"SELECT a FROM t WHERE x IN ()", false, ")", Mode::FullOnly},
    {u"SELECT CASE END FROM t", false, "END", Mode::FullOnly},
    {u"SELECT CASE x END FROM t", false, "END"},
    {u"SELECT CAST(x AS INTERVAL) FROM t", false, ")"},
    {u"SELECT a.b.c.d FROM t", false, "FROM"},
    {u"SELECT X'53514C', x'', 0x1g FROM t", true, "ExpressionConstantAlt1=4"},
    {u"SELECT X'5' FROM t", false, "X'5'"},
    {u"SELECT X 'ab' FROM t", true, "AliasExpressionAliasAlt1=1"},
    {u"SELECT 1a FROM t", false, "1a"},
    {u"SELECT 1 a, 1.5e3x FROM t", false, "1.5e3x"},
    {u"SELECT 1\uff1b FROM t", false, "1\uff1b"},
    {u"SELECT 1 \uff1b FROM t", true, "IdentifierAlt1=0"},
    {u"SELECT ?928, ? FROM t", true, "PrimaryOpt2=1"},
    {u"SELECT ? 928 FROM t", false, "928"},
    {u"SELECT a FROM t\x01", false, "\x01"},
    {u"SELECT\fa\r\nFROM\tt", true, "FromObjectAlt1=2"},
};

// Read on the Expression entry.
inline const GrammarCase kSQLiteExpressions[] = {
    {u"a = b", true, "ComparisonOperatorAlt1=0"},
    {u"a == b", true, "ComparisonOperatorAlt1=1"},
    {u"a <> b", true, "ComparisonOperatorAlt1=2"},
    {u"a != b", true, "ComparisonOperatorAlt1=3"},
    {u"a < b < c", true, "InequalityExpressionRep2=1 RelationalOperatorAlt1=0"},
    {u"a = b = c", true, "PredicateRep2=1 PredicateAlt3=0"},
    {u"1 + 2 || 3 * 4", true, "ConcatExpressionRep1=1"},
    {u"x IS NULL", true, "PredicateAlt3=1 PredicateOpt4=0"},
    {u"x IS NOT NULL", true, "PredicateAlt3=1 PredicateOpt4=1"},
    {u"x ISNULL", true, "PredicateAlt3=6"},
    {u"x NOTNULL", true, "PredicateAlt3=5"},
    {u"x NOT LIKE 'a!%' ESCAPE '!'", true, "PredicateAlt3=2 PredicateOpt5=1 PredicateAlt6=0"},
    {u"x GLOB 'a*'", true, "PredicateAlt6=1"},
    {u"x REGEXP 'a.'", true, "PredicateAlt6=2"},
    {u"x MATCH 'a'", true, "PredicateAlt6=3"},
    {u"x NOT BETWEEN 1 AND 2", true, "PredicateAlt3=3 PredicateOpt8=1"},
    {u"x NOT IN (1, 2)", true, "PredicateAlt3=4 PredicateOpt9=1 PredicateAlt10=1"},
    {u"x IN (SELECT a FROM t)", true, "PredicateAlt10=0"},
    {u"x IN (t)", true, "PredicateAlt10=1"},
    {u"x IN (main.t)", true, "PredicateAlt10=1"},
    {u"NOT a = b", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1"},
    {u"NOT NOT a", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=0 ExpressionNotAlt1=1"},
    {u"-5", true, "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0"},
    {u"!x", true, "ExpressionOperatorPrefixAlt2=2"},
    {u"~ x", true, "ExpressionOperatorPrefixAlt2=3"},
    {u"~x", true, "PrimaryAlt1=2"},
    {u"$x", true, "PrimaryAlt1=9"},
    {u"?", true, "PrimaryAlt1=8 PrimaryOpt2=0"},
    {u"?1", true, "PrimaryOpt2=1"},
    {u":name", true, "PrimaryAlt1=9"},
    {u"@name", true, "PrimaryAlt1=9"},
    {u"$ name", false, "$"},
    {u"x IN (VALUES (1), (2))", true, "PredicateAlt10=0 SubQueryExpressionAlt1=1"},
    {u"(VALUES (1))", true, "PrimaryAlt1=4"},
    {u"COUNT(*)", true, "ExpressionFunctionAlt1=0"},
    {u"COUNT(DISTINCT a)", true, "ExpressionFunctionOpt2=1 ExpressionFunctionAlt3=1"},
    {u"max(a, b)", true, "FunctionArgumentsRep2=1"},
    {u"random()", true, "ExpressionFunctionAlt1=1 ExpressionFunctionOpt2=0"},
    {u"main.f(1)", true, "QualifiedNameRep1=1"},
    {u"count(ALL)", true, "ExpressionFunctionAlt3=0"},
    {u"count(DISTINCT)", true, "ExpressionFunctionAlt3=1"},
    {u"rowid", true, "ObjectColumnAlt3=1"},
    {u"t.oid", true, "ObjectColumnAlt3=2"},
    {u"main.t._rowid_", true, "ObjectColumnOpt1=1 ObjectColumnOpt2=1"},
    {u"CASE x WHEN 1 THEN 'a' ELSE 'b' END", true, "ExpressionCaseFunctionAlt1=0"},
    {u"CASE WHEN x > 1 THEN 'a' END", true, "ExpressionCaseFunctionAlt1=1", Mode::FullOnly},
    {u"CASE WHEN x > 1 THEN 'a' END", true, "ExpressionCaseFunctionAlt1=0", Mode::CriteriaOnly},
    {u"CAST(x AS INTEGER)", true, "DataTypeAlt3=6"},
    {u"CAST(x AS VARCHAR(10))", true, "DataTypeAlt4=4 DataTypeOpt8=1"},
    {u"CAST(x AS CHARACTER VARYING(10))", true, "DataTypeAlt4=3 DataTypeAlt6=1 DataTypeOpt7=1 DataTypeOpt8=1"},
    {u"CAST(x AS NUMERIC(10, 2))", true, "DataTypeAlt2=2"},
    {u"CAST(x AS DOUBLE PRECISION)", true, "DataTypeAlt3=14"},
    {u"CAST(x AS TIMESTAMP(3) WITH TIME ZONE)", true, "DataTypeAlt2=3"},
    {u"CAST(x AS TIMESTAMP)", true, "DataTypeAlt1=1 DataTypeAlt2=0 DataTypeAlt3=33"},
    {u"CAST(x AS date)", true, "DataTypeAlt1=0"},
    {u"CAST(x AS INTERVAL FLOAT)", true, "DataTypeAlt4=5"},
    {u"CAST(x AS my_type)", true, "DataTypeAlt1=0"},
    {u"CAST(x AS)", true, "DataTypeAlt4=0 DataTypeOpt8=0"},
    {u"CAST(x AS (10))", true, "DataTypeAlt4=0 DataTypeOpt8=1"},
    {u"= 5", true, "PredicateAlt1=0", Mode::CriteriaOnly},
    {u"> 5", true, "InequalityExpressionAlt1=0", Mode::CriteriaOnly},
    {u"LIKE 'a%'", true, "PredicateAlt3=2", Mode::CriteriaOnly},
    {u"NOT LIKE 'a%'", true, "ExpressionNotAlt1=1 PredicateAlt1=0", Mode::CriteriaOnly},
    {u"NOT GLOB 'a'", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=0", Mode::CriteriaOnly},
    {u"BETWEEN 1 AND 2", true, "PredicateAlt3=3", Mode::CriteriaOnly},
    {u"IN (1, 2)", true, "PredicateAlt3=4", Mode::CriteriaOnly},
    {u"IS NULL", true, "PredicateAlt3=1", Mode::CriteriaOnly},
    {u"NOTNULL", true, "PredicateAlt3=5", Mode::CriteriaOnly},
    {u"= 5", false, "=", Mode::FullOnly},
    {u"> 5", false, ">", Mode::FullOnly},
    {u"NOT LIKE 'a%'", false, "NOT", Mode::FullOnly},
    {u"x IN ()", true, "PredicateAlt10=1", Mode::CriteriaOnly},
    {u"((SELECT 1)) + (2)", true, "PrimaryAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=1"},
    {u"((SELECT 1)) + (2)", true, "PrimaryAlt1=4"},
    {u"(, a)", false, ","},
    {u"((SELECT", false, "EOF"},
    {u"EXISTS (a)", false, "a"},
};

} // namespace velmar::test

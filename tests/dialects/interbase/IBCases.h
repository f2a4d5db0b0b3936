#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// Texts of the InterBase grammar with the decisions that read them or the token that stops them.
inline const GrammarCase kIBStatements[] = {
    {u"SELECT * FROM t", true,
     "SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 SelectItemAlt1=0 SelectItemsRep2=0 "
     "SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 IdentifierAlt1=0 FromObjectOpt3=0 "
     "FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 "
     "SubQuerySelectExpressionOpt5=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 "
     "SelectStatementOpt2=0 SelectStatementOpt3=0",
     Mode::Both, TacParseEntry::SelectStatement, Trace::Whole},
    {u"SELECT a FROM t;", true, "SelectStatementOpt3=1"},
    {u"SELECT FIRST 1 a FROM t WHERE a STARTING WITH 'x' PLAN (t NATURAL) ORDER BY a DESC FOR UPDATE", true,
     "SelectClauseOpt1=0 SelectClauseOpt2=1 PrimaryAlt1=1 ExpressionConstantAlt1=0 SelectClauseOpt3=0 "
     "SelectClauseAlt4=0 SelectItemsOpt1=1 SelectItemAlt1=2 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 "
     "ObjectColumnOpt1=0 IdentifierAlt1=0 MultiplicativeExpressionRep1=0 AdditiveExpressionRep1=0 SelectItemOpt2=0 "
     "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 IdentifierAlt1=0 "
     "FromObjectOpt3=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=1 ExpressionNotAlt1=1 PredicateAlt1=1 "
     "PredicateAlt2=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 ObjectColumnOpt1=0 IdentifierAlt1=0 "
     "MultiplicativeExpressionRep1=0 AdditiveExpressionRep1=0 PredicateAlt3=7 PredicateOpt13=0 PredicateOpt14=1 "
     "ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=1 ExpressionConstantAlt1=3 MultiplicativeExpressionRep1=0 "
     "AdditiveExpressionRep1=0 ExpressionAndRep1=0 SearchConditionRep1=0 SubQuerySelectExpressionOpt3=0 "
     "SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=1 PlanExpressionAlt1=0 PlanExpressionAlt3=0 "
     "IdentifierAlt1=0 PlanItemAlt1=0 PlanExpressionRep4=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=1 "
     "ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 ObjectColumnOpt1=0 IdentifierAlt1=0 MultiplicativeExpressionRep1=0 "
     "AdditiveExpressionRep1=0 OrderByItemOpt1=1 OrderByItemAlt2=1 OrderByClauseRep1=0 SelectStatementOpt2=1 "
     "ForUpdateClauseOpt1=0 SelectStatementOpt3=0",
     Mode::FullOnly, TacParseEntry::SelectStatement, Trace::Whole},
    {u"(SELECT a FROM t)", false, "("},
    {u"WITH x AS (SELECT 1 FROM t) SELECT * FROM x", false, "WITH"},
    {u"SELECT FIRST 10 SKIP 20 a FROM t", true,
     "SelectClauseOpt2=1 PrimaryAlt1=1 ExpressionConstantAlt1=0 SelectClauseOpt3=1"},
    {u"SELECT FIRST ? a FROM t", true, "SelectClauseOpt2=1 PrimaryAlt1=6 PrimaryOpt2=0"},
    {u"SELECT FIRST (1 + 2) a FROM t", true, "PrimaryAlt1=0"},
    // A number is the parameter's only where it follows the '?' directly.
    {u"SELECT FIRST ? 1 FROM t", true,
     "SelectClauseOpt2=1 PrimaryAlt1=6 PrimaryOpt2=0 SelectClauseOpt3=0 SelectClauseAlt4=0 SelectItemsOpt1=1 "
     "SelectItemAlt1=2 "
     "ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=1 ExpressionConstantAlt1=0"},
    // And where it does, it is the parameter's: the item is a, not 1 with the alias a.
    {u"SELECT FIRST ?1 a FROM t", true,
     "SelectClauseOpt2=1 PrimaryAlt1=6 PrimaryOpt2=1 SelectClauseOpt3=0 SelectClauseAlt4=0 SelectItemsOpt1=1"},
    {u"SELECT ?1, ? 1 FROM t", false, "1"},
    {u"SELECT ?1 FROM t WHERE a = ?2", true, "PrimaryAlt1=6 PrimaryOpt2=1 MultiplicativeExpressionRep1=0"},
    {u"SELECT FIRST ?/**/1 FROM t", true, "PrimaryOpt2=0 SelectClauseOpt3=0 SelectClauseAlt4=0 SelectItemsOpt1=1"},
    {u"SELECT SKIP 5 a FROM t", false, "SKIP"},
    {u"SELECT TRANSACTION T1 FIRST 5 SKIP 10 DISTINCT a FROM t", true,
     "SelectClauseOpt1=1 IdentifierAlt1=0 SelectClauseOpt2=1"},
    {u"SELECT FIRST 5 TRANSACTION T1 a FROM t", false, "TRANSACTION"},
    {u"SELECT FROM t", true, "SelectItemsOpt1=0"},
    {u"SELECT DISTINCT FROM t", true, "SelectClauseAlt4=2 SelectItemsOpt1=0"},
    {u"SELECT a FROM WHERE a = 1", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v", true, "SubQueryExpressionsOpt2=1"},
    {u"SELECT a FROM t UNION (SELECT b FROM u)", false, "("},
    {u"SELECT a FROM t EXCEPT SELECT b FROM u", false, "SELECT"},
    {u"SELECT a FROM t INTERSECT SELECT b FROM u", false, "SELECT"},
    {u"SELECT a FROM t ORDER BY a DESC", true, "OrderByItemOpt1=1 OrderByItemAlt2=1"},
    {u"SELECT a FROM t ORDER BY a DESCENDING", false, "DESCENDING"},
    {u"SELECT a FROM t ORDER BY a NULLS FIRST", false, "NULLS"},
    {u"SELECT a FROM t ORDER BY a UNION SELECT b FROM u", false, "UNION"},
    {u"SELECT a FROM t FOR UPDATE", true, "SelectStatementOpt2=1 ForUpdateClauseOpt1=0"},
    {u"SELECT a FROM t FOR UPDATE OF a, t.b;", true, "ForUpdateClauseOpt1=1 ObjectColumnOpt1=0"},
    {u"SELECT a FROM t WHERE a IN (SELECT b FROM u FOR UPDATE)", false, "FOR"},
    {u"SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1 PLAN JOIN (A NATURAL, B INDEX (IX1, IX2))", true,
     "SubQuerySelectExpressionOpt5=1 PlanExpressionAlt1=1"},
    {u"SELECT a FROM a, b PLAN SORT MERGE (SORT (A NATURAL), SORT (B ORDER IX))", true,
     "PlanExpressionAlt1=3 PlanExpressionOpt2=1"},
    {u"SELECT a FROM t PLAN (t NATURAL) WHERE a = 1", false, "WHERE"},
    {u"SELECT a FROM t PLAN (A)", false, ")"},
    {u"SELECT a FROM t PLAN (A INDEX ())", false, ")"},
    {u"SELECT a FROM A LEFT OUTER JOIN B ON A.x = B.x", true, "JoinAlt3=1 JoinAlt4=0 JoinOpt5=1"},
    {u"SELECT a FROM A JOIN B ON A.x = B.x", true, "JoinAlt1=1 JoinAlt2=1"},
    {u"SELECT a FROM A, B", true, "JoinAlt1=0"},
    {u"SELECT a FROM (A JOIN B ON A.x = B.x)", true, "FromObjectAlt1=0"},
    {u"SELECT a FROM a JOIN b JOIN c ON c1 = 1 ON c2 = 2", true, "JoinOpt6=1"},
    {u"SELECT a FROM (SELECT b FROM u)", false, "SELECT"},
    {u"SELECT a FROM S.T", false, "."},
    {u"SELECT a FROM A CROSS JOIN B ON A.x = B.x", true, "FromObjectOpt3=1"},
    {u"SELECT a FROM A CROSS JOIN B", false, "EOF"},
    {u"SELECT a FROM A NATURAL JOIN B", false, "NATURAL"},
    {u"SELECT a FROM P(1, 2) X", true, "FromObjectOpt2=1"},
    {u"SELECT a FROM P()", true, "FunctionArgumentsOpt1=0"},
    {u"SELECT a 'Total', COUNT FROM t", true, "AliasExpressionAliasAlt1=1"},
    {u"SELECT {d '2001-01-01'} FROM t", false, "{d '2001-01-01'}"},
    // A letter right before a quote is one literal to Firebird, which this grammar lacks: never a column and an alias.
    {u"SELECT x'41' FROM t", false, "x'41'"},
    {u"SELECT q'{abc}', Q'!it's!' FROM t", false, "q'{abc}'"},
    {u"SELECT a FROM t /* open", false, "/* open"},
    {u"SELECT \"Order\", MAX FROM t", true, "IdentifierAlt1=1"},
    {u"SELECT Order FROM t", false, "FROM"},
    // UPPER and GEN_ID are reserved words the server calls as its own functions, wherever an expression stands.
    {u"SELECT UPPER(x) FROM t", true, "PrimaryAlt1=3 FunctionNameAlt1=0 BuiltinFunctionNameAlt1=1"},
    {u"SELECT upper(a || 'x') u FROM t WHERE UPPER(b) = UPPER(:p) GROUP BY UPPER(a) ORDER BY upper(a) DESC", true,
     "FunctionNameAlt1=0"},
    {u"SELECT f(UPPER(x)), CAST(UPPER(x) AS VARCHAR(5)), GEN_ID(g, 1) FROM t", true,
     "FunctionNameAlt1=0 BuiltinFunctionNameAlt1=0"},
    {u"SELECT UPPER FROM t", false, "FROM"},
    {u"SELECT s.UPPER(x) FROM t", false, "UPPER"},
    {u"SELECT a AS UPPER FROM t", false, "UPPER"},
    {u"SELECT TRIM(x) FROM t", false, "TRIM"},
    {u"SELECT EXTRACT(YEAR FROM d) FROM t", false, "EXTRACT"},
    {u"SELECT SUBSTRING(s, 1, 2) FROM t", true, "FunctionArgumentsRep2=1"},
    {u"SELECT SUBSTRING(s FROM 1) FROM t", false, "FROM"},
    {u"SELECT CASE WHEN a = 1 THEN 2 END FROM t", false, "WHEN"},
    {u"SELECT a FROM t ROWS 1", false, "1"},
};

// Read on the Expression entry.
inline const GrammarCase kIBExpressions[] = {
    {u"1 + 2 * 3", true,
     "AdditiveExpressionRep1=1 AdditiveExpressionAlt2=0 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=1 "
     "ExpressionConstantAlt1=0 MultiplicativeExpressionRep1=1"},
    {u"a || b || c", true, "AdditiveExpressionAlt2=2"},
    {u"-a", true, "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0"},
    {u"~a", true, "ExpressionOperatorPrefixAlt2=2"},
    {u"- - 1", true, "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0 ExpressionOperatorPrefixAlt1=0"},
    {u"COUNT(*)", true, "ExpressionFunctionAlt1=0"},
    {u"SUM(DISTINCT x)", true, "ExpressionFunctionOpt2=1 ExpressionFunctionAlt3=1"},
    {u"MAX(ALL x)", true, "ExpressionFunctionAlt3=0"},
    {u"F()", true, "FunctionArgumentsOpt1=0"},
    {u"S.F(1, 2)", true, "QualifiedNameRep1=1"},
    {u"UPPER('a') || -upper(b)", true, "FunctionNameAlt1=0 BuiltinFunctionNameAlt1=1"},
    {u"COUNT(DISTINCT)", true, "ExpressionFunctionAlt3=1 FunctionArgumentsOpt1=0"},
    {u"CAST(x AS VARCHAR(20))", true, "DataTypeAlt2=1 DataTypeAlt4=1 DataTypeOpt9=1"},
    {u"CAST(x AS NUMERIC(15, 2))", true, "DataTypeAlt10=1 DataTypeOpt11=1 DataTypeOpt12=1"},
    {u"CAST(x AS DOUBLE PRECISION)", true, "DataTypeAlt3=3"},
    {u"CAST(x AS NATIONAL CHARACTER VARYING(10))", true, "DataTypeOpt6=1 DataTypeAlt7=1 DataTypeOpt8=1"},
    {u"CAST(x AS MY_DOMAIN)", true, "DataTypeAlt1=0"},
    {u"CAST(x AS INT)", false, "INT"},
    {u"CAST(x AS VARCHAR(10, 2))", false, ","},
    {u"CAST(x AS BLOB SUB_TYPE 1)", false, "SUB_TYPE"},
    {u"?", true, "PrimaryAlt1=6 PrimaryOpt2=0"},
    {u"?1", true, "PrimaryOpt2=1"},
    {u"? 1", false, "1"},
    {u":name", true, "PrimaryAlt1=7 PrimaryAlt3=0"},
    {u":1", true, "PrimaryAlt3=1"},
    {u":\"Quoted\"", true, "IdentifierAlt1=1"},
    {u":max", true, "NonReservedWordAlt1=3"},
    {u"CURRENT_DATE", true, "ExpressionConstantAlt1=7"},
    {u"CURRENT_TIME", true, "ExpressionConstantAlt1=8"},
    {u"CURRENT_TIMESTAMP", true, "ExpressionConstantAlt1=9"},
    {u"USER", true, "ExpressionConstantAlt1=5"},
    {u"RDB$DB_KEY", true, "ExpressionConstantAlt1=6"},
    {u"0x1f", true, "ExpressionConstantAlt1=4"},
    {u"NULL", true, "ExpressionConstantAlt1=2"},
    {u"'x'", true, "ExpressionConstantAlt1=3"},
    {u"1.5", true, "ExpressionConstantAlt1=1"},
    {u"(SELECT MAX(a) FROM t)", true, "PrimaryAlt1=4"},
    {u"(a)", true, "PrimaryAlt1=0"},
    {u"a.b.c", false, "EOF"},
};

// Read on the SearchCondition entry.
inline const GrammarCase kIBConditions[] = {
    {u"a CONTAINING 'x'", true, "PredicateAlt3=6 PredicateOpt12=0"},
    {u"a NOT CONTAINING 'x'", true, "PredicateAlt3=6 PredicateOpt12=1"},
    {u"a STARTING 'x'", true, "PredicateAlt3=7 PredicateOpt13=0 PredicateOpt14=0"},
    {u"a STARTING WITH 'x'", true, "PredicateOpt14=1"},
    {u"a NOT STARTING WITH 'x'", true, "PredicateOpt13=1 PredicateOpt14=1"},
    {u"a CONTAINING WITH 'x'", false, "WITH"},
    {u"UPPER(a) STARTING UPPER(:p)", true, "PredicateAlt2=1 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=3"},
    {u"CONTAINING UPPER('a')", true, "PredicateAlt3=6 PredicateOpt12=0 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=3",
     Mode::CriteriaOnly},
    {u"EXISTS (SELECT a FROM t)", true, "PredicateAlt1=2"},
    {u"SINGULAR (SELECT a FROM t)", true, "PredicateAlt1=3"},
    {u"SINGULAR SELECT a FROM t", false, "SELECT"},
    {u"a = ANY (SELECT b FROM t)", true, "PredicateAlt5=1 ExpressionCompWithSubQueryAlt1=2"},
    {u"a > ALL (SELECT b FROM t)", true, "ExpressionCompWithSubQueryAlt1=0"},
    {u"a <> SOME (SELECT b FROM t)", true, "ComparisonOperatorAlt1=7 PredicateAlt5=1 ExpressionCompWithSubQueryAlt1=1"},
    {u"a = ANY (1, 2)", false, "1"},
    {u"a IN (1, 2, 3)", true, "PredicateAlt3=5 PredicateOpt10=0 PredicateAlt11=1"},
    {u"a NOT IN (SELECT b FROM t)", true, "PredicateOpt10=1 PredicateAlt11=0"},
    {u"a IN ()", false, ")"},
    {u"a IS NULL", true, "PredicateAlt3=2 PredicateOpt6=0"},
    {u"a IS NOT NULL", true, "PredicateOpt6=1"},
    {u"a IS TRUE", false, "TRUE"},
    {u"a LIKE 'x%' ESCAPE '\\'", true, "PredicateAlt3=3 PredicateOpt7=0"},
    {u"a NOT BETWEEN 1 AND 2 AND b = 3", true, "PredicateAlt3=4 PredicateOpt9=1"},
    {u"a != 1 OR b !< 2 OR c !> 3", true, "ComparisonOperatorAlt1=8"},
    {u"NOT NOT a = 1", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=0 ExpressionNotAlt1=1"},
    {u"(a = 1)", true, "PredicateAlt1=0"},
    {u"(a + 1) = 2", true, "PredicateAlt1=1 PredicateAlt2=1"},
    {u"a = TRUE", true,
     "PredicateAlt3=1 ComparisonOperatorAlt1=0 PredicateAlt5=0 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 "
     "ObjectColumnOpt1=0 IdentifierAlt1=2 NonReservedWordAlt1=5",
     Mode::FullOnly},
    {u"a = TRUE", true, "PredicateAlt3=0 PredicateAlt4=0", Mode::CriteriaOnly},
    {u"= FALSE", true, "PredicateAlt2=0 PredicateAlt3=0 PredicateAlt4=1", Mode::CriteriaOnly},
    {u"= 5", true, "PredicateAlt2=0 PredicateAlt3=1", Mode::CriteriaOnly},
    {u"> 3", true, "PredicateAlt2=0 PredicateAlt3=1 ComparisonOperatorAlt1=2", Mode::CriteriaOnly},
    {u"LIKE 'x%'", true, "PredicateAlt2=0 PredicateAlt3=3", Mode::CriteriaOnly},
    {u"IS NULL", true, "PredicateAlt2=0 PredicateAlt3=2", Mode::CriteriaOnly},
    {u"BETWEEN 1 AND 2", true, "PredicateAlt2=0 PredicateAlt3=4", Mode::CriteriaOnly},
    {u"IN (1, 2)", true, "PredicateAlt2=0 PredicateAlt3=5", Mode::CriteriaOnly},
    {u"NOT IN (1, 2)", true, "ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=5 PredicateOpt10=1",
     Mode::CriteriaOnly},
    {u"CONTAINING 'a'", true, "PredicateAlt2=0 PredicateAlt3=6", Mode::CriteriaOnly},
    {u"STARTING WITH 'a'", true, "PredicateAlt2=0 PredicateAlt3=7", Mode::CriteriaOnly},
    {u"NOT CONTAINING 'x'", true,
     "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=6 PredicateOpt12=0",
     Mode::CriteriaOnly},
    {u"= 5", false, "=", Mode::FullOnly},
    {u"> 3", false, ">", Mode::FullOnly},
    {u"LIKE 'x%'", false, "LIKE", Mode::FullOnly},
    {u"IS NULL", false, "IS", Mode::FullOnly},
    {u"BETWEEN 1 AND 2", false, "BETWEEN", Mode::FullOnly},
    {u"IN (1, 2)", false, "IN", Mode::FullOnly},
    {u"NOT IN (1, 2)", false, "NOT", Mode::FullOnly},
    {u"CONTAINING 'a'", false, "CONTAINING", Mode::FullOnly},
    {u"STARTING WITH 'a'", false, "STARTING", Mode::FullOnly},
    {u"= TRUE", false, "=", Mode::FullOnly},
    {u"NOT STARTING 'a'", true,
     "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=7 PredicateOpt13=0 "
     "PredicateOpt14=0 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=1 ExpressionConstantAlt1=3 "
     "MultiplicativeExpressionRep1=0 AdditiveExpressionRep1=0 ExpressionAndRep1=0 SearchConditionRep1=0",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition, Trace::Whole},
};

} // namespace velmar::test

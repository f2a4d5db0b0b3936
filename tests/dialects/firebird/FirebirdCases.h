/*
 * Holds the expected outcome of parsing Firebird texts. A row of the grammar tables pairs a text
 * with either the decisions that read it or the token that stops it, the flag after the text
 * telling which. A row of the version table carries both, since some server versions read its text
 * and others refuse it. A text may stand in kFirebirdCriteria more than once, because the mode
 * changes the answer: NOT IN (1, 2) is read in a criteria cell and stops at NOT in a full parse.
 * Whether the server version changes the outcome decides which table a statement belongs in.
 */
#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// The server versions the Firebird provider sets (Firebird 1, 1.5, 2 and 2.5) and the parser's own default.
inline constexpr int kFirebirdVersions[] = {0, 10, 15, 20, 25};

// Texts of the Firebird grammar that no server version changes, with the decisions that read them or the token
// that stops them.
inline const GrammarCase kFirebirdStatements[] = {
    {u"SELECT * FROM t", true,
     "SelectStatementOpt1=0 SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 "
     "SelectItemAlt1=0 SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=3 "
     "IdentifierAlt1=0 FromObjectOpt4=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 "
     "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 "
     "SubQueryExpressionsRep1=0 SelectStatementOpt2=0 SelectStatementOpt3=0 SelectStatementOpt4=0",
     Mode::Both, TacParseEntry::SelectStatement, Trace::Whole},
    {u"SELECT a FROM t;", true, "SelectStatementOpt4=1"},
    {u"(SELECT a FROM t)", false, "("},
    {u"SELECT a FROM t; SELECT b FROM u", false, "SELECT"},
    {u"SELECT a FROM t;;", false, ";"},
    {u"SELECT a FROM t FOR UPDATE ORDER BY a", false, "ORDER"},
    {u"SELECT a FROM t PLAN (t NATURAL) WHERE a = 1", false, "WHERE"},
    // WITH heads the statement only.
    {u"WITH x AS (SELECT a FROM t) SELECT a FROM x", true, "SelectStatementOpt1=1 WithClauseOpt1=0"},
    {u"WITH RECURSIVE x (a, b) AS (SELECT a, b FROM t), y AS (SELECT 1 FROM t) SELECT a FROM x", true,
     "WithClauseOpt1=1 IdentifierAlt1=0 WithClauseItemOpt1=1"},
    {u"SELECT a FROM (WITH x AS (SELECT 1 FROM t) SELECT * FROM x) d", false, "WITH"},
    {u"SELECT a FROM t WHERE a IN (WITH x AS (SELECT 1 FROM t) SELECT * FROM x)", false, "WITH"},
    // TRANSACTION, FIRST and SKIP stand in that order after SELECT.
    {u"SELECT FIRST 10 SKIP 20 a FROM t", true, "SelectClauseOpt2=1 PrimaryAlt1=1"},
    {u"SELECT FIRST ? a FROM t", true, "SelectClauseOpt2=1 PrimaryAlt1=14 SelectClauseOpt3=0"},
    {u"SELECT FIRST (1 + 2) a FROM t", true, "SelectClauseOpt2=1 PrimaryAlt1=0"},
    {u"SELECT SKIP 5 a FROM t", false, "SKIP"},
    {u"SELECT TRANSACTION tr FIRST 1 a FROM t", true, "SelectClauseOpt1=1"},
    {u"SELECT FIRST 1 TRANSACTION tr a FROM t", false, "TRANSACTION"},
    {u"SELECT FROM t", true, "SelectClauseAlt4=0 SelectItemsOpt1=0", Mode::FullOnly},
    {u"SELECT ALL FROM t", true, "SelectClauseAlt4=1 SelectItemsOpt1=0", Mode::FullOnly},
    {u"SELECT DISTINCT a FROM t", true, "SelectClauseAlt4=2"},
    // UNION is the only set operator, and no query of the chain stands in parentheses.
    {u"SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v", true,
     "SubQueryExpressionsRep1=1 SubQueryExpressionsOpt2=0"},
    {u"SELECT a FROM t UNION (SELECT b FROM u)", false, "("},
    // EXCEPT and INTERSECT are no keywords here: each is read as an alias of t.
    {u"SELECT a FROM t EXCEPT SELECT b FROM u", false, "SELECT"},
    {u"SELECT a FROM t INTERSECT SELECT b FROM u", false, "SELECT"},
    {u"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1", true, "SelectStatementOpt2=1"},
    {u"SELECT a FROM t ORDER BY a DESC NULLS LAST", true, "OrderByItemAlt2=1 OrderByItemOpt3=1 OrderByItemAlt4=1"},
    {u"SELECT a FROM t ORDER BY a DESCENDING", false, "DESCENDING"},
    {u"SELECT a FROM t ORDER BY a NULLS", false, "EOF"},
    {u"SELECT a FROM t ORDER BY a COLLATE x", false, "COLLATE"},
    {u"SELECT a FROM t FOR UPDATE", true, "SelectStatementOpt3=1 ForUpdateClauseOpt1=0"},
    {u"SELECT a FROM t FOR UPDATE OF t.a, b;", true, "ForUpdateClauseOpt1=1 ObjectColumnOpt1=1"},
    {u"SELECT a FROM t WHERE a IN (SELECT a FROM t FOR UPDATE)", false, "FOR"},
    {u"SELECT a FROM t ROWS 10", false, "ROWS"},
    {u"SELECT {d '2001-01-01'} FROM t", false, "{d '2001-01-01'}"},
    // A string may alias a select item; COUNT alone is a column.
    {u"SELECT a 'Total', b AS x'41' FROM t", true, "AliasExpressionAlt1=1"},
    {u"SELECT COUNT FROM t", true, "PrimaryAlt1=2 ObjectColumnOpt1=0 IdentifierAlt1=2 NonReservedWordAlt1=2"},
    {u"SELECT t.*, a FROM t", true, "SelectItemAlt1=1"},
    {u"SELECT s.t.* FROM t", false, ".*"},
    // FROM, joins and PLAN.
    {u"SELECT a FROM t, u AS x, v y", true,
     "JoinAlt1=0 FromObjectAlt1=3 IdentifierAlt1=0 FromObjectOpt4=1 AliasObjectAliasOpt1=1"},
    {u"SELECT a FROM WHERE a = 1", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM f(1, 'x') AS r, g() s", true, "FromObjectOpt3=1 AliasObjectAliasOpt1=1"},
    {u"SELECT a FROM a LEFT OUTER JOIN b ON b.x = a.x RIGHT JOIN c ON 1 = 1 FULL JOIN d ON 1 = 1", true,
     "JoinAlt1=1 JoinAlt2=0 JoinAlt3=1 JoinAlt4=0 JoinOpt5=1"},
    {u"SELECT a FROM a INNER JOIN b ON 1 = 1 JOIN c ON 1 = 1", true, "JoinAlt2=1"},
    {u"SELECT a FROM a JOIN b", false, "EOF"},
    {u"SELECT a FROM a CROSS JOIN b", false, "CROSS"},
    {u"SELECT a FROM a NATURAL JOIN b", false, "NATURAL"},
    {u"SELECT a FROM a JOIN b USING (x)", false, "USING"},
    {u"SELECT a FROM a JOIN b JOIN c ON c.x = b.x ON b.y = a.y", true, "JoinOpt6=1"},
    {u"SELECT a FROM a JOIN b ON b.y = a.y JOIN c ON c.x = b.x", true, "JoinOpt6=0"},
    {u"SELECT a FROM a JOIN b ON b.y", false, "EOF"},
    {u"SELECT a FROM (a JOIN b ON b.y = a.y)", true, "FromObjectAlt1=1"},
    {u"SELECT a FROM s.t", false, "."},
    {u"SELECT a FROM t PLAN (t NATURAL)", true, "SubQuerySelectExpressionOpt5=1 PlanExpressionAlt1=0"},
    {u"SELECT a FROM t PLAN JOIN (a NATURAL, b INDEX (i1, i2))", true, "PlanJoinBodyRep2=1 PlanItemAlt1=1"},
    {u"SELECT a FROM t PLAN SORT (t ORDER i INDEX (j))", true,
     "PlanItemAlt1=2 IdentifierAlt1=0 IdentifierAlt1=0 PlanOrderOpt1=1"},
    {u"SELECT a FROM t PLAN MERGE (SORT (a NATURAL), SORT (b NATURAL))", true, "PlanMergeOpt1=0"},
    {u"SELECT a FROM t PLAN SORT MERGE (SORT (a NATURAL), SORT (b NATURAL))", true, "PlanMergeOpt1=1"},
    {u"SELECT a FROM t PLAN (a NATURAL, b NATURAL)", false, ","},
    {u"SELECT a FROM t PLAN (a NATURAL b NATURAL)", true, "PlanItemsRep1=1"},
    {u"SELECT a FROM t PLAN MERGE (SORT (a NATURAL))", false, ")"},
    {u"SELECT a FROM t PLAN MERGE (SORT (a NATURAL), SORT (b NATURAL), SORT (c NATURAL))", false, ","},
    {u"SELECT a FROM t PLAN (t INDEX ())", false, ")"},
    {u"SELECT a FROM t PLAN ((t NATURAL))", true, "PlanExpressionAlt1=4"},
    // Conditions and predicates.
    {u"SELECT a FROM t WHERE a IS NULL OR a IS NOT DISTINCT FROM b", true, "PredicateAlt3=3 PredicateOpt7=1"},
    {u"SELECT a FROM t WHERE a", false, "EOF"},
    {u"SELECT a FROM t WHERE a IS TRUE", false, "TRUE"},
    {u"SELECT a FROM t WHERE a NOT LIKE 'x#%' ESCAPE '#' AND a NOT BETWEEN 1 AND 2", true,
     "PredicateAlt3=4 PredicateOpt8=1"},
    {u"SELECT a FROM t WHERE a NOT IN (1, 2, 3) AND a IN (SELECT b FROM t)", true, "PredicateAlt14=0"},
    {u"SELECT a FROM t WHERE a IN ()", false, ")"},
    {u"SELECT a FROM t WHERE a NOT CONTAINING 'x' AND a STARTING WITH 'x' AND a NOT STARTING 'x'", true,
     "PredicateOpt16=1 PredicateOpt17=0"},
    {u"SELECT a FROM t WHERE a = ANY (SELECT b FROM t) AND a > ALL (SELECT b FROM t) AND a <> SOME (SELECT b FROM t)",
     true, "ExpressionCompWithSubQueryAlt1=1"},
    {u"SELECT a FROM t WHERE a !< 1 AND a !> 2 AND a != 3", true, "ComparisonOperatorAlt1=8"},
    {u"SELECT a FROM t WHERE NOT EXISTS (SELECT b FROM u) AND SINGULAR (SELECT b FROM u)", true,
     "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=2"},
    {u"SELECT a FROM t WHERE (a) = 1 AND ((a = 1))", true, "PredicateAlt1=1 PredicateAlt2=1"},
    // Value expressions, functions, literals, types and names.
    {u"SELECT - - 1, ~ a, 1 - -2, a || b * c FROM t", true, "ExpressionOperatorPrefixAlt1=0"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), SUM(ALL a), UPPER(a), f(), udf.f(a, b), SUM(DISTINCT) FROM t", true,
     "ExpressionFunctionAlt1=0"},
    {u"SELECT t.RDB$DB_KEY FROM t", false, "RDB$DB_KEY"},
    {u"SELECT RDB$DB_KEY, DATE '2001-01-01', TIME '10:00', TIMESTAMP '2001-01-01 10:00', x'41', 0x1F FROM t", true,
     "ExpressionConstantAlt1=6"},
    {u"SELECT DATE FROM t", false, "FROM"},
    {u"SELECT a AS position FROM t", false, "position"},
    {u"SELECT CAST(a AS VARCHAR(10)), CAST(a AS NATIONAL CHARACTER VARYING(5)), CAST(a AS NCHAR VARYING), "
     u"CAST(a AS DOUBLE PRECISION), CAST(a AS NUMERIC(10, 2)), CAST(a AS DECIMAL), CAST(a AS my_domain) FROM t",
     true, "DataTypeAlt1=1 DataTypeAlt2=1"},
    {u"SELECT CAST(a AS INT) FROM t", false, "INT"},
    {u"SELECT CAST(a AS REAL) FROM t", false, "REAL"},
    {u"SELECT CAST(a AS DEC(5)) FROM t", false, "DEC"},
    {u"SELECT CAST(a AS DOUBLE) FROM t", false, ")"},
    {u"SELECT CAST(a AS VARCHAR(5) CHARACTER SET UTF8) FROM t", false, "CHARACTER"},
    {u"SELECT EXTRACT(YEAR FROM d), EXTRACT(MILLISECOND FROM t), EXTRACT(TIMEZONE_HOUR FROM t) FROM t", true,
     "ExtractFieldAlt1=1"},
    {u"SELECT EXTRACT(WEEKDAY FROM d) FROM t", false, "WEEKDAY"},
    {u"SELECT SUBSTRING(s FROM 2 FOR 3), SUBSTRING(s FROM 2) FROM t", true, "ExpressionFunctionSubStringOpt1=0"},
    {u"SELECT SUBSTRING(s, 2, 3) FROM t", false, ","},
    {u"SELECT DATEADD(1 DAY TO d), DATEADD(DAY, 1, d), DATEDIFF(DAY FROM a TO b), DATEDIFF(DAY, a, b) FROM t", true,
     "DateDiffExpressionAlt1=1"},
    {u"SELECT OVERLAY(s PLACING 'x' FROM 2 FOR 1), POSITION('a' IN s), POSITION('a', s), POSITION('a', s, 3) FROM t",
     true, "PositionExpressionOpt2=1"},
    {u"SELECT DATEADD(DAY TO d) FROM t", false, "TO"},
    // IIF with a condition is the IIF expression; with a plain first argument it is a call of a function so named.
    {u"SELECT IIF(a > 1, 'x', 'y') FROM t", true, "PrimaryAlt1=7"},
    {u"SELECT IIF(a, 'x', 'y') FROM t", true, "PrimaryAlt1=3"},
    {u"SELECT ?, ?p, :p, @p FROM t", true,
     "PrimaryAlt1=15 MultiplicativeExpressionRep1=0 AdditiveExpressionRep1=0 SelectItemOpt2=0 SelectItemsRep2=1 "
     "SelectItemAlt1=2 ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=16"},
    {u"SELECT a.b.c(1) FROM t", true, "PrimaryAlt1=3 QualifiedNameRep1=1 IdentifierAlt1=0 QualifiedNameRep1=1"},
    {u"SELECT a.b.c FROM t", false, "FROM"},
    // Keywords the grammar does not take are reserved.
    {u"SELECT rows FROM t", false, "rows"},
    {u"SELECT a FROM t AS current_user", false, "current_user"},
};

// Conditions of a criteria cell, which may omit the left operand.
inline const GrammarCase kFirebirdCriteria[] = {
    {u"= 5", true, "PredicateAlt2=0 PredicateAlt3=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"= 5", false, "=", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"> 3", true, "PredicateAlt2=0", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"LIKE 'x%'", true, "PredicateAlt3=4", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"IS NULL", true, "PredicateAlt3=2", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"BETWEEN 1 AND 2", true, "PredicateAlt3=6", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"IN (1, 2)", true, "PredicateAlt3=7", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"NOT IN (1, 2)", true, "ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=7 PredicateOpt13=1",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"NOT IN (1, 2)", false, "NOT", Mode::FullOnly, TacParseEntry::SearchCondition},
    // = TRUE is the truth test in a criteria cell and a comparison with a column named TRUE elsewhere.
    {u"= TRUE", true, "PredicateAlt3=0 PredicateAlt4=0", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"a = TRUE", true, "PredicateAlt3=0", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"a = TRUE", true, "PredicateAlt3=1 ComparisonOperatorAlt1=0", Mode::FullOnly, TacParseEntry::SearchCondition},
    // NOT before CONTAINING with no left operand negates a predicate that has none.
    {u"NOT CONTAINING 'x'", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"a = 1 OR b = 2 AND c = 3", true, "SearchConditionRep1=1 ExpressionNotAlt1=1", Mode::Both,
     TacParseEntry::SearchCondition},
};

// A text some server versions read and older ones refuse: accepted from the version From on.
struct FirebirdVersionCase {
    // The text should hold just one construct that depends on the version, with the rest readable
    // by the older versions too, because a row has room for a single From and a single Refused.
    // Take SELECT CASE a WHEN 1 THEN 'x' END FROM (SELECT a FROM t) d: version 10 would stop at
    // CASE, version 15 would read the CASE and stop at the inner SELECT, and version 20 would take
    // the whole, so no one row could describe it. Such a mix has to be split into one text for
    // each construct, as the table does.
    const char16_t* Text;
    // The lowest accepting version, on the same scale as kFirebirdVersions, where 15 stands for
    // Firebird 1.5 and 25 for 2.5. The bound is inclusive: with From = 20, versions 20 and 25 read
    // the text, while 10 and 15 stop at Refused. A value between two entries of that list, such as
    // 18, would split it the same way as 20 and so blur which release brought the construct in. A
    // value above 25 would leave the list without an accepting version, and Trace would then have
    // nothing to describe.
    int From;
    // Applies from version From on, in the notation of the tables above: pairs of a grammar
    // decision and the branch it took, parted by spaces. It is an excerpt that names what sets the
    // construct apart. CASE a WHEN 1 gives ExpressionCaseFunctionAlt1=0 and CASE WHEN a > 1 gives
    // ExpressionCaseFunctionAlt1=1, so the two forms can't be mistaken for each other, though both
    // are accepted. A grammar change that renames a decision or renumbers a branch has to be
    // carried into these strings as well. Trace and Refused have the same type, so swapping them
    // in a row still compiles.
    const char* Trace;
    // This is the first token the older grammar can't use, which needn't be where the newer
    // construct begins. In FROM (SELECT a FROM t) d it is SELECT and not the parenthesis, since a
    // parenthesis after FROM may also open a join, as in FROM (a JOIN b ON b.y = a.y), which no
    // version refuses. In a NOT SIMILAR TO 'x%' it is SIMILAR and not NOT, since NOT may also lead
    // to LIKE, BETWEEN or IN. To find the value for a new row, read the text as an older server
    // would and stop at the first token that can't continue it.
    const char* Refused; // the token the older versions stop at
};

// Each construct that a later version brings in gets rows of its own: CASE from 15 in its simple
// and searched forms, a SELECT in FROM from 20, and SIMILAR TO from 25, plain and with NOT and
// ESCAPE. The first row reads: versions 15, 20 and 25 take the CASE through PrimaryAlt1=5, and
// version 10 stops at CASE. A text whose outcome is the same for all entries of kFirebirdVersions
// belongs in kFirebirdStatements instead. The strings are literals, so the pointers stay valid for
// the whole run, and as an inline variable the table is one object however many sources include
// it.
inline const FirebirdVersionCase kFirebirdVersionCases[] = {
    {u"SELECT CASE a WHEN 1 THEN 'x' ELSE 'y' END FROM t", 15, "PrimaryAlt1=5 ExpressionCaseFunctionAlt1=0", "CASE"},
    {u"SELECT CASE WHEN a > 1 THEN 'x' END FROM t", 15, "ExpressionCaseFunctionAlt1=1", "CASE"},
    {u"SELECT a FROM (SELECT a FROM t) d", 20, "SubSelectStatementOpt1=0 FromObjectOpt2=1", "SELECT"},
    {u"SELECT a FROM t WHERE a SIMILAR TO 'x%'", 25, "PredicateAlt3=5", "SIMILAR"},
    {u"SELECT a FROM t WHERE a NOT SIMILAR TO 'x%' ESCAPE '#'", 25, "PredicateAlt3=5 PredicateOpt10=1", "SIMILAR"},
};

} // namespace velmar::test

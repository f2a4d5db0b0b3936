#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// Texts of the Informix grammar with the decisions that read them or the token that stops them.
inline const GrammarCase kInformixStatements[] = {
    // 21 decisions on four tokens, one reading.
    {u"SELECT * FROM t", true,
     "SubQueryExpressionAlt1=0 SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 "
     "SelectItemAlt1=0 SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 "
     "DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt3=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 "
     "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 "
     "SelectStatementOpt1=0 SelectStatementOpt2=0 SelectStatementOpt3=0",
     Mode::Both, TacParseEntry::SelectStatement, Trace::Whole},
    // SKIP comes before the row limit; both take an integer literal only.
    {u"SELECT SKIP 10 FIRST 5 a FROM t", true,
     "SubQueryExpressionAlt1=0 SelectClauseOpt1=1 SelectClauseOpt2=1 SelectClauseAlt3=0 SelectClauseAlt4=0 "
     "SelectItemsOpt1=1 SelectItemAlt1=3 ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=1 "
     "PrimaryExpressionAlt2=0 IdentifierAlt1=0 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0 SelectItemOpt2=0 "
     "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 "
     "IdentifierAlt1=0 FromObjectOpt3=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
     "SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0 "
     "SelectStatementOpt3=0",
     Mode::Both, TacParseEntry::SelectStatement, Trace::Whole},
    {u"SELECT SKIP 10 FIRST 5 a FROM t", true,
     "SelectClauseOpt1=1 SelectClauseOpt2=1 SelectClauseAlt3=0 SelectClauseAlt4=0"},
    {u"SELECT LIMIT 3 UNIQUE a FROM t", true,
     "SelectClauseOpt1=0 SelectClauseOpt2=1 SelectClauseAlt3=1 SelectClauseAlt4=3"},
    {u"select middle 2 distinct a from t", true, "SelectClauseAlt3=2 SelectClauseAlt4=2"},
    {u"SELECT ALL a FROM t", true, "SelectClauseAlt4=1"},
    {u"SELECT FIRST 5 SKIP 10 a FROM t", false, "SKIP"},
    {u"SELECT FIRST ? a FROM t", false, "?"},
    {u"SELECT SKIP -1 a FROM t", false, "-"},
    {u"SELECT FIRST 1.5 a FROM t", false, "1.5"},
    // An empty select list and an empty FROM.
    {u"SELECT FROM t", true, "SelectItemsOpt1=0 SubQuerySelectExpressionOpt1=1"},
    {u"SELECT a FROM", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM t GROUP BY a, b HAVING COUNT(*) > 1", true, "SubQuerySelectExpressionOpt3=1"},
    {u"SELECT a FROM t HAVING COUNT(*) > 1", true,
     "SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=1"},
    // UNION is the only set operator; ORDER BY belongs to the whole chain.
    {u"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1", true,
     "SubQueryExpressionsRep1=1 SubQueryExpressionsOpt2=1"},
    {u"(SELECT a FROM t UNION SELECT b FROM u) ORDER BY 1 DESC", true, "SubQueryExpressionAlt1=1"},
    {u"(SELECT a FROM t ORDER BY a) UNION SELECT b FROM u", false, "ORDER"},
    {u"SELECT a FROM t INTERSECT SELECT b FROM u", false, "SELECT"},
    // The statement's tail: FOR READ ONLY, FOR UPDATE OF and ';'.
    {u"SELECT a FROM t FOR READ ONLY", true, "SelectStatementOpt2=1 ForUpdateClauseAlt1=0"},
    {u"SELECT a FROM t ORDER BY a FOR UPDATE OF a, b;", true,
     "SelectStatementOpt2=1 ForUpdateClauseAlt1=1 IdentifierAlt1=0 ForUpdateClauseRep2=1 IdentifierAlt1=0 "
     "ForUpdateClauseRep2=0 SelectStatementOpt3=1"},
    {u"SELECT a FROM t FOR UPDATE", false, "EOF"},
    {u"SELECT a FROM t;;", false, ";"},
    // Names: the words Identifier takes, quoted names, up to four parts with empty middle ones.
    {u"SELECT count, sum, extend, true, false, range, stdev, variance FROM t", true,
     "IdentifierAlt1=2 NonReservedKeywordAlt1=4"},
    {u"SELECT select FROM t", false, "select"},
    {u"SELECT \"My Col\" FROM \"t\"", true, "IdentifierAlt1=1"},
    {u"SELECT t.*, s.o.t.* FROM s.o.t", true, "SelectItemAlt1=2 DatabaseObjectOpt1=1 DatabaseObjectOpt2=1"},
    {u"SELECT a FROM db..t", true,
     "DatabaseObjectOpt1=1 DatabaseObjectOpt2=1 DatabaseObjectOpt3=0 DatabaseObjectAlt5=0 IdentifierAlt1=0 "
     "DatabaseObjectAlt6=1"},
    {u"SELECT a FROM srv.db.own.t", true, "DatabaseObjectOpt1=1 DatabaseObjectOpt2=1 DatabaseObjectOpt3=1"},
    {u"SELECT a FROM a.b.c.d.e", false, "."},
    // Select items: alias = value first, a string may be an alias.
    {u"SELECT x = a + 1, 'x' = 1 FROM t", true, "SelectItemAlt1=1 AliasNameAlt1=1"},
    {u"SELECT a AS b, c d, e 'f' FROM t", true, "SelectItemOpt2=1 SelectItemOpt3=0 AliasNameAlt1=1"},
    // FROM sources and joins; a bracket holds a group, never a sub-query, and takes no alias.
    {u"SELECT a FROM t1, t2 CROSS JOIN t3", true, "FromGroupRep1=1 JoinAlt1=1"},
    {u"SELECT a FROM t1 LEFT OUTER JOIN t2 ON t1.a = t2.a", true,
     "JoinAlt1=2 JoinAlt2=0 JoinAlt3=1 JoinAlt4=0 JoinOpt5=1 FromObjectAlt1=2"},
    {u"SELECT * FROM a JOIN b JOIN c ON x = 1 ON y = 1", true,
     "JoinAlt2=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt3=0 JoinOpt6=1"},
    {u"SELECT a FROM t1 INNER JOIN t2 ON x = 1 RIGHT JOIN t3 ON y = 1 FULL JOIN t4 ON z = 1", true, "JoinAlt3=0"},
    {u"SELECT a FROM t1 JOIN t2", false, "EOF"},
    {u"SELECT * FROM f(1, 'x') r, g() AS s", true,
     "FromObjectAlt1=1 DatabaseObjectOpt1=0 IdentifierAlt1=0 ArgumentListOpt1=0 FromObjectOpt2=1 "
     "AliasObjectAliasOpt1=1"},
    {u"SELECT a FROM (t1 JOIN t2 ON x = 1)", true, "FromObjectAlt1=0"},
    {u"SELECT a FROM (t1 JOIN t2 ON x = 1) AS q", false, "AS"},
    {u"SELECT a FROM (SELECT b FROM t)", false, "SELECT"},
    // Common Informix forms this grammar does not read.
    {u"SELECT a FROM t WHERE a MATCHES 'x*'", false, "MATCHES"},
    {u"SELECT a FROM a, OUTER b", false, "OUTER"},
    {u"SELECT a FROM db:owner.t", false, ":"},
    {u"SELECT a FROM 'informix'.systables", false, "'informix'"},
    {u"SELECT a { note } FROM t", false, "{ "},
    {u"SELECT EXTEND(d, YEAR TO DAY) FROM t", false, "YEAR"},
    // Operators: one level for + - * / ||, signs, then the '::', '.' and '[m,n]' steps.
    {u"SELECT 1 + 2 * 3 || 'x', - - a, +b FROM t", true,
     "ExpressionOperatorBinaryRep1=1 ExpressionOperatorBinaryAlt2=2 ExpressionOperatorPrefixAlt1=1 "
     "PrimaryExpressionAlt1=5 ExpressionConstantAlt1=8 ExpressionConstantOpt4=0 PostfixExpressionRep1=0 "
     "ExpressionOperatorBinaryRep1=1 ExpressionOperatorBinaryAlt2=4"},
    {u"SELECT - - a, +b FROM t", true,
     "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0 ExpressionOperatorPrefixAlt1=0 "
     "ExpressionOperatorPrefixAlt2=0 ExpressionOperatorPrefixAlt1=1"},
    {u"SELECT a::INT::CHAR(10), x # INT FROM t", true,
     "PostfixExpressionRep1=1 PostfixExpressionAlt2=0 TypeStandardAlt1=1 TypeStandardAlt2=0 TypeStandardAlt3=0 "
     "PostfixExpressionRep1=1 PostfixExpressionAlt2=0"},
    {u"SELECT x # INT FROM t", true, "PrimaryExpressionAlt1=6 IdentifierAlt1=0 TypeStandardAlt1=1"},
    {u"SELECT t.a.b, (x).b, name[1,3], t.ROWID, ROWID, (x). * FROM t", true,
     "PostfixExpressionAlt2=2 PostfixExpressionRep1=0"},
    {u"SELECT ROWID, t.ROWID, (x). * FROM t", true,
     "PrimaryExpressionAlt2=1 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0 SelectItemOpt2=0 "
     "SelectItemsRep2=1"},
    {u"SELECT t.ROWID, (x). * FROM t", true, "PostfixExpressionAlt2=1 PostfixExpressionAlt3=1 PostfixExpressionRep1=0"},
    {u"SELECT (x). * FROM t", true, "PostfixExpressionAlt2=1 PostfixExpressionAlt3=2"},
    // '.*' right after a bracket is one token, which no step reads.
    {u"SELECT (x).* FROM t", false, ".*"},
    {u"SELECT name[1] FROM t", false, "]"},
    {u"SELECT name[a,3] FROM t", false, "a"},
    // Primary expressions.
    {u"SELECT CAST(a AS DECIMAL(10, 2)), CAST(a AS VARCHAR(20)), CAST(a AS NVARCHAR(20)), "
     u"CAST(a AS CHARACTER VARYING(10)), CAST(a AS CHARACTER(10)), CAST(a AS DOUBLE PRECISION) FROM t",
     true, "TypeStandardAlt2=2 TypeStandardAlt6=3 TypeStandardOpt7=1 TypeStandardOpt8=1"},
    {u"SELECT a::DATETIME YEAR TO SECOND, a::INTERVAL DAY(3) TO HOUR FROM t", true,
     "TypeStandardAlt2=3 TypeStandardAlt9=0 DatetimeFieldAlt1=2 TypeStandardOpt10=1"},
    {u"SELECT CAST(a AS DATETIME YEAR) FROM t", false, ")"},
    {u"SELECT CAST(a AS ROW(x INT, y SET(CHAR(5)))), CAST(a AS my_schema.my_type) FROM t", true,
     "TypeStandardAlt2=4 IdentifierAlt1=0 TypeStandardAlt1=1 TypeStandardAlt2=0 TypeStandardAlt3=0 "
     "TypeStandardRep12=1"},
    {u"SELECT CAST(a AS LIST(BLOB)), CAST(a AS MULTISET(LVARCHAR(10))), CAST(a AS SERIAL8) FROM t", true,
     "TypeStandardAlt13=2"},
    {u"SELECT ROW(1, 'a'), LIST(1, 2), MULTISET(SELECT a FROM t), MULTISET(1, 2), SET(1) FROM t", true,
     "PrimaryExpressionAlt1=4 SubQueryExpressionAlt1=0"},
    {u"SELECT ROW() FROM t", false, ")"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), UPPER(DISTINCT a), f(), SUM(ALL a), o.f(1) FROM t", true,
     "NonReservedKeywordAlt1=4 FunctionCallAlt1=1 FunctionCallOpt2=1 FunctionCallAlt3=1"},
    {u"SELECT CASE WHEN a > 1 THEN 'x' ELSE 'y' END, CASE a WHEN 1 THEN 'x' END FROM t", true,
     "ExpressionCaseFunctionAlt1=1"},
    {u"SELECT CASE END FROM t", false, "END"},
    {u"SELECT ?, ?1, :name, :1 FROM t", true, "PrimaryExpressionAlt1=11 PrimaryExpressionAlt4=0 IdentifierAlt1=0"},
    {u"SELECT @a FROM t", false, "@a"},
    // A sub-query in brackets is read before an expression in brackets.
    {u"SELECT ((SELECT 1 FROM t)) FROM t", true,
     "SubQueryExpressionAlt1=0 SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 "
     "SelectItemAlt1=3 ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=8 SubQueryExpressionAlt1=1 "
     "SubQueryExpressionAlt1=0 SelectClauseOpt1=0 SelectClauseOpt2=0 SelectClauseAlt4=0 SelectItemsOpt1=1 "
     "SelectItemAlt1=3 ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=5 ExpressionConstantAlt1=8 "
     "ExpressionConstantOpt4=0 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0 SelectItemOpt2=0 "
     "SelectItemsRep2=0 SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 "
     "IdentifierAlt1=0 FromObjectOpt3=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
     "SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 SubQueryExpressionsRep1=0 SubSelectStatementOpt1=0 "
     "PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0 SelectItemOpt2=0 SelectItemsRep2=0 "
     "SubQuerySelectExpressionOpt1=1 FromClauseOpt1=1 FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 "
     "FromObjectOpt3=0 FromGroupRep1=0 SubQuerySelectExpressionOpt2=0 SubQuerySelectExpressionOpt3=0 "
     "SubQuerySelectExpressionOpt4=0 SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0 "
     "SelectStatementOpt3=0",
     Mode::Both, TacParseEntry::SelectStatement, Trace::Whole},
    {u"SELECT ((SELECT 1 FROM t)) FROM t", true, "PrimaryExpressionAlt1=8 SubQueryExpressionAlt1=1"},
    {u"SELECT (1 + 2), (SELECT max(a) FROM t) FROM t", true, "PrimaryExpressionAlt1=9"},
    // Constants.
    {u"SELECT CURRENT, CURRENT YEAR TO FRACTION(3), TODAY, USER, SITENAME, DBSERVERNAME, CURRENT_ROLE, "
     u"DEFAULT_ROLE, NULL FROM t",
     true,
     "ExpressionConstantAlt1=0 ExpressionConstantOpt2=1 DatetimeFieldAlt1=0 DatetimeFieldAlt1=6 "
     "ExpressionConstantOpt3=1"},
    {u"SELECT 5 UNITS DAY, 1.5 UNITS HOUR FROM t", true,
     "ExpressionConstantAlt1=9 ExpressionConstantOpt5=1 DatetimeFieldAlt1=3"},
    {u"SELECT DATETIME (2008-12-25 10:30:15.5) YEAR TO FRACTION(3) FROM t", true,
     "ExpressionConstantAlt1=10 ExpressionConstantAlt6=1 ExpressionConstantAlt7=0 ExpressionConstantOpt8=1 "
     "ExpressionConstantOpt9=1 ExpressionConstantOpt10=1 ExpressionConstantOpt11=1 ExpressionConstantOpt12=1 "
     "ExpressionConstantAlt13=1"},
    {u"SELECT DATETIME (2008-12-25) YEAR TO DAY, DATETIME (12-25 10) MONTH TO HOUR, DATETIME (25 10:30) DAY TO "
     u"MINUTE, DATETIME (10:30:15) HOUR TO SECOND, DATETIME (30:15.5) MINUTE TO FRACTION, DATETIME (15.5) SECOND TO "
     u"FRACTION FROM t",
     true, "ExpressionConstantAlt7=1 ExpressionConstantOpt14=0"},
    {u"SELECT DATETIME (30:15.5) MINUTE TO FRACTION, DATETIME (10:30) HOUR TO MINUTE FROM t", true,
     "ExpressionConstantAlt7=4 DatetimeFieldAlt1=4"},
    {u"SELECT DATETIME (10:30:15.5) HOUR TO FRACTION FROM t", true,
     "ExpressionConstantAlt6=1 ExpressionConstantAlt7=3 ExpressionConstantOpt20=1 ExpressionConstantAlt21=1"},
    {u"SELECT DATETIME 2008-12-25 YEAR TO DAY FROM t", false, "2008"},
    {u"SELECT DATETIME (2008-12-25) YEAR FROM t", false, "FROM"},
    {u"SELECT INTERVAL (-5) DAY TO DAY, INTERVAL (3 12:30) DAY TO MINUTE, INTERVAL (2-6) YEAR TO MONTH, "
     u"INTERVAL (1.5) SECOND TO FRACTION FROM t",
     true, "ExpressionConstantAlt23=2 ExpressionConstantAlt24=0 ExpressionConstantOpt25=0"},
    {u"SELECT INTERVAL (5) DAY(3) TO HOUR, INTERVAL (+5) DAY TO HOUR(3), INTERVAL (10:30) HOUR TO MINUTE, "
     u"INTERVAL (10:1.5) MINUTE TO FRACTION FROM t",
     true,
     "ExpressionConstantAlt23=1 ExpressionConstantAlt24=0 ExpressionConstantOpt25=0 DatetimeFieldAlt1=2 "
     "ExpressionConstantOpt31=0 DatetimeFieldAlt1=3 "
     "ExpressionConstantOpt32=1"},
    {u"SELECT INTERVAL (- -5) DAY TO DAY FROM t", false, "-"},
    {u"SELECT seq.NEXTVAL, owner.seq.CURVAL FROM t", true,
     "ExpressionConstantAlt1=12 ExpressionConstantOpt33=1 IdentifierAlt1=0 IdentifierAlt1=0 "
     "ExpressionConstantAlt34=0"},
    // Predicates. TRUE is a name here: a = TRUE compares with a column.
    {u"SELECT a FROM t WHERE a NOT LIKE 'x%' ESCAPE '!' AND a NOT BETWEEN 1 AND 2 AND a NOT IN (1, 2) AND "
     u"a IS NOT NULL",
     true, "ExpressionConstantAlt1=7 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0 PredicateOpt8=1"},
    {u"SELECT a FROM t WHERE a IN (SELECT b FROM t) AND a = ANY (SELECT b FROM t) AND a = (SELECT b FROM t)", true,
     "PredicateAlt3=1 ComparisonOperatorAlt1=0 PredicateAlt5=1 ExpressionCompWithSubQueryAlt1=2"},
    {u"SELECT a FROM t WHERE NOT a = 1 AND b = 2", true, "ExpressionAndRep1=1 ExpressionNotAlt1=1"},
    {u"SELECT a FROM t WHERE x != 1 AND x !> 1 AND x !< 1", true, "ComparisonOperatorAlt1=7"},
    {u"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM t) AND (a = 1 OR b = 2)", true, "PredicateAlt1=0"},
    {u"SELECT a FROM t WHERE a = TRUE", true, "PredicateAlt3=1 ComparisonOperatorAlt1=0 PredicateAlt5=0",
     Mode::FullOnly},
    {u"SELECT a FROM t WHERE a", false, "EOF"},
    {u"SELECT a FROM t WHERE = 5", false, "=", Mode::FullOnly},
    // The other entry pairs.
    {u"SELECT 1 FROM t UNION SELECT 2 FROM u ORDER BY 1", true, "SubSelectStatementOpt1=1", Mode::Both,
     TacParseEntry::SubSelectStatement},
    {u"SELECT 1 FROM t FOR READ ONLY", false, "FOR", Mode::Both, TacParseEntry::SubSelectStatement},
    {u"db..t", true,
     "DatabaseObjectOpt1=1 DatabaseObjectOpt2=1 DatabaseObjectOpt3=0 DatabaseObjectAlt5=0 IdentifierAlt1=0 "
     "DatabaseObjectAlt6=1 IdentifierAlt1=0",
     Mode::Both, TacParseEntry::DatabaseObject, Trace::Whole},
    {u"a.b.c.d.e", false, ".", Mode::Both, TacParseEntry::DatabaseObject},
    {u"a - b - c", true, "ExpressionOperatorBinaryRep1=1 ExpressionOperatorBinaryAlt2=1", Mode::Both,
     TacParseEntry::Expression},
    {u"a = 1", false, "=", Mode::Both, TacParseEntry::Expression},
    {u"a::INT::CHAR(10)", true,
     "ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=1 PrimaryExpressionAlt2=0 IdentifierAlt1=0 "
     "PostfixExpressionRep1=1 PostfixExpressionAlt2=0 TypeStandardAlt1=1 TypeStandardAlt2=0 TypeStandardAlt3=0 "
     "PostfixExpressionRep1=1 PostfixExpressionAlt2=0 TypeStandardAlt1=1 TypeStandardAlt2=1 TypeStandardAlt4=0 "
     "TypeStandardOpt5=1 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0",
     Mode::Both, TacParseEntry::Expression, Trace::Whole},
    {u"DATETIME (12-25 10) MONTH TO HOUR", true,
     "ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=5 ExpressionConstantAlt1=10 ExpressionConstantAlt6=1 "
     "ExpressionConstantAlt7=1 ExpressionConstantOpt14=0 DatetimeFieldAlt1=1 DatetimeFieldAlt1=3 "
     "ExpressionConstantOpt22=0 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0",
     Mode::Both, TacParseEntry::Expression, Trace::Whole},
    {u"x # INT", true,
     "ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=6 IdentifierAlt1=0 TypeStandardAlt1=1 TypeStandardAlt2=0 "
     "TypeStandardAlt3=0 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0",
     Mode::Both, TacParseEntry::Expression, Trace::Whole},
    {u"name[1,3]", true,
     "ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=1 PrimaryExpressionAlt2=0 IdentifierAlt1=0 "
     "PostfixExpressionRep1=1 PostfixExpressionAlt2=2 PostfixExpressionRep1=0 ExpressionOperatorBinaryRep1=0",
     Mode::Both, TacParseEntry::Expression, Trace::Whole},
    {u"x = a + 1", true, "SelectItemAlt1=1", Mode::Both, TacParseEntry::SelectItem},
    {u"t.* AS x", false, "AS", Mode::Both, TacParseEntry::SelectItem},
    {u"a = 1 OR b = 2", true, "SearchConditionRep1=1", Mode::Both, TacParseEntry::SearchCondition},
    {u"t AS x", true, "FromObjectOpt3=1 AliasObjectAliasOpt1=1", Mode::Both, TacParseEntry::FromObject},
    {u"t, u", false, ",", Mode::Both, TacParseEntry::FromObject},
    {u"\"a b\"", true, "IdentifierAlt1=1", Mode::Both, TacParseEntry::Identifier, Trace::Whole},
    {u"a.b", false, ".", Mode::Both, TacParseEntry::Identifier},
};

// Conditions of a criteria cell, whose left operand may be omitted.
inline const GrammarCase kInformixCriteria[] = {
    {u"= 5", true, "PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=1", Mode::CriteriaOnly,
     TacParseEntry::SearchCondition},
    {u"IS NULL OR BETWEEN 1 AND 2 OR IN (1, 2)", true, "PredicateAlt2=0 PredicateAlt3=2", Mode::CriteriaOnly,
     TacParseEntry::SearchCondition},
    // Only the predicate's reading lives: the prefix NOT is dropped before LIKE.
    {u"NOT LIKE 'a%'", true,
     "ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=3 PredicateOpt7=1 "
     "ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=5 ExpressionConstantAlt1=7 PostfixExpressionRep1=0 "
     "ExpressionOperatorBinaryRep1=0 PredicateOpt8=0 ExpressionAndRep1=0 SearchConditionRep1=0",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition, Trace::Whole},
    {u"= TRUE", true,
     "ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=0 PredicateAlt4=0 ExpressionAndRep1=0 "
     "SearchConditionRep1=0",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition, Trace::Whole},
    {u"a = FALSE", true, "PredicateAlt2=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"= TRUE", false, "=", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"IS NULL", false, "IS", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"NOT LIKE 'a%'", false, "NOT", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"a = 1", true, "PredicateAlt2=1", Mode::Both, TacParseEntry::SearchCondition},
};

} // namespace velmar::test

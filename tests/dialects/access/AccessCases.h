#pragma once

#include "dialects/GrammarCase.h"

namespace velmar::test {

// The simplest statement: 20 decisions on four tokens, one reading. Beside the other dialects' traces, the select
// mode, TOP (SelectClauseOpt2) and the INTO group stand in the select clause.
inline constexpr const char* kAccessSelectStarTrace =
    "SubQueryExpressionAlt1=0 SelectClauseAlt1=0 SelectClauseOpt2=0 SelectItemsOpt1=1 SelectItemAlt1=0 "
    "SelectItemsRep2=0 SubQuerySelectExpressionAlt1=1 SubQuerySelectExpressionOpt2=1 FromClauseOpt1=1 "
    "FromObjectAlt1=2 DatabaseObjectOpt1=0 IdentifierAlt1=0 FromObjectOpt5=0 FromGroupRep1=0 "
    "SubQuerySelectExpressionOpt3=0 SubQuerySelectExpressionOpt4=0 SubQuerySelectExpressionOpt5=0 "
    "SubQueryExpressionsRep1=0 SelectStatementOpt1=0 SelectStatementOpt2=0";

// Texts of the Access grammar with the decisions that read them or the token that stops them, the same at Jet 3 and
// Jet 4 unless a case names its version. The common Access forms stand here for the round trip and meaning tests.
inline const GrammarCase kAccessStatements[] = {
    {u"SELECT * FROM t", true, kAccessSelectStarTrace, Mode::Both, TacParseEntry::SelectStatement, Trace::Whole},
    {u"SELECT * FROM t;", true, "SelectStatementOpt1=0 SelectStatementOpt2=1"},
    {u"SELECT * FROM t;;", false, ";"},
    // Select modes, and TOP with any expression after the mode.
    {u"SELECT DISTINCTROW a FROM t", true, "SelectClauseAlt1=3 SelectClauseOpt2=0"},
    {u"SELECT DISTINCT a FROM t", true, "SelectClauseAlt1=2 SelectClauseOpt2=0"},
    {u"SELECT ALL a FROM t", true, "SelectClauseAlt1=1 SelectClauseOpt2=0"},
    {u"SELECT TOP 10 a, b FROM t ORDER BY a", true, "SelectClauseAlt3=0 SelectItemsOpt1=1"},
    {u"SELECT TOP 5 PERCENT * FROM t", true, "SelectClauseAlt3=1 SelectItemsOpt1=1 SelectItemAlt1=0"},
    {u"SELECT DISTINCT TOP 25 PERCENT a FROM t ORDER BY a DESC", true, "SelectClauseAlt3=1 SelectItemsOpt1=1"},
    // Without items after it, PERCENT is the one select item, a column; so are DISTINCT and ALL.
    {u"SELECT TOP 10 PERCENT FROM t", true, "SelectClauseAlt3=0 SelectItemsOpt1=1 SelectItemAlt1=2"},
    {u"SELECT DISTINCT FROM t", true, "SelectClauseAlt1=0 SelectClauseOpt2=0 SelectItemsOpt1=1 SelectItemAlt1=2"},
    {u"SELECT TOP 5 DISTINCT a FROM t", false, "a"},
    {u"SELECT TOP (SELECT MAX(x) FROM t) a FROM t", true, "SelectClauseOpt2=1"},
    // INTO a target of parts joined by '.' or '!', where the provider allows it; no select items before it.
    {u"SELECT a INTO b FROM t", true, "SubQuerySelectExpressionAlt1=0 QualifiedNameRep1=0 IdentifierAlt1=0"},
    {u"SELECT a INTO b FROM t", false, "INTO", Mode::Both, TacParseEntry::SelectStatement, Trace::Piece, -1, true},
    {u"SELECT * INTO [New Table] IN 'other.mdb' FROM t", false, "IN"},
    {u"SELECT a INTO db!b FROM t", true, "QualifiedNameRep1=1 IdentifierAlt1=0 QualifiedNameAlt2=1"},
    {u"SELECT INTO b FROM t", true, "SelectItemsOpt1=0 SubQuerySelectExpressionAlt1=0"},
    // Derived tables from Jet 4 on.
    {u"SELECT a FROM (SELECT b FROM t) AS x", true, "FromObjectAlt1=0 FromObjectAlt2=1", Mode::Both,
     TacParseEntry::SelectStatement, Trace::Piece, 4},
    {u"SELECT a FROM (SELECT b FROM t) AS x", false, "SELECT", Mode::Both, TacParseEntry::SelectStatement, Trace::Piece,
     3},
    // Bracketed join groups, nested joins and the join kinds Jet reads.
    {u"SELECT * FROM (a INNER JOIN b ON a.x = b.x) INNER JOIN c ON b.y = c.y", true,
     "FromObjectAlt1=0 FromObjectAlt2=0"},
    {u"SELECT * FROM ((a INNER JOIN b ON a.x = b.x) LEFT JOIN c ON b.y = c.y) RIGHT JOIN d ON c.z = d.z", true,
     "FromObjectAlt1=0 FromObjectAlt2=0 FromObjectAlt1=0 FromObjectAlt2=0"},
    {u"SELECT * FROM (a INNER JOIN b ON a.x = b.x) AS g", false, "AS"},
    {u"SELECT * FROM (a INNER JOIN b ON a.x = b.x) g", false, "g"},
    {u"SELECT * FROM a LEFT OUTER JOIN b ON a.x = b.x", true, "JoinAlt1=2 JoinAlt2=0 JoinAlt3=1 JoinAlt4=0 JoinOpt5=1"},
    {u"SELECT * FROM a RIGHT JOIN b ON a.x = b.x", true, "JoinAlt1=2 JoinAlt2=0 JoinAlt3=1 JoinAlt4=1 JoinOpt5=0"},
    {u"SELECT * FROM a JOIN b ON a.x = b.x", true, "JoinAlt1=2 JoinAlt2=1"},
    {u"SELECT * FROM a, b", true, "JoinAlt1=0"},
    {u"SELECT * FROM a CROSS JOIN b", true, "JoinAlt1=1"},
    {u"SELECT * FROM a FULL JOIN b ON a.x = b.x", false, "FULL"},
    {u"SELECT * FROM a NATURAL JOIN b", false, "NATURAL"},
    {u"SELECT * FROM a JOIN b JOIN c ON p ON q", true, "JoinOpt6=1"},
    {u"SELECT * FROM a JOIN b ON p JOIN c ON q", true, "JoinOpt6=0 ExpressionNotAlt1=1"},
    {u"SELECT * FROM a JOIN b ON p JOIN c ON q", true, "ExpressionRep1=0 FromGroupRep1=1 JoinAlt1=2"},
    {u"SELECT * FROM a JOIN b", false, "EOF"},
    // Aliases: a select item's needs AS and may be a string; a datasource's AS is optional.
    {u"SELECT a AS b FROM t", true, "SelectItemOpt2=1 AliasExpressionAliasAlt1=0"},
    {u"SELECT a AS 'b' FROM t", true, "SelectItemOpt2=1 AliasExpressionAliasAlt1=1"},
    {u"SELECT a b FROM t", false, "b"},
    {u"SELECT * FROM t x", true, "AliasObjectAliasOpt1=0"},
    {u"SELECT * FROM t AS x", true, "AliasObjectAliasOpt1=1"},
    {u"SELECT FROM t", true, "SelectItemsOpt1=0 SubQuerySelectExpressionAlt1=1 SubQuerySelectExpressionOpt2=1"},
    {u"SELECT * FROM", true, "FromClauseOpt1=0"},
    {u"SELECT", true, "SelectItemsOpt1=0 SubQuerySelectExpressionAlt1=1 SubQuerySelectExpressionOpt2=0"},
    // UNION [ALL] is the only set operator; a query of the chain may stand in brackets.
    {u"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1", true, "SubQueryExpressionsOpt2=1"},
    {u"(SELECT a FROM t) UNION (SELECT b FROM u)", true, "SubQueryExpressionAlt1=1"},
    {u"((SELECT a FROM t)) UNION SELECT b FROM u", true, "SubQueryExpressionAlt1=1 SubQueryExpressionAlt1=1"},
    {u"SELECT a FROM t EXCEPT SELECT b FROM u", false, "EXCEPT"},
    {u"SELECT a FROM t INTERSECT SELECT b FROM u", false, "INTERSECT"},
    {u"SELECT a FROM t ORDER BY a UNION SELECT b FROM u", false, "UNION"},
    // Table-valued functions.
    {u"SELECT * FROM f(1, 2) AS x", true, "FromObjectAlt1=1"},
    {u"SELECT * FROM f()", true, "FromObjectAlt1=1 DatabaseObjectOpt1=0 IdentifierAlt1=0 FunctionArgumentsOpt1=0"},
    {u"SELECT a, COUNT(*) FROM t WHERE b > 1 GROUP BY a HAVING COUNT(*) > 1 ORDER BY a DESC, 2", true,
     "OrderByItemOpt1=1 OrderByItemAlt2=1"},
    // "--" before a digit is two minus signs, so that nothing after it is lost.
    {u"SELECT a--1 FROM t WHERE b = 1", true, "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0"},
    {u"SELECT a FROM t -- note", true, "SelectStatementOpt2=0"},
    // An unclosed string, name, date or comment is one error token.
    {u"SELECT 'open FROM t", false, "'open FROM t"},
    {u"SELECT [open FROM t", false, "[open FROM t"},
    {u"SELECT #1/1/2001 FROM t", false, "#1/1/2001 FROM t"},
    {u"SELECT a FROM t /* open", false, "/* open"},
};

// Expressions, predicates, names, constants and calls inside whole statements.
inline const GrammarCase kAccessExpressions[] = {
    {u"SELECT a & b, a \\ b, a ^ b, a MOD b FROM t", true, "AdditiveExpressionAlt2=2"},
    {u"SELECT a + b & c FROM t", true, "AdditiveExpressionRep1=1"},
    {u"SELECT -a, +a, - -a FROM t", true, "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0"},
    {u"SELECT a FROM t WHERE NOT NOT a", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=0 ExpressionNotAlt1=1"},
    {u"SELECT a FROM t WHERE a BETWEEN 1 AND 2 AND b = 3", true, "ExpressionAndRep1=1"},
    {u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 2", true, "PredicateOperationAlt1=3 PredicateOperationOpt5=1"},
    {u"SELECT a FROM t WHERE a NOT LIKE 'x*' ESCAPE '!'", true, "PredicateOperationAlt1=2 PredicateOperationOpt3=1"},
    {u"SELECT a FROM t WHERE a IS NOT NULL", true, "PredicateOperationAlt1=1 PredicateOperationOpt2=1"},
    {u"SELECT a FROM t WHERE a NOT IN (1, 2)", true, "PredicateOperationAlt1=4 PredicateOperationOpt6=1"},
    {u"SELECT a FROM t WHERE NOT a LIKE 'x'", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1 PredicateAlt1=1"},
    {u"SELECT a FROM t WHERE a IN (SELECT b FROM t)", true, "PredicateOperationAlt7=0"},
    {u"SELECT a FROM t WHERE a IN ((SELECT b FROM t))", true, "PredicateOperationAlt7=0"},
    {u"SELECT a FROM t WHERE EXISTS (SELECT * FROM t)", true, "PrimaryAlt1=5"},
    {u"SELECT a FROM t WHERE a IN ()", false, ")"},
    {u"SELECT a FROM t WHERE EXISTS t", false, "t"},
    {u"SELECT a FROM t WHERE a", true, "SubQuerySelectExpressionOpt3=1"},
    {u"SELECT a FROM t WHERE a = :p AND b = ? AND c = @x", true, "PrimaryAlt1=7"},
    {u"SELECT (SELECT MAX(x) FROM t) + 1 FROM t", true, "PrimaryAlt1=4"},
    {u"SELECT (SELECT) FROM t", true, "PrimaryAlt1=0"},
    {u"SELECT a FROM t WHERE a = ANY (SELECT b FROM t)", false, "("},
    {u"SELECT a FROM t WHERE a = SOME (SELECT b FROM t)", false, "("},
    {u"SELECT a FROM t WHERE a > ALL (SELECT b FROM t)", false, "b"},
    // Names: five parts for a column, four for a datasource, '!' beside '.' in a column reference.
    {u"SELECT [Order Details].[Unit Price], Orders!OrderID, [Orders]![Order ID] FROM t", true,
     "IdentifierAlt1=1 ObjectColumnAlt8=1 ObjectColumnAlt9=0 IdentifierAlt1=1"},
    {u"SELECT a.b.c.d.e FROM t", true, "ObjectColumnOpt1=1"},
    // Six parts still read as the name of a call, which needs its bracket.
    {u"SELECT a.b.c.d.e.f FROM t", false, "FROM"},
    {u"SELECT t.* FROM t", true, "SelectItemAlt1=1"},
    {u"SELECT * FROM a.b.c.d", true, "DatabaseObjectOpt1=1"},
    {u"SELECT * FROM a.b.c.d.e", false, "."},
    {u"SELECT * FROM a!b", false, "!"},
    {u"SELECT Date, Year, Value, Text, t.Date FROM t", true, "ObjectColumnAlt9=73"},
    {u"SELECT Year FROM t", true, "ObjectColumnAlt9=281"},
    {u"SELECT Date.x FROM t", false, "."},
    // Now is read as the name of a call, which needs its bracket.
    {u"SELECT Now FROM t", false, "FROM"},
    {u"SELECT Now(), [Now] FROM t", true, "ExpressionFunctionAlt1=0"},
    {u"SELECT Count FROM t", true, "ObjectColumnAlt9=0 IdentifierAlt1=2 NonReservedWordAlt1=4"},
    {u"SELECT Count(*) FROM t", true, "ExpressionFunctionAlt1=1 QualifiedNameRep1=0 IdentifierAlt1=2"},
    {u"SELECT [In], [Order] FROM t", true, "IdentifierAlt1=1"},
    {u"SELECT In FROM t", false, "In", Mode::FullOnly},
    // In a criteria cell IN opens a predicate without its left operand.
    {u"SELECT In FROM t", false, "FROM", Mode::CriteriaOnly},
    // Calls: built-in names, '$' forms included, and user functions by a qualified name; '*', ALL and DISTINCT
    // in every call.
    {u"SELECT COUNT(DISTINCT a), SUM(ALL a), MAX(*), myfunc(DISTINCT x) FROM t", true, "ExpressionFunctionAlt4=1"},
    {u"SELECT Left$(a, 2), Mid(a, 2, 3), IIf(a > 1, 'x', 'y'), Format(d, 'yyyy') FROM t", true,
     "ExpressionFunctionAlt1=0"},
    {u"SELECT MyFunc(1), [My Func](1), Lib.F(1), f(), Count() FROM t", true, "ExpressionFunctionAlt1=1"},
    {u"SELECT F(,) FROM t", false, ","},
    // Constants.
    {u"SELECT 12, 1.5, 0x1F, 'x', \"x\", #2001-01-31#, {12345678-1234-1234-1234-1234567890ab}, "
     u"{GUID {12345678-1234-1234-1234-1234567890ab}}, YES, NO, TRUE, FALSE, NULL FROM t",
     true, "ExpressionConstantAlt1=11"},
    {u"SELECT a & ' ' & b AS [Full Name] FROM [My Table] WHERE d > #1/1/2001# AND IIf(x, TRUE, NO)", true,
     "AdditiveExpressionAlt2=2"},
    // a = b = c reads a = (b = c): the right side of a comparison is a whole predicate.
    {u"SELECT a FROM t WHERE a = b = c", true,
     "PredicateOpt2=1 PredicateOperationAlt1=0 ComparisonOperatorAlt1=0 PredicateAlt1=1 "
     "ExpressionOperatorPrefixAlt1=1 PrimaryAlt1=2 ObjectColumnOpt1=0 ObjectColumnAlt9=0 IdentifierAlt1=0 "
     "MultiplicativeExpressionRep1=0 AdditiveExpressionRep1=0 PredicateOpt2=1 PredicateOperationAlt1=0"},
};

// The other entry pairs.
inline const GrammarCase kAccessEntries[] = {
    {u"SELECT a FROM t ORDER BY a", true, "SubSelectStatementOpt1=1", Mode::Both, TacParseEntry::SubSelectStatement},
    {u"SELECT a FROM t;", false, ";", Mode::Both, TacParseEntry::SubSelectStatement},
    {u"a.b.c.d", true,
     "DatabaseObjectOpt1=1 DatabaseObjectOpt2=1 DatabaseObjectOpt3=1 IdentifierAlt1=0 IdentifierAlt1=0 "
     "IdentifierAlt1=0 IdentifierAlt1=0",
     Mode::Both, TacParseEntry::DatabaseObject, Trace::Whole},
    {u"a!b", false, "!", Mode::Both, TacParseEntry::DatabaseObject},
    {u"a + b * c", true, "AdditiveExpressionRep1=1", Mode::Both, TacParseEntry::Expression},
    {u"a +", false, "EOF", Mode::Both, TacParseEntry::Expression},
    {u"t.*", true, "SelectItemAlt1=1", Mode::Both, TacParseEntry::SelectItem},
    {u"a AS", false, "EOF", Mode::Both, TacParseEntry::SelectItem},
    {u"(a JOIN b ON p)", true, "FromObjectAlt1=0 FromObjectAlt2=0", Mode::Both, TacParseEntry::FromObject},
    {u"(SELECT a FROM t) x", true, "FromObjectAlt2=1", Mode::Both, TacParseEntry::FromObject, Trace::Piece, 4},
    {u"(SELECT a FROM t) x", false, "SELECT", Mode::Both, TacParseEntry::FromObject, Trace::Piece, 3},
    {u"AVG", true, "IdentifierAlt1=2 NonReservedWordAlt1=0", Mode::Both, TacParseEntry::Identifier, Trace::Whole},
    {u"[a b]", true, "IdentifierAlt1=1", Mode::Both, TacParseEntry::Identifier, Trace::Whole},
    {u"SELECT", false, "SELECT", Mode::Both, TacParseEntry::Identifier},
    {u"a = 1 OR b", true, "ExpressionRep1=1", Mode::Both, TacParseEntry::SearchCondition},
};

// Conditions of a criteria cell, which may leave out the left operand; with FullCondition on the same texts are
// refused, LIKE, IS and BETWEEN being read as columns there, or read with NOT as a column.
inline const GrammarCase kAccessCriteria[] = {
    {u"= 5", true, "PredicateAlt1=0", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"> 3 AND < 7", true, "ExpressionAndRep1=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"LIKE 'a*'", true, "PredicateOperationAlt1=2", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"NOT LIKE 'a*'", true, "ExpressionNotAlt1=1 PredicateAlt1=0 PredicateOperationAlt1=2 PredicateOperationOpt3=1",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"IS NULL", true, "PredicateOperationAlt1=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"IS NOT NULL", true, "PredicateOperationOpt2=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"BETWEEN 1 AND 2", true, "PredicateOperationAlt1=3", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"IN (1, 2)", true, "PredicateOperationAlt1=4", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"= 5", false, "=", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"LIKE 'a*'", false, "'a*'", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"IS NULL", false, "NULL", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"BETWEEN 1 AND 2", false, "1", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"IN (1, 2)", false, "IN", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"NOT LIKE 'a*'", true, "ExpressionNotAlt1=1 PredicateAlt1=1", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"a = 1 AND b", true, "ExpressionAndRep1=1", Mode::Both, TacParseEntry::SearchCondition},
};

} // namespace velmar::test

/*
 * Holds the SQL-92 scanner and grammar to tables of short texts, and checks token positions and
 * the parser's work on nested brackets. A scanner row lists the tokens its text must give; a
 * grammar row names the choices that belong to an accepted text, or the token at which a rejected
 * one stops. The table tests hand each row with kSQL92Dialect to the shared checks. The position
 * and bracket tests make their own SQL92Scanner, which has to tokenize its text before tokens are
 * read or a parser uses it.
 */
#include "GrammarCase.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92Scanner.h"

namespace velmar::test {
namespace {

const ScanCase kScanCases[] = {
    {u"Select SELECT", {{188, u"Select"}, {188, u"SELECT"}}},
    {u"a--comment\nb", {{sql92Ident, u"a"}, {sql92Ident, u"b"}}},
    {u"a -- comment", {{sql92Ident, u"a"}}},
    {u"a/b", {{sql92Ident, u"a"}, {sql92Slash, u"/"}, {sql92Ident, u"b"}}},
    {u"a/*x*/b", {{sql92Ident, u"a"}, {sql92Ident, u"b"}}},
    {u"/* /* */", {}},
    {u"a**/b", {{sql92Ident, u"a"}, {sql92Star, u"*"}, {sql92Star, u"*"}, {sql92Slash, u"/"}, {sql92Ident, u"b"}}},
    {u"/***/x", {{sql92Ident, u"x"}}},
    {u"1. .5 1.5e-3 7e2 1.e5",
     {{sql92Real, u"1."}, {sql92Real, u".5"}, {sql92Real, u"1.5e-3"}, {sql92Real, u"7e2"}, {sql92Real, u"1.e5"}}},
    {u"007 0x1F", {{sql92Integer, u"007"}, {sql92Hex, u"0x1F"}}},
    {u"1e", {{sql92Unknown, u"1e"}}},
    {u"1e+", {{sql92Unknown, u"1e+"}}},
    {u"0x", {{sql92Unknown, u"0x"}}},
    {u"'it''s' \"a\"\"b\"", {{sql92String, u"'it''s'"}, {sql92QuotedIdent, u"\"a\"\"b\""}}},
    {u"'open", {{sql92Unknown, u"'open"}}},
    {u"'two\nlines'", {{sql92String, u"'two\nlines'"}}},
    {u"{d '2001-01-01'}", {{sql92Escape, u"{d '2001-01-01'}"}}},
    {u"{ts'2001-01-01 10:00:00'}", {{sql92Escape, u"{ts'2001-01-01 10:00:00'}"}}},
    {u"{ d n'x' }", {{sql92Escape, u"{ d n'x' }"}}},
    {u"{  d '1'}", {{sql92Unknown, u"{ "}, {sql92Ident, u"d"}, {sql92String, u"'1'"}, {sql92Unknown, u"}"}}},
    {u"END-EXEC end End", {{sql92EndExec, u"END-EXEC"}, {86, u"end"}, {86, u"End"}}},
    {u"end-1", {{sql92Unknown, u"end-"}, {sql92Integer, u"1"}}},
    {u"endx e en", {{sql92Ident, u"endx"}, {sql92Ident, u"e"}, {sql92Ident, u"en"}}},
    {u"~ ~x # [", {{sql92Tilde, u"~"}, {sql92Ident, u"~x"}, {sql92Unknown, u"#"}, {sql92Unknown, u"["}}},
    {u"a.*", {{sql92Ident, u"a"}, {sql92DotStar, u".*"}}},
    {u"<> != !< !> <= >= < > = ||",
     {{sql92Ne, u"<>"},
      {sql92BangEq, u"!="},
      {sql92NotLt, u"!<"},
      {sql92NotGt, u"!>"},
      {sql92Le, u"<="},
      {sql92Ge, u">="},
      {sql92Lt, u"<"},
      {sql92Gt, u">"},
      {sql92Eq, u"="},
      {sql92Concat, u"||"}}},
    {u"! |", {{sql92Unknown, u"!"}, {sql92Unknown, u"|"}}},
    {u"avg count zone", {{10, u"avg"}, {14, u"count"}, {236, u"zone"}}},
    {u"Ärger straße", {{sql92Ident, u"Ärger"}, {sql92Ident, u"straße"}}},
};

TEST(SQL92ScannerTest, KindsAndTexts) {
    for (const ScanCase& c : kScanCases) CheckScanCase(kSQL92Dialect, c);
}

// The comment holds both "\r\n" and a lone "\r". Each has to count as one line break, or every
// later token would report a wrong line.
TEST(SQL92ScannerTest, LinesAndColumnsAfterAThreeLineComment) {
    SQL92Scanner scanner;
    scanner.Tokenize(u"a /* one\r\ntwo\rthree */  b\nc");
    // The names a, b and c make three tokens; the fourth is the end of the text.
    ASSERT_EQ(scanner.GetTokenCount(), 4);
    EXPECT_EQ(scanner.GetToken(1).Line, 3);
    EXPECT_EQ(scanner.GetToken(1).Col, 11);
    EXPECT_EQ(scanner.GetToken(2).Line, 4);
    EXPECT_EQ(scanner.GetToken(2).Col, 1);
}

// In the expected choices an Opt is 1 when the optional part is present and 0 when it is left out.
// A missing select list or FROM list is accepted, but WHERE needs a condition. A name has at most
// four parts, so a fifth stops at its dot. In "a BETWEEN 1 AND 2 AND b = 3" the first AND belongs
// to BETWEEN, which leaves ExpressionAndRep1 at 1. The last two rows are the same text: the mode
// alone decides whether TRUE is reached through PredicateAlt3=1 or through PredicateAlt3=0.
const GrammarCase kStatements[] = {
    {u"SELECT * FROM t;", true, "SelectStatementOpt2=1"},
    {u"SELECT * FROM t;;", false, ";"},
    {u"SELECT FROM t", true, "SelectClauseAlt1=0 SelectItemsOpt1=0"},
    {u"SELECT a FROM", true, "FromClauseOpt1=0"},
    {u"SELECT a FROM t WHERE", false, "EOF"},
    {u"SELECT a b FROM t", true, "SelectItemOpt2=1 SelectItemOpt3=0 AliasAlt1=0 IdentifierAlt1=0"},
    {u"SELECT a 'b' FROM t", true, "SelectItemOpt3=0 AliasAlt1=1"},
    {u"SELECT b = a FROM t", true, "SelectItemAlt1=1"},
    {u"SELECT count FROM t", true, "IdentifierAlt1=2 NonReservedWordAlt1=4"},
    {u"SELECT user FROM t", false, "user"},
    {u"SELECT \"user\" FROM t", true, "IdentifierAlt1=1"},
    {u"SELECT a FROM a JOIN b JOIN c ON c.x = b.x ON b.y = a.y", true, "JoinOpt6=1 JoinAlt1=2"},
    {u"SELECT a FROM a, b CROSS JOIN c LEFT OUTER JOIN d ON d.x = c.x", true, "JoinAlt1=1"},
    {u"SELECT a FROM a NATURAL JOIN b", false, "NATURAL"},
    {u"SELECT a FROM t UNION ALL (SELECT b FROM u) ORDER BY 1", true, "SubQueryExpressionAlt1=1"},
    {u"SELECT a FROM (SELECT a FROM t ORDER BY a) x", true, "FromObjectAlt2=1"},
    {u"SELECT a FROM (SELECT a FROM t;)", false, ";"},
    {u"SELECT a FROM w.x.y.z", true, "DatabaseObjectOpt1=1 DatabaseObjectOpt2=1 DatabaseObjectOpt3=1"},
    {u"SELECT a FROM v.w.x.y.z", false, "."},
    {u"SELECT DISTINCT FROM t", true, "SelectClauseAlt1=2 SelectItemsOpt1=0"},
    {u"SELECT a FROM t WHERE a = 1 OR b = 2 AND c = 3", true, "SearchConditionRep1=1"},
    {u"SELECT a FROM t WHERE a BETWEEN 1 AND 2 AND b = 3", true, "ExpressionAndRep1=1"},
    {u"SELECT a FROM t WHERE a = b = c", false, "="},
    {u"SELECT a FROM t WHERE a", false, "EOF"},
    {u"SELECT a FROM t WHERE a IS NOT NULL", true, "PredicateAlt3=2 PredicateOpt6=1"},
    {u"SELECT a FROM t WHERE a IS TRUE", false, "TRUE"},
    {u"SELECT a FROM t WHERE a = ALL (SELECT b FROM t)", true, "PredicateAlt5=1"},
    {u"SELECT a FROM t WHERE a = (SELECT b FROM t)", true, "PredicateAlt5=0"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), MAX(ALL a), f(), s.f(1, 2), UPPER(a) FROM t", true, "FunctionCallAlt2=0"},
    {u"SELECT POSITION('a' IN b) FROM t", false, "IN"},
    {u"SELECT CAST(a AS DECIMAL(10, 2)), CAST(a AS NATIONAL CHARACTER VARYING(20)), "
     u"CAST(a AS TIMESTAMP(3) WITH TIME ZONE), CAST(a AS INTERVAL DAY(2) TO SECOND(3)), "
     u"CAST(a AS INTERVAL SECOND(2, 3)), CAST(a AS s.t) FROM t",
     true, "DataTypeAlt1=0"},
    {u"SELECT CAST(a AS VARYING) FROM t", false, "VARYING"},
    {u"SELECT ?, ?1, :name, :1 FROM t", true, "PrimaryExpressionAlt1=10 PrimaryExpressionAlt3=1"},
    {u"SELECT CASE WHEN a = 1 THEN 'x' END, CASE a WHEN 1 THEN 'x' ELSE 'y' END FROM t", true,
     "ExpressionCaseFunctionAlt1=0"},
    {u"SELECT CASE END FROM t", false, "END"},
    {u"SELECT EXTRACT(YEAR FROM d), SUBSTRING(s FROM 1 FOR 2), SUBSTRING(s, 1, 2) FROM t", true,
     "PrimaryExpressionAlt1=8"},
    {u"SELECT - -1 FROM t", true, "ExpressionOperatorPrefixAlt1=0 ExpressionOperatorPrefixAlt2=0"},
    {u"", false, "EOF"},
    {u"SELECT a FROM t /* never closed", false, "/* never closed"},
    {u"SELECT a FROM t WHERE x = TRUE", true, "PredicateAlt3=1", Mode::FullOnly},
    {u"SELECT a FROM t WHERE x = TRUE", true, "PredicateAlt3=0 PredicateAlt4=0", Mode::CriteriaOnly},
};

// Parts of a statement, each read on the entry its row names. An alias changes how brackets are
// read: in "((SELECT a FROM t))" the outer pair takes FromObjectAlt2=0 and the inner pair 1, while
// with x behind them the outer pair takes 1 at once. Conditions without a left operand, such as "=
// 5", are accepted as criteria only; their FullOnly twins must stop at the first token. A closing
// semicolon belongs to the whole statement, so SubSelectStatement rejects it.
const GrammarCase kParts[] = {
    {u"((SELECT a FROM t))", true, "FromObjectAlt1=0 FromObjectAlt2=0 FromObjectAlt1=0 FromObjectAlt2=1", Mode::Both,
     TacParseEntry::FromObject},
    {u"((SELECT a FROM t)) x", true, "FromObjectAlt1=0 FromObjectAlt2=1", Mode::Both, TacParseEntry::FromObject},
    {u"((SELECT 1))", true, "ExpressionOperatorPrefixAlt1=1 PrimaryExpressionAlt1=0", Mode::Both,
     TacParseEntry::Expression},
    {u"CURRENT_DATE", true, "PrimaryExpressionAlt1=1", Mode::Both, TacParseEntry::Expression},
    {u"CURRENT_DATE()", true, "PrimaryExpressionAlt1=3", Mode::Both, TacParseEntry::Expression},
    {u"a IN ((SELECT 1))", true, "PredicateAlt11=0", Mode::Both, TacParseEntry::SearchCondition},
    {u"NOT a = 1 AND b = 2", true, "ExpressionNotAlt1=0 ExpressionNotAlt1=1", Mode::Both,
     TacParseEntry::SearchCondition},
    {u"= 5", true, "PredicateAlt2=0 PredicateAlt3=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"> 3 AND < 7", true, "ExpressionAndRep1=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"IS NULL", true, "PredicateAlt3=2", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"NOT LIKE 'a%'", true, "ExpressionNotAlt1=1 PredicateAlt1=1 PredicateAlt2=0 PredicateAlt3=3 PredicateOpt7=1",
     Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"BETWEEN 1 AND 2", true, "PredicateAlt3=4", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"IN (1, 2)", true, "PredicateAlt3=5", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"= FALSE", true, "PredicateAlt3=0 PredicateAlt4=1", Mode::CriteriaOnly, TacParseEntry::SearchCondition},
    {u"= 5", false, "=", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"> 3 AND < 7", false, ">", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"IS NULL", false, "IS", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"NOT LIKE 'a%'", false, "NOT", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"BETWEEN 1 AND 2", false, "BETWEEN", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"IN (1, 2)", false, "IN", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"= FALSE", false, "=", Mode::FullOnly, TacParseEntry::SearchCondition},
    {u"t.*", true, "SelectItemAlt1=2", Mode::Both, TacParseEntry::SelectItem},
    {u"w.x.y.z", true, "DatabaseObjectOpt1=1", Mode::Both, TacParseEntry::DatabaseObject},
    {u"a b", false, "b", Mode::Both, TacParseEntry::Identifier},
    {u"max", true, "IdentifierAlt1=2", Mode::Both, TacParseEntry::Identifier},
    {u"SELECT a FROM t ORDER BY a", true, "SubSelectStatementOpt1=1", Mode::Both, TacParseEntry::SubSelectStatement},
    {u"SELECT a FROM t;", false, ";", Mode::Both, TacParseEntry::SubSelectStatement},
};

TEST(SQL92GrammarTest, GrammarIsSound) {
    const TacGrammar& grammar = kSQL92Dialect.Grammar();
    EXPECT_TRUE(grammar.Problems().empty());
    // Pins the number of productions, so adding or removing one fails here until the count is
    // changed with it.
    EXPECT_EQ(grammar.Productions().size(), 53u);
}

TEST(SQL92GrammarTest, Statements) {
    for (const GrammarCase& c : kStatements) CheckGrammarCase(kSQL92Dialect, c);
}

TEST(SQL92GrammarTest, EntryPairs) {
    for (const GrammarCase& c : kParts) CheckGrammarCase(kSQL92Dialect, c);
}

} // namespace
} // namespace velmar::test

namespace velmar::test {
namespace {

// A '(' may open a condition, an expression or a sub-query; each reading is explored on its own, and
// without sharing what failed the work grew with the cube of the depth.
TEST(SQL92GrammarTest, WorkGrowsLinearlyWithBracketDepth) {
    // Gives the parser's way points for one condition inside depth pairs of brackets; depth 2
    // reads "WHERE ((a = 1))". Only the brackets differ between calls, so the counts can be
    // compared.
    auto wayPoints = [](int depth) {
        std::u16string text = u"SELECT a FROM t WHERE " + std::u16string(static_cast<std::size_t>(depth), u'(') +
                              u"a = 1" + std::u16string(static_cast<std::size_t>(depth), u')');
        SQL92Scanner scanner;
        scanner.Tokenize(text);
        auto parser = kSQL92Dialect.CreateParser(scanner);
        // The count is taken after this run. The text has to be accepted, since a parser that gave
        // up early would report too little work.
        EXPECT_TRUE(parser->Recognize(TacParseEntry::SelectStatement));
        // As a double, so that the ratios below keep their fraction: an integer division would
        // turn 2.9 into 2 and pass.
        return static_cast<double>(parser->WayPointCount());
    };
    // Doubling the depth about doubles linear work, while quadratic work would near a ratio of 4
    // and cubic work 8. The bound of 2.5 tells them apart without fixing an exact count.
    EXPECT_LT(wayPoints(160) / wayPoints(80), 2.5);
    EXPECT_LT(wayPoints(80) / wayPoints(40), 2.5);
}

} // namespace
} // namespace velmar::test

/*
 * Runs tables of texts through the SQL-92 scanner and grammar and compares the outcome with what
 * the tables expect. The scan table is local; the statement and part cases for the grammar come
 * from the included case header, and shared helpers walk them all against the dialect description.
 * Two tests work without a table: one pins line and column numbers after a comment spanning lines,
 * the other bounds how recognition work grows with bracket depth.
 */
#include "SQL92Cases.h"

#include "dialects/GrammarCase.h"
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
    // A hexadecimal string holds pairs of digits; an x before anything but a quote begins a name.
    {u"X'53514C' x'0a' X'' X'5' x 'a' xy x'zz'",
     {{sql92Hex, u"X'53514C'"},
      {sql92Hex, u"x'0a'"},
      {sql92Hex, u"X''"},
      {sql92Unknown, u"X'5'"},
      {sql92Ident, u"x"},
      {sql92String, u"'a'"},
      {sql92Ident, u"xy"},
      {sql92Unknown, u"x'"},
      {sql92Ident, u"zz"},
      {sql92Unknown, u"'"}}},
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
    // Beyond ASCII a name holds what a standard name may: letters, marks, digits, connectors; a full-width
    // semicolon or an ideographic space is a token of its own.
    {u"1 \uff1b a\uff1b\u3000b\u00b7c \u5b57\uff3f\u0301\uff11",
     {{sql92Integer, u"1"},
      {sql92Unknown, u"\uff1b"},
      {sql92Ident, u"a"},
      {sql92Unknown, u"\uff1b"},
      {sql92Unknown, u"\u3000"},
      {sql92Ident, u"b\u00b7c"},
      {sql92Ident, u"\u5b57\uff3f\u0301\uff11"}}},
};

TEST(SQL92ScannerTest, KindsAndTexts) { CheckScanCases(kSQL92Dialect, kScanCases); }

TEST(SQL92ScannerTest, LinesAndColumnsAfterAThreeLineComment) {
    SQL92Scanner scanner;
    scanner.Tokenize(u"a /* one\r\ntwo\rthree */  b\nc");
    // The count is one more than the three names in the text. ASSERT ends the test on a mismatch,
    // before the tokens are read by index.
    ASSERT_EQ(scanner.GetTokenCount(), 4);
    EXPECT_EQ(scanner.GetToken(1).Line, 3);
    EXPECT_EQ(scanner.GetToken(1).Col, 11);
    EXPECT_EQ(scanner.GetToken(2).Line, 4);
    EXPECT_EQ(scanner.GetToken(2).Col, 1);
}

TEST(SQL92GrammarTest, GrammarIsSound) { ExpectSoundGrammar(kSQL92Dialect, 53); }

TEST(SQL92GrammarTest, Statements) { CheckGrammarCases(kSQL92Dialect, kSQL92Statements); }

TEST(SQL92GrammarTest, EntryPairs) { CheckGrammarCases(kSQL92Dialect, kSQL92Parts); }

} // namespace
} // namespace velmar::test

namespace velmar::test {
namespace {

// A '(' may open a condition, an expression or a sub-query; each reading is explored on its own, and
// without sharing what failed the work grew with the cube of the depth.
TEST(SQL92GrammarTest, WorkGrowsLinearlyWithBracketDepth) {
    // Depth 2 gives "SELECT a FROM t WHERE ((a = 1))".
    auto wayPoints = [](int depth) {
        return RecognitionWayPoints(kSQL92Dialect,
                                    u"SELECT a FROM t WHERE " + std::u16string(static_cast<std::size_t>(depth), u'(') +
                                        u"a = 1" + std::u16string(static_cast<std::size_t>(depth), u')'));
    };
    // Doubling the depth doubles linear work, while quadratic work would grow about 4 times and
    // cubic about 8, so 2.5 leaves some slack and still tells them apart.
    EXPECT_LT(wayPoints(160) / wayPoints(80), 2.5);
    EXPECT_LT(wayPoints(80) / wayPoints(40), 2.5);
}

} // namespace
} // namespace velmar::test

/*
 * Checks the SQL:2003 scanner and grammar, mostly through tables. A scan case pairs an input with
 * the kinds and texts its tokens must have, in order; blanks and finished comments leave no entry,
 * while characters that fit no token come out as sql2003Unknown. Unterminated quotes get a test of
 * their own, because their position matters as well as their kind. The grammar tests pass the
 * dialect to shared checkers, along with the case tables that the tree tests also use.
 */
#include "SQL2003Cases.h"

#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql2003/SQL2003Scanner.h"

namespace velmar::test {
namespace {

// Keywords are expected by number whatever their case, so "end" and "End" both give 98; these
// numbers have to follow the dialect's token kinds. A prefix joins a string if the quote follows
// at once: N'abc' is one national string, but "n 'abc'" is an identifier and a string. A longer
// match that breaks off is an error token and is not undone: "END-1" gives "END-" as unknown and
// then 1, whereas "END -1" gives the keyword, a minus and 1.
const ScanCase kScanCases[] = {
    {u"Select SELECT", {{236, u"Select"}, {236, u"SELECT"}}},
    {u"N'abc' n'' U&'abc' u&'a''b' X'zz' x'1F'",
     {{sql2003NationalString, u"N'abc'"},
      {sql2003NationalString, u"n''"},
      {sql2003UnicodeString, u"U&'abc'"},
      {sql2003UnicodeString, u"u&'a''b'"},
      {sql2003HexString, u"X'zz'"},
      {sql2003HexString, u"x'1F'"}}},
    {u"n 'abc' nx n", {{sql2003Ident, u"n"}, {sql2003String, u"'abc'"}, {sql2003Ident, u"nx"}, {sql2003Ident, u"n"}}},
    {u"u&x", {{sql2003Unknown, u"u&"}, {sql2003Ident, u"x"}}},
    {u"u ux x", {{sql2003Ident, u"u"}, {sql2003Ident, u"ux"}, {sql2003Ident, u"x"}}},
    {u"0x'1F' 0x1F", {{sql2003Unknown, u"0x"}, {sql2003String, u"'1F'"}, {sql2003Unknown, u"0x1F"}}},
    {u"N'open", {{sql2003Unknown, u"N'open"}}},
    {u"U&'open\nline", {{sql2003Unknown, u"U&'open\nline"}}},
    {u"a X'open", {{sql2003Ident, u"a"}, {sql2003Unknown, u"X'open"}}},
    {u"'it''s' 'two\nlines'", {{sql2003String, u"'it''s'"}, {sql2003String, u"'two\nlines'"}}},
    {u"x 'open", {{sql2003Ident, u"x"}, {sql2003Unknown, u"'open"}}},
    {u"\"a\"\"b\" \"open", {{sql2003QuotedIdent, u"\"a\"\"b\""}, {sql2003Unknown, u"\"open"}}},
    {u"END-EXEC end-exec End-Exec end End",
     {{sql2003EndExec, u"END-EXEC"},
      {sql2003EndExec, u"end-exec"},
      {sql2003EndExec, u"End-Exec"},
      {98, u"end"},
      {98, u"End"}}},
    {u"END-1 END -1",
     {{sql2003Unknown, u"END-"}, {sql2003Integer, u"1"}, {98, u"END"}, {sql2003Minus, u"-"}, {sql2003Integer, u"1"}}},
    {u"endx e en", {{sql2003Ident, u"endx"}, {sql2003Ident, u"e"}, {sql2003Ident, u"en"}}},
    {u"$a a#b a@b",
     {{sql2003Ident, u"$a"},
      {sql2003Ident, u"a"},
      {sql2003Unknown, u"#"},
      {sql2003Ident, u"b"},
      {sql2003Ident, u"a"},
      {sql2003Unknown, u"@"},
      {sql2003Ident, u"b"}}},
    {u"k m g K characters octets zone object nulls first last",
     {{319, u"k"},
      {320, u"m"},
      {321, u"g"},
      {319, u"K"},
      {322, u"characters"},
      {323, u"octets"},
      {324, u"zone"},
      {318, u"object"},
      {304, u"nulls"},
      {305, u"first"},
      {306, u"last"}}},
    {u"abs end escape year asc", {{11, u"abs"}, {98, u"end"}, {100, u"escape"}, {298, u"year"}, {302, u"asc"}}},
    {u"1.e5 .5e-3 7. 42",
     {{sql2003Real, u"1.e5"}, {sql2003Real, u".5e-3"}, {sql2003Real, u"7."}, {sql2003Integer, u"42"}}},
    {u"1e", {{sql2003Unknown, u"1e"}}},
    {u"1e+", {{sql2003Unknown, u"1e+"}}},
    {u"t.* t. *",
     {{sql2003Ident, u"t"}, {sql2003DotStar, u".*"}, {sql2003Ident, u"t"}, {sql2003Dot, u"."}, {sql2003Star, u"*"}}},
    {u"a|b ! ||",
     {{sql2003Ident, u"a"},
      {sql2003Unknown, u"|"},
      {sql2003Ident, u"b"},
      {sql2003Unknown, u"!"},
      {sql2003Concat, u"||"}}},
    {u"<> != <= < >= > = ~ ~x",
     {{sql2003Ne, u"<>"},
      {sql2003BangEq, u"!="},
      {sql2003Le, u"<="},
      {sql2003Lt, u"<"},
      {sql2003Ge, u">="},
      {sql2003Gt, u">"},
      {sql2003Eq, u"="},
      {sql2003Tilde, u"~"},
      {sql2003Ident, u"~x"}}},
    {u"!< [a] {d}",
     {{sql2003Unknown, u"!"},
      {sql2003Lt, u"<"},
      {sql2003Unknown, u"["},
      {sql2003Ident, u"a"},
      {sql2003Unknown, u"]"},
      {sql2003Unknown, u"{"},
      {sql2003Ident, u"d"},
      {sql2003Unknown, u"}"}}},
    {u"a--comment\nb -- to the end", {{sql2003Ident, u"a"}, {sql2003Ident, u"b"}}},
    {u"a/*x**/b /* open", {{sql2003Ident, u"a"}, {sql2003Ident, u"b"}, {sql2003Unknown, u"/* open"}}},
    {u"Ärger straße", {{sql2003Ident, u"Ärger"}, {sql2003Ident, u"straße"}}},
    {u"a\uff1b X'1F'\uff1b",
     {{sql2003Ident, u"a"}, {sql2003Unknown, u"\uff1b"}, {sql2003HexString, u"X'1F'"}, {sql2003Unknown, u"\uff1b"}}},
};

TEST(SQL2003ScannerTest, KindsAndTexts) { CheckScanCases(kSQL2003Dialect, kScanCases); }

// An unterminated string or quoted name is one error token where it opens, so that a parse names that place.
TEST(SQL2003ScannerTest, UnterminatedQuoteIsAnErrorTokenAtItsStart) {
    // Each text has SELECT, a and the comma before the open quote, so the error token has index 3.
    // It swallows the rest of the input, FROM t included.
    for (const char16_t* text : {u"SELECT a,\n  N'abc FROM t", u"SELECT a,\n  \"abc FROM t", u"SELECT a,\n  'abc"}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        SQL2003Scanner scanner;
        scanner.Tokenize(text);
        // Four tokens come from the text and the fifth stands for its end. A wrong count stops the
        // test here, before token 3 is read.
        ASSERT_EQ(scanner.GetTokenCount(), 5);
        EXPECT_EQ(scanner.GetToken(3).Kind, sql2003Unknown);
        EXPECT_EQ(scanner.GetToken(3).Line, 2);
        EXPECT_EQ(scanner.GetToken(3).Col, 3);
    }
}

TEST(SQL2003GrammarTest, GrammarIsSound) { ExpectSoundGrammar(kSQL2003Dialect, 86); }

TEST(SQL2003GrammarTest, Statements) { CheckGrammarCases(kSQL2003Dialect, kSQL2003Statements); }

TEST(SQL2003GrammarTest, EntryPairs) { CheckGrammarCases(kSQL2003Dialect, kSQL2003Parts); }

} // namespace
} // namespace velmar::test

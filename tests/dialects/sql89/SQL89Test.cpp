/*
 * Checks how the SQL-89 scanner cuts text into tokens and how the dialect's grammar takes whole
 * statements. One table pairs each source text with the kinds and texts it must yield; three
 * further tests call the scanner directly, because they look at the end token and at line and
 * column numbers, which the table does not hold. The grammar tests hand the tables of SQL89Cases.h
 * to shared checkers together with the same dialect constant.
 */
#include "SQL89Cases.h"

#include "dialects/sql89/SQL89Dialect.h"
#include "dialects/sql89/SQL89Scanner.h"

namespace velmar::test {
namespace {

// A word that starts one of the hyphenated words takes a hyphen that touches it, and what cannot
// be finished becomes one error token: class-1 gives class- and then 1, while class - 1 gives a
// name, a minus and a number. In row--comment the first hyphen already belongs to row-, so the
// second is a minus and no comment starts. Rows leave out the end token, so a text of blanks and
// comments expects an empty list.
const ScanCase kScanCases[] = {
    {u"", {}},
    {u" /* only */ -- comments", {}},
    {u"Select SELECT", {{30, u"Select"}, {30, u"SELECT"}}},
    {u"a-b a - b",
     {{sql89Ident, u"a"},
      {sql89Minus, u"-"},
      {sql89Ident, u"b"},
      {sql89Ident, u"a"},
      {sql89Minus, u"-"},
      {sql89Ident, u"b"}}},
    {u"a/b / *", {{sql89Ident, u"a"}, {sql89Slash, u"/"}, {sql89Ident, u"b"}, {sql89Slash, u"/"}, {sql89Star, u"*"}}},
    {u"a/*x**/b", {{sql89Ident, u"a"}, {sql89Ident, u"b"}}},
    // The words with hyphens, whatever their case; the last letter of a word ends the token.
    {u"CLASS-ORIGIN class-origin class-originx",
     {{82, u"CLASS-ORIGIN"}, {82, u"class-origin"}, {82, u"class-origin"}, {sql89Ident, u"x"}}},
    {u"class-1 class - 1",
     {{sql89Unknown, u"class-"},
      {sql89Integer, u"1"},
      {sql89Ident, u"class"},
      {sql89Minus, u"-"},
      {sql89Integer, u"1"}}},
    {u"character-set x", {{sql89Unknown, u"character-set"}, {sql89Ident, u"x"}}},
    {u"character - set character-set-name",
     {{69, u"character"}, {sql89Minus, u"-"}, {sql89Ident, u"set"}, {80, u"character-set-name"}}},
    {u"datetime-interval-code datetime-interval-precision datetime-interval-x",
     {{97, u"datetime-interval-code"},
      {98, u"datetime-interval-precision"},
      {sql89Unknown, u"datetime-interval-"},
      {sql89Ident, u"x"}}},
    {u"message-length message-octet-length message-text row-count table-name",
     {{102, u"message-length"},
      {103, u"message-octet-length"},
      {104, u"message-text"},
      {116, u"row-count"},
      {122, u"table-name"}}},
    {u"classx-origin data-x row--comment",
     {{sql89Ident, u"classx"},
      {sql89Minus, u"-"},
      {sql89Ident, u"origin"},
      {96, u"data"},
      {sql89Minus, u"-"},
      {sql89Ident, u"x"},
      {sql89Unknown, u"row-"},
      {sql89Minus, u"-"},
      {sql89Ident, u"comment"}}},
    {u"class-", {{sql89Unknown, u"class-"}}},
    {u"ada c cobol type unnamed name",
     {{76, u"ada"}, {77, u"c"}, {83, u"cobol"}, {123, u"type"}, {125, u"unnamed"}, {107, u"name"}}},
    {u"~ ~a $a a$b", {{sql89Tilde, u"~"}, {sql89Ident, u"~a"}, {sql89Ident, u"$a"}, {sql89Ident, u"a$b"}}},
    {u"a#b [a] @x",
     {{sql89Ident, u"a"},
      {sql89Unknown, u"#"},
      {sql89Ident, u"b"},
      {sql89Unknown, u"["},
      {sql89Ident, u"a"},
      {sql89Unknown, u"]"},
      {sql89Unknown, u"@"},
      {sql89Ident, u"x"}}},
    {u"0x1F 0X1f 0xg 00x1",
     {{sql89Hex, u"0x1F"}, {sql89Hex, u"0X1f"}, {sql89Unknown, u"0x"}, {sql89Ident, u"g"}, {sql89Unknown, u"00x1"}}},
    {u"1e5 .5 1. 1.5e-3 1e+",
     {{sql89Real, u"1e5"}, {sql89Real, u".5"}, {sql89Real, u"1."}, {sql89Real, u"1.5e-3"}, {sql89Unknown, u"1e+"}}},
    {u"{d '2001-01-01'} {ts'2001-01-01 10:00:00'}",
     {{sql89Escape, u"{d '2001-01-01'}"}, {sql89Escape, u"{ts'2001-01-01 10:00:00'}"}}},
    {u"'it''s' \"a\"\"b\"", {{sql89String, u"'it''s'"}, {sql89QuotedIdent, u"\"a\"\"b\""}}},
    // An unterminated string or quoted name is one error token from its opening quote on.
    {u"a 'open\nrest", {{sql89Ident, u"a"}, {sql89Unknown, u"'open\nrest"}}},
    {u"a \"open", {{sql89Ident, u"a"}, {sql89Unknown, u"\"open"}}},
    {u"t.* t. *", {{sql89Ident, u"t"}, {sql89DotStar, u".*"}, {sql89Ident, u"t"}, {sql89Dot, u"."}, {sql89Star, u"*"}}},
    {u"<> != !< !> <= >= < > = || ! |",
     {{sql89Ne, u"<>"},
      {sql89BangEq, u"!="},
      {sql89NotLt, u"!<"},
      {sql89NotGt, u"!>"},
      {sql89Le, u"<="},
      {sql89Ge, u">="},
      {sql89Lt, u"<"},
      {sql89Gt, u">"},
      {sql89Eq, u"="},
      {sql89Concat, u"||"},
      {sql89Unknown, u"!"},
      {sql89Unknown, u"|"}}},
    {u"; , ( ) + % ? :",
     {{sql89Semicolon, u";"},
      {sql89Comma, u","},
      {sql89LParen, u"("},
      {sql89RParen, u")"},
      {sql89Plus, u"+"},
      {sql89Percent, u"%"},
      {sql89Param, u"?"},
      {sql89Colon, u":"}}},
    {u"current_timestamp system_user cast", {{126, u"current_timestamp"}, {129, u"system_user"}, {74, u"cast"}}},
    {u"join inner date", {{sql89Ident, u"join"}, {sql89Ident, u"inner"}, {sql89Ident, u"date"}}},
    {u"\u00c4rger\uff1b\u3000stra\u00dfe",
     {{sql89Ident, u"\u00c4rger"}, {sql89Unknown, u"\uff1b"}, {sql89Unknown, u"\u3000"}, {sql89Ident, u"stra\u00dfe"}}},
};

TEST(SQL89ScannerTest, KindsAndTexts) { CheckScanCases(kSQL89Dialect, kScanCases); }

TEST(SQL89ScannerTest, EndOfAnEmptyTextIsNamedEOF) {
    SQL89Scanner scanner;
    scanner.Tokenize(u"  -- nothing");
    // Blanks and the comment give no tokens, so the single token is the end token itself, at index
    // 0.
    ASSERT_EQ(scanner.GetTokenCount(), 1);
    EXPECT_EQ(scanner.GetToken(0).Text, u"EOF");
}

// The block-comment skipper that finds no comment gives back the position it tried from.
TEST(SQL89ScannerTest, SlashBeforeASpaceKeepsLinesAndColumns) {
    SQL89Scanner scanner;
    scanner.Tokenize(u"a\n  / *\n /* x\n */ b");
    ASSERT_EQ(scanner.GetTokenCount(), 5);
    EXPECT_EQ(scanner.GetToken(1).Line, 2);
    EXPECT_EQ(scanner.GetToken(1).Col, 3);
    EXPECT_EQ(scanner.GetToken(2).Col, 5);
    EXPECT_EQ(scanner.GetToken(3).Line, 4);
    EXPECT_EQ(scanner.GetToken(3).Col, 5);
}

// A word with hyphens after a CR LF line break counts its line and column as any token does.
TEST(SQL89ScannerTest, HyphenatedWordKeepsItsPosition) {
    SQL89Scanner scanner;
    scanner.Tokenize(u"x,\r\n  schema-name");
    ASSERT_EQ(scanner.GetTokenCount(), 4);
    // The hyphenated word is one token with its own kind, not three tokens around a minus.
    EXPECT_EQ(scanner.GetToken(2).Kind, 118);
    EXPECT_EQ(scanner.GetToken(2).Line, 2);
    EXPECT_EQ(scanner.GetToken(2).Col, 3);
}

TEST(SQL89GrammarTest, GrammarIsSound) { ExpectSoundGrammar(kSQL89Dialect, 41); }

// The two case tables are read again by the full-record test of the tree shapes, so a row added to
// either is checked there too.
TEST(SQL89GrammarTest, Statements) { CheckGrammarCases(kSQL89Dialect, kSQL89Statements); }

TEST(SQL89GrammarTest, EntryPairs) { CheckGrammarCases(kSQL89Dialect, kSQL89Parts); }

} // namespace
} // namespace velmar::test

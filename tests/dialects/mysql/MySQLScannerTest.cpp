#include "dialects/mysql/MySQLScanner.h"
#include "dialects/GrammarCase.h"
#include "dialects/mysql/MySQLDialect.h"

namespace velmar::test {
namespace {

// Kinds and texts of both scanners: the quoting of double quotes is their only difference.
const ScanCase kScanCases[] = {
    {u"a<=>b a<>b a!=b",
     {{mysqlIdent, u"a"},
      {mysqlNullSafeEq, u"<=>"},
      {mysqlIdent, u"b"},
      {mysqlIdent, u"a"},
      {mysqlNe, u"<>"},
      {mysqlIdent, u"b"},
      {mysqlIdent, u"a"},
      {mysqlBangEq, u"!="},
      {mysqlIdent, u"b"}}},
    {u"a!b", {{mysqlIdent, u"a"}, {mysqlUnknown, u"!"}, {mysqlIdent, u"b"}}},
    {u"!> !< <= >= < > << >> | || & && ^ % = ; ,",
     {{mysqlNotGt, u"!>"},
      {mysqlNotLt, u"!<"},
      {mysqlLe, u"<="},
      {mysqlGe, u">="},
      {mysqlLt, u"<"},
      {mysqlGt, u">"},
      {mysqlShiftLeft, u"<<"},
      {mysqlShiftRight, u">>"},
      {mysqlBar, u"|"},
      {mysqlConcat, u"||"},
      {mysqlAmp, u"&"},
      {mysqlDoubleAmp, u"&&"},
      {mysqlCaret, u"^"},
      {mysqlPercent, u"%"},
      {mysqlEq, u"="},
      {mysqlSemicolon, u";"},
      {mysqlComma, u","}}},
    {u"'it''s', 'it\\'s', 'a\\\\', 'x'",
     {{mysqlString, u"'it''s'"},
      {mysqlComma, u","},
      {mysqlString, u"'it\\'s'"},
      {mysqlComma, u","},
      {mysqlString, u"'a\\\\'"},
      {mysqlComma, u","},
      {mysqlString, u"'x'"}}},
    // Strings of one quote that white space separates are one value.
    {u"'it' 's', 'a\\'' \n 'b', \"y\"\t\"z\"",
     {{mysqlString, u"'its'"},
      {mysqlComma, u","},
      {mysqlString, u"'a\\'b'"},
      {mysqlComma, u","},
      {mysqlString, u"\"yz\""}}},
    // An underscore and a character set's name before a string introduce it; anything else is a word.
    {u"_latin1'a' _UTF8MB4 \"b\" _foo 'c' _latin1 x _utf8",
     {{mysqlIntroducer, u"_latin1"},
      {mysqlString, u"'a'"},
      {mysqlIntroducer, u"_UTF8MB4"},
      {mysqlString, u"\"b\""},
      {mysqlIdent, u"_foo"},
      {mysqlString, u"'c'"},
      {mysqlIdent, u"_latin1"},
      {mysqlIdent, u"x"},
      {mysqlIdent, u"_utf8"}}},
    {u"'open\\'", {{mysqlUnknown, u"'open\\'"}}},
    {u"`my col` `a``b` `open",
     {{mysqlBackquoteIdent, u"`my col`"}, {mysqlBackquoteIdent, u"`a``b`"}, {mysqlUnknown, u"`open"}}},
    {u"? ?name :name : @var @`x y` @@version",
     {{mysqlParam, u"?"},
      {mysqlParam, u"?name"},
      {mysqlColonParam, u":name"},
      {mysqlColonParam, u":"},
      {mysqlAtName, u"@var"},
      {mysqlAtName, u"@`x y`"},
      {mysqlAtName, u"@"},
      {mysqlAtName, u"@version"}}},
    {u"0x1F 0x x'1F' X'' b'01' B'1' x 'a' bx",
     {{mysqlHex, u"0x1F"},
      {mysqlIdent, u"0x"},
      {mysqlHex, u"x'1F'"},
      {mysqlHex, u"X''"},
      {mysqlHex, u"b'01'"},
      {mysqlHex, u"B'1'"},
      {mysqlIdent, u"x"},
      {mysqlString, u"'a'"},
      {mysqlIdent, u"bx"}}},
    {u"x'1'", {{mysqlUnknown, u"x'1'"}}},
    // The server runs the text of an executable comment: it is read as SQL.
    {u"/*! 1 + */2 /*!50000 3*/ /*M! 4 */ /* 5 */ /*!x*//*!*/y /*! open",
     {{mysqlInteger, u"1"},
      {mysqlPlus, u"+"},
      {mysqlInteger, u"2"},
      {mysqlInteger, u"3"},
      {mysqlInteger, u"4"},
      {mysqlIdent, u"x"},
      {mysqlIdent, u"y"},
      {mysqlUnknown, u"/*! open"}}},
    // Digits that a name character follows are a name to the server, unless a fraction or an exponent made them
    // a number first; only a lower-case x or b makes a hexadecimal or bit number.
    {u"3_000_000 1a 12abc 1$ 1\u00e9 0x1g 0X1F 0b101 0b2 0B1 0b 1e5a 1.5a 1e 1ex 3 _0 0x1F+1",
     {{mysqlIdent, u"3_000_000"}, {mysqlIdent, u"1a"},   {mysqlIdent, u"12abc"}, {mysqlIdent, u"1$"},
      {mysqlIdent, u"1\u00e9"},   {mysqlIdent, u"0x1g"}, {mysqlIdent, u"0X1F"},  {mysqlHex, u"0b101"},
      {mysqlIdent, u"0b2"},       {mysqlIdent, u"0B1"},  {mysqlIdent, u"0b"},    {mysqlReal, u"1e5"},
      {mysqlIdent, u"a"},         {mysqlReal, u"1.5"},   {mysqlIdent, u"a"},     {mysqlIdent, u"1e"},
      {mysqlIdent, u"1ex"},       {mysqlInteger, u"3"},  {mysqlIdent, u"_0"},    {mysqlHex, u"0x1F"},
      {mysqlPlus, u"+"},          {mysqlInteger, u"1"}}},
    {u"b'2'", {{mysqlUnknown, u"b'"}, {mysqlInteger, u"2"}, {mysqlUnknown, u"'"}}},
    {u"1. .5 1.5E-3 1e+ t.* t.c",
     {{mysqlReal, u"1."},
      {mysqlReal, u".5"},
      {mysqlReal, u"1.5E-3"},
      {mysqlIdent, u"1e"},
      {mysqlPlus, u"+"},
      {mysqlIdent, u"t"},
      {mysqlDotStar, u".*"},
      {mysqlIdent, u"t"},
      {mysqlDot, u"."},
      {mysqlIdent, u"c"}}},
    {u"{d '2001-01-01'} {ts '2001-01-01 10:00:00'} {t '10:00'}",
     {{mysqlEscape, u"{d '2001-01-01'}"}, {mysqlEscape, u"{ts '2001-01-01 10:00:00'}"}, {mysqlEscape, u"{t '10:00'}"}}},
    {u"{fn now()}",
     {{mysqlUnknown, u"{"},
      {mysqlIdent, u"fn"},
      {mysqlIdent, u"now"},
      {mysqlLParen, u"("},
      {mysqlRParen, u")"},
      {mysqlUnknown, u"}"}}},
    // Identifier characters: '$' and every code beyond ASCII; '~' and DEL end a name, as the server reads ~x as ~, x.
    {u"~ ~x a~b $a a$b caf\u00e9 a\x7f",
     {{mysqlTilde, u"~"},
      {mysqlTilde, u"~"},
      {mysqlIdent, u"x"},
      {mysqlIdent, u"a"},
      {mysqlTilde, u"~"},
      {mysqlIdent, u"b"},
      {mysqlIdent, u"$a"},
      {mysqlIdent, u"a$b"},
      {mysqlIdent, u"caf\u00e9"},
      {mysqlIdent, u"a"},
      {mysqlUnknown, u"\x7f"}}},
    {u"SELECT Select avg F_Version stdev localtimestamp",
     {{mysqlSelect, u"SELECT"},
      {mysqlSelect, u"Select"},
      {12, u"avg"},
      {343, u"F_Version"},
      {344, u"stdev"},
      {351, u"localtimestamp"}}},
    // A function word of the server is its keyword only with the '(' right after it, and an N is a string's
    // character set only right before its quote.
    {u"COUNT(Cast (sum/**/(max N'a' n 'b'",
     {{27, u"COUNT"},
      {mysqlLParen, u"("},
      {mysqlIdent, u"Cast"},
      {mysqlLParen, u"("},
      {mysqlIdent, u"sum"},
      {mysqlLParen, u"("},
      {mysqlIdent, u"max"},
      {mysqlIntroducer, u"N"},
      {mysqlString, u"'a'"},
      {mysqlIdent, u"n"},
      {mysqlString, u"'b'"}}},
    // Strings a blank separates are one string, but for the string of a date or time literal and the alias after
    // it: each stands alone.
    {u"'a' 'b' DATE 'c' 'd' 'e' 'f' time \"g\" timestamp'h'",
     {{mysqlString, u"'ab'"},
      {mysqlDate, u"DATE"},
      {mysqlString, u"'c'"},
      {mysqlString, u"'d'"},
      {mysqlString, u"'ef'"},
      {mysqlTime, u"time"},
      {mysqlString, u"\"g\""},
      {mysqlTimeStamp, u"timestamp"},
      {mysqlString, u"'h'"}}},
    {u"[a] \\", {{mysqlUnknown, u"["}, {mysqlIdent, u"a"}, {mysqlUnknown, u"]"}, {mysqlUnknown, u"\\"}}},
    // '--' is a comment only before a blank or a control character, so a--1 is a - -1.
    {u"a--1", {{mysqlIdent, u"a"}, {mysqlMinus, u"-"}, {mysqlMinus, u"-"}, {mysqlInteger, u"1"}}},
    {u"a -- note\nb --\tc\nd", {{mysqlIdent, u"a"}, {mysqlIdent, u"b"}, {mysqlIdent, u"d"}}},
    // The server reads the end of the text as a control character: hyphens that end it are a comment.
    {u"d --", {{mysqlIdent, u"d"}}},
    {u"d--", {{mysqlIdent, u"d"}}},
    {u"d---", {{mysqlIdent, u"d"}, {mysqlMinus, u"-"}}},
    {u"d --\n", {{mysqlIdent, u"d"}}},
    {u"a # note\nb#c\nd", {{mysqlIdent, u"a"}, {mysqlIdent, u"b"}, {mysqlIdent, u"d"}}},
    {u"/* a /* b */ c */ x /*!40001 SQL_NO_CACHE */", {{mysqlIdent, u"x"}, {259, u"SQL_NO_CACHE"}}},
    // An unterminated comment is named where it opens rather than swallowing the rest unseen.
    {u"a /* open", {{mysqlIdent, u"a"}, {mysqlUnknown, u"/* open"}}},
    {u"a / b", {{mysqlIdent, u"a"}, {mysqlSlash, u"/"}, {mysqlIdent, u"b"}}},
    {u" -- only\n /* comments */ # here", {}},
};

TEST(MySQLScannerTest, KindsAndTexts) { CheckScanCases(kMySQLDialect, kScanCases); }

TEST(MySQLScannerTest, DoubleQuotesByQuotingMode) {
    MySQLScanner standard;
    standard.Tokenize(u"\"abc\" + \"a\\\"b\" + \"x\"\"y\" @\"v\"");
    ASSERT_EQ(standard.GetTokenCount(), 8);
    EXPECT_EQ(standard.GetToken(0).Kind, mysqlString);
    EXPECT_EQ(standard.GetToken(2).Kind, mysqlString);
    EXPECT_EQ(standard.GetToken(2).Text, u"\"a\\\"b\"");
    EXPECT_EQ(standard.GetToken(4).Text, u"\"x\"\"y\"");
    EXPECT_EQ(standard.GetToken(5).Kind, mysqlAtName);
    EXPECT_EQ(standard.GetToken(5).Text, u"@");
    EXPECT_EQ(standard.GetToken(6).Kind, mysqlString);

    MySQLANSIScanner ansi;
    ansi.Tokenize(u"\"abc\" \"x\"\"y\" @\"v w\" \"a\\\" 'it\\'s'");
    ASSERT_EQ(ansi.GetTokenCount(), 6);
    EXPECT_EQ(ansi.GetToken(0).Kind, mysqlQuotedIdent);
    EXPECT_EQ(ansi.GetToken(1).Kind, mysqlQuotedIdent);
    EXPECT_EQ(ansi.GetToken(1).Text, u"\"x\"\"y\"");
    EXPECT_EQ(ansi.GetToken(2).Kind, mysqlAtName);
    EXPECT_EQ(ansi.GetToken(2).Text, u"@\"v w\"");
    // A backslash escapes nothing in a name.
    EXPECT_EQ(ansi.GetToken(3).Kind, mysqlQuotedIdent);
    EXPECT_EQ(ansi.GetToken(3).Text, u"\"a\\\"");
    EXPECT_EQ(ansi.GetToken(4).Kind, mysqlString);
    EXPECT_EQ(ansi.GetToken(4).Text, u"'it\\'s'");
}

TEST(MySQLScannerTest, PositionsLinesAndColumns) {
    MySQLScanner scanner;
    scanner.Tokenize(u"SELECT a # c\r\n  FROM /* x\n y */ t\n-- z\n;");
    struct Where {
        int Pos, Line, Col;
    };
    const Where expected[] = {{0, 1, 1}, {7, 1, 8}, {16, 2, 3}, {32, 3, 7}, {39, 5, 1}};
    ASSERT_EQ(scanner.GetTokenCount(), 6);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scanner.GetToken(i).Pos, expected[i].Pos);
        EXPECT_EQ(scanner.GetToken(i).Line, expected[i].Line);
        EXPECT_EQ(scanner.GetToken(i).Col, expected[i].Col);
    }
}

TEST(MySQLScannerTest, BothTablesHoldTheSameWords) {
    MySQLScanner standard;
    MySQLANSIScanner ansi;
    // The placeholder word of the standard table gives the kind of double-quoted names; the ANSI table has
    // no such word.
    standard.Tokenize(u"a7c3e9f1b5d2086e4a9c1f3b7d5e2c08 x509 ~");
    ansi.Tokenize(u"a7c3e9f1b5d2086e4a9c1f3b7d5e2c08 x509 ~");
    EXPECT_EQ(standard.GetToken(0).Kind, mysqlQuotedIdent);
    EXPECT_EQ(ansi.GetToken(0).Kind, mysqlIdent);
    EXPECT_EQ(standard.GetToken(1).Kind, 238);
    EXPECT_EQ(ansi.GetToken(1).Kind, 238);
    EXPECT_EQ(ansi.GetToken(2).Kind, mysqlTilde);
}

// An executable comment for a later version than the server's is a comment to the server.
TEST(MySQLScannerTest, ExecutableCommentsOfALaterVersionAreComments) {
    MySQLScanner scanner;
    scanner.ServerVersion = 100500;
    scanner.Tokenize(u"/*!100501 a */ b /*!40000 c */ /*M!100500 d*/ /*!50000e*/");
    std::vector<std::u16string> texts;
    for (const TacToken& token : scanner.Tokens()) texts.emplace_back(token.Text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"b", u"c", u"d", u"e", u"EOF"}));
}

} // namespace
} // namespace velmar::test

#include "dialects/postgresql/PGSQLScanner.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

using namespace pgsql;

struct ScannedToken {
    int Kind;
    std::u16string Text;
    const char16_t* Value = nullptr; // the literal's value where it matters
    int Line = 0; // 0 where the position does not matter
    int Col = 0;
};

struct PGScanCase {
    const char16_t* Text;
    std::vector<ScannedToken> Tokens; // the end token left out
    bool StandardConformingStrings = true;
};

const PGScanCase kScanCases[] = {
    // Operator runs: a comparison word stays an operator token; a run ending in '+' or '-' loses them unless it
    // holds one of ~ ! @ # % ^ & | ` ?; a comment inside a run ends it.
    {u"a<>b", {{tokIdent, u"a", nullptr, 1, 1}, {tokOperator, u"<>", nullptr, 1, 2}, {tokIdent, u"b", nullptr, 1, 4}}},
    {u"a=b", {{tokIdent, u"a"}, {tokEq, u"="}, {tokIdent, u"b"}}},
    {u"a=-1", {{tokIdent, u"a"}, {tokEq, u"=", nullptr, 1, 2}, {tokMinus, u"-", nullptr, 1, 3}, {tokInteger, u"1"}}},
    {u"a<=+-1", {{tokIdent, u"a"}, {tokOperator, u"<="}, {tokPlus, u"+"}, {tokMinus, u"-"}, {tokInteger, u"1"}}},
    {u"a@-1 a!-1 a*-b",
     {{tokIdent, u"a"},
      {tokOperator, u"@-"},
      {tokInteger, u"1"},
      {tokIdent, u"a"},
      {tokOperator, u"!-"},
      {tokInteger, u"1"},
      {tokIdent, u"a"},
      {tokStar, u"*"},
      {tokMinus, u"-"},
      {tokIdent, u"b"}}},
    {u"a+-- note\n1", {{tokIdent, u"a"}, {tokPlus, u"+"}, {tokInteger, u"1", nullptr, 2, 1}}},
    {u"a~b a||b",
     {{tokIdent, u"a"},
      {tokOperator, u"~"},
      {tokIdent, u"b"},
      {tokIdent, u"a"},
      {tokOperator, u"||"},
      {tokIdent, u"b"}}},
    {u"a*/* note */b", {{tokIdent, u"a"}, {tokStar, u"*"}, {tokIdent, u"b"}}},
    {u"|| !~* ~ ! ? % ^ / ::",
     {{tokOperator, u"||"},
      {tokOperator, u"!~*"},
      {tokOperator, u"~"},
      {tokOperator, u"!"},
      {tokParam, u"?"},
      {tokPercent, u"%"},
      {tokCaret, u"^"},
      {tokSlash, u"/"},
      {tokDoubleColon, u"::"}}},
    // Keywords by their ASCII letters in either case, as the server folds names; c is a keyword too.
    {u"SELECT x::INT c \"Sel\"\"ect\" a$b",
     {{kwSelect, u"SELECT"},
      {tokIdent, u"x"},
      {tokDoubleColon, u"::"},
      {107, u"INT"},
      {164, u"c"},
      {tokQuotedIdent, u"\"Sel\"\"ect\""},
      {tokIdent, u"a$b"}}},
    {u"LiKe LI\u212aE \u00e9t\u00e9", {{22, u"LiKe"}, {tokIdent, u"LI\u212aE"}, {tokIdent, u"\u00e9t\u00e9"}}},
    {u"\"\"", {{tokUnknown, u"\"\""}}},
    // A positional parameter is '$' and its number; dollar quoting with and without a tag.
    {u"$1 + $ 2",
     {{tokDollar, u"$", nullptr, 1, 1},
      {tokInteger, u"1", nullptr, 1, 2},
      {tokPlus, u"+"},
      {tokDollar, u"$"},
      {tokInteger, u"2"}}},
    {u"$$abc$$ $q$it's $$ x$q$ $$$$",
     {{tokString, u"$$abc$$", u"abc"}, {tokString, u"$q$it's $$ x$q$", u"it's $$ x"}, {tokString, u"$$$$", u""}}},
    {u"$q$abc", {{tokUnknown, u"$q$abc"}}},
    {u"$a", {{tokDollar, u"$"}, {tokIdent, u"a"}}},
    // The digits after a parameter's '$' are its number alone, so a dot after them selects a field.
    {u"$2.f $3.5 $4e5 7.5",
     {{tokDollar, u"$"},
      {tokInteger, u"2"},
      {tokDot, u"."},
      {tokIdent, u"f"},
      {tokDollar, u"$"},
      {tokInteger, u"3"},
      {tokReal, u".5"},
      {tokDollar, u"$"},
      {tokInteger, u"4"},
      {tokIdent, u"e5"},
      {tokReal, u"7.5"}}},
    // Standard strings: a doubled quote stands for one; backslashes are plain characters while the server
    // conforms to the standard, escapes when it does not.
    {u"'it''s'", {{tokString, u"'it''s'", u"it's"}}},
    {u"'a\\b' 'c\\'", {{tokString, u"'a\\b'", u"a\\b"}, {tokString, u"'c\\'", u"c\\"}}},
    {u"'it\\'s' 'a\\\\b\\n'", {{tokString, u"'it\\'s'", u"it's"}, {tokString, u"'a\\\\b\\n'", u"a\\b\n"}}, false},
    // Strings continue only across white space that holds a line break; the value is the concatenation.
    {u"'it' 's'", {{tokString, u"'it'", u"it"}, {tokString, u"'s'", u"s"}}},
    {u"'it'\n  's' x", {{tokString, u"'its'", u"its", 1, 1}, {tokIdent, u"x", nullptr, 2, 7}}},
    {u"E'a\\n'\n'b\\''", {{tokEscapeString, u"E'a\\nb\\''", u"a\nb'"}}},
    {u"'abc", {{tokUnknown, u"'abc"}}},
    // Escape strings take backslash escapes.
    {u"e'it\\'s' E'\\x41\\101\\u0042\\t\\q'",
     {{tokEscapeString, u"e'it\\'s'", u"it's"}, {tokEscapeString, u"E'\\x41\\101\\u0042\\t\\q'", u"AAB\tq"}}},
    {u"e'a\\'", {{tokUnknown, u"e'a\\'"}}},
    {u"U&'d\\0061t\\+000061' u&'\\\\'",
     {{tokUnicodeString, u"U&'d\\0061t\\+000061'", u"data"}, {tokUnicodeString, u"u&'\\\\'", u"\\"}}},
    {u"u&x", {{tokIdent, u"u"}, {tokOperator, u"&"}, {tokIdent, u"x"}}},
    {u"b'0110' x'1F' 0x'1f' e u",
     {{tokBitString, u"b'0110'"},
      {tokHexString, u"x'1F'"},
      {tokHexString, u"0x'1f'"},
      {tokIdent, u"e"},
      {tokIdent, u"u"}}},
    // A letter that may prefix a string begins a name or keyword where no quote follows it.
    {u"BY bx, X\u00e9\n end u&",
     {{29, u"BY", nullptr, 1, 1},
      {tokIdent, u"bx", nullptr, 1, 4},
      {tokComma, u","},
      {tokIdent, u"X\u00e9", nullptr, 1, 8},
      {161, u"end", nullptr, 2, 2},
      {tokIdent, u"u", nullptr, 2, 6},
      {tokOperator, u"&", nullptr, 2, 7}}},
    {u"0x1f", {{tokUnknown, u"0x"}, {tokInteger, u"1"}, {tokIdent, u"f"}}},
    {u"b'012'", {{tokUnknown, u"b'01"}, {tokInteger, u"2"}, {tokUnknown, u"'"}}},
    {u"1. .5 1.5e-3 2e10 42 t.* a.b",
     {{tokReal, u"1."},
      {tokReal, u".5"},
      {tokReal, u"1.5e-3"},
      {tokReal, u"2e10"},
      {tokInteger, u"42"},
      {tokIdent, u"t"},
      {tokDotStar, u".*"},
      {tokIdent, u"a"},
      {tokDot, u"."},
      {tokIdent, u"b"}}},
    {u"1ex", {{tokUnknown, u"1e"}, {tokIdent, u"x"}}},
    {u"a[1:2];",
     {{tokIdent, u"a"},
      {tokLBracket, u"["},
      {tokInteger, u"1"},
      {tokColon, u":"},
      {tokInteger, u"2"},
      {tokRBracket, u"]"},
      {tokSemicolon, u";"}}},
    {u"```x ` {", {{tokString, u"```"}, {tokIdent, u"x"}, {tokUnknown, u"`"}, {tokUnknown, u"{"}}},
    // Block comments nest; one left open is an unknown token from where it opened.
    {u"/* a /* b */ c */ x", {{tokIdent, u"x", nullptr, 1, 19}}},
    {u"a /* open", {{tokIdent, u"a"}, {tokUnknown, u"/* open"}}},
    {u"a -- note", {{tokIdent, u"a"}}},
    {u"SELECT a\r\n  FROM t",
     {{kwSelect, u"SELECT"}, {tokIdent, u"a"}, {54, u"FROM", nullptr, 2, 3}, {tokIdent, u"t"}}},
};

TEST(PGSQLScannerTest, KindsTextsValuesAndPositions) {
    for (const PGScanCase& c : kScanCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        PGSQLScanner scanner;
        scanner.StandardConformingStrings = c.StandardConformingStrings;
        scanner.Tokenize(c.Text);
        ASSERT_EQ(scanner.GetTokenCount(), static_cast<int>(c.Tokens.size()) + 1);
        for (std::size_t i = 0; i < c.Tokens.size(); ++i) {
            SCOPED_TRACE(i);
            const TacToken& token = scanner.GetToken(static_cast<int>(i));
            const ScannedToken& want = c.Tokens[i];
            EXPECT_EQ(token.Kind, want.Kind);
            EXPECT_EQ(Utf16ToUtf8(token.Text), Utf16ToUtf8(want.Text));
            if (want.Value) {
                EXPECT_EQ(Utf16ToUtf8(scanner.LiteralValue(token)), Utf16ToUtf8(want.Value));
            }
            if (want.Line) {
                EXPECT_EQ(token.Line, want.Line);
                EXPECT_EQ(token.Col, want.Col);
            }
        }
        EXPECT_EQ(scanner.GetToken(static_cast<int>(c.Tokens.size())).Kind, tokEOF);
    }
}

} // namespace
} // namespace velmar::test

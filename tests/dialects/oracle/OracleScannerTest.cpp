#include "dialects/GrammarCase.h"

#include "dialects/oracle/OracleDialect.h"
#include "dialects/oracle/OracleScanner.h"

#include <set>

namespace velmar::test {
namespace {

using namespace oracle;

const ScanCase kScanCases[] = {
    // Keywords match in any case and keep the case they were written in; a quoted name is never a keyword.
    {u"SELECT select \"SELECT\" connect Timezone_Hour rownum xmldata n nvl a#1 a$b",
     {{kwSelect, u"SELECT"},
      {kwSelect, u"select"},
      {tokQuotedIdent, u"\"SELECT\""},
      {kwConnect, u"connect"},
      {kwTimezoneHour, u"Timezone_Hour"},
      {kwRownum, u"rownum"},
      {273, u"xmldata"},
      {tokIdent, u"n"},
      {tokIdent, u"nvl"},
      {tokIdent, u"a#1"},
      {tokIdent, u"a$b"}}},
    {u"N'abc' n'' 'it''s' \"q\"\"x\"",
     {{tokNationalString, u"N'abc'"},
      {tokNationalString, u"n''"},
      {tokString, u"'it''s'"},
      {tokQuotedIdent, u"\"q\"\"x\""}}},
    // The server refuses an empty name, which would be written back as nothing.
    {u"\"\" \"\"\"\" ''", {{tokUnknown, u"\"\""}, {tokQuotedIdent, u"\"\"\"\""}, {tokString, u"''"}}},
    // Unclosed strings, quoted names and comments are tokens the server does not know.
    {u"x 'abc", {{tokIdent, u"x"}, {tokUnknown, u"'abc"}}},
    {u"x \"abc", {{tokIdent, u"x"}, {tokUnknown, u"\"abc"}}},
    {u"x N'abc", {{tokIdent, u"x"}, {tokUnknown, u"N'abc"}}},
    {u"x /* a /* b */ open", {{tokIdent, u"x"}, {tokUnknown, u"/* a /* b */ open"}}},
    // The server's alternative quoting: q'...' with any delimiter is one string as written, not the name q with
    // a string alias; bracket-like delimiters close with their counterpart, others with themselves, and a
    // letter delimiter compares in its case.
    {u"q'[it's]' Q'{a}' q'(b)' q'<c>' q'!d!' q'aXa' q'#]'#' Nq'[e]' nQ'!f!'",
     {{tokString, u"q'[it's]'"},
      {tokString, u"Q'{a}'"},
      {tokString, u"q'(b)'"},
      {tokString, u"q'<c>'"},
      {tokString, u"q'!d!'"},
      {tokString, u"q'aXa'"},
      {tokString, u"q'#]'#'"},
      {tokNationalString, u"Nq'[e]'"},
      {tokNationalString, u"nQ'!f!'"}}},
    {u"q'[a\nb]'", {{tokString, u"q'[a\nb]'"}}},
    {u"q'aXA'", {{tokUnknown, u"q'aXA'"}}},
    {u"q'[open]", {{tokUnknown, u"q'[open]"}}},
    {u"q' x '", {{tokUnknown, u"q'"}, {tokIdent, u"x"}, {tokUnknown, u"'"}}},
    {u"q'", {{tokUnknown, u"q'"}}},
    {u"q qq'x' q 'y' nq nqx",
     {{tokIdent, u"q"},
      {tokIdent, u"qq"},
      {tokString, u"'x'"},
      {tokIdent, u"q"},
      {tokString, u"'y'"},
      {tokIdent, u"nq"},
      {tokIdent, u"nqx"}}},
    // Numbers; a float or double suffix belongs to the number, whose kind is then a real.
    {u"1. 1.5 .5 1e10 1.5e-3 .5e3 0x1F 0X1f 12 00x1",
     {{tokReal, u"1."},
      {tokReal, u"1.5"},
      {tokReal, u".5"},
      {tokReal, u"1e10"},
      {tokReal, u"1.5e-3"},
      {tokReal, u".5e3"},
      {tokHex, u"0x1F"},
      {tokHex, u"0X1f"},
      {tokInteger, u"12"},
      {tokInteger, u"00"},
      {tokIdent, u"x1"}}},
    {u"1.5f 2D 1e5d .5F 3f,1d)",
     {{tokReal, u"1.5f"},
      {tokReal, u"2D"},
      {tokReal, u"1e5d"},
      {tokReal, u".5F"},
      {tokReal, u"3f"},
      {tokComma, u","},
      {tokReal, u"1d"},
      {tokRParen, u")"}}},
    {u"2dx 1x", {{tokUnknown, u"2d"}, {tokIdent, u"x"}, {tokInteger, u"1"}, {tokIdent, u"x"}}},
    {u"1e 1e+ 0x", {{tokUnknown, u"1e"}, {tokUnknown, u"1e+"}, {tokUnknown, u"0x"}}},
    {u"{d '2001-01-01'} { ts '2001-01-01 10:00:00' } {t n'10:00'}",
     {{tokEscape, u"{d '2001-01-01'}"}, {tokEscape, u"{ ts '2001-01-01 10:00:00' }"}, {tokEscape, u"{t n'10:00'}"}}},
    {u"{d  '2001-01-01'}", {{tokUnknown, u"{d "}, {tokString, u"'2001-01-01'"}, {tokUnknown, u"}"}}},
    // Comments: -- up to the line break, /* */ nested, where **/ closes and //* opens one.
    {u"a--b\nc", {{tokIdent, u"a"}, {tokIdent, u"c"}}},
    {u"a--b", {{tokIdent, u"a"}}},
    {u"-- text", {}},
    {u"/* a /* b */ c */ x", {{tokIdent, u"x"}}},
    {u"/* a **/ x /* //* b */ c */ y", {{tokIdent, u"x"}, {tokIdent, u"y"}}},
    {u"t.* t.5 t.c",
     {{tokIdent, u"t"},
      {tokDotStar, u".*"},
      {tokIdent, u"t"},
      {tokReal, u".5"},
      {tokIdent, u"t"},
      {tokDot, u"."},
      {tokIdent, u"c"}}},
    // Characters that start no token; '~' and DEL end a name, so a~=b is not the name a~ compared with b.
    {u"! | # $ % \\ ^ _ ` } ~",
     {{tokUnknown, u"!"},
      {tokUnknown, u"|"},
      {tokUnknown, u"#"},
      {tokUnknown, u"$"},
      {tokUnknown, u"%"},
      {tokUnknown, u"\\"},
      {tokUnknown, u"^"},
      {tokUnknown, u"_"},
      {tokUnknown, u"`"},
      {tokUnknown, u"}"},
      {tokUnknown, u"~"}}},
    {u"a~=b c\x7f"
     u"d",
     {{tokIdent, u"a"},
      {tokUnknown, u"~"},
      {tokEq, u"="},
      {tokIdent, u"b"},
      {tokIdent, u"c"},
      {tokUnknown, u"\x7f"},
      {tokIdent, u"d"}}},
    // The outer-join marker is three tokens.
    {u"col(+)", {{tokIdent, u"col"}, {tokLParen, u"("}, {tokPlus, u"+"}, {tokRParen, u")"}}},
    {u"&name :x ? &\"a b\" & :\"y\" ?p1,&",
     {{tokAmpName, u"&name"},
      {tokColonParam, u":x"},
      {tokParam, u"?"},
      {tokAmpName, u"&\"a b\""},
      {tokAmpName, u"&"},
      {tokColonParam, u":\"y\""},
      {tokParam, u"?p1"},
      {tokComma, u","},
      {tokAmpName, u"&"}}},
    {u"&\"open", {{tokUnknown, u"&\"open"}}},
    {u"; / , ( ) = [ ] + - || * @ <> != <= !> < >= !< >",
     {{tokSemicolon, u";"}, {tokSlash, u"/"},    {tokComma, u","},    {tokLParen, u"("}, {tokRParen, u")"},
      {tokEq, u"="},        {tokLBracket, u"["}, {tokRBracket, u"]"}, {tokPlus, u"+"},   {tokMinus, u"-"},
      {tokConcat, u"||"},   {tokStar, u"*"},     {tokAt, u"@"},       {tokNe, u"<>"},    {tokBangEq, u"!="},
      {tokLe, u"<="},       {tokNotGt, u"!>"},   {tokLt, u"<"},       {tokGe, u">="},    {tokNotLt, u"!<"},
      {tokGt, u">"}}},
};

TEST(OracleScannerTest, KindsAndTexts) { CheckScanCases(kOracleDialect, kScanCases); }

// The kinds are shared with the grammar: 283 of them, of which the keyword table's 247 words hold one each, in seven
// runs between the punctuation's kinds.
TEST(OracleScannerTest, KindNumbering) {
    const TacTokenVocabulary& vocabulary = kOracleDialect.Vocabulary();
    EXPECT_EQ(vocabulary.KindCount(), 283);
    const std::vector<int>& keywords = vocabulary.KeywordKinds();
    EXPECT_EQ(keywords.size(), 247u);
    const std::set<int> kinds(keywords.begin(), keywords.end());
    EXPECT_EQ(kinds.size(), 247u);
    std::vector<std::pair<int, int>> runs;
    for (int kind : kinds) {
        if (runs.empty() || runs.back().second != kind - 1)
            runs.push_back({kind, kind});
        else
            runs.back().second = kind;
    }
    const std::vector<std::pair<int, int>> expectedRuns = {{12, 128},  {134, 146}, {150, 168}, {173, 217},
                                                           {219, 235}, {237, 237}, {239, 273}};
    EXPECT_EQ(runs, expectedRuns);
    const std::pair<const char*, int> named[] = {
        {"AVG", 12},
        {"CONNECT", kwConnect},
        {"SELECT", kwSelect},
        {"WITH", 128},
        {"SIBLINGS", 134},
        {"UNTIL", 146},
        {"REFERENCE", 150},
        {"SOME", 168},
        {"TRANSLATE", 173},
        {"TIMEZONE_HOUR", kwTimezoneHour},
        {"MULTISET", 217},
        {"READ", 219},
        {"END", 235},
        {"ROWNUM", kwRownum},
        {"AUTO", 239},
        {"XMLDATA", 273},
        {"';'", tokSemicolon},
        {"'.*'", tokDotStar},
        {"'.'", tokDot},
        {"'@'", tokAt},
        {"'>'", tokGt},
        {"amp_name", tokAmpName},
        {"national_string", tokNationalString},
    };
    for (const auto& [name, kind] : named) EXPECT_EQ(vocabulary.Find(name), kind) << name;
}

} // namespace
} // namespace velmar::test

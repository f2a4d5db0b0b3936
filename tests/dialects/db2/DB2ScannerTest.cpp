#include "dialects/GrammarCase.h"

#include "dialects/db2/DB2Dialect.h"
#include "dialects/db2/DB2Scanner.h"

#include <set>

namespace velmar::test {
namespace {

using namespace db2;

constexpr int kCount = 14;
constexpr int kNot = 257;
// The single letters B, L and T are keywords (of TRIM), which may stand as names.
constexpr int kT = 541;

const ScanCase kScanCases[] = {
    {u"select * from t", {{kwSelect, u"select"}, {tokStar, u"*"}, {kwFrom, u"from"}, {kT, u"t"}}},
    // Keywords match in any case and keep the case they were written in; only ASCII letters fold.
    {u"SeLeCt Count \uff53elect \u0130N",
     {{kwSelect, u"SeLeCt"}, {kCount, u"Count"}, {tokIdent, u"\uff53elect"}, {tokIdent, u"\u0130N"}}},
    {u"s.* s. * s.a",
     {{tokIdent, u"s"},
      {tokDotStar, u".*"},
      {tokIdent, u"s"},
      {tokDot, u"."},
      {tokStar, u"*"},
      {tokIdent, u"s"},
      {tokDot, u"."},
      {tokIdent, u"a"}}},
    {u"1.2.3 1. .5e3 007 2E-3",
     {{tokReal, u"1.2"},
      {tokReal, u".3"},
      {tokReal, u"1."},
      {tokReal, u".5e3"},
      {tokInteger, u"007"},
      {tokReal, u"2E-3"}}},
    {u"1e", {{tokUnknown, u"1e"}}},
    {u"1e+", {{tokUnknown, u"1e+"}}},
    {u"1ex", {{tokUnknown, u"1e"}, {tokIdent, u"x"}}},
    {u"0x1F 0XAB", {{tokHex, u"0x1F"}, {tokHex, u"0XAB"}}},
    {u"0xg", {{tokUnknown, u"0x"}, {tokIdent, u"g"}}},
    // x'..' is no literal of this dialect: a name X and a string.
    {u"X'FF'", {{tokIdent, u"X"}, {tokString, u"'FF'"}}},
    {u"'it''s' N'abc' n'x' n \"a\"\"b\"",
     {{tokString, u"'it''s'"},
      {tokNString, u"N'abc'"},
      {tokNString, u"n'x'"},
      {tokIdent, u"n"},
      {tokQuotedIdent, u"\"a\"\"b\""}}},
    {u"'open", {{tokUnknown, u"'open"}}},
    {u"\"open", {{tokUnknown, u"\"open"}}},
    // END-EXEC is one token in any case, read up to its last letter; other words on 'end' are names.
    {u"end-exec END-EXECUTE ending endx",
     {{kwEndExec, u"end-exec"},
      {kwEndExec, u"END-EXEC"},
      {tokIdent, u"UTE"},
      {kwEnding, u"ending"},
      {tokIdent, u"endx"}}},
    {u"end-1", {{tokUnknown, u"end-"}, {tokInteger, u"1"}}},
    {u"END--x", {{tokUnknown, u"END-"}, {tokMinus, u"-"}, {tokIdent, u"x"}}},
    {u"end", {{kwEnd, u"end"}}},
    {u"{d '2001-01-01'} { ts '2001-01-01 10:00:00' } {d n'x'}",
     {{tokEscape, u"{d '2001-01-01'}"}, {tokEscape, u"{ ts '2001-01-01 10:00:00' }"}, {tokEscape, u"{d n'x'}"}}},
    {u"{  d '2001-01-01'}", {{tokUnknown, u"{ "}, {tokIdent, u"d"}, {tokString, u"'2001-01-01'"}, {tokUnknown, u"}"}}},
    {u"{fn x}", {{tokUnknown, u"{"}, {tokIdent, u"fn"}, {tokIdent, u"x"}, {tokUnknown, u"}"}}},
    // Comments: -- up to the line end, /* */ without nesting.
    {u"a--comment\nc", {{tokIdent, u"a"}, {tokIdent, u"c"}}},
    {u"a -- comment", {{tokIdent, u"a"}}},
    {u"/* a /* b */ c */", {{tokIdent, u"c"}, {tokStar, u"*"}, {tokSlash, u"/"}}},
    {u"a/c", {{tokIdent, u"a"}, {tokSlash, u"/"}, {tokIdent, u"c"}}},
    // An unclosed comment is an error token, not a quiet end of the statement.
    {u"SELECT a /* open", {{kwSelect, u"SELECT"}, {tokIdent, u"a"}, {tokUnknown, u"/* open"}}},
    {u"; , ( ) = + - / % ? : || <> != <= !> < >= !< > =<",
     {{tokSemicolon, u";"}, {tokComma, u","},   {tokLParen, u"("}, {tokRParen, u")"},  {tokEq, u"="},
      {tokPlus, u"+"},      {tokMinus, u"-"},   {tokSlash, u"/"},  {tokPercent, u"%"}, {tokParam, u"?"},
      {tokColon, u":"},     {tokConcat, u"||"}, {tokNe, u"<>"},    {tokBangEq, u"!="}, {tokLe, u"<="},
      {tokNotGt, u"!>"},    {tokLt, u"<"},      {tokGe, u">="},    {tokNotLt, u"!<"},  {tokGt, u">"},
      {tokEq, u"="},        {tokLt, u"<"}}},
    {u"! | & [ ] ^ } \\ `",
     {{tokUnknown, u"!"},
      {tokUnknown, u"|"},
      {tokUnknown, u"&"},
      {tokUnknown, u"["},
      {tokUnknown, u"]"},
      {tokUnknown, u"^"},
      {tokUnknown, u"}"},
      {tokUnknown, u"\\"},
      {tokUnknown, u"`"}}},
    // '~' alone is the keyword; with more name characters it is a name, as are '#', '$', '@' and '_' names.
    {u"~ ~a #tmp $x @v _a \u00e9t\u00e9 not",
     {{kwTilde, u"~"},
      {tokIdent, u"~a"},
      {tokIdent, u"#tmp"},
      {tokIdent, u"$x"},
      {tokIdent, u"@v"},
      {tokIdent, u"_a"},
      {tokIdent, u"\u00e9t\u00e9"},
      {kNot, u"not"}}},
};

TEST(DB2ScannerTest, KindsAndTexts) { CheckScanCases(kDB2Dialect, kScanCases); }

TEST(DB2ScannerTest, PositionsAfterComments) {
    std::unique_ptr<TacBaseScanner> scanner = kDB2Dialect.CreateScanner();
    scanner->Tokenize(u"a /* one\ntwo */  x -- y\n c");
    ASSERT_EQ(scanner->GetTokenCount(), 4);
    EXPECT_EQ(scanner->GetToken(1).Text, u"x");
    EXPECT_EQ(scanner->GetToken(1).Line, 2);
    EXPECT_EQ(scanner->GetToken(1).Col, 9);
    EXPECT_EQ(scanner->GetToken(2).Line, 3);
    EXPECT_EQ(scanner->GetToken(2).Col, 2);
    EXPECT_EQ(scanner->GetToken(3).Text, u"EOF");
}

// Without the skips, blanks and comment openers are tokens of their own.
TEST(DB2ScannerTest, SkipsSwitchedOff) {
    std::unique_ptr<TacBaseScanner> scanner = kDB2Dialect.CreateScanner();
    scanner->SkipWhitespace = false;
    scanner->SkipComments = false;
    scanner->Tokenize(u"a --/*");
    const int kinds[] = {tokIdent, tokUnknown, tokMinus, tokMinus, tokSlash, tokStar, tokEOF};
    ASSERT_EQ(scanner->GetTokenCount(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(scanner->GetToken(i).Kind, kinds[i]) << i;
}

// Kinds 0 to 584 are shared with the grammar: 551 keywords in 11 to 575 between the marks, END-EXEC (144) read by
// its own rule, the unknown kind last.
TEST(DB2ScannerTest, KindNumbering) {
    const std::span<const TacKeyword> entries = DB2Scanner::KeywordEntries();
    ASSERT_EQ(entries.size(), 551u);
    std::set<int> kinds;
    std::set<std::u16string_view> words;
    int previous = 10;
    for (const TacKeyword& entry : entries) {
        EXPECT_GT(entry.Kind, previous) << Utf16ToUtf8(entry.Word);
        previous = entry.Kind;
        kinds.insert(entry.Kind);
        words.insert(entry.Word);
    }
    EXPECT_EQ(words.size(), 551u);
    const std::set<int> marks = {144, 509, 518, 519, 524, 525, 526, 531, 532, 533, 534, 535, 537, 538};
    for (int kind = 11; kind <= 575; ++kind) EXPECT_NE(kinds.count(kind) == 1, marks.count(kind) == 1) << kind;

    const TacTokenVocabulary& vocabulary = kDB2Dialect.Vocabulary();
    EXPECT_EQ(vocabulary.KindCount(), 585);
    const std::pair<const char*, int> named[] = {
        {"AVG", 11},        {"VARIANCE", 35},    {"ACTIVATE", 36},       {"END", 143},      {"END-EXEC", 144},
        {"ENDING", 145},    {"FROM", 167},       {"SELECT", 340},        {"YEARS", 406},    {"ABS", 407},
        {"WITHIN", 508},    {"RR", 510},         {"LOCKS", 517},         {"ASC", 520},      {"LAST", 523},
        {"FEDERATED", 527}, {"REPEATABLE", 530}, {"'~'", 536},           {"B", 539},        {"WRKSTNNAME", 575},
        {"integer", 1},     {"real", 2},         {"escape_literal", 3},  {"identifier", 4}, {"quoted_identifier", 5},
        {"hex_literal", 6}, {"string", 7},       {"national_string", 8}, {"'.'", 9},        {"','", 10},
        {"';'", 509},       {"'('", 518},        {"')'", 519},           {"'*'", 524},      {"'='", 525},
        {"'.*'", 526},      {"'+'", 531},        {"'-'", 532},           {"'||'", 533},     {"'/'", 534},
        {"'%'", 535},       {"'?'", 537},        {"':'", 538},           {"'<>'", 576},     {"'!='", 577},
        {"'<='", 578},      {"'!>'", 579},       {"'<'", 580},           {"'>='", 581},     {"'!<'", 582},
        {"'>'", 583},
    };
    for (const auto& [name, kind] : named) EXPECT_EQ(vocabulary.Find(name), kind) << name;
}

} // namespace
} // namespace velmar::test

#include "dialects/GrammarCase.h"

#include "dialects/informix/InformixDialect.h"
#include "dialects/informix/InformixScanner.h"

#include <set>

namespace velmar::test {
namespace {

constexpr int kCount = 13;
constexpr int kFrom = 49;
constexpr int kInt = 96;

const ScanCase kScanCases[] = {
    // Keywords match in any case and keep the case they were written in.
    {u"Select Count(*) From t",
     {{ifxSelect, u"Select"},
      {kCount, u"Count"},
      {ifxLParen, u"("},
      {ifxStar, u"*"},
      {ifxRParen, u")"},
      {kFrom, u"From"},
      {ifxIdent, u"t"}}},
    // Only ASCII letters fold: a fullwidth word, a dotted capital I and a long s never make a keyword.
    {u"\uff53\uff45\uff4c\uff45\uff43\uff54 \u0130N \u017Felect iN",
     {{ifxIdent, u"\uff53\uff45\uff4c\uff45\uff43\uff54"},
      {ifxIdent, u"\u0130N"},
      {ifxIdent, u"\u017Felect"},
      {19, u"iN"}}},
    {u"t.* t. * t.a",
     {{ifxIdent, u"t"},
      {ifxDotStar, u".*"},
      {ifxIdent, u"t"},
      {ifxDot, u"."},
      {ifxStar, u"*"},
      {ifxIdent, u"t"},
      {ifxDot, u"."},
      {ifxIdent, u"a"}}},
    {u"1. 1.5 .5e3 15 0x1F 2E-3",
     {{ifxReal, u"1."},
      {ifxReal, u"1.5"},
      {ifxReal, u".5e3"},
      {ifxInteger, u"15"},
      {ifxHex, u"0x1F"},
      {ifxReal, u"2E-3"}}},
    {u"1e ", {{ifxUnknown, u"1e"}}},
    {u"1e+", {{ifxUnknown, u"1e+"}}},
    {u"0x", {{ifxUnknown, u"0x"}}},
    // The parts of a DATETIME value are numbers, '-' and ':'.
    {u"2008-12-25 10:30:15.5",
     {{ifxInteger, u"2008"},
      {ifxMinus, u"-"},
      {ifxInteger, u"12"},
      {ifxMinus, u"-"},
      {ifxInteger, u"25"},
      {ifxInteger, u"10"},
      {ifxColon, u":"},
      {ifxInteger, u"30"},
      {ifxColon, u":"},
      {ifxReal, u"15.5"}}},
    {u"'it''s' \"a\"\"b\" 'open", {{ifxString, u"'it''s'"}, {ifxQuotedIdent, u"\"a\"\"b\""}, {ifxUnknown, u"'open"}}},
    {u"\"open", {{ifxUnknown, u"\"open"}}},
    {u"{d '2008-01-31'} {ts '2008-01-31 10:00:00'} {t n'10:00' }",
     {{ifxEscape, u"{d '2008-01-31'}"}, {ifxEscape, u"{ts '2008-01-31 10:00:00'}"}, {ifxEscape, u"{t n'10:00' }"}}},
    {u"{  d '2008-01-31'}", {{ifxUnknown, u"{ "}, {ifxIdent, u"d"}, {ifxString, u"'2008-01-31'"}, {ifxUnknown, u"}"}}},
    {u"{d '2008-01-31'", {{ifxUnknown, u"{d '2008-01-31'"}}},
    {u"a::int a || b a[1,3] x # INT :p ?1",
     {{ifxIdent, u"a"},
      {ifxDoubleColon, u"::"},
      {kInt, u"int"},
      {ifxIdent, u"a"},
      {ifxConcat, u"||"},
      {ifxIdent, u"b"},
      {ifxIdent, u"a"},
      {ifxLBracket, u"["},
      {ifxInteger, u"1"},
      {ifxComma, u","},
      {ifxInteger, u"3"},
      {ifxRBracket, u"]"},
      {ifxIdent, u"x"},
      {ifxHash, u"#"},
      {kInt, u"INT"},
      {ifxColon, u":"},
      {ifxIdent, u"p"},
      {ifxParam, u"?"},
      {ifxInteger, u"1"}}},
    {u"; , = + - / <> != <= !> < >= !< >",
     {{ifxSemicolon, u";"},
      {ifxComma, u","},
      {ifxEq, u"="},
      {ifxPlus, u"+"},
      {ifxMinus, u"-"},
      {ifxSlash, u"/"},
      {ifxNe, u"<>"},
      {ifxBangEq, u"!="},
      {ifxLe, u"<="},
      {ifxNotGt, u"!>"},
      {ifxLt, u"<"},
      {ifxGe, u">="},
      {ifxNotLt, u"!<"},
      {ifxGt, u">"}}},
    // A single '|' or '!' is no operator; the characters the dialect has no use for are one token each.
    {u"a | b ! % & \\ ^ ` }",
     {{ifxIdent, u"a"},
      {ifxUnknown, u"|"},
      {ifxIdent, u"b"},
      {ifxUnknown, u"!"},
      {ifxUnknown, u"%"},
      {ifxUnknown, u"&"},
      {ifxUnknown, u"\\"},
      {ifxUnknown, u"^"},
      {ifxUnknown, u"`"},
      {ifxUnknown, u"}"}}},
    // '@' names are never keywords; '$', '_', '~' and DEL belong to a name.
    {u"@name @select @ $x _x a~b a\x7f"
     u"b",
     {{ifxAtName, u"@name"},
      {ifxAtName, u"@select"},
      {ifxAtName, u"@"},
      {ifxIdent, u"$x"},
      {ifxIdent, u"_x"},
      {ifxIdent, u"a~b"},
      {ifxIdent, u"a\x7f"
                 u"b"}}},
    // Comments: -- up to the line end, /* */ without nesting; what follows the first closer is read on.
    {u"a -- note\nb a - b", {{ifxIdent, u"a"}, {ifxIdent, u"b"}, {ifxIdent, u"a"}, {ifxMinus, u"-"}, {ifxIdent, u"b"}}},
    {u"a /* x /* y */ b */", {{ifxIdent, u"a"}, {ifxIdent, u"b"}, {ifxStar, u"*"}, {ifxSlash, u"/"}}},
    {u"a /* x **/ b", {{ifxIdent, u"a"}, {ifxIdent, u"b"}}},
    // An unclosed comment is an error token, not a quiet end of the statement.
    {u"SELECT a /* open", {{ifxSelect, u"SELECT"}, {ifxIdent, u"a"}, {ifxUnknown, u"/* open"}}},
};

TEST(InformixScannerTest, KindsAndTexts) { CheckScanCases(kInformixDialect, kScanCases); }

// The kinds are shared with the grammar: 150 of them, the keyword table's 114 words in kinds 9 to 140 between the
// marks, and the unknown kind last.
TEST(InformixScannerTest, KindNumbering) {
    const TacTokenVocabulary& vocabulary = kInformixDialect.Vocabulary();
    EXPECT_EQ(vocabulary.KindCount(), 150);
    const std::vector<int>& keywords = vocabulary.KeywordKinds();
    EXPECT_EQ(keywords.size(), 114u);
    const std::set<int> distinct(keywords.begin(), keywords.end());
    EXPECT_EQ(distinct.size(), 114u);
    EXPECT_EQ(*distinct.begin(), 9);
    EXPECT_EQ(*distinct.rbegin(), 140);
    const std::pair<const char*, int> named[] = {
        {"AVG", 9},          {"IN", 19},
        {"FOR", 21},         {"OF", 25},
        {"ALL", 32},         {"SELECT", 37},
        {"GROUP", 44},       {"AS", 48},
        {"ANY", 68},         {"ROWID", 75},
        {"ROW", 80},         {"FRACTION", 95},
        {"COLLECTION", 108}, {"CAST", 128},
        {"EXTEND", 130},     {"CURRENT_ROLE", 132},
        {"NEXTVAL", 140},    {"';'", 20},
        {"','", 26},         {"'('", 33},
        {"')'", 34},         {"'*'", 45},
        {"'='", 46},         {"'.*'", 47},
        {"'+'", 69},         {"'-'", 70},
        {"'/'", 71},         {"'||'", 72},
        {"'::'", 73},        {"'.'", 74},
        {"'['", 76},         {"']'", 77},
        {"'?'", 78},         {"':'", 79},
        {"'#'", 129},        {"'<>'", 141},
        {"'!='", 142},       {"'<='", 143},
        {"'!>'", 144},       {"'<'", 145},
        {"'>='", 146},       {"'!<'", 147},
        {"'>'", 148},        {"integer", 1},
        {"real", 2},         {"escape_literal", 3},
        {"identifier", 4},   {"quoted_identifier", 5},
        {"hex_literal", 6},  {"string", 7},
        {"at_name", 8},
    };
    for (const auto& [name, kind] : named) EXPECT_EQ(vocabulary.Find(name), kind) << name;
    EXPECT_EQ(vocabulary.Find("'|'"), -1);
}

} // namespace
} // namespace velmar::test

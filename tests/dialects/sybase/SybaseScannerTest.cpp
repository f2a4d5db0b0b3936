#include "dialects/GrammarCase.h"

#include "dialects/sybase/SybaseDialect.h"
#include "dialects/sybase/SybaseScanner.h"

#include <set>

namespace velmar::test {
namespace {

const ScanCase kScanCases[] = {
    // Keywords match in any case and keep the case they were written in; the f_ words only as spelt so.
    {u"Select SELECT select count_big F_VERSION f_version2 ties readcommited readcommitted starting",
     {{sySelect, u"Select"},
      {sySelect, u"SELECT"},
      {sySelect, u"select"},
      {12, u"count_big"},
      {195, u"F_VERSION"},
      {syIdent, u"f_version2"},
      {198, u"ties"},
      {143, u"readcommited"},
      {syIdent, u"readcommitted"},
      {38, u"starting"}}},
    {u"[a]]b] [My Table] [open", {{syBracketIdent, u"[a]]b]"}, {syBracketIdent, u"[My Table]"}, {syUnknown, u"[open"}}},
    {u"\"q\"\"x\" 'it''s' 'open", {{syQuotedIdent, u"\"q\"\"x\""}, {syString, u"'it''s'"}, {syUnknown, u"'open"}}},
    // A string joined to a name is no form of the dialect: neither a column with its alias nor a national string.
    {u"N'x' n 'y' x'1F' [a]'b' 1'c'",
     {{syIdent, u"N"},
      {syUnknown, u"'x'"},
      {syIdent, u"n"},
      {syString, u"'y'"},
      {syIdent, u"x"},
      {syUnknown, u"'1F'"},
      {syBracketIdent, u"[a]"},
      {syString, u"'b'"},
      {syInteger, u"1"},
      {syString, u"'c'"}}},
    {u"select'a'", {{sySelect, u"select"}, {syUnknown, u"'a'"}}},
    {u"1. 1.5 .5 1e5 1E+5 0x1F 0X1f 12",
     {{syReal, u"1."},
      {syReal, u"1.5"},
      {syReal, u".5"},
      {syReal, u"1e5"},
      {syReal, u"1E+5"},
      {syHex, u"0x1F"},
      {syHex, u"0X1f"},
      {syInteger, u"12"}}},
    {u"1e ", {{syUnknown, u"1e"}}},
    {u"0xg", {{syUnknown, u"0x"}, {syIdent, u"g"}}},
    {u"{d '2001-01-01'} {ts'2001-01-01 10:00:00'} {t n'10:00' }",
     {{syEscape, u"{d '2001-01-01'}"}, {syEscape, u"{ts'2001-01-01 10:00:00'}"}, {syEscape, u"{t n'10:00' }"}}},
    {u"{  d '2001-01-01'}", {{syUnknown, u"{ "}, {syIdent, u"d"}, {syString, u"'2001-01-01'"}, {syUnknown, u"}"}}},
    // '@@', '@', '?' and ':' stand apart from the name after them; '@', '#' and '$' go on a name.
    {u"@@version @v @1 ?3 :p a@b x#1 #tmp a$b",
     {{syAtAt, u"@@"},
      {syIdent, u"version"},
      {syAt, u"@"},
      {syIdent, u"v"},
      {syAt, u"@"},
      {syInteger, u"1"},
      {syParam, u"?"},
      {syInteger, u"3"},
      {syColon, u":"},
      {syIdent, u"p"},
      {syIdent, u"a@b"},
      {syIdent, u"x#1"},
      {syIdent, u"#tmp"},
      {syIdent, u"a$b"}}},
    // '~' and DEL end a name: ~x is the operator before x, so the name x is not written back as [~x].
    {u"~ ~x a~b",
     {{syTilde, u"~"}, {syTilde, u"~"}, {syIdent, u"x"}, {syIdent, u"a"}, {syTilde, u"~"}, {syIdent, u"b"}}},
    {u"a\x7f"
     u"b",
     {{syIdent, u"a"}, {syUnknown, u"\x7f"}, {syIdent, u"b"}}},
    // Comments: -- up to the line break, /* */ nested; an unclosed one is a token the server does not know.
    {u"a--b\nc a-b", {{syIdent, u"a"}, {syIdent, u"c"}, {syIdent, u"a"}, {syMinus, u"-"}, {syIdent, u"b"}}},
    {u"a -- note", {{syIdent, u"a"}}},
    {u"a /* x /* y */ z */ b", {{syIdent, u"a"}, {syIdent, u"b"}}},
    {u"a /* x /* y */ open", {{syIdent, u"a"}, {syUnknown, u"/* x /* y */ open"}}},
    {u"$ \\ ] ` } ! !x",
     {{syUnknown, u"$"},
      {syUnknown, u"\\"},
      {syUnknown, u"]"},
      {syUnknown, u"`"},
      {syUnknown, u"}"},
      {syUnknown, u"!"},
      {syUnknown, u"!"},
      {syIdent, u"x"}}},
    {u"; , ( ) = + - & ^ | || * / % <> != <= !> < >= !< > t.* t.a",
     {{sySemicolon, u";"}, {syComma, u","}, {syLParen, u"("}, {syRParen, u")"},   {syEq, u"="},
      {syPlus, u"+"},      {syMinus, u"-"}, {syAmp, u"&"},    {syCaret, u"^"},    {syBar, u"|"},
      {syConcat, u"||"},   {syStar, u"*"},  {sySlash, u"/"},  {syPercent, u"%"},  {syNe, u"<>"},
      {syBangEq, u"!="},   {syLe, u"<="},   {syNotGt, u"!>"}, {syLt, u"<"},       {syGe, u">="},
      {syNotLt, u"!<"},    {syGt, u">"},    {syIdent, u"t"},  {syDotStar, u".*"}, {syIdent, u"t"},
      {syDot, u"."},       {syIdent, u"a"}}},
    // The outer-join comparisons are two tokens, which the grammar reads together.
    {u"a*=b a=*b",
     {{syIdent, u"a"},
      {syStar, u"*"},
      {syEq, u"="},
      {syIdent, u"b"},
      {syIdent, u"a"},
      {syEq, u"="},
      {syStar, u"*"},
      {syIdent, u"b"}}},
};

TEST(SybaseScannerTest, KindsAndTexts) { CheckScanCases(kSybaseDialect, kScanCases); }

// The kinds are shared with the grammar: 212 of them, of which the keyword table's 174 words hold one each.
TEST(SybaseScannerTest, KindNumbering) {
    const TacTokenVocabulary& vocabulary = kSybaseDialect.Vocabulary();
    EXPECT_EQ(vocabulary.KindCount(), 212);
    const std::vector<int>& keywords = vocabulary.KeywordKinds();
    EXPECT_EQ(keywords.size(), 174u);
    EXPECT_EQ(std::set<int>(keywords.begin(), keywords.end()).size(), 174u);
    const std::pair<const char*, int> named[] = {
        {"AVG", 9},
        {"IN", 17},
        {"WITH", 19},
        {"AS", 21},
        {"FIRST", 36},
        {"STARTING", 38},
        {"BASE64", 65},
        {"ANY", 78},
        {"'~'", 88},
        {"BIGINT", 93},
        {"CONVERT", 128},
        {"FROM", 130},
        {"READCOMMITED", 143},
        {"ENDIF", 156},
        {"END", 159},
        {"IDENTITYCOL", 161},
        {"F_CONNECTIONS", 163},
        {"F_VERSION", 195},
        {"SYSTEM_USER", 202},
        {"'||'", syConcat},
        {"'@@'", syAtAt},
        {"'@'", syAt},
        {"'.*'", syDotStar},
        {"'.'", syDot},
        {"'<>'", syNe},
        {"'>'", syGt},
        {"escape_literal", syEscape},
        {"string", syString},
    };
    for (const auto& [name, kind] : named) EXPECT_EQ(vocabulary.Find(name), kind) << name;
}

} // namespace
} // namespace velmar::test

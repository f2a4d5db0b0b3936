#include "dialects/GrammarCase.h"

#include "dialects/access/AccessDialect.h"
#include "dialects/access/AccessScanner.h"

#include <set>

namespace velmar::test {
namespace {

constexpr int kFrom = 130;
constexpr int kChr = 336;
constexpr int kChrB = 337;
constexpr int kChrW = 338;
constexpr int kChrBDollar = 340;
constexpr int kLeftB = 377;
constexpr int kInIndex = 149;
constexpr int kOfOleObject = 203;
constexpr int kWhere = 298;

const ScanCase kScanCases[] = {
    {u"", {}},
    // Keywords in any case keep the case they were written in.
    {u"Select SELECT TOP 10 PERCENT",
     {{accSelect, u"Select"}, {accSelect, u"SELECT"}, {accTop, u"TOP"}, {accInteger, u"10"}, {accPercent, u"PERCENT"}}},
    // The built-in names that end in '$' are one token with it; the same names without it are keywords or names.
    {u"Left$(a, 2) left(a leftb Chr$ ChrB$ chrw chr chrb chrx",
     {{accLeftDollar, u"Left$"},
      {accLParen, u"("},
      {accIdent, u"a"},
      {accComma, u","},
      {accInteger, u"2"},
      {accRParen, u")"},
      {accLeft, u"left"},
      {accLParen, u"("},
      {accIdent, u"a"},
      {kLeftB, u"leftb"},
      {accChrDollar, u"Chr$"},
      {kChrBDollar, u"ChrB$"},
      {kChrW, u"chrw"},
      {kChr, u"chr"},
      {kChrB, u"chrb"},
      {accIdent, u"chrx"}}},
    {u"UCASE$x x$ chrx$ end$",
     {{accUCaseDollar, u"UCASE$"},
      {accIdent, u"x"},
      {accIdent, u"x"},
      {accUnknown, u"$"},
      {accIdent, u"chrx"},
      {accUnknown, u"$"},
      {accEnd, u"end"},
      {accUnknown, u"$"}}},
    {u"END-EXEC end endx end-1 end-ex",
     {{accEndExec, u"END-EXEC"},
      {accEnd, u"end"},
      {accIdent, u"endx"},
      {accUnknown, u"end-"},
      {accInteger, u"1"},
      {accUnknown, u"end-ex"}}},
    // A date runs to the next '#' whatever it holds; two '#' in a row are two dates' ends, not one '#'.
    {u"#1/1/2001# #a##b#", {{accDate, u"#1/1/2001#"}, {accDate, u"#a#"}, {accDate, u"#b#"}}},
    {u"#1/1/2001", {{accUnknown, u"#1/1/2001"}}},
    {u"{12345678-1234-1234-1234-1234567890ab} {} { x {12ab",
     {{accGuid, u"{12345678-1234-1234-1234-1234567890ab}"},
      {accGuid, u"{}"},
      {accLBrace, u"{"},
      {accIdent, u"x"},
      {accUnknown, u"{12ab"}}},
    {u"'it''s' \"a\"\"b\" [My Table] [a]]b]",
     {{accString, u"'it''s'"},
      {accString, u"\"a\"\"b\""},
      {accBracketIdent, u"[My Table]"},
      {accBracketIdent, u"[a]]b]"}}},
    {u"'line\nbreak'", {{accString, u"'line\nbreak'"}}},
    // Numbers: digits and a '.' need a digit or an exponent after them.
    {u"1.5 .5 1.5e-3 1.e5 7e2 0x1F 007",
     {{accReal, u"1.5"},
      {accReal, u".5"},
      {accReal, u"1.5e-3"},
      {accReal, u"1.e5"},
      {accReal, u"7e2"},
      {accHex, u"0x1F"},
      {accInteger, u"007"}}},
    {u"1. 1e 0x", {{accUnknown, u"1."}, {accUnknown, u"1e"}, {accUnknown, u"0x"}}},
    {u"1.)", {{accUnknown, u"1."}, {accRParen, u")"}}},
    {u"? ?p ?1 ?[p q] : :name @ @x1 @select",
     {{accParam, u"?"},
      {accParam, u"?p"},
      {accParam, u"?1"},
      {accParam, u"?[p q]"},
      {accColonParam, u":"},
      {accColonParam, u":name"},
      {accAtName, u"@"},
      {accAtName, u"@x1"},
      {accAtName, u"@select"}}},
    {u"?[p", {{accUnknown, u"?[p"}}},
    {u"a.* a.b a!b",
     {{accIdent, u"a"},
      {accDotStar, u".*"},
      {accIdent, u"a"},
      {accDot, u"."},
      {accIdent, u"b"},
      {accIdent, u"a"},
      {accBang, u"!"},
      {accIdent, u"b"}}},
    // The run-together entries match only themselves; of, only, oleobject and index are no keywords.
    {u"of only oleobject index on or order ofoleobject inindex",
     {{accIdent, u"of"},
      {accIdent, u"only"},
      {accIdent, u"oleobject"},
      {accIdent, u"index"},
      {accOn, u"on"},
      {accOr, u"or"},
      {accOrder, u"order"},
      {kOfOleObject, u"ofoleobject"},
      {kInIndex, u"inindex"}}},
    {u"$ % ] | ` ~ ~x",
     {{accUnknown, u"$"},
      {accUnknown, u"%"},
      {accUnknown, u"]"},
      {accUnknown, u"|"},
      {accUnknown, u"`"},
      {accIdent, u"~"},
      {accIdent, u"~x"}}},
    {u"; , ( ) * = <> < <= > >= + - & / \\ ^ MOD } !",
     {{accSemicolon, u";"},  {accComma, u","}, {accLParen, u"("}, {accRParen, u")"}, {accStar, u"*"},
      {accEq, u"="},         {accNe, u"<>"},   {accLt, u"<"},     {accLe, u"<="},    {accGt, u">"},
      {accGe, u">="},        {accPlus, u"+"},  {accMinus, u"-"},  {accAmp, u"&"},    {accSlash, u"/"},
      {accBackslash, u"\\"}, {accCaret, u"^"}, {accMod, u"MOD"},  {accRBrace, u"}"}, {accBang, u"!"}}},
    // "--" is a comment only before a blank, a control character or the end of the text: a--1 is a - -1, and
    // the rest of the statement is not lost.
    {u"SELECT a--1 FROM t WHERE b = 1",
     {{accSelect, u"SELECT"},
      {accIdent, u"a"},
      {accMinus, u"-"},
      {accMinus, u"-"},
      {accInteger, u"1"},
      {kFrom, u"FROM"},
      {accIdent, u"t"},
      {kWhere, u"WHERE"},
      {accIdent, u"b"},
      {accEq, u"="},
      {accInteger, u"1"}}},
    {u"a -- note\nb a --\tnote\nc d--",
     {{accIdent, u"a"}, {accIdent, u"b"}, {accIdent, u"a"}, {accIdent, u"c"}, {accIdent, u"d"}}},
    // Comments do not nest; an unclosed one is an error token, not a quiet end of the statement.
    {u"a /* x /* y */ b", {{accIdent, u"a"}, {accIdent, u"b"}}},
    {u"SELECT a /* open", {{accSelect, u"SELECT"}, {accIdent, u"a"}, {accUnknown, u"/* open"}}},
    {u"SELECT 'open", {{accSelect, u"SELECT"}, {accUnknown, u"'open"}}},
    {u"SELECT [open", {{accSelect, u"SELECT"}, {accUnknown, u"[open"}}},
    {u"SELECT #open", {{accSelect, u"SELECT"}, {accUnknown, u"#open"}}},
};

TEST(AccessScannerTest, KindsAndTexts) { CheckScanCases(kAccessDialect, kScanCases); }

// The kinds are shared with the grammar: 432 of them, the unknown kind last; the keyword table's 375 entries take
// the kinds their positions give, and the '$' names and END-EXEC the kinds between them.
TEST(AccessScannerTest, KindNumbering) {
    const TacTokenVocabulary& vocabulary = kAccessDialect.Vocabulary();
    EXPECT_EQ(vocabulary.KindCount(), 432);
    const std::vector<int>& keywords = vocabulary.KeywordKinds();
    EXPECT_EQ(keywords.size(), 375u);
    EXPECT_EQ(std::set<int>(keywords.begin(), keywords.end()).size(), 375u);
    const std::pair<const char*, int> named[] = {
        {"AVG", 12},          {"VARP", 20},         {"ABSOLUTE", 21},
        {"CURRENT_DATE", 82}, {"END", 110},         {"END-EXEC", 111},
        {"ESCAPE", 112},      {"ININDEX", 149},     {"INTO", 164},
        {"LEFT", 172},        {"OFOLEOBJECT", 203}, {"ONONLY", 204},
        {"ORORDER", 207},     {"PERCENT", 216},     {"SELECT", 241},
        {"TOP", 270},         {"ZONE", 305},        {"ORDER", 307},
        {"DISTINCTROW", 311}, {"ON", 314},          {"OR", 315},
        {"MOD", 328},         {"ABS", 329},         {"CHRW", 338},
        {"CHR$", 339},        {"CHRB$", 340},       {"CINT", 341},
        {"DATE$", 349},       {"ERROR$", 357},      {"FORMAT$", 361},
        {"HEX$", 364},        {"LCASE", 375},       {"LCASE$", 376},
        {"LEFTB", 377},       {"LEFT$", 378},       {"LEFTB$", 379},
        {"LTRIM$", 383},      {"MID$", 385},        {"OCT$", 391},
        {"RIGHT$", 399},      {"RIGHTB$", 400},     {"RTRIM$", 403},
        {"SPACE$", 407},      {"STR$", 410},        {"STRING$", 413},
        {"TIME$", 416},       {"TRIM$", 420},       {"UCASE$", 423},
        {"WEEKDAY", 426},     {"';'", 306},         {"','", 308},
        {"'('", 309},         {"')'", 310},         {"'*'", 312},
        {"'.*'", 313},        {"'='", 316},         {"'<>'", 317},
        {"'<'", 318},         {"'<='", 319},        {"'>'", 320},
        {"'>='", 321},        {"'+'", 322},         {"'-'", 323},
        {"'&'", 324},         {"'/'", 325},         {"'\\'", 326},
        {"'^'", 327},         {"'.'", 427},         {"'!'", 428},
        {"'{'", 429},         {"'}'", 430},         {"integer", 1},
        {"real", 2},          {"identifier", 3},    {"bracketed_identifier", 4},
        {"hex_integer", 5},   {"string", 6},        {"date", 7},
        {"guid", 8},          {"parameter", 9},     {"colon_parameter", 10},
        {"at_name", 11},
    };
    for (const auto& [name, kind] : named) EXPECT_EQ(vocabulary.Find(name), kind) << name;
    // Every kind from 12 to 430 is a keyword, a '$' name, END-EXEC or a mark: no kind is left without a name.
    for (int kind = 1; kind < 431; ++kind) EXPECT_NE(vocabulary.NameOf(kind).front(), '#') << kind;
}

} // namespace
} // namespace velmar::test

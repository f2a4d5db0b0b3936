/*
 * Checks conversion between UTF-8 and UTF-16, case mapping, cutting at character boundaries and
 * comparison. Tables give the input and the expected result in one encoding where possible, and
 * the tests convert them to run the wide functions on the same rows. Malformed input is expected
 * to turn into U+FFFD and not to raise an error, and the mapping and comparison tests build on
 * that conversion.
 */
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

struct Utf8DecodeCase {
    const char* Name;
    std::string Utf8;
    std::u16string Utf16;
};

class Utf8DecodeTest : public testing::TestWithParam<Utf8DecodeCase> {};

// The number of replacements depends on how far a sequence could still have been valid. E2 82 is a
// proper start that was cut short and gives one. In ED A0 80 the second byte can't follow the
// first, so the three bytes give three.
TEST_P(Utf8DecodeTest, ConvertsToUtf16) { EXPECT_EQ(Utf8ToUtf16(GetParam().Utf8), GetParam().Utf16); }

TEST_P(Utf8DecodeTest, ValidityMatchesReplacements) {
    // U+FFFD in the expected text signals malformed input unless the input encodes that character
    // itself, which is valid. A row must therefore not combine an encoded U+FFFD with malformed
    // bytes.
    const bool replaced = GetParam().Utf16.find(u'\uFFFD') != std::u16string::npos &&
                          GetParam().Utf8.find("\xEF\xBF\xBD") == std::string::npos;
    EXPECT_EQ(IsValidUtf8(GetParam().Utf8), !replaced);
    // Repairing UTF-8 directly must give the same text as going through UTF-16 and back.
    EXPECT_EQ(ToValidUtf8(GetParam().Utf8), Utf16ToUtf8(GetParam().Utf16));
}

// Malformed input reads as one U+FFFD per maximal ill-formed subpart, so nothing after it is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    testing::Values(Utf8DecodeCase{"Ascii", "abc", u"abc"},
                    Utf8DecodeCase{"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                    Utf8DecodeCase{"TwoAndThreeBytes", "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC"},
                    Utf8DecodeCase{"ReplacementCharacterItself", "\xEF\xBF\xBD", u"\uFFFD"},
                    Utf8DecodeCase{"OutsideBmpBecomesPair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    Utf8DecodeCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                    Utf8DecodeCase{"StrayContinuation", "a\x80z", u"a\uFFFDz"},
                    Utf8DecodeCase{"InvalidByte", "a\xFFz", u"a\uFFFDz"},
                    Utf8DecodeCase{"CutShortAtEnd", "a\xE2\x82", u"a\uFFFD"},
                    Utf8DecodeCase{"CutShortBeforeAscii", "\xE2\x82z", u"\uFFFDz"},
                    Utf8DecodeCase{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    Utf8DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8DecodeCase{"FourBytesCutShort", "\xF0\x9F\x98z", u"\uFFFDz"}),
    [](const auto& c) { return c.param.Name; });

struct Utf16EncodeCase {
    const char* Name;
    std::u16string Utf16;
    std::string Utf8;
};

class Utf16EncodeTest : public testing::TestWithParam<Utf16EncodeCase> {};

TEST_P(Utf16EncodeTest, ConvertsToUtf8) { EXPECT_EQ(Utf16ToUtf8(GetParam().Utf16), GetParam().Utf8); }

// Some literals are split before "b" because it is a hex digit and would otherwise be read as part
// of the escape. A surrogate without its partner becomes one U+FFFD, so a pair in the wrong order
// gives two.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16EncodeTest,
    testing::Values(Utf16EncodeCase{"Pair", u"x\U0001F600", "x\xF0\x9F\x98\x80"},
                    Utf16EncodeCase{"LoneHigh", std::u16string{u'a', 0xD83D, u'b'},
                                    "a\xEF\xBF\xBD"
                                    "b"},
                    Utf16EncodeCase{"LoneHighAtEnd", std::u16string{u'a', 0xD83D}, "a\xEF\xBF\xBD"},
                    Utf16EncodeCase{"LoneLow", std::u16string{0xDE00, u'b'},
                                    "\xEF\xBF\xBD"
                                    "b"},
                    Utf16EncodeCase{"ReversedPair", std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& c) { return c.param.Name; });

// Upper and Lower are both given because mapping is not reversible and may change the length:
// "straße" becomes "STRASSE", and the two bytes C4 B0 become three in lower case. It can also
// depend on position, as the last sigma of a Greek word shows.
struct CaseMappingCase {
    const char* Name;
    std::string Text;
    std::string Upper;
    std::string Lower;
};

class CaseMappingTest : public testing::TestWithParam<CaseMappingCase> {};

TEST_P(CaseMappingTest, MapsUtf8) {
    EXPECT_EQ(AnsiUpperCase(GetParam().Text), GetParam().Upper);
    EXPECT_EQ(AnsiLowerCase(GetParam().Text), GetParam().Lower);
}

// Runs the same rows through UTF-16. Malformed bytes are already U+FFFD by then and have no case
// to change.
TEST_P(CaseMappingTest, MapsUtf16) {
    EXPECT_EQ(WideUpperCase(Utf8ToUtf16(GetParam().Text)), Utf8ToUtf16(GetParam().Upper));
    EXPECT_EQ(WideLowerCase(Utf8ToUtf16(GetParam().Text)), Utf8ToUtf16(GetParam().Lower));
}

// Root-locale rules: no Turkish dotless i, whatever the machine's locale is.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaseMappingTest,
    testing::Values(CaseMappingCase{"Ascii", "Select x1", "SELECT X1", "select x1"},
                    CaseMappingCase{"SharpSGrows", "straße", "STRASSE", "straße"},
                    CaseMappingCase{"Cyrillic", "Привет", "ПРИВЕТ", "привет"},
                    CaseMappingCase{"GreekFinalSigma", "ΟΔΟΣ", "ΟΔΟΣ", "οδος"},
                    CaseMappingCase{"NoTurkishRules", "iI", "II", "ii"},
                    CaseMappingCase{"DottedCapitalI", "\xC4\xB0", "\xC4\xB0", "i\xCC\x87"},
                    CaseMappingCase{"OutsideBmp", "\xF0\x90\x90\x80", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
                    CaseMappingCase{"MalformedKeptAsReplacement", "a\xFF", "A\xEF\xBF\xBD", "a\xEF\xBF\xBD"},
                    CaseMappingCase{"Empty", "", "", ""}),
    [](const auto& c) { return c.param.Name; });

// The result is the longest length within MaxBytes that splits no character. In "a\xC3\xA9" a
// limit of 2 would fall inside the second character, so the answer is 1. It can be 0 for text that
// isn't empty, when the first character doesn't fit, so a loop that cuts pieces must allow for
// that.
TEST(Utf8CutLengthTest, CutsBetweenCharacters) {
    const struct {
        std::string Text;
        std::size_t MaxBytes;
        std::size_t Length;
    } cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"a\xC3\xA9", 2, 1},
        {"a\xC3\xA9", 3, 3},
        {"\xE2\x82\xAC!", 2, 0},
        {"\xF0\x90\x90\x80x", 4, 4},
        {"\xF0\x90\x90\x80x", 3, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8CutLength(c.Text, c.MaxBytes), c.Length) << c.Text << " " << c.MaxBytes;
}

// One unit in and one unit out: where the upper case needs more than one unit, the input comes
// back unchanged.
TEST(WideUpperCaseUnitTest, MapsOneUnitToOne) {
    EXPECT_EQ(WideUpperCaseUnit(u'a'), u'A');
    EXPECT_EQ(WideUpperCaseUnit(u'\u00E9'), u'\u00C9');
    EXPECT_EQ(WideUpperCaseUnit(u'\u0434'), u'\u0414');
    EXPECT_EQ(WideUpperCaseUnit(u'i'), u'I');
    // Its upper case is two characters.
    EXPECT_EQ(WideUpperCaseUnit(u'\u00DF'), u'\u00DF');
    // Half of a surrogate pair is no character by itself, so it has no upper case.
    EXPECT_EQ(WideUpperCaseUnit(char16_t{0xD801}), char16_t{0xD801});
    EXPECT_EQ(WideUpperCaseUnit(u'%'), u'%');
}

struct CompareTextCase {
    const char* Name;
    std::string A;
    std::string B;
    int Sign;
};

class CompareTextTest : public testing::TestWithParam<CompareTextCase> {};

TEST_P(CompareTextTest, ComparesIgnoringCase) {
    const CompareTextCase& c = GetParam();
    // Compares with the exact value, so the functions must return -1, 0 or 1 and not just a number
    // of the right sign. Swapping the arguments must flip the sign.
    EXPECT_EQ(AnsiCompareText(c.A, c.B), c.Sign);
    EXPECT_EQ(AnsiCompareText(c.B, c.A), -c.Sign);
    EXPECT_EQ(AnsiSameText(c.A, c.B), c.Sign == 0);
    EXPECT_EQ(WideCompareText(Utf8ToUtf16(c.A), Utf8ToUtf16(c.B)), c.Sign);
    EXPECT_EQ(WideSameText(Utf8ToUtf16(c.A), Utf8ToUtf16(c.B)), c.Sign == 0);
}

// The row with "[" fixes the direction of folding: 5B sorts before a (61) but after A (41), so
// folding to upper case would reverse it. The last row compares U+FF21 with U+1F600. In UTF-16 the
// latter starts with D83D, which is below FF21, so comparing plain units would give the wrong
// order.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTextTest,
    testing::Values(CompareTextCase{"AsciiCase", "Customers", "CUSTOMERS", 0},
                    CompareTextCase{"Accented", "ÉCOLE", "école", 0},
                    CompareTextCase{"FullFolding", "Straße", "STRASSE", 0},
                    CompareTextCase{"Cyrillic", "ТАБЛИЦА", "таблица", 0},
                    CompareTextCase{"Different", "abc", "abd", -1}, CompareTextCase{"PrefixFirst", "ab", "ABC", -1},
                    CompareTextCase{"CaseDoesNotOrder", "a", "B", -1},
                    CompareTextCase{"FoldsToLowerCase", "[", "A", -1}, CompareTextCase{"CodePointOrder", "Z", "ä", -1},
                    CompareTextCase{"SupplementaryAfterBmp", "\xEF\xBC\xA1", "\xF0\x9F\x98\x80", -1}),
    [](const auto& c) { return c.param.Name; });

// Here the sign alone is checked, not the exact value. Case counts in this order: "Z" (5A) comes
// before "a" (61), the reverse of what the caseless comparison gives.
TEST(AnsiCompareStrTest, OrdersByCodePointWithCase) {
    EXPECT_LT(AnsiCompareStr("Z", "a"), 0);
    EXPECT_LT(AnsiCompareStr("z", "é"), 0);
    EXPECT_GT(AnsiCompareStr("b", "a"), 0);
    EXPECT_EQ(AnsiCompareStr("é", "é"), 0);
    EXPECT_NE(AnsiCompareStr("a", "A"), 0);
}

} // namespace
} // namespace velmar

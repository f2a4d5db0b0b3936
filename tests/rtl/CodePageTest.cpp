/*
 * Tests the conversion of text between UTF-8 and numbered code pages, and the choice of those
 * pages from a locale name or from the environment. Most tests are tables of cases run by one
 * parameterised body: each row gives an input, a page and the exact bytes expected. Round trips
 * cover characters a page has, while separate tables cover characters it lacks and bytes it leaves
 * undefined. Plain tests add what a table cannot show well: unknown pages, long texts and several
 * threads at once. The locale name tests change process-wide environment variables and put them
 * back afterwards.
 */
#include "rtl/CodePage.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmar {
namespace {

// The pages expected for one locale name. Ansi and LegacyAnsi differ only where the name asks for
// UTF-8: pl_PL.UTF-8 gives 65001 and 1250, while cs_CZ gives 1250 for both.
struct LocalePagesCase {
    const char* Locale;
    int Ansi;
    int LegacyAnsi;
    int Oem;
};

class LocalePagesTest : public testing::TestWithParam<LocalePagesCase> {};

// The rows show which parts of a name count. The territory can change the OEM page: en_US gives
// 437 and en_GB 850. A modifier can change the script: sr_RS gives 1251 and sr_RS@latin 1250. An
// encoding other than UTF-8 does not override the language: ja_JP.eucJP still gives 932. Letter
// case does not matter, as HU_hu shows, and hi_IN gets the same pages as "C".
TEST_P(LocalePagesTest, ChoosesWindowsPages) {
    EXPECT_EQ(AnsiCodePageForLocale(GetParam().Locale), GetParam().Ansi);
    EXPECT_EQ(LegacyAnsiCodePageForLocale(GetParam().Locale), GetParam().LegacyAnsi);
    EXPECT_EQ(OemCodePageForLocale(GetParam().Locale), GetParam().Oem);
}

// A UTF-8 locale has UTF-8 as its ANSI page; the legacy and OEM pages are its language's.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalePagesTest,
    testing::Values(LocalePagesCase{"", 1252, 1252, 437}, LocalePagesCase{"C", 1252, 1252, 437},
                    LocalePagesCase{"POSIX", 1252, 1252, 437}, LocalePagesCase{"C.UTF-8", 65001, 1252, 437},
                    LocalePagesCase{"en_US.UTF-8", 65001, 1252, 437}, LocalePagesCase{"en", 1252, 1252, 437},
                    LocalePagesCase{"en_GB.UTF-8", 65001, 1252, 850}, LocalePagesCase{"en_IN", 1252, 1252, 437},
                    LocalePagesCase{"en_CA", 1252, 1252, 850}, LocalePagesCase{"de_DE.UTF-8@euro", 65001, 1252, 850},
                    LocalePagesCase{"pt_BR", 1252, 1252, 850}, LocalePagesCase{"pl_PL.UTF-8", 65001, 1250, 852},
                    LocalePagesCase{"cs_CZ", 1250, 1250, 852}, LocalePagesCase{"HU_hu", 1250, 1250, 852},
                    LocalePagesCase{"ru_RU.UTF-8", 65001, 1251, 866}, LocalePagesCase{"uk_UA", 1251, 1251, 866},
                    LocalePagesCase{"sr_RS", 1251, 1251, 866}, LocalePagesCase{"sr_RS@latin", 1250, 1250, 852},
                    LocalePagesCase{"el_GR.UTF-8", 65001, 1253, 737}, LocalePagesCase{"tr_TR", 1254, 1254, 857},
                    LocalePagesCase{"he_IL", 1255, 1255, 862}, LocalePagesCase{"ar_EG", 1256, 1256, 720},
                    LocalePagesCase{"lv_LV", 1257, 1257, 775}, LocalePagesCase{"th_TH", 874, 874, 874},
                    LocalePagesCase{"vi_VN", 1258, 1258, 1258}, LocalePagesCase{"ja_JP.UTF-8", 65001, 932, 932},
                    LocalePagesCase{"zh_CN.GB18030", 936, 936, 936}, LocalePagesCase{"zh_SG", 936, 936, 936},
                    LocalePagesCase{"zh_TW.Big5", 950, 950, 950}, LocalePagesCase{"zh_HK", 950, 950, 950},
                    LocalePagesCase{"ko_KR.EUC-KR", 949, 949, 949}, LocalePagesCase{"hi_IN", 1252, 1252, 437},
                    LocalePagesCase{"ru_RU.utf8", 65001, 1251, 866},
                    LocalePagesCase{"pl_PL.ISO-8859-2", 1250, 1250, 852}, LocalePagesCase{"ja_JP.eucJP", 932, 932, 932},
                    LocalePagesCase{"sr_RS.UTF-8@latin", 65001, 1250, 852}));

// Environment variables belong to the whole process, so each test starts with the three cleared
// and ends with their former values, whatever the machine running the tests has set.
class CodePageLocaleNameTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // Copied at once, because the pointer from getenv need not outlive the unsetenv below.
            // An unset variable is kept as nullopt, apart from one that is set but empty.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }

    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            // A variable that was unset is removed again and not set to an empty text, so the
            // environment ends exactly as it began.
            if (saved_[i])
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

    // SetUp fills saved_ in the order of this array and TearDown pairs the two by index, so the
    // order must not change between them.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// The variables are set from the weakest to the strongest, so each new value has to win over those
// already there: LANG, then LC_CTYPE, then LC_ALL.
TEST_F(CodePageLocaleNameTest, TakesFirstSetVariable) {
    EXPECT_EQ(CodePageLocaleName(), "");
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(CodePageLocaleName(), "ru_RU.UTF-8");
    setenv("LC_CTYPE", "pl_PL.UTF-8", 1);
    EXPECT_EQ(CodePageLocaleName(), "pl_PL.UTF-8");
    // Set but empty counts as not set, so LC_CTYPE still decides.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(CodePageLocaleName(), "pl_PL.UTF-8");
    setenv("LC_ALL", "el_GR.UTF-8", 1);
    EXPECT_EQ(CodePageLocaleName(), "el_GR.UTF-8");
}

struct RoundTripCase {
    int CodePage;
    std::string Utf8;
    // Bytes in the code page. A literal is split where a letter that is also a hex digit follows
    // an escape, since "\xDF" and "e" written together would be read as one longer escape. A text
    // with a zero byte is given its length, as a plain literal would end at the zero.
    std::string Bytes;
};

class CodePageRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// One row serves both directions, so it may hold only characters that the page can represent
// exactly.
TEST_P(CodePageRoundTripTest, EncodesAndDecodes) {
    EXPECT_EQ(Utf8ToCodePage(GetParam().Utf8, GetParam().CodePage), GetParam().Bytes);
    EXPECT_EQ(CodePageToUtf8(GetParam().Bytes, GetParam().CodePage), GetParam().Utf8);
}

// The double-byte rows mix widths: in page 932 the three characters of the first row take 2, 2 and
// 1 bytes. The second byte of the middle one, 0x7B, would be a brace on its own, so a decoder has
// to read lead and trail bytes together. Backslash and tilde must stay single ASCII bytes there,
// and page 65001 hands the text through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodePageRoundTripTest,
    testing::Values(RoundTripCase{1252, "Grüße €",
                                  "Gr\xFC\xDF"
                                  "e \x80"},
                    RoundTripCase{1252, std::string("a\0\r\n", 4), std::string("a\0\r\n", 4)},
                    RoundTripCase{1250, "Łódź",
                                  "\xA3\xF3"
                                  "d\x9F"},
                    RoundTripCase{1251, "Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
                    RoundTripCase{1253, "Ωμέγα", "\xD9\xEC\xDD\xE3\xE1"}, RoundTripCase{1254, "ğış", "\xF0\xFD\xFE"},
                    RoundTripCase{1255, "שלום", "\xF9\xEC\xE5\xED"}, RoundTripCase{1256, "سلام", "\xD3\xE1\xC7\xE3"},
                    RoundTripCase{1257, "ąčę", "\xE0\xE8\xE6"}, RoundTripCase{874, "ไทย", "\xE4\xB7\xC2"},
                    RoundTripCase{1258, "Đđ₫", "\xD0\xF0\xFE"}, RoundTripCase{437, "╔═╗ é", "\xC9\xCD\xBB\x20\x82"},
                    RoundTripCase{850, "ÿØ", "\x98\x9D"}, RoundTripCase{852, "ŁĄ", "\x9D\xA4"},
                    RoundTripCase{866, "Жж", "\x86\xA6"}, RoundTripCase{737, "Ωω", "\x97\xE0"},
                    RoundTripCase{857, "ğİ", "\xA7\x98"}, RoundTripCase{862, "שלום", "\x99\x8C\x85\x8D"},
                    RoundTripCase{775, "ąĄ", "\xD0\xB5"}, RoundTripCase{720, "سلام é", "\xAB\xE9\x9F\xEA\x20\x82"},
                    RoundTripCase{932, "日本ｶ", "\x93\xFA\x96\x7B\xB6"}, RoundTripCase{932, "日\\a~", "\x93\xFA\\a~"},
                    RoundTripCase{936, "中文", "\xD6\xD0\xCE\xC4"},
                    // Mac Roman: the character set of RTF documents written on a Macintosh.
                    RoundTripCase{10000, "Café €ﬁ", "Caf\x8E \xDB\xDE"}, RoundTripCase{949, "한국", "\xC7\xD1\xB1\xB9"},
                    RoundTripCase{950, "中文", "\xA4\xA4\xA4\xE5"}, RoundTripCase{65001, "Grüße 😀", "Grüße 😀"}));

// Used in both directions: Input is UTF-8 when encoding and code page bytes when decoding. Name
// becomes part of the test's name, so it must be unique within its table and made of letters and
// digits.
struct ReplacementCase {
    const char* Name;
    int CodePage;
    std::string Input;
    std::string Output;
};

class EncodeReplacementTest : public testing::TestWithParam<ReplacementCase> {};

// A missing character gives one question mark however many UTF-8 bytes it has: the four-byte emoji
// in "a😀b" becomes a single "?".
TEST_P(EncodeReplacementTest, MissingCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCodePage(GetParam().Input, GetParam().CodePage), GetParam().Output);
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodeReplacementTest,
                         testing::Values(ReplacementCase{"CyrillicInWestern", 1252, "Привет!",
                                                         "??????"
                                                         "!"},
                                         ReplacementCase{"OutsideBmp", 1252, "a😀b", "a?b"},
                                         ReplacementCase{"AccentInCyrillic", 1251, "café", "caf?"},
                                         ReplacementCase{"EuroInDosPage", 437, "5€", "5?"},
                                         ReplacementCase{"MissingInTablePage", 720, "é€", "\x82?"},
                                         ReplacementCase{"MissingInDoubleBytePage", 932, "x😀y", "x?y"},
                                         ReplacementCase{"MalformedUtf8", 1252, "a\xFF\xC3z", "a??z"},
                                         ReplacementCase{"CutShortUtf8AtEnd", 1251, "\xD0\x9F\xD0", "\xCF?"},
                                         ReplacementCase{"MalformedUtf8InUtf8", 65001, "a\xFFz", "a\xEF\xBF\xBDz"}),
                         [](const auto& c) { return c.param.Name; });

class DecodeReplacementTest : public testing::TestWithParam<ReplacementCase> {};

// Decoding goes on after a bad byte, so the characters on both sides of it must come out in place.
TEST_P(DecodeReplacementTest, UndefinedBytesBecomeQuestionMarks) {
    EXPECT_EQ(CodePageToUtf8(GetParam().Input, GetParam().CodePage), GetParam().Output);
}

// A converter for page 1255 may hold a letter back to join it with a following vowel sign; the
// question mark must still come after that letter and not before it. A lead byte at the end of the
// text has no partner and gives one "?".
INSTANTIATE_TEST_SUITE_P(Cases, DecodeReplacementTest,
                         testing::Values(ReplacementCase{"UndefinedWestern", 1252, "a\x81z", "a?z"},
                                         ReplacementCase{"UndefinedGreek", 1253, "\xAA\xC1", "?Α"},
                                         ReplacementCase{"UndefinedAfterHeldBackCharacter", 1255, "\xF9\xFF\xEC",
                                                         "ש?ל"},
                                         ReplacementCase{"LeadByteAtEnd", 932, "\x93\xFA\x93", "日?"},
                                         ReplacementCase{"LeadByteAtEndKorean", 949, "x\xC7", "x?"}),
                         [](const auto& c) { return c.param.Name; });

// A page number that is not known raises an error in either direction; question marks are only for
// characters and bytes within a known page.
TEST(CodePageTest, UnknownCodePageRaisesConvertError) {
    EXPECT_THROW(Utf8ToCodePage("x", 12345), EConvertError);
    EXPECT_THROW(CodePageToUtf8("x", 12345), EConvertError);
}

TEST(CodePageTest, LongTextKeepsEveryCharacter) {
    std::string text;
    std::string bytes;
    // Each turn adds four UTF-8 bytes and expects two: 0xE6 for the Cyrillic letter and "?" for
    // the é that page 1251 lacks. That makes 80000 bytes in and 40000 out, with a replacement at
    // every second character, so a loss or a repeat at a buffer's edge would show.
    for (int i = 0; i < 20000; ++i) {
        text += "жé";
        bytes += "\xE6?";
    }
    const std::string result = Utf8ToCodePage(text, 1251);
    EXPECT_EQ(result.size(), bytes.size());
    // Compared inside EXPECT_TRUE so that a failure does not print both long texts; the size check
    // above still gives a hint.
    EXPECT_TRUE(result == bytes);
}

TEST(CodePageTest, ConcurrentConversionsDoNotInterfere) {
    std::vector<std::thread> threads;
    // One counter per thread, and the vector is never resized while they run, so the threads need
    // no lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the
        // counters are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 500; ++i) {
                // Each thread has its own range of numbers, 1000 to 1499 for thread 1, so text
                // that strayed from another thread would not compare equal.
                const std::string text = "Привет " + std::to_string(t * 1000 + i);
                if (CodePageToUtf8(Utf8ToCodePage(text, 1251), 1251) != text) ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    // The counters may be read only after every thread has ended.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// Input is in the Ansi page and Output in the Oem page; neither is UTF-8.
struct AnsiToOemCase {
    int Ansi;
    int Oem;
    std::string Input;
    std::string Output;
};

class AnsiToOemTest : public testing::TestWithParam<AnsiToOemCase> {};

// The length must stay the same, which also holds for a character the OEM page lacks: 0x80, the
// euro sign in 1252, has no place in 850 and becomes one "?".
TEST_P(AnsiToOemTest, RecodesByteForByte) {
    const std::string result = AnsiToOem(GetParam().Input, GetParam().Ansi, GetParam().Oem);
    EXPECT_EQ(result, GetParam().Output);
    EXPECT_EQ(result.size(), GetParam().Input.size());
}

// The same letter often has another byte in the other page: ü is 0xFC in 1252 and 0x81 in 850.
// Control characters and the zero byte stay as they are, and so does double-byte text when both
// pages are 932.
INSTANTIATE_TEST_SUITE_P(Cases, AnsiToOemTest,
                         testing::Values(AnsiToOemCase{1252, 850,
                                                       "Gr\xFC\xDF"
                                                       "e",
                                                       "Gr\x81\xE1"
                                                       "e"},
                                         AnsiToOemCase{1252, 850,
                                                       "\x80"
                                                       "5",
                                                       "?5"},
                                         AnsiToOemCase{1252, 437, std::string("\t\0x", 3), std::string("\t\0x", 3)},
                                         AnsiToOemCase{1251, 866, "\xCF\xF0\xE8\xE2\xE5\xF2",
                                                       "\x8F\xE0\xA8\xA2\xA5\xE2"},
                                         AnsiToOemCase{1250, 852,
                                                       "\xA3\xF3"
                                                       "d\x9F",
                                                       "\x9D\xA2"
                                                       "d\xAB"},
                                         AnsiToOemCase{1256, 720, "\xD3\xE1", "\xAB\xE9"},
                                         AnsiToOemCase{932, 932, "\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B"}));

// Bytes is the raw content of a file and Text the UTF-8 expected from it.
struct TextFileCase {
    const char* Name;
    std::string Bytes;
    std::string Text;
};

class TextFileToUtf8Test : public testing::TestWithParam<TextFileCase> {};

// The fallback page is 1252 for every row, and it matters only for bytes that are not valid UTF-8.
TEST_P(TextFileToUtf8Test, ReadsUtf8OrFallbackPage) {
    EXPECT_EQ(TextFileToUtf8(GetParam().Bytes, 1252), GetParam().Text);
}

// In "AnsiFile" the last byte, 0xE9, would have to start a three-byte UTF-8 sequence but nothing
// follows it, so the content is read as 1252, where it is é. A byte order mark, EF BB BF, is
// recognised and left out of the text.
INSTANTIATE_TEST_SUITE_P(Cases, TextFileToUtf8Test,
                         testing::Values(TextFileCase{"Utf8", "user=José", "user=José"},
                                         TextFileCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFuser=José", "user=José"},
                                         TextFileCase{"AnsiFile", "user=Jos\xE9", "user=José"},
                                         TextFileCase{"Empty", "", ""}),
                         [](const auto& c) { return c.param.Name; });

} // namespace
} // namespace velmar

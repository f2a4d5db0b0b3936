#include "export/BidiText.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Right-to-left runs are drawn last first within a line of the direction of its first strong character,
// brackets in them mirrored, and Arabic in its joining forms, two letters joined in a ligature drawn as one.
TEST(BidiTextTest, LinesAreDrawnInReadingOrder) {
    const struct {
        const char* name;
        std::string line;
        std::string drawn;
    } cases[] = {
        {"Latin", "abc (x)", "abc (x)"},
        {"HebrewAndLatin", "\u05E9\u05DC\u05D5\u05DD abc", "abc \u05DD\u05D5\u05DC\u05E9"},
        {"LatinAndHebrew", "abc \u05E9\u05DC\u05D5\u05DD def", "abc \u05DD\u05D5\u05DC\u05E9 def"},
        {"HebrewBrackets", "(\u05E9\u05DC\u05D5\u05DD) 7", "7 (\u05DD\u05D5\u05DC\u05E9)"},
        {"ArabicWithLigature", "\u0633\u0644\u0627\u0645 x", "x \uFEE1\uFEFC\uFEB3"},
        {"IsolatedLetter", "\u0628", "\uFE8F"},
    };
    for (const auto& c : cases) EXPECT_EQ(VisualLine(c.line), c.drawn) << c.name;
}

// An extractor reading from left to right turns runs around, those of the direction opposite to its page's,
// and takes the blanks and punctuation after a run into it: such runs come turned around, each closed by a
// directional mark where a letter or digit of the other direction does not close it, and on a page from
// the right the whole line comes last first.
TEST(BidiTextTest, ExtractionOrderTurnsRunsAroundAndClosesThem) {
    const std::string ltr = "\u200E", rtl = "\u200F";
    const struct {
        const char* name;
        std::string line;
        std::string fromLeft, fromRight; // on a page from the left and on one from the right
    } cases[] = {
        {"Empty", "", "", ""},
        {"Latin", "abc (x)", "abc (x)", ")" + rtl + "abc (x"},
        {"HebrewWords", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
         "\u05DD\u05DC\u05D5\u05E2 \u05DD\u05D5\u05DC\u05E9", "\u05DD\u05DC\u05D5\u05E2 \u05DD\u05D5\u05DC\u05E9"},
        {"LamAlef", "\u0627\u0644\u0633\u0644\u0627\u0645", "\u0645\u0627\u0644\u0633\u0644\u0627",
         "\u0645\u0627\u0644\u0633\u0644\u0627"},
        {"ArabicThenLatin", "\u0633\u0644\u0627\u0645 abc", "\u0645\u0627\u0644\u0633" + ltr + " abc",
         "abc \u0645\u0627\u0644\u0633"},
        {"LatinHebrewLatin", "abc \u05E9\u05DC\u05D5\u05DD def", "abc \u05DD\u05D5\u05DC\u05E9" + ltr + " def",
         "def \u05DD\u05D5\u05DC\u05E9 " + rtl + "abc"},
        {"ArabicAroundDigits", "\u0633\u0639\u0631 123 \u062F\u064A\u0646\u0627\u0631",
         "\u0631\u0639\u0633" + ltr + " 123 \u0631\u0627\u0646\u064A\u062F",
         "\u0631\u0627\u0646\u064A\u062F " + rtl + "123 \u0631\u0639\u0633"},
        {"RunEndsWithBracket", "\u05E9\u05DC\u05D5\u05DD (\u05E2\u05D5\u05DC\u05DD)",
         "\u05DD\u05DC\u05D5\u05E2( \u05DD\u05D5\u05DC\u05E9" + ltr + ")",
         ")\u05DD\u05DC\u05D5\u05E2( \u05DD\u05D5\u05DC\u05E9"},
        {"PointOnTheLastLetter", "\u05E9\u05B8 x", "\u05B8\u05E9" + ltr + " x", "x \u05B8\u05E9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractionOrder(c.line, true), c.fromLeft) << c.name;
        EXPECT_EQ(ExtractionOrder(c.line, false), c.fromRight) << c.name;
    }
}

// Letters of each direction count against each other; digits, blanks and punctuation count for neither.
TEST(BidiTextTest, BalanceCountsLettersOfEachDirection) {
    EXPECT_EQ(LeftToRightBalance("abc 123"), 3);
    EXPECT_EQ(LeftToRightBalance("\u05E9\u05DC\u05D5\u05DD ab"), -2);
    EXPECT_EQ(LeftToRightBalance("12 (.)"), 0);
}

} // namespace
} // namespace velmar::test

/*
 * Runs a small scanner over short texts and compares its tokens with hand-written expectations. A
 * table row supplies an input with its tokens, and one parameterised test runs for each row.
 * Further tests cover indexes outside the token list, token text that must outlive the scanner,
 * and scanning with blanks and comments kept. The last three check the start table, the character
 * set and lower-casing without a scanner.
 */
#include "ToyDialect.h"
#include "sql/TokenPlaces.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// An expected token is text, kind, zero-based offset, then line and column, both counted from one.
// The column is the offset minus that of the line start, plus one: in BlockCommentOverTwoBreaks
// the third line starts at 9, so b at 15 gets column 7. CR LF and LF CR are one break, LF LF is
// two.
const PlaceCase kPlaceCases[] = {
    {"Empty", u"", {{u"EOF", toyEOF, 0, 1, 1}}},
    {"CrLf", u"a\r\nb", {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 3, 2, 1}, {u"EOF", 0, 4, 2, 2}}},
    {"LoneLf", u"a\nb", {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 2, 2, 1}, {u"EOF", 0, 3, 2, 2}}},
    {"LoneCr", u"a\rb", {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 2, 2, 1}, {u"EOF", 0, 3, 2, 2}}},
    {"LfCrIsOneBreak", u"a\n\rb", {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 3, 2, 1}, {u"EOF", 0, 4, 2, 2}}},
    {"TwoLfAreTwoBreaks", u"a\n\nb", {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 3, 3, 1}, {u"EOF", 0, 4, 3, 2}}},
    {"CrLfCrLf", u"a\r\n\r\nb", {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 5, 3, 1}, {u"EOF", 0, 6, 3, 2}}},
    {"ColumnsCountFromLineStart",
     u"a\n  b  c",
     {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 4, 2, 3}, {u"c", toyC, 7, 2, 6}, {u"EOF", 0, 8, 2, 7}}},
    {"BlockCommentOverTwoBreaks",
     u"a /* x\ny\n z */ b",
     {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 15, 3, 7}, {u"EOF", 0, 16, 3, 8}}},
    {"LineComment", u"a -- note\nb", {{u"a", toyA, 0, 1, 1}, {u"b", toyB, 10, 2, 1}, {u"EOF", 0, 11, 2, 2}}},
    {"LineCommentAtEnd", u"a -- note", {{u"a", toyA, 0, 1, 1}, {u"EOF", 0, 9, 1, 10}}},
    {"SlashWithoutStar",
     u"a/b",
     {{u"a", toyA, 0, 1, 1}, {u"/", toyUnknown, 1, 1, 2}, {u"b", toyB, 2, 1, 3}, {u"EOF", 0, 3, 1, 4}}},
    {"MinusAtLineEnd",
     u"a-\nb",
     {{u"a", toyA, 0, 1, 1}, {u"-", toyUnknown, 1, 1, 2}, {u"b", toyB, 3, 2, 1}, {u"EOF", 0, 4, 2, 2}}},
    {"UnterminatedBlockCommentIsAToken",
     u"a\n /* open\n end",
     {{u"a", toyA, 0, 1, 1}, {u"/* open\n end", toyUnknown, 3, 2, 2}, {u"EOF", 0, 15, 3, 5}}},
    {"KeywordCaseKeptInText", u"A b", {{u"A", toyA, 0, 1, 1}, {u"b", toyB, 2, 1, 3}, {u"EOF", 0, 3, 1, 4}}},
    {"WholeTokensAroundALineBreak",
     u"a(\r\n),b",
     {{u"a", toyA, 0, 1, 1},
      {u"(", toyLParen, 1, 1, 2},
      {u")", toyRParen, 4, 2, 1},
      {u",", toyComma, 5, 2, 2},
      {u"b", toyB, 6, 2, 3},
      {u"EOF", 0, 7, 2, 4}}},
    {"NameRunningIntoOtherLetters",
     u"ab\u00e9c (",
     {{u"ab\u00e9c", toyIdent, 0, 1, 1}, {u"(", toyLParen, 5, 1, 6}, {u"EOF", 0, 6, 1, 7}}},
    {"NameStartingWithALetterThatLowerCasesToAscii",
     u"\u212Ab",
     {{u"\u212Ab", toyIdent, 0, 1, 1}, {u"EOF", 0, 2, 1, 3}}},
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, KindsTextsLinesAndColumns) {
    ToyScanner scanner;
    scanner.Tokenize(GetParam().Input);
    ExpectPlaces(scanner, GetParam().Tokens);
}

// googletest wants these names unique and made of letters, digits and underscores, so Name must
// keep to that in new rows.
INSTANTIATE_TEST_SUITE_P(Texts, PlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(BaseScannerTest, IndexOutsideTheListGivesTheEndToken) {
    ToyScanner scanner;
    // The list holds a, b and the end token, so index 3 is already one past it.
    scanner.Tokenize(u"a b");
    EXPECT_EQ(scanner.GetToken(-1).Kind, toyEOF);
    EXPECT_EQ(scanner.GetToken(scanner.GetTokenCount()).Text, u"EOF");
}

TEST(BaseScannerTest, ASharedTokenTextOutlivesTheNextTextAndTheScanner) {
    const std::u16string name(5000, u'b');
    TacSharedText longName;
    TacSharedText shortName;
    {
        ToyScanner scanner;
        scanner.Tokenize(u"a " + name + u" c");
        longName = scanner.ShareText(scanner.GetToken(1).Text);
        EXPECT_EQ(scanner.GetToken(2).Text, u"c");
        EXPECT_EQ(scanner.ShareText(scanner.GetToken(3).Text).Whole, nullptr) << "the end token's text is its own";
        // Equal content is not enough: the literal reads like token 2 but lies outside the
        // scanner's own text, so nothing is shared.
        EXPECT_EQ(scanner.ShareText(u"c").Whole, nullptr);
        scanner.Tokenize(u"a c");
        shortName = scanner.ShareText(scanner.GetToken(1).Text);
        // Both shares are held while a third text goes in; it must not overwrite the texts they
        // point into.
        scanner.Tokenize(u"c " + name);
        EXPECT_EQ(scanner.GetToken(1).Text, name);
    }
    ASSERT_NE(longName.Whole, nullptr);
    EXPECT_EQ(longName.View(), name);
    ASSERT_NE(shortName.Whole, nullptr);
    EXPECT_EQ(shortName.View(), u"c");
}

TEST(BaseScannerTest, WithoutSkippingBlanksAndCommentsTheyBecomeTokens) {
    ToyScanner scanner;
    scanner.SkipWhitespace = false;
    scanner.SkipComments = false;
    scanner.Tokenize(u"a --b");
    // These are a, the blank, two separate minus signs, b and the end token.
    ASSERT_EQ(scanner.GetTokenCount(), 6);
    EXPECT_EQ(scanner.GetToken(1).Text, u" ");
    EXPECT_EQ(scanner.GetToken(1).Kind, toyUnknown);
    EXPECT_EQ(scanner.GetToken(2).Text, u"-");
}

TEST(BaseScannerTest, StartTableKeepsInsertionOrderAndReplacesStates) {
    TacStartTable table;
    table.DefaultState = 7;
    EXPECT_EQ(table.SetState(u'x', 1), 0);
    EXPECT_EQ(table.SetState(u'y', 2), 1);
    // Setting x again returns its old index 0 instead of adding an entry; only the state changes.
    EXPECT_EQ(table.SetState(u'x', 3), 0);
    EXPECT_EQ(table.GetState(u'x'), 3);
    EXPECT_EQ(table.GetState(u'z'), 7);
    EXPECT_EQ(table.IndexOf(u'z'), -1);
    table.SetWholeToken(u'(', 4, 12);
    EXPECT_EQ(table.GetState(u'('), 4);
    EXPECT_EQ(table.WholeTokenKind(u'('), 12);
    // A plain SetState also drops the whole-token kind, so 12 becomes -1.
    table.SetState(u'(', 5);
    EXPECT_EQ(table.WholeTokenKind(u'('), -1);
}

TEST(BaseScannerTest, CharSetHoldsAsciiAndOtherCodeUnits) {
    TacCharSet set;
    // U+00A0 goes in twice, yet the single clear at the end must remove it completely.
    for (char16_t c : std::u16string_view(u" \u00A0\u3000\u00A0")) set.SetFlag(c, true);
    set.SetFlag(u'\u3000', false);
    for (auto [c, expected] :
         {std::pair{u' ', true}, {u'\u00A0', true}, {u'\u3000', false}, {u'a', false}, {u'\uFFFF', false}})
        EXPECT_EQ(set.GetFlag(c), expected) << static_cast<int>(c);
    set.SetFlag(u'\u00A0', false);
    EXPECT_FALSE(set.GetFlag(u'\u00A0'));
}

TEST(BaseScannerTest, LowerCasingOfSingleCharacters) {
    EXPECT_EQ(LowerCaseChar(u'Q'), u'q');
    // In ASCII [ follows Z directly, so this catches a range check that reaches one too far.
    EXPECT_EQ(LowerCaseChar(u'['), u'[');
    EXPECT_EQ(LowerCaseChar(u'Ä'), u'ä');
    EXPECT_EQ(LowerCaseChar(u'Ж'), u'ж');
}

} // namespace
} // namespace velmar::test

/*
 * Checks the helpers that quote, compare, replace and decode text for SQL, mostly with tables of
 * inputs and expected results. The tests share no state and can run in any order. Loops put the
 * row's text into the trace, so that a failure names its row.
 */
#include "sql/SQLTextHelpers.h"
#include "rtl/Unicode.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

struct QuoteCase {
    const char16_t* Text;
    const char16_t* Quoted;
};

TEST(SQLTextHelpersTest, QuotingRoundTrips) {
    const QuoteCase cases[] = {
        {u"O'Brien", u"'O''Brien'"},
        {u"", u"''"},
        {u"'", u"''''"},
        {u"it's ''x''", u"'it''s ''''x'''''"},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        EXPECT_EQ(QuoteSQLString(c.Text), c.Quoted);
        EXPECT_EQ(UnquoteSQLString(c.Quoted), c.Text);
    }
}

// The columns change roles here: Text is the input and Quoted the expected result. Text without a
// quote at both ends comes back unchanged, as does a lone quote, which cannot be both ends at
// once. Inside, pairs are joined from the left, so the three quotes in 'a'''b' become two.
TEST(SQLTextHelpersTest, UnquotesOnlyAWholeLiteral) {
    const QuoteCase cases[] = {
        {u"'", u"'"},       {u"'a'b'", u"a'b"}, {u"''", u""},          {u"abc", u"abc"}, {u"'abc", u"'abc"},
        {u"abc'", u"abc'"}, {u"'a'''", u"a'"},  {u"'a'''b'", u"a''b"}, {u"", u""},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        EXPECT_EQ(UnquoteSQLString(c.Text), c.Quoted);
    }
}

// The beginning comes first and the text second. Case is ignored beyond ASCII too.
TEST(SQLTextHelpersTest, StartsTextIgnoresCase) {
    EXPECT_TRUE(StartsTextW(u"LIKE ", u"like 'a%'"));
    EXPECT_TRUE(StartsTextW(u"\u00E9t", u"\u00C9T\u00C9"));
    EXPECT_TRUE(StartsTextW(u"", u"abc"));
    EXPECT_FALSE(StartsTextW(u"abcd", u"abc"));
    EXPECT_FALSE(StartsTextW(u"b", u"abc"));
}

struct ReplaceCase {
    const char16_t* Text;
    const char16_t* Old;
    const char16_t* New;
    TReplaceFlags Flags;
    const char16_t* Result;
};

// Without flags only the first match is replaced, and case counts. The search goes on behind each
// match, so "aaa" gives "b" plus the leftover "a". An empty Old changes nothing.
TEST(SQLTextHelpersTest, ReplacesByFlags) {
    const ReplaceCase cases[] = {
        {u"a{X}b{X}", u"{X}", u"(0=0)", rfReplaceAll, u"a(0=0)b(0=0)"},
        {u"a{X}b{X}", u"{X}", u"(0=0)", 0, u"a(0=0)b{X}"},
        {u"a{x}b{X}", u"{X}", u"", rfReplaceAll, u"a{x}b"},
        {u"a{x}b{X}", u"{X}", u"-", rfReplaceAll | rfIgnoreCase, u"a-b-"},
        {u"aaa", u"aa", u"b", rfReplaceAll, u"ba"},
        {u"abc", u"", u"x", rfReplaceAll, u"abc"},
        {u"abc", u"abcd", u"x", rfReplaceAll, u"abc"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text) + " " + Utf16ToUtf8(c.Old));
        EXPECT_EQ(ReplaceTextW(c.Text, c.Old, c.New, c.Flags), c.Result);
    }
}

TEST(SQLTextHelpersTest, VarEqualsAnyOfASingleValueOrAnArray) {
    EXPECT_FALSE(VarEqualsAnyOf(Value(1), Value()));
    EXPECT_TRUE(VarEqualsAnyOf(Value(1), Value(1)));
    EXPECT_TRUE(VarEqualsAnyOf(Value(1), Value("1")));
    EXPECT_FALSE(VarEqualsAnyOf(Value(2), Value(1)));
    EXPECT_TRUE(VarEqualsAnyOf(Value(1), std::vector<Value>{Value(0), Value(1)}));
    EXPECT_FALSE(VarEqualsAnyOf(Value(1), std::vector<Value>{}));
    EXPECT_TRUE(VarEqualsAnyOf(Value("BASE TABLE"), std::vector<Value>{Value("TABLE"), Value("BASE TABLE")}));
    // A type value that is no number against a numeric flag: not equal, not an error.
    EXPECT_FALSE(VarEqualsAnyOf(Value("VIEW"), std::vector<Value>{Value(1), Value(2)}));
    // An element that cannot be compared is passed over and the search goes on to the next.
    EXPECT_TRUE(VarEqualsAnyOf(Value("VIEW"), std::vector<Value>{Value(1), Value("VIEW")}));
}

TEST(SQLTextHelpersTest, DecodesRunLengths) {
    // The input is pairs of a count and a byte, repeated count + 1 times. The braces make a string
    // of the two bytes 2 and 'A', not two letters.
    EXPECT_EQ(DecodeRunLength(std::string{2, 'A'}), "AAA");
    EXPECT_EQ(DecodeRunLength(""), "");
    EXPECT_EQ(DecodeRunLength(std::string{0, 'x', 1, 'y'}), "xyy");
    // The count is read as unsigned: 0xFF is 255 and gives 256 bytes, not -1.
    EXPECT_EQ(DecodeRunLength(std::string{'\xFF', '\0'}), std::string(256, '\0'));
    EXPECT_EQ(ErrorOf([] { DecodeRunLength(std::string{2, 'A', 3}); }), "Bad encoded string length");
}

} // namespace
} // namespace velmar::test

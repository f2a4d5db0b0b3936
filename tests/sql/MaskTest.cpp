/*
 * Checks mask matching in memory against fixed answers and against SQLite's own LIKE, so that a
 * filter picks the same names whichever side applies it. The tables and the generated pairs go
 * through both matchers, while the smaller tests cover what LIKE is not asked about: folding of
 * accented letters, other wildcard characters and the size limits. LIKE's case rule is a setting
 * of the open SQLite connection, so it has to be set before the comparison it is meant for.
 */
#include "sql/metadata/Mask.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLiteMemory.h"
#include "sql/metadata/MetadataFilter.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <random>

namespace velmar::test {
namespace {

// CaseSensitive sets the rule for both matchers, and Matches is the one answer expected of both.
// The pointers refer to string literals, so a row owns nothing.
struct MatchCase {
    const char16_t* Mask;
    const char16_t* Text;
    bool CaseSensitive;
    bool Matches;
};

// Masks without quoted or bracketed runs, which LIKE reads the same way.
const MatchCase kLikeCases[] = {
    {u"%", u"", true, true},
    {u"%", u"abc", true, true},
    {u"%%", u"", true, true},
    {u"", u"", true, true},
    {u"", u"a", true, false},
    {u"abc", u"abc", true, true},
    {u"abc", u"ab", true, false},
    {u"abc", u"abcd", true, false},
    {u"cust%", u"CUSTOMER", false, true},
    {u"cust%", u"CUSTOMER", true, false},
    {u"cust%", u"customer", true, true},
    {u"CUST%", u"customer", false, true},
    {u"a_c", u"abc", true, true},
    {u"a_c", u"ac", true, false},
    {u"a_c", u"abbc", true, false},
    {u"__", u"ab", true, true},
    {u"__", u"a", true, false},
    {u"%_", u"", true, false},
    {u"%_", u"a", true, true},
    {u"%_", u"abc", true, true},
    {u"_%", u"", true, false},
    {u"_%", u"a", true, true},
    {u"%_%", u"", true, false},
    {u"%_%", u"x", true, true},
    {u"a%_", u"a", true, false},
    {u"a%_", u"ab", true, true},
    {u"%__", u"a", true, false},
    {u"%__", u"ab", true, true},
    {u"%_b", u"b", true, false},
    {u"%_b", u"ab", true, true},
    {u"%a%b%", u"xaybz", true, true},
    {u"%a%b%", u"xbya", true, false},
    {u"%ab", u"aab", true, true},
    {u"%ab", u"abab", true, true},
    {u"%ab", u"aba", true, false},
    {u"%aa", u"aaa", true, true},
    {u"a%b%c", u"abc", true, true},
    {u"a%b%c", u"acb", true, false},
    {u"%a_c", u"zzabc", true, true},
    {u"%a_c", u"abcd", true, false},
    {u"%a_c%d", u"abxaxcd", true, true},
    {u"%a_c%d", u"abxaxcx", true, false},
    {u"%a%a%a%a%a%a%a%a%a%b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", true, false},
    {u"%a%a%a%a%a%a%a%a%a%b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", true, true},
    {u"order_detail", u"order_detail", true, true},
    {u"order_detail", u"orderXdetail", true, true},
};

// The hard rows are those where the first candidate fails. For "%a_c%d" on "abxaxcd" the "a" at
// index 0 leads to "abx", so the matcher has to go back and retry from index 3, where "axc" fits
// and "d" follows.
TEST(MaskTest, MatchesAsSQLiteLikeDoes) {
    SQLiteMemory db;
    for (const MatchCase& c : kLikeCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Mask) + " / " + Utf16ToUtf8(c.Text) + (c.CaseSensitive ? " (case)" : ""));
        EXPECT_EQ(TMask(c.Mask, u'_', u'%').Matches(c.Text, c.CaseSensitive), c.Matches);
        db.Exec(c.CaseSensitive ? "PRAGMA case_sensitive_like = ON" : "PRAGMA case_sensitive_like = OFF");
        const std::string like = c.Matches ? "1" : "0";
        // LIKE takes its pattern on the right, so the text is bound as ?1 and the mask as ?2.
        EXPECT_EQ(db.Column("select ?1 like ?2", {Utf16ToUtf8(c.Text), Utf16ToUtf8(c.Mask)}),
                  std::vector<std::string>{like});
    }
}

// Masks and texts drawn from a small alphabet, so that wildcards meet many near matches: the matcher's
// backtracking must find exactly the matches LIKE finds.
TEST(MaskTest, GeneratedMasksMatchAsSQLiteLikeDoes) {
    SQLiteMemory db;
    db.Exec("PRAGMA case_sensitive_like = ON");
    // The fixed seed makes the engine give the same numbers on each run, so a failing pair can be
    // met again.
    std::mt19937 random(20);
    const auto draw = [&](std::u16string_view alphabet, int maxLength) {
        // The bounds of the distribution are inclusive: lengths run from 0 to maxLength, so empty
        // masks and texts turn up too.
        std::u16string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), u' ');
        for (char16_t& c : text)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };
    for (int i = 0; i < 3000; ++i) {
        // Seven characters keep the mask far below the limits on wildcards and elements, so no
        // construction here raises a range error.
        const std::u16string mask = draw(u"ab%_", 7);
        const std::u16string text = draw(u"ab", 9);
        SCOPED_TRACE(Utf16ToUtf8(mask) + " / " + Utf16ToUtf8(text));
        const bool matches = TMask(mask, u'_', u'%').Matches(text, true);
        // ASSERT ends the test at the first disagreement, and the trace above names the pair that
        // caused it.
        ASSERT_EQ(db.Column("select ?1 like ?2", {Utf16ToUtf8(text), Utf16ToUtf8(mask)}),
                  std::vector<std::string>{matches ? "1" : "0"});
    }
}

// Inside a double-quoted or bracketed run every character is a literal, wildcards included. LIKE has no
// such runs: the LIKE pattern the metadata filter makes of the mask must select the same texts.
const MatchCase kRunCases[] = {
    {u"\"a%b\"", u"a%b", true, true},  {u"\"a%b\"", u"axb", true, false}, {u"\"a%b\"", u"a%%b", true, false},
    {u"[a%b]", u"a%b", true, true},    {u"[a%b]", u"axxb", true, false},  {u"[50%]x", u"50%x", true, true},
    {u"[50%]x", u"50x", true, false},  {u"[50%]x", u"500x", true, false}, {u"\"a_b\"", u"a_b", true, true},
    {u"\"a_b\"", u"axb", true, false}, {u"%[_]%", u"a_b", true, true},    {u"%[_]%", u"ab", true, false},
    {u"[!%]%", u"!%x", true, true},    {u"[!%]%", u"!x", true, false},    {u"a!b%", u"a!bc", true, true},
    {u"[ab%", u"ab%", true, true},     {u"[ab%", u"abc", true, false},    {u"\"ab%", u"ab%", true, true},
    {u"[a\"]b", u"a\"b", true, true},  {u"[a%]%", u"A%B", false, true},   {u"[a%]%", u"AxB", false, false},
};

// The matcher reads the mask itself, but LIKE gets a translated pattern. "[50%]x" must accept
// "50%x" and refuse "500x" on both sides, which holds only if the translation keeps the bracketed
// "%" from acting as a wildcard.
TEST(MaskTest, QuotedAndBracketedRunsAreLiteralsInMemoryAndInLike) {
    SQLiteMemory db;
    for (const MatchCase& c : kRunCases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Mask) + " / " + Utf16ToUtf8(c.Text));
        EXPECT_EQ(TMask(c.Mask, u'_', u'%').Matches(c.Text, c.CaseSensitive), c.Matches);
        db.Exec(c.CaseSensitive ? "PRAGMA case_sensitive_like = ON" : "PRAGMA case_sensitive_like = OFF");
        // The wildcard order differs between the calls: TMask takes the single-character wildcard
        // first, MaskToLikePattern the any-run wildcard first.
        const TacLikePattern pattern = MaskToLikePattern(c.Mask, u"%", u"_");
        // SQLite's LIKE has no escape character unless the statement names one, so a pattern with
        // escapes needs the clause.
        const std::string sql = pattern.Escaped ? "select ?1 like ?2 escape '!'" : "select ?1 like ?2";
        EXPECT_EQ(db.Column(sql, {Utf16ToUtf8(c.Text), Utf16ToUtf8(pattern.Text)}),
                  std::vector<std::string>{c.Matches ? "1" : "0"});
    }
}

// These pairs are not compared with LIKE, because SQLite's built-in LIKE folds only ASCII letters
// by default. MatchesMask takes the text before the mask.
TEST(MaskTest, CaseFoldingGoesBeyondAscii) {
    EXPECT_TRUE(MatchesMask(u"\u00C9T\u00C9", u"\u00E9t%", false, u'_', u'%'));
    EXPECT_FALSE(MatchesMask(u"\u00C9T\u00C9", u"\u00E9t%", true, u'_', u'%'));
}

// With "*" passed as the any-run wildcard, "%" is an ordinary character, so "a%" no longer matches
// "abc".
TEST(MaskTest, WildcardsAreParameters) {
    EXPECT_TRUE(MatchesMask(u"abc", u"a*", true, u'?', u'*'));
    EXPECT_TRUE(MatchesMask(u"abc", u"?b?", true, u'?', u'*'));
    EXPECT_FALSE(MatchesMask(u"abc", u"a%", true, u'?', u'*'));
}

std::u16string Repeat(std::u16string_view piece, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Mask is an owned string because Repeat builds it at run time. Error is the expected message, or
// "no error" for a mask that must be accepted.
struct LimitCase {
    const char* Name;
    std::u16string Mask;
    const char* Error;
};

// Two limits are probed on both sides of their edge: 30 any-run wildcards and 128 elements. "%%a"
// repeated 30 times holds 60 percent signs but passes, since neighbouring ones count as one.
TEST(MaskTest, LimitsRaiseRangeErrors) {
    const LimitCase cases[] = {
        {"30 any-run wildcards", Repeat(u"%a", 30), "no error"},
        {"31 any-run wildcards", Repeat(u"%a", 31), "Invalid Mask"},
        {"30 and one at the end", Repeat(u"%a", 30) + u"%", "Invalid Mask"},
        {"runs of any-run wildcards count once", Repeat(u"%%a", 30), "no error"},
        {"128 elements", Repeat(u"a", 128), "no error"},
        {"129 elements", Repeat(u"a", 129), "Range check error"},
        {"129 elements in a run", u"[" + Repeat(u"a", 129) + u"]", "Range check error"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Building the mask is enough to raise the error; no text is matched.
        EXPECT_EQ(RaisedBy<ERangeError>([&] { TMask(c.Mask, u'_', u'%'); }), c.Error);
    }
}

} // namespace
} // namespace velmar::test

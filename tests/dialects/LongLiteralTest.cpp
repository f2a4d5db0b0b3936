// Strings, quoted names, comments, numbers and blanks are read in runs, searched for in blocks of code
// units, not character by character: every token keeps the text as written and its place, across line
// breaks, doubled quotes and block boundaries.
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sqlite/SQLiteScanner.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/TokenPlaces.h"
#include "sql/engine/BaseParser.h"
#include "sql/tree/NodeBase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace velmar::test {
namespace {

// Scans short texts with a fresh SQLite scanner and holds the tokens to a list of text, kind,
// position, line and column. The lists come from a table of hand-counted cases and from a loop
// that computes the places while it moves a doubled quote or a line break through a string. Two
// further tests go past scanning: one has a parser recognize a statement with a very long string,
// the other builds trees through five syntax providers and writes them back as SQL.
void ExpectScan(const std::u16string& input, const std::vector<Place>& expected) {
    SQLiteScanner scanner;
    scanner.Tokenize(input);
    ExpectPlaces(scanner, expected);
}

const PlaceCase kPlaceCases[] = {
    {"StringOverEveryKindOfLineBreak",
     u"'a\r\nb\nc\rd\n\re' x",
     {{u"'a\r\nb\nc\rd\n\re'", sqliteString, 0, 1, 1}, {u"x", sqliteIdent, 14, 5, 4}, {u"EOF", 0, 15, 5, 5}}},
    {"StringEndsTheText",
     u"x 'abcdefghijklmnopqrst'",
     {{u"x", sqliteIdent, 0, 1, 1}, {u"'abcdefghijklmnopqrst'", sqliteString, 2, 1, 3}, {u"EOF", 0, 24, 1, 25}}},
    {"DoubledQuoteEndsTheText", u"'ab'''", {{u"'ab'''", sqliteString, 0, 1, 1}, {u"EOF", 0, 6, 1, 7}}},
    {"EmptyString", u"'' x", {{u"''", sqliteString, 0, 1, 1}, {u"x", sqliteIdent, 3, 1, 4}, {u"EOF", 0, 4, 1, 5}}},
    {"UnterminatedStringTakesTheRest",
     u"x 'abcdefghij\ncd",
     {{u"x", sqliteIdent, 0, 1, 1}, {u"'abcdefghij\ncd", sqliteUnknown, 2, 1, 3}, {u"EOF", 0, 16, 2, 3}}},
    {"StringEndingInABreakBeforeItsQuote",
     u"'abcdefgh\r\n' y",
     {{u"'abcdefgh\r\n'", sqliteString, 0, 1, 1}, {u"y", sqliteIdent, 13, 2, 3}, {u"EOF", 0, 14, 2, 4}}},
    {"QuotedNameOverTwoCrLf",
     u"\"a\r\n\r\nbcdefghijk\" y",
     {{u"\"a\r\n\r\nbcdefghijk\"", sqliteQuotedIdent, 0, 1, 1},
      {u"y", sqliteIdent, 18, 3, 13},
      {u"EOF", 0, 19, 3, 14}}},
    {"BracketNameWithDoubledBracket",
     u"[abcdefgh]]ijklmnop] z",
     {{u"[abcdefgh]]ijklmnop]", sqliteBracketIdent, 0, 1, 1}, {u"z", sqliteIdent, 21, 1, 22}, {u"EOF", 0, 22, 1, 23}}},
    {"BlockCommentWithStarsSlashesAndCrLf",
     u"a /* 0123456789\r\n01234567 * / ** */ b",
     {{u"a", sqliteIdent, 0, 1, 1}, {u"b", sqliteIdent, 36, 2, 20}, {u"EOF", 0, 37, 2, 21}}},
    {"BlockCommentClosedAtTheEnd", u"a /* 0123456789 */", {{u"a", sqliteIdent, 0, 1, 1}, {u"EOF", 0, 18, 1, 19}}},
    {"LineCommentEndingInCrLf",
     u"a -- 0123456789abcdef\r\nb",
     {{u"a", sqliteIdent, 0, 1, 1}, {u"b", sqliteIdent, 23, 2, 1}, {u"EOF", 0, 24, 2, 2}}},
    {"LineCommentEndingInLfCr",
     u"a -- 0123456789\n\rb",
     {{u"a", sqliteIdent, 0, 1, 1}, {u"b", sqliteIdent, 17, 2, 1}, {u"EOF", 0, 18, 2, 2}}},
    {"EmptyLineCommentThenBreaks",
     u"a --\n\nb",
     {{u"a", sqliteIdent, 0, 1, 1}, {u"b", sqliteIdent, 6, 3, 1}, {u"EOF", 0, 7, 3, 2}}},
    {"LongNumberAndName",
     u"12345678901234567890 abcdefghijklmnopqrstuvwxyz_1 c",
     {{u"12345678901234567890", sqliteInteger, 0, 1, 1},
      {u"abcdefghijklmnopqrstuvwxyz_1", sqliteIdent, 21, 1, 22},
      {u"c", sqliteIdent, 50, 1, 51},
      {u"EOF", 0, 51, 1, 52}}},
    {"RunsAroundTheBulkThreshold",
     u"abc abcd    abcde     1234 12345",
     {{u"abc", sqliteIdent, 0, 1, 1},
      {u"abcd", sqliteIdent, 4, 1, 5},
      {u"abcde", sqliteIdent, 12, 1, 13},
      {u"1234", sqliteInteger, 22, 1, 23},
      {u"12345", sqliteInteger, 27, 1, 28},
      {u"EOF", 0, 32, 1, 33}}},
    {"BlanksAndTabsAroundACrLf",
     u"a \t \t \t \t \t\r\n\t\tb",
     {{u"a", sqliteIdent, 0, 1, 1}, {u"b", sqliteIdent, 15, 2, 3}, {u"EOF", 0, 16, 2, 4}}},
    {"NonAsciiTextKeptAsWritten",
     u"'\u00e4\u00f6\u00fc\u3000ABCDEFGH' \u00c4BC",
     {{u"'\u00e4\u00f6\u00fc\u3000ABCDEFGH'", sqliteString, 0, 1, 1},
      {u"\u00c4BC", sqliteIdent, 15, 1, 16},
      {u"EOF", 0, 18, 1, 19}}},
};

class LongLiteralPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(LongLiteralPlaceTest, TextsKindsLinesAndColumns) { ExpectScan(GetParam().Input, GetParam().Tokens); }

// The case's name becomes part of the test's name, so a new case needs a unique one made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, LongLiteralPlaceTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// The search looks at blocks of code units: a doubled quote or a line break may fall on either side of a
// block's edge, or across it.
TEST(LongLiteralTest, DoubledQuoteOrLineBreakAtEveryOffset) {
    for (const std::u16string inner : {u"''", u"\r\n", u"\n", u"\r"}) {
        const bool lineBreak = inner != u"''";
        // The inner piece starts at unit offset + 1, after the opening quote, so it moves from
        // unit 1 to unit 20.
        for (int offset = 0; offset < 20; ++offset) {
            SCOPED_TRACE(::testing::Message() << inner.size() << " units at " << offset);
            const std::u16string literal =
                u"'" + std::u16string(static_cast<std::size_t>(offset), u'x') + inner + std::u16string(9, u'y') + u"'";
            // One blank separates the literal from z. With '' at offset 0 the literal has 13
            // units, so z is at position 14, column 15.
            const int next = static_cast<int>(literal.size()) + 1;
            const int line = lineBreak ? 2 : 1;
            // After a break the column no longer depends on the offset: nine y, the closing quote
            // and the blank fill columns 1 to 11, and z stands in 12.
            const int col = lineBreak ? 12 : next + 1;
            ExpectScan(literal + u" z", {{literal, sqliteString, 0, 1, 1},
                                         {u"z", sqliteIdent, next, line, col},
                                         {u"EOF", 0, next + 1, line, col + 1}});
        }
    }
}

TEST(LongLiteralTest, AMegabyteStringIsOneTokenThatParses) {
    const std::u16string body(1 << 20, u'a');
    SQLiteScanner scanner;
    scanner.Tokenize(u"SELECT '" + body + u"' FROM t");
    // SELECT, the string, FROM, t and the end-of-text token.
    ASSERT_EQ(scanner.GetTokenCount(), 5);
    EXPECT_EQ(scanner.GetToken(1).Text, u"'" + body + u"'");
    // The opening quote is in column 8, so the body ends in column size + 8, followed by the
    // closing quote, a blank and then FROM in size + 11.
    EXPECT_EQ(scanner.GetToken(2).Col, static_cast<int>(body.size()) + 11);
    EXPECT_TRUE(kSQLiteDialect.CreateParser(scanner)->Recognize(TacParseEntry::SelectStatement));
}

// A literal of a page or more stays in the scanned statement until its text is read: its tree outlives the next
// statement the context parses and writes the literal back whole, in each dialect whose builders make it.
TEST(LongLiteralTest, ALongLiteralsTreeOutlivesTheNextParse) {
    // The doubled quote near the end shows whether the literal comes back as written, still
    // doubled, and not cut short.
    const std::u16string literal = u"'" + std::u16string(5000, u'a') + u"''s'";
    TacSQLiteSyntaxProvider sqlite;
    TacSQL92SyntaxProvider sql92;
    TacUniversalSyntaxProvider universal;
    TacSQL2003SyntaxProvider sql2003;
    TacPGSQLSyntaxProvider postgresql;
    for (TacBaseSyntaxProvider* provider :
         std::initializer_list<TacBaseSyntaxProvider*>{&sqlite, &sql92, &universal, &sql2003, &postgresql}) {
        // A new context for each provider, declared inside the loop, so it is destroyed before the
        // providers it points to.
        TacBaseSQLContext context;
        context.SetSyntaxProvider(provider);
        const TastNodeHandle first = context.ParseSelectStatement(u"SELECT " + literal + u" FROM t");
        // This parse has to come before the first tree's text is asked for; written out earlier,
        // the literal would not be tested against a later statement.
        const TastNodeHandle second = context.ParseSelectStatement(u"SELECT 'b' FROM t");
        ASSERT_NE(first, nullptr);
        TSQLBuilderFast builder;
        const std::u16string written = NodeCast<TastNode>(*first).GetSQLText(builder);
        EXPECT_NE(written.find(literal), std::u16string::npos) << Utf16ToUtf8(written.substr(0, 40));
        // The clone is made after the second parse too, and must write the same text as the tree
        // it was copied from.
        EXPECT_EQ(NodeCast<TastNode>(*first->CreateClone(context)).GetSQLText(builder), written);
    }
}

} // namespace
} // namespace velmar::test

/*
 * Checks a plain-text SQL writer attached to a query builder: attaching it or changing the query
 * notifies it through OnSQLUpdated, and SQLText then gives the query in the writer's own format.
 * The tests load a query with SetQueryText, set options on the writer and compare its text or
 * count the notifications. Several writers can share one builder, each keeping its own options,
 * while the builder's QueryText stays as it was. The last two tests cover both orders of
 * destruction, since neither side owns the other.
 */
#include "ModelFixture.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "querybuilder/SQLBuilderPlainText.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmar::test {
namespace {

// The texts are SQL-92's, quoted as that dialect quotes.
class SQLTextComponentTest : public ::testing::Test {
protected:
    TacSQL92SyntaxProvider sql92;
    TacQueryBuilder builder;
    TacSQLBuilderPlainText text;
    int notified = 0;

    void SetUp() override {
        builder.SetSyntaxProvider(&sql92);
        // The handler is set before a test attaches text, so the notification that comes with
        // attaching is counted too.
        text.OnSQLUpdated = [this](TacBaseSQLBuilder&) { ++notified; };
    }
    void TearDown() override { builder.SetSyntaxProvider(nullptr); }
};

TEST_F(SQLTextComponentTest, AttachingNotifiesAtOnceAndAnEmptyQueryWritesNothing) {
    text.SetQueryBuilder(&builder);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(text.SQLText(), u"");
    // Attaching the same builder again is no change, so the count stays at 1.
    text.SetQueryBuilder(&builder);
    EXPECT_EQ(notified, 1);
}

TEST_F(SQLTextComponentTest, EveryChangeOfTheQueryReachesEachComponentInTheOrderTheyWereAttached) {
    TacSQLBuilderPlainText second;
    std::vector<int> order;
    text.SetQueryBuilder(&builder);
    second.SetQueryBuilder(&builder);
    // The builder's own handler pushes 0 and comes first, although both components were attached
    // before it was set.
    builder.OnSQLUpdated = [&](TacQueryBuilder&) { order.push_back(0); };
    text.OnSQLUpdated = [&](TacBaseSQLBuilder&) { order.push_back(1); };
    second.OnSQLUpdated = [&](TacBaseSQLBuilder&) { order.push_back(2); };
    builder.SetQueryText(u"SELECT a FROM t");
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(text.SQLText(), u"Select a\r\nFrom t");
    // The fixture's tear-down changes the query again, after order is gone.
    builder.OnSQLUpdated = nullptr;
    text.OnSQLUpdated = nullptr;
}

TEST_F(SQLTextComponentTest, EachComponentWritesTheQueryWithItsOwnOptions) {
    text.SetQueryBuilder(&builder);
    builder.SetQueryText(u"select customer_name, order_total from orders where order_total > 100 order by 1");
    TacSQLBuilderPlainText upper;
    upper.SetQueryBuilder(&builder);
    upper.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    upper.SetQuoteAllIdentifiers(true);
    // With a right margin of 0 no line is broken for its length; the breaks expected below come
    // from the main parts alone.
    upper.SetRightMargin(0);
    EXPECT_EQ(upper.SQLText(), u"SELECT \"customer_name\", \"order_total\"\r\nFROM \"orders\"\r\n"
                               u"WHERE \"order_total\" > 100\r\nORDER BY 1");
    upper.MainQueryFormat().SetMainPartsFromNewLine(false);
    EXPECT_EQ(upper.SQLText(),
              u"SELECT \"customer_name\", \"order_total\" FROM \"orders\" WHERE \"order_total\" > 100 ORDER BY 1");

    text.SetRightMargin(30);
    const std::u16string narrow = text.SQLText();
    EXPECT_NE(narrow.find(u"\r\n"), std::u16string::npos);
    // Walks line by line: after the last break find gives npos, min cuts it down to the size, and
    // start = size + 2 ends the loop. The limit of 30 leaves out the two characters of the break.
    for (std::size_t start = 0; start < narrow.size();) {
        const std::size_t end = std::min(narrow.find(u"\r\n", start), narrow.size());
        EXPECT_LE(end - start, 30u) << Utf16ToUtf8(narrow);
        start = end + 2;
    }
    // The builder's own text is not touched by either.
    EXPECT_EQ(builder.QueryText(), u"Select customer_name, order_total From orders Where order_total > 100 Order By 1");
}

TEST_F(SQLTextComponentTest, AnOptionChangeNotifiesOnceExceptWhileLoading) {
    text.SetQueryBuilder(&builder);
    notified = 0;
    text.SetRightMargin(40);
    EXPECT_EQ(notified, 1);
    text.SetRightMargin(40);
    EXPECT_EQ(notified, 1);
    // Two options change while Loading is set and notified stays 1; Loaded then reports both with
    // a single call, which makes it 2.
    text.Loading = true;
    text.SetKeywordFormat(TacKeywordFormat::akfLowerCase);
    text.SetRightMargin(50);
    EXPECT_EQ(notified, 1);
    text.Loaded();
    EXPECT_EQ(notified, 2);
}

TEST_F(SQLTextComponentTest, QuoteAllIdentifiersOffMeansQuotedWhereNeeded) {
    // Starting from icNone shows that switching off does not bring back the earlier setting:
    // icNone, then on, then off ends at icIfNeed.
    text.Builder().SetQuoteIdentifiers(TacIdentQuotation::icNone);
    text.SetQuoteAllIdentifiers(true);
    text.SetQuoteAllIdentifiers(false);
    EXPECT_EQ(text.Builder().QuoteIdentifiers(), TacIdentQuotation::icIfNeed);
}

TEST_F(SQLTextComponentTest, AssignTakesOverTheOtherComponentsOptions) {
    TacSQLBuilderPlainText other;
    other.SetRightMargin(33);
    other.SetKeywordFormat(TacKeywordFormat::akfLowerCase);
    other.SetParenthesizeSingleCriterion(true);
    text.Assign(other);
    EXPECT_EQ(text.RightMargin(), 33);
    EXPECT_EQ(text.KeywordFormat(), TacKeywordFormat::akfLowerCase);
    EXPECT_TRUE(text.ParenthesizeSingleCriterion());
}

TEST_F(SQLTextComponentTest, NodeEventsNameTheNodesAsTheyAreWritten) {
    text.SetQueryBuilder(&builder);
    builder.SetQueryText(u"SELECT a FROM t");
    int begun = 0, ended = 0;
    text.OnBeginBuildSQLForNode = [&](TacBaseSQLBuilder&, TastNode&) { ++begun; };
    text.OnEndBuildSQLForNode = [&](TacBaseSQLBuilder&, TastNode&) { ++ended; };
    text.SQLText();
    EXPECT_GT(begun, 0);
    EXPECT_EQ(begun, ended);
}

TEST(SQLTextComponentLifetimeTest, AfterItsQueryBuilderIsGoneTheTextIsEmptyAndNothingFires) {
    TacSQLBuilderPlainText text;
    int notified = 0;
    {
        TacUniversalSyntaxProvider universal;
        TacQueryBuilder builder(&universal);
        text.SetQueryBuilder(&builder);
        builder.SetQueryText(u"SELECT a FROM t");
        // Set after the query is loaded, so only what the builder's destruction might fire would
        // be counted.
        text.OnSQLUpdated = [&](TacBaseSQLBuilder&) { ++notified; };
    }
    EXPECT_EQ(text.QueryBuilder(), nullptr);
    EXPECT_EQ(text.SQLText(), u"");
    EXPECT_EQ(notified, 0);
}

TEST(SQLTextComponentLifetimeTest, AComponentGoneFirstLeavesTheBuildersList) {
    TacUniversalSyntaxProvider universal;
    TacQueryBuilder builder(&universal);
    int notified = 0;
    {
        // The builder outlives text, so the change of the query after this block would run into a
        // destroyed component had it stayed on the list.
        TacSQLBuilderPlainText text;
        text.SetQueryBuilder(&builder);
        text.OnSQLUpdated = [&](TacBaseSQLBuilder&) { ++notified; };
    }
    builder.SetQueryText(u"SELECT a FROM t");
    EXPECT_EQ(notified, 0);
}

} // namespace
} // namespace velmar::test

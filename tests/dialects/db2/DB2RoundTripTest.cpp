#include "DB2Cases.h"
#include "DB2Trees.h"

#include "dialects/RoundTrip.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Every clause the statement, block and FROM builders keep on the extenders, in the shapes they make.
const RoundTripText kTexts[] = {
    {u"WITH x (a, b) AS (SELECT a, b FROM t) SELECT DISTINCT a FROM x ORDER BY a DESC NULLS FIRST FOR UPDATE OF a, "
     u"x.b OPTIMIZE FOR 10 ROW WITH RS USE AND KEEP EXCLUSIVE LOCKS;"},
    {u"SELECT ALL a, b AS c, d e FROM t ORDER BY a FETCH FIRST 5 ROWS ONLY UNION ALL SELECT x = a, b, c FROM u "
     u"FETCH FIRST ROW ONLY EXCEPT SELECT * FROM v INTERSECT ALL SELECT t.* FROM t FOR FETCH ONLY WITH UR"},
    {u"(SELECT a FROM t UNION SELECT b FROM u) INTERSECT SELECT c FROM v FETCH FIRST 007 ROWS ONLY FOR READ ONLY "
     u"OPTIMIZE FOR 1 ROWS WITH CS"},
    {u"SELECT * FROM a CROSS JOIN b, c LEFT OUTER JOIN d ON x = 1 RIGHT JOIN e ON x = 1, f JOIN g JOIN h ON x = 1 "
     u"ON x = 1 FULL OUTER JOIN (i INNER JOIN j ON x = 1) ON x = 1"},
    {u"SELECT * FROM a CROSS JOIN b ON x = 1"},
    {u"SELECT * FROM (VALUES 1, 2) AS v (p), (VALUES (1, 2), (3, 4)) w (p, q), TABLE (f()) AS r, TABLE (g(1, 2)) s"},
    {u"SELECT * FROM ONLY (t) x, OUTER (s.u) AS y, t TABLESAMPLE SYSTEM (10) REPEATABLE (5), u x TABLESAMPLE "
     u"BERNOULLI (2)"},
    {u"SELECT * FROM LATERAL (SELECT * FROM u) AS x (p), TABLE (SELECT * FROM u) y, TABLE RETURN DATA UNTIL FEDERATED "
     u"SQLSTATE VALUE '01000' SQLCODE 100, 200, FEDERATED SQLSTATE N'x' WITHIN (SELECT * FROM u) z"},
    {u"SELECT * FROM WHERE x = 1"},
    {u"c AS x", TacParseEntry::SelectItem},
    {u"ONLY (t) x", TacParseEntry::FromObject},
};

// The texts above and every text the grammar cases read.
std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    for (const auto& cases :
         {std::span<const GrammarCase>(kDB2Statements), std::span<const GrammarCase>(kDB2Conditions),
          std::span<const GrammarCase>(kDB2Expressions), std::span<const GrammarCase>(kDB2Entries)})
        AddAcceptedTexts(texts, cases);
    return texts;
}

class DB2RoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    DB2Trees trees;
};

// Read, write, read the written text and write again: the second text is the first and the second tree is the
// first node by node, the clauses on the extenders included, for every text the grammar cases read.
TEST_P(DB2RoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DB2RoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

std::string Written(DB2Trees& trees, const std::u16string& text, TacIdentQuotation quotation) {
    const TastNodeHandle tree = trees.Parse(TacParseEntry::SelectStatement, text);
    TSQLBuilderFast builder;
    builder.SetQuoteIdentifiers(quotation);
    return Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(builder));
}

// The words that change what a statement returns come back where they stood: the select mode stays the mode when
// every name is quoted (in upper case, as DB2 folds unquoted names), ONLY and OUTER stay around their table, TABLE around a table function.
TEST(DB2WrittenTextTest, TheDB2WordsAreWrittenBack) {
    const struct {
        const char16_t* Text;
        TacIdentQuotation Quotation;
        const char* Written;
    } cases[] = {
        {u"SELECT DISTINCT c FROM t", TacIdentQuotation::icAll, "Select Distinct \"C\" From \"T\""},
        {u"SELECT ALL c, d FROM t", TacIdentQuotation::icAll, "Select All \"C\", \"D\" From \"T\""},
        {u"SELECT * FROM ONLY (t) x", TacIdentQuotation::icNone, "Select * From Only(t) x"},
        {u"SELECT * FROM OUTER (s.t)", TacIdentQuotation::icAll, "Select * From Outer(\"S\".\"T\")"},
        {u"SELECT * FROM TABLE (f(1)) r", TacIdentQuotation::icNone, "Select * From TABLE(f(1)) r"},
        {u"SELECT * FROM LATERAL (SELECT * FROM u) x", TacIdentQuotation::icNone,
         "Select * From Lateral (Select * From u) x"},
        {u"SELECT a FROM t WITH UR OPTIMIZE FOR 1 ROWS", TacIdentQuotation::icNone, nullptr},
        {u"SELECT a FROM t FOR READ ONLY OPTIMIZE FOR 01 ROW WITH UR", TacIdentQuotation::icNone,
         "Select a From t For Read Only Optimize For 01 Rows With UR"},
        // Kept as the grammar reads it: the cross join dies at ON, so a is aliased CROSS.
        {u"SELECT * FROM a CROSS JOIN b ON x = 1", TacIdentQuotation::icNone,
         "Select * From a CROSS Inner Join b On x = 1"},
    };
    DB2Trees trees;
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        if (c.Written == nullptr) {
            EXPECT_THROW(trees.Parse(TacParseEntry::SelectStatement, c.Text), Exception);
            continue;
        }
        EXPECT_EQ(Written(trees, c.Text, c.Quotation), c.Written);
    }
}

// Another dialect's provider drops every DB2 clause of a parsed tree; coming back does not restore them.
TEST(DB2WrittenTextTest, AnotherProviderDropsTheDB2Clauses) {
    DB2Trees trees;
    const TastNodeHandle tree = trees.Parse(
        TacParseEntry::SelectStatement,
        u"SELECT a FROM ONLY (t) x, u TABLESAMPLE SYSTEM (5), LATERAL (SELECT b FROM v) y ORDER BY a FETCH FIRST 3 "
        u"ROWS ONLY FOR READ ONLY OPTIMIZE FOR 3 ROWS WITH UR");
    TSQLBuilderFast builder;
    TacSQL92SyntaxProvider sql92;
    trees.Context.SetSyntaxProvider(&sql92);
    const char* common = "Select a From t x, u, (Select b From v) y Order By a";
    EXPECT_EQ(Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(builder)), common);
    trees.Context.SetSyntaxProvider(&trees.Provider);
    EXPECT_EQ(Utf16ToUtf8(NodeCast<TastNode>(*tree).GetSQLText(builder)), common);
}

} // namespace
} // namespace velmar::test

#include "MSSQLCases.h"
#include "MSSQLTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: every clause SQL Server adds, in the shapes the builders make of them.
const RoundTripText kTexts[] = {
    {u"WITH x (a, b) AS (SELECT a, b FROM t) SELECT DISTINCT TOP 10 PERCENT WITH TIES a INTO newtab FROM x "
     u"ORDER BY a DESC COMPUTE SUM(a), Count(b) BY a FOR XML AUTO, ELEMENTS OPTION (FAST 10);"},
    {u"SELECT ALL TOP (5) a, Total = a + b, 'x' = 1, b AS [y z] FROM t GROUP BY ALL a, b WITH CUBE HAVING COUNT(*) > "
     u"1"},
    {u"SELECT a FROM t GROUP BY a WITH ROLLUP FOR BROWSE"},
    {u"SELECT a FROM t AS x WITH (NOLOCK, INDEX(ix1, 2), INDEX = ix2), u WITH (TABLOCKX) "
     u"INNER HASH JOIN v ON v.a = u.a"},
    {u"SELECT name COLLATE Latin1_General_CI_AS, @@VERSION, @@rowcount + 1, @p, ?, :q, ~x, -a ^ b | c & d % 2 FROM t"},
    {u"SELECT CAST(x AS national char varying(20)), CAST(x AS DOUBLE PRECISION), CAST(x AS varchar(10)), "
     u"CONVERT(decimal(10, 2), x, 1), CAST(x AS NATIONAL TEXT), CAST(x AS BINARY VARYING(8)) FROM t"},
    {u"SELECT SUM(x) OVER (PARTITION BY a, b ORDER BY c DESC), ROW_NUMBER() OVER (), COUNT(*) OVER (ORDER BY a) FROM "
     u"t"},
    {u"SELECT DATEADD(day, 1, d), DATEDIFF(hour, a, b), LEFT(s, 2), NULLIF(a, b), COALESCE(a, b, c) FROM t"},
    {u"SELECT a FROM CONTAINSTABLE(t, *, 'x', 10) AS k (c1, c2), FREETEXTTABLE(t, c, N'y') f, "
     u"OPENQUERY(srv, 'select 1') q, f(1) AS g (h)"},
    {u"SELECT a FROM t WHERE CONTAINS(*, 'x') AND FREETEXT(t.c, N'y') AND a IS NOT NULL AND b NOT LIKE 'x' ESCAPE '!'"},
    {u"SELECT db..t.c, IDENTITYCOL, t.ROWGUIDCOL, srv.db.sch.t.c FROM srv.db..t"},
    {u"IS NULL OR > 5", TacParseEntry::SearchCondition, true},
};

std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    AddAcceptedTexts(texts, kMSSQLStatements);
    AddAcceptedTexts(texts, kMSSQLCriteria);
    for (const MSSQLVersionCase& c : kMSSQLVersionCases)
        if (c.Newer) texts.push_back({c.Text});
    return texts;
}

// A built-in function name is written in the provider's spelling (ROW_NUMBER as Row_Number, CAST called without AS
// as Cast).
bool ChangesTree(const char16_t* text) {
    const std::u16string_view view(text);
    return view.find(u"ROW_NUMBER()") != std::u16string_view::npos ||
           view.find(u"CAST(x)") != std::u16string_view::npos;
}

class MSSQLRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in brackets keep them where the case of a name counts.
    MSSQLRoundTripTest() { trees.Provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    MSSQLTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (the clauses in the extenders included), on the same entry. The layout that quotes every
// name is the main window's.
TEST_P(MSSQLRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t, ChangesTree(t.Text));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MSSQLRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

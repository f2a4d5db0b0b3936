#include "FirebirdCases.h"
#include "FirebirdTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: the shapes the builders make of every node family and Firebird's own clauses.
const RoundTripText kTexts[] = {
    {u"WITH RECURSIVE x (a, b) AS (SELECT a, b FROM t), y AS (SELECT 1 FROM t) SELECT a FROM x ORDER BY a FOR UPDATE"},
    {u"SELECT TRANSACTION tr FIRST 10 SKIP 20 DISTINCT a FROM t PLAN (t NATURAL) ORDER BY a DESC NULLS LAST"},
    {u"SELECT FIRST (1 + 2) a FROM t UNION ALL SELECT FIRST ? b FROM u union SELECT c FROM v FOR UPDATE OF t.a, b"},
    {u"SELECT a FROM t PLAN JOIN (a NATURAL, b INDEX (i1, i2), c ORDER i3 INDEX (i4))"},
    {u"SELECT a FROM t PLAN SORT MERGE (SORT (a NATURAL), SORT ((b NATURAL c NATURAL)))"},
    {u"SELECT a FROM a, b JOIN c ON x = y LEFT OUTER JOIN d ON 1 = 1 FULL JOIN e JOIN f ON p = 1 ON q = 2"},
    {u"SELECT a FROM (SELECT a FROM t) AS d, f(1, 'x') r, g() AS s, (a INNER JOIN b ON 1 = 1)"},
    {u"SELECT a FROM t WHERE a NOT CONTAINING 'x' AND a STARTING WITH 'y' AND a NOT STARTING 'z'"},
    {u"SELECT a FROM t WHERE a IS NOT DISTINCT FROM b AND a SIMILAR TO 'x%' ESCAPE '#' AND SINGULAR (SELECT 1 FROM u)"},
    {u"SELECT a || b, a - b - c, -a * b, ~ a FROM t WHERE a <> b AND a != b AND a !< b AND a !> b"},
    {u"SELECT IIF(a > 1, 'x', 'y'), EXTRACT(YEAR FROM d), DATEADD(5 DAY TO d), DATEADD(DAY, 5, d), "
     u"DATEDIFF(HOUR FROM a TO b), DATEDIFF(MINUTE, a, b), OVERLAY(s PLACING 'x' FROM 2 FOR 1), "
     u"POSITION('a' IN s), POSITION('a', s, 3), SUBSTRING(s FROM 2 FOR 3) FROM t"},
    {u"SELECT CAST(x AS DOUBLE PRECISION), CAST(x AS NUMERIC(10, 2)), CAST(x AS BLOB), "
     u"CAST(x AS NATIONAL CHARACTER VARYING(5)), CAST(x AS NCHAR VARYING), CAST(x AS my_domain) FROM t"},
    {u"SELECT 1, 1.5, 0x1F, x'41', q'{a'b}', NULL, USER, RDB$DB_KEY, DATE '2001-01-01', TIMESTAMP '2001-01-01 10:00', "
     u"CURRENT_DATE, CURRENT_TIMESTAMP FROM t"},
    {u"SELECT ?, ?p, :p, @\"a b\", \"My Col\", count, COUNT(*), SUM(DISTINCT a) FROM t"},
    {u"SELECT a 'Total', b AS x'41' FROM t"},
    {u"= TRUE", TacParseEntry::SearchCondition, true},
    {u"NOT CONTAINING 'x' OR STARTING 'y'", TacParseEntry::SearchCondition, true},
};

std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    AddAcceptedTexts(texts, kFirebirdStatements);
    AddAcceptedTexts(texts, kFirebirdCriteria);
    for (const FirebirdVersionCase& c : kFirebirdVersionCases) texts.push_back({c.Text});
    return texts;
}

// Texts that read back to another tree, as the builders and writers intend: a function named IIF whose first
// argument is no condition is written as IIF, which reads back as the IIF expression where it can; a procedure
// without arguments is written without brackets and reads back as a table.
bool ChangesTree(const char16_t* text) {
    for (const char16_t* changing :
         {u"SELECT IIF(a, 'x', 'y') FROM t", u"SELECT a FROM f(1, 'x') AS r, g() s",
          u"SELECT a FROM (SELECT a FROM t) AS d, f(1, 'x') r, g() AS s, (a INNER JOIN b ON 1 = 1)"})
        if (std::u16string_view(text) == changing) return true;
    return false;
}

class FirebirdRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    FirebirdTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (the clauses in the extenders included), on the same entry.
TEST_P(FirebirdRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t, ChangesTree(t.Text));
}

INSTANTIATE_TEST_SUITE_P(Layouts, FirebirdRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

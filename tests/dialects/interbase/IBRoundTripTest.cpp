#include "IBCases.h"
#include "IBTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: the shapes the builders make of every node family and InterBase's own clauses.
const RoundTripText kTexts[] = {
    {u"SELECT TRANSACTION T1 FIRST 5 SKIP 10 DISTINCT a FROM t"},
    {u"SELECT FIRST ? SKIP (1 + 2) ALL a FROM t"},
    {u"SELECT a FROM t UNION ALL SELECT b FROM u union SELECT c FROM v ORDER BY 1 DESC, 2 ASC"},
    {u"SELECT a FROM t FOR UPDATE"},
    {u"SELECT a FROM t ORDER BY a FOR UPDATE OF a, t.b;"},
    {u"SELECT a FROM A, B WHERE A.x = B.x GROUP BY a HAVING COUNT(*) > 1 "
     u"PLAN SORT MERGE (SORT (A NATURAL), JOIN (B INDEX (IX1, IX2), C ORDER IX3)) ORDER BY a"},
    {u"SELECT a FROM A PLAN MERGE (A NATURAL, B NATURAL)"},
    {u"SELECT a FROM A PLAN (A NATURAL)"},
    {u"SELECT a FROM a JOIN b ON a.x = b.x INNER JOIN c ON c.x = a.x LEFT JOIN d ON 1 = 1 "
     u"RIGHT OUTER JOIN e ON 2 = 2 FULL JOIN f ON 3 = 3"},
    {u"SELECT a FROM a JOIN b JOIN c ON c1 = 1 ON c2 = 2, (d JOIN e ON p = 1)"},
    {u"SELECT a FROM p(1, 'x') AS x, q() y"},
    {u"SELECT t.*, 2 z, 3 AS \"w\", 4 'x', 5 AS 'y', count, max, sum FROM t"},
    {u"SELECT a FROM t WHERE a CONTAINING 'x' AND b NOT CONTAINING 'y' AND c STARTING 'z' "
     u"AND d STARTING WITH 'w' AND e NOT STARTING WITH 'v' AND f NOT STARTING 'u'"},
    {u"SELECT a FROM t WHERE EXISTS (SELECT b FROM u) OR SINGULAR (SELECT c FROM v WHERE v.a = t.a)"},
    {u"SELECT a FROM t WHERE a = ANY (SELECT b FROM u) AND a > ALL (SELECT b FROM u) AND a <> SOME (SELECT b FROM u)"},
    {u"SELECT a FROM t WHERE a != 1 AND a !< 2 AND a !> 3 AND a <= 4 AND a >= 5 AND a < 6 AND a > 7"},
    {u"SELECT a - b - c, a + b * c, (a + b) * c, -1, - -a, +a, ~ a, a || b || c, a / b FROM t"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), count(ALL b), avg(c), myfunc(a), s.f(), SUM() FROM t"},
    {u"SELECT 1, 1.5, 0x1F, 'it''s', NULL, USER, RDB$DB_KEY, CURRENT_DATE, current_time, CURRENT_TIMESTAMP "
     u"FROM t"},
    {u"SELECT ?, ?3, :p, :3, :\"q\" FROM t"},
    {u"SELECT CAST(a AS numeric(10, 2)), CAST(a AS decimal), CAST(a AS varchar(20)), CAST(a AS char varying(3)), "
     u"CAST(a AS character), CAST(a AS nchar varying (2)), CAST(a AS national character(4)), "
     u"CAST(a AS double precision), CAST(a AS smallint), CAST(a AS integer), CAST(a AS float), CAST(a AS date), "
     u"CAST(a AS time), CAST(a AS timestamp), CAST(a AS blob), CAST(a AS my_domain), CAST(a AS s.d) FROM t"},
    {u"SELECT (SELECT MAX(b) FROM u WHERE u.a = t.a) FROM t"},
    {u"SELECT FROM t"},
    {u"SELECT a FROM WHERE a = 1"},
    {u"(a JOIN b ON p = 1)", TacParseEntry::FromObject},
    {u"t AS x", TacParseEntry::FromObject},
    {u"> 5", TacParseEntry::SearchCondition, true},
    {u"= TRUE OR = FALSE OR IS NULL", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%' AND BETWEEN 1 AND 2 AND NOT IN (1) AND CONTAINING 'x' AND STARTING WITH 'y'",
     TacParseEntry::SearchCondition, true},
    {u"\"a\"\"\"", TacParseEntry::Identifier},
};

std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    AddAcceptedTexts(texts, kIBStatements);
    for (const GrammarCase& c : kIBExpressions)
        if (c.Accepted) texts.push_back({c.Text, TacParseEntry::Expression});
    for (const GrammarCase& c : kIBConditions)
        if (c.Accepted) texts.push_back({c.Text, TacParseEntry::SearchCondition, c.Modes == Mode::CriteriaOnly});
    return texts;
}

// Texts that read back to another tree, as the builders and writers intend; the text of that tree is the fixed
// point. An aggregate's name is written in the provider's spelling; an aggregate without arguments is the node of
// count(*); a procedure without arguments is written without brackets and reads back as a table.
bool ChangesTree(const char16_t* text) {
    for (const char16_t* changing :
         {u"COUNT(DISTINCT)",
          u"SELECT COUNT(*), COUNT(DISTINCT a), count(ALL b), avg(c), myfunc(a), s.f(), SUM() "
          u"FROM t",
          u"SELECT a FROM p(1, 'x') AS x, q() y", u"SELECT a FROM P()"})
        if (std::u16string_view(text) == changing) return true;
    return false;
}

class IBRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in quotes keep them where the case of a name counts.
    IBRoundTripTest() { trees.Provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    IBTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (the InterBase clauses in the extenders included), on the same entry.
TEST_P(IBRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t, ChangesTree(t.Text));
}

INSTANTIATE_TEST_SUITE_P(Layouts, IBRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

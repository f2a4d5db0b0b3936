#include "MySQLCases.h"
#include "MySQLTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases and the main road: MySQL's own clauses and the forms no server runs here.
const RoundTripText kTexts[] = {
    {u"SELECT a INTO OUTFILE '/tmp/out.txt' FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"' ESCAPED BY '\\\\' "
     u"LINES STARTING BY '>' TERMINATED BY '\\n' FROM t WHERE a = 1"},
    {u"SELECT a INTO OUTFILE 'x' FIELDS LINES FROM t"},
    {u"SELECT SQL_SMALL_RESULT SQL_BIG_RESULT SQL_BUFFER_RESULT SQL_CACHE STRAIGHT_JOIN a INTO DUMPFILE 'out.bin'"},
    {u"SELECT a FROM t GROUP BY a, b WITH ROLLUP HAVING a > 1 ORDER BY a LIMIT 5 PROCEDURE ANALYSE(10, 2000) FOR "
     u"UPDATE"},
    {u"SELECT a FROM t ORDER BY a LIMIT 1 UNION SELECT b FROM u LIMIT 2, 3 union all (SELECT c FROM v) UNION "
     u"((SELECT d FROM w) UNION SELECT e FROM x)"},
    {u"SELECT a FROM t1 JOIN t2 JOIN t3 ON c2 ON c1 RIGHT JOIN (t4, t5 CROSS JOIN t6) ON c3, (SELECT 1) AS q, "
     u"db.f() g, .t7"},
    {u"SELECT _latin1'x' COLLATE latin1_bin AS 'y', `a``b`, \"s\", db.t.*, .t.c, ? + :p + @v FROM t"},
    {u"SELECT f_version, F_Rowcount, current_user, localtimestamp(), {ts '2001-01-01 00:00:00'} FROM t"},
    {u"SELECT CAST(a AS national char varying(5)), CAST(a AS double precision), CAST(a AS ENUM('x', 'y')), "
     u"CAST(a AS SET('p')), CAST(a AS BIT(1)), CAST(a AS numeric(8)), CAST(a AS MultiPolygon), CAST(a AS db.t) FROM t"},
    {u"SELECT EXTRACT(TIMEZONE_HOUR FROM d), EXTRACT(second FROM d), d - INTERVAL (1 + 1) year_month FROM t"},
    {u"SELECT a FROM t WHERE a !> 1 AND b !< 2 AND c != 3 AND NOT NOT d"},
    {u"(t1 JOIN t2 ON c)", TacParseEntry::FromObject},
    {u"(SELECT a FROM t LIMIT 1) AS q", TacParseEntry::FromObject},
    {u"db.f(1) x", TacParseEntry::FromObject},
    {u"t.*", TacParseEntry::SelectItem},
    {u"a + 1 AS `b c`", TacParseEntry::SelectItem},
    {u".t", TacParseEntry::DatabaseObject},
    {u"db.t", TacParseEntry::DatabaseObject},
    {u"`a``b`", TacParseEntry::Identifier},
    {u"count", TacParseEntry::Identifier},
    {u"a = 1 OR b = 2", TacParseEntry::SearchCondition},
};

std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    for (const char16_t* text : kMySQLMainRoadTexts) texts.push_back({text});
    for (const MySQLCase& c : kMySQLStatements)
        if (c.Grammar.Accepted) texts.push_back({c.Grammar.Text});
    // An expression without its left operand is read as a criteria cell's condition.
    for (const MySQLCase& c : kMySQLExpressions) {
        if (!c.Grammar.Accepted) continue;
        const bool criteria = c.Grammar.Modes == Mode::CriteriaOnly;
        texts.push_back(
            {c.Grammar.Text, criteria ? TacParseEntry::SearchCondition : TacParseEntry::Expression, criteria});
    }
    return texts;
}

// Texts that read back to another tree, as the builders and writers intend; the text of that tree is the
// fixed point. A built-in function name is written in the provider's spelling.
bool ChangesTree(const char16_t* text) { return std::u16string_view(text) == u"CAST(a)"; }

class MySQLRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in quotes keep them where the case of a name counts.
    MySQLRoundTripTest() { trees.Provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    MySQLTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (the clauses in the extenders included), on the same entry.
TEST_P(MySQLRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t, ChangesTree(t.Text));
}

INSTANTIATE_TEST_SUITE_P(Layouts, MySQLRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

#include "PGSQLCases.h"
#include "PGSQLTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: the dialect's own clauses and nodes.
const RoundTripText kTexts[] = {
    {u"SELECT a INTO TEMP TABLE s.\"New T\" FROM t LIMIT 1"},
    {u"SELECT a INTO n FROM t UNION SELECT b FROM u OFFSET 2"},
    {u"SELECT $1, a[1], a[1:2][3], ?, :p FROM t;"},
    {u"(SELECT 1 UNION SELECT 2) INTERSECT (SELECT 3 EXCEPT ALL (SELECT 4 UNION ALL SELECT 5)) ORDER BY 1"},
    {u"SELECT * FROM a JOIN b LEFT JOIN c JOIN d ON x ON y CROSS JOIN e ON z, f"},
    {u"SELECT a ! !, - b ! ! ! FROM t"},
    {u"SELECT a ! , b OPERATOR(s.===) c, OPERATOR(~) d, a ISNULL NOTNULL, a IS NOT NULL IS TRUE, b IS FALSE IS "
     u"UNKNOWN FROM t"},
    {u"SELECT CAST(a AS TIME(3) WITH TIME ZONE), a::character varying(20)::BINARY VARYING(8), a::s.t, a::int[1] "
     u"FROM t"},
    {u"SELECT INTERVAL -'1' DAY, INTERVAL '1' SECOND(2, 3), INTERVAL '1' HOUR(2) TO MINUTE, EXTRACT(TIMEZONE_HOUR "
     u"FROM t), bit_length(s), (a).b.c FROM t"},
    {u"(SELECT a FROM t LIMIT 1) q", TacParseEntry::FromObject},
    {u"s.t AS x", TacParseEntry::FromObject},
    {u"a + 1 = b", TacParseEntry::Expression},
    {u"@ a < 2 AND @ (a < 2) AND (@ a) + 1 = @ a + 1 AND a * ~ ~ 5 <> - @ a ^ 2", TacParseEntry::Expression},
    {u"a = ANY (SELECT b FROM t) OR a < ALL (x) OR a + SOME (y) > 1", TacParseEntry::Expression},
    {u"\"a\"\"b\"", TacParseEntry::Identifier},
};

std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    for (const char16_t* text : kPGSQLMainRoadTexts) texts.push_back({text});
    for (const std::span<const PGSQLCase> table :
         {std::span<const PGSQLCase>(kPGSQLStatements), std::span<const PGSQLCase>(kPGSQLConditions)})
        for (const PGSQLCase& c : table)
            if (c.Case.Accepted) texts.push_back({c.Case.Text, c.Case.Entry, c.Case.Modes == Mode::CriteriaOnly});
    return texts;
}

class PGSQLRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    PGSQLTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (LIMIT, OFFSET and INTO in the extenders included), on the same entry.
TEST_P(PGSQLRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PGSQLRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

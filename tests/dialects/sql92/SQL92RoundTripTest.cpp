/*
 * Checks that SQL written from a tree parses back to the same tree, in every layout of kLayouts.
 * The texts come from a hand-written table of shapes and from the grammar case tables of the
 * dialect, joined into one list. Each layout is one instance of a parameterised test, which sends
 * the whole list through a single context whose provider treats names as case-sensitive. A table
 * row may name the grammar entry to parse from and, for conditions without a left operand, such as
 * > 5, set a flag as well.
 */
#include "SQL92Cases.h"
#include "SQL92Trees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: the shapes the builders make of queries, clauses, names, conditions,
// expressions, functions and types.
const RoundTripText kTexts[] = {
    {u"SELECT a FROM t UNION ALL SELECT b FROM u EXCEPT SELECT c FROM v"},
    {u"SELECT a FROM t union SELECT b FROM u INTERSECT ALL SELECT c FROM v"},
    {u"SELECT a FROM t UNION (SELECT b FROM u UNION SELECT c FROM v)"},
    {u"(SELECT a FROM t) UNION ((SELECT b FROM u)) ORDER BY 1 DESC"},
    {u"SELECT * FROM t ORDER BY a DESC, b ASC, c"},
    {u"SELECT x.*, y = 1, 2 z, 3 AS \"w\", 4 'x', 5 AS 'y' FROM t"},
    {u"SELECT ALL a FROM t"},
    {u"SELECT DISTINCT a, b FROM t GROUP BY a, b HAVING COUNT(*) > 1"},
    {u"SELECT a FROM a, b CROSS JOIN c"},
    {u"SELECT a FROM a LEFT JOIN b ON a.x = b.x RIGHT OUTER JOIN c ON c.y = b.y FULL JOIN d ON d.z = c.z"},
    {u"SELECT a FROM a INNER JOIN b ON a.x = b.x JOIN c ON c.x = a.x"},
    {u"SELECT a FROM a JOIN b JOIN c ON p = 1 ON q = 2"},
    {u"SELECT a FROM a LEFT JOIN b CROSS JOIN c, d ON p = 1"},
    {u"SELECT a FROM (a JOIN b ON p = 1)"},
    {u"SELECT a FROM ((a JOIN b ON p = 1) JOIN c ON q = 2), d"},
    {u"SELECT a FROM (SELECT 1 FROM t) q, (SELECT 2 FROM u) AS r"},
    {u"SELECT a FROM f() x, s.g(1, 'a') AS y, h(2)"},
    {u"SELECT a FROM w.x.y.z AS v, \"s\".\"t\", \"odd \"\"name\"\"\".t2 o"},
    {u"SELECT \"select\", \"from\" FROM \"where\""},
    {u"SELECT count, max, sum FROM avg"},
    {u"SELECT a FROM t WHERE a = 1 AND b = 2 AND c = 3 OR d = 4 OR NOT e = 5"},
    {u"SELECT a FROM t WHERE (a = 1 OR b = 2) AND c = 3"},
    {u"SELECT a FROM t WHERE NOT NOT a = 1"},
    {u"SELECT a - b - c, a + b * c, (a + b) * c, -1, - -a, +a, ~ a, - ~b, a || b, a % b / c FROM t"},
    {u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 2 AND b BETWEEN c AND d"},
    {u"SELECT a FROM t WHERE a NOT IN (1, 2) AND a IN (SELECT b FROM t) AND a NOT IN (SELECT c FROM u)"},
    {u"SELECT a FROM t WHERE a LIKE 'x%' ESCAPE '\\' AND b NOT LIKE 'y'"},
    {u"SELECT a FROM t WHERE a >= ANY (SELECT b FROM t) AND a < SOME (SELECT b FROM t) AND a <> ALL (SELECT c FROM u)"},
    {u"SELECT a FROM t WHERE a != b AND a !< b AND a !> b AND a <= b"},
    {u"SELECT a FROM t WHERE a IS NULL AND b IS NOT NULL AND EXISTS (SELECT 1 FROM u)"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), count(ALL b), avg(c), f(DISTINCT a), myfunc(a), s.f(), upper(a) FROM t"},
    {u"SELECT current_date, current_time, current_timestamp, current_user, session_user, system_user, NULL FROM t"},
    {u"SELECT current_timestamp(), current_date(), char_length(a), position(a), nullif(a, b), coalesce(a, b, c) "
     u"FROM t"},
    {u"SELECT 1, 1.5, .5e3, 0x1F, 'it''s', {d '2001-01-01'} FROM t"},
    {u"SELECT ?, ?3, :p, :3 FROM t"},
    {u"SELECT CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END, CASE WHEN a = 1 OR b = 2 THEN 1 END FROM t"},
    {u"SELECT CAST(a AS numeric(10,2)), CAST(a AS float(8)), CAST(a AS INTERVAL DAY TO SECOND(3)), "
     u"CAST(a AS int), CAST(a AS double precision), CAST(a AS national char varying(3)), CAST(a AS nchar), "
     u"CAST(a AS bit varying(2)), CAST(a AS dec), CAST(a AS time(2) with time zone), CAST(a AS timestamp), "
     u"CAST(a AS interval year(2) to month), CAST(a AS interval second(2, 3)), CAST(a AS interval minute(1)), "
     u"CAST(a AS date), CAST(a AS smallint), CAST(a AS real), CAST(a AS varchar(9)), CAST(a AS s.t) FROM t"},
    {u"SELECT EXTRACT(year FROM d), EXTRACT(timezone_hour FROM d), EXTRACT(SECOND FROM d + 1) FROM t"},
    {u"SELECT SUBSTRING(s FROM 1 FOR 2), SUBSTRING(s FROM a + 1), SUBSTRING(s, 1, 2) FROM t"},
    {u"SELECT (SELECT MAX(b) FROM u WHERE u.a = t.a) FROM t"},
    {u"SELECT a FROM t WHERE a = 1;"},
    {u"(a)", TacParseEntry::FromObject},
    {u"(a JOIN b ON p = 1)", TacParseEntry::FromObject},
    {u"((a LEFT OUTER JOIN b ON p = 1), c CROSS JOIN d)", TacParseEntry::FromObject},
    {u"(a JOIN b JOIN c ON p = 1 ON q = 2)", TacParseEntry::FromObject},
    {u"(((SELECT a FROM t) q JOIN f(1) AS g ON p = 1))", TacParseEntry::FromObject},
    {u"s.t AS x", TacParseEntry::FromObject},
    {u"> 5", TacParseEntry::SearchCondition, true},
    {u"= TRUE", TacParseEntry::SearchCondition, true},
    {u"= FALSE OR IS NULL", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%' AND NOT BETWEEN 1 AND 2 AND NOT IN (1)", TacParseEntry::SearchCondition, true},
    {u"\"odd \"\"name\"\"\"", TacParseEntry::Identifier},
    {u"\"a\"\"\"", TacParseEntry::Identifier},
};

// Builds a new list on each call, so the const table stays untouched while the texts of the
// grammar tables are appended after it. An accepted text added to kSQL92Statements or kSQL92Parts
// is thus also tried here without a row in kTexts.
std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    AddAcceptedTexts(texts, kSQL92Statements);
    AddAcceptedTexts(texts, kSQL92Parts);
    return texts;
}

// gtest makes a new fixture for each test instance, so each layout starts from a fresh context and
// provider.
class SQL92RoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in quotes keep them where the case of a name counts.
    SQL92RoundTripTest() { trees.Provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    // As a member it is built before the constructor body runs, which is why that body can already
    // set the provider's case rule.
    SQL92Trees trees;
};

TEST_P(SQL92RoundTripTest, WrittenTextReadsBackToTheSameTree) {
    // The list is a temporary that lives until the loop ends, so the references into it stay
    // valid. The texts share one context, so whatever a parse leaves in it is still there for the
    // next text.
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t);
}

// A layout added to kLayouts gets its own test without a change here. gtest needs the names from
// LayoutTestName to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Layouts, SQL92RoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

#include "SQLiteCases.h"
#include "SQLiteTrees.h"

#include "dialects/RoundTrip.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: the shapes the builders make of every node family and SQLite's own clauses.
const RoundTripText kTexts[] = {
    {u"SELECT a FROM t UNION ALL SELECT b FROM u EXCEPT SELECT c FROM v intersect SELECT d FROM w ORDER BY 1"},
    {u"SELECT a FROM t ORDER BY a COLLATE NOCASE DESC, b COLLATE [binary] ASC, c LIMIT 10 OFFSET 20"},
    {u"SELECT a FROM t LIMIT 20, 10"},
    {u"SELECT a FROM t LIMIT 5;"},
    {u"SELECT a FROM (SELECT b FROM u ORDER BY b COLLATE rtrim LIMIT 3) AS x WHERE a IN (SELECT c FROM v LIMIT 1)"},
    {u"SELECT x.*, main.t.*, 2 z, 3 AS \"w\", 4 'x', 5 AS 'y', [odd]] name] FROM t"},
    {u"SELECT ALL a FROM t"},
    {u"SELECT DISTINCT a, b FROM t GROUP BY a, b HAVING COUNT(*) > 1"},
    {u"SELECT a FROM a, b CROSS JOIN c LEFT JOIN d ON d.x = c.x RIGHT OUTER JOIN e ON 1 FULL JOIN f ON 2"},
    {u"SELECT a FROM a INNER JOIN b ON a.x = b.x JOIN c ON c.x = a.x"},
    {u"SELECT a FROM (a JOIN b ON p = 1), ((c LEFT JOIN d ON q = 2))"},
    {u"SELECT a FROM f() x, main.g(1, 'a') AS y, h(2)"},
    {u"SELECT a FROM main.t AS v, temp.\"u\", \"Other Db\".\"odd \"\"name\"\"\" o, [my db].[t 2]"},
    {u"SELECT count, max, sum, date, time, datetime, glob, like FROM avg"},
    {u"SELECT a FROM t WHERE a = 1 AND b == 2 AND c <> 3 OR d != 4 OR NOT e = 5"},
    {u"SELECT a FROM t WHERE (a = 1 OR b = 2) AND NOT NOT c < 3 AND d <= 4 AND e > 5 AND f >= 6"},
    {u"SELECT a - b - c, a + b * c, (a + b) * c, -1, - -a, +a, ~ a, !b, a || b || c, a % b / c, a & b | c, "
     u"a << 2 >> 1 FROM t"},
    {u"SELECT a FROM t WHERE a < b < c AND a = b = c AND a = b IS NULL"},
    {u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 2 AND b BETWEEN c AND d"},
    {u"SELECT a FROM t WHERE a NOT IN (1, 2) AND a IN (SELECT b FROM t) AND a IN (t) AND a NOT IN (1) IN (2)"},
    {u"SELECT a FROM t WHERE a LIKE 'x%' ESCAPE '\\' AND b NOT LIKE 'y' AND c GLOB 'a*' AND d NOT GLOB '?' "
     u"AND e REGEXP 'z' AND f NOT MATCH 'w'"},
    {u"SELECT a FROM t WHERE a IS NULL AND b IS NOT NULL AND c ISNULL AND d NOTNULL AND EXISTS (SELECT 1 FROM u)"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), count(ALL b), avg(c), total(d), group_concat(e, ','), myfunc(a), "
     u"main.f() FROM t"},
    {u"SELECT lower(DISTINCT a), upper(a), random() FROM t"},
    {u"SELECT 1, 1.5, .5e3, 0x1F, 'it''s', NULL, {d '2001-01-01'} FROM t"},
    {u"SELECT ?, ?3, :p, :3, $name, @p, $a::b(c) FROM t"},
    {u"SELECT `a``b`, `t`.`c`, TRUE, false FROM `main`.`t` AS `t`"},
    {u"SELECT * FROM (VALUES (1, 'a'), (2, NULL)) AS v WHERE column1 IN (VALUES (1)) UNION ALL VALUES (3, 'c')"},
    {u"SELECT rowid, oid, _rowid_, t.rowid, main.t.c FROM t"},
    {u"SELECT CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END, CASE WHEN a = 1 OR b = 2 THEN 1 END FROM t"},
    {u"SELECT CAST(a AS numeric(10, 2)), CAST(a AS decimal), CAST(a AS varchar(20)), CAST(a AS char varying(3)), "
     u"CAST(a AS character), CAST(a AS bit varying(2)), CAST(a AS varbit), CAST(a AS double precision), "
     u"CAST(a AS timestamp(3) without time zone), CAST(a AS time with time zone), CAST(a AS timestamp), "
     u"CAST(a AS binary varying), CAST(a AS nvarchar(5)), CAST(a AS bigint), "
     u"CAST(a AS cidr), CAST(a AS int8), CAST(a AS text), CAST(a AS date), CAST(a AS my.type), CAST(a AS), "
     u"CAST(a AS (10)) FROM t"},
    {u"SELECT (SELECT MAX(b) FROM u WHERE u.a = t.a) FROM t"},
    {u"SELECT"},
    {u"SELECT a FROM WHERE a = 1"},
    {u"(a JOIN b ON p = 1)", TacParseEntry::FromObject},
    {u"(SELECT a FROM t LIMIT 1) q", TacParseEntry::FromObject},
    {u"main.t AS x", TacParseEntry::FromObject},
    {u"> 5", TacParseEntry::SearchCondition, true},
    {u"= 5 OR IS NULL OR ISNULL OR NOTNULL", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%' AND NOT GLOB 'b' AND BETWEEN 1 AND 2 AND NOT IN (1)", TacParseEntry::SearchCondition, true},
    {u"[odd]] name]", TacParseEntry::Identifier},
    {u"\"a\"\"\"", TacParseEntry::Identifier},
};

std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    AddAcceptedTexts(texts, kSQLiteStatements);
    // An expression without its left operand is read as a criteria cell's condition.
    for (const GrammarCase& c : kSQLiteExpressions)
        if (c.Accepted)
            texts.push_back({c.Text,
                             c.Modes == Mode::CriteriaOnly ? TacParseEntry::SearchCondition : TacParseEntry::Expression,
                             c.Modes == Mode::CriteriaOnly});
    return texts;
}

// Texts that read back to another tree, as the builders and writers intend; the text of that tree is the
// fixed point. A built-in function name is written in the provider's spelling (also where every name is
// quoted); an aggregate without arguments is the node of count(*); INTERVAL FLOAT is kept as two words
// written together, which SQLite takes for the same type (a name holding FLOA).
bool ChangesTree(const char16_t* text) {
    for (const char16_t* changing : {u"SELECT lower(DISTINCT a), upper(a), random() FROM t", u"random()", u"count(ALL)",
                                     u"count(DISTINCT)", u"CAST(x AS INTERVAL FLOAT)"})
        if (std::u16string_view(text) == changing) return true;
    return false;
}

class SQLiteRoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in quotes keep them where the case of a name counts.
    SQLiteRoundTripTest() { trees.Provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    SQLiteTrees trees;
};

// Read, write, read the written text and write again: the second text is the first, the second tree is the
// first node by node (the LIMIT and COLLATE clauses in the extenders included), on the same entry.
TEST_P(SQLiteRoundTripTest, WrittenTextReadsBackToTheSameTree) {
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t, ChangesTree(t.Text));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SQLiteRoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

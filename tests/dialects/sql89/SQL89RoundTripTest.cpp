/*
 * Checks that SQL-89 text keeps its meaning when it is parsed and written again. Under each
 * layout, the texts listed here and those taken from the grammar cases go through CheckRoundTrip.
 * A smaller list that SQLite can run is also executed before and after the trip, which tests the
 * meaning without relying on this program's own parser. Two further tests compare the exact output
 * of the printers for literals and for value words.
 */
#include "SQL89Cases.h"
#include "SQL89Trees.h"

#include "dialects/PrintedTexts.h"
#include "dialects/RoundTrip.h"
#include "sql/SQLiteMemory.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: the shapes the builders make of queries, clauses, names, conditions,
// expressions, functions and types.
const RoundTripText kTexts[] = {
    {u"SELECT a FROM t UNION ALL SELECT b FROM u EXCEPT SELECT c FROM v"},
    {u"SELECT a FROM t union SELECT b FROM u INTERSECT ALL SELECT c FROM v"},
    {u"(SELECT a FROM t) UNION ((SELECT b FROM u)) ORDER BY 1 DESC"},
    {u"SELECT * FROM t ORDER BY a DESC, b ASC, c"},
    {u"SELECT x.*, y = 1, 2 z, 3 AS \"w\", 4 'x', 5 AS 'y' FROM t"},
    {u"SELECT DISTINCT a, b FROM t GROUP BY a, b HAVING COUNT(*) > 1"},
    {u"SELECT a FROM a, (b, (c, d)), (SELECT 1 FROM t) q, f() x, s.g(1, 'a') AS y"},
    {u"SELECT a FROM w.x.y.z AS v, \"s\".\"t\", \"odd \"\"name\"\"\".t2 o"},
    {u"SELECT count, max, sum, name, type, row-count, MESSAGE-TEXT, c, data FROM avg"},
    {u"SELECT a FROM t WHERE a = 1 AND b = 2 AND c = 3 OR d = 4 OR NOT e = 5"},
    {u"SELECT a FROM t WHERE (a = 1 OR b = 2) AND NOT NOT c = 3"},
    {u"SELECT a - b - c, a + b * c, (a + b) * c, -1, - -a, +a, ~ a, a || b, a % b / c FROM t"},
    {u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 2 AND a NOT IN (1, 2) AND a IN (SELECT b FROM t)"},
    {u"SELECT a FROM t WHERE a LIKE 'x%' ESCAPE '\\' AND b NOT LIKE 'y' AND a IS NOT NULL"},
    {u"SELECT a FROM t WHERE a >= ANY (SELECT b FROM t) AND a < SOME (SELECT b FROM t) AND a <> ALL (SELECT c FROM u)"},
    {u"SELECT a FROM t WHERE a != b AND a !< b AND a !> b AND EXISTS (SELECT 1 FROM u)"},
    {u"SELECT COUNT(*), COUNT(DISTINCT a), count(ALL b), SUM(), myagg(DISTINCT a), myfunc(ALL a), s.f() FROM t"},
    {u"SELECT current_timestamp, current_user, session_user, system_user, NULL, 1.5, .5e3, 0x1F, {d '2001-01-01'}"},
    {u"SELECT ?, ?3, :p, :3 FROM t"},
    {u"SELECT CASE a WHEN 1 THEN 'x' ELSE 'z' END, CASE WHEN a = 1 OR b = 2 THEN 1 END FROM t"},
    {u"SELECT CAST(a AS numeric(10,2)), CAST(a AS dec), CAST(a AS float(8)), CAST(a AS double precision), "
     u"CAST(a AS character(3)), CAST(a AS int), CAST(a AS s.t) FROM t"},
    {u"> 5", TacParseEntry::SearchCondition, true},
    {u"= TRUE", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%' AND NOT BETWEEN 1 AND 2 AND NOT IN (1) OR IS NULL", TacParseEntry::SearchCondition, true},
    {u"\"odd \"\"name\"\"\"", TacParseEntry::Identifier},
};

// Starts from the texts above and adds those taken from the two grammar tables, so a case added
// for the grammar can be tried in the round trip without being repeated here.
std::vector<RoundTripText> AllTexts() {
    std::vector<RoundTripText> texts(std::begin(kTexts), std::end(kTexts));
    AddAcceptedTexts(texts, kSQL89Statements);
    AddAcceptedTexts(texts, kSQL89Parts);
    return texts;
}

// Texts that SQLite runs as they are and as this dialect writes them back.
const char16_t* const kRunnable[] = {
    u"SELECT a, b FROM t ORDER BY a",
    u"SELECT t.a, u.c FROM t, u WHERE t.a = u.a ORDER BY 1, 2 DESC",
    u"SELECT DISTINCT b FROM t WHERE b IS NOT NULL ORDER BY b",
    u"SELECT a FROM t UNION SELECT a FROM u EXCEPT SELECT 3 ORDER BY 1",
    u"SELECT a FROM t INTERSECT SELECT a FROM u",
    u"SELECT b, COUNT(*), COUNT(DISTINCT a), SUM(a), MIN(a), MAX(a), AVG(a) FROM t GROUP BY b HAVING COUNT(*) > 0 "
    u"ORDER BY b",
    u"SELECT a + 1 'Total', a * 2 AS twice, -a, a - 1 - 1, a % 2, b || 'x' FROM t ORDER BY 1",
    u"SELECT a FROM t WHERE a BETWEEN 1 AND 2 OR a IN (3, 4) AND NOT b LIKE 'x%' ORDER BY a",
    u"SELECT a FROM t WHERE a NOT IN (SELECT a FROM u) AND EXISTS (SELECT 1 FROM u WHERE u.a <> t.a)",
    u"SELECT a FROM t WHERE a = (SELECT MAX(a) FROM u) OR b LIKE 'y!%' ESCAPE '!'",
    u"SELECT CASE a WHEN 1 THEN 'one' ELSE 'more' END, CASE WHEN a > 1 THEN b END FROM t ORDER BY a",
    u"SELECT CAST(a AS double precision), CAST(a AS numeric(10,2)), CAST(b AS character(3)) FROM t ORDER BY a",
    u"SELECT x.a, x.n FROM (SELECT a, b n FROM t) x, (u) ORDER BY 1, 2",
    u"SELECT \"a\", t.\"b\" FROM \"t\" WHERE a != 2 AND a <= 3 ORDER BY 1",
    u"SELECT a FROM t WHERE b IS NULL OR (a >= 2 AND a < 3);",
    u"SELECT X'53514C', x'0a' || b, a FROM t WHERE a = 1",
    u"SELECT a, TRUE, FALSE, length(CURRENT_DATE), length(CURRENT_TIMESTAMP) FROM t ORDER BY a",
};

// The parameter is the layout in which the text is written. GoogleTest makes a new fixture for
// each test and layout, so no run inherits a context from another.
class SQL89RoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in quotes keep them where the case of a name counts.
    SQL89RoundTripTest() { trees.Provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    // Constructed before the constructor's body runs, which then sets the case rule on it, so the
    // rule is in place before a test parses anything.
    SQL89Trees trees;
};

TEST_P(SQL89RoundTripTest, WrittenTextReadsBackToTheSameTree) {
    // The loop keeps the returned vector alive until it ends, so the references into it stay
    // valid.
    for (const RoundTripText& t : AllTexts()) CheckRoundTrip(trees, GetParam(), t);
}

// SQLite, which knows nothing of this program, gives the same rows for the text before and after the trip.
TEST_P(SQL89RoundTripTest, SQLiteGivesTheSameRowsBeforeAndAfter) {
    // Local to the test, so each layout creates its tables in a database of its own.
    SQLiteMemory db;
    // The values 2 and 3 of a occur in both tables, 1 and 4 just in t and 5 just in u, so the set
    // operators give different results: INTERSECT yields 2 and 3, while UNION followed by EXCEPT
    // SELECT 3 yields 1, 2, 4 and 5. The NULL serves the IS NULL conditions, and 'y%' is the one
    // value that LIKE 'y!%' ESCAPE '!' matches.
    db.Exec("CREATE TABLE t (a INTEGER, b TEXT); CREATE TABLE u (a INTEGER, c TEXT);"
            "INSERT INTO t VALUES (1, 'x1'), (2, 'y%'), (3, NULL), (4, 'x2');"
            "INSERT INTO u VALUES (2, 'two'), (3, 'three'), (5, 'five');");
    for (const char16_t* text : kRunnable) {
        const std::u16string written = CheckRoundTrip(trees, GetParam(), {text});
        // With no written text there is nothing to run, so the test stops at this query.
        ASSERT_FALSE(written.empty());
        // Shows the text SQLite was given after the trip when the rows differ.
        SCOPED_TRACE(Utf16ToUtf8(written));
        // The two runs happen at different moments, so the queries take the length of the clock
        // values instead of the values themselves: length(CURRENT_DATE) is 10 both times.
        const std::vector<std::string> before = db.Rows(Utf16ToUtf8(text));
        // Two empty results would be equal even if the trip had spoilt the condition, so each
        // query must find at least one row in the data above.
        EXPECT_FALSE(before.empty());
        // Vectors compare in order, so a lost or reversed ORDER BY can show up here as well.
        EXPECT_EQ(db.Rows(Utf16ToUtf8(written)), before);
    }
}

// Runs both tests of the fixture once for each layout in kLayouts.
INSTANTIATE_TEST_SUITE_P(Layouts, SQL89RoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

// A hexadecimal string is one token: apart from its X, the string would read as the alias of a name X.
const PrintedCase kLiterals[] = {
    {u"SELECT X'53514C', x'0a', 0x1F, 1e5 FROM t", u"Select X'53514C', x'0a', 0x1F, 1e5 From t",
     u"Select X'53514C', x'0a', 0x1F, 1e5 From \"T\"", u"Select X'53514C', x'0a', 0x1F, 1e5 From t"},
};

// The three expected texts differ just in the table's name, which is t, "T" and t again. The
// literals are the same in all three and keep their case: x'0a' is not turned into X'0A'.
TEST(SQL89WrittenTextTest, LiteralsAreWrittenWhole) {
    SQL89Trees trees;
    ExpectPrintedTexts(trees, std::span<const PrintedCase>(kLiterals));
}

// The standard's value words stay bare in every printer: in quotes each would be a column's name.
const PrintedCase kValueWords[] = {
    {u"SELECT TRUE, FALSE, UNKNOWN, CURRENT_DATE, CURRENT_TIME, LOCALTIMESTAMP, USER, a FROM t WHERE b = CURRENT_USER",
     u"Select TRUE, FALSE, UNKNOWN, CURRENT_DATE, CURRENT_TIME, LOCALTIMESTAMP, USER, a From t Where b = Current_User",
     u"Select TRUE, FALSE, UNKNOWN, CURRENT_DATE, CURRENT_TIME, LOCALTIMESTAMP, USER, \"A\" From \"T\" Where \"B\" = "
     u"Current_User",
     u"Select TRUE, FALSE, UNKNOWN, CURRENT_DATE, CURRENT_TIME, LOCALTIMESTAMP, USER, a From t Where b = Current_User"},
};

// The second expected text turns a, t and b into "A", "T" and "B", which shows that names are
// being quoted while the value words stay bare. The words in the select list keep their capitals,
// whereas CURRENT_USER in the condition comes out as Current_User.
TEST(SQL89WrittenTextTest, ValueWordsStayBare) { ExpectPrintedTexts<SQL89Trees>(kValueWords); }

} // namespace
} // namespace velmar::test

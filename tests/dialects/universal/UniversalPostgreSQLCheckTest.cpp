/*
 * Checks the universal dialect's written SQL against a real PostgreSQL server. Each test connects,
 * fills two temporary tables and sets the dialect to PostgreSQL's rules; it then runs every text
 * as given, takes it through the round trip in one layout, runs the written text and compares the
 * rows. The tests are skipped when no test server is configured.
 */
#include "UniversalTrees.h"
#include "dialects/RoundTrip.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "rtl/Exception.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Temporary tables belong to the session, so each test's own connection starts with fresh ones and
// nothing has to be dropped. The data is chosen to tell results apart: t repeats (2, 'y') and has
// a NULL in b, and u lacks 2 but has a 4 that t does not, so DISTINCT, outer joins and set
// operations give visibly different rows.
constexpr const char* kSchema[] = {
    "CREATE TEMPORARY TABLE t (a INTEGER, b TEXT, c DOUBLE PRECISION)",
    "INSERT INTO t VALUES (1, 'x', 1.5), (2, 'y', 2.5), (2, 'y', 3.5), (3, NULL, 0.5)",
    "CREATE TEMPORARY TABLE u (a INTEGER, b TEXT)",
    "INSERT INTO u VALUES (1, 'one'), (3, 'three'), (4, 'four')",
};

// Texts PostgreSQL runs whose result does not depend on row order.
const char16_t* const kRunnable[] = {
    u"SELECT a, b FROM t WHERE a = 1 OR b = 'y' AND c > 3 ORDER BY 1, 2",
    u"SELECT a - a - 1, a + a * 2, (a + 1) * 2, -a, - -a, ~ a, a % 2, c / 2, b || 'z' FROM t ORDER BY 1, 2, 3",
    u"SELECT COUNT(*), COUNT(DISTINCT b), sum(a), MAX(ALL c), avg(DISTINCT a) FROM t",
    u"SELECT string_agg(DISTINCT b, ','), var_pop(DISTINCT a), count(DISTINCT (a)) FROM t",
    u"SELECT a FROM t UNION ALL SELECT a FROM u EXCEPT SELECT 4 ORDER BY 1",
    u"SELECT a FROM t union SELECT a FROM u INTERSECT SELECT 1 ORDER BY 1",
    u"SELECT t.a, u.b FROM t LEFT JOIN u ON u.a = t.a ORDER BY 1, 2",
    u"SELECT t.a, u.b FROM t INNER JOIN u ON u.a = t.a CROSS JOIN u v ORDER BY 1, 2",
    u"SELECT a, b FROM t AS x WHERE x.a IN (SELECT a FROM u) AND b NOT LIKE 'y%' ORDER BY 1",
    u"SELECT CASE WHEN a > 1 THEN 'big' ELSE 'small' END, CASE a WHEN 2 THEN 'two' END FROM t ORDER BY 1, 2",
    u"SELECT CAST(a AS varchar(10)), CAST(c AS int), CAST(c AS double precision), CAST(a AS numeric(5, 2)) FROM t "
    u"ORDER BY 1, 2",
    u"SELECT coalesce(b, 'none'), nullif(a, 1), upper(b), lower(b), SUBSTRING(b FROM 1 FOR 1) FROM t ORDER BY 1, 2",
    u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 2 OR b IS NULL OR NOT NOT a = 1 ORDER BY 1",
    u"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a) AND a != 4 AND a <> 5 ORDER BY 1",
    u"SELECT a, count(*) total FROM t GROUP BY a HAVING count(*) >= 1 ORDER BY a DESC",
    u"SELECT x.a FROM (SELECT a FROM t) x, (SELECT 1) AS y WHERE x.a >= ALL (SELECT a FROM t) ORDER BY 1 DESC",
    u"SELECT 1.5e1, .5, 'it''s', NULL, 7 % 3;",
};

using Rows = std::vector<std::string>;

// The parameter is the layout the texts are written in. SetUp runs for each one, with a new
// connection and new trees.
class UniversalPostgreSQLCheckTest : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        const std::optional<TestServerAddress> address = TestServer("PG");
        // Skipping returns from SetUp at once, and GoogleTest then leaves out the test body, so
        // nothing below runs without a connection.
        if (!address) GTEST_SKIP() << NoTestServer("PG");
        connection_.Protocol = "postgresql-7";
        connection_.HostName = address->Host;
        connection_.Port = address->Port;
        connection_.User = address->User;
        connection_.Password = address->Password;
        connection_.Database = address->Database;
        connection_.Connect();
        for (const char* statement : kSchema) {
            TZQuery query(&connection_);
            query.SetSQL(statement);
            query.ExecSQL();
        }
        // The server folds unquoted names to lower case, so quoted names are written so: the dialect takes that
        // rule from the PostgreSQL server, chosen without asking the connection.
        trees.Provider.SetPreferredServer(TacUniversalSyntaxServerType::ustPostgreSQL);
        // Called after the preferred server is set, so that the update works from that choice.
        trees.Provider.UpdateActiveDescriptor(trees.Context);
    }

    // The result rows of a text, or the error the server gives.
    Rows ResultRows(const std::u16string& text) {
        // Each row becomes one string with its columns joined by "|" and a null shown as NULL. The
        // first runnable text gives "1|x" and "2|y": AND binds before OR, and of the two rows with
        // 'y' only the one whose c is 3.5 passes c > 3.
        Rows rows;
        TZQuery query(&connection_);
        try {
            query.SetSQL(Utf16ToUtf8(text));
            query.Open();
            for (; !query.Eof(); query.Next()) {
                std::string row;
                for (int column = 0; column < query.FieldCount(); ++column) {
                    const TField* field = query.Fields()[column];
                    row += (column ? "|" : "") + (field->IsNull() ? std::string("NULL") : field->AsString());
                }
                rows.push_back(row);
            }
        } catch (const Exception& e) {
            // The error is returned as a row, so a written text the server refuses shows its
            // message in the comparison instead of ending the test.
            rows.push_back(std::string("error: ") + e.what());
        }
        return rows;
    }

    // Must stay connected for the whole test: the temporary tables vanish with its session.
    TZConnection connection_;
    UniversalTrees trees;
};

// PostgreSQL, which knows nothing of our trees, gives the same rows for the text before and after the round
// trip.
TEST_P(UniversalPostgreSQLCheckTest, WrittenTextGivesTheSameRows) {
    for (const char16_t* text : kRunnable) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        const Rows before = ResultRows(text);
        // An original text that gives no rows or an error would prove nothing, since a broken
        // written text could match it; both cases stop the test.
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(before[0].starts_with("error: ")) << before[0];
        const std::u16string written = CheckRoundTrip(trees, GetParam(), {text});
        // Rows are compared in order, which is why the texts sort their results or return a single
        // row.
        EXPECT_EQ(ResultRows(written), before) << Utf16ToUtf8(written);
    }
}

// Makes one test per layout, so a failure names the layout that changed the result.
INSTANTIATE_TEST_SUITE_P(Layouts, UniversalPostgreSQLCheckTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test

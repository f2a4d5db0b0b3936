/*
 * Checks the SQL:2003 builders against real database servers instead of against expected strings.
 * For each server the fixture connects, creates the small table t and fills it with four rows. The
 * test then runs each text as given, parses it, writes it back with two builders and runs the
 * written texts too, comparing the rows. A server that is not configured makes its test skip,
 * while a text the server refuses is recorded as a failure.
 */
#include "SQL2003Trees.h"

#include "data/Field.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "sql/SQLBuilder.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A server that runs the texts of a round trip, with the table they read.
struct IndependentServer {
    const char* Name;
    // The connection's settings, or nothing with the reason set.
    std::function<std::optional<ZConnectionSettings>(const TempFolder& folder, std::string& whyNot)> Settings;
    // The table the texts read, created anew for each test. PostgreSQL's is temporary, so it
    // belongs to the one session that made it and leaves nothing behind in the database; SQLite's
    // goes into a file in the test's folder.
    const char* CreateTable;
    std::vector<const char16_t*> Texts;
};

// Texts both servers run.
const std::vector<const char16_t*> kCommonTexts = {
    u"WITH c (x, y) AS (SELECT a, b FROM t) SELECT x, y FROM c ORDER BY x DESC NULLS LAST",
    u"SELECT a, b FROM t ORDER BY b NULLS FIRST, a",
    u"SELECT a, b FROM t ORDER BY b DESC NULLS LAST, a DESC",
    u"SELECT b, COUNT(*), SUM(a), COUNT(DISTINCT a), MAX(ALL a) FROM t GROUP BY b HAVING COUNT(*) > 0 ORDER BY b",
    u"SELECT CASE WHEN a > 1 THEN 'big' ELSE 'small' END, -a, - -a, a || s, ABS(-a), COALESCE(b, 0), NULLIF(a, 1), "
    u"UPPER(s), LOWER(s) FROM t ORDER BY a",
    u"SELECT a FROM t WHERE a BETWEEN 1 AND 2 OR s LIKE 'x%' OR b IS NULL OR a IN (SELECT b FROM t) ORDER BY a",
    u"SELECT a FROM t WHERE NOT (a = 1 OR b = 2) AND a NOT IN (1, 4) AND s NOT LIKE 'q%' ORDER BY a",
    u"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM t u WHERE u.b = t.a) ORDER BY 1",
    u"SELECT t1.a, t2.b FROM t t1 LEFT OUTER JOIN t t2 ON t1.a = t2.b ORDER BY 1, 2",
    u"SELECT t1.a, t2.a FROM t t1 CROSS JOIN t t2 WHERE t1.a < t2.a ORDER BY 1, 2",
    u"SELECT q.x FROM (SELECT a + 1 AS x FROM t) q ORDER BY q.x",
    u"SELECT a FROM t UNION SELECT b FROM t WHERE b IS NOT NULL EXCEPT SELECT 3 ORDER BY 1",
    u"SELECT CAST(a AS VARCHAR(10)), CAST(b AS INTEGER), CAST(a AS NUMERIC(10,2)), CAST(a AS DOUBLE PRECISION) "
    u"FROM t ORDER BY 1",
    u"SELECT a * 2 - 1, a / 1, a % 2, (a + 1) * 2 FROM t ORDER BY 1",
    u"SELECT (SELECT MAX(b) FROM t u WHERE u.a <= t.a) FROM t ORDER BY a",
};

// Takes the first list by value, so the common texts stay unchanged while each server gets a
// longer copy of its own.
std::vector<const char16_t*> Join(std::vector<const char16_t*> texts, std::initializer_list<const char16_t*> more) {
    texts.insert(texts.end(), more);
    return texts;
}

// Join reads kCommonTexts while this array is being initialized, so that list has to stay defined
// above it in the same file.
const IndependentServer kServers[] = {
    {"SQLite",
     [](const TempFolder& folder, std::string&) -> std::optional<ZConnectionSettings> {
         ZConnectionSettings settings;
         settings.Protocol = "sqlite";
         settings.Database = folder.File("check.db");
         // Creates an empty file, which SQLite takes as an empty database, so the file is already
         // there when the fixture connects.
         std::ofstream(settings.Database).close();
         return settings;
     },
     "CREATE TABLE t (a INTEGER, b INTEGER, s VARCHAR(10))",
     Join(kCommonTexts, {u"SELECT X'41', a FROM t ORDER BY 2"})},
    {"PostgreSQL",
     [](const TempFolder&, std::string& whyNot) -> std::optional<ZConnectionSettings> {
         const std::optional<TestServerAddress> address = TestServer("PG");
         if (!address) {
             // The reason goes back through whyNot and the empty optional tells SetUp to skip the
             // test.
             whyNot = NoTestServer("PG");
             return std::nullopt;
         }
         ZConnectionSettings settings;
         settings.Protocol = "postgresql-7";
         settings.HostName = address->Host;
         settings.Port = address->Port;
         settings.User = address->User;
         settings.Password = address->Password;
         settings.Database = address->Database;
         return settings;
     },
     "CREATE TEMPORARY TABLE t (a INTEGER, b INTEGER, s VARCHAR(10))",
     Join(
         kCommonTexts,
         {u"SELECT N'abc', U&'\\00e4b', 'it''s', DATE '2006-01-01' + a FROM t ORDER BY 4",
          u"SELECT EXTRACT(YEAR FROM DATE '2006-01-01'), SUBSTRING('abcdef' FROM 2 FOR 3), SUBSTRING('abcdef' FROM a), "
          u"CHAR_LENGTH(s) FROM t ORDER BY 3",
          u"SELECT TIMESTAMP '2006-01-01 10:00:00' + INTERVAL '1' DAY, INTERVAL '-2' HOUR, INTERVAL '1-2' YEAR TO "
          u"MONTH",
          u"SELECT (DATE '2006-01-01', DATE '2006-02-01') OVERLAPS (DATE '2006-01-15', DATE '2006-03-01')",
          u"SELECT a FROM t WHERE a > ALL (SELECT 0) AND a <> ANY (SELECT 99) AND a >= SOME (SELECT 1) ORDER BY a",
          u"SELECT CAST(a AS CHARACTER VARYING(5)), CAST(a AS BIGINT), CAST(b AS DECIMAL(5)), CAST(a AS REAL), "
          u"CAST('1' AS BOOLEAN), CAST('10:00' AS TIME(0) WITHOUT TIME ZONE), CAST(a AS CHAR(3)) FROM t ORDER BY 1",
          u"SELECT CAST('1 day' AS INTERVAL DAY), CAST(a AS FLOAT(10)), CAST(a AS SMALLINT) FROM t ORDER BY 3",
          u"SELECT a, TRUE, NOT FALSE, NULL FROM t WHERE (a > 1) = TRUE ORDER BY 1",
          u"(SELECT a FROM t) UNION ALL (SELECT a FROM t INTERSECT SELECT b FROM t) ORDER BY 1",
          u"SELECT t1.a FROM t t1 FULL JOIN t t2 ON t1.a = t2.b ORDER BY 1",
          u"SELECT t1.a, t2.a FROM t t1 JOIN t t2 JOIN t t3 ON t3.a = t2.a ON t1.a = t2.a ORDER BY 1"})},
};

class SQL2003IndependentCheckTest : public ::testing::TestWithParam<IndependentServer> {
protected:
    void SetUp() override {
        std::string whyNot;
        std::optional<ZConnectionSettings> settings = GetParam().Settings(folder_, whyNot);
        // GTEST_SKIP returns from SetUp at once, so nothing below runs without settings, and the
        // test body is not run either.
        if (!settings) GTEST_SKIP() << whyNot;
        // Assigns just the settings part of the connection, through its base class; this has to
        // happen before Connect, which uses them.
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        connection_.Connect();
        Exec(GetParam().CreateTable);
        // The four rows put one null in b and one in s, and the values of b overlap those of a, so
        // null ordering, IN, EXISTS and the joins have something to tell apart. For NOT (a = 1 OR
        // b = 2) AND a NOT IN (1, 4), row 2 drops out because its null b makes the condition
        // unknown, which leaves row 3.
        Exec("INSERT INTO t VALUES (1, 2, 'x1')");
        Exec("INSERT INTO t VALUES (2, NULL, 'y')");
        Exec("INSERT INTO t VALUES (3, 1, 'xa')");
        Exec("INSERT INTO t VALUES (4, 4, NULL)");
    }

    // Runs a statement that returns no rows. An exception is not caught here, so a failing CREATE
    // or INSERT fails the set-up.
    void Exec(const std::string& sql) {
        TZQuery query(&connection_);
        query.SetSQL(sql);
        query.ExecSQL();
    }

    // Every row of the result, its values as text joined by '|'; none, with a failure, when the server refuses
    // the text.
    std::vector<std::string> Rows(const std::u16string& text) {
        std::vector<std::string> rows;
        try {
            TZQuery query(&connection_);
            query.SetSQL(Utf16ToUtf8(text));
            query.Open();
            for (query.First(); !query.Eof(); query.Next()) {
                // Each value is followed by '|', the last one too. SELECT a, b FROM t ORDER BY b
                // NULLS FIRST, a gives "2|NULL|", "3|1|", "1|2|" and "4|4|", in that order, so
                // comparing the vectors also compares the sorting.
                std::string row;
                for (const auto& field : query.Fields())
                    row += (field->IsNull() ? std::string("NULL") : field->AsString()) + "|";
                rows.push_back(row);
            }
        } catch (const std::exception& error) {
            // The failure is not fatal: the rows read so far are returned and the test goes on
            // with the next text.
            ADD_FAILURE() << Utf16ToUtf8(text) << ": " << error.what();
        }
        return rows;
    }

    // Declared before connection_, so it is destroyed after it and the folder outlives the
    // connection to the database file in it.
    TempFolder folder_;
    TZConnection connection_;
};

// The server gives the same rows for the text as written and for the text the builders write back, on one line
// and laid out on several.
TEST_P(SQL2003IndependentCheckTest, WrittenTextGivesTheSameRows) {
    SQL2003Trees trees;
    for (const char16_t* text : GetParam().Texts) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        const std::vector<std::string> expected = Rows(text);
        // An empty result would equal another empty one, refused texts included, so each text has
        // to return at least one row.
        EXPECT_FALSE(expected.empty());
        const TastNodeHandle node = trees.Parse(TacParseEntry::SelectStatement, text);
        // Without a tree there is nothing to write, so this ends the test for the server, leaving
        // its later texts unread.
        ASSERT_TRUE(node);
        TSQLBuilderFast line;
        TSQLBuilderPiped piped;
        // The casts give both builders one pointer type, which the braced list needs.
        for (TSQLBuilder* builder : {static_cast<TSQLBuilder*>(&line), static_cast<TSQLBuilder*>(&piped)}) {
            const std::u16string written = NodeCast<TastNode>(*node).GetSQLText(*builder);
            SCOPED_TRACE(Utf16ToUtf8(written));
            EXPECT_EQ(Rows(written), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SQL2003IndependentCheckTest, ::testing::ValuesIn(kServers),
                         [](const auto& param) { return std::string(param.param.Name); });

} // namespace
} // namespace velmar::test

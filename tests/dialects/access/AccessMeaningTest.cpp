// No Jet SQL engine runs on Linux, and no parser of the dialect exists to judge it. What a text means is judged
// where something else reads it: the forms Access shares with SQLite give the same rows there before and after
// our tree writes them back, and TOP n [PERCENT] with a simple WHERE, which MDB Tools' SQL reads, gives the same
// rows of a file our Jet engine writes.
#include "dialects/ServerMeaningTest.h"
#include "dialects/TSQLMeaning.h"
#include "dialects/access/AccessSyntaxProvider.h"
#include "drivers/ADOConnection.h"
#include "export/db/jet/JetDatabase.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/providers/ADOMetadataProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

using AccessTrees = DialectTrees<TacMSAccessSyntaxProvider>;

// The forms SQLite also reads, in Access spelling: bracketed names, bracketed join groups, IIf, UNION,
// aggregates, sub-queries in each place, IN, BETWEEN, LIKE with %.
const char16_t* const kSharedForms[] = {
    u"SELECT [a], [b] AS [the b], [t].[c] FROM [t] WHERE [a] > 1 ORDER BY [a]",
    u"SELECT t.a, u.b, v.c FROM (t INNER JOIN u ON t.a = u.a) INNER JOIN v ON v.a = t.a ORDER BY t.a, u.b",
    u"SELECT t.a, u.b FROM t LEFT JOIN (u INNER JOIN v ON u.a = v.a) ON t.a = u.a ORDER BY t.a, u.b",
    u"SELECT t.a, u.b FROM t LEFT OUTER JOIN u ON t.a = u.a ORDER BY t.a, u.b",
    u"SELECT a, IIf(a > 1, 'big', 'small') AS grade, IIf(c IS NULL, 'none', c) AS cc FROM t ORDER BY a",
    u"SELECT a FROM t UNION SELECT a FROM u ORDER BY 1",
    u"SELECT a, c FROM t UNION ALL SELECT b, c FROM u ORDER BY 1, 2",
    u"SELECT Count(*), Count(c), Sum(a), Avg(b), Min(c), Max(c) FROM t",
    u"SELECT c, Count(*) AS n FROM t GROUP BY c HAVING Count(*) > 0 ORDER BY c",
    u"SELECT a, (SELECT Max(b) FROM u WHERE u.a = t.a) AS m FROM t ORDER BY a",
    u"SELECT a FROM t WHERE a IN (SELECT a FROM u) AND b NOT IN (5, 6) ORDER BY a",
    u"SELECT a FROM t WHERE EXISTS (SELECT * FROM u WHERE u.a = t.a) ORDER BY a",
    u"SELECT a FROM t WHERE a BETWEEN 1 AND 2 OR b NOT BETWEEN 1 AND 2 ORDER BY a",
    u"SELECT a FROM t WHERE c LIKE 'x%' OR c NOT LIKE '%y' ORDER BY a",
    u"SELECT x.a FROM (SELECT a, b FROM t WHERE b > 1) AS x ORDER BY x.a",
    u"SELECT DISTINCT c FROM t ORDER BY c",
    u"SELECT a, b * 2 + 1 AS twice, -a AS minus, (a + b) * (a - b) AS product FROM t WHERE NOT a = 2 ORDER BY a",
};

// The tables and columns the texts name, with a few rows.
const char* const kFixture[] = {
    "create table t (a integer, b integer, c varchar(10))",
    "create table u (a integer, b integer, c varchar(10))",
    "create table v (a integer, b integer, c varchar(10))",
    "insert into t values (1, 2, 'x1'), (2, 1, 'y'), (3, 3, 'x%'), (4, 5, null)",
    "insert into u values (1, 2, 'x1'), (2, 5, 'q'), (4, 1, null)",
    "insert into v values (1, 3, 'z'), (4, 4, 'w')",
};

TEST(AccessMeaningTest, TheSharedFormsGiveTheSameRowsInSQLiteWrittenBack) {
    const SQLiteFixture db(kFixture);
    std::vector<std::u16string> texts;
    for (const char16_t* text : kSharedForms) {
        EXPECT_TRUE(!Failed(db.Rows(text))) << Utf16ToUtf8(text) << ": " << db.Rows(text).back();
        texts.emplace_back(text);
    }
    AccessTrees trees;
    ExpectSQLiteRowsOfTheWrittenTexts(trees, db, texts, {});
}

// The row limits, on a file of the engine read through the MDB Tools driver, the engine of the Access
// connection, whose SQL reads one table with a simple WHERE.
const char16_t* const kTopForms[] = {
    u"SELECT TOP 2 a, b FROM t WHERE a > 1",
    u"SELECT TOP 3 * FROM t WHERE b < 5",
    u"SELECT TOP 50 PERCENT a, c FROM t WHERE a >= 1",
    u"SELECT TOP 1 c FROM t WHERE c = 'y'",
};

class AccessFileMeaningTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = folder_.File("meaning.mdb");
        auto db = TJetDatabase::Create(file, TJetFormat::Jet4, 1252);
        std::vector<TJetColumn> columns(3);
        columns[0].Name = "a";
        columns[0].Type = TJetType::Long;
        columns[1].Name = "b";
        columns[1].Type = TJetType::Long;
        columns[2].Name = "c";
        columns[2].Size = 10;
        db->CreateTable("t", columns);
        auto rows = db->OpenAppender("t");
        for (const std::vector<Value>& row : std::vector<std::vector<Value>>{
                 {1, 2, "x1"}, {2, 1, "y"}, {3, 3, "z"}, {4, 5, Value::Null()}, {5, 4, "y"}, {6, 6, "w"}})
            rows->Append(row);
        rows->Close();
        db->Close();
        connection_.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
        try {
            connection_.Open();
        } catch (const Exception& error) {
            GTEST_SKIP() << "the MDB Tools ODBC driver is not installed: " << error.what();
        }
        metadata_.SetConnection(&connection_);
    }

    TempFolder folder_;
    TADOConnection connection_;
    TacADOMetadataProvider metadata_;
};

TEST_F(AccessFileMeaningTest, TopWithASimpleWhereGivesTheSameRowsWrittenBack) {
    AccessTrees trees;
    ExpectSameRowsInEveryLayout(trees, kTopForms,
                                [this](const std::u16string& sql) { return RowLines(*metadata_.OpenSQL(sql)); });
}

} // namespace
} // namespace velmar::test

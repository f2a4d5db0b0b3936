#include "TestServer.h"

#include "drivers/MySQLTypes.h"
#include "drivers/ZConnection.h"
#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace velmar {
namespace {

using test::DateTimeOf;
using test::ExpectSameValue;

TEST(MySQLPlaceholders, AreTheQuestionMarksTheServerReads)
{
    struct Case {
        const char* SQL;
        std::vector<std::size_t> Offsets;
    };
    const Case cases[] = {
        {"select ?, ?", {7, 10}},
        {"select '?', \"?\", `?`, ?", {22}},
        {"select 'it\\'s ?', 'it''s ?', ?", {29}},
        {"select ? # ?\n, ?", {7, 15}},
        {"select ? -- ?\n, ?, 1--?", {7, 16, 22}},
        {"select /* ? */ ?", {15}},
        {"select /*! ? */ ?, /*M!100000 ? */ 1", {11, 16, 30}},
        {"select 'open ?", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SQL);
        EXPECT_EQ(MySQLPlaceholders(c.SQL), c.Offsets);
    }
}

class MySQLDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto server = test::TestServer("MYSQL", "mysql-4.1");
        if (!server) GTEST_SKIP() << test::NoTestServer("MYSQL");
        settings = *server;
        static_cast<ZConnectionSettings&>(connection) = settings;
        db = OpenZDriverConnection(settings);
        // Time stamps are kept in UTC and read in the session's zone; the machine's zone stays out of it.
        Run("set time_zone = '+00:00'");
    }

    void Run(const std::string& sql) const { db->Prepare(sql)->Execute({}); }

    ZConnectionSettings settings;
    TZConnection connection;
    std::unique_ptr<ZDriverConnection> db;
};

struct TypeCase {
    const char* Type;
    const char* Literal;
    TFieldType FieldType;
    int Size;
    int Precision;
    Value Expected;
};

// Each value is stored in a column of its type from a literal and from a parameter, read back, and NULL of
// each type stays NULL.
TEST_F(MySQLDriverTest, EveryTypeRoundTripsWithItsFieldType)
{
    const TypeCase cases[] = {
        {"tinyint", "-128", ftSmallint, 0, 0, Value(std::int32_t{-128})},
        {"tinyint unsigned", "255", ftSmallint, 0, 0, Value(std::int32_t{255})},
        {"smallint unsigned", "65535", ftInteger, 0, 0, Value(std::int32_t{65535})},
        {"mediumint", "-8388608", ftInteger, 0, 0, Value(std::int32_t{-8388608})},
        {"int", "-2147483648", ftInteger, 0, 0, Value(std::int32_t{-2147483647 - 1})},
        {"int unsigned", "4294967295", ftLargeint, 0, 0, Value(std::int64_t{4294967295})},
        {"bigint", "-9223372036854775808", ftLargeint, 0, 0, Value(std::int64_t{INT64_MIN})},
        {"bigint", "9223372036854775807", ftLargeint, 0, 0, Value(std::int64_t{INT64_MAX})},
        {"bigint unsigned", "18446744073709551615", ftString, 22, 20, Value("18446744073709551615")},
        {"decimal(10,2)", "-12345678.90", ftBCD, 2, 10, Value(Currency{-123456789000})},
        {"decimal(18,4) unsigned", "99999999999999.9999", ftBCD, 4, 18, Value(Currency{999999999999999999})},
        {"decimal(15,6)", "123456789.123456", ftFMTBcd, 6, 15, Value(123456789.123456)},
        {"decimal(65,30)", "-12345678901234567890123456789012345.012345678901234567890123456789", ftString, 67, 65,
         Value("-12345678901234567890123456789012345.012345678901234567890123456789")},
        {"float", "1.1", ftFloat, 0, 0, Value(1.1)},
        {"double", "1.7976931348623157e308", ftFloat, 0, 0, Value(1.7976931348623157e308)},
        {"bit(1)", "b'1'", ftBoolean, 0, 0, Value(true)},
        {"bit(12)", "b'101010101010'", ftLargeint, 0, 0, Value(std::int64_t{0xAAA})},
        {"year", "2155", ftSmallint, 0, 0, Value(std::int32_t{2155})},
        {"date", "'1000-01-01'", ftDate, 0, 0, Value::FromDateTime(DateTimeOf(1000, 1, 1))},
        {"date", "'9999-12-31'", ftDate, 0, 0, Value::FromDateTime(DateTimeOf(9999, 12, 31))},
        {"time(3)", "'23:59:59.999'", ftTime, 0, 0, Value::FromDateTime(DateTimeOf(1899, 12, 30, 23, 59, 59, 999))},
        {"datetime(3)", "'1600-02-29 12:34:56.789'", ftDateTime, 0, 0,
         Value::FromDateTime(DateTimeOf(1600, 2, 29, 12, 34, 56, 789))},
        {"timestamp", "'2038-01-19 03:14:07'", ftDateTime, 0, 0, Value::FromDateTime(DateTimeOf(2038, 1, 19, 3, 14, 7))},
        {"varchar(20)", "'Grüße, 東京 😀'", ftString, 20, 0, Value("Grüße, 東京 😀")},
        {"char(5) character set latin1", "'Ünï'", ftString, 5, 0, Value("Ünï")},
        {"text", "'line 1\\nline 2 ''quoted'' \\\\ back'", ftMemo, 0, 0, Value("line 1\nline 2 'quoted' \\ back")},
        {"longtext", "repeat('ø', 100000)", ftMemo, 0, 0, Value([] {
             std::string text;
             for (int i = 0; i < 100000; ++i) text += "ø";
             return text;
         }())},
        {"varbinary(8)", "x'00ff0a27'", ftVarBytes, 8, 0, Value::FromBytes(std::string("\0\xff\n'", 4))},
        {"longblob", "repeat(x'00ff', 70000)", ftBlob, 0, 0, Value::FromBytes([] {
             std::string bytes;
             for (int i = 0; i < 70000; ++i) bytes += std::string("\0\xff", 2);
             return bytes;
         }())},
        {"enum('small','large')", "'large'", ftString, 5, 0, Value("large")},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + " " + c.Literal);
        Run("drop table if exists my_types");
        Run(std::string("create table my_types (id int primary key, v ") + c.Type + ")");
        Run(std::string("insert into my_types values (1, ") + c.Literal + "), (3, null)");
        auto insert = db->Prepare("insert into my_types values (2, ?)");
        insert->Execute({{c.Expected, c.FieldType}});
        EXPECT_EQ(insert->RowsAffected(), 1);

        auto select = db->Prepare("select v from my_types order by id");
        const std::vector<ZColumnInfo> columns = select->Describe();
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].Name, "v");
        EXPECT_EQ(columns[0].DataType, c.FieldType);
        EXPECT_EQ(columns[0].Size, c.Size);
        EXPECT_EQ(columns[0].Precision, c.Precision);
        select->Execute({});
        std::vector<Value> row;
        for (int id = 1; id <= 2; ++id) {
            SCOPED_TRACE(id == 1 ? "literal" : "parameter");
            ASSERT_TRUE(select->Fetch(row));
            ExpectSameValue(row[0], c.Expected);
        }
        ASSERT_TRUE(select->Fetch(row));
        EXPECT_TRUE(row[0].IsNull());
        EXPECT_FALSE(select->Fetch(row));
    }
}

TEST_F(MySQLDriverTest, NamedParametersBindByPosition)
{
    test::ExpectQueryRows(connection, {
        {"literals and comments stay", "select :a + 1, ':b', `:c` from (select 1 as `:c`) t -- :d\n",
         {{"a", 41}}, {Value(42.0), Value(":b"), Value(std::int32_t{1})}},
        {"unset parameter is null", "select :never is null", {}, {Value(std::int32_t{1})}},
        {"repeated name", "select :p * :p", {{"p", 12}}, {Value(144.0)}},
        {"string converted by the server", "select date_add(:d, interval 1 day)", {{"d", "2024-02-28"}},
         {Value("2024-02-29")}},
        {"date time", "select cast(:t as datetime)", {{"t", Value::FromDateTime(DateTimeOf(1999, 12, 31, 23, 59, 58))}},
         {Value::FromDateTime(DateTimeOf(1999, 12, 31, 23, 59, 58))}},
        {"non-ASCII name and text", "select concat(:ção, '!')", {{"ção", "ação"}}, {Value("ação!")}},
        {"parameter in a comment of the server's own", "select :a # :b\n, :c", {{"a", "A"}, {"b", "B"}, {"c", "C"}},
         {Value("A"), Value("C")}},
    });
}

TEST_F(MySQLDriverTest, DescribesColumnsWithoutRunningTheQuery)
{
    Run("drop table if exists my_described");
    Run("create table my_described (id int not null, name varchar(30))");
    Run("insert into my_described values (1, 'one')");
    // Running it would set the session variable.
    auto statement = db->Prepare("select id, name, id * 2 as twice, @ran := 1 as ran from my_described");
    const auto columns = statement->Describe();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_TRUE(columns[0].Required);
    EXPECT_EQ(columns[1].Size, 30);
    EXPECT_FALSE(columns[1].ReadOnly);
    EXPECT_TRUE(columns[2].ReadOnly);
    EXPECT_TRUE(test::RowsOf(*db, "select @ran")[0][0].IsNull());
}

TEST_F(MySQLDriverTest, StreamsLargeResultsInFlatMemory)
{
    Run("drop table if exists my_big");
    Run("create table my_big (i int primary key, t varchar(200))");
    Run("insert into my_big select seq, repeat('x', 200) from seq_1_to_1000000");
    auto big = db->Prepare("select a.i, a.t from my_big a");
    const long before = test::PeakResidentKiB();
    big->Execute({});
    std::int64_t count = 0, sum = 0;
    for (std::vector<Value> row; big->Fetch(row); ++count) sum += row[0].AsLargeInt();
    EXPECT_EQ(count, 1000000);
    EXPECT_EQ(sum, std::int64_t{1000000} * 1000001 / 2);
    // Some 200 MB of text pass; reading them may hold no more than a little at a time.
    EXPECT_LT(test::PeakResidentKiB() - before, 64 * 1024);
}

TEST_F(MySQLDriverTest, AStatementStillReadingKeepsItsRowsWhenAnotherRuns)
{
    auto first = db->Prepare("select seq from seq_1_to_1000");
    first->Execute({});
    std::vector<Value> row;
    ASSERT_TRUE(first->Fetch(row));
    EXPECT_EQ(test::RowsOf(*db, "select 'other'")[0][0].AsString(), "other");
    int expected = 2;
    while (first->Fetch(row)) EXPECT_EQ(row[0].AsInteger(), expected++);
    EXPECT_EQ(expected, 1001);

    auto abandoned = db->Prepare("select seq from seq_1_to_100000");
    abandoned->Execute({});
    ASSERT_TRUE(abandoned->Fetch(row));
    abandoned.reset();
    EXPECT_EQ(test::RowsOf(*db, "select 7")[0][0].AsInteger(), 7);
}

TEST_F(MySQLDriverTest, ListsTablesAndViewsWithTheirTypes)
{
    Run("drop view if exists my_big_orders");
    Run("drop table if exists my_orders, `My Order Lines`");
    Run("create table my_orders (id int)");
    Run("create table `My Order Lines` (id int)");
    Run("create view my_big_orders as select * from my_orders");

    const auto names = [&](const std::string& catalog, const std::string& table, std::vector<std::string> types) {
        std::vector<std::string> result;
        for (const ZTableInfo& info : db->GetTables(catalog, "", table, types))
            result.push_back(info.Catalog + "." + info.Name + ":" + info.Type);
        return result;
    };
    using ::testing::ElementsAre;
    const std::string database = settings.Database;
    EXPECT_THAT(names("", "my%order%", {}),
                ElementsAre(database + ".My Order Lines:TABLE", database + ".my_big_orders:VIEW",
                            database + ".my_orders:TABLE"));
    EXPECT_THAT(names("", "my%", {"VIEW"}), ElementsAre(database + ".my_big_orders:VIEW"));
    EXPECT_THAT(names("information_schema", "TABLES", {}), ElementsAre("information_schema.TABLES:SYSTEM VIEW"));
}

TEST_F(MySQLDriverTest, FailuresGiveTheServersOwnMessage)
{
    test::SilentServer silent;
    test::ExpectFailures(settings, {
        {"refused connection", [](ZConnectionSettings& s) { s.Port = 1; }, nullptr, "Can't connect to server"},
        {"wrong password", [](ZConnectionSettings& s) { s.Password = "wrong"; }, nullptr, "Access denied for user"},
        {"unknown database", [](ZConnectionSettings& s) { s.Database = "no_such_db"; }, nullptr,
         "to database 'no_such_db'"},
        {"server that never answers",
         [&](ZConnectionSettings& s) {
             s.Port = silent.Port();
             s.Properties = {"timeout=2"};
         },
         nullptr, "Lost connection"},
        {"unknown table", nullptr, "select * from no_such_table", "no_such_table' doesn't exist"},
        {"syntax error", nullptr, "selec 1", "You have an error in your SQL syntax"},
        {"error while running", nullptr, "select cast(seq as unsigned) - 3 from seq_1_to_5", "out of range"},
    }, "Cannot connect to the MySQL server");
}

} // namespace
} // namespace velmar

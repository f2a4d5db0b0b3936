#include "TestServer.h"
#include "data/ErrorOf.h"

#include "drivers/ZConnection.h"
#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"
#include "rtl/SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace velmar {
namespace {

using ::testing::HasSubstr;
using test::DateTimeOf;
using test::ExpectSameValue;

class PostgreSQLDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto server = test::TestServer("PG", "postgresql-7");
        if (!server) GTEST_SKIP() << test::NoTestServer("PG");
        settings = *server;
        settings.Properties = {"options=-c TimeZone=UTC", "not_a_libpq_keyword=ignored"};
        static_cast<ZConnectionSettings&>(connection) = settings;
    }

    std::unique_ptr<ZDriverConnection> Open() const { return OpenZDriverConnection(settings); }

    ZConnectionSettings settings;
    TZConnection connection;
};

struct TypeCase {
    const char* Type;
    const char* Literal;
    TFieldType FieldType;
    int Size;
    int Precision;
    Value Expected;
};

// Every value is read back from a literal, sent back as a parameter and read again, and NULL of each type
// stays NULL.
TEST_F(PostgreSQLDriverTest, EveryTypeRoundTripsWithItsFieldType)
{
    const TypeCase cases[] = {
        {"smallint", "-32768", ftSmallint, 0, 0, Value(std::int32_t{-32768})},
        {"integer", "2147483647", ftInteger, 0, 0, Value(std::int32_t{2147483647})},
        {"bigint", "-9223372036854775808", ftLargeint, 0, 0, Value(std::int64_t{INT64_MIN})},
        {"bigint", "9223372036854775807", ftLargeint, 0, 0, Value(std::int64_t{INT64_MAX})},
        {"oid", "4294967295", ftLargeint, 0, 0, Value(std::int64_t{4294967295})},
        {"numeric(10,2)", "-12345678.90", ftBCD, 2, 10, Value(Currency{-123456789000})},
        {"numeric(18,4)", "99999999999999.9999", ftBCD, 4, 18, Value(Currency{999999999999999999})},
        {"numeric(15,6)", "123456789.123456", ftFMTBcd, 6, 15, Value(123456789.123456)},
        {"numeric(38,10)", "-1234567890123456789012345678.0123456789", ftString, 40, 38,
         Value("-1234567890123456789012345678.0123456789")},
        {"numeric", "1.0000000000000000000000001", ftMemo, 0, 0, Value("1.0000000000000000000000001")},
        {"real", "1.5", ftFloat, 0, 0, Value(1.5)},
        {"double precision", "1.7976931348623157e308", ftFloat, 0, 0, Value(1.7976931348623157e308)},
        {"double precision", "-4.9e-324", ftFloat, 0, 0, Value(-4.9e-324)},
        {"boolean", "true", ftBoolean, 0, 0, Value(true)},
        {"boolean", "false", ftBoolean, 0, 0, Value(false)},
        {"date", "'0001-01-01'", ftDate, 0, 0, Value::FromDateTime(DateTimeOf(1, 1, 1))},
        {"date", "'9999-12-31'", ftDate, 0, 0, Value::FromDateTime(DateTimeOf(9999, 12, 31))},
        {"time", "'23:59:59.999'", ftTime, 0, 0, Value::FromDateTime(DateTimeOf(1899, 12, 30, 23, 59, 59, 999))},
        {"timestamp", "'1600-02-29 12:34:56.789'", ftDateTime, 0, 0,
         Value::FromDateTime(DateTimeOf(1600, 2, 29, 12, 34, 56, 789))},
        {"timestamp with time zone", "'2024-03-31 01:30:00+02'", ftDateTime, 0, 0,
         Value::FromDateTime(DateTimeOf(2024, 3, 30, 23, 30))},
        {"varchar(20)", "'Grüße, 東京 😀'", ftString, 20, 0, Value("Grüße, 東京 😀")},
        {"char(5)", "'ab'", ftString, 5, 0, Value("ab   ")},
        {"text", "'line 1\nline 2 ''quoted'' \\ back'", ftMemo, 0, 0, Value("line 1\nline 2 'quoted' \\ back")},
        {"bytea", "'\\x00ff0a27'", ftBlob, 0, 0, Value::FromBytes(std::string("\0\xff\n'", 4))},
        {"uuid", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'", ftString, 36, 0,
         Value("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")},
        {"jsonb", "'{\"k\": [1, \"ü\"]}'", ftMemo, 0, 0, Value("{\"k\": [1, \"ü\"]}")},
        {"interval", "'1 day 02:00:00'", ftMemo, 0, 0, Value("1 day 02:00:00")},
    };
    auto db = Open();
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + " " + c.Literal);
        auto literal = db->Prepare(std::string("select cast(") + c.Literal + " as " + c.Type + ") as v, cast(null as " +
                                   c.Type + ") as n");
        const std::vector<ZColumnInfo> columns = literal->Describe();
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(columns[0].Name, "v");
        EXPECT_EQ(columns[0].DataType, c.FieldType);
        EXPECT_EQ(columns[0].Size, c.Size);
        EXPECT_EQ(columns[0].Precision, c.Precision);
        literal->Execute({});
        std::vector<Value> row;
        ASSERT_TRUE(literal->Fetch(row));
        ExpectSameValue(row[0], c.Expected);
        EXPECT_TRUE(row[1].IsNull());
        EXPECT_FALSE(literal->Fetch(row));

        const std::string sql = std::string("select cast(? as ") + c.Type + ")";
        auto bound = db->Prepare(sql, {sql.find('?')});
        bound->Execute({{c.Expected, c.FieldType}});
        ASSERT_TRUE(bound->Fetch(row));
        ExpectSameValue(row[0], c.Expected);
        bound->Execute({{Value::Null(), c.FieldType}});
        ASSERT_TRUE(bound->Fetch(row));
        EXPECT_TRUE(row[0].IsNull());
    }
}

TEST_F(PostgreSQLDriverTest, NamedParametersBindByPosition)
{
    test::ExpectQueryRows(connection, {
        {"casts and literals stay", "select :a::int + 1, ':b', '?', $$x$$, :c::text || '::'", {{"a", 41}, {"c", "z"}},
         {Value(std::int32_t{42}), Value(":b"), Value("?"), Value("x"), Value("z::")}},
        {"question mark operator", "select '{\"k\": 1}'::jsonb ? :key", {{"key", "k"}}, {Value(true)}},
        {"unset parameter is null", "select :never is null", {}, {Value(true)}},
        {"repeated name", "select :p::int * :p::int", {{"p", 12}}, {Value(std::int32_t{144})}},
        {"string converted by the server", "select :d::date + 1", {{"d", "2024-02-28"}},
         {Value::FromDateTime(DateTimeOf(2024, 2, 29))}},
        {"date time to a timestamp", "select :t::timestamp", {{"t", Value::FromDateTime(DateTimeOf(1999, 12, 31, 23, 59, 58))}},
         {Value::FromDateTime(DateTimeOf(1999, 12, 31, 23, 59, 58))}},
        {"large integer", "select :i::bigint - 1", {{"i", Value(std::int64_t{INT64_MAX})}},
         {Value(std::int64_t{INT64_MAX - 1})}},
        {"boolean to an integer", "select 1 + :b::int", {{"b", true}}, {Value(std::int32_t{2})}},
        {"non-ASCII name and text", "select :ção || '!'", {{"ção", "ação"}}, {Value("ação!")}},
        {"line comment", "select 1 -- :x\n, :y::int", {{"y", 5}}, {Value(std::int32_t{1}), Value(std::int32_t{5})}},
    });
}

TEST_F(PostgreSQLDriverTest, ChangesAndReadsTablesThroughQueries)
{
    auto db = Open();
    db->Prepare("drop table if exists pg_people")->Execute({});
    db->Prepare("create table pg_people (id serial primary key, name varchar(40) not null, photo bytea)")->Execute({});
    TZQuery insert(&connection);
    insert.SetSQL("insert into pg_people (name, photo) values (:name, :photo)");
    const std::string photo("\x89PNG\0\r\n", 7);
    for (const char* name : {"Zoë", "Åsa", "Łukasz"}) {
        insert.ParamByName("name").SetAsString(name);
        insert.ParamByName("photo").SetAsBytes(photo);
        insert.ExecSQL();
        EXPECT_EQ(insert.RowsAffected(), 1);
    }
    TZQuery update(&connection);
    update.SetSQL("update pg_people set photo = null where id > :id");
    update.ParamByName("id").SetAsInteger(1);
    update.ExecSQL();
    EXPECT_EQ(update.RowsAffected(), 2);

    TZReadOnlyQuery select(&connection);
    select.SetSQL("select id, name, photo from pg_people order by id");
    select.Open();
    EXPECT_EQ(select.FieldByName("id")->DataType(), ftInteger);
    EXPECT_EQ(select.FieldByName("name")->Size(), 40);
    EXPECT_EQ(select.RecordCount(), 3);
    EXPECT_EQ(select.FieldByName("photo")->AsBytes(), photo);
    select.Last();
    EXPECT_EQ(select.FieldByName("name")->AsString(), "Łukasz");
    EXPECT_TRUE(select.FieldByName("photo")->IsNull());
}

TEST_F(PostgreSQLDriverTest, DescribesColumnsWithoutRunningTheQuery)
{
    auto db = Open();
    // Running it would fail.
    auto statement = db->Prepare("select 1 / 0 as boom, 'x'::varchar(3) as t, now() as at");
    const auto columns = statement->Describe();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].Name, "boom");
    EXPECT_EQ(columns[0].DataType, ftInteger);
    EXPECT_TRUE(columns[0].ReadOnly);
    EXPECT_EQ(columns[1].Size, 3);
    EXPECT_EQ(columns[2].DataType, ftDateTime);
    EXPECT_THAT(test::ErrorOf([&] { statement->Execute({}); }), HasSubstr("division by zero"));
}

TEST_F(PostgreSQLDriverTest, StreamsLargeResultsInFlatMemory)
{
    auto db = Open();
    auto big = db->Prepare("select i, repeat('x', 200) from generate_series(1, 1500000) i");
    const long before = test::PeakResidentKiB();
    big->Execute({});
    std::int64_t count = 0, sum = 0;
    for (std::vector<Value> row; big->Fetch(row); ++count) sum += row[0].AsLargeInt();
    EXPECT_EQ(count, 1500000);
    EXPECT_EQ(sum, std::int64_t{1500000} * 1500001 / 2);
    // The result is some 300 MB of text; reading it may not hold more than a little of it at a time.
    EXPECT_LT(test::PeakResidentKiB() - before, 64 * 1024);
}

TEST_F(PostgreSQLDriverTest, AStatementStillReadingKeepsItsRowsWhenAnotherRuns)
{
    auto db = Open();
    auto first = db->Prepare("select i from generate_series(1, 1000) i");
    first->Execute({});
    std::vector<Value> row;
    ASSERT_TRUE(first->Fetch(row));
    EXPECT_EQ(test::RowsOf(*db, "select 'other'")[0][0].AsString(), "other");
    int expected = 2;
    while (first->Fetch(row)) EXPECT_EQ(row[0].AsInteger(), expected++);
    EXPECT_EQ(expected, 1001);

    // One abandoned in the middle leaves the connection usable.
    auto abandoned = db->Prepare("select i from generate_series(1, 5000000) i");
    abandoned->Execute({});
    ASSERT_TRUE(abandoned->Fetch(row));
    abandoned.reset();
    EXPECT_EQ(test::RowsOf(*db, "select 7")[0][0].AsInteger(), 7);
}

TEST_F(PostgreSQLDriverTest, ListsTablesAndViewsWithTheirTypes)
{
    auto db = Open();
    for (const char* sql :
         {"drop schema if exists listing_test cascade", "create schema listing_test",
          "create table listing_test.orders (id int)", "create table listing_test.\"Order Lines\" (id int)",
          "create view listing_test.big_orders as select * from listing_test.orders",
          "create materialized view listing_test.order_totals as select count(*) from listing_test.orders"})
        db->Prepare(sql)->Execute({});

    const auto names = [&](const std::string& schema, const std::string& table, std::vector<std::string> types) {
        std::vector<std::string> result;
        for (const ZTableInfo& info : db->GetTables("", schema, table, types))
            result.push_back(info.Schema + "." + info.Name + ":" + info.Type);
        return result;
    };
    using ::testing::Contains;
    using ::testing::ElementsAre;
    using ::testing::Not;
    EXPECT_THAT(names("listing_test", "", {}),
                ElementsAre("listing_test.Order Lines:TABLE", "listing_test.big_orders:VIEW",
                            "listing_test.order_totals:VIEW", "listing_test.orders:TABLE"));
    EXPECT_THAT(names("listing_test", "%order%", {"VIEW"}),
                ElementsAre("listing_test.big_orders:VIEW", "listing_test.order_totals:VIEW"));
    EXPECT_THAT(names("", "pg_class", {}), ElementsAre("pg_catalog.pg_class:SYSTEM TABLE"));
    EXPECT_THAT(names("", "tables", {}), ElementsAre("information_schema.tables:SYSTEM VIEW"));
    EXPECT_THAT(names("", "", {"TABLE"}), Not(Contains("pg_catalog.pg_class:SYSTEM TABLE")));
    EXPECT_EQ(db->GetTables("", "listing_test", "orders", {})[0].Catalog, settings.Database);
}

TEST_F(PostgreSQLDriverTest, FailuresGiveTheServersOwnMessage)
{
    test::SilentServer silent;
    test::ExpectFailures(settings, {
        {"refused connection", [](ZConnectionSettings& s) { s.Port = 1; }, nullptr, "Connection refused"},
        {"wrong password", [](ZConnectionSettings& s) { s.Password = "wrong"; }, nullptr,
         "password authentication failed for user"},
        {"unknown database", [](ZConnectionSettings& s) { s.Database = "no_such_db"; }, nullptr,
         "database \"no_such_db\" does not exist"},
        {"server that never answers",
         [&](ZConnectionSettings& s) {
             s.Port = silent.Port();
             s.Properties = {"connect_timeout=2"};
         },
         nullptr, "timeout expired"},
        {"unknown table", nullptr, "select * from no_such_table", "relation \"no_such_table\" does not exist"},
        {"syntax error", nullptr, "selec 1", "syntax error at or near \"selec\""},
        {"error while running", nullptr, "select 1 / (i - 3) from generate_series(1, 5) i", "division by zero"},
    }, "Cannot connect to the PostgreSQL server");
}

} // namespace
} // namespace velmar

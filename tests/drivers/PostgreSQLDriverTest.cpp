/*
 * Runs queries against a live PostgreSQL server, checking which parts of the SQL count as named
 * parameters, how their values are bound, and how rows written through one query come back through
 * another. The fixture fills its connection with the server's settings before each test, or skips
 * the test when there are none. The queries share that connection, while a test may open a
 * separate session on the same settings for plain statements.
 */
#include "DriverTestSupport.h"

#include "drivers/ZConnection.h"
#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"
#include "rtl/SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmar {
namespace {

using test::DateTimeOf;

class PostgreSQLDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto server = test::ServerSettings("PG", "postgresql-7");
        // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so the tests
        // themselves need no check for a server.
        if (!server) GTEST_SKIP() << test::NoTestServer("PG");
        settings = *server;
        // Replaces any properties that came with the settings. libpq refuses a keyword it does not
        // know, so the connection opens only if the driver keeps the second entry from it.
        settings.Properties = {"options=-c TimeZone=UTC", "not_a_libpq_keyword=ignored"};
        // Assigns only the settings part of the already built connection; the rest of its state
        // stays as constructed.
        static_cast<ZConnectionSettings&>(connection) = settings;
    }

    std::unique_ptr<ZDriverConnection> Open() const { return OpenZDriverConnection(settings); }

    ZConnectionSettings settings;
    TZConnection connection;
};

TEST_F(PostgreSQLDriverTest, NamedParametersBindByPosition) {
    // A colon starts a parameter only outside casts, quotes, dollar quotes and comments, and a
    // question mark stays an operator. A repeated name takes one value in both places: 12 * 12
    // gives 144.
    test::ExpectQueryRows(
        connection,
        {
            {"casts and literals stay",
             "select :a::int + 1, ':b', '?', $$x$$, :c::text || '::'",
             {{"a", 41}, {"c", "z"}},
             {Value(std::int32_t{42}), Value(":b"), Value("?"), Value("x"), Value("z::")}},
            {"question mark operator", "select '{\"k\": 1}'::jsonb ? :key", {{"key", "k"}}, {Value(true)}},
            {"unset parameter is null", "select :never is null", {}, {Value(true)}},
            {"repeated name", "select :p::int * :p::int", {{"p", 12}}, {Value(std::int32_t{144})}},
            {"string converted by the server",
             "select :d::date + 1",
             {{"d", "2024-02-28"}},
             {Value::FromDateTime(DateTimeOf(2024, 2, 29))}},
            {"date time to a timestamp",
             "select :t::timestamp",
             {{"t", Value::FromDateTime(DateTimeOf(1999, 12, 31, 23, 59, 58))}},
             {Value::FromDateTime(DateTimeOf(1999, 12, 31, 23, 59, 58))}},
            {"large integer",
             "select :i::bigint - 1",
             {{"i", Value(std::int64_t{INT64_MAX})}},
             {Value(std::int64_t{INT64_MAX - 1})}},
            {"boolean to an integer", "select 1 + :b::int", {{"b", true}}, {Value(std::int32_t{2})}},
            {"non-ASCII name and text", "select :ção || '!'", {{"ção", "ação"}}, {Value("ação!")}},
            {"line comment", "select 1 -- :x\n, :y::int", {{"y", 5}}, {Value(std::int32_t{1}), Value(std::int32_t{5})}},
            {"dollar-quoted and escape strings stay",
             "select $$12:30$$, E'a:b\\'c:d', $u$http://h:8080/$u$, :p",
             {{"p", "bound"}},
             {Value("12:30"), Value("a:b'c:d"), Value("http://h:8080/"), Value("bound")}},
        });
}

TEST_F(PostgreSQLDriverTest, TextSetBeforeTheConnectionIsReadAsTheServerReadsIt) {
    TZQuery query;
    // No connection is set yet, so nothing tells the query about dollar quotes. Once connected,
    // ":30" must not count as a parameter, and the value already given to p must survive.
    query.SetSQL("select $$12:30$$, :p");
    query.ParamByName("p").SetAsString("kept");
    query.SetConnection(&connection);
    query.Open();
    ASSERT_EQ(query.FieldCount(), 2);
    EXPECT_EQ(query.Fields()[0]->AsString(), "12:30");
    EXPECT_EQ(query.Fields()[1]->AsString(), "kept");
    ASSERT_EQ(query.Params().Count(), 1);
    EXPECT_EQ(query.Params()[0].Name(), "p");
}

TEST_F(PostgreSQLDriverTest, ChangesAndReadsTablesThroughQueries) {
    auto db = Open();
    // The table is made in another session than the one the queries use, so a temporary table
    // would not be visible to them. Dropping it first clears what an earlier run left.
    db->Prepare("drop table if exists pg_people")->Execute({});
    db->Prepare("create table pg_people (id serial primary key, name varchar(40) not null, photo bytea)")->Execute({});
    TZQuery insert(&connection);
    insert.SetSQL("insert into pg_people (name, photo) values (:name, :photo)");
    // The explicit length keeps the bytes after the embedded zero, where a plain C string would
    // end.
    const std::string photo("\x89PNG\0\r\n", 7);
    for (const char* name : {"Zoë", "Åsa", "Łukasz"}) {
        insert.ParamByName("name").SetAsString(name);
        insert.ParamByName("photo").SetAsBytes(photo);
        insert.ExecSQL();
        EXPECT_EQ(insert.RowsAffected(), 1);
    }
    TZQuery update(&connection);
    update.SetSQL("update pg_people set photo = null where id > :id");
    // The new table numbers its rows 1 to 3, so "id > 1" changes two of them and leaves the first
    // photo for the read below.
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

} // namespace
} // namespace velmar

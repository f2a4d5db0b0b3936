#include "TestServer.h"

#include "drivers/ClientLibrary.h"
#include "drivers/ZConnection.h"
#include "drivers/ZProtocols.h"
#include "drivers/ZQuery.h"
#include "rtl/Exception.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include <unistd.h>

namespace velmar {
namespace {

using ::testing::HasSubstr;

// A private copy of the database scripts/services creates for the embedded engine: the embedded engine
// holds a database file for one process, and the tests run in processes of their own at the same time.
class FirebirdDatabase {
public:
    explicit FirebirdDatabase(const std::string& protocol = "firebird-2.0")
    {
        const char* file = std::getenv("VELMAR_FB_DATABASE");
        if (!file || !*file) return;
        copy_ = std::filesystem::temp_directory_path() /
                ("velmar-fb-" + std::to_string(::getpid()) + "-" + std::to_string(++copies_) + ".fdb");
        std::filesystem::copy_file(file, copy_, std::filesystem::copy_options::overwrite_existing);
        ZConnectionSettings settings;
        settings.Protocol = protocol;
        settings.Database = copy_.string();
        const char* user = std::getenv("VELMAR_FB_USER");
        settings.User = user ? user : "SYSDBA";
        settings_ = settings;
    }
    ~FirebirdDatabase()
    {
        if (!copy_.empty()) std::filesystem::remove(copy_);
    }
    FirebirdDatabase(const FirebirdDatabase&) = delete;
    FirebirdDatabase& operator=(const FirebirdDatabase&) = delete;

    const std::optional<ZConnectionSettings>& Settings() const { return settings_; }

private:
    static inline int copies_ = 0;
    std::filesystem::path copy_;
    std::optional<ZConnectionSettings> settings_;
};

class FirebirdDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_ = database_.Settings();
        if (!settings_) GTEST_SKIP() << "no Firebird test database: VELMAR_FB_DATABASE is not set (scripts/test creates it)";
        db_ = OpenZDriverConnection(*settings_);
    }

    void Exec(const std::string& sql, const std::vector<ZParamValue>& params = {})
    {
        db_->Prepare(sql)->Execute(params);
    }
    // Drops the table when it exists, so that every test starts clean.
    void Drop(const std::string& table)
    {
        Exec("execute block as begin if (exists(select 1 from rdb$relations where rdb$relation_name = '" + table +
             "')) then execute statement 'drop table " + table + "'; end");
    }

    FirebirdDatabase database_;
    std::optional<ZConnectionSettings> settings_;
    std::unique_ptr<ZDriverConnection> db_;
};

TEST_F(FirebirdDriverTest, EveryTypeRoundTripsThroughParametersWithNullAndExtremes)
{
    struct Case {
        std::string declared;
        ZParamValue in;
        TFieldType fieldType;
        Value out;
    };
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
    const std::string longText = std::string(70000, 'x') + "Grüße, Москва, 日本語";
    const Case cases[] = {
        {"smallint", {Value(std::int32_t{-32768})}, ftSmallint, Value(std::int32_t{-32768})},
        {"integer", {Value(std::int32_t{2147483647})}, ftInteger, Value(std::int32_t{2147483647})},
        {"bigint", {Value(INT64_MIN)}, ftLargeint, Value(INT64_MIN)},
        {"bigint", {Value(INT64_MAX)}, ftLargeint, Value(INT64_MAX)},
        {"numeric(9,2)", {Value(Currency{-12345678900})}, ftBCD, Value(Currency{-12345678900})},
        {"numeric(18,4)", {Value("-99999999999999.9999")}, ftBCD, Value(Currency{-999999999999999999})},
        // Beyond the declared digits, as the server allows, the exact text comes back.
        {"numeric(18,4)", {Value(Currency{INT64_MIN})}, ftBCD, Value("-922337203685477.5808")},
        {"numeric(18,2)", {Value("92233720368547758.07")}, ftString, Value("92233720368547758.07")},
        {"numeric(18,6)", {Value("-0.000001")}, ftString, Value("-0.000001")},
        {"numeric(4,1)", {Value(-999.9)}, ftBCD, Value(Currency{-9999000})},
        {"double precision", {Value(1.7976931348623157e308)}, ftFloat, Value(1.7976931348623157e308)},
        {"double precision", {Value(-4.9406564584124654e-324)}, ftFloat, Value(-4.9406564584124654e-324)},
        {"float", {Value(0.5)}, ftFloat, Value(0.5)},
        {"date", {Value::FromDateTime(test::DateTimeOf(1, 1, 1)), ftDate}, ftDate,
         Value::FromDateTime(test::DateTimeOf(1, 1, 1))},
        {"date", {Value::FromDateTime(test::DateTimeOf(9999, 12, 31)), ftDate}, ftDate,
         Value::FromDateTime(test::DateTimeOf(9999, 12, 31))},
        {"time", {Value::FromDateTime(test::DateTimeOf(1899, 12, 30, 23, 59, 59, 999)), ftTime}, ftTime,
         Value::FromDateTime(test::DateTimeOf(1899, 12, 30, 23, 59, 59, 999))},
        {"timestamp", {Value::FromDateTime(test::DateTimeOf(1899, 12, 29, 6, 0, 0, 1)), ftDateTime}, ftDateTime,
         Value::FromDateTime(test::DateTimeOf(1899, 12, 29, 6, 0, 0, 1))},
        {"timestamp", {Value::FromDateTime(test::DateTimeOf(2024, 2, 29, 12, 30, 15, 250)), ftDateTime}, ftDateTime,
         Value::FromDateTime(test::DateTimeOf(2024, 2, 29, 12, 30, 15, 250))},
        {"boolean", {Value(true)}, ftBoolean, Value(true)},
        {"boolean", {Value(false)}, ftBoolean, Value(false)},
        {"varchar(20)", {Value("Grüße 日本 Москва")}, ftString, Value("Grüße 日本 Москва")},
        {"char(6)", {Value("ñu")}, ftFixedChar, Value("ñu    ")},
        {"varchar(8) character set octets", {Value::FromBytes(std::string("\0\xff\x01", 3))}, ftVarBytes,
         Value::FromBytes(std::string("\0\xff\x01", 3))},
        {"blob sub_type text", {Value(longText)}, ftMemo, Value(longText)},
        {"blob sub_type binary", {Value::FromBytes(allBytes)}, ftBlob, Value::FromBytes(allBytes)},
        {"blob sub_type binary", {Value::FromBytes("")}, ftBlob, Value::FromBytes("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared + " " + c.out.AsString().substr(0, 40));
        Drop("ROUND_TRIP");
        Exec("create table round_trip (id integer not null, v " + c.declared + ")");
        Exec("insert into round_trip (id, v) values (?, ?)", {{Value(std::int32_t{1})}, c.in});
        Exec("insert into round_trip (id, v) values (2, ?)", {{Value::Null()}});
        auto select = db_->Prepare("select v from round_trip order by id");
        const auto columns = select->Describe();
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].Name, "V");
        EXPECT_EQ(columns[0].DataType, c.fieldType);
        EXPECT_FALSE(columns[0].Required);
        select->Execute({});
        std::vector<Value> row;
        ASSERT_TRUE(select->Fetch(row));
        if (c.out.Type() == VarType::DateTime)
            EXPECT_NEAR(row[0].AsDateTime(), c.out.AsDateTime(), 0.5 / 86400000.0);
        else
            test::ExpectSameValue(row[0], c.out);
        ASSERT_TRUE(select->Fetch(row));
        EXPECT_TRUE(row[0].IsNull());
        EXPECT_FALSE(select->Fetch(row));
    }
    Drop("ROUND_TRIP");
}

TEST_F(FirebirdDriverTest, DescribesColumnsWithoutFetchingAndCountsChangedRows)
{
    Drop("PEOPLE");
    Exec("create table people (id bigint not null primary key, name varchar(30) character set utf8 not null, "
         "born date)");
    {
    auto insert = db_->Prepare("insert into people values (?, ?, ?)");
    for (int id = 1; id <= 3; ++id) {
        insert->Execute({{Value(std::int64_t{id})}, {Value("p" + std::to_string(id))}, {Value::Null()}});
        EXPECT_EQ(insert->RowsAffected(), 1);
    }
    auto select = db_->Prepare("select id, name, born, id * 2 as twice from people order by id");
    const auto columns = select->Describe();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].DataType, ftLargeint);
    EXPECT_TRUE(columns[0].Required);
    EXPECT_EQ(columns[1].DataType, ftString);
    EXPECT_EQ(columns[1].Size, 30);
    EXPECT_EQ(columns[2].DataType, ftDate);
    EXPECT_EQ(columns[3].Name, "TWICE");
    select->Execute({});
    EXPECT_EQ(test::RowsOf(*db_, "select id from people").size(), 3u);

    auto update = db_->Prepare("update people set born = current_date where id > ?");
    update->Execute({{Value(std::int32_t{1})}});
    EXPECT_EQ(update->RowsAffected(), 2);
    }
    Drop("PEOPLE");
}

TEST_F(FirebirdDriverTest, NamedParametersSkipLiteralsCommentsAndUnsetOnesAreNull)
{
    TZConnection connection;
    static_cast<ZConnectionSettings&>(connection) = *settings_;
    TZQuery query(&connection);
    query.SetSQL("select cast(:a as varchar(10)) as a, ':b' as lit, cast(:c as integer) as c /* :d */ "
                 "from rdb$database -- :e");
    ASSERT_EQ(query.Params().Count(), 2);
    query.ParamByName("a").SetValue(Value("ä:x"));
    query.Open();
    EXPECT_EQ(query.FieldByName("A")->AsString(), "ä:x");
    EXPECT_EQ(query.FieldByName("LIT")->AsString(), ":b");
    EXPECT_TRUE(query.FieldByName("C")->IsNull());
}

TEST_F(FirebirdDriverTest, LargeResultsStreamWithFlatMemory)
{
    TZConnection connection;
    static_cast<ZConnectionSettings&>(connection) = *settings_;
    TZQuery query(&connection);
    query.SetUniDirectional(true);
    // 400 000 rows of about 1 KB: 400 MB if they were held.
    query.SetSQL("with recursive n (i) as (select 0 from rdb$database union all select i + 1 from n where i < 999) "
                 "select a.i * 1000 + b.i + 1 as i, cast(lpad('', 1000, 'x') as varchar(1000)) as filler "
                 "from n a cross join n b where a.i < 400");
    const long before = test::PeakResidentKiB();
    query.Open();
    std::int64_t rows = 0, sum = 0;
    while (!query.Eof()) {
        ++rows;
        sum += query.FieldByName("I")->AsLargeInt();
        query.Next();
    }
    EXPECT_EQ(rows, 400000);
    EXPECT_EQ(sum, std::int64_t{400000} * 400001 / 2);
    EXPECT_LE(query.StoredRowCount(), 1u);
    EXPECT_LT(test::PeakResidentKiB() - before, 64 * 1024);
}

TEST_F(FirebirdDriverTest, AnExecutedProceduresRowIsCountedWithoutFetchingACursorsRowsAreNot)
{
    Exec("create or alter procedure one_row returns (n integer) as begin n = 7; end");
    TZConnection connection;
    static_cast<ZConnectionSettings&>(connection) = *settings_;
    const struct {
        const char* sql;
        int known;
    } cases[] = {
        {"execute procedure one_row", 1},
        {"select rdb$relation_name from rdb$relations", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TZQuery query(&connection);
        query.SetSQL(c.sql);
        query.Open();
        const std::size_t stored = query.StoredRowCount();
        EXPECT_EQ(query.KnownRecordCount(), c.known);
        EXPECT_EQ(query.StoredRowCount(), stored);
    }
}

TEST_F(FirebirdDriverTest, ListsTablesAndViewsWithTheirTypes)
{
    Drop("LISTED");
    Exec("execute block as begin if (exists(select 1 from rdb$relations where rdb$relation_name = 'LISTED_VIEW')) "
         "then execute statement 'drop view listed_view'; end");
    Exec("create table listed (a integer)");
    Exec("create view listed_view as select a from listed");

    struct Case {
        std::string pattern;
        std::vector<std::string> types;
        std::vector<std::pair<std::string, std::string>> expected;  // name, type, in order
    };
    const Case cases[] = {
        {"LISTED%", {}, {{"LISTED", "TABLE"}, {"LISTED_VIEW", "VIEW"}}},
        {"LISTED%", {"VIEW"}, {{"LISTED_VIEW", "VIEW"}}},
        {"RDB$RELATIONS", {}, {{"RDB$RELATIONS", "SYSTEM TABLE"}}},
        {"NO_SUCH%", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::vector<std::pair<std::string, std::string>> actual;
        for (const ZTableInfo& table : db_->GetTables("", "", c.pattern, c.types))
            actual.emplace_back(table.Name, table.Type);
        EXPECT_EQ(actual, c.expected);
    }
    const auto all = db_->GetTables("", "", "", {});
    EXPECT_GT(all.size(), 40u);
    Exec("drop view listed_view");
    Drop("LISTED");
}

TEST_F(FirebirdDriverTest, ErrorsCarryTheServersOwnText)
{
    struct Case {
        std::string what;
        std::function<void()> action;
        std::string fragment;
    };
    const test::SilentServer silent;
    const Case cases[] = {
        {"unknown table", [&] { db_->Prepare("select * from no_such_table"); }, "Table unknown"},
        {"syntax", [&] { db_->Prepare("selec 1 from rdb$database"); }, "Token unknown"},
        {"constraint",
         [&] {
             Drop("UNIQUE_ONE");
             Exec("create table unique_one (a integer primary key)");
             Exec("insert into unique_one values (1)");
             Exec("insert into unique_one values (1)");
         },
         "violation of PRIMARY or UNIQUE KEY"},
        {"missing file",
         [&] {
             ZConnectionSettings settings = *settings_;
             settings.Database = "/nonexistent/folder/none.fdb";
             OpenZDriverConnection(settings);
         },
         "Cannot connect to the Firebird database \"/nonexistent/folder/none.fdb\""},
        {"refused",
         [&] {
             ZConnectionSettings settings = *settings_;
             settings.HostName = "127.0.0.1";
             settings.Port = 1;
             OpenZDriverConnection(settings);
         },
         "127.0.0.1/1:"},
        {"silent server times out",
         [&] {
             ZConnectionSettings settings = *settings_;
             settings.HostName = "127.0.0.1";
             settings.Port = silent.Port();
             settings.Properties = {"timeout=2"};
             OpenZDriverConnection(settings);
         },
         "Cannot connect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.action();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(c.fragment));
        }
    }
    Drop("UNIQUE_ONE");
}

TEST(FirebirdClientLibrary, AMissingClientLibraryIsNamed)
{
    ClientLibrary library("the Firebird client library", {"libfbclient-missing.so.9"});
    try {
        library.Load();
        FAIL() << "loaded";
    } catch (const EDatabaseError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("Cannot load the Firebird client library (libfbclient-missing.so.9)"));
    }
}

TEST(FirebirdProtocols, EveryFirebirdProtocolOpensThroughTheSameClient)
{
    for (const char* protocol : {"firebird-1.5", "firebird-2.0", "interbase-6"}) {
        SCOPED_TRACE(protocol);
        const FirebirdDatabase database(protocol);
        const auto& settings = database.Settings();
        if (!settings) GTEST_SKIP() << "no Firebird test database: VELMAR_FB_DATABASE is not set";
        auto db = OpenZDriverConnection(*settings);
        const auto rows = test::RowsOf(*db, "select 1 + 1 from rdb$database");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].AsLargeInt(), 2);
    }
}

} // namespace
} // namespace velmar

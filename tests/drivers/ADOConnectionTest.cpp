/*
 * Checks the ADO connection layer over ODBC: how connection strings are turned into ODBC ones, and
 * what queries, parameters and schema rowsets give back from a real database. The ADOSourceTest
 * cases run on SQLite and on PostgreSQL, and are skipped where the environment names no driver or
 * data source. SetUp opens the shared connection and drops leftover tables, the test creates what
 * it needs through it, and TearDown closes it before the SQLite folder is deleted. As the
 * PostgreSQL database is shared, table names pass through Q in statements and N in comparisons.
 */
#include "DriverTestSupport.h"

#include "data/Field.h"
#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "drivers/OdbcDriver.h"
#include "drivers/ZProtocols.h"
#include "rtl/Exception.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include <unistd.h>

namespace velmar {
namespace {

using ::testing::HasSubstr;

// No connection is opened here; the strings are just converted. Each case fills exactly one of
// odbc and failure.
TEST(ADOConnectionString, OdbcStringsPassAndProvidersMapToOdbc) {
    struct Case {
        std::string connectionString;
        // Passed beside the string, whose own values win: with User ID=ann in it the user bob is
        // ignored, while DSN=sales alone gains UID=bob;PWD=x.
        std::string user, password;
        std::string odbc; // expected ODBC string, or
        std::string failure; // a fragment of the error
        std::string provider;
    };
    // An added value with a semicolon or a closing brace is wrapped in braces, with the closing
    // brace doubled, or ODBC would end it too early: s;cret becomes {s;cret} and p}w becomes
    // {p}}w}. The Jet provider is mapped to the MDBTools driver with ReadOnly=1, and its Mode=Read
    // is dropped. Values already in braces stay as they are.
    const Case cases[] = {
        {"DSN=sales;UID=me", "", "", "DSN=sales;UID=me", "", "MSDASQL"},
        {"DRIVER={SQLite3};Database=/tmp/a;b.db", "", "", "DRIVER={SQLite3};Database=/tmp/a;b.db", "", "MSDASQL"},
        {"Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DSN=sales;DATABASE=x\"", "", "",
         "Persist Security Info=False;DSN=sales;DATABASE=x", "", "MSDASQL.1"},
        {"Provider=MSDASQL;Data Source=sales;User ID=ann;Password=pw", "bob", "", "DSN=sales;UID=ann;PWD=pw", "",
         "MSDASQL"},
        {"DSN=sales", "bob", "x", "DSN=sales;UID=bob;PWD=x", "", "MSDASQL"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/old.mdb", "admin", "s;cret",
         "DRIVER={MDBTools};DBQ=/data/old.mdb;ReadOnly=1;UID=admin;PWD={s;cret}", "", "Microsoft.Jet.OLEDB.4.0"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/data/a;b.mdb\"", "", "",
         "DRIVER={MDBTools};DBQ={/data/a;b.mdb};ReadOnly=1", "", "Microsoft.Jet.OLEDB.4.0"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source={/data/x}}y.mdb};Mode=Read", "p}w", "",
         "DRIVER={MDBTools};DBQ={/data/x}}y.mdb};ReadOnly=1;UID={p}}w}", "", "Microsoft.Jet.OLEDB.4.0"},
        {"DSN=sales;PWD={a}};b}", "bob", "", "DSN=sales;PWD={a}};b};UID=bob", "", "MSDASQL"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=", "", "", "", "names no file", "Microsoft.Jet.OLEDB.4.0"},
        {"Provider=SQLOLEDB.1;Data Source=server", "", "", "", "\"SQLOLEDB.1\" is not available", "SQLOLEDB.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connectionString);
        // The provider name is expected for failing strings too, so it is checked outside the try
        // block. A string that names none counts as MSDASQL.
        EXPECT_EQ(OleDbProvider(c.connectionString), c.provider);
        try {
            EXPECT_EQ(OdbcConnectionString(c.connectionString, c.user, c.password), c.odbc);
            EXPECT_TRUE(c.failure.empty());
        } catch (const EDatabaseError& e) {
            // HasSubstr matches any message when failure is empty, so the next line is what
            // reports an error in a case that expected a string.
            EXPECT_THAT(e.Message(), HasSubstr(c.failure));
            EXPECT_FALSE(c.failure.empty()) << e.Message();
        }
    }
}

// A data source to run the same cases on: SQLite through its ODBC driver, or PostgreSQL through a DSN.
struct Source {
    std::string name;
    std::string connectionString;
};

class ADOSourceTest : public ::testing::TestWithParam<std::string> {
protected:
    // GTEST_SKIP leaves SetUp and keeps the test body from running, but TearDown still runs, then
    // with a connection that was not opened.
    void SetUp() override {
        if (GetParam() == "sqlite") {
            const std::string driver = test::EnvironmentValue("VELMAR_ODBC_SQLITE_DRIVER");
            if (driver.empty())
                GTEST_SKIP()
                    << "no SQLite ODBC driver: VELMAR_ODBC_SQLITE_DRIVER is not set (scripts/test registers it)";
            folder_ = std::filesystem::temp_directory_path() / ("velmar-odbc-" + std::to_string(::getpid()));
            // SQLite creates a missing database file, but not a missing folder.
            std::filesystem::create_directories(folder_);
            // StepAPI: the driver steps through results instead of reading them whole first.
            connection_.SetConnectionString("DRIVER={" + driver +
                                            "};StepAPI=1;Database=" + (folder_ / "test.db").string());
        } else {
            const std::string dsn = test::EnvironmentValue("VELMAR_ODBC_PG_DSN");
            if (dsn.empty())
                GTEST_SKIP() << "no PostgreSQL data source: VELMAR_ODBC_PG_DSN is not set (scripts/test registers it)";
            // The ODBC string travels inside Extended Properties, so the PostgreSQL runs also
            // depend on the unwrapping that the string test above checks.
            connection_.SetConnectionString("Provider=MSDASQL.1;Extended Properties=\"DSN=" + dsn +
                                            ";UID=" + test::EnvironmentValue("VELMAR_PG_USER") +
                                            ";PWD=" + test::EnvironmentValue("VELMAR_PG_PASSWORD") + "\"");
        }
        connection_.Open();
        // Dependents go first: the view reads ado_parent and ado_child references it, and
        // PostgreSQL refuses to drop a table that others depend on.
        for (const char* drop : {"drop view if exists ado_view", "drop table if exists ado_child",
                                 "drop table if exists ado_parent", "drop table if exists round_trip"})
            Exec(drop);
    }
    // The database file is closed before its folder is removed. folder_ is empty for PostgreSQL
    // and for a skipped SQLite run, and then nothing is deleted.
    void TearDown() override {
        connection_.Close();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    void Exec(const std::string& sql) {
        TADOQuery query(&connection_);
        query.SetSQL(Q(sql));
        query.ExecSQL();
    }
    bool IsSQLite() const { return GetParam() == "sqlite"; }
    // The PostgreSQL database is shared by the tests running at the same time: each process names its own
    // tables.
    std::string N(const std::string& table) const {
        return IsSQLite() ? table : table + "_" + std::to_string(::getpid());
    }
    // Puts the process id behind the four listed names: with id 4711, ado_parent becomes
    // ado_parent_4711. An underscore counts as a word character, so \b finds no match in a name
    // that already has its suffix, and text built with N passes through unchanged. A table with
    // another name is not renamed here and needs N.
    std::string Q(const std::string& sql) const {
        static const std::regex tables(R"(\b(round_trip|ado_parent|ado_child|ado_view)\b)");
        return IsSQLite() ? sql : std::regex_replace(sql, tables, "$1_" + std::to_string(::getpid()));
    }

    TADOConnection connection_;
    std::filesystem::path folder_;
};

TEST_P(ADOSourceTest, EveryTypeRoundTripsThroughParametersWithNullAndExtremes) {
    struct Case {
        std::string sqliteType, pgType;
        Value in;
        TFieldType fieldType;
        Value out;
        // Set for the date and timestamp cases. Both pass a DateTime value, which alone does not
        // tell which of the two is meant.
        TFieldType paramType = ftUnknown;
        // Where the SQLite driver reports its own type.
        TFieldType sqliteFieldType = ftUnknown;
        Value sqliteOut = Value();
    };
    std::string bytes;
    // All 256 byte values, zero included, so a blob cut at a zero byte or converted as text would
    // show.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Longer than a piece the driver hands over, with characters cut at the pieces' ends.
    std::string text = "Grüße, Москва, 日本語 ";
    while (text.size() < 200000) text += "αβ日";
    // The smallest integer is written as -2147483647 - 1 because the literal 2147483648 does not
    // fit an int, and the minus is applied after it. Currency counts in ten-thousandths:
    // -123456700 is -12345.67, which the SQLite driver returns as a float.
    const Case cases[] = {
        {"bigint", "bigint", Value(INT64_MIN), ftLargeint, Value(INT64_MIN)},
        {"bigint", "bigint", Value(INT64_MAX), ftLargeint, Value(INT64_MAX)},
        {"integer", "integer", Value(std::int32_t{-2147483647 - 1}), ftInteger, Value(std::int32_t{-2147483647 - 1})},
        {"double", "double precision", Value(-1.5e308), ftFloat, Value(-1.5e308)},
        {"varchar(40)", "varchar(40)", Value("Grüße 日本 Москва"), ftString, Value("Grüße 日本 Москва")},
        {"text", "text", Value(text), ftMemo, Value(text)},
        // The SQLite driver reports a blob as a short binary column.
        {"blob", "bytea", Value::FromBytes(bytes), ftBlob, Value::FromBytes(bytes), ftUnknown, ftBytes,
         Value::FromBytes(bytes)},
        {"date", "date", Value::FromDateTime(test::DateTimeOf(1, 1, 1)), ftDate,
         Value::FromDateTime(test::DateTimeOf(1, 1, 1)), ftDate},
        {"timestamp", "timestamp", Value::FromDateTime(test::DateTimeOf(2024, 2, 29, 23, 59, 59, 250)), ftDateTime,
         Value::FromDateTime(test::DateTimeOf(2024, 2, 29, 23, 59, 59, 250)), ftDateTime},
        {"numeric(10,2)", "numeric(10,2)", Value(Currency{-123456700}), ftBCD, Value(Currency{-123456700}), ftUnknown,
         ftFloat, Value(-12345.67)},
    };
    for (const Case& c : cases) {
        const std::string declared = IsSQLite() ? c.sqliteType : c.pgType;
        SCOPED_TRACE(declared + " " + c.out.AsString().substr(0, 30));
        // The column type differs from case to case, so the table is made anew each time.
        Exec("drop table if exists round_trip");
        Exec("create table round_trip (id integer, v " + declared + ")");
        TADOQuery insert(&connection_);
        insert.SetSQL(Q("insert into round_trip (id, v) values (1, :v)"));
        insert.ParamByName("v").SetValue(c.in);
        if (c.paramType != ftUnknown) insert.ParamByName("v").SetDataType(c.paramType);
        insert.ExecSQL();
        EXPECT_EQ(insert.RowsAffected(), 1);
        // Never given a value: NULL.
        Exec("insert into round_trip (id, v) values (2, null)");

        TADOQuery select(&connection_);
        // Ordering by id puts the value row first and the NULL row second, which the reads below
        // count on.
        select.SetSQL(Q("select v from round_trip order by id"));
        select.Open();
        ASSERT_EQ(select.FieldCount(), 1);
        // True where the SQLite driver reports a type of its own, such as ftFloat for
        // numeric(10,2). The expected type and the expected value then switch together.
        const bool sqliteOwn = IsSQLite() && c.sqliteFieldType != ftUnknown;
        EXPECT_EQ(select.Fields()[0]->DataType(), sqliteOwn ? c.sqliteFieldType : c.fieldType);
        const Value read = select.Fields()[0]->Value();
        const Value& expected = sqliteOwn ? c.sqliteOut : c.out;
        // Dates are fractions of a day in floating point, so rounding may shift them slightly; 0.5
        // / 86400000.0 is half a millisecond expressed in days.
        if (expected.Type() == VarType::DateTime)
            EXPECT_NEAR(read.AsDateTime(), expected.AsDateTime(), 0.5 / 86400000.0);
        else
            test::ExpectSameValue(read, expected);
        select.Next();
        EXPECT_TRUE(select.Fields()[0]->IsNull());
    }
}

TEST_P(ADOSourceTest, UnsetParametersAreNullAndLiteralsKeepTheirColons) {
    TADOQuery query(&connection_);
    // The colons in the literal ':a' and in the comment start no parameter, so two remain, b and
    // c. The casts give both a type, as there is no column to take one from. c is left without a
    // value and must read as NULL.
    query.SetSQL("select ':a' as lit, cast(:b as varchar(10)) as b, cast(:c as integer) as c /* :d */");
    ASSERT_EQ(query.Parameters().Count(), 2);
    query.ParamByName("b").SetValue(Value("ö:x"));
    query.Open();
    EXPECT_EQ(query.FieldByName("lit")->AsString(), ":a");
    EXPECT_EQ(query.FieldByName("b")->AsString(), "ö:x");
    EXPECT_TRUE(query.FieldByName("c")->IsNull());
}

TEST_P(ADOSourceTest, SchemaRowsetsCarryTheColumnsTheMetadataReaderNames) {
    Exec("create table ado_parent (id integer not null primary key, name varchar(30) not null, note varchar(200))");
    Exec("create table ado_child (id integer not null primary key, parent_id integer references ado_parent (id))");
    Exec("create view ado_view as select id, name from ado_parent");

    TADODataSet rowset;
    connection_.OpenSchema(siTables, {}, rowset);
    // The unrestricted rowset may also list tables of other processes, so types are collected by
    // table name. A missing table would read as an empty type below and fail the comparison.
    std::map<std::string, std::string> types;
    while (!rowset.Eof()) {
        types[rowset.FieldByName("TABLE_NAME")->AsString()] = rowset.FieldByName("TABLE_TYPE")->AsString();
        ASSERT_NE(rowset.FindField("TABLE_SCHEMA"), nullptr);
        rowset.Next();
    }
    EXPECT_EQ(types[N("ado_parent")], "TABLE");
    EXPECT_EQ(types[N("ado_view")], "VIEW");

    // Restrictions go by position: catalog, schema, table. A null leaves its position open.
    connection_.OpenSchema(siColumns, {Value::Null(), Value::Null(), Value(N("ado_parent"))}, rowset);
    // Sorts by position in the table, because the loop below expects the columns in that order.
    rowset.SetIndexFieldNames("ORDINAL_POSITION");
    struct ColumnCase {
        std::string name;
        int ordinal;
        bool nullable;
        // 0 stands for a column without a character length, and the length check is then left out.
        int length;
    };
    const ColumnCase columns[] = {{"id", 1, false, 0}, {"name", 2, false, 30}, {"note", 3, true, 200}};
    for (const ColumnCase& c : columns) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(rowset.Eof());
        EXPECT_EQ(rowset.FieldByName("COLUMN_NAME")->AsString(), c.name);
        EXPECT_EQ(rowset.FieldByName("ORDINAL_POSITION")->AsInteger(), c.ordinal);
        EXPECT_EQ(rowset.FieldByName("IS_NULLABLE")->AsBoolean(), c.nullable);
        if (c.length) {
            EXPECT_EQ(rowset.FieldByName("CHARACTER_MAXIMUM_LENGTH")->AsInteger(), c.length);
        }
        for (const char* name : {"NUMERIC_PRECISION", "NUMERIC_SCALE", "COLUMN_DEFAULT", "DESCRIPTION"})
            EXPECT_NE(rowset.FindField(name), nullptr) << name;
        rowset.Next();
    }
    EXPECT_TRUE(rowset.Eof());

    connection_.OpenSchema(siPrimaryKeys, {Value::Null(), Value::Null(), Value(N("ado_child"))}, rowset);
    ASSERT_FALSE(rowset.IsEmpty());
    EXPECT_EQ(rowset.FieldByName("COLUMN_NAME")->AsString(), "id");

    connection_.OpenSchema(siForeignKeys, {}, rowset);
    // The checks sit behind a condition inside the loop, so without this flag the test would pass
    // when no row names ado_child.
    bool found = false;
    while (!rowset.Eof()) {
        if (rowset.FieldByName("FK_TABLE_NAME")->AsString() == N("ado_child")) {
            found = true;
            EXPECT_EQ(rowset.FieldByName("PK_TABLE_NAME")->AsString(), N("ado_parent"));
            EXPECT_EQ(rowset.FieldByName("PK_COLUMN_NAME")->AsString(), "id");
            EXPECT_EQ(rowset.FieldByName("FK_COLUMN_NAME")->AsString(), "parent_id");
            EXPECT_EQ(rowset.FieldByName("ORDINAL")->AsInteger(), 1);
        }
        rowset.Next();
    }
    EXPECT_TRUE(found);

    // Just the column is required here, so a source without catalogs or schemas to list may return
    // no rows.
    for (TSchemaInfo schema : {siCatalogs, siSchemata}) {
        connection_.OpenSchema(schema, {}, rowset);
        EXPECT_NE(rowset.FindField(schema == siCatalogs ? "CATALOG_NAME" : "SCHEMA_NAME"), nullptr);
    }
    if (!IsSQLite()) {
        connection_.OpenSchema(siSchemata, {}, rowset);
        bool publicSchema = false;
        for (; !rowset.Eof(); rowset.Next())
            publicSchema = publicSchema || rowset.FieldByName("SCHEMA_NAME")->AsString() == "public";
        EXPECT_TRUE(publicSchema);
        EXPECT_EQ(connection_.DefaultDatabase(), test::EnvironmentValue("VELMAR_PG_DATABASE"));
    }
}

TEST_P(ADOSourceTest, OnlyRowsHeldInMemoryAreCountedWithoutFetching) {
    Exec("create table ado_parent (id integer not null primary key, name varchar(30) not null, note varchar(200))");
    // Four rows but three columns, so the count of 3 expected below can come from the schema
    // rowset and not from the rows of the table.
    for (int id = 1; id <= 4; ++id) Exec("insert into ado_parent values (" + std::to_string(id) + ", 'n', null)");

    TADODataSet rowset;
    TADOQuery keyset(&connection_);
    keyset.SetSQL(Q("select id from ado_parent"));
    TADOQuery forwardOnly(&connection_);
    forwardOnly.SetCursorType(ctOpenForwardOnly);
    forwardOnly.SetSQL(Q("select id from ado_parent"));
    const struct {
        const char* name;
        // A function, so that each data set is opened in its own turn of the loop. The data sets
        // are declared above and outlive the references returned.
        std::function<TDataSet&()> open;
        bool known; // else -1
    } cases[] = {
        {"schema rowset",
         [&]() -> TDataSet& {
             connection_.OpenSchema(siColumns, {Value::Null(), Value::Null(), Value(N("ado_parent"))}, rowset);
             return rowset;
         },
         true},
        {"command",
         [&]() -> TDataSet& {
             keyset.Open();
             return keyset;
         },
         false},
        {"forward-only command",
         [&]() -> TDataSet& {
             forwardOnly.Open();
             return forwardOnly;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDataSet& dataSet = c.open();
        // Taken before the count is asked for and compared after it: equal numbers show that
        // KnownRecordCount stored no further rows.
        const std::size_t stored = dataSet.StoredRowCount();
        const int known = dataSet.KnownRecordCount();
        EXPECT_EQ(dataSet.StoredRowCount(), stored);
        if (c.known) {
            EXPECT_EQ(known, 3);
            EXPECT_EQ(dataSet.RecordCount(), 3);
        } else {
            EXPECT_EQ(known, -1);
        }
    }
}

TEST_P(ADOSourceTest, ForwardOnlyResultsStreamWithFlatMemory) {
    TADOQuery query(&connection_);
    query.SetCursorType(ctOpenForwardOnly);
    // Both statements give 300000 rows with 1000 characters each, about 300 MB in all. SQLite gets
    // a recursive query because generate_series and repeat are not among its core functions.
    query.SetSQL(IsSQLite() ? "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300000) "
                              "select i, printf('%.1000c', 'x') as filler from n"
                            : "select i, repeat('x', 1000) as filler from generate_series(1, 300000) as g(i)");
    // The peak so far is the baseline, so memory used by earlier tests in the process does not
    // count.
    const long before = test::PeakResidentKiB();
    query.Open();
    std::int64_t rows = 0;
    for (; !query.Eof(); query.Next()) ++rows;
    EXPECT_EQ(rows, 300000);
    EXPECT_LE(query.StoredRowCount(), 1u);
    // 64 MiB is roughly a fifth of the data, so holding the whole result in memory would exceed
    // it.
    EXPECT_LT(test::PeakResidentKiB() - before, 64 * 1024);
}

TEST_P(ADOSourceTest, ErrorsCarryTheDriversOwnText) {
    TADOQuery query(&connection_);
    query.SetSQL("select * from no_such_table");
    try {
        query.Open();
        FAIL() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("no_such_table"));
    }
    EXPECT_FALSE(query.Active());
}

TEST_P(ADOSourceTest, TheAdoProtocolOfTheDriverPackListsTablesAndViewsThroughOdbc) {
    Exec("create table ado_parent (id integer)");
    Exec("create view ado_view as select id from ado_parent");
    ZConnectionSettings settings;
    settings.Protocol = "ado";
    // The whole ADO connection string goes in as the database name. The driver opens a second
    // connection with it, which must see the table and view just created.
    settings.Database = connection_.ConnectionString();
    auto db = OpenZDriverConnection(settings);
    // Without types every kind is listed; with types, those kinds alone.
    struct Case {
        std::vector<std::string> types;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {{}, {{N("ado_parent"), "TABLE"}, {N("ado_view"), "VIEW"}}},
        {{"TABLE", "VIEW"}, {{N("ado_parent"), "TABLE"}, {N("ado_view"), "VIEW"}}},
        {{"VIEW"}, {{N("ado_view"), "VIEW"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.size());
        std::map<std::string, std::string> listed;
        // The pattern can also match tables of other processes in the shared database, so just
        // this test's two names are kept.
        for (const ZTableInfo& table : db->GetTables("", "", "ado%", c.types))
            if (table.Name == N("ado_parent") || table.Name == N("ado_view")) listed[table.Name] = table.Type;
        EXPECT_EQ(listed, c.expected);
    }
    EXPECT_EQ(test::RowsOf(*db, Q("select count(*) from ado_parent"))[0][0].AsLargeInt(), 0);
}

// The SQLite driver has no UTF-16 entry points: what the driver manager hands it from them keeps one byte of
// each character.
TEST_P(ADOSourceTest, NamesAndTextsOutsideLatin1RoundTrip) {
    // Makes an SQL identifier of a name by doubling the quotes in it: Prix "unit" becomes "Prix
    // ""unit""".
    auto quoted = [](const std::string& name) {
        return "\"" + std::regex_replace(name, std::regex("\""), "\"\"") + "\"";
    };
    // Q does not know this name, so N is applied here, and the drop below does what SetUp does for
    // the other tables.
    const std::string table = N("ado_τιμή_表");
    // Double quotes, an apostrophe, several scripts and an emoji, which takes two units in UTF-16.
    const std::string column = "Prix \"unit\" l'αβ 価格 🙂";
    const std::string texts[] = {"αβγ δέκα", "日本語の文字", "🙂 and 🎉", "Grüße"};
    Exec("drop table if exists " + quoted(table));
    Exec("create table " + quoted(table) + " (id integer, " + quoted(column) + " varchar(100))");
    TADOQuery insert(&connection_);
    insert.SetSQL("insert into " + quoted(table) + " (id, " + quoted(column) + ") values (:id, :v)");
    // One statement is run again with new values each time; ids 0 to 3 keep the order of the
    // texts.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        insert.ParamByName("id").SetValue(Value(static_cast<std::int32_t>(i)));
        insert.ParamByName("v").SetValue(Value(texts[i]));
        insert.ExecSQL();
    }
    // The text also goes into the statement itself, not only into a parameter.
    Exec("insert into " + quoted(table) + " values (" + std::to_string(std::size(texts)) + ", '" + texts[0] + "')");

    TADOQuery select(&connection_);
    select.SetSQL("select " + quoted(column) + " from " + quoted(table) + " order by id");
    select.Open();
    ASSERT_EQ(select.FieldCount(), 1);
    EXPECT_EQ(select.Fields()[0]->FieldName(), column);
    std::vector<std::string> read;
    for (; !select.Eof(); select.Next()) read.push_back(select.Fields()[0]->AsString());
    EXPECT_THAT(read, ::testing::ElementsAre(texts[0], texts[1], texts[2], texts[3], texts[0]));

    TADODataSet rowset;
    connection_.OpenSchema(siTables, {Value::Null(), Value::Null(), Value(table)}, rowset);
    ASSERT_FALSE(rowset.Eof());
    EXPECT_EQ(rowset.FieldByName("TABLE_NAME")->AsString(), table);
    connection_.OpenSchema(siColumns, {Value::Null(), Value::Null(), Value(table)}, rowset);
    rowset.SetIndexFieldNames("ORDINAL_POSITION");
    std::vector<std::string> columns;
    for (; !rowset.Eof(); rowset.Next()) columns.push_back(rowset.FieldByName("COLUMN_NAME")->AsString());
    EXPECT_THAT(columns, ::testing::ElementsAre("id", column));

    TADOQuery missing(&connection_);
    missing.SetSQL("select * from " + quoted(N("ado_λείπει")));
    try {
        missing.Open();
        // ADD_FAILURE does not leave the test as FAIL would, so the table is still dropped below.
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_THAT(e.Message(), HasSubstr(N("ado_λείπει")));
    }
    Exec("drop table " + quoted(table));
}

INSTANTIATE_TEST_SUITE_P(Sources, ADOSourceTest, ::testing::Values("sqlite", "postgresql"));

TEST(ADOConnection, ConnectionFailuresNameTheirCause) {
    if (test::EnvironmentValue("ODBCSYSINI").empty())
        GTEST_SKIP() << "no private ODBC configuration: ODBCSYSINI is not set";
    struct Case {
        std::string connectionString;
        std::string fragment;
    };
    // The first three fail while connecting through ODBC. The last names a provider without an
    // ODBC counterpart and is refused by its name.
    const Case cases[] = {
        {"DRIVER={No Such Driver};Database=x", "Cannot connect to the ODBC data source"},
        {"DSN=no_such_dsn", "Data source name not found"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/old.mdb", "Cannot connect to the ODBC data source"},
        {"Provider=OraOLEDB.Oracle;Data Source=x", "\"OraOLEDB.Oracle\" is not available"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Added where a PostgreSQL source is registered, since the server has to be reached to reject
    // the password.
    if (const std::string dsn = test::EnvironmentValue("VELMAR_ODBC_PG_DSN"); !dsn.empty())
        all.push_back({"DSN=" + dsn + ";UID=" + test::EnvironmentValue("VELMAR_PG_USER") + ";PWD=wrong-password",
                       "password authentication failed"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.connectionString);
        TADOConnection connection;
        connection.SetConnectionString(c.connectionString);
        try {
            connection.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(c.fragment));
        }
        EXPECT_FALSE(connection.Connected());
    }
}

// The connection string goes to the driver before the connection can tell which calls the driver has.
TEST(ADOConnection, AFileNameOutsideLatin1ReachesADriverWithoutUtf16Calls) {
    const std::string driver = test::EnvironmentValue("VELMAR_ODBC_SQLITE_DRIVER");
    if (driver.empty()) GTEST_SKIP() << "no SQLite ODBC driver: VELMAR_ODBC_SQLITE_DRIVER is not set";
    const test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "données τιμή 表.db";
    {
        // The block destroys the connection before the folder is listed.
        TADOConnection connection;
        connection.SetConnectionString("DRIVER={" + driver + "};Database=" + file.string());
        connection.Open();
        TADOQuery query(&connection);
        // SQLite writes a new database with its first change, so a table is created to have the
        // file on disk.
        query.SetSQL("create table t (id integer)");
        query.ExecSQL();
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename());
    // Exactly one entry, with the same name: a name converted wrongly on its way to the driver
    // would have made a file with another one.
    EXPECT_THAT(names, ::testing::ElementsAre(file.filename().string()));
}

TEST(ADOConnection, ListsTheRegisteredDataSources) {
    if (test::EnvironmentValue("VELMAR_ODBC_PG_DSN").empty()) GTEST_SKIP() << "no PostgreSQL data source registered";
    const auto sources = OdbcDataSources();
    EXPECT_NE(std::find(sources.begin(), sources.end(), test::EnvironmentValue("VELMAR_ODBC_PG_DSN")), sources.end());
}

} // namespace
} // namespace velmar

/*
 * Tests the SQLite driver below the query components, by opening connections, preparing statements
 * and fetching rows directly. Each test works on a database file of its own, either a copy of the
 * sample or an empty one, so tests can change data without affecting each other. A statement is
 * prepared, executed with its parameters and then drained through one helper, and the test
 * compares the types and contents of the values. The recurring question is when a stored value is
 * read as its column's declared type and when it is handed on as stored.
 */
#include "SampleDatabase.h"

#include "drivers/ZProtocols.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velmar {
namespace {

using ::testing::HasSubstr;

ZConnectionSettings SQLiteSettings(const std::string& file) {
    ZConnectionSettings settings;
    settings.Protocol = "sqlite";
    settings.Database = file;
    return settings;
}

// Call it after Execute. One row buffer serves every fetch and is copied into the result, and a
// statement without rows gives an empty vector.
std::vector<std::vector<Value>> FetchAll(ZStatement& statement) {
    std::vector<std::vector<Value>> rows;
    std::vector<Value> row;
    while (statement.Fetch(row)) rows.push_back(row);
    return rows;
}

TEST(SQLiteDriver, OpeningWhatIsNotADatabaseFileFailsNamingItAndCreatesNothing) {
    test::SampleDatabase sample;
    const std::string missing = sample.Folder() + "/missing.db";
    const std::string text = sample.Folder() + "/notes.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the driver opens the file.
    std::ofstream(text) << "this is not a database, just a few words of text to fill a page";

    struct Case {
        std::string file;
        std::string fragment;
    };
    // A folder is reported as not existing, although the path is there, because it is no file. For
    // the text file only its quoted name is required, which leaves the rest of the message free.
    const Case cases[] = {
        {missing, "\"" + missing + "\" does not exist"},
        {sample.Folder(), "\"" + sample.Folder() + "\" does not exist"},
        {text, "\"" + text + "\""},
        {"", "No SQLite database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            OpenZDriverConnection(SQLiteSettings(c.file));
            // Reached only if no exception came. FAIL returns from the whole test, so the cases
            // after this one do not run.
            FAIL() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_THAT(e.Message(), HasSubstr(c.fragment));
        }
    }
    // SQLite by default creates a missing file when opening it, so the error alone would not show
    // that nothing was left behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(SQLiteDriver, ProtocolTableKnowsEveryConnectionType) {
    for (const char* name : {"ado", "firebird-1.5", "firebird-2.0", "interbase-6", "mssql", "mysql-4.1", "oracle-9i",
                             "postgresql-7", "sqlite", "sybase"})
        EXPECT_NE(FindZProtocol(name), nullptr) << name;
    // Protocol names are matched with case, so the upper-case spelling finds nothing.
    EXPECT_EQ(FindZProtocol("SQLITE"), nullptr);

    ZConnectionSettings settings;
    settings.Protocol = "nosuch";
    // The inner handler checks the message and throws the exception on, as EXPECT_THROW sees only
    // the type of what leaves the block.
    EXPECT_THROW(
        {
            try {
                OpenZDriverConnection(settings);
            } catch (const EDatabaseError& e) {
                EXPECT_THAT(e.Message(), HasSubstr("\"nosuch\""));
                throw;
            }
        },
        EDatabaseError);
}

TEST(SQLiteDriver, ReadsEveryTypeIncludingNullsExtremesAndNonAsciiText) {
    test::SampleDatabase sample;
    auto connection = OpenZDriverConnection(SQLiteSettings(sample.FileName()));

    auto products = connection->Prepare("select barcode, stock, price, list_price, weight_kg, picture from products "
                                        "order by id");
    products->Execute({});
    const auto rows = FetchAll(*products);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1][0].AsLargeInt(), INT64_MAX);
    EXPECT_EQ(rows[2][0].AsLargeInt(), INT64_MIN);
    EXPECT_TRUE(rows[3][0].IsNull());
    EXPECT_EQ(rows[2][1].AsInteger(), -32768);
    EXPECT_DOUBLE_EQ(rows[0][2].AsFloat(), 89.90);
    EXPECT_EQ(rows[0][3].Type(), VarType::Currency);
    // Scaled holds ten-thousandths, so 999900 is 99.99.
    EXPECT_EQ(rows[0][3].AsCurrency().Scaled, 999900);
    EXPECT_TRUE(rows[2][4].IsNull());
    EXPECT_EQ(rows[0][5].Type(), VarType::Bytes);
    EXPECT_EQ(rows[0][5].AsBytes().size(), 58u);
    EXPECT_EQ(rows[0][5].AsBytes().substr(0, 2), "BM");
    // An empty blob must stay an empty value of type Bytes and not turn into null.
    EXPECT_EQ(rows[2][5].Type(), VarType::Bytes);
    EXPECT_EQ(rows[2][5].AsBytes(), "");

    auto customers = connection->Prepare("select name, city, vip, born from customers order by id");
    customers->Execute({});
    const auto people = FetchAll(*customers);
    ASSERT_EQ(people.size(), 6u);
    EXPECT_EQ(people[0][0].AsString(), "Ana Conceição");
    EXPECT_EQ(people[3][1].AsString(), "Москва");
    EXPECT_EQ(people[4][0].AsString(), "田中 花子");
    EXPECT_EQ(people[0][2].Type(), VarType::Boolean);
    EXPECT_TRUE(people[0][2].AsBoolean());
    EXPECT_TRUE(people[2][2].IsNull());
    EXPECT_EQ(people[0][3].Type(), VarType::DateTime);
    // Zero is itself a date, 1899-12-30, from which the date-time counts its days.
    EXPECT_DOUBLE_EQ(people[4][3].AsDateTime(), 0.0);
    EXPECT_TRUE(people[5][1].IsNull());

    auto orders = connection->Prepare("select ordered_at, ship_time from orders where id = 2");
    orders->Execute({});
    const auto order = FetchAll(*orders);
    ASSERT_EQ(order.size(), 1u);
    // Day 45291 is 2023-12-31, so this is its last millisecond. The tolerance of 1e-9 days is
    // under a tenth of a millisecond, so losing the .999 would fail.
    EXPECT_NEAR(order[0][0].AsDateTime(), 45291.0 + 86399.999 / 86400.0, 1e-9);
    EXPECT_NEAR(order[0][1].AsDateTime(), (17 * 3600 + 5 * 60 + 30) / 86400.0, 1e-9);
}

TEST(SQLiteDriver, KeepsStoredValuesThatDoNotFitTheDeclaredType) {
    test::SampleDatabase sample;
    // SQLite keeps text that it cannot convert even in a date or Boolean column, so this insert
    // succeeds and leaves the odd values for the driver to meet.
    sample.Exec("insert into customers (id, name, born, vip) values (7, 'Odd', 'sometime', 'maybe')");
    auto connection = OpenZDriverConnection(SQLiteSettings(sample.FileName()));
    auto statement = connection->Prepare("select born, vip from customers where id = 7");
    statement->Execute({});
    const auto rows = FetchAll(*statement);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].AsString(), "sometime");
    EXPECT_EQ(rows[0][1].AsString(), "maybe");
}

// A value of the declared kind is read as one: dates and times as SQLite's date functions read them (a zone
// shifted to UTC, a real number as a Julian day), Booleans as 0 and 1 or true and false in any case. Any
// other value is handed on as SQLite stores it.
TEST(SQLiteDriver, ReadsAValueOfTheDeclaredKindAsOneAndAnyOtherAsStored) {
    // Julian days start at noon, so a fraction of .5 is midnight. Day zero of the date-time,
    // 1899-12-30, is 2415018.5; thus 2415017.75 lies 0.75 days before it, at 06:00 on 1899-12-29.
    // The calendar runs from 1721425.5 (0001-01-01) up to but not including 5373484.5
    // (10000-01-01). A time alone that passes midnight when shifted to UTC stays on day zero:
    // 23:30-01:00 becomes 00:30 on 1899-12-30.
    const struct {
        const char* Declared;
        const char* Stored; // an SQL literal
        const char* Read; // kind and value: b Boolean, i integer, f real, c money, s text, x bytes, d date and time
    } cases[] = {
        {"BOOLEAN", "1", "b True"},
        {"BOOLEAN", "0", "b False"},
        {"BOOLEAN", "'TRUE'", "b True"},
        {"BOOLEAN", "'false'", "b False"},
        {"BOOLEAN", "5", "i 5"},
        {"BOOLEAN", "'yes'", "s yes"},
        {"DATETIME", "'2024-01-02 10:11:12'", "d 2024-01-02 10:11:12.000"},
        {"DATETIME", "'2024-01-02T10:11:12.123456+02:00'", "d 2024-01-02 08:11:12.123"},
        {"DATETIME", "'2024-01-02- 00:00:00.000'", "s 2024-01-02- 00:00:00.000"},
        {"DATETIME", "1700000000", "i 1700000000"},
        {"DATETIME", "2460310.5", "d 2024-01-01 00:00:00.000"},
        {"DATETIME", "-1.5", "f -1.5"},
        // Julian days outside the calendar the date-time holds keep the stored number; one before 1899
        // keeps its time of day.
        {"DATE", "1.5", "f 1.5"},
        {"DATETIME", "0.1", "f 0.1"},
        {"TIME", "1721424.75", "f 1721424.75"},
        {"DATETIME", "1721425.5", "d 0001-01-01 00:00:00.000"},
        {"DATETIME", "2415017.75", "d 1899-12-29 06:00:00.000"},
        {"DATETIME", "5373484.5", "f 5373484.5"},
        // A zone that shifts the time out of the calendar keeps the stored text.
        {"DATETIME", "'0001-01-01 01:00:00+02:00'", "s 0001-01-01 01:00:00+02:00"},
        {"DATETIME", "'9999-12-31 23:00:00-02:00'", "s 9999-12-31 23:00:00-02:00"},
        {"DATETIME", "'0001-01-01 03:00:00+02:00'", "d 0001-01-01 01:00:00.000"},
        {"TIMESTAMP", "x'41'", "x A"},
        {"DATE", "''", "s "},
        {"TIME", "'23:30-01:00'", "d 1899-12-30 00:30:00.000"},
        {"INTEGER", "'abc'", "s abc"},
        {"INTEGER", "3.5", "f 3.5"},
        {"REAL", "'n/a'", "s n/a"},
        {"NUMERIC(10,2)", "'none'", "s none"},
        {"MONEY", "'free'", "s free"},
        // A number keeps every digit: an integer that a double would round as its decimal text, money that
        // four decimals would round as the double it is.
        {"NUMERIC", "123456789012345", "f 123456789012345"},
        {"NUMERIC", "9007199254740993", "s 9007199254740993"},
        {"DECIMAL(10,2)", "-9223372036854775808", "s -9223372036854775808"},
        {"MONEY", "9007199254740993", "s 9007199254740993"},
        {"MONEY", "19.99", "c 19.99"},
        {"MONEY", "4.9e-324", "f 4.94065645841247E-324"},
        {"BLOB", "x'41'", "x A"},
        {"BLOB", "'abc'", "s abc"},
        {"BLOB", "42", "i 42"},
        {"BLOB", "1.5", "f 1.5"},
        {"TEXT", "42", "s 42"},
        {"VARCHAR(10)", "x'41'", "x A"},
    };
    test::TempFolder dir;
    const std::string file = dir.File("kinds.db");
    // The driver refuses a missing file, so an empty one is made first; SQLite takes a file of
    // zero bytes as a new database.
    std::ofstream(file).flush();
    auto connection = OpenZDriverConnection(SQLiteSettings(file));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Declared) + " " + c.Stored);
        // The declared type changes with each case, so the table is built anew every time.
        connection->Prepare("drop table if exists t", {})->Execute({});
        connection->Prepare(std::string("create table t (v ") + c.Declared + ")", {})->Execute({});
        // The literal goes into the SQL as text and is not bound, so SQLite itself decides how it
        // is stored under the column's type: 42 in a TEXT column becomes the text "42".
        connection->Prepare(std::string("insert into t values (") + c.Stored + ")", {})->Execute({});
        auto statement = connection->Prepare("select v from t", {});
        // The description is not checked. The call makes the values be read after a describe, a
        // step the other tests leave out.
        statement->Describe();
        statement->Execute({});
        const auto rows = FetchAll(*statement);
        ASSERT_EQ(rows.size(), 1u);
        const Value& v = rows[0][0];
        std::string read;
        // The prefix tells apart values that print alike, such as the integer 42 and the text
        // "42". English settings keep the decimal point independent of the machine's locale.
        switch (v.Type()) {
        case VarType::Boolean: read = std::string("b ") + (v.AsBoolean() ? "True" : "False"); break;
        case VarType::LargeInt: read = "i " + std::to_string(v.AsLargeInt()); break;
        case VarType::Float: read = "f " + FloatToStr(v.AsFloat(), FormatSettings::English()); break;
        case VarType::Currency: read = "c " + CurrToStr(v.AsCurrency(), FormatSettings::English()); break;
        case VarType::String: read = "s " + v.AsString(); break;
        case VarType::Bytes: read = "x " + v.AsBytes(); break;
        case VarType::DateTime: read = "d " + FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", v.AsDateTime()); break;
        // Matches no expected text, so null or a type without a branch of its own fails the
        // comparison.
        default: read = "other";
        }
        EXPECT_EQ(read, c.Read);
    }
}

TEST(SQLiteDriver, BindsParametersByPositionAndReportsChangedRows) {
    test::SampleDatabase sample;
    auto connection = OpenZDriverConnection(SQLiteSettings(sample.FileName()));

    auto insert = connection->Prepare("insert into orders (id, customer_id, ordered_at, ship_time, discount, paid) "
                                      "values (?, ?, ?, ?, ?, ?)");
    // Values follow the order of the question marks. The dates carry a field type because a plain
    // date-time does not say whether a date, a time or both is meant: 45351.5 is noon on
    // 2024-02-29, and 0.25 is 06:00.
    insert->Execute({{Value(std::int64_t{10})},
                     {Value(std::int32_t{3})},
                     {Value::FromDateTime(45351.5), ftDateTime},
                     {Value::FromDateTime(0.25), ftTime},
                     {Value::Null()},
                     {Value(true)}});
    EXPECT_EQ(insert->RowsAffected(), 1);

    auto select = connection->Prepare("select ordered_at, ship_time, discount, paid, typeof(ordered_at) "
                                      "from orders where id = ? and customer_id = ?");
    // The customer was inserted as the integer 3 and is looked up as text. The match rests on
    // SQLite converting the text to the column's numeric affinity before comparing.
    select->Execute({{Value(std::int64_t{10})}, {Value("3")}});
    const auto rows = FetchAll(*select);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0][0].AsDateTime(), 45351.5);
    EXPECT_DOUBLE_EQ(rows[0][1].AsDateTime(), 0.25);
    EXPECT_TRUE(rows[0][2].IsNull());
    EXPECT_TRUE(rows[0][3].AsBoolean());
    // The date-time was stored as text and not as its day number, yet the checks above read back
    // the same doubles.
    EXPECT_EQ(rows[0][4].AsString(), "text");

    // A missing parameter binds NULL; the statement can run again with other values.
    select->Execute({});
    // A comparison with NULL is never true in SQL, so both conditions reject every row.
    EXPECT_TRUE(FetchAll(*select).empty());

    auto update = connection->Prepare("update order_items set quantity = quantity + 1 where order_id = ?");
    update->Execute({{Value(std::int32_t{4})}});
    // The count is of the rows changed, here the two items of order 4, and needs no fetch.
    EXPECT_EQ(update->RowsAffected(), 2);
}

} // namespace
} // namespace velmar

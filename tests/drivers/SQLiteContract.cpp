/*
 * Supplies the SQLite side of the shared driver contract: the settings to connect with, SQL to
 * run, and the listings, column descriptions, error texts and values expected back. The class
 * holds no state and only answers questions, and the rest of the program reaches its one instance
 * through the function at the end. Many expectations rest on the tables and rows of the sample
 * database, so a change to the sample must be matched here.
 */
#include "DriverContract.h"

namespace velmar::test {
namespace {

class SQLite : public DriverContract {
public:
    std::string Name() const override { return "SQLite"; }

    // Needs nothing but the sample's file, so it returns settings every time and leaves the string
    // argument untouched.
    std::optional<ZConnectionSettings> Settings(const SampleDatabase& sample, std::string&) const override {
        ZConnectionSettings settings;
        settings.Protocol = "sqlite";
        settings.Database = sample.FileName();
        return settings;
    }

    // An autoincrement column makes SQLite create its own sqlite_sequence table, which gives the
    // full listing below a system table to show.
    std::vector<std::string> ListingSetup() const override {
        return {"create table counter (id integer primary key autoincrement, n int)",
                "insert into counter (n) values (1)"};
    }

    // Empty filters list everything, system table included. Names stand in byte order with tables
    // and views mixed: "order_items" comes before "orders" because an underscore sorts before "s".
    std::vector<Listing> Listings(const ZConnectionSettings&) const override {
        return {
            {"",
             "",
             "",
             {},
             {"counter:TABLE", "customers:TABLE", "order_items:TABLE", "order_totals:VIEW", "orders:TABLE",
              "products:TABLE", "sqlite_sequence:SYSTEM TABLE"}},
            {"", "", "", {"VIEW"}, {"order_totals:VIEW"}},
            // Patterns ignore case, as LIKE does.
            {"", "", "ORDER%", {}, {"order_items:TABLE", "order_totals:VIEW", "orders:TABLE"}},
        };
    }

    Describing Described() const override {
        Describing d;
        // SQLite reports no declared type for an expression, so the type expected for "twice"
        // cannot come from the table's definition as the others can.
        d.SQL = "select id, name, born, vip, notes, id * 2 as twice from customers";
        d.Columns = {{"id", ftLargeint},          {"name", ftString, 60, -1, 1},
                     {"born", ftDate, -1, -1, 0}, {"vip", ftBoolean},
                     {"notes", ftMemo},           {"twice", ftLargeint, -1, -1, -1, 1}};
        // The query has no where clause, so this follows the number of customers in the sample.
        d.Rows = 6;
        return d;
    }

    // Except for the blank statement, the messages are SQLite's own wording, so they do not depend
    // on the number passed in, which is ignored.
    std::vector<FailureCase> Failures(int) const override {
        return {
            {"unknown table", nullptr, {"select * from nosuch"}, "no such table: nosuch"},
            {"syntax error", nullptr, {"selec 1"}, "syntax error"},
            {"constraint",
             nullptr,
             {"insert into customers (id, name) values (1, 'again')"},
             "UNIQUE constraint failed"},
            {"no statement", nullptr, {"   "}, "no statement"},
        };
    }
    // Opening a file that is no database is the SQLite driver's own test.
    std::string ConnectText() const override { return ""; }

    // Counts with a recursive query, so no table is needed. Numbers(3, 5) selects i from 1 to 3,
    // each beside printf('%.5c', 'x'), which SQLite expands to "xxxxx". With no filler the second
    // column is left out. The first row comes before the limit is tested, so a count of 0 still
    // yields one row.
    std::string Numbers(int count, int fillerBytes) const override {
        return "with recursive n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(count) +
               ") select i" + (fillerBytes ? ", printf('%." + std::to_string(fillerBytes) + "c', 'x')" : "") +
               " from n";
    }
    LargeResult Large() const override { return {300000, 1000}; }

    // Most cases expect the driver to hand back the same value that was bound, but smallint widens
    // to 64 bits and numeric becomes a double. Currency counts ten-thousandths, so -12345678900
    // stands for -1234567.89. The blob is built with a length of 4 because its first byte is zero.
    std::vector<TypeCase> Types() const override {
        return {
            {"bigint", "-9223372036854775808", {Value(INT64_MIN)}, ftLargeint, 0, 0, Value(INT64_MIN)},
            {"integer", "9223372036854775807", {Value(INT64_MAX)}, ftLargeint, 0, 0, Value(INT64_MAX)},
            // Integers come as 64-bit values whatever the declared size; the field narrows them.
            {"smallint", "-32768", {Value(std::int32_t{-32768})}, ftSmallint, 0, 0, Value(std::int64_t{-32768})},
            {"double", "-1.5e308", {Value(-1.5e308)}, ftFloat, 0, 0, Value(-1.5e308)},
            {"varchar(40)",
             "'Grüße 日本 Москва'",
             {Value("Grüße 日本 Москва")},
             ftString,
             40,
             0,
             Value("Grüße 日本 Москва")},
            {"text",
             "'line 1\nline 2 ''quoted'''",
             {Value("line 1\nline 2 'quoted'")},
             ftMemo,
             0,
             0,
             Value("line 1\nline 2 'quoted'")},
            {"blob",
             "x'00ff0a27'",
             {Value::FromBytes(std::string("\0\xff\n'", 4))},
             ftBlob,
             0,
             0,
             Value::FromBytes(std::string("\0\xff\n'", 4))},
            {"boolean", "1", {Value(true)}, ftBoolean, 0, 0, Value(true)},
            {"date",
             "'2024-02-29'",
             {Value::FromDateTime(DateTimeOf(2024, 2, 29)), ftDate},
             ftDate,
             0,
             0,
             Value::FromDateTime(DateTimeOf(2024, 2, 29))},
            {"time",
             "'17:05:30'",
             {Value::FromDateTime(DateTimeOf(1899, 12, 30, 17, 5, 30)), ftTime},
             ftTime,
             0,
             0,
             Value::FromDateTime(DateTimeOf(1899, 12, 30, 17, 5, 30))},
            {"datetime",
             "'1899-12-29 12:00:00.250'",
             {Value::FromDateTime(DateTimeOf(1899, 12, 29, 12, 0, 0, 250)), ftDateTime},
             ftDateTime,
             0,
             0,
             Value::FromDateTime(DateTimeOf(1899, 12, 29, 12, 0, 0, 250))},
            // Stored with numeric affinity as a double, which the field makes exact.
            {"numeric(10,2)", "-1234567.89", {Value(Currency{-12345678900})}, ftBCD, 2, 10, Value(-1234567.89)},
        };
    }
};

} // namespace

const DriverContract& SQLiteContract() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const SQLite contract;
    return contract;
}

} // namespace velmar::test

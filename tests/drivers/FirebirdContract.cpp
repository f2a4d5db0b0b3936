/*
 * Describes Firebird to the shared driver contract: where its database comes from, which SQL sets
 * up tables and rows, and what the driver should report for listings, columns, errors and types.
 * The object holds no state; its methods build their answers from their arguments and the
 * environment. Settings works on a file copy inside the sample's folder, so what the tests create
 * never reaches the original database. FirebirdContract hands out the single instance.
 */
#include "DriverContract.h"

#include "support/EnvironmentVariable.h"

#include <filesystem>

namespace velmar::test {
namespace {

class Firebird : public DriverContract {
public:
    std::string Name() const override { return "Firebird"; }

    // A private copy of the database scripts/services creates for the embedded engine, which holds a
    // database file for one process while the tests run in processes of their own at the same time.
    std::optional<ZConnectionSettings> Settings(const SampleDatabase& sample, std::string& whyNot) const override {
        const std::string file = EnvironmentValue("VELMAR_FB_DATABASE");
        if (file.empty()) {
            whyNot = "no Firebird test database: VELMAR_FB_DATABASE is not set (scripts/test creates it)";
            return std::nullopt;
        }
        ZConnectionSettings settings;
        settings.Protocol = "firebird-2.0";
        settings.Database = sample.Folder() + "/contract.fdb";
        // Without an overwrite option copy_file throws when the target exists, so Settings can run
        // only once for a sample folder.
        std::filesystem::copy_file(file, settings.Database);
        // An empty user value falls back to SYSDBA, the administrator account of Firebird.
        settings.User = EnvironmentValue("VELMAR_FB_USER").empty() ? "SYSDBA" : EnvironmentValue("VELMAR_FB_USER");
        return settings;
    }

    std::vector<std::string> ListingSetup() const override {
        return {"create table listed (a integer)", "create view listed_view as select a from listed"};
    }

    // Firebird stores unquoted names in upper case, so the table created as "listed" is expected
    // as LISTED. The last case has no pattern and also returns the other system tables, so it only
    // asks that the named ones are among the results.
    std::vector<Listing> Listings(const ZConnectionSettings&) const override {
        return {
            {"", "", "LISTED%", {}, {"LISTED:TABLE", "LISTED_VIEW:VIEW"}},
            {"", "", "LISTED%", {"VIEW"}, {"LISTED_VIEW:VIEW"}},
            {"", "", "RDB$RELATIONS", {}, {"RDB$RELATIONS:SYSTEM TABLE"}},
            {"", "", "NO_SUCH%", {}, {}},
            {"",
             "",
             "",
             {},
             {"LISTED:TABLE", "RDB$RELATIONS:SYSTEM TABLE", "RDB$FIELDS:SYSTEM TABLE"},
             Listing::Match::Contains},
        };
    }

    Describing Described() const override {
        Describing d;
        // The birth dates are all null, so the BORN column has to get its type from the
        // statement's description and not from a value.
        d.Setup = {"create table people (id bigint not null primary key, name varchar(30) character set utf8 not null, "
                   "born date)",
                   "insert into people values (1, 'p1', null)", "insert into people values (2, 'p2', null)",
                   "insert into people values (3, 'p3', null)"};
        d.SQL = "select id, name, born, id * 2 as twice from people order by id";
        // TWICE is an expression, not a table column, and only its name is given here; its other
        // members keep their defaults.
        d.Columns = {{"ID", ftLargeint, -1, -1, 1}, {"NAME", ftString, 30}, {"BORN", ftDate}, {"TWICE"}};
        d.Rows = 3;
        return d;
    }

    // Cases with SQL connect normally and fail in a statement; in the constraint case the first
    // two statements succeed and the repeated insert raises the error. Cases without SQL change
    // the settings so that connecting itself fails, and their message must hold ConnectText as
    // well.
    std::vector<FailureCase> Failures(int silentPort) const override {
        return {
            {"unknown table", nullptr, {"select * from no_such_table"}, "Table unknown"},
            {"syntax", nullptr, {"selec 1 from rdb$database"}, "Token unknown"},
            {"constraint",
             nullptr,
             {"create table unique_one (a integer primary key)", "insert into unique_one values (1)",
              "insert into unique_one values (1)"},
             "violation of PRIMARY or UNIQUE KEY"},
            {"missing file",
             [](ZConnectionSettings& s) { s.Database = "/nonexistent/folder/none.fdb"; },
             {},
             "Cannot connect to the Firebird database \"/nonexistent/folder/none.fdb\""},
            {"refused",
             [](ZConnectionSettings& s) {
                 s.HostName = "127.0.0.1";
                 s.Port = 1;
             },
             {},
             "127.0.0.1/1:"},
            {"silent server times out",
             [silentPort](ZConnectionSettings& s) {
                 // The port is captured by value because the function object runs after Failures
                 // has returned.
                 s.HostName = "127.0.0.1";
                 s.Port = silentPort;
                 // The two-second limit ends the wait for a server that accepts the connection but
                 // never answers; without it the case could hang.
                 s.Properties = {"timeout=2"};
             },
             {},
             "Cannot connect"},
        };
    }
    std::string ConnectText() const override { return "Cannot connect"; }

    // Recursion stops at 1024 levels: larger counts cross two thousand-row series, in no particular order.
    std::string Numbers(int count, int fillerBytes) const override {
        // With 1000 filler bytes this adds ", cast(lpad('', 1000, 'x') as varchar(1000))", a
        // column of 1000 x's whose declared length matches. Zero leaves the number as the only
        // column.
        const std::string filler = fillerBytes ? ", cast(lpad('', " + std::to_string(fillerBytes) +
                                                     ", 'x') as varchar(" + std::to_string(fillerBytes) + "))"
                                               : "";
        // The series starts at 1 and recurses while i is below count, so 1000 rows take 999
        // recursive steps, within the limit.
        if (count <= 1000)
            return "with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < " +
                   std::to_string(count) + ") select i" + filler + " from n";
        // Here n runs from 0 to 999; a gives the thousands and b the rest. For 400000, a.i stays
        // below 400, so the numbers go from 0 * 1000 + 0 + 1 = 1 to 399 * 1000 + 999 + 1 = 400000.
        // The division drops a remainder, so counts above 1000 must be multiples of 1000, and one
        // million is the most the two series can give.
        return "with recursive n (i) as (select 0 from rdb$database union all select i + 1 from n where i < 999) "
               "select a.i * 1000 + b.i + 1 as i" +
               filler + " from n a cross join n b where a.i < " + std::to_string(count / 1000);
    }
    LargeResult Large() const override { return {400000, 1000}; }

    std::string ValueColumn() const override { return "V"; }
    // The block looks the table up in the system tables first, so dropping a missing one is no
    // error. upper() matches the way unquoted names are stored, and the drop runs through "execute
    // statement" because a block cannot contain DDL directly. The name is pasted in as it is, so
    // it must be a plain identifier without quotes.
    std::string DropTable(const std::string& table) const override {
        return "execute block as begin if (exists(select 1 from rdb$relations where rdb$relation_name = upper('" +
               table + "'))) then execute statement 'drop table " + table + "'; end";
    }

    std::vector<TypeCase> Types() const override {
        std::string allBytes;
        // All 256 byte values, the zero byte included, show whether binary data passes without
        // being cut or converted. The counter is an int because an unsigned char would wrap before
        // reaching 256.
        for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
        // 70000 bytes are more than the 65535 a single blob segment can hold, so the text has to
        // cross segment borders. The multi-byte characters at the end show that the tail arrives
        // whole.
        const std::string longText = std::string(70000, 'x') + "Grüße, Москва, 日本語";
        const auto at = [](int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
            return Value::FromDateTime(DateTimeOf(y, m, d, h, n, s, ms));
        };
        // A Currency is built from its value times 10000, so Currency{-12345678900} is
        // -1234567.89. The numeric(18,2) value 92233720368547758.07 is the largest 64-bit integer
        // divided by 100; it is beyond the range of a currency and too long for a double, so text
        // is expected. The char(6) value comes back padded to six characters, not bytes: "ñu"
        // gains four spaces. In the last timestamp the fraction is one ten-thousandth of a second
        // short of midnight, 23:59:59.9999, which must read back as .999.
        std::vector<TypeCase> cases = {
            {"smallint", "", {Value(std::int32_t{-32768})}, ftSmallint, -1, -1, Value(std::int32_t{-32768})},
            {"integer", "", {Value(std::int32_t{2147483647})}, ftInteger, -1, -1, Value(std::int32_t{2147483647})},
            {"bigint", "", {Value(INT64_MIN)}, ftLargeint, -1, -1, Value(INT64_MIN)},
            {"bigint", "", {Value(INT64_MAX)}, ftLargeint, -1, -1, Value(INT64_MAX)},
            {"numeric(9,2)", "", {Value(Currency{-12345678900})}, ftBCD, -1, -1, Value(Currency{-12345678900})},
            {"numeric(18,4)", "", {Value("-99999999999999.9999")}, ftBCD, -1, -1, Value(Currency{-999999999999999999})},
            // Beyond the declared digits, as the server allows, to the ends of its integer, which a currency
            // holds exactly.
            {"numeric(18,4)", "", {Value(Currency{INT64_MIN})}, ftBCD, -1, 19, Value(Currency{INT64_MIN})},
            {"numeric(18,4)", "", {Value(Currency{INT64_MAX})}, ftBCD, -1, 19, Value(Currency{INT64_MAX})},
            {"numeric(18,2)", "", {Value("92233720368547758.07")}, ftFMTBcd, -1, -1, Value("92233720368547758.07")},
            {"numeric(18,6)", "", {Value("-0.000001")}, ftFMTBcd, -1, -1, Value(-0.000001)},
            {"numeric(10,2)", "", {Value("150.00")}, ftFMTBcd, -1, -1, Value(150.0)},
            {"numeric(4,1)", "", {Value(-999.9)}, ftBCD, -1, -1, Value(Currency{-9999000})},
            {"double precision", "", {Value(1.7976931348623157e308)}, ftFloat, -1, -1, Value(1.7976931348623157e308)},
            {"double precision",
             "",
             {Value(-4.9406564584124654e-324)},
             ftFloat,
             -1,
             -1,
             Value(-4.9406564584124654e-324)},
            {"float", "", {Value(0.5)}, ftFloat, -1, -1, Value(0.5)},
            {"date", "", {at(1, 1, 1), ftDate}, ftDate, -1, -1, at(1, 1, 1)},
            {"date", "", {at(9999, 12, 31), ftDate}, ftDate, -1, -1, at(9999, 12, 31)},
            {"time",
             "",
             {at(1899, 12, 30, 23, 59, 59, 999), ftTime},
             ftTime,
             -1,
             -1,
             at(1899, 12, 30, 23, 59, 59, 999)},
            {"timestamp",
             "",
             {at(1899, 12, 29, 6, 0, 0, 1), ftDateTime},
             ftDateTime,
             -1,
             -1,
             at(1899, 12, 29, 6, 0, 0, 1)},
            {"timestamp",
             "",
             {at(2024, 2, 29, 12, 30, 15, 250), ftDateTime},
             ftDateTime,
             -1,
             -1,
             at(2024, 2, 29, 12, 30, 15, 250)},
            // A part of a millisecond is cut as the runtime decodes it, never carried into the year 10000.
            {"timestamp",
             "",
             {Value::FromDateTime(DateTimeOf(9999, 12, 31) + 863'999'999.0 / 864'000'000), ftDateTime},
             ftDateTime,
             -1,
             -1,
             at(9999, 12, 31, 23, 59, 59, 999)},
            {"boolean", "", {Value(true)}, ftBoolean, -1, -1, Value(true)},
            {"boolean", "", {Value(false)}, ftBoolean, -1, -1, Value(false)},
            {"varchar(20)", "", {Value("Grüße 日本 Москва")}, ftString, -1, -1, Value("Grüße 日本 Москва")},
            {"char(6)", "", {Value("ñu")}, ftFixedChar, -1, -1, Value("ñu    ")},
            {"varchar(8) character set octets",
             "",
             {Value::FromBytes(std::string("\0\xff\x01", 3))},
             ftVarBytes,
             -1,
             -1,
             Value::FromBytes(std::string("\0\xff\x01", 3))},
            {"blob sub_type text", "", {Value(longText)}, ftMemo, -1, -1, Value(longText)},
            {"blob sub_type binary", "", {Value::FromBytes(allBytes)}, ftBlob, -1, -1, Value::FromBytes(allBytes)},
            {"blob sub_type binary", "", {Value::FromBytes("")}, ftBlob, -1, -1, Value::FromBytes("")},
        };
        // The returned list lives until the loop ends, so its cases can be moved out instead of
        // copied.
        for (TypeCase& single : SingleTypeCases("float", -1, -1)) cases.push_back(std::move(single));
        return cases;
    }
};

} // namespace

// The contract is built on the first call and lives until the program ends, so callers may keep
// the reference.
const DriverContract& FirebirdContract() {
    static const Firebird contract;
    return contract;
}

} // namespace velmar::test

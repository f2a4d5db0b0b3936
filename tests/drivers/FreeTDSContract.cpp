/*
 * Describes SQL Server, reached through FreeTDS, to the shared driver contract: settings, listing
 * objects, a described statement, failures, a number series and type cases. Without server
 * settings it gives a reason instead of a connection. The server outlives the tests, so the
 * listing objects get names from OwnName and are dropped again by the teardown.
 */
#include "DriverContract.h"

namespace velmar::test {
namespace {

// SQL Server through FreeTDS, when VELMAR_MSSQL_HOST and _PORT name one; the test services start none.
class FreeTDS : public DriverContract {
public:
    std::string Name() const override { return "FreeTDS"; }

    std::optional<ZConnectionSettings> Settings(const SampleDatabase&, std::string& whyNot) const override {
        auto settings = ServerSettings("MSSQL", "mssql");
        if (!settings)
            whyNot = "no SQL Server: VELMAR_MSSQL_HOST and _PORT are not set, and the test services start none "
                     "(FreeTDS's own tests check its types and failing connections without one)";
        return settings;
    }

    std::vector<std::string> ListingSetup() const override {
        return {"create table " + OwnName("tds_listed") + " (id int)",
                "create view " + OwnName("tds_listed_view") + " as select id from " + OwnName("tds_listed")};
    }
    // The reverse of the setup: the view goes first because it selects from the table.
    std::vector<std::string> ListingTeardown() const override {
        return {"drop view " + OwnName("tds_listed_view"), "drop table " + OwnName("tds_listed")};
    }
    std::vector<Listing> Listings(const ZConnectionSettings&) const override {
        // The pattern fits the table's name as well as the view's; the VIEW filter asks for views
        // alone.
        return {{"",
                 "",
                 OwnName("tds_listed") + "%",
                 {"VIEW"},
                 {OwnName("tds_listed_view") + ":VIEW"},
                 Listing::Match::Contains}};
    }

    Describing Described() const override {
        Describing d;
        // The statement has two well-defined columns but fails when it runs, because 1 / 0 divides
        // by zero. It so sets the description of the columns apart from the error of the run.
        d.SQL = "select 1 / 0 as boom, cast('x' as varchar(3)) as t";
        d.Columns = {{"boom", ftInteger}, {"t", ftString, 3}};
        d.RunError = "Divide by zero";
        return d;
    }

    // The silent port is not used here. The first case fails in a statement after a good login,
    // the second during the login itself, so only the second must also hold ConnectText.
    std::vector<FailureCase> Failures(int) const override {
        return {
            {"unknown table", nullptr, {"select * from no_such_table"}, "Invalid object name 'no_such_table'"},
            {"wrong password", [](ZConnectionSettings& s) { s.Password = "wrong"; }, {}, "Login failed"},
        };
    }
    std::string ConnectText() const override { return "Cannot connect to the server"; }

    // A count of 3 with 2 filler bytes gives the rows 1 to 3, each with "xx". Every row after the
    // first takes one more level of recursion, and SQL Server stops at 100 by default;
    // maxrecursion 0 lifts that limit.
    std::string Numbers(int count, int fillerBytes) const override {
        return "with n(i) as (select 1 union all select i + 1 from n where i < " + std::to_string(count) +
               ") select i" + (fillerBytes ? ", replicate('x', " + std::to_string(fillerBytes) + ")" : "") +
               " from n option (maxrecursion 0)";
    }
    LargeResult Large() const override { return {300000, 1000}; }

    // Unlike the Firebird cases, these also give the value as an SQL literal. The N prefix keeps
    // the literal in Unicode, so the Japanese characters survive. The binary strings are built
    // with an explicit length because their first byte is zero and would otherwise end them.
    std::vector<TypeCase> Types() const override {
        return {
            {"int",
             "2147483647",
             {Value(std::int32_t{2147483647})},
             ftInteger,
             -1,
             -1,
             Value(std::int32_t{2147483647})},
            {"bigint", "-9223372036854775808", {Value(INT64_MIN)}, ftLargeint, -1, -1, Value(INT64_MIN)},
            {"nvarchar(20)", "N'Grüße 日本'", {Value("Grüße 日本")}, ftString, 20, -1, Value("Grüße 日本")},
            {"varbinary(8)",
             "0x00ff",
             {Value::FromBytes(std::string("\0\xff", 2))},
             ftVarBytes,
             -1,
             -1,
             Value::FromBytes(std::string("\0\xff", 2))},
        };
    }
    std::string DropTable(const std::string& table) const override {
        // object_id gives null for an unknown name, so a missing table is passed over without an
        // error.
        return "if object_id('" + table + "') is not null drop table " + table;
    }
};

} // namespace

const DriverContract& FreeTDSContract() {
    static const FreeTDS contract;
    return contract;
}

} // namespace velmar::test

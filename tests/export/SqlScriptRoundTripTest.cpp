#include "ExportTestData.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "export/DBExportToSQL.h"
#include "support/DriverPackServer.h"
#include "support/FormatSettingsGuard.h"
#include "support/ReadBack.h"
#include "support/ServerClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>

namespace velmar::test {
namespace {

// A table read from a server through its driver, exported as a script with its structure in the default column
// types, is loaded by the clients of SQLite, PostgreSQL and MariaDB; a query of the loaded table then shows
// every value as the source holds it, or NULL where the script counted a value it could not write.
struct LoadCase {
    const char* Name;
    const char* Source; // "SQLite", or a test server of the driver pack
    std::vector<std::string> Setup; // makes and fills the table Query reads
    const char* Query;
    std::vector<ClientKind> Targets;
    std::string Check; // a query of the loaded table, velmar_loaded
    std::string Expected; // its rows, one a line, the cells separated by " "
    int NotWritten = 0;
};

// Digits no double holds and no server but PostgreSQL keeps: a value of a numeric declared without digits.
std::string WideNumber(const std::string& sign, const std::string& point) {
    std::string digits;
    for (int i = 0; i < 100; ++i) digits += "1234567890";
    return sign + digits.substr(0, 400) + point + digits.substr(400);
}

const std::vector<ClientKind> everyTarget = {ClientKind::SQLite, ClientKind::PostgreSQL, ClientKind::MariaDB};

// Amounts of two decimals, doubles that a decimal without digits would round, and a text that ends in a space,
// which a CHAR column drops.
const std::string paymentCheck =
    "SELECT sum(amount), count(*), sum(length(note)) FROM velmar_loaded;\n"
    "SELECT count(*) FROM velmar_loaded WHERE (ratio = 0.30000000000000004 AND scale = 2.75)"
    " OR (ratio = 1e300 AND scale = -0.5);\n";

const LoadCase loadCases[] = {
    {"SQLitePayments",
     "SQLite",
     {"CREATE TABLE payment (amount DECIMAL(5,2), ratio DOUBLE, scale FLOAT, note VARCHAR(10))",
      "INSERT INTO payment VALUES (2.99, 0.30000000000000004, 2.75, 'ab '), (0.99, 1e300, -0.5, 'x')"},
     "SELECT * FROM payment",
     everyTarget,
     paymentCheck,
     "3.98 2 4\n2\n"},
    {"PostgreSQLPayments",
     "PostgreSQL",
     {"DROP TABLE IF EXISTS velmar_load_payment",
      "CREATE TABLE velmar_load_payment (amount numeric(5,2), ratio double precision, scale real,"
      " note varchar(300))",
      "INSERT INTO velmar_load_payment VALUES (2.99, 0.30000000000000004, 2.75, 'ab '), (0.99, 1e300, -0.5, 'x')"},
     "SELECT * FROM velmar_load_payment",
     everyTarget,
     paymentCheck,
     "3.98 2 4\n2\n"},
    {"MariaDBPayments",
     "MariaDB",
     {"DROP TABLE IF EXISTS velmar_load_payment",
      "CREATE TABLE velmar_load_payment (amount decimal(5,2), ratio double, scale float, note varchar(300))",
      "INSERT INTO velmar_load_payment VALUES (2.99, 0.30000000000000004, 2.75, 'ab '), (0.99, 1e300, -0.5, 'x')"},
     "SELECT * FROM velmar_load_payment",
     everyTarget,
     paymentCheck,
     "3.98 2 4\n2\n"},
    // Firebird keeps any value of a NUMERIC's integer, past its declared digits.
    {"FirebirdPayments",
     "Firebird",
     {"CREATE TABLE payment (amount numeric(5,2), ratio double precision, scale float, note varchar(300))",
      "INSERT INTO payment VALUES (2.99, 0.30000000000000004, 2.75, 'ab ')",
      "INSERT INTO payment VALUES (0.99, 1e300, -0.5, 'x')"},
     "SELECT * FROM payment",
     everyTarget,
     paymentCheck,
     "3.98 2 4\n2\n"},
    // The widest decimals MariaDB keeps.
    {"MariaDBWide",
     "MariaDB",
     {"DROP TABLE IF EXISTS velmar_load_wide", "CREATE TABLE velmar_load_wide (id int, d decimal(65,30))",
      "INSERT INTO velmar_load_wide VALUES (1, 99999999999999999999999999999999999.999999999999999999999999999999),"
      " (2, -0.000000000000000000000000000001)"},
     "SELECT * FROM velmar_load_wide",
     {ClientKind::PostgreSQL, ClientKind::MariaDB},
     "SELECT count(*) FROM velmar_loaded WHERE"
     " (id = 1 AND d = 99999999999999999999999999999999999.999999999999999999999999999999)"
     " OR (id = 2 AND d = -0.000000000000000000000000000001);\n",
     "2\n"},
    // Money past the currency's range, which PostgreSQL keeps.
    {"PostgreSQLMoney",
     "PostgreSQL",
     {"DROP TABLE IF EXISTS velmar_load_money", "CREATE TABLE velmar_load_money (id int, m money)",
      "INSERT INTO velmar_load_money VALUES (1, '92233720368547758.07'), (2, '-0.01')"},
     "SELECT * FROM velmar_load_money",
     everyTarget,
     "SELECT count(*) FROM velmar_loaded WHERE (id = 1 AND m = 92233720368547758.07) OR (id = 2 AND m = -0.01);\n",
     "2\n"},
    {"PostgreSQLWideNumeric",
     "PostgreSQL",
     {"DROP TABLE IF EXISTS velmar_load_numeric", "CREATE TABLE velmar_load_numeric (id int, n numeric)",
      "INSERT INTO velmar_load_numeric VALUES (1, " + WideNumber("", "") + "), (2, " + WideNumber("-", ".") + ")"},
     "SELECT * FROM velmar_load_numeric",
     {ClientKind::PostgreSQL},
     "SELECT id, length(n::text) FROM velmar_loaded WHERE (id = 1 AND n = " + WideNumber("", "") +
         ") OR (id = 2 AND n = " + WideNumber("-", ".") + ") ORDER BY id;\n",
     "1 1000\n2 1002\n"},
    // SQL has no literal of an infinity or NaN that the three read alike: each is NULL and counted.
    {"PostgreSQLNotFinite",
     "PostgreSQL",
     {"DROP TABLE IF EXISTS velmar_load_not_finite",
      "CREATE TABLE velmar_load_not_finite (id int, f double precision, r real, n numeric, p numeric(5,2))",
      "INSERT INTO velmar_load_not_finite VALUES (1, 'NaN', 'Infinity', 'NaN', 'NaN'), (2, '-Infinity', 1.5, 2, 2.5)"},
     "SELECT * FROM velmar_load_not_finite",
     everyTarget,
     "SELECT id, count(f), count(r), count(n), count(p) FROM velmar_loaded GROUP BY id ORDER BY id;\n",
     "1 0 0 0 0\n2 0 1 1 1\n",
     5},
    // SQLite keeps an infinity in a column of any type; the driver hands it on as a number of another kind.
    {"SQLiteInfinities",
     "SQLite",
     {"CREATE TABLE z (id INTEGER, i INTEGER, b BOOLEAN, d DATE, t TIME, r REAL)",
      "INSERT INTO z VALUES (1, 9e999, 9e999, 9e999, 9e999, 9e999), (2, -9e999, -9e999, -9e999, -9e999, 1.5)"},
     "SELECT * FROM z",
     {ClientKind::SQLite, ClientKind::MariaDB},
     "SELECT id, count(i), count(b), count(d), count(t), count(r) FROM velmar_loaded GROUP BY id ORDER BY id;\n",
     "1 0 0 0 0 0\n2 0 0 0 0 1\n",
     9},
    // A number stored in a column of another kind keeps every digit.
    {"SQLiteOtherKind",
     "SQLite",
     {"CREATE TABLE k (id INTEGER, i INTEGER NOT NULL)", "INSERT INTO k VALUES (1, 563.52), (2, 0.30000000000000004)"},
     "SELECT * FROM k",
     {ClientKind::SQLite},
     "SELECT id, typeof(i) FROM velmar_loaded WHERE (id = 1 AND i = 563.52) OR (id = 2 AND i = 0.30000000000000004)"
     " ORDER BY id;\n",
     "1 real\n2 real\n"},
};

std::string Rows(const ClientRows& rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) text += (i ? " " : "") + row[i];
        text += "\n";
    }
    return text;
}

const char* TargetName(ClientKind kind) {
    switch (kind) {
    case ClientKind::SQLite: return "sqlite3";
    case ClientKind::PostgreSQL: return "psql";
    case ClientKind::MariaDB: return "mariadb";
    case ClientKind::Firebird: return "isql-fb";
    }
    return "";
}

class SqlScriptRoundTripTest : public testing::TestWithParam<LoadCase> {};

TEST_P(SqlScriptRoundTripTest, LoadsEveryValue) {
    const LoadCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    TZConnection connection;
    if (std::string(c.Source) == "SQLite") {
        connection.Protocol = "sqlite";
        connection.Database = dir.File("source.db");
        std::ofstream(connection.Database).flush(); // an empty file is a new database
        connection.Connect();
    } else if (const std::optional<std::string> missing = ConnectDriverPackServer(connection, c.Source, dir.Path())) {
        GTEST_SKIP() << *missing;
    }
    for (const std::string& sql : c.Setup) connection.Driver().Prepare(sql, {})->Execute({});
    TZReadOnlyQuery query(&connection);
    query.SetSQL(c.Query);
    query.Open();

    // The suites of the servers run side by side, each case with a table of its own.
    const std::string table = "velmar_loaded_" + std::string(c.Name);
    TDBExportToSQL sql;
    UseDataSet(sql, query);
    sql.TableName = table;
    sql.SQLQuote = '\'';
    sql.AddCreateTable = true;
    sql.SQLTypes.CheckRequired = false;
    sql.FileName = dir.File("loaded.sql");
    sql.Execute();
    ASSERT_EQ(sql.Statistic.Result, erCompleted);
    EXPECT_EQ(sql.Statistic.ValuesNotWritten, c.NotWritten);
    const std::string script = ReadFile(sql.FileName);
    const std::string run = "DROP TABLE IF EXISTS " + table + ";\n" + script +
                            std::regex_replace(c.Check, std::regex("velmar_loaded"), table) + "DROP TABLE " + table +
                            ";\n";

    for (const ClientKind kind : c.Targets) {
        SCOPED_TRACE(TargetName(kind));
        std::string whyNot;
        const std::optional<ServerClient> client = AvailableClient(kind, dir.File("loaded.db"), whyNot);
        if (!client) continue;
        try {
            EXPECT_EQ(Rows(RunClient(*client, run)), c.Expected) << script;
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, SqlScriptRoundTripTest, testing::ValuesIn(loadCases),
                         [](const testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.Name); });

} // namespace
} // namespace velmar::test

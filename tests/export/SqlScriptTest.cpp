#include "ExportTestData.h"
#include "ReadBack.h"
#include "export/DBExportToSQL.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace velmar::test {
namespace {

const std::vector<ListDataSet::Column> idAndName = {{"ID", ftInteger}, {"NAME", ftString, 20}};

std::string Insert(const std::string& table, const std::string& names, const std::string& values) {
    return "INSERT INTO " + table + "\r\n  (" + names + ")\r\nVALUES\r\n  (" + values + ");\r\n\r\n";
}

struct SqlCase {
    const char* name;
    std::vector<ListDataSet::Column> columns;
    ListDataSet::Rows rows;
    std::function<void(TDBExportToSQL&)> configure;
    std::string expected;  // the whole script
};

class SqlScriptTest : public testing::TestWithParam<SqlCase> {};

TEST_P(SqlScriptTest, WritesTheExpectedScript) {
    const SqlCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(c.columns, c.rows);
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.TableName = "T";
    w.FileName = dir.File("out.sql");
    c.configure(w);
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(ReadFile(w.FileName), c.expected);
}

const Value null = Value::Null();

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlScriptTest,
    testing::Values(
        SqlCase{"DoubleQuoteByDefault", idAndName, {{1, "O'Hara"}}, [](TDBExportToSQL&) {},
                Insert("T", "ID, NAME", "1, \"O'Hara\"")},
        SqlCase{"ApostropheDoubled", idAndName, {{1, "O'Hara"}}, [](TDBExportToSQL& w) { w.SQLQuote = '\''; },
                Insert("T", "ID, NAME", "1, 'O''Hara'")},
        SqlCase{"NoQuote", idAndName, {{1, "x"}}, [](TDBExportToSQL& w) { w.SQLQuote = '\0'; },
                Insert("T", "ID, NAME", "1, x")},
        SqlCase{"CommaDecimalQuoted", {{"F", ftFloat}}, {{1.5}},
                [](TDBExportToSQL& w) { w.DataFormats.DecimalSeparator = ","; w.DataFormats.ThousandSeparator = "."; },
                Insert("T", "F", "\"1,5\"")},
        SqlCase{"PointDecimalBare", {{"F", ftFloat}}, {{1.5}}, [](TDBExportToSQL&) {}, Insert("T", "F", "1.5")},
        // NULL whatever the type and whether or not blank-if-zero is set; a zero stays a zero.
        SqlCase{"NullsAreNull",
                {{"I", ftInteger}, {"B", ftBoolean}, {"D", ftDate}, {"S", ftString, 5}, {"F", ftFloat}},
                {{null, null, null, null, null}, {0, false, Value::FromDateTime(0), "", 0.0}},
                [](TDBExportToSQL& w) { w.SQLQuote = '\''; },
                Insert("T", "I, B, D, S, F", "NULL, NULL, NULL, NULL, NULL") +
                    Insert("T", "I, B, D, S, F", "0, False, '1899-12-30', '', 0")},
        SqlCase{"NullsWithBlankIfZero", {{"I", ftInteger}, {"F", ftFloat}}, {{null, null}, {0, 0.0}},
                [](TDBExportToSQL& w) { w.BlankIfZero = true; },
                Insert("T", "I, F", "NULL, NULL") + Insert("T", "I, F", "0, 0")},
        SqlCase{"BooleansAndDates",
                {{"B", ftBoolean}, {"D", ftDate}, {"C", ftTime}, {"S", ftDateTime}},
                {{true, Value::FromDateTime(EncodeDate(2024, 1, 31)), Value::FromDateTime(EncodeTime(13, 5, 9, 0)),
                  Value::FromDateTime(EncodeDate(2024, 1, 31) + EncodeTime(23, 59, 58, 250))}},
                [](TDBExportToSQL& w) {
                    w.SQLQuote = '\'';
                    w.Options.Include(soFieldMask);
                },
                Insert("T", "B, D, C, S", "True, '2024-01-31', '13:05:09', '2024-01-31 23:59:58.250'")},
        SqlCase{"BooleanWordsQuotedUnlessLiterals", {{"B", ftBoolean}}, {{true}, {false}},
                [](TDBExportToSQL& w) {
                    w.DataFormats.BooleanTrue = "1";
                    w.DataFormats.BooleanFalse = "No";
                },
                Insert("T", "B", "1") + Insert("T", "B", "\"No\"")},
        SqlCase{"CommitEverySecondRecord", {{"I", ftInteger}}, {{1}, {2}, {3}, {4}, {5}},
                [](TDBExportToSQL& w) { w.BatchRecCount = 2; },
                Insert("T", "I", "1") + Insert("T", "I", "2") + "COMMIT;\r\n\r\n" + Insert("T", "I", "3") +
                    Insert("T", "I", "4") + "COMMIT;\r\n\r\n" + Insert("T", "I", "5")},
        SqlCase{"NamesThatNeedQuotes", {{"Unit Price", ftInteger}, {"x\"y", ftInteger}}, {{1, 2}},
                [](TDBExportToSQL& w) {
                    w.TableName = "order lines";
                    w.AddCreateTable = true;
                    w.SQLTypes.CheckRequired = false;
                },
                "CREATE TABLE \"order lines\" (\r\n   \"Unit Price\" INTEGER, \r\n   \"x\"\"y\" INTEGER);\r\n\r\n" +
                    Insert("\"order lines\"", "\"Unit Price\", \"x\"\"y\"", "1, 2")},
        SqlCase{"CreateTableWithPrimaryKey", {{"ID", ftInteger, 0, true}, {"NAME", ftString, 20}}, {{1, "a"}},
                [](TDBExportToSQL& w) {
                    w.AddCreateTable = true;
                    w.SQLTypes.AddPrimaryKey = true;
                    w.SQLQuote = '\'';
                },
                "CREATE TABLE T (\r\n   ID INTEGER NOT NULL, \r\n   NAME CHAR(21) NULL, \r\n   PRIMARY KEY (ID));\r\n\r\n" +
                    Insert("T", "ID, NAME", "1, 'a'")},
        SqlCase{"CreateTableHooks", idAndName, {},
                [](TDBExportToSQL& w) {
                    w.AddCreateTable = true;
                    w.FieldNameCharCase = ecProper;
                    w.OnGetCreateTable = [](TDBExportToSQL&, std::string& sql, std::string& prefix, std::string& suffix) {
                        sql = "   x INTEGER";
                        prefix = "DROP TABLE T;\r\n";
                        suffix = " -- made";
                    };
                },
                "DROP TABLE T;\r\nCREATE TABLE T (   x INTEGER); -- made\r\n\r\n"},
        // A "*/" inside a comment would end it and leave the rest to be run as SQL.
        SqlCase{"HeaderAndFooterComments", {{"I", ftInteger}}, {{1}},
                [](TDBExportToSQL& w) {
                    w.Header = {"made */ DROP TABLE T; /*"};
                    w.Footer = {"end"};
                },
                "/* made * / DROP TABLE T; /* */\r\n" + Insert("T", "I", "1") + "/* end */\r\n"},
        SqlCase{"TableNameFromFileName", {{"I", ftInteger}}, {{1}},
                [](TDBExportToSQL& w) {
                    w.TableName.clear();
                    w.FileName = ExtractFilePath(w.FileName) + "orders.sql";
                },
                Insert("orders", "I", "1")}),
    [](const testing::TestParamInfo<SqlCase>& param) { return std::string(param.param.name); });

// PostgreSQL runs the script with ON_ERROR_STOP, so a value it cannot read fails the test; then every
// column is read back as hex of its text (pictures as their bits).
TEST(SqlScriptReadBackTest, PostgreSQLReadsEveryValue) {
    const char* host = std::getenv("VELMAR_PG_HOST");
    const char* port = std::getenv("VELMAR_PG_PORT");
    if (!host || !port) GTEST_SKIP() << "no test server: VELMAR_PG_HOST and _PORT are not set (scripts/test starts the servers)";
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToSQL w;
    UseDataSet(w, *ds);
    w.SQLQuote = '\'';
    w.TableName = "velmar_sql_readback";
    w.Header = {"sample rows */"};
    w.BatchRecCount = 4;
    w.CommitTerm = "COMMIT; BEGIN;";
    w.FileName = dir.File("out.sql");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    const std::string script = dir.File("run.sql");
    {
        std::ofstream out(script, std::ios::binary);
        out << "DROP TABLE IF EXISTS velmar_sql_readback;\n"
               "CREATE TABLE velmar_sql_readback (seq serial, id integer, big bigint, amount double precision,"
               " price numeric(19,4), active boolean, day date, clock time, stamp timestamp,"
               " note text, picture bit varying, name varchar(40));\n"
               "BEGIN;\n\\i "
            << w.FileName
            << "\nCOMMIT;\n"
               "SELECT concat_ws(' ', VARIADIC ARRAY(SELECT coalesce(encode(convert_to(v, 'UTF8'), 'hex'), 'NULL')"
               " FROM unnest(ARRAY[id::text, big::text, amount::text, price::text, active::text,"
               " day::text, clock::text, stamp::text, note, picture::text, name]) AS v))"
               " FROM velmar_sql_readback ORDER BY seq;\n"
               "DROP TABLE velmar_sql_readback;\n";
    }
    const CommandResult read =
        RunCommand("LC_ALL=C.UTF-8 PGOPTIONS='-c client_min_messages=warning' PGPASSWORD=" +
                   ShellQuote(variable("VELMAR_PG_PASSWORD")) + " PGCLIENTENCODING=WIN" +
                   std::to_string(AnsiCodePage()) + " psql -X -q -A -t -v ON_ERROR_STOP=1 -h " + ShellQuote(host) +
                   " -p " + ShellQuote(port) + " -U " + ShellQuote(variable("VELMAR_PG_USER")) + " -d " +
                   ShellQuote(variable("VELMAR_PG_DATABASE")) + " -f " + ShellQuote(script));
    ASSERT_EQ(read.ExitCode, 0) << read.Output;

    std::string expected;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields()[i];
            std::string text;
            if (f->IsNull()) {
                expected += (i ? " " : "") + std::string("NULL");
                continue;
            }
            switch (f->DataType()) {
            case ftBoolean: text = f->AsBoolean() ? "true" : "false"; break;
            case ftCurrency: text = FormatFloat("0.0000", f->AsFloat()); break;
            case ftDate: text = FormatDateTime("yyyy-mm-dd", f->AsDateTime()); break;
            case ftTime: text = FormatDateTime("hh:nn:ss", f->AsDateTime()); break;
            case ftDateTime: text = FormatDateTime("yyyy-mm-dd hh:nn:ss", f->AsDateTime()); break;
            case ftGraphic:
                for (const unsigned char c : f->AsBytes())
                    for (int bit = 7; bit >= 0; --bit) text += (c >> bit & 1) ? '1' : '0';
                break;
            // The script is in the Windows code page: a character it lacks arrives as "?".
            default: text = AnsiToUtf8(Utf8ToAnsi(f->AsString()));
            }
            expected += (i ? " " : "") + Hex(text);
        }
        expected += "\n";
    }
    EXPECT_EQ(read.Output, expected);
}

} // namespace
} // namespace velmar::test

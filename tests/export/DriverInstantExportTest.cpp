#include "ExportTestData.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "export/DBExportToDBF.h"
#include "export/DBExportToSPSS.h"
#include "export/DBExportToSQL.h"
#include "export/DBExportToText.h"
#include "export/DBExportToXLS.h"
#include "support/DriverPackServer.h"
#include "support/FormatSettingsGuard.h"
#include "support/ReadBack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// Instants at the ends of the calendar and with more digits than a millisecond, as each server gives them,
// read back from each format by its own reader: no instant moves into the next second, day or year, and
// what a format cannot hold is counted.
struct InstantCase {
    const char* Name;
    const char* Server;
    const char* Query; // one column, T
    const char* Text; // the text file's data line
    const char* Script; // sqlite3 loading the SQL script
    const char* Dbf; // dbfread
    const char* Xls; // xlrd, as a date and time (a date before 1900 is a text cell)
    const char* Spss; // pspp's listing
    // The losses of the SQL and XLS runs, of the SPSS run and of the text run.
    std::vector<std::string> Losses;
    std::vector<std::string> SpssLosses;
    std::vector<std::string> TextLosses;
};

const char* fractionDropped = "T: 1 value, fractions of a second dropped (first in row 1)";

const InstantCase instantCases[] = {
    {"FirebirdLastInstant",
     "Firebird",
     "select cast('9999-12-31 23:59:59.9999' as timestamp) as T from rdb$database",
     "12/31/9999 11:59:59 PM",
     "9999-12-31 23:59:59.999",
     "9999-12-31",
     "9999-12-31 23:59:59.999000",
     "31-DEC-9999 23:59:59.999",
     {fractionDropped},
     {fractionDropped},
     {fractionDropped}},
    {"PostgreSQLMicroseconds",
     "PostgreSQL",
     "select '2022-09-10 16:46:03.905795'::timestamp(6) as \"T\"",
     "9/10/2022 4:46:03 PM",
     "2022-09-10 16:46:03.905",
     "2022-09-10",
     "2022-09-10 16:46:03.905000",
     "10-SEP-2022 16:46:03.905",
     {fractionDropped},
     {fractionDropped},
     {fractionDropped}},
    {"MariaDBMicroseconds",
     "MariaDB",
     "select cast('2022-09-10 16:46:03.905795' as datetime(6)) as T",
     "9/10/2022 4:46:03 PM",
     "2022-09-10 16:46:03.905",
     "2022-09-10",
     "2022-09-10 16:46:03.905000",
     "10-SEP-2022 16:46:03.905",
     {fractionDropped},
     {fractionDropped},
     {fractionDropped}},
    // SPSS counts from 14 October 1582 and its readers show nothing earlier; the calendar is the proleptic
    // Gregorian one on both sides.
    {"PostgreSQLFirstDay",
     "PostgreSQL",
     "select '0001-01-01'::date as \"T\"",
     "1/1/0001",
     "0001-01-01",
     "0001-01-01",
     "1/1/0001",
     ".",
     {},
     {"T: 1 value, dates before 15 October 1582, which readers show as blank (first in row 1)"},
     {}},
    {"MariaDBFirstDay",
     "MariaDB",
     "select cast('1000-01-01' as date) as T",
     "1/1/1000",
     "1000-01-01",
     "1000-01-01",
     "1/1/1000",
     ".",
     {},
     {"T: 1 value, dates before 15 October 1582, which readers show as blank (first in row 1)"},
     {}},
    {"PostgreSQLGregorianStart",
     "PostgreSQL",
     "select '1582-10-15'::date as \"T\"",
     "10/15/1582",
     "1582-10-15",
     "1582-10-15",
     "10/15/1582",
     "15-OCT-1582",
     {},
     {},
     {}},
    // Milliseconds that the run's date text does not show are counted where that text is written; the
    // formats that write the value keep them.
    {"PostgreSQLMilliseconds",
     "PostgreSQL",
     "select '2022-09-10 16:46:03.789'::timestamp(3) as \"T\"",
     "9/10/2022 4:46:03 PM",
     "2022-09-10 16:46:03.789",
     "2022-09-10",
     "2022-09-10 16:46:03.789000",
     "10-SEP-2022 16:46:03.789",
     {},
     {},
     {fractionDropped}},
    {"MariaDBMilliseconds",
     "MariaDB",
     "select cast('2022-09-10 16:46:03.789' as datetime(3)) as T",
     "9/10/2022 4:46:03 PM",
     "2022-09-10 16:46:03.789",
     "2022-09-10",
     "2022-09-10 16:46:03.789000",
     "10-SEP-2022 16:46:03.789",
     {},
     {},
     {fractionDropped}},
    {"FirebirdMilliseconds",
     "Firebird",
     "select cast('2022-09-10 16:46:03.789' as timestamp) as T from rdb$database",
     "9/10/2022 4:46:03 PM",
     "2022-09-10 16:46:03.789",
     "2022-09-10",
     "2022-09-10 16:46:03.789000",
     "10-SEP-2022 16:46:03.789",
     {},
     {},
     {fractionDropped}},
    // A microsecond on the first day, finer than the date-time's double holds there, is still counted.
    {"MariaDBFirstDayMicrosecond",
     "MariaDB",
     "select cast('0001-01-01 00:00:00.000001' as datetime(6)) as T",
     "1/1/0001",
     "0001-01-01 00:00:00",
     "0001-01-01",
     "1/1/0001",
     ".",
     {fractionDropped},
     {fractionDropped, "T: 1 value, dates before 15 October 1582, which readers show as blank (first in row 1)"},
     {fractionDropped}},
    {"PostgreSQLFirstDayMicrosecond",
     "PostgreSQL",
     "select '0001-01-01 00:00:00.000001'::timestamp as \"T\"",
     "1/1/0001",
     "0001-01-01 00:00:00",
     "0001-01-01",
     "1/1/0001",
     ".",
     {fractionDropped},
     {fractionDropped, "T: 1 value, dates before 15 October 1582, which readers show as blank (first in row 1)"},
     {fractionDropped}},
    // A date before Christ is no date of the calendar the date-time holds: its stored text, kept where the
    // format takes a text and counted where the field holds only dates.
    {"PostgreSQLBeforeChrist",
     "PostgreSQL",
     "select '4713-01-01 00:00:00 BC'::timestamp as \"T\"",
     "4713-01-01 00:00:00 BC",
     "4713-01-01 00:00:00 BC",
     "None",
     "4713-01-01 00:00:00 BC",
     ".",
     {},
     {"T: 1 value, values that are no value of the column's kind (first in row 1)"},
     {}},
    {"PostgreSQLDateBeforeChrist",
     "PostgreSQL",
     "select '0001-12-31 BC'::date as \"T\"",
     "0001-12-31 BC",
     "0001-12-31 BC",
     "None",
     "0001-12-31 BC",
     ".",
     {},
     {"T: 1 value, values that are no value of the column's kind (first in row 1)"},
     {}},
    // A time with an offset of its own keeps it: a text.
    {"PostgreSQLTimeWithOffset",
     "PostgreSQL",
     "select '12:00:00+05:30'::timetz as \"T\"",
     "12:00:00+05:30",
     "12:00:00+05:30",
     "12:00:00+05:30",
     "12:00:00+05:30",
     "12:00:00+05:30",
     {},
     {},
     {}},
};

constexpr const char* dbfReader = R"(
import sys
from dbfread import DBF
print(next(iter(DBF(sys.argv[1])))['T'])
)";

// A number cell as a date and time; a text cell as it is.
constexpr const char* xlsReader = R"(
import sys, xlrd
cell = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).cell(0, 0)
if cell.ctype == xlrd.XL_CELL_TEXT: print(cell.value)
else: print(xlrd.xldate_as_datetime(cell.value, 0).strftime('%Y-%m-%d %H:%M:%S.%f'))
)";

std::string Printed(const CommandResult& r) { return r.ExitCode == 0 ? r.Output : "reader failed: " + r.Output; }

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

class DriverInstantExportTest : public testing::TestWithParam<InstantCase> {
protected:
    void SetUp() override {
        std::string whyNot;
        const std::optional<ZConnectionSettings> settings = DriverPackServer(GetParam().Server, dir_.Path(), whyNot);
        if (!settings) GTEST_SKIP() << whyNot;
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        connection_.Connect();
        query_.SetSQL(GetParam().Query);
        query_.Open();
    }

    // Exports the query and answers the run's losses.
    std::vector<std::string> Export(TDBExportBaseComponent& w, const std::string& file) {
        query_.First();
        UseDataSet(w, query_);
        w.FileName = dir_.File(file);
        w.Execute();
        EXPECT_EQ(w.Statistic.Result, erCompleted) << file;
        return ValueLossLines(w.Statistic.Losses.Entries());
    }

    FormatSettingsGuard guard_;
    TempFolder dir_;
    TZConnection connection_;
    TZReadOnlyQuery query_{&connection_};
};

TEST_P(DriverInstantExportTest, ReadersSeeTheInstantInItsOwnSecond) {
    const InstantCase& c = GetParam();

    TDBExportToText text;
    EXPECT_EQ(Export(text, "instant.txt"), c.TextLosses);
    EXPECT_EQ(Trimmed(ReadFile(text.FileName)), c.Text);

    TDBExportToSQL sql;
    sql.TableName = "t";
    sql.AddCreateTable = true;
    sql.SQLTypes.CheckRequired = false;
    EXPECT_EQ(Export(sql, "instant.sql"), c.Losses);
    const CommandResult loaded = RunCommand("sqlite3 -bail -batch :memory: " + ShellQuote(".read " + sql.FileName) +
                                            " " + ShellQuote("SELECT T FROM t;"));
    EXPECT_EQ(Trimmed(Printed(loaded)), c.Script) << ReadFile(sql.FileName);

    TDBExportToDBF dbf;
    Export(dbf, "instant.dbf");
    EXPECT_EQ(Trimmed(Printed(RunPython(dbfReader, {dbf.FileName}))), c.Dbf);

    TDBExportToXLS xls;
    EXPECT_EQ(Export(xls, "instant.xls"), c.Losses);
    EXPECT_EQ(Trimmed(Printed(RunPython(xlsReader, {xls.FileName}))), c.Xls);

    TDBExportToSPSS spss;
    EXPECT_EQ(Export(spss, "instant.sav"), c.SpssLosses);
    const std::string syntax = dir_.File("list.sps");
    { std::ofstream(syntax) << "GET FILE='" << spss.FileName << "'.\nLIST.\n"; }
    const CommandResult listed = RunCommand("pspp -O format=csv " + ShellQuote(syntax));
    const std::string listing = Trimmed(Printed(listed));
    EXPECT_EQ(Trimmed(listing.substr(listing.rfind('\n') + 1)), c.Spss) << listing;
}

INSTANTIATE_TEST_SUITE_P(Servers, DriverInstantExportTest, testing::ValuesIn(instantCases),
                         [](const testing::TestParamInfo<InstantCase>& p) { return std::string(p.param.Name); });

} // namespace
} // namespace velmar::test

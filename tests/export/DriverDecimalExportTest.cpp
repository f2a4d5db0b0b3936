#include "ExportTestData.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "export/DBExportToDBF.h"
#include "export/DBExportToSQL.h"
#include "export/DBExportToText.h"
#include "export/DBExportToXLS.h"
#include "rtl/FormatSettings.h"
#include "support/DriverPackServer.h"
#include "support/FormatSettingsGuard.h"
#include "support/ReadBack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

namespace velmar::test {
namespace {

// Exact decimals and money as each driver reads them, exported to text and to the formats that tell a number from a
// text: each value a double holds to its written digits is a number, and a value past the currency range
// neither stops the run nor loses a digit.
struct DriverCase {
    const char* Name;
    // Connects, or gives the reason the test server is missing.
    std::function<std::optional<std::string>(TZConnection&, const TempFolder&)> Connect;
    std::vector<std::string> Setup;
    const char* Query;
    const char* Text; // the text file's data line, "|" between the values
    const char* Xls; // xlrd: each cell of the data row, its kind and value
    const char* Dbf; // dbfread: each field's type and the row's value as written
    const char* Script; // sqlite3 loading the script: each column's type and value
    const char* Literals; // the script's values as it writes them, every digit of each
};

std::optional<std::string> ConnectSQLite(TZConnection& c, const TempFolder& dir) {
    c.Protocol = "sqlite";
    c.Database = dir.File("decimals.db");
    std::ofstream(c.Database).flush(); // an empty file is a new database
    c.Connect();
    return std::nullopt;
}

const DriverCase driverCases[] = {
    {"MariaDB",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "MariaDB", dir.Path()); },
     {},
     "select cast(99.99 as decimal(19,4)) as D, cast(-12345678901234567.8901 as decimal(21,4)) as L",
     "99.99|-12345678901234567.8901",
     "n 99.99|s -12345678901234567.8901|",
     "N 99.9900|N -12345678901234567.8901|",
     "real 99.99|integer -12345678901234568|",
     "99.99, -12345678901234567.8901"},
    {"Firebird",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "Firebird", dir.Path()); },
     {},
     "select cast(150 as numeric(10,2)) as D, cast(-1234567890.25 as numeric(12,2)) as L from rdb$database",
     "150|-1234567890.25",
     "n 150.0|n -1234567890.25|",
     "N 150.00|N -1234567890.25|",
     "integer 150|real -1234567890.25|",
     "150, -1234567890.25"},
    // The ends of a NUMERIC(18,4), which the currency range holds exactly, with more digits than a double.
    {"FirebirdLimits",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "Firebird", dir.Path()); },
     {},
     "select cast(922337203685477.5807 as numeric(18,4)) as D, cast(-922337203685477.5808 as numeric(18,4)) as L "
     "from rdb$database",
     "922337203685477.5807|-922337203685477.5808",
     "s 922337203685477.5807|s -922337203685477.5808|",
     "N 922337203685477.5807|N -922337203685477.5808|",
     "real 922337203685478.0|real -922337203685478.0|",
     "922337203685477.5807, -922337203685477.5808"},
    {"PostgreSQL",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "PostgreSQL", dir.Path()); },
     {},
     "select 99.99::numeric(19,4) as D, '-1000000.50'::money as L",
     "99.99|-1000000.5",
     "n 99.99|n -1000000.5|",
     "N 99.9900|N -1000000.5000|",
     "real 99.99|real -1000000.5|",
     "99.99, -1000000.5000"},
    // Decimals of more digits than a double holds, and money at its limits: every digit is in the DBF field
    // that is wide enough for it; one wider than any field is counted.
    {"PostgreSQLWide",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "PostgreSQL", dir.Path()); },
     {},
     "select '-1234567890.123456789012345678901234567891'::numeric(40,30) as D, '92233720368547758.07'::money as L",
     "-1234567890.123456789012345678901234567891|92233720368547758.07",
     "s -1234567890.123456789012345678901234567891|s 92233720368547758.07|",
     "N -1234567890.123456789012345678901234567891|N 92233720368547758.07|",
     "real -1234567890.12346|integer 92233720368547760|",
     "-1234567890.123456789012345678901234567891, 92233720368547758.07"},
    {"PostgreSQLMoneyMin",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "PostgreSQL", dir.Path()); },
     {},
     "select 123456789012345678901234567890.123456789012345678901234567891::numeric as D, "
     "'-92233720368547758.08'::money as L",
     "123456789012345678901234567890.123456789012345678901234567891|-92233720368547758.08",
     "s 123456789012345678901234567890.123456789012345678901234567891|s -92233720368547758.08|",
     "N ************************|N -92233720368547758.08|",
     "real 1.23456789012346e+29|integer -92233720368547760|",
     "123456789012345678901234567890.123456789012345678901234567891, -92233720368547758.08"},
    {"MariaDBWide",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "MariaDB", dir.Path()); },
     {},
     "select cast(99999999999999999999999999999999999.999999999999999999999999999999 as decimal(65,30)) as D, "
     "cast(-99999999999999999999999999999999999.999999999999999999999999999999 as decimal(65,30)) as L",
     "99999999999999999999999999999999999.999999999999999999999999999999|"
     "-99999999999999999999999999999999999.999999999999999999999999999999",
     "s 99999999999999999999999999999999999.999999999999999999999999999999|"
     "s -99999999999999999999999999999999999.999999999999999999999999999999|",
     "N 99999999999999999999999999999999999.999999999999999999999999999999|"
     "N -99999999999999999999999999999999999.999999999999999999999999999999|",
     "real 1.0e+35|real -1.0e+35|",
     "99999999999999999999999999999999999.999999999999999999999999999999, "
     "-99999999999999999999999999999999999.999999999999999999999999999999"},
    // A decimal and money past the currency range, kept as the floats SQLite stores.
    {"SQLite",
     ConnectSQLite,
     {"create table t (d numeric(18,4), l money)", "insert into t values (1e20, 922337203685477.5807)"},
     "select d as D, l as L from t",
     "1E20|922337203685478",
     "n 1e+20|n 922337203685477.6|",
     "N 1e+20|N 922337203685477.6000|",
     "real 1.0e+20|real 922337203685478.0|",
     "100000000000000000000.0000, 922337203685477.6000"},
};

constexpr const char* xlsReader = R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(''.join(('n ' + repr(c.value) if c.ctype == xlrd.XL_CELL_NUMBER else 's ' + str(c.value)) + '|'
              for c in sheet.row(1)))
)";

constexpr const char* dbfReader = R"(
import sys
from dbfread import DBF, FieldParser
class Written(FieldParser):
    def parseN(self, field, data): return data.strip().decode()
table = DBF(sys.argv[1], parserclass=Written)
record = next(iter(table))
print(''.join(f.type + ' ' + str(record[f.name]) + '|' for f in table.fields))
)";

std::string Printed(const CommandResult& r) { return r.ExitCode == 0 ? r.Output : "reader failed: " + r.Output; }

class DriverDecimalExportTest : public testing::TestWithParam<DriverCase> {
protected:
    void SetUp() override {
        const DriverCase& c = GetParam();
        if (const std::optional<std::string> missing = c.Connect(connection_, dir_)) GTEST_SKIP() << *missing;
        for (const std::string& sql : c.Setup) connection_.Driver().Prepare(sql, {})->Execute({});
        query_.SetSQL(c.Query);
        query_.Open();
    }

    void Export(TDBExportBaseComponent& w, const std::string& file) {
        query_.First();
        UseDataSet(w, query_);
        w.FileName = dir_.File(file);
        w.Execute();
        EXPECT_EQ(w.Statistic.Result, erCompleted);
    }

    FormatSettingsGuard guard_;
    TempFolder dir_;
    TZConnection connection_;
    TZReadOnlyQuery query_{&connection_};
};

TEST_P(DriverDecimalExportTest, ExactDecimalsAreNumbers) {
    const DriverCase& c = GetParam();
    TDBExportToText text;
    text.Separator = "|";
    Export(text, "decimals.txt");
    EXPECT_EQ(ReadFile(text.FileName), std::string(c.Text) + "\r\n");

    TDBExportToXLS xls;
    xls.AddTitle = true;
    Export(xls, "decimals.xls");
    EXPECT_EQ(Printed(RunPython(xlsReader, {xls.FileName})), std::string(c.Xls) + "\n");
    EXPECT_EQ(xls.Statistic.ValuesNotWritten, 0);

    TDBExportToDBF dbf;
    Export(dbf, "decimals.dbf");
    EXPECT_EQ(Printed(RunPython(dbfReader, {dbf.FileName})), std::string(c.Dbf) + "\n");

    TDBExportToSQL sql;
    sql.TableName = "t";
    sql.AddCreateTable = true;
    sql.SQLTypes.CheckRequired = false;
    Export(sql, "decimals.sql");
    const CommandResult loaded =
        RunCommand("sqlite3 -bail -batch :memory: " + ShellQuote(".read " + sql.FileName) + " " +
                   ShellQuote("SELECT typeof(D) || ' ' || D || '|' || typeof(L) || ' ' "
                              "|| L || '|' FROM t;"));
    EXPECT_EQ(Printed(loaded), std::string(c.Script) + "\n") << ReadFile(sql.FileName);
    EXPECT_NE(ReadFile(sql.FileName).find(std::string("VALUES\r\n  (") + c.Literals + ");"), std::string::npos)
        << ReadFile(sql.FileName);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DriverDecimalExportTest, testing::ValuesIn(driverCases),
                         [](const testing::TestParamInfo<DriverCase>& p) { return std::string(p.param.Name); });

} // namespace
} // namespace velmar::test

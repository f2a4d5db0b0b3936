#include "AccessReadBack.h"
#include "ExportTestData.h"
#include "ReadBack.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "export/DBExportToDBF.h"
#include "export/DBExportToSPSS.h"
#include "export/DBExportToSQL.h"
#include "export/DBExportToSYLK.h"
#include "export/DBExportToText.h"
#include "export/DBExportToWKS.h"
#include "export/DBExportToXLS.h"
#include "export/DBExportToXML.h"
#include "export/db/DBExportToAccess.h"
#include "support/DriverPackServer.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace velmar::test {
namespace {

// Values a column's declared type does not describe, as real databases hold them, exported to the formats
// that tell kinds apart. Each value reads back as the database shows it where the format takes it, and is
// counted where the field holds only values of the column's kind; no value stops a run.

// What a reader prints of a written file: one line a row, each cell ended by "|".
using ReadBackFile = std::function<std::string(const std::string& file)>;

struct FormatCase {
    const char* Name;
    std::function<std::unique_ptr<TDBExportBaseComponent>()> Make;
    const char* Extension;
    ReadBackFile Read;
};

// What a format's reader prints and the values the run counts as not written: those of another kind, and
// any others (a date field keeps no time of day); where a case names them, the end message's lines.
struct Outcome {
    std::string Rows;
    int WrongKind = 0;
    int OtherLosses = 0;
    std::vector<std::string> Lines = {};
};

struct SourceCase {
    const char* Name;
    // Connects, or gives the reason the test server is missing.
    std::function<std::optional<std::string>(TZConnection&, const TempFolder&)> Connect;
    std::vector<std::string> Setup;
    const char* Query;
    // The grid's text of each row: each field's display text (no column is a memo, which shows its text).
    std::string Grid;
    std::map<std::string, Outcome> Expected; // by format: the formats the source is written to
};

std::string Printed(const CommandResult& r) { return r.ExitCode == 0 ? r.Output : "reader failed: " + r.Output; }

// xlrd: each cell's kind (t text, n number, d date, b Boolean, e empty) and value.
constexpr const char* xlsReader = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
def show(c):
    if c.ctype == xlrd.XL_CELL_DATE: return 'd ' + str(xlrd.xldate_as_datetime(c.value, book.datemode))
    if c.ctype == xlrd.XL_CELL_NUMBER: return 'n ' + repr(c.value)
    if c.ctype == xlrd.XL_CELL_BOOLEAN: return 'b ' + str(bool(c.value))
    if c.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK): return 'e'
    return 't ' + str(c.value)
for r in range(1, sheet.nrows): print(''.join(show(c) + '|' for c in sheet.row(r)))
)";

// Gnumeric through tests/export/readers: each cell's kind (n number, d date, s text, e empty) and value.
constexpr const char* gnumericReader = R"(
import subprocess, sys
lines = subprocess.run(['/usr/bin/python3', sys.argv[1], 'gnumeric', sys.argv[2], '1252', sys.argv[3]],
                       capture_output=True, text=True, check=True).stdout.splitlines()
cells = {}
for line in lines:
    row, col, kind, value = line.split('\t', 3)
    cells[(int(row), int(col))] = kind + ' ' + value
rows = max(r for r, c in cells) + 1
cols = max(c for r, c in cells) + 1
for r in range(1, rows): print(''.join(cells.get((r, c), 'e') + '|' for c in range(cols)))
)";

std::string ReadWithGnumeric(const std::string& file) {
    const std::string script = std::string(VELMAR_SOURCE_DIR) + "/tests/export/readers/read_spreadsheet.py";
    return Printed(RunPython(gnumericReader, {script, file, std::filesystem::path(file).parent_path().string()}));
}

// A data packet's rows: each attribute a row has, with its value.
constexpr const char* packetReader = R"(
import sys, xml.etree.ElementTree as ET
for row in ET.parse(sys.argv[1]).getroot().findall('ROWDATA/ROW'):
    print(''.join(name + '=' + value + '|' for name, value in row.attrib.items()))
)";

// dbfread: each field's value as the reader makes it (None for a blank), a number with a fraction as its
// written digits rather than the nearest double.
constexpr const char* dbfReader = R"(
import decimal, sys
from dbfread import DBF, FieldParser
class Written(FieldParser):
    def parseN(self, field, data):
        text = data.strip().decode()
        return decimal.Decimal(text) if '.' in text else FieldParser.parseN(self, field, data)
for record in DBF(sys.argv[1], parserclass=Written): print(''.join(repr(v) + '|' for v in record.values()))
)";

// PSPP's own conversion to CSV, the header row left out.
constexpr const char* psppReader = R"(
import csv, subprocess, sys
subprocess.run(['pspp-convert', sys.argv[1], sys.argv[2]], capture_output=True, check=True)
with open(sys.argv[2], encoding='utf-8', newline='') as f:
    for row in list(csv.reader(f))[1:]: print(''.join(v + '|' for v in row))
)";

// The tab-separated text as Python's CSV reader splits it, the title row left out.
constexpr const char* textReader = R"(
import csv, sys
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    for row in list(csv.reader(f, delimiter='\t'))[1:]: print(''.join(v + '|' for v in row))
)";

// SQLite runs the script, its CREATE TABLE included: each value's storage class and value.
constexpr const char* sqlReader = R"(
import sqlite3, sys
db = sqlite3.connect(':memory:')
with open(sys.argv[1], encoding='utf-8') as f: db.executescript(f.read())
for row in db.execute('SELECT * FROM t'): print(''.join(repr(v) + '|' for v in row))
)";

std::string ReadAccess(const std::string& file) {
    std::string printed;
    for (const std::vector<std::string>& row : MdbToolsRows(file, "t")) {
        for (const std::string& cell : row) printed += cell + "|";
        printed += "\n";
    }
    return printed;
}

const FormatCase formatCases[] = {
    {"XLS",
     [] {
         auto w = std::make_unique<TDBExportToXLS>();
         w->AddTitle = true;
         return w;
     },
     ".xls", [](const std::string& file) { return Printed(RunPython(xlsReader, {file})); }},
    {"WK1",
     [] {
         auto w = std::make_unique<TDBExportToWKS>();
         w->AddTitle = true;
         return w;
     },
     ".wk1", ReadWithGnumeric},
    {"SYLK",
     [] {
         auto w = std::make_unique<TDBExportToSYLK>();
         w->AddTitle = true;
         return w;
     },
     ".slk", ReadWithGnumeric},
    {"DBF", [] { return std::make_unique<TDBExportToDBF>(); }, ".dbf",
     [](const std::string& file) { return Printed(RunPython(dbfReader, {file})); }},
    {"SPSS", [] { return std::make_unique<TDBExportToSPSS>(); }, ".sav",
     [](const std::string& file) {
         return Printed(RunPython(psppReader, {file, file + ".csv"}));
     }},
    {"SQL",
     [] {
         auto w = std::make_unique<TDBExportToSQL>();
         w->TableName = "t";
         w->AddCreateTable = true;
         w->SQLTypes.CheckRequired = false;
         return w;
     },
     ".sql", [](const std::string& file) { return Printed(RunPython(sqlReader, {file})); }},
    {"Text",
     [] {
         auto w = std::make_unique<TDBExportToText>();
         w->AddTitle = true;
         w->Separator = "\t";
         return w;
     },
     ".txt", [](const std::string& file) { return Printed(RunPython(textReader, {file})); }},
    {"Packet",
     [] {
         auto w = std::make_unique<TDBExportToXML>();
         w->Format = xmlClientDataset;
         return w;
     },
     ".xml", [](const std::string& file) { return Printed(RunPython(packetReader, {file})); }},
    {"Access",
     [] {
         auto w = std::make_unique<TDBExportToAccess>();
         w->TableName = "t";
         return w;
     },
     ".mdb", ReadAccess},
};

std::optional<std::string> ConnectSQLite(TZConnection& c, const TempFolder& dir) {
    c.Protocol = "sqlite";
    c.Database = dir.File("values.db");
    std::ofstream(c.Database).flush(); // an empty file is a new database
    c.Connect();
    return std::nullopt;
}

const SourceCase sourceCases[] = {
    // sqlite3 shows: 1|5|2024-01-02 10:11:12|1, 2|abc|1700000000|yes, 3||(empty text)|0.
    {"SQLite",
     ConnectSQLite,
     {"create table events(id INTEGER, n INTEGER, at DATETIME, ok BOOLEAN)",
      "insert into events values(1,5,'2024-01-02 10:11:12',1),(2,'abc',1700000000,'yes'),(3,NULL,'',0)"},
     "select id as ID, n as N, at as AT, ok as OK from events order by id",
     "1|5|1/2/2024 10:11:12 AM|True|\n2|abc|1700000000|yes|\n3|||False|\n",
     {
         // An empty text and no value look the same in a cell.
         {"XLS",
          {"n 1.0|n 5.0|d 2024-01-02 10:11:12|t True|\n"
           "n 2.0|t abc|n 1700000000.0|t yes|\n"
           "n 3.0|e|e|t False|\n"}},
         // The number, date and Boolean fields hold none of abc, 1700000000, yes and the empty text; the
         // date field keeps no time of day.
         // These formats write dates as their text.
         {"WK1",
          {"n 1.0|n 5.0|s \"1/2/2024 10:11:12 AM\"|s \"True\"|\n"
           "n 2.0|s \"abc\"|n 1700000000.0|s \"yes\"|\n"
           "n 3.0|e|e|s \"False\"|\n"}},
         {"SYLK",
          {"n 1.0|n 5.0|s \"1/2/2024 10:11:12 AM\"|s \"True\"|\n"
           "n 2.0|s \"abc\"|n 1700000000.0|s \"yes\"|\n"
           "n 3.0|e|e|s \"False\"|\n"}},
         {"DBF",
          {"1|5|datetime.date(2024, 1, 2)|True|\n"
           "2|None|None|None|\n"
           "3|None|None|False|\n",
           4, 1}},
         // The Boolean column is a string variable, which takes every text.
         {"SPSS",
          {"1|5|01/02/2024 10:11:12|True|\n"
           "2| | |yes|\n"
           "3| | |False|\n",
           3}},
         {"SQL",
          {"1|5|'2024-01-02 10:11:12'|1|\n"
           "2|'abc'|1700000000|'yes'|\n"
           "3|None|''|0|\n"}},
         {"Text",
          {"1|5|1/2/2024 10:11:12 AM|True|\n"
           "2|abc|1700000000|yes|\n"
           "3|||False|\n"}},
         // The packet declares each column's type: a value of another kind is left out, as a NULL is.
         {"Packet", {"ID=1|N=5|AT=20240102T10:11:12000|OK=True|\nID=2|\nID=3|OK=False|\n", 4}},
         // A Yes/No field without a value reads as No.
         {"Access",
          {"1|5|2024-01-02 10:11:12|1|\n"
           "2|<NULL>|<NULL>|0|\n"
           "3|<NULL>|<NULL>|0|\n",
           4}},
     }},
    // sqlite3 shows: 1|9007199254740993|9007199254740993|9007199254740993,
    // 2|12.5|-9223372036854775808|4.94065645841247e-324.
    {"SQLiteNumbers",
     ConnectSQLite,
     {"create table amounts(id INTEGER, n NUMERIC, d DECIMAL(10,2), m MONEY)",
      "insert into amounts values(1,9007199254740993,9007199254740993,9007199254740993),"
      "(2,12.5,-9223372036854775808,4.9e-324)"},
     "select id as ID, n as N, d as D, m as M from amounts order by id",
     "1|9007199254740993|9007199254740993|9007199254740993|\n2|12.5|-9223372036854775808|$0.00|\n",
     {
         // An integer that a double would round is a text where the format takes one, every digit of it.
         {"XLS",
          {"n 1.0|t 9007199254740993|t 9007199254740993|t 9007199254740993|\n"
           "n 2.0|n 12.5|t -9223372036854775808|n 5e-324|\n"}},
         {"WK1",
          {"n 1.0|s \"9007199254740993\"|s \"9007199254740993\"|s \"9007199254740993\"|\n"
           "n 2.0|n 12.5|s \"-9223372036854775808\"|n 5e-324|\n"}},
         {"SYLK",
          {"n 1.0|s \"9007199254740993\"|s \"9007199254740993\"|s \"9007199254740993\"|\n"
           "n 2.0|n 12.5|s \"-9223372036854775808\"|n 5e-324|\n"}},
         // The decimal's field is as wide as its declared ten digits.
         {"DBF",
          {"1|9007199254740993|None|Decimal('9007199254740993.0000')|\n"
           "2|Decimal('12.500000000000000')|None|5e-324|\n",
           0, 2}},
         // An SPSS number is a double: the nearest one, counted.
         {"SPSS",
          {"1|9007199254740992|9007199254740992|9007199254740992|\n"
           "2|12.5|-9.223372036854776e+18|5e-324|\n",
           0, 4}},
         {"SQL",
          {"1|9007199254740993|9007199254740993|9007199254740993|\n"
           "2|12.5|-9223372036854775808|5e-324|\n"}},
         {"Text",
          {"1|9007199254740993|9007199254740993|9007199254740993|\n"
           "2|12.5|-9223372036854775808|4.94065645841247E-324|\n"}},
         {"Packet",
          {"ID=1|N=9007199254740993|D=9007199254740993|M=9007199254740993|\n"
           "ID=2|N=12.5|D=-9223372036854775808|M=5e-324|\n"}},
         // A Double field holds the nearest double, a Currency field neither integer and four decimals of
         // the money: each counted.
         {"Access",
          {"1|9007199254740992|<NULL>|<NULL>|\n"
           "2|12.5|<NULL>|0.0000|\n",
           0, 5}},
     }},
    // sqlite3 shows: 1|(the bytes 00 41 FF)|42, 2|abc|1.5.
    {"SQLiteBlob",
     ConnectSQLite,
     {"create table files(id INTEGER, b BLOB, c BLOB)", "insert into files values(1,x'0041ff',42),(2,'abc',1.5)"},
     "select id as ID, b as B, c as C from files order by id",
     "1|(BLOB)|42|\n2|abc|1.5|\n",
     {
         {"XLS", {"n 1.0|t 0041FF|n 42.0|\nn 2.0|t abc|n 1.5|\n"}},
         {"WK1", {"n 1.0|s \"0041FF\"|n 42.0|\nn 2.0|s \"abc\"|n 1.5|\n"}},
         {"SYLK", {"n 1.0|s \"0041FF\"|n 42.0|\nn 2.0|s \"abc\"|n 1.5|\n"}},
         // Bytes are character fields of hexadecimal digits, which take a text as it is.
         {"DBF", {"1|'0041FF'|'42'|\n2|'abc'|'1.5'|\n"}},
         {"SPSS", {"1|0041FF|42|\n2|abc|1.5|\n"}},
         {"SQL", {"1|b'\\x00A\\xff'|42|\n2|'abc'|1.5|\n"}},
         {"Text", {"1|0041FF|42|\n2|abc|1.5|\n"}},
         {"Packet", {"ID=1|B=AEH/|\nID=2|\n", 3}},
         // A binary field would hold the bytes of a text, not the text.
         {"Access", {"1|0041FF|<NULL>|\n2|<NULL>|<NULL>|\n", 3}},
     }},
    // The server shows 838:59:59, -00:00:01, 100:00:00, 0000-00-00, 0000-00-00 00:00:00.
    {"MariaDB",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "MariaDB", dir.Path()); },
     {"set sql_mode = ''"},
     "select cast('838:59:59' as time) as A, cast('-00:00:01' as time) as B, cast('100:00:00' as time) as C, "
     "cast('0000-00-00' as date) as D, cast('0000-00-00 00:00:00' as datetime) as E",
     "838:59:59|-00:00:01|100:00:00|0000-00-00|0000-00-00 00:00:00|\n",
     {
         {"XLS", {"t 838:59:59|t -00:00:01|t 100:00:00|t 0000-00-00|t 0000-00-00 00:00:00|\n"}},
         {"WK1", {"s \"838:59:59\"|s \"-00:00:01\"|s \"100:00:00\"|s \"0000-00-00\"|s \"0000-00-00 00:00:00\"|\n"}},
         {"SYLK", {"s \"838:59:59\"|s \"-00:00:01\"|s \"100:00:00\"|s \"0000-00-00\"|s \"0000-00-00 00:00:00\"|\n"}},
         // The times are character fields in a DBF table, its dates date fields.
         {"DBF", {"'838:59:59'|'-00:00:01'|'100:00:00'|None|None|\n", 2}},
         {"SPSS", {" | | | | |\n", 5}},
         {"SQL", {"'838:59:59'|'-00:00:01'|'100:00:00'|'0000-00-00'|'0000-00-00 00:00:00'|\n"}},
         {"Text", {"838:59:59|-00:00:01|100:00:00|0000-00-00|0000-00-00 00:00:00|\n"}},
         {"Packet", {"\n", 5}},
         {"Access", {"<NULL>|<NULL>|<NULL>|<NULL>|<NULL>|\n", 5}},
     }},
    // sqlite3 shows: 1|5|1.5, 2|563.52|2.5, 3|A|A (the bytes 41). A number with a fraction in an INTEGER
    // column is a number wherever the format holds it whole; bytes are their hexadecimal text where the
    // format takes text, and never the number their digits spell.
    {"SQLiteRequired",
     ConnectSQLite,
     {"create table amounts(id INTEGER, n INTEGER NOT NULL, r REAL)",
      "insert into amounts values(1,5,1.5),(2,563.52,2.5),(3,X'41',X'41')"},
     "select id as ID, n as N, r as R from amounts order by id",
     "1|5|1.5|\n2|563.52|2.5|\n3|A|A|\n",
     {
         {"XLS", {"n 1.0|n 5.0|n 1.5|\nn 2.0|n 563.52|n 2.5|\nn 3.0|t 41|t 41|\n"}},
         {"WK1", {"n 1.0|n 5.0|n 1.5|\nn 2.0|n 563.52|n 2.5|\nn 3.0|s \"41\"|s \"41\"|\n"}},
         {"SYLK", {"n 1.0|n 5.0|n 1.5|\nn 2.0|n 563.52|n 2.5|\nn 3.0|s \"41\"|s \"41\"|\n"}},
         {"DBF",
          {"1|5|Decimal('1.500000000000000')|\n2|Decimal('563.52')|Decimal('2.500000000000000')|\n3|None|None|\n", 2}},
         {"SPSS", {"1|5|1.5|\n2|563.52|2.5|\n3| | |\n", 2}},
         {"SQL", {"1|5|1.5|\n2|563.52|2.5|\n3|b'A'|b'A'|\n"}},
         {"Text", {"1|5|1.5|\n2|563.52|2.5|\n3|41|41|\n"}},
         {"Packet", {"ID=1|N=5|R=1.5|\nID=2|R=2.5|\nID=3|\n", 3}},
         // N is required: a row without a value the field holds is left out, every value of it counted.
         {"Access",
          {"1|5|1.5|\n",
           1,
           5,
           {"N: 2 values, values a column that requires one could not hold, their rows left out (first in row 2)",
            "ID: 2 values, values of rows the table refused (first in row 2)",
            "R: 1 value, values of rows the table refused (first in row 2)",
            "R: 1 value, values that are no value of the column's kind (first in row 3)"}}},
     }},
    // psql shows 1000 nines in the second row.
    {"PostgreSQLNumbers",
     [](TZConnection& c, const TempFolder& dir) { return ConnectDriverPackServer(c, "PostgreSQL", dir.Path()); },
     {},
     "select 1 as \"ID\", 1.5::numeric as \"N\" union all select 2, repeat('9', 1000)::numeric order by 1",
     "1|1.5|\n2|" + std::string(1000, '9') + "|\n",
     {
         // The Double field has no value past the doubles' range.
         {"Access",
          {"1|1.5|\n2|<NULL>|\n",
           0,
           1,
           {"N: 1 value, numbers past the range of their field, left empty (first in row 2)"}}},
     }},
};

struct ExportCase {
    const SourceCase* Source;
    const FormatCase* Format;
};

std::vector<ExportCase> AllCases() {
    std::vector<ExportCase> cases;
    for (const SourceCase& source : sourceCases)
        for (const FormatCase& format : formatCases)
            if (source.Expected.contains(format.Name)) cases.push_back({&source, &format});
    return cases;
}

// Opens the source's query on a connection of its own.
template <typename Param>
class SourceTest : public testing::TestWithParam<Param> {
protected:
    void Open(const SourceCase& c) {
        if (const std::optional<std::string> missing = c.Connect(connection_, dir_)) GTEST_SKIP() << *missing;
        for (const std::string& sql : c.Setup) connection_.Driver().Prepare(sql, {})->Execute({});
        query_.SetSQL(c.Query);
        query_.Open();
    }

    FormatSettingsGuard guard_;
    TempFolder dir_;
    TZConnection connection_;
    TZReadOnlyQuery query_{&connection_};
};

class StoredKindGridTest : public SourceTest<const SourceCase*> {
protected:
    void SetUp() override { Open(*GetParam()); }
};

TEST_P(StoredKindGridTest, GridShowsEachValueAsStored) {
    std::string shown;
    for (query_.First(); !query_.Eof(); query_.Next()) {
        for (const auto& field : query_.Fields()) shown += field->DisplayText() + "|";
        shown += "\n";
    }
    EXPECT_EQ(shown, GetParam()->Grid);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredKindGridTest, testing::ValuesIn([] {
                             std::vector<const SourceCase*> sources;
                             for (const SourceCase& source : sourceCases) sources.push_back(&source);
                             return sources;
                         }()),
                         [](const testing::TestParamInfo<const SourceCase*>& p) { return std::string(p.param->Name); });

class StoredKindExportTest : public SourceTest<ExportCase> {
protected:
    void SetUp() override { Open(*GetParam().Source); }
};

TEST_P(StoredKindExportTest, ValuesReadBackAsStoredOrAreCounted) {
    const SourceCase& source = *GetParam().Source;
    const FormatCase& format = *GetParam().Format;
    std::unique_ptr<TDBExportBaseComponent> w = format.Make();
    UseDataSet(*w, query_);
    w->FileName = dir_.File(std::string("values") + format.Extension);
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);
    const Outcome& expected = source.Expected.at(format.Name);
    EXPECT_EQ(format.Read(w->FileName), expected.Rows);
    int wrongKind = 0;
    for (const TValueLossEntry& entry : w->Statistic.Losses.Entries())
        if (entry.Reason == TValueLoss::WrongKind) wrongKind += entry.Count;
    EXPECT_EQ(wrongKind, expected.WrongKind);
    EXPECT_EQ(w->Statistic.ValuesNotWritten, expected.WrongKind + expected.OtherLosses);
    if (!expected.Lines.empty()) {
        EXPECT_EQ(ValueLossLines(w->Statistic.Losses.Entries()), expected.Lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, StoredKindExportTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<ExportCase>& p) {
                             return std::string(p.param.Source->Name) + "_" + p.param.Format->Name;
                         });

} // namespace
} // namespace velmar::test

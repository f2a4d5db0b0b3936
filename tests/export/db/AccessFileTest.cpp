// The Access writer on this system's own DAO engine: the files it writes are read back by two independent
// readers (MDB Tools and the mdb-reader package), which must find every value, type and NULL.
#include "AccessTables.h"
#include "ExportTestData.h"

#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "export/db/DBExportToAccess.h"
#include "export/db/DatabaseFileLock.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <sys/mount.h>
#include <unistd.h>

namespace velmar {
namespace {

using test::AccessCell;
using test::AccessReader;
using test::AccessTable;
using test::ListDataSet;
using Cells = std::vector<std::vector<std::string>>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const char* ReaderName(AccessReader reader) { return reader == AccessReader::MdbTools ? "MdbTools" : "MdbReader"; }

std::vector<std::string> ColumnNames(const std::vector<ListDataSet::Column>& columns) {
    std::vector<std::string> names;
    for (const auto& column : columns) names.push_back(column.Name);
    return names;
}

// Texts the code page 1252 cannot hold, put in words it can: Access 97 files hold their text in the
// database's code page.
ListDataSet::Rows WesternTexts(ListDataSet::Rows rows) {
    for (auto& row : rows)
        for (Value& value : row)
            if (value.Type() == VarType::String &&
                CodePageToUtf8(Utf8ToCodePage(value.AsString(), 1252), 1252) != value.AsString())
                value = Value("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x82\xAC");
    return rows;
}

class AccessFileTest : public ::testing::TestWithParam<AccessReader> {
protected:
    void SetUp() override {
        if (const std::string missing = test::MissingAccessReader(GetParam()); !missing.empty())
            GTEST_SKIP() << missing;
    }

    // Exports the dataset into table of the file; the run's result.
    TSMEResult Export(TDataSet& dataSet, const std::string& table, TMSAccessVersion version = avAccess2000,
                      TSMOptions options = {soUseFieldNameAsCaption}) {
        TDBExportToAccess writer;
        test::UseDataSet(writer, dataSet);
        writer.MSAccessVersion = version;
        writer.FileName = file_;
        writer.TableName = table;
        writer.Options = options;
        writer.Options.Include(soShowMessage);
        writer.Execute();
        notWritten_ = writer.Statistic.ValuesNotWritten;
        return writer.Statistic.Result;
    }

    AccessTable Read(const std::string& table) const { return test::ReadAccessTable(GetParam(), file_, table); }

    // Expects the table's one column of that type to hold the rows.
    void ExpectColumn(const std::string& table, const std::string& type, const ListDataSet::Rows& rows) const {
        const AccessTable read = Read(table);
        ASSERT_EQ(read.Error, "");
        const std::vector<std::string> types = {type};
        EXPECT_EQ(read.Types, types);
        test::ExpectAccessRows(read.Rows, test::AccessCells(rows, types, GetParam()));
    }

    test::TempFolder folder_;
    std::string file_ = folder_.File("target.mdb");
    int notWritten_ = 0; // by the last Export
    test::RecordingUserInterface messages_;
};

// Every kind of value the dataset has, its extremes, NULLs, empty texts, texts outside any one code page,
// a 70,000-character memo and bytes with zeros, in an Access 2000 file.
TEST_P(AccessFileTest, TheAdversarialDatasetReadsBackEqualFromAnAccess2000File) {
    auto dataSet = test::OpenAdversarialDataSet();
    ASSERT_EQ(Export(*dataSet, "Values"), erCompleted);
    EXPECT_THAT(test::AccessTableNames(GetParam(), file_), ElementsAre("Values"));
    const AccessTable table = Read("Values");
    ASSERT_EQ(table.Error, "");
    EXPECT_EQ(table.Names, ColumnNames(test::AdversarialColumns()));
    // Large integers become 19-digit decimals; BCD numbers currency, which keeps all their digits; a blob a
    // long binary, whatever its length.
    const std::vector<std::string> types = {"Long",     "Integer",    "Decimal",  "Double",   "Currency",
                                            "Currency", "DateTime",   "DateTime", "DateTime", "Text",
                                            "Memo",     "LongBinary", "Text"};
    EXPECT_EQ(table.Types, types);
    const auto expected = test::AccessCells(test::AdversarialRows(), types, GetParam());
    test::ExpectAccessRows(table.Rows, expected);
}

// An Access 97 file holds its text in the code page 1252 and keeps large integers as their digits.
TEST_P(AccessFileTest, TheAdversarialDatasetReadsBackEqualFromAnAccess97File) {
    std::vector<ListDataSet::Column> columns = test::AdversarialColumns();
    columns.back().Name = "Prix \"unit\" l'\xC3\xA9t\xC3\xA9";
    const ListDataSet::Rows rows = WesternTexts(test::AdversarialRows());
    auto dataSet = test::OpenDataSet(columns, rows);
    ASSERT_EQ(Export(*dataSet, "Values", avAccess97), erCompleted);
    const AccessTable table = Read("Values");
    ASSERT_EQ(table.Error, "");
    EXPECT_EQ(table.Names, ColumnNames(columns));
    const std::vector<std::string> types = {"Long",     "Integer",    "Text",     "Double",   "Currency",
                                            "Currency", "DateTime",   "DateTime", "DateTime", "Text",
                                            "Memo",     "LongBinary", "Text"};
    EXPECT_EQ(table.Types, types);
    const auto expected = test::AccessCells(rows, types, GetParam());
    test::ExpectAccessRows(table.Rows, expected);
}

// A second export into the same file: with soMergeData its rows are appended, without it the table is
// replaced; the file's other tables stay as they are.
TEST_P(AccessFileTest, ASecondExportAppendsWhenMergingAndReplacesOtherwise) {
    auto dataSet = test::OpenSampleDataSet();
    const std::vector<std::string> types = {"Long",     "Decimal",  "Double", "Currency",   "Boolean", "DateTime",
                                            "DateTime", "DateTime", "Memo",   "LongBinary", "Text"};
    const auto once = test::AccessCells(test::SampleRows(), types, GetParam());
    auto twice = once;
    twice.insert(twice.end(), once.begin(), once.end());

    ASSERT_EQ(Export(*dataSet, "Orders"), erCompleted);
    ASSERT_EQ(Export(*dataSet, "Kept"), erCompleted);
    ASSERT_EQ(Export(*dataSet, "orders", avAccess2000, {soUseFieldNameAsCaption, soMergeData}), erCompleted);
    test::ExpectAccessRows(Read("Orders").Rows, twice);
    EXPECT_EQ(Read("Orders").Types, types);
    ASSERT_EQ(Export(*dataSet, "Orders"), erCompleted);
    test::ExpectAccessRows(Read("Orders").Rows, once);
    test::ExpectAccessRows(Read("Kept").Rows, once);
    EXPECT_THAT(test::AccessTableNames(GetParam(), file_), ::testing::UnorderedElementsAre("Orders", "Kept"));
}

TEST_P(AccessFileTest, AHundredThousandRowsReadBack) {
    const int count = 100000;
    auto dataSet = std::make_unique<ListDataSet>(
        std::vector<ListDataSet::Column>{{"ID", ftInteger}, {"NAME", ftString, 30}, {"AMOUNT", ftFloat}},
        [](std::int64_t n, std::vector<Value>& row) {
            if (n >= count) return false;
            row[0] = Value(static_cast<std::int32_t>(n));
            row[1] = Value("row " + std::to_string(n));
            row[2] = Value(static_cast<double>(n) / 4);
            return true;
        });
    dataSet->Open();
    ASSERT_EQ(Export(*dataSet, "Many"), erCompleted);
    const AccessTable table = Read("Many");
    ASSERT_EQ(table.Error, "");
    ASSERT_EQ(table.Rows.size(), static_cast<std::size_t>(count));
    for (const int n : {0, 1, 4095, 65536, count - 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(table.Rows[static_cast<std::size_t>(n)],
                  (std::vector<std::string>{std::to_string(n), "row " + std::to_string(n),
                                            AccessCell(Value(static_cast<double>(n) / 4), "Double", GetParam())}));
    }
}

// A text column wider than a text field's 255 characters becomes a memo and keeps its long values; a Null
// in a Yes/No field, which Jet cannot hold, is counted as a value not written.
TEST_P(AccessFileTest, WideTextsBecomeMemosAndANullYesNoIsCountedAsNotWritten) {
    const ListDataSet::Rows rows = {{Value::Null(), Value(std::string(600, 'w'))}, {Value(true), Value("w")}};
    auto dataSet = test::OpenDataSet({{"FLAG", ftBoolean}, {"WIDE", ftString, 1000}}, rows);
    TDBExportToAccess writer;
    test::UseDataSet(writer, *dataSet);
    writer.FileName = file_;
    writer.TableName = "Wide";
    writer.Options = {soUseFieldNameAsCaption};
    writer.Execute();
    EXPECT_EQ(writer.Statistic.ValuesNotWritten, 1);
    const AccessTable table = Read("Wide");
    ASSERT_EQ(table.Error, "");
    const std::vector<std::string> types = {"Boolean", "Memo"};
    EXPECT_EQ(table.Types, types);
    test::ExpectAccessRows(table.Rows, test::AccessCells(rows, types, GetParam()));
}

// Money past the currency range, as a float (SQLite's) or as the exact text of a decimal (PostgreSQL's),
// has no Currency value: each is left NULL and counted, and the rest of the run is written.
TEST_P(AccessFileTest, MoneyPastTheCurrencyRangeIsCountedNotWritten) {
    auto dataSet = test::OpenDataSet({{"MONEY", ftCurrency}}, {{Value(Currency{123456789012345678})},
                                                               {Value(922337203685477.625)},
                                                               {Value("92233720368547758.07")},
                                                               {Value(-1.5)}});
    ASSERT_EQ(Export(*dataSet, "Money"), erCompleted);
    EXPECT_EQ(notWritten_, 2);
    ExpectColumn("Money", "Currency",
                 {{Value(Currency{123456789012345678})}, {Value::Null()}, {Value::Null()}, {Value(Currency{-15000})}});
}

// A wide decimal column (MariaDB's DECIMAL(19,4), PostgreSQL's numeric) is a Double field: a value a double
// holds is written whole, and one its driver keeps as text for its digits is the nearest double, counted;
// one past the doubles' range (a thousand digits) is left NULL and counted, and one below it is zero.
TEST_P(AccessFileTest, WideDecimalsAreDoublesAndTheirLongValuesCounted) {
    auto dataSet = test::OpenDataSet({{"AMOUNT", ftFMTBcd}}, {{Value(99.99)},
                                                              {Value("-12345678901234567.8901")},
                                                              {Value::Null()},
                                                              {Value(std::string(1000, '9'))},
                                                              {Value("0." + std::string(400, '0') + "1")}});
    ASSERT_EQ(Export(*dataSet, "Amounts"), erCompleted);
    EXPECT_EQ(notWritten_, 3);
    ExpectColumn("Amounts", "Double",
                 {{Value(99.99)}, {Value(-12345678901234567.8901)}, {Value::Null()}, {Value::Null()}, {Value(0.0)}});
}

// Infinities and NaN are doubles like any other: a Double field holds them, and both readers find them.
TEST_P(AccessFileTest, InfinitiesAndNaNReadBackAsThemselves) {
    auto dataSet = test::OpenDataSet({{"RATIO", ftFloat}}, {{Value(std::numeric_limits<double>::infinity())},
                                                            {Value(-std::numeric_limits<double>::infinity())},
                                                            {Value(std::numeric_limits<double>::quiet_NaN())},
                                                            {Value(1.5)}});
    ASSERT_EQ(Export(*dataSet, "Ratios"), erCompleted);
    EXPECT_EQ(notWritten_, 0);
    const AccessTable read = Read("Ratios");
    ASSERT_EQ(read.Error, "");
    EXPECT_EQ(read.Rows, (std::vector<std::vector<std::string>>{{"inf"}, {"-inf"}, {"nan"}, {"1.5"}}));
}

// A text that fills its column's declared width with characters of two UTF-16 units each fits the text
// field made for the column.
TEST_P(AccessFileTest, CharactersOfTwoUnitsFillingTheDeclaredWidthFitTheTextField) {
    std::string emoji;
    for (int i = 0; i < 40; ++i) emoji += "\xF0\x9F\x98\x80";
    const ListDataSet::Rows rows = {{Value(emoji)}, {Value("plain")}};
    auto dataSet = test::OpenDataSet({{"NAME", ftString, 40}}, rows);
    ASSERT_EQ(Export(*dataSet, "Wide"), erCompleted);
    const AccessTable table = Read("Wide");
    ASSERT_EQ(table.Error, "");
    EXPECT_THAT(table.Types, ElementsAre("Text"));
    test::ExpectAccessRows(table.Rows, test::AccessCells(rows, table.Types, GetParam()));
}

// Values the file cannot hold whole are stored as near as it holds them and counted, and the run goes on:
// malformed UTF-8, which Jet's UTF-16 keeps only as U+FFFD, a text longer than its SQLite column's declared
// width, and a memo past the 16,777,215 bytes a memo's length word counts (8,388,607 UTF-16 units).
// (Decimals of more digits than a field shows: WideDecimalsAreDoublesAndTheirLongValuesCounted.)
TEST_P(AccessFileTest, ValuesTheFileCannotHoldWholeAreCountedAndTheRunGoesOn) {
    const std::string longText(100, 'z');
    std::ofstream(folder_.File("source.db")).close();
    TZConnection connection;
    connection.Protocol = "sqlite";
    connection.Database = folder_.File("source.db");
    TZQuery source(&connection);
    const std::string rows =
        "insert into t values (1, 'plain'), (2, '" + longText + "'), (3, 'bad \xC3\x28 text'), (4, '\xFF')";
    for (const std::string& sql : {std::string("create table t (id integer, name varchar(40))"), rows}) {
        source.SetSQL(sql);
        source.ExecSQL();
    }
    source.SetSQL("select id, name from t order by id");
    source.Open();
    const std::string replaced = "\xEF\xBF\xBD";
    struct Case {
        std::string name;
        TDataSet* dataSet;
        std::vector<std::string> types;
        Cells rows;
        int notWritten;
    };
    std::vector<Case> cases = {
        {"SQLite texts",
         &source,
         {"Decimal", "Text"},
         {{"1", "plain"}, {"2", std::string(80, 'z')}, {"3", "bad " + replaced + "( text"}, {"4", replaced}},
         3},
    };
    // mdb-reader takes minutes over a memo of 16 MB; MDB Tools reads its start.
    const std::size_t memoUnits = 0xFFFFFF / 2;
    auto memo =
        test::OpenDataSet({{"BODY", ftMemo}}, {{Value(std::string(memoUnits + 100'000, 'm'))}, {Value("short")}});
    if (GetParam() == AccessReader::MdbTools)
        cases.push_back(
            {"a memo past what its field holds",
             memo.get(),
             {"Memo"},
             test::AccessCells({{Value(std::string(memoUnits, 'm'))}, {Value("short")}}, {"Memo"}, GetParam()),
             1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.Messages.clear();
        ASSERT_EQ(Export(*c.dataSet, "Held"), erCompleted)
            << (messages_.Messages.empty() ? "" : messages_.Messages[0].Text);
        ASSERT_EQ(messages_.Messages.size(), 1u);
        EXPECT_THAT(messages_.Messages[0].Text,
                    HasSubstr(c.notWritten ? std::to_string(c.notWritten) + " values could not be written"
                                           : "successfully generated"));
        const AccessTable table = Read("Held");
        ASSERT_EQ(table.Error, "");
        EXPECT_EQ(table.Types, c.types);
        test::ExpectAccessRows(table.Rows, c.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, AccessFileTest, ::testing::Values(AccessReader::MdbTools, AccessReader::MdbReader),
                         [](const auto& reader) { return std::string(ReaderName(reader.param)); });

// A file the engine does not open fails the run and is left as it was: no database at all, and an
// Access 2000 database for the Access 97 engine.
TEST(AccessFile, AFileThatDoesNotOpenFailsTheRunAndIsKept) {
    test::TempFolder folder;
    auto dataSet = test::OpenSampleDataSet();
    struct Case {
        std::string name;
        std::function<void(const std::string& file)> make;
        TMSAccessVersion version;
    };
    std::vector<Case> cases = {
        {"no database", [](const std::string& file) { std::ofstream(file, std::ios::binary) << "not a database"; },
         avAccess2000},
        {"Access 2000 file, Access 97 engine",
         [&](const std::string& file) {
             TDBExportToAccess writer;
             test::UseDataSet(writer, *dataSet);
             writer.MSAccessVersion = avAccess2000;
             writer.FileName = file;
             writer.TableName = "Orders";
             writer.Execute();
             ASSERT_EQ(writer.Statistic.Result, erCompleted);
         },
         avAccess97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name + ".mdb");
        c.make(file);
        const std::string before = test::ReadFile(file);
        TDBExportToAccess writer;
        test::UseDataSet(writer, *dataSet);
        writer.MSAccessVersion = c.version;
        writer.FileName = file;
        writer.TableName = "Other";
        writer.Options.Include(soShowMessage);
        test::RecordingUserInterface ui;
        writer.Execute();
        EXPECT_EQ(writer.Statistic.Result, erFailed);
        EXPECT_EQ(test::ReadFile(file), before);
        ASSERT_EQ(ui.Messages.size(), 1u);
    }
}

// The names in the folder.
std::vector<std::string> FolderNames(const test::TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    return names;
}

// Rows of an integer and a text of textSize characters, count of them; with fail the source then fails,
// as a server connection that is lost.
std::unique_ptr<ListDataSet> Rows(std::int64_t count, bool fail, std::size_t textSize = 10) {
    auto dataSet =
        std::make_unique<ListDataSet>(std::vector<ListDataSet::Column>{{"ID", ftInteger}, {"NAME", ftString, 255}},
                                      [=](std::int64_t n, std::vector<Value>& row) {
                                          if (n == count) {
                                              if (fail)
                                                  throw EDatabaseError("server closed the connection unexpectedly");
                                              return false;
                                          }
                                          row[0] = Value(static_cast<std::int32_t>(n));
                                          row[1] = Value(std::string(textSize, 'r'));
                                          return true;
                                      });
    dataSet->Open();
    return dataSet;
}

// An Access 2000 file with the tables Orders and Kept of three rows each, as earlier runs leave it.
void WriteEarlierFile(const std::string& file) {
    for (const char* table : {"Orders", "Kept"}) {
        auto dataSet = Rows(3, false);
        TDBExportToAccess writer;
        test::UseDataSet(writer, *dataSet);
        writer.FileName = file;
        writer.TableName = table;
        writer.Options = {soUseFieldNameAsCaption};
        writer.Execute();
        ASSERT_EQ(writer.Statistic.Result, erCompleted);
    }
}

// A run that fails for any reason, before or after the table is replaced or while rows are added, leaves
// the earlier file byte for byte and nothing of its own.
TEST(AccessFile, AFailedRunLeavesTheEarlierFileByteForByte) {
    struct Case {
        std::string name;
        std::function<std::unique_ptr<ListDataSet>()> source;
        TSMOptions options;
    };
    std::vector<Case> cases = {
        {"a column name of 70 characters",
         [] {
             return test::OpenDataSet({{std::string(70, 'N'), ftInteger}}, {{Value(1)}});
         },
         {soUseFieldNameAsCaption}},
        {"256 columns",
         [] {
             std::vector<ListDataSet::Column> columns;
             for (int i = 0; i < 256; ++i) columns.push_back({"C" + std::to_string(i), ftInteger});
             return test::OpenDataSet(columns, {std::vector<Value>(256, Value(1))});
         },
         {soUseFieldNameAsCaption}},
        {"a source failing in its third row of a replaced table",
         [] { return Rows(2, true); },
         {soUseFieldNameAsCaption}},
        {"a source failing in its third row of merged rows",
         [] { return Rows(2, true); },
         {soUseFieldNameAsCaption, soMergeData}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string file = folder.File("target.mdb");
        WriteEarlierFile(file);
        const std::string before = test::ReadFile(file);
        auto dataSet = c.source();
        TDBExportToAccess writer;
        test::UseDataSet(writer, *dataSet);
        writer.FileName = file;
        writer.TableName = "Orders";
        writer.Options = c.options;
        writer.Execute();
        EXPECT_EQ(writer.Statistic.Result, erFailed);
        EXPECT_TRUE(test::ReadFile(file) == before) << "the earlier file changed";
        EXPECT_THAT(FolderNames(folder), ElementsAre("target.mdb"));
    }
}

// A failed run into a new file leaves no file behind.
TEST(AccessFile, AFailedRunIntoANewFileLeavesNothing) {
    test::TempFolder folder;
    auto dataSet = Rows(2, true);
    TDBExportToAccess writer;
    test::UseDataSet(writer, *dataSet);
    writer.FileName = folder.File("target.mdb");
    writer.TableName = "Orders";
    writer.Execute();
    EXPECT_EQ(writer.Statistic.Result, erFailed);
    EXPECT_THAT(FolderNames(folder), ElementsAre());
}

// Two runs into one file at the same time take turns, whether they make the file, add tables to it or add
// rows to one table: every row of both reaches the file. The first run stalls after its first row until
// the second has begun writing or, as it must when the file is locked, a while has passed.
TEST(AccessFile, TwoRunsIntoOneFileAtOnceTakeTurnsAndLoseNothing) {
    if (const std::string missing = test::MissingAccessReader(AccessReader::MdbTools); !missing.empty())
        GTEST_SKIP() << missing;
    struct Case {
        std::string name;
        bool earlier;
        std::string first, second; // the tables the runs write
        TSMOptions options;
        std::vector<std::pair<std::string, std::size_t>> rows; // the tables and their rows afterwards
    };
    std::vector<Case> cases = {
        {"a new file", false, "First", "Second", {soUseFieldNameAsCaption}, {{"First", 3}, {"Second", 3}}},
        {"two new tables", true, "First", "Second", {soUseFieldNameAsCaption}, {{"First", 3}, {"Second", 3}}},
        {"rows into one table", true, "Orders", "Orders", {soUseFieldNameAsCaption, soMergeData}, {{"Orders", 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string file = folder.File("target.mdb");
        if (c.earlier) WriteEarlierFile(file);
        std::promise<void> firstStalls, secondWrites;
        auto run = [&](const std::string& table, std::function<void(TDBExportToAccess&)> hooks) {
            auto dataSet = Rows(3, false);
            TDBExportToAccess writer;
            test::UseDataSet(writer, *dataSet);
            writer.FileName = file;
            writer.TableName = table;
            writer.Options = c.options;
            writer.FileLockWait = std::chrono::seconds(30);
            hooks(writer);
            writer.Execute();
            return writer.Statistic.Result;
        };
        auto first = std::async(std::launch::async, run, c.first, [&](TDBExportToAccess& w) {
            w.OnAfterRecord = [&, stalled = false](TDBExportBaseComponent&, bool&) mutable {
                if (std::exchange(stalled, true)) return;
                firstStalls.set_value();
                secondWrites.get_future().wait_for(std::chrono::seconds(1));
            };
        });
        firstStalls.get_future().wait();
        auto second = std::async(std::launch::async, run, c.second, [&](TDBExportToAccess& w) {
            w.OnBeforeRecord = [&, began = false](TDBExportBaseComponent&, bool&) mutable {
                if (!std::exchange(began, true)) secondWrites.set_value();
            };
        });
        EXPECT_EQ(first.get(), erCompleted);
        EXPECT_EQ(second.get(), erCompleted);
        for (const auto& [table, count] : c.rows) {
            SCOPED_TRACE(table);
            EXPECT_EQ(test::ReadAccessTable(AccessReader::MdbTools, file, table).Rows.size(), count);
        }
        EXPECT_THAT(FolderNames(folder), ElementsAre("target.mdb"));
    }
}

// A run that does not get the file in time fails with a message naming it and leaves it as it was; once
// the file is free, a run completes.
TEST(AccessFile, ARunWaitsForTheFileABoundedTimeAndFailsNamingIt) {
    test::TempFolder folder;
    const std::string file = folder.File("target.mdb");
    WriteEarlierFile(file);
    const std::string before = test::ReadFile(file);
    auto run = [&] {
        auto dataSet = Rows(3, false);
        TDBExportToAccess writer;
        test::UseDataSet(writer, *dataSet);
        writer.FileName = file;
        writer.TableName = "Orders";
        writer.Options = {soUseFieldNameAsCaption, soMergeData, soShowMessage};
        writer.FileLockWait = std::chrono::milliseconds(100);
        writer.Execute();
        return writer.Statistic.Result;
    };
    test::RecordingUserInterface ui;
    {
        TDatabaseFileLock other(file, std::chrono::seconds(1));
        EXPECT_EQ(run(), erFailed);
    }
    EXPECT_TRUE(test::ReadFile(file) == before) << "the earlier file changed";
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_THAT(ui.Messages[0].Text, HasSubstr("\"" + file + "\": another export is writing it"));
    EXPECT_EQ(run(), erCompleted);
}

// A small file system of its own in a folder, mounted for the life of the object where the system lets
// this process mount one.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& size) {
        if (::geteuid() != 0) {
            missing_ = "mounting a small file system needs root";
            return;
        }
        if (::mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            missing_ = "this system does not let a tmpfs be mounted: " + SysErrorMessage(errno);
    }
    ~SmallFileSystem() {
        if (missing_.empty()) ::umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Why there is none; empty when it is mounted.
    const std::string& Missing() const { return missing_; }
    const test::TempFolder& Folder() const { return folder_; }

private:
    test::TempFolder folder_;
    std::string missing_;
};

// A disk that fills up fails the run and leaves the earlier file byte for byte, whether the run adds a
// table or rows to one.
TEST(AccessFile, AFullDiskFailsTheRunAndLeavesTheEarlierFile) {
    for (const bool merge : {false, true}) {
        SCOPED_TRACE(merge);
        SmallFileSystem disk("512k");
        if (!disk.Missing().empty()) GTEST_SKIP() << disk.Missing();
        const std::string file = disk.Folder().File("target.mdb");
        WriteEarlierFile(file);
        const std::string before = test::ReadFile(file);
        // A million characters, far more than the disk holds, before the source would fail.
        auto dataSet = Rows(5000, true, 200);
        TDBExportToAccess writer;
        test::UseDataSet(writer, *dataSet);
        writer.FileName = file;
        writer.TableName = merge ? "Orders" : "Big";
        writer.Options = {soShowMessage, soUseFieldNameAsCaption};
        if (merge) writer.Options.Include(soMergeData);
        test::RecordingUserInterface ui;
        writer.Execute();
        EXPECT_EQ(writer.Statistic.Result, erFailed);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_THAT(ui.Messages[0].Text, HasSubstr(SysErrorMessage(ENOSPC)));
        EXPECT_TRUE(test::ReadFile(file) == before) << "the earlier file changed";
        EXPECT_THAT(FolderNames(disk.Folder()), ElementsAre("target.mdb"));
    }
}

// Access 97 text is the code page's: a character it lacks fails the run with a message naming the field.
TEST(AccessFile, ACharacterTheAccess97CodePageLacksFailsTheRunNamingTheField) {
    test::TempFolder folder;
    auto dataSet = test::OpenDataSet({{"PLACE", ftString, 20}}, {{"Z\xC3\xBCrich"}, {"\xD0\x9C\xD0\xBE\xD1\x81"}});
    TDBExportToAccess writer;
    test::UseDataSet(writer, *dataSet);
    writer.MSAccessVersion = avAccess97;
    writer.FileName = folder.File("western.mdb");
    writer.TableName = "Places";
    writer.Options = {soUseFieldNameAsCaption, soShowMessage};
    test::RecordingUserInterface ui;
    writer.Execute();
    EXPECT_EQ(writer.Statistic.Result, erFailed);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_THAT(ui.Messages[0].Text, HasSubstr("PLACE"));
}

// The ADO layer reads a file the engine wrote through the MDB Tools ODBC driver, which it picks for the
// Jet provider's connection string.
TEST(AccessFile, TheADOLayerReadsTheFileThroughTheMDBToolsODBCDriver) {
    test::TempFolder folder;
    auto dataSet = test::OpenSampleDataSet();
    TDBExportToAccess writer;
    test::UseDataSet(writer, *dataSet);
    writer.FileName = folder.File("orders.mdb");
    writer.TableName = "Orders";
    writer.Options = {soUseFieldNameAsCaption};
    writer.Execute();
    ASSERT_EQ(writer.Statistic.Result, erCompleted);

    TADOConnection connection;
    connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + writer.FileName);
    connection.Open();
    EXPECT_EQ(connection.Provider(), "Microsoft.Jet.OLEDB.4.0");
    TADODataSet tables;
    connection.OpenSchema(siTables, {Value::Null(), Value::Null(), Value::Null(), Value("TABLE")}, tables);
    std::vector<std::string> names;
    for (tables.First(); !tables.Eof(); tables.Next()) names.push_back(tables.FieldByName("TABLE_NAME")->AsString());
    EXPECT_THAT(names, ::testing::Contains("Orders"));
    TADOQuery query(&connection);
    query.SetSQL("select * from [Orders]");
    query.Open();
    EXPECT_EQ(query.FieldCount(), 11);
    std::vector<std::string> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids.push_back(query.FieldByName("ID")->IsNull() ? "" : query.FieldByName("ID")->AsString());
    EXPECT_THAT(ids, ElementsAre("1", "", "3", "4", "5", "6", "7", "0", "-9"));
    query.First();
    EXPECT_EQ(query.FieldByName("NAME")->AsString(), "Alice");
}

} // namespace
} // namespace velmar

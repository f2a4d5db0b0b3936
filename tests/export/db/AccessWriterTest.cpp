/*
 * Tests the export to Access databases by running the real TDBExportToAccess against a fake DAO
 * engine. The fixture's automation object registers itself as the one the writer asks for engines;
 * from it come an engine, a database and a recordset that share one DAOLog by reference. A test
 * sets up the log (installed engines, existing tables, failures to raise), calls Execute, then
 * checks the order of the logged calls, the table definitions and the posted rows. Settings in the
 * log must be made before Execute, and tests that run several cases reset it between runs.
 */
#include "ExportTestData.h"

#include "export/db/DBExportToAccess.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace velmar {
namespace {

using test::OpenSampleDataSet;
using test::UseDataSet;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A DAO engine that records every call in one log and keeps the tables and rows
// it is given.
struct DAOLog {
    std::vector<std::string> calls;
    std::vector<std::string> tables; // table definitions the database holds
    // Appended definitions with their fields. The recordset answers its questions about field
    // types from the last one.
    std::vector<TDAOTableDef> created;
    std::vector<std::map<int, Value>> rows; // posted rows, by field index
    std::set<std::string> runningEngines; // program ids that can be attached to
    std::set<std::string> installedEngines; // program ids that can be created
    std::vector<std::string> databaseFiles; // the files opened or created, in order
    // Makes OpenDatabase throw once the call and the file name are logged.
    bool failOpen = false;
    // Counted from zero against the rows already posted: 1 fails the second Update, and -1 matches
    // no row.
    int failUpdateAt = -1; // the posted row whose Update fails
};

// Gathers one row between AddNew and Update, and stores it in the log only when Update succeeds.
class FakeRecordset : public TDAORecordset {
public:
    explicit FakeRecordset(DAOLog& log) : log_(log) {}
    void AddNew() override {
        log_.calls.push_back("AddNew");
        // Without this, a field the writer left unset would show the value of the row before.
        row_.clear();
    }
    // Not logged as a call, so AddNew and Update stay next to each other in the log however many
    // fields the table has.
    void SetFieldValue(int index, const Value& value) override { row_[index] = value; }
    int FieldType(int index) override { return Field(index).Type; }
    int FieldSize(int index) override { return Field(index).Size; }
    bool FieldRequired(int index) override { return Field(index).Required; }
    void Update(int updateType, bool force) override {
        log_.calls.push_back("Update(" + std::to_string(updateType) + "," + (force ? "True" : "False") + ")");
        // The number of rows stored so far is the index of the row being posted. The call is
        // already logged by now, but the failing row is not kept.
        if (static_cast<int>(log_.rows.size()) == log_.failUpdateAt) throw Exception("The field is too small");
        log_.rows.push_back(row_);
    }
    void CancelUpdate() override { log_.calls.push_back("CancelUpdate"); }
    void Close() override { log_.calls.push_back("Recordset.Close"); }

private:
    // The field as the table was created; a table the run did not create has texts of any length.
    TDAOField Field(int index) const {
        if (log_.created.empty()) return {};
        const std::vector<TDAOField>& fields = log_.created.back().Fields;
        // An index past the created fields also gets a default field instead of reading outside
        // the vector.
        return index < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(index)] : TDAOField{};
    }

    DAOLog& log_;
    std::map<int, Value> row_;
};

// Keeps no state of its own: the tables live in the log, so they outlast the database object and a
// test can fill them in before the run.
class FakeDatabase : public TDAODatabase {
public:
    explicit FakeDatabase(DAOLog& log) : log_(log) {}
    int TableDefCount() override { return static_cast<int>(log_.tables.size()); }
    std::string TableDefName(int index) override { return log_.tables.at(static_cast<std::size_t>(index)); }
    void DeleteTableDef(const std::string& name) override {
        log_.calls.push_back("TableDefs.Delete(" + name + ")");
        // Names are compared without regard to case, so deleting "Orders" also removes a table
        // held as "ORDERS".
        std::erase_if(log_.tables, [&](const std::string& t) { return SameText(t, name); });
    }
    TDAOTableDef CreateTableDef(const std::string& name, int attributes, const std::string& source,
                                const std::string& connect) override {
        log_.calls.push_back("CreateTableDef(" + name + "," + std::to_string(attributes) + "," + source + "," +
                             connect + ")");
        // The definition starts without fields and is not yet part of the database. The caller
        // adds the fields and passes it to AppendTableDef.
        return {name, attributes, source, connect, {}};
    }
    // Only here does the table come to exist: its name joins the tables that TableDefName lists,
    // and its fields become those the recordset reports.
    void AppendTableDef(const TDAOTableDef& tableDef) override {
        log_.calls.push_back("TableDefs.Append(" + tableDef.Name + ")");
        log_.created.push_back(tableDef);
        log_.tables.push_back(tableDef.Name);
    }
    std::unique_ptr<TDAORecordset> OpenRecordset(const std::string& name, int type, int options,
                                                 int lockEdit) override {
        log_.calls.push_back("OpenRecordset(" + name + "," + std::to_string(type) + "," + std::to_string(options) +
                             "," + std::to_string(lockEdit) + ")");
        // The name is logged but not looked up, so a missing table shows in the order of calls and
        // not as an error.
        return std::make_unique<FakeRecordset>(log_);
    }
    void Close() override { log_.calls.push_back("Database.Close"); }

private:
    DAOLog& log_;
};

class FakeEngine : public TDAOEngine {
public:
    explicit FakeEngine(DAOLog& log) : log_(log) {}
    std::unique_ptr<TDAODatabase> OpenDatabase(const std::string& name, const std::string& connect) override {
        log_.calls.push_back("OpenDatabase(" + name + "," + connect + ")");
        // Noted before the possible throw, so that RunFile also works for a run whose open failed.
        log_.databaseFiles.push_back(name);
        if (log_.failOpen) throw Exception("Not a valid password");
        return std::make_unique<FakeDatabase>(log_);
    }
    std::unique_ptr<TDAODatabase> CreateDatabase(const std::string& name, const std::string& locale,
                                                 int options) override {
        log_.calls.push_back("CreateDatabase(" + name + "," + locale + "," + std::to_string(options) + ")");
        log_.databaseFiles.push_back(name);
        // As DAO's engine, it refuses to create a database over a file.
        if (std::filesystem::exists(name)) throw Exception("The database " + name + " already exists");
        // Leaves a real file on disk, so creating a database under the same name again throws as
        // long as the file is there.
        std::ofstream(name) << "created";
        return std::make_unique<FakeDatabase>(log_);
    }

private:
    DAOLog& log_;
};

// Stands in for the system's DAO automation. The constructor registers the object and the
// destructor clears the registration, so it must live as long as any run that needs an engine, and
// two of them must not overlap.
class FakeAutomation : public TDAOAutomation {
public:
    explicit FakeAutomation(DAOLog& log) : log_(log) { SetDAOAutomation(this); }
    ~FakeAutomation() override { SetDAOAutomation(nullptr); }
    std::unique_ptr<TDAOEngine> CreateEngine(const std::string& programId) override {
        log_.calls.push_back("Create " + programId);
        // A null result means the program id is not installed. It is an answer and not an error,
        // so the writer can go on to the next engine.
        return log_.installedEngines.contains(programId) ? std::make_unique<FakeEngine>(log_) : nullptr;
    }
    // Succeeds only for ids in runningEngines. An engine that is merely installed cannot be
    // attached to.
    std::unique_ptr<TDAOEngine> AttachEngine(const std::string& programId) override {
        log_.calls.push_back("Attach " + programId);
        return log_.runningEngines.contains(programId) ? std::make_unique<FakeEngine>(log_) : nullptr;
    }

private:
    DAOLog& log_;
};

// Gives each test a writer set up for table Orders in target.mdb of a temporary folder, with the
// sample dataset as its source and engine 36 as the only one installed.
class AccessWriterTest : public ::testing::Test {
protected:
    AccessWriterTest() : automation_(log_) {
        log_.installedEngines = {"DAO.DBEngine.36"};
        UseDataSet(writer_, *dataSet_);
        writer_.FileName = folder_.File("target.mdb");
        writer_.TableName = "Orders";
    }

    // The file the engine was last given: the run's own, beside the target.
    std::string RunFile() const { return log_.databaseFiles.empty() ? std::string() : log_.databaseFiles.back(); }

    // The calls from the first one starting with prefix, up to the end.
    std::vector<std::string> CallsFrom(const std::string& prefix) const {
        // With no match the iterator is at the end and the result is empty. As the result runs to
        // the last call, comparing it whole also proves that nothing follows the expected calls.
        auto it = std::find_if(log_.calls.begin(), log_.calls.end(),
                               [&](const std::string& c) { return c.starts_with(prefix); });
        return {it, log_.calls.end()};
    }

    // Declared first because automation_ takes a reference to it. Members are destroyed in reverse
    // order, so the log also outlives the automation object and the writer.
    DAOLog log_;
    FakeAutomation automation_;
    test::TempFolder folder_;
    std::unique_ptr<test::ListDataSet> dataSet_ = OpenSampleDataSet();
    TDBExportToAccess writer_;
};

// Pins the whole sequence for a new file, from creating the engine to the two closes, then the
// field definitions, then the contents of the rows.
TEST_F(AccessWriterTest, NewFileGetsTheTableWithFieldsByTypeAndEveryRowPosted) {
    writer_.Execute();
    ASSERT_EQ(writer_.Statistic.Result, erCompleted);
    EXPECT_EQ(log_.calls.at(0), "Create DAO.DBEngine.36");
    EXPECT_EQ(log_.calls.at(1), "CreateDatabase(" + RunFile() + ",;LANGID=0x0409;CP=1252;COUNTRY=0,0)");
    // Attributes 0 with an empty source and an empty connect string make a plain local table, not
    // a linked one.
    EXPECT_EQ(log_.calls.at(2), "CreateTableDef(Orders,0,,)");
    EXPECT_EQ(log_.calls.at(3), "TableDefs.Append(Orders)");
    EXPECT_EQ(log_.calls.at(4), "OpenRecordset(Orders,1,0,2)");
    EXPECT_EQ(log_.calls.at(5), "AddNew");
    EXPECT_EQ(log_.calls.at(6), "Update(1,False)");
    // The recordset closes before the database it belongs to, and no call comes after.
    EXPECT_THAT(CallsFrom("Recordset.Close"), ElementsAre("Recordset.Close", "Database.Close"));

    ASSERT_EQ(log_.created.size(), 1u);
    std::vector<std::tuple<std::string, int, int>> fields;
    for (const TDAOField& f : log_.created[0].Fields) fields.emplace_back(f.Name, f.Type, f.Size);
    EXPECT_THAT(fields, ElementsAre(std::tuple("ID", dbLong, 10), std::tuple("BIG", dbBigInt, 10),
                                    std::tuple("AMOUNT", dbDouble, 10), std::tuple("PRICE", dbCurrency, 10),
                                    std::tuple("ACTIVE", dbBoolean, 5), std::tuple("DAY", dbDate, 10),
                                    std::tuple("CLOCK", dbDate, 10), std::tuple("STAMP", dbDate, 10),
                                    std::tuple("NOTE", dbMemo, 0), std::tuple("PICTURE", dbLongBinary, 0),
                                    std::tuple("NAME", dbText, 80)));

    // Every cell goes as the value it holds, so that it reads back equal: the dataset's own value, or
    // Null.
    const test::ListDataSet::Rows expected = test::SampleRows();
    // A fatal check, because the loop below indexes both lists by the same row number.
    ASSERT_EQ(log_.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        SCOPED_TRACE(r);
        // The map has an entry only for a field that was set, so 11 entries show that Null cells
        // are written explicitly too.
        ASSERT_EQ(log_.rows[r].size(), 11u);
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            const Value& value = log_.rows[r].at(static_cast<int>(c));
            EXPECT_EQ(value.IsNull(), expected[r][c].IsNull()) << c;
            if (!value.IsNull()) {
                EXPECT_EQ(value.AsBytes(), expected[r][c].AsBytes()) << c;
            }
        }
    }
    // The comparison above is of contents only. These checks show that the values also keep their
    // own types and are not passed as texts.
    const std::map<int, Value>& first = log_.rows[0];
    EXPECT_EQ(first.at(1).Type(), VarType::LargeInt);
    EXPECT_EQ(first.at(3).Type(), VarType::Currency);
    EXPECT_EQ(first.at(4).Type(), VarType::Boolean);
    EXPECT_EQ(first.at(7).Type(), VarType::DateTime);
    EXPECT_EQ(first.at(9).Type(), VarType::Bytes);
    // Row 8 holds empty texts: they stay empty texts, not Null.
    EXPECT_EQ(log_.rows[7].at(8).Type(), VarType::String);
    EXPECT_EQ(log_.rows[7].at(10).Type(), VarType::String);
}

// A text an event wrote goes as that text, an empty one as Null, whatever the field's type.
TEST_F(AccessWriterTest, TextsAnEventWroteGoAsTextsAndEmptyOnesAsNull) {
    // The handler changes the texts of two columns only. It tests the field pointer before using
    // it, since a cell may come without a field.
    writer_.OnGetCellParams = [](TDBExportBaseComponent&, TField* field, std::string& text, TFont&, TAlignment&,
                                 TColor&, TCellType&) {
        if (field && field->FieldName() == "DAY") text = "12/24/2024";
        if (field && field->FieldName() == "NAME") text.clear();
    };
    writer_.Execute();
    ASSERT_EQ(writer_.Statistic.Result, erCompleted);
    ASSERT_FALSE(log_.rows.empty());
    EXPECT_EQ(log_.rows[0].at(5).Type(), VarType::String);
    EXPECT_EQ(log_.rows[0].at(5).AsString(), "12/24/2024");
    EXPECT_TRUE(log_.rows[0].at(10).IsNull());
    // The handler ran for this cell too but left its text alone, so the ID still goes as an
    // integer.
    EXPECT_EQ(log_.rows[0].at(0).Type(), VarType::Integer);
}

// Blob fields take the type their field type maps to: a blob of any length is a long binary, not a
// binary field of at most 255 bytes, and a wide memo is text.
TEST_F(AccessWriterTest, BlobFieldsTakeTheirMappedTypeAndValue) {
    // Far longer than the 255 bytes of a binary field, so a wrong mapping or a cut value would
    // show.
    const std::string blob(1000, '\x01');
    auto dataSet = test::OpenDataSet({{"NOTE", ftMemo}, {"WIDE", ftWideMemo}, {"PICTURE", ftGraphic}, {"DATA", ftBlob}},
                                     {{"memo", "wide", Value::FromBytes(test::SmallBmp()), Value::FromBytes(blob)}});
    UseDataSet(writer_, *dataSet);
    writer_.Options = {soUseFieldNameAsCaption};
    writer_.Execute();
    ASSERT_EQ(writer_.Statistic.Result, erCompleted);
    std::vector<int> types;
    for (const TDAOField& f : log_.created.at(0).Fields) types.push_back(f.Type);
    EXPECT_THAT(types, ElementsAre(dbMemo, dbMemo, dbLongBinary, dbLongBinary));
    const std::map<int, Value>& row = log_.rows.at(0);
    EXPECT_EQ(row.at(1).Type(), VarType::String);
    EXPECT_EQ(row.at(1).AsString(), "wide");
    EXPECT_EQ(row.at(3).Type(), VarType::Bytes);
    EXPECT_EQ(row.at(3).AsBytes(), blob);
}

// Runs twice on a database that already holds the table: first replacing it, then merging into it.
TEST_F(AccessWriterTest, AnExistingTableIsReplacedUnlessRowsAreMerged) {
    struct Case {
        bool merge;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false,
         {"TableDefs.Delete(Orders)", "CreateTableDef(Orders,0,,)", "TableDefs.Append(Orders)",
          "OpenRecordset(Orders,1,0,2)"}},
        {true, {"OpenRecordset(Orders,1,0,2)"}},
    };
    // The file must exist before the run, so that the writer opens a database instead of creating
    // one.
    std::ofstream(writer_.FileName) << "existing";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merge);
        log_.calls.clear();
        // Set anew for each case because the first run deletes and appends tables. "ORDERS"
        // differs from the writer's "Orders" in case only, so the writer must find it without
        // regard to case.
        log_.tables = {"Customers", "ORDERS"};
        // The option stays on once included, so the merging case has to come last.
        if (c.merge) writer_.Options.Include(soMergeData);
        writer_.Execute();
        EXPECT_EQ(writer_.Statistic.Result, erCompleted);
        std::vector<std::string> calls = CallsFrom("OpenDatabase");
        ASSERT_GE(calls.size(), 1 + c.expected.size());
        EXPECT_EQ(calls[0], "OpenDatabase(" + RunFile() + ",)");
        // Compares the calls right after OpenDatabase. When merging, OpenRecordset must come next,
        // so a Delete or CreateTableDef in between fails the test; when replacing, calls 1 to 4
        // must match.
        EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.begin() + 1 + static_cast<long>(c.expected.size())),
                  c.expected);
    }
}

// A file that does not open is kept as it was and the run fails with the engine's error: creating it
// anew would destroy a database that merely has another password or a newer format.
TEST_F(AccessWriterTest, ExistingFileThatDoesNotOpenWithThePasswordFailsTheRunAndIsKept) {
    std::ofstream(writer_.FileName) << "existing";
    writer_.Password = "s3cret";
    writer_.Options.Include(soShowMessage);
    log_.failOpen = true;
    test::RecordingUserInterface ui;
    writer_.Execute();
    EXPECT_EQ(writer_.Statistic.Result, erFailed);
    // Call 0 creates the engine. The password travels in the connect string, which is empty when
    // no password is set.
    EXPECT_EQ(log_.calls.at(1), "OpenDatabase(" + RunFile() + ",;PWD=s3cret)");
    for (const std::string& call : log_.calls) EXPECT_FALSE(call.starts_with("CreateDatabase")) << call;
    // The text written at the start serves as a marker: the target must not be replaced or changed
    // by the failed run.
    EXPECT_EQ(test::ReadFile(writer_.FileName), "existing");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_THAT(ui.Messages[0].Text, HasSubstr("Not a valid password"));
}

// Checks which engines are tried and in what order. A running instance is tried before a new one
// is created, and avAuto tries 36 before 35. The first success ends the search: in the last case
// both attaches fail, 36 is created, and 35 is not tried again.
TEST_F(AccessWriterTest, EngineIsChosenByVersionAndCurrentInstance) {
    struct Case {
        TMSAccessVersion version;
        bool current;
        std::set<std::string> running, installed;
        std::vector<std::string> expected; // the engine calls before the database is opened
    };
    const std::string v35 = "DAO.DBEngine.35", v36 = "DAO.DBEngine.36";
    const Case cases[] = {
        {avAccess97, false, {}, {v35}, {"Create " + v35}},
        {avAccess2000, false, {}, {v36}, {"Create " + v36}},
        {avAccess2000, true, {v36}, {v36}, {"Attach " + v36}},
        {avAccess97, true, {}, {v35}, {"Attach " + v35, "Create " + v35}},
        {avAuto, false, {}, {v35}, {"Create " + v36, "Create " + v35}},
        {avAuto, true, {v35}, {}, {"Attach " + v36, "Attach " + v35}},
        {avAuto, true, {}, {v36}, {"Attach " + v36, "Attach " + v35, "Create " + v36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.current);
        // Resets the calls, tables and failure settings together. It also empties the engine sets,
        // so they must be filled after this line.
        log_ = {};
        log_.runningEngines = c.running;
        log_.installedEngines = c.installed;
        writer_.MSAccessVersion = c.version;
        writer_.UseCurrentInstance = c.current;
        writer_.Execute();
        EXPECT_EQ(writer_.Statistic.Result, erCompleted);
        // The space after "Create" in the prefix matters: it keeps CreateDatabase and
        // CreateTableDef out of the list.
        std::vector<std::string> engineCalls;
        for (const std::string& call : log_.calls)
            if (call.starts_with("Create ") || call.starts_with("Attach ")) engineCalls.push_back(call);
        EXPECT_EQ(engineCalls, c.expected);
    }
}

// By default a field is named after the column's caption; soUseFieldNameAsCaption takes the
// dataset's field name instead. With soFieldMask even the numeric ID becomes a text field.
TEST_F(AccessWriterTest, FieldNamesAndTypesFollowTheOptions) {
    struct Case {
        TSMOptions options;
        std::string name;
        int nameType;
        int idType;
    };
    const Case cases[] = {
        {{}, "Order Date", dbText, dbLong},
        {{soUseFieldNameAsCaption}, "NAME", dbText, dbLong},
        {{soFieldMask}, "Order Date", dbText, dbText},
    };
    for (const Case& c : cases) {
        // Leaves only this run's table in the list, as the size check below expects.
        log_.created.clear();
        writer_.Columns.Clear();
        TSMEColumn& id = writer_.Columns.Add();
        id.FieldName = "ID";
        id.Title.Caption = "ID";
        id.Width = 10;
        TSMEColumn& name = writer_.Columns.Add();
        name.FieldName = "NAME";
        name.Title.Caption = "Order Date";
        name.Width = 40;
        writer_.Options = c.options;
        writer_.Execute();
        ASSERT_EQ(log_.created.size(), 1u);
        const std::vector<TDAOField>& fields = log_.created[0].Fields;
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0].Type, c.idType);
        EXPECT_EQ(fields[1].Name, c.name);
        EXPECT_EQ(fields[1].Type, c.nameType);
    }
}

// A text field's size counts UTF-16 units and a character may take two: the field holds twice the
// column's width, and a column whose texts may need more than a text field's 255 units is a memo.
TEST_F(AccessWriterTest, TextFieldsHoldTheUTF16UnitsOfTheirWidth) {
    struct Case {
        int width;
        int type;
        int size;
    };
    // Width 127 needs 254 units and still fits a text field; 128 would need 256 and becomes a
    // memo, whose size is 0. A width of 0 gives a memo as well.
    const Case cases[] = {{1, dbText, 2}, {40, dbText, 80}, {127, dbText, 254}, {128, dbMemo, 0}, {0, dbMemo, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        log_.created.clear();
        writer_.Columns.Clear();
        TSMEColumn& name = writer_.Columns.Add();
        name.FieldName = name.Title.Caption = "NAME";
        name.Width = c.width;
        writer_.Execute();
        ASSERT_EQ(log_.created.size(), 1u);
        const TDAOField& field = log_.created[0].Fields.at(0);
        EXPECT_EQ(field.Type, c.type);
        EXPECT_EQ(field.Size, c.size);
    }
}

// Checks that the three record events steer the run, and that a canceled run keeps the rows posted
// so far and still closes the recordset and the database.
TEST_F(AccessWriterTest, RecordHandlersSkipAndCancelRows) {
    struct Case {
        std::string name;
        std::function<void(TDBExportToAccess&)> install;
        std::vector<std::string> ids; // the ID of every posted row
        TSMEResult result;
    };
    // Counts the calls of the OnBeforeRecord handler, which holds it by reference, so it must
    // outlive the runs and start from 0 in each case.
    int seen = 0;
    const Case cases[] = {
        {"skip odd records",
         [&](TDBExportToAccess& w) {
             // The first call sees 0 and refuses the record, the second sees 1 and accepts it.
             // Records 2, 4, 6 and 8 are posted.
             w.OnBeforeRecord = [&](TDBExportBaseComponent&, bool& accept) { accept = seen++ % 2 == 1; };
         },
         {"", "4", "6", "0"},
         erCompleted}, // records 2 and 8 hold a Null and a zero ID
        {"progress cancels before the third",
         [&](TDBExportToAccess& w) {
             // Aborts when two records are done, so the third is not posted.
             w.OnProgress = [&](TDBExportBaseComponent&, int current, int, bool& abort) { abort = current == 2; };
         },
         {"1", ""},
         erCanceled},
        {"cancel after the first",
         [&](TDBExportToAccess& w) { w.OnAfterRecord = [&](TDBExportBaseComponent&, bool& abort) { abort = true; }; },
         {"1"},
         erCanceled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_ = {};
        log_.installedEngines = {"DAO.DBEngine.36"};
        seen = 0;
        // The writer is shared by the cases, so the handlers of the case before must be removed or
        // they would act in this one too.
        writer_.OnBeforeRecord = nullptr;
        writer_.OnProgress = nullptr;
        writer_.OnAfterRecord = nullptr;
        c.install(writer_);
        writer_.Execute();
        EXPECT_EQ(writer_.Statistic.Result, c.result);
        std::vector<std::string> ids;
        // A Null ID is listed as an empty string, so that record 2 keeps its place in the list.
        for (const auto& row : log_.rows) ids.push_back(row.at(0).IsNull() ? "" : row.at(0).AsString());
        EXPECT_EQ(ids, c.ids);
        EXPECT_THAT(CallsFrom("Recordset.Close"), ElementsAre("Recordset.Close", "Database.Close"));
    }
}

TEST_F(AccessWriterTest, TextsAndNamesGoThroughTheCharacterSetButPicturesDoNot) {
    struct Case {
        TCharacterSet characterSet;
        std::string name; // the stored text of the name "Café" and the field name "PLACE"
        // Field names are converted as well: "PLACE" is D7 D3 C1 C3 C5 in EBCDIC, and those bytes
        // read in the Windows page are the five accented letters and signs expected below. The
        // MS-DOS page leaves plain ASCII letters as they are.
        std::string field;
    };
    const Case cases[] = {
        {csANSI_WINDOWS, "Café", "PLACE"},
        // The MS-DOS page's byte for é (0x82) is the Windows page's low double
        // quote.
        {csASCII_MSDOS, "Caf\u201A", "PLACE"},
        // The EBCDIC bytes of "Café" are the Windows page's Ã, an undefined byte,
        // † and K.
        {csEBCDIC, "\u00C3?\u2020K", "\u00D7\u00D3\u00C1\u00C3\u00C5"},
    };
    auto dataSet = test::OpenDataSet({{"PLACE", ftString, 10}, {"PICTURE", ftGraphic}},
                                     {{"Café", Value::FromBytes(test::SmallBmp())}});
    UseDataSet(writer_, *dataSet);
    writer_.Options = {soUseFieldNameAsCaption};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characterSet);
        log_.rows.clear();
        log_.created.clear();
        writer_.CharacterSet = c.characterSet;
        writer_.Execute();
        ASSERT_EQ(log_.rows.size(), 1u);
        EXPECT_EQ(log_.rows[0].at(0).AsString(), c.name);
        // The picture must arrive byte for byte under each character set, since converting binary
        // data as text would destroy it.
        EXPECT_EQ(log_.rows[0].at(1).AsBytes(), test::SmallBmp());
        EXPECT_EQ(log_.created.at(0).Fields.at(0).Name, c.field);
    }
}

TEST_F(AccessWriterTest, FailedPostStopsTheRunAndStillClosesEverythingAndGivesTheSourceBack) {
    // The second row fails: one row is posted before it, and the message counts from one and says
    // "Row 2".
    log_.failUpdateAt = 1;
    test::RecordingUserInterface ui;
    writer_.Options.Include(soShowMessage);
    // Moves away from the first record, so that the check of RecNo below shows a real return to
    // the old position and not just a rewind.
    dataSet_->Last();
    const int recNo = dataSet_->RecNo();
    writer_.Execute();
    EXPECT_EQ(writer_.Statistic.Result, erFailed);
    EXPECT_EQ(log_.rows.size(), 1u);
    // The source is given back as the run found it.
    EXPECT_FALSE(dataSet_->ControlsDisabled());
    EXPECT_EQ(dataSet_->RecNo(), recNo);
    EXPECT_THAT(CallsFrom("Recordset.Close"), ElementsAre("Recordset.Close", "Database.Close"));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_THAT(ui.Messages[0].Text, HasSubstr("Row 2: The field is too small"));
}

// The table name is checked first: the log stays empty, so not even an engine is created.
TEST_F(AccessWriterTest, MissingTableNameFailsBeforeAnythingIsOpened) {
    writer_.TableName.clear();
    test::RecordingUserInterface ui;
    writer_.Options.Include(soShowMessage);
    writer_.Execute();
    EXPECT_EQ(writer_.Statistic.Result, erFailed);
    EXPECT_TRUE(log_.calls.empty());
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_THAT(ui.Messages[0].Text, HasSubstr("Property TableName is not specified."));
}

TEST_F(AccessWriterTest, WithoutAnEngineTheRunFailsSayingAccessFilesCannotBeWritten) {
    // Each request for an engine now gets null, which the writer must turn into a failed run with
    // its own message.
    log_.installedEngines.clear();
    writer_.Options.Include(soShowMessage);
    test::RecordingUserInterface ui;
    writer_.Execute();
    EXPECT_EQ(writer_.Statistic.Result, erFailed);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_THAT(ui.Messages[0].Text, HasSubstr(SDAOUnavailable));
    // The failed run must not leave a file at the target, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(writer_.FileName));
}

} // namespace
} // namespace velmar

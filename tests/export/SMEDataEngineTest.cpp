/*
 * Checks the engines that feed an export with columns, values and row counts: one over a dataset,
 * one over a grid, and custom ones driven by events. Some tests call an engine directly, others
 * run a whole text export and compare the file it wrote. In a run the engine first supplies the
 * columns, then the rows are walked with First, Next and Eof while the values are fetched for each
 * column. The tests also hold the engines to leaving the dataset on the row where it stood and to
 * not fetching rows merely to count them.
 */
#include "export/SMEDataEngine.h"
#include "ExportTestData.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "export/DBExportToText.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Reduces a column list to its names in order, so that one comparison checks the order, the count
// and the absence of extra columns.
std::vector<std::string> FieldNames(const TSMEColumns& columns) {
    std::vector<std::string> names;
    for (int i = 0; i < columns.Count(); ++i) names.push_back(columns[i].FieldName);
    return names;
}

TEST(DatasetDataEngineTest, FillColumnsFromTheFields) {
    FormatSettingsGuard guard;
    auto ds = OpenSampleDataSet();
    ds->FieldByName("NAME")->SetDisplayLabel("Customer");
    ds->FieldByName("BIG")->SetVisible(false);
    TSMEDatasetDataEngine engine;
    engine.Dataset = ds.get();
    TSMEColumns columns;
    TSMEColumnBands bands;
    // The band is added only so that the later check can show that FillColumns empties the band
    // list.
    bands.Add();
    engine.FillColumns(columns, bands, false);
    EXPECT_EQ(FieldNames(columns), (std::vector<std::string>{"ID", "BIG", "AMOUNT", "PRICE", "ACTIVE", "DAY", "CLOCK",
                                                             "STAMP", "NOTE", "PICTURE", "NAME"}));
    EXPECT_TRUE(bands.Empty());
    // No cell value is involved here; the types follow from the fields alone. ACTIVE, the boolean
    // field, has no cell type of its own and is exported as ctString.
    const struct {
        int index;
        TCellType type;
    } types[] = {{0, ctInteger}, {1, ctInteger},  {2, ctDouble}, {3, ctCurrency}, {4, ctString}, {5, ctDate},
                 {6, ctTime},    {7, ctDateTime}, {8, ctMEMO},   {9, ctGraphic},  {10, ctString}};
    for (const auto& t : types) EXPECT_EQ(columns[t.index].DataType, t.type) << columns[t.index].FieldName;
    const TSMEColumn& name = columns[10];
    EXPECT_EQ(name.Title.Caption, "Customer");
    EXPECT_EQ(name.Width, ds->FieldByName("NAME")->DisplayWidth());
    EXPECT_EQ(name.Color, clWhite);
    EXPECT_EQ(name.Title.Color, clSilver);
    // Tested as a bit, because Style is a set of flags and may hold others besides bold.
    EXPECT_TRUE(name.Title.Font.Style & fsBold);
    // A hidden field still gets a column, so BIG keeps index 1 and the positions of the later
    // columns do not shift.
    EXPECT_FALSE(columns[1].Visible);
    EXPECT_EQ(columns[2].Precision, 0) << "the default float precision counts as not given";
    EXPECT_EQ(columns[2].Alignment, taRightJustify);
    EXPECT_EQ(columns[2].Title.Alignment, taRightJustify);
}

// The handler's columns go in before those of the fields, and the right-to-left order turns round
// only the latter: fields A, B, C give the handler's column, then C, B, A. That puts C at index 1,
// where its explicit precision of 4 must have been kept.
TEST(DatasetDataEngineTest, FillColumnsRightToLeftAndHandlerFirst) {
    auto ds = OpenDataSet({{"A", ftInteger}, {"B", ftString, 5}, {"C", ftFloat}}, {});
    ds->FieldByName("C")->SetPrecision(4);
    TSMEDatasetDataEngine engine;
    engine.Dataset = ds.get();
    engine.OnFillColumns = [](TSMEColumns& columns) { columns.Add().FieldName = "FROM HANDLER"; };
    TSMEColumns columns;
    TSMEColumnBands bands;
    engine.FillColumns(columns, bands, true);
    EXPECT_EQ(FieldNames(columns), (std::vector<std::string>{"FROM HANDLER", "C", "B", "A"}));
    EXPECT_EQ(columns[1].Precision, 4);
}

// An engine with no dataset is a valid, empty source. Eof has to be true straight after First,
// otherwise a loop over the rows would not end.
TEST(DatasetDataEngineTest, WithoutADatasetTheEngineIsEmpty) {
    TSMEDatasetDataEngine engine;
    TSMEColumns columns;
    TSMEColumnBands bands;
    engine.BeforeExecute();
    engine.First();
    EXPECT_TRUE(engine.Eof());
    EXPECT_EQ(engine.GetRecordCount(), 0);
    engine.FillColumns(columns, bands, false);
    EXPECT_TRUE(columns.Empty());
    EXPECT_EQ(engine.FieldOfColumn(nullptr), nullptr);
    engine.AfterExecute();
}

TEST(DatasetDataEngineTest, ColumnFieldsAndTheirFlags) {
    auto ds = OpenSampleDataSet();
    ds->FieldByName("ID")->SetRequired(true);
    ds->FieldByName("NAME")->SetReadOnly(true);
    TSMEDatasetDataEngine engine;
    engine.Dataset = ds.get();
    TSMEColumn id, name, missing;
    // The lower case is deliberate: the engine finds field ID from "id", whereas
    // TSMEColumns::IndexOfFieldName compares case. A column naming no field gives a null field,
    // false flags and a null value instead of an error.
    id.FieldName = "id";
    name.FieldName = "NAME";
    missing.FieldName = "NOPE";
    EXPECT_EQ(engine.FieldOfColumn(&id), ds->FieldByName("ID"));
    EXPECT_EQ(engine.FieldOfColumn(&missing), nullptr);
    EXPECT_EQ(engine.FieldOfColumn(nullptr), nullptr);
    EXPECT_TRUE(engine.IsFieldRequired(id));
    EXPECT_FALSE(engine.IsFieldRequired(name));
    EXPECT_TRUE(engine.IsFieldReadOnly(name));
    EXPECT_FALSE(engine.IsFieldReadOnly(missing));
    Value value;
    engine.GetValue(missing, value);
    EXPECT_TRUE(value.IsNull());
    engine.GetValue(name, value);
    EXPECT_EQ(value.AsString(), "Alice");
}

// Runs a text export into a temporary folder. Members are destroyed in reverse order, so the
// exporter goes before the folder that holds its output, and the format settings guard goes last.
class EngineRunTest : public testing::Test {
protected:
    EngineRunTest() {
        w_.FileName = dir_.File("out.txt");
        w_.AnimatedStatus = false;
        w_.Options = {};
    }
    FormatSettingsGuard guard_;
    TempFolder dir_;
    TDBExportToText w_;
};

TEST_F(EngineRunTest, TheRunLeavesTheDatasetOnItsRow) {
    auto ds = OpenSampleDataSet();
    // Starts on a row in the middle, since a run that merely went back to the first row would
    // otherwise look correct.
    ds->SetRecNo(4);
    UseDataSet(w_, *ds);
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    EXPECT_EQ(ds->RecNo(), 4);
}

// A unidirectional dataset can only be read forwards, so the nine rows must come out of a single
// pass. The second row has a null ID and gives the empty line after "1". For an empty dataset
// ExportIfEmpty decides between an empty file and no file, and both count as completed.
TEST_F(EngineRunTest, UnidirectionalDatasets) {
    const struct {
        const char* name;
        bool rows;
        bool exportIfEmpty;
        const char* expected; // nullptr: no file
    } cases[] = {{"rows", true, false, "1\r\n\r\n3\r\n4\r\n5\r\n6\r\n7\r\n0\r\n-9\r\n"},
                 {"empty, export if empty", false, true, ""},
                 {"empty, not if empty", false, false, nullptr}};
    for (const auto& c : cases) {
        // The cases share one file name, so a file left by an earlier case would make the case
        // that expects no file fail.
        std::filesystem::remove(w_.FileName);
        auto ds = std::make_unique<ListDataSet>(SampleColumns(), c.rows ? SampleRows() : ListDataSet::Rows{});
        ds->SetUniDirectional(true);
        ds->Open();
        UseDataSet(w_, *ds);
        // The exporter is reused too; without clearing, each case would add another ID column to
        // those already there.
        w_.Columns.Clear();
        w_.Columns.Add().FieldName = "ID";
        w_.ExportIfEmpty = c.exportIfEmpty;
        w_.Execute();
        EXPECT_EQ(w_.Statistic.Result, erCompleted) << c.name;
        EXPECT_EQ(std::filesystem::exists(w_.FileName), c.expected != nullptr) << c.name;
        if (c.expected) {
            EXPECT_EQ(ReadFile(w_.FileName), c.expected) << c.name;
        }
    }
}

// A source of three rows driven only by the base engine's events and overrides.
class CountingEngine : public TSMECustomDataEngine {
public:
    bool Eof() override { return row_ >= 3; }
    // Going back to 0 lets the source be walked again. Eof turns true at 3, so a walk sees rows 0,
    // 1 and 2.
    void First() override {
        TSMECustomDataEngine::First();
        row_ = 0;
    }
    void Next() override {
        TSMECustomDataEngine::Next();
        ++row_;
    }
    // Public because the OnGetValue handler of the test computes its values from the current row.
    int row_ = 0;
};

// With no fields behind the engine, the column's DataType decides how a cell is treated. N is
// ctInteger, so tqNoNumber leaves 0, 5 and 10 unquoted. With BlankIfZero the non-zero numbers
// become text, as in CellTypeOfValue, and are written as "5" and "10" in quotes, while the zero is
// still written as a bare 0. T is text and is quoted in both cases.
TEST_F(EngineRunTest, CellsOfAnEngineWithoutFieldsComeFromGetValue) {
    const struct {
        const char* name;
        bool blankIfZero;
        const char* expected;
    } cases[] = {{"typed", false, "\"N\",\"T\"\r\n0,\"row 0\"\r\n5,\"row 1\"\r\n10,\"row 2\"\r\n"},
                 {"blank if zero", true, "\"N\",\"T\"\r\n0,\"row 0\"\r\n\"5\",\"row 1\"\r\n\"10\",\"row 2\"\r\n"}};
    for (const auto& c : cases) {
        // A fresh engine for each case starts with row_ at 0. The handler captures it by
        // reference, which works because the run ends before the engine goes out of scope.
        CountingEngine engine;
        engine.OnGetValue = [&engine](TSMECustomDataEngine&, const TSMEColumn& column, Value& value) {
            if (column.FieldName == "N")
                value = Value(engine.row_ * 5);
            else
                value = Value("row " + std::to_string(engine.row_));
        };
        engine.OnFillColumns = [](TSMEColumns& columns) {
            TSMEColumn& n = columns.Add();
            n.FieldName = n.Title.Caption = "N";
            n.DataType = ctInteger;
            TSMEColumn& t = columns.Add();
            t.FieldName = t.Title.Caption = "T";
        };
        w_.ColumnSource = csDataEngine;
        w_.DataEngine = &engine;
        w_.AddTitle = true;
        w_.Separator = ",";
        w_.TextQualifier = "\"";
        w_.TextQualifying = tqNoNumber;
        w_.BlankIfZero = c.blankIfZero;
        w_.Execute();
        EXPECT_EQ(w_.Statistic.Result, erCompleted) << c.name;
        EXPECT_EQ(ReadFile(w_.FileName), c.expected) << c.name;
        // The exporter must not hold on to its active engine once the run is over.
        EXPECT_EQ(w_.Engine(), nullptr);
    }
}

// OnCount only supplies a number. The base engine is at Eof from the start, so the run asks for no
// value and writes no row. Hence DataRowCount shows the announced 7 while TotalCount, which
// reflects the rows written, stays 0.
TEST_F(EngineRunTest, BaseEngineCountsButWalksNoRows) {
    TSMECustomDataEngine engine;
    engine.OnCount = [](TSMECustomDataEngine&, int& count) { count = 7; };
    int values = 0;
    engine.OnGetValue = [&](TSMECustomDataEngine&, const TSMEColumn&, Value&) { ++values; };
    EXPECT_EQ(engine.GetRecordCount(), 7);
    EXPECT_TRUE(engine.Eof());
    w_.ColumnSource = csDataEngine;
    w_.DataEngine = &engine;
    w_.Columns.Add().FieldName = "X";
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    EXPECT_EQ(ReadFile(w_.FileName), "");
    EXPECT_EQ(values, 0);
    EXPECT_EQ(w_.DataRowCount, 7);
    EXPECT_EQ(w_.Statistic.TotalCount, 0) << "the run wrote no row";
}

// A grid over a data source with fixed columns and a selection list.
class FakeGrid : public TSMEDataGrid {
public:
    TDataSource* DataSource() const override { return source; }
    std::vector<TSMEGridColumn> Columns() const override { return columns; }
    std::vector<TBookmark> SelectedRows() const override { return selected; }
    TDataSource* source = nullptr;
    std::vector<TSMEGridColumn> columns;
    std::vector<TBookmark> selected;
};

// A count of -1 means not known. A plain request may only report what is already at hand, while an
// exact one fetches all nine rows of a two-way dataset. A unidirectional dataset stays at -1 even
// then, since rows read ahead for counting could not be read again. With selected rows the length
// of the selection is the count, so nothing has to be fetched in either mode.
TEST(DataEngineRecordCountTest, KnownWithoutFetchingUnlessTheRunNeedsItExact) {
    enum Source { TwoWay, Fetched, UniDirectional, Client, Grid, GridSelection };
    const struct {
        const char* name;
        Source source;
        bool exact;
        int count;
        bool fetches;
    } cases[] = {
        {"two-way, rows not fetched yet", TwoWay, false, -1, false},
        {"two-way, every row fetched", Fetched, false, 9, false},
        {"unidirectional", UniDirectional, false, -1, false},
        {"client dataset", Client, false, 2, false},
        {"grid over a two-way dataset", Grid, false, -1, false},
        {"grid's selected rows", GridSelection, false, 2, false},
        {"two-way, exact", TwoWay, true, 9, true},
        {"unidirectional, exact", UniDirectional, true, -1, false},
        {"grid over a two-way dataset, exact", Grid, true, 9, true},
        {"grid's selected rows, exact", GridSelection, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = OpenSampleDataSet(c.source == UniDirectional);
        TClientDataSet client;
        TDataSet* ds = rows.get();
        // Called for its side effect: counting fetches every row, so the engine can then answer 9
        // without fetching.
        if (c.source == Fetched) rows->RecordCount();
        if (c.source == Client) {
            client.FieldDefs().Add("N", ftInteger);
            client.CreateDataSet();
            // Two rows, so that the result cannot be confused with the nine of the sample dataset.
            for (int n : {1, 2}) {
                client.Append();
                client.Fields()[0]->SetAsInteger(n);
                client.Post();
            }
            ds = &client;
        }
        TDataSource source;
        source.SetDataSet(ds);
        FakeGrid grid;
        grid.source = &source;
        if (c.source == GridSelection) {
            // Moving to a row in order to bookmark it may itself fetch rows, so this has to happen
            // before the stored row count is noted below.
            for (int recNo : {2, 1}) {
                rows->SetRecNo(recNo);
                grid.selected.push_back(rows->GetBookmark());
            }
        }
        TSMEDatasetDataEngine datasetEngine;
        datasetEngine.Dataset = ds;
        TSMEDBGridDataEngine gridEngine;
        gridEngine.DBGrid = &grid;
        gridEngine.SelectedRecords = c.source == GridSelection;
        // The two engine types are unrelated siblings, so one branch is cast to the common base to
        // give the conditional expression a single type.
        TSMECustomDataEngine& engine = c.source == Grid || c.source == GridSelection
                                           ? static_cast<TSMECustomDataEngine&>(gridEngine)
                                           : datasetEngine;
        engine.ExactRecordCount = c.exact;
        // Noted right before the call, so that a difference afterwards can come only from
        // GetRecordCount.
        const std::size_t stored = ds->StoredRowCount();
        EXPECT_EQ(engine.GetRecordCount(), c.count);
        EXPECT_EQ(ds->StoredRowCount() != stored, c.fetches);
    }
}

class GridEngineTest : public EngineRunTest {
protected:
    // Sets up three grid columns that differ in kind: ID with its own colours and fonts, MISSING
    // without a matching field, and NAME, which has a field but is hidden. The dataset is declared
    // before the data source that points to it and is therefore destroyed after it.
    GridEngineTest() : ds_(OpenSampleDataSet()) {
        source_.SetDataSet(ds_.get());
        grid_.source = &source_;
        TSMEGridColumn id;
        id.FieldName = "ID";
        id.TitleCaption = "Number";
        id.Color = RGB(1, 2, 3);
        id.TitleColor = RGB(4, 5, 6);
        id.Font.Name = "DejaVu Sans";
        id.TitleFont.Style = fsItalic;
        TSMEGridColumn missing;
        missing.FieldName = "MISSING";
        missing.TitleCaption = "Gone";
        TSMEGridColumn name;
        name.FieldName = "NAME";
        name.TitleCaption = "Name";
        name.Visible = false;
        grid_.columns = {id, missing, name};
        w_.ColumnSource = csDBGrid;
        w_.DBGrid = &grid_;
        w_.AddTitle = true;
    }
    std::unique_ptr<ListDataSet> ds_;
    TDataSource source_;
    FakeGrid grid_;
};

// Captions, colours and fonts come from the grid, type and width from the field behind the column.
// Where there is no field, the column falls back to ctString and a width of 10. The second call
// fills the same list and must leave three columns, not six, so FillColumns replaces what it
// finds.
TEST_F(GridEngineTest, FillColumnsFromTheGridColumns) {
    TSMEDBGridDataEngine engine;
    engine.DBGrid = &grid_;
    TSMEColumns columns;
    TSMEColumnBands bands;
    engine.FillColumns(columns, bands, false);
    ASSERT_EQ(columns.Count(), 3);
    EXPECT_EQ(columns[0].Title.Caption, "Number");
    EXPECT_EQ(columns[0].Color, RGB(1, 2, 3));
    EXPECT_EQ(columns[0].Title.Color, RGB(4, 5, 6));
    EXPECT_EQ(columns[0].Font.Name, "DejaVu Sans");
    EXPECT_EQ(columns[0].Title.Font.Style, unsigned{fsItalic});
    EXPECT_EQ(columns[0].DataType, ctInteger);
    EXPECT_EQ(columns[0].Width, ds_->FieldByName("ID")->DisplayWidth());
    EXPECT_EQ(columns[1].Width, 10);
    EXPECT_EQ(columns[1].DataType, ctString);
    EXPECT_FALSE(columns[2].Visible);
    engine.FillColumns(columns, bands, true);
    EXPECT_EQ(FieldNames(columns), (std::vector<std::string>{"NAME", "MISSING", "ID"}));
}

TEST_F(GridEngineTest, ExportsTheVisibleGridColumns) {
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    // NAME is left out because it is hidden, while MISSING keeps its title and an empty cell, so
    // each data row ends in a tab. In the second row ID is null as well, which leaves the tab
    // alone.
    EXPECT_EQ(ReadFile(w_.FileName), "Number\tGone\r\n1\t\r\n\t\r\n3\t\r\n4\t\r\n5\t\r\n6\t\r\n7\t\r\n0\t\r\n-9\t\r\n");
    EXPECT_EQ(w_.GetSourceDataSet(), ds_.get());
}

TEST_F(GridEngineTest, SelectedRowsInSelectionOrder) {
    // Taking a bookmark moves the dataset to that row, so the position the run must restore is set
    // only after all three are taken.
    const auto bookmarkOf = [this](int recNo) {
        ds_->SetRecNo(recNo);
        return ds_->GetBookmark();
    };
    grid_.selected = {bookmarkOf(5), bookmarkOf(1), bookmarkOf(9)};
    ds_->SetRecNo(3);
    w_.SelectedRecord = true;
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    // Rows 5, 1 and 9 hold the IDs 5, 1 and -9. They appear in the order of the selection, not in
    // that of the dataset.
    EXPECT_EQ(ReadFile(w_.FileName), "Number\tGone\r\n5\t\r\n1\t\r\n-9\t\r\n");
    EXPECT_EQ(ds_->RecNo(), 3);
    EXPECT_EQ(w_.RecordCount, 3);
}

// An empty selection means no records; it must not fall back to exporting the whole dataset. The
// title line is still written.
TEST_F(GridEngineTest, NoSelectedRowWritesNoRecord) {
    w_.SelectedRecord = true;
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    EXPECT_EQ(ReadFile(w_.FileName), "Number\tGone\r\n");
    EXPECT_EQ(w_.RecordCount, 0);
}

// The titles come from the grid's own column list, so they are written even with no data source,
// and the run completes without rows.
TEST_F(GridEngineTest, AGridWithoutDataSourceHasNoRows) {
    grid_.source = nullptr;
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    EXPECT_EQ(ReadFile(w_.FileName), "Number\tGone\r\n");
    EXPECT_EQ(w_.GetSourceDataSet(), nullptr);
}

} // namespace
} // namespace velmar::test

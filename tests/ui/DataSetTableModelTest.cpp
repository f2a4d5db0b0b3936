#include "ui/DataSetTableModel.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "rtl/Exception.h"
#include "support/ListDataSet.h"
#include "ui/TestApplication.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

// A client dataset of rows (id, name, note) with id 1..rows and name "row <id>", behind a data source.
class DataSetTableModelTest : public testing::Test {
protected:
    void Fill(int rows) {
        test::TestApplication();
        table.FieldDefs().Add("id", ftInteger);
        table.FieldDefs().Add("name", ftString, 20);
        table.FieldDefs().Add("note", ftString, 20);
        table.CreateDataSet();
        for (int id = 1; id <= rows; ++id) {
            table.Append();
            table.FieldByName("id")->SetAsInteger(id);
            table.FieldByName("name")->SetAsString("row " + std::to_string(id));
            table.Post();
        }
        table.First();
        source.SetDataSet(&table);
    }

    QString Cell(int row, int column) const { return model.data(model.index(row, column)).toString(); }

    TClientDataSet table;
    TDataSource source;
    DataSetTableModel model;
};

TEST_F(DataSetTableModelTest, ColumnsAreTheVisibleFieldsUnderTheirLabels) {
    Fill(2);
    table.FieldByName("note")->SetVisible(false);
    table.FieldByName("name")->SetDisplayLabel("Name");
    model.SetDataSource(&source);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "id");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
}

// Rows on both sides of block boundaries, read while the cursor stands elsewhere.
TEST_F(DataSetTableModelTest, EveryRowReadsItsOwnRecordAndTheCursorStays) {
    Fill(150);
    table.SetRecNo(70);
    model.SetDataSource(&source);
    ASSERT_EQ(model.rowCount(), 150);
    for (int row : {0, 63, 64, 69, 70, 127, 128, 149}) EXPECT_EQ(Cell(row, 1), QString("row %1").arg(row + 1)) << row;
    EXPECT_EQ(table.RecNo(), 70);
}

TEST_F(DataSetTableModelTest, AnEditInProgressIsNeitherPostedNorLost) {
    Fill(100);
    model.SetDataSource(&source);
    table.SetRecNo(3);
    table.Edit();
    table.FieldByName("name")->SetAsString("changed");
    EXPECT_EQ(Cell(2, 1), "changed");
    Cell(90, 1);
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.RecNo(), 3);
    table.Cancel();
    EXPECT_EQ(Cell(2, 1), "row 3");
}

TEST_F(DataSetTableModelTest, FollowsChangesOfTheDataset) {
    Fill(3);
    model.SetDataSource(&source);
    EXPECT_EQ(Cell(1, 1), "row 2");

    table.SetRecNo(2);
    table.Edit();
    table.FieldByName("name")->SetAsString("second");
    table.Post();
    table.First();
    EXPECT_EQ(Cell(1, 1), "second");

    table.Append();
    table.FieldByName("name")->SetAsString("fourth");
    table.Post();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(Cell(3, 1), "fourth");

    table.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(DataSetTableModelTest, CurrentRowFollowsTheCursorBothWays) {
    Fill(5);
    model.SetDataSource(&source);
    std::vector<int> reported;
    model.OnCurrentRowChanged = [&reported](int row) { reported.push_back(row); };
    table.Next();
    EXPECT_EQ(model.CurrentRow(), 1);
    model.SetCurrentRow(4);
    EXPECT_EQ(table.RecNo(), 5);
    EXPECT_EQ(reported, (std::vector<int>{1, 4}));
}

// A result without end is shown a block at a time, as the view asks for more: it is never read whole.
TEST_F(DataSetTableModelTest, ARowSourceWithoutEndIsReadAsTheViewAsksForMore) {
    test::TestApplication();
    test::ListDataSet endless({{"id", ftInteger}}, [](std::int64_t number, std::vector<Value>& row) {
        row[0] = Value(static_cast<int>(number + 1));
        return true;
    });
    endless.Open();
    source.SetDataSet(&endless);
    model.SetDataSource(&source);
    const int first = model.rowCount();
    EXPECT_LT(first, 100);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    model.fetchMore({});
    EXPECT_GT(model.rowCount(), first);
    EXPECT_LT(model.rowCount(), 1000);
    EXPECT_LT(endless.FetchCalls, 1000);
    EXPECT_EQ(model.data(model.index(model.rowCount() - 1, 0)).toString(), QString::number(model.rowCount()));
    EXPECT_EQ(endless.RecNo(), 1);

    // A result read forward only shows no rows and asks for none.
    endless.Close();
    endless.SetUniDirectional(true);
    endless.Open();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
}

// A memo is text the user reads: the cell shows its first line, the tip the whole of it.
TEST_F(DataSetTableModelTest, AMemoShowsItsText) {
    test::TestApplication();
    table.FieldDefs().Add("text", ftMemo);
    table.CreateDataSet();
    const struct {
        const char* value;
        QString shown;
        QVariant tip;
    } cases[] = {
        {"one line", "one line", QVariant()},
        {"first\nsecond", "first \u2026", QString("first\nsecond")},
        {"windows\r\nline", "windows \u2026", QString("windows\r\nline")},
        {nullptr, "", QVariant()},
    };
    for (const auto& c : cases) {
        table.Append();
        if (c.value) table.FieldByName("text")->SetAsString(c.value);
        table.Post();
    }
    table.First();
    source.SetDataSet(&table);
    model.SetDataSource(&source);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(row, 0), cases[row].shown);
        EXPECT_EQ(model.data(model.index(row, 0), Qt::ToolTipRole), cases[row].tip);
    }
}

// SQLite keeps any value in any column. A value its field cannot format shows as it was stored, one that
// cannot be read even so shows the error mark, and only that cell is affected: the row's other cells and the
// other rows show, on the current row as on rows read away from it.
TEST_F(DataSetTableModelTest, AValueItsFieldCannotFormatShowsAsStored) {
    test::TestApplication();
    const struct {
        const char* name;
        TFieldType type;
        Value stored;
        QString shown;
    } cases[] = {
        {"text in an integer column", ftLargeint, Value("abc"), "abc"},
        {"text in a Boolean column", ftBoolean, Value("yes"), "yes"},
        {"text in a date column", ftDateTime, Value("someday"), "someday"},
        {"a date no calendar holds", ftDateTime, Value::FromDateTime(1e300), "#ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ListDataSet mixed(
            {{"id", ftInteger}, {"value", c.type}},
            test::ListDataSet::Rows{
                {Value(1), c.stored}, {Value(2), Value::Null()}, {Value(3), c.stored}, {Value(4), Value::Null()}});
        mixed.TellsRowsLeft = true;
        mixed.Open();
        source.SetDataSet(&mixed);
        model.SetDataSource(&source);
        ASSERT_EQ(model.rowCount(), 4);
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(Cell(row, 0), QString::number(row + 1));
            EXPECT_EQ(Cell(row, 1), row % 2 == 0 ? c.shown : QString());
        }
        source.SetDataSet(nullptr);
    }
}

// The dataset failing to fetch while the view scrolls: the rows it fetched stay, the error is reported once
// the view's request is over, and no more rows are asked for.
TEST_F(DataSetTableModelTest, AFetchThatFailsIsReportedAndTheRowsFetchedStay) {
    test::TestApplication();
    test::ListDataSet failing({{"id", ftInteger}}, [](std::int64_t number, std::vector<Value>& row) {
        if (number == 100) throw EDatabaseError("Lost connection to the server");
        row[0] = Value(static_cast<int>(number + 1));
        return true;
    });
    failing.Open();
    source.SetDataSet(&failing);
    std::vector<std::string> errors;
    model.OnError = [&errors](const std::exception& error) { errors.push_back(error.what()); };
    model.SetDataSource(&source);
    for (int turn = 0; turn < 10 && model.canFetchMore({}); ++turn) model.fetchMore({});
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(Cell(99, 0), "100");
    EXPECT_EQ(failing.RecNo(), 1);
    EXPECT_TRUE(errors.empty());
    QApplication::processEvents();
    EXPECT_EQ(errors, std::vector<std::string>{"Lost connection to the server"});
}

TEST_F(DataSetTableModelTest, NoDataSetMeansAnEmptyGrid) {
    test::TestApplication();
    model.SetDataSource(&source);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.CurrentRow(), -1);
}

} // namespace
} // namespace velmar

#include "ui/DBGrid.h"

#include "export/DBExportToText.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "ui/NameTable.h"
#include "ui/PagedGrid.h"

#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

class DBGridTest : public testing::Test, protected test::NameTableFixture {
protected:
    DBGridTest() : NameTableFixture({"a", "b", "c", "d"}, true), grid(RecordErrors()) {
        grid.SetDataSource(&source);
        grid.resize(300, 200);
        grid.show();
    }

    void ClickRow(int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }

    DBGrid grid;
};

TEST_F(DBGridTest, ClickingARowMakesItsRecordCurrent) {
    ClickRow(2);
    EXPECT_EQ(table.FieldByName("name")->AsString(), "c");
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBGridTest, SelectionFollowsTheDataset) {
    table.Last();
    EXPECT_EQ(grid.currentIndex().row(), 3);
    table.Prior();
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

// Over a result read a page at a time, Last fetches the rest and the grid shows the last row, however far below
// the rows it had read; moving back from there and to the first row shows each row in turn.
class DBGridPagedTest : public testing::TestWithParam<int>, protected test::PagedGridFixture {
protected:
    DBGridPagedTest() : PagedGridFixture(GetParam()) {}
};

TEST_P(DBGridPagedTest, MovesShowTheRowTheyReach) {
    const int rows = GetParam();
    ASSERT_LT(grid.model()->rowCount(), rows);
    query.Last();
    EXPECT_EQ(grid.model()->rowCount(), rows);
    EXPECT_EQ(Shown(), Expected(rows - 1));
    query.Prior();
    EXPECT_EQ(Shown(), Expected(rows - 2));
    query.First();
    EXPECT_EQ(Shown(), Expected(0));
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, DBGridPagedTest, testing::Values(599, 100000));

// A move past the rows the grid has read, one row on or far below them, makes the rows up to it rows of the
// grid and shows it; a click on a row then moves the dataset there.
class DBGridPagedRowsTest : public testing::Test, protected test::PagedGridFixture {
protected:
    DBGridPagedRowsTest() : PagedGridFixture(599) {}
};

TEST_F(DBGridPagedRowsTest, AMovePastTheRowsReadShowsTheRowReached) {
    const int read = grid.model()->rowCount();
    query.SetRecNo(read);
    EXPECT_EQ(Shown(), Expected(read - 1));
    query.Next();
    EXPECT_EQ(Shown(), Expected(read));
    query.SetRecNo(read + 200);
    EXPECT_EQ(Shown(), Expected(read + 199));
    ClickRow(read + 198);
    EXPECT_EQ(Shown(), Expected(read + 198));
    query.Next();
    EXPECT_EQ(Shown(), Expected(read + 199));
    EXPECT_TRUE(errors.empty());
}

// Leaving a row whose edit cannot be posted keeps the dataset on it and reports the error.
TEST_F(DBGridTest, AMoveThatFailsIsReported) {
    table.Edit();
    table.FieldByName("name")->Clear();
    ClickRow(1);
    EXPECT_EQ(table.RecNo(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Field 'name' must have a value");
}

TEST_F(DBGridTest, ColumnWidthOutlivesReopening) {
    table.Close();
    grid.SetColumnWidth(0, 123);
    table.CreateDataSet();
    EXPECT_EQ(grid.columnWidth(0), 123);
    table.Close();
    table.CreateDataSet();
    EXPECT_EQ(grid.columnWidth(0), 123);
}

// A width asked for is kept where the caption fits in it, and widened to the caption where it does not.
TEST_F(DBGridTest, NoColumnIsNarrowerThanItsCaption) {
    const int captionWidth = grid.horizontalHeader()->sectionSizeHint(0);
    ASSERT_GT(captionWidth, 10);
    for (const auto& [asked, shown] : {std::pair(captionWidth + 40, captionWidth + 40), std::pair(10, captionWidth)}) {
        grid.SetColumnWidth(0, asked);
        EXPECT_EQ(grid.columnWidth(0), shown) << asked;
        table.Close();
        table.CreateDataSet();
        EXPECT_EQ(grid.columnWidth(0), shown) << asked;
    }
    const QString caption = grid.model()->headerData(0, Qt::Horizontal).toString();
    EXPECT_GT(grid.columnWidth(0), grid.horizontalHeader()->fontMetrics().horizontalAdvance(caption));
}

// The export's default column source reads the real grid: its columns in the order the user dragged
// them to, without the ones the user hid, titled as shown; with SelectedRecord only the rows the user
// selected, in the order of selection (the grid following the record leaves that selection alone), and
// the dataset stays on its record.
class DBGridExportTest : public testing::Test {
protected:
    DBGridExportTest() : grid([](const std::exception&) {}) {
        table.FieldDefs().Add("id", ftInteger, 0, false);
        table.FieldDefs().Add("name", ftString, 20, false);
        table.FieldDefs().Add("city", ftString, 20, false);
        table.CreateDataSet();
        const char* rows[][2] = {{"ann", "Oslo"}, {"bob", "Rome"}, {"cid", "Lima"}, {"dan", "Bern"}};
        int id = 0;
        for (const auto& row : rows) {
            table.Append();
            table.FieldByName("id")->SetAsInteger(++id);
            table.FieldByName("name")->SetAsString(row[0]);
            table.FieldByName("city")->SetAsString(row[1]);
            table.Post();
        }
        table.FieldByName("city")->SetDisplayLabel("Town");
        table.First();
        source.SetDataSet(&table);
        grid.SetDataSource(&source);
        grid.resize(400, 300);
        grid.show();
        grid.horizontalHeader()->moveSection(2, 0);
        grid.setColumnHidden(0, true);
    }

    // Exports through the grid as a delimited text and answers the file's lines.
    std::string Export(bool selectedRecord) {
        TDBExportToText text;
        text.DBGrid = &grid;
        text.ColumnSource = csDBGrid;
        text.AnimatedStatus = false;
        text.Options = {};
        text.AddTitle = true;
        text.Separator = ";";
        text.SelectedRecord = selectedRecord;
        text.FileName = file.Path();
        text.Execute();
        EXPECT_EQ(text.Statistic.Result, erCompleted);
        return ReadFileBytes(file.Path());
    }

    QApplication& application = test::TestApplication();
    TClientDataSet table;
    TDataSource source;
    DBGrid grid;
    TempFile file{"dbgrid", ".txt"};
};

TEST_F(DBGridExportTest, ColumnsAsTheUserSeesThem) {
    const std::vector<TSMEGridColumn> columns = grid.Columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].FieldName, "city");
    EXPECT_EQ(columns[0].TitleCaption, "Town");
    EXPECT_EQ(columns[1].FieldName, "id");
    EXPECT_FALSE(columns[1].Visible);
    EXPECT_EQ(columns[1].Alignment, taRightJustify);
    EXPECT_EQ(columns[2].FieldName, "name");
    EXPECT_EQ(grid.DataSource(), &source);

    EXPECT_EQ(Export(false), "Town;name\r\nOslo;ann\r\nRome;bob\r\nLima;cid\r\nBern;dan\r\n");
}

TEST_F(DBGridExportTest, SelectedRowsInTheOrderOfSelection) {
    EXPECT_TRUE(grid.SelectedRows().empty());
    grid.setSelectionMode(QAbstractItemView::MultiSelection);
    grid.clearSelection();
    grid.selectRow(3);
    grid.selectRow(1);
    table.SetRecNo(3);

    EXPECT_EQ(Export(true), "Town;name\r\nBern;dan\r\nRome;bob\r\n");
    EXPECT_EQ(table.RecNo(), 3);
}

} // namespace
} // namespace velmar

#include "ui/DBGrid.h"

#include "ui/NameTable.h"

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

} // namespace
} // namespace velmar

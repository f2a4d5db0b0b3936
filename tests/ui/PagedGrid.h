#pragma once

#include "data/DataSource.h"
#include "support/ListDataSet.h"
#include "ui/DBGrid.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace velmar::test {

// A grid shown over a query of numbered rows ("id" 1, 2, ...) whose source does not tell how many rows it has,
// as a server's result does not: the grid reads it a page at a time as the user scrolls.
class PagedGridFixture {
protected:
    explicit PagedGridFixture(int rows)
        : query({{"id", ftInteger}},
                [rows](std::int64_t number, std::vector<Value>& row) {
                    if (number >= rows) return false;
                    row[0] = Value(static_cast<int>(number + 1));
                    return true;
                }),
          grid([this](const std::exception& error) { errors.push_back(error.what()); }) {
        query.Open();
        source.SetDataSet(&query);
        grid.SetDataSource(&source);
        grid.resize(300, 200);
        grid.show();
        QApplication::processEvents();
    }

    void ClickRow(int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Where the grid stands once it has painted: "row N selected and in sight" (N 0-based), else what differs.
    std::string Shown() {
        QApplication::processEvents();
        const int row = grid.currentIndex().row();
        const QModelIndexList selected = grid.selectionModel()->selectedRows();
        if (selected.size() != 1 || selected[0].row() != row) return "selection is not the current row";
        if (query.RecNo() != row + 1) return "the dataset stands elsewhere";
        if (grid.model()->data(grid.model()->index(row, 0)).toString() != QString::number(row + 1))
            return "row " + std::to_string(row) + " shows another record";
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        if (cell.top() < 0 || cell.bottom() > grid.viewport()->height())
            return "row " + std::to_string(row) + " out of sight";
        return "row " + std::to_string(row) + " selected and in sight";
    }
    static std::string Expected(int row) { return "row " + std::to_string(row) + " selected and in sight"; }

    QApplication& application = TestApplication();
    ListDataSet query;
    TDataSource source;
    DBGrid grid;
    std::vector<std::string> errors;
};

} // namespace velmar::test

#pragma once

#include "export/SMEDataGrid.h"
#include "ui/DataSetTableModel.h"

#include <QTableView>

#include <exception>
#include <functional>
#include <map>

namespace velmar {

// A grid over the dataset of a data source: whole-row selection that follows the dataset's current
// record and keeps it in sight, a click on a row makes that record current, and column widths set once
// stay. Errors of the dataset while moving or reading rows go to onError; a cell whose value cannot be
// formatted shows it as stored.
// The export reads it as the user sees it: its columns in their shown order, hidden ones marked, and
// the rows the user selected.
class DBGrid : public QTableView, public TSMEDataGrid {
public:
    explicit DBGrid(ErrorReport onError, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source) { model_.SetDataSource(source); }
    DataSetTableModel& Model() { return model_; }
    // A column's width in pixels, kept when the dataset reopens or changes its rows; never narrower than
    // its caption, which would show cut.
    void SetColumnWidth(int column, int width);

    TDataSource* DataSource() const override { return model_.DataSource(); }
    std::vector<TSMEGridColumn> Columns() const override;
    // A grid that selects one row at a time keeps no selection list: its current row is not a selected row.
    std::vector<TBookmark> SelectedRows() const override;

private:
    // Makes the row of the dataset's current record the grid's current row and scrolls it into sight.
    void FollowRecord(int row);
    void ApplyColumnWidths();

    DataSetTableModel model_;
    std::map<int, int> columnWidths_;
};

} // namespace velmar

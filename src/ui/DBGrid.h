#pragma once

#include "ui/DataSetTableModel.h"

#include <QTableView>

#include <exception>
#include <functional>
#include <map>

namespace velmar {

// A grid over the dataset of a data source: whole-row selection that follows the dataset's current
// record, a click on a row makes that record current, and column widths set once stay. Errors of the dataset while moving go to onError.
class DBGrid : public QTableView {
public:
    explicit DBGrid(std::function<void(const std::exception&)> onError, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source) { model_.SetDataSource(source); }
    DataSetTableModel& Model() { return model_; }
    // A column's width in pixels, kept when the dataset reopens or changes its rows.
    void SetColumnWidth(int column, int width);

private:
    void ApplyColumnWidths();

    DataSetTableModel model_;
    std::map<int, int> columnWidths_;
};

} // namespace velmar

#pragma once

#include "ui/DataSetTableModel.h"

#include <QTableView>

#include <exception>
#include <functional>

namespace velmar {

// A grid over the dataset of a data source: whole-row selection that follows the dataset's current
// record, and a click on a row makes that record current. Errors of the dataset while moving go to onError.
class DBGrid : public QTableView {
public:
    explicit DBGrid(std::function<void(const std::exception&)> onError, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source) { model_.SetDataSource(source); }
    DataSetTableModel& Model() { return model_; }

private:
    DataSetTableModel model_;
};

} // namespace velmar

#include "ui/DBGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace velmar {

DBGrid::DBGrid(std::function<void(const std::exception&)> onError, QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, onError](const QModelIndex& current) {
                try {
                    model_.SetCurrentRow(current.row());
                } catch (const std::exception& error) {
                    onError(error);
                }
            });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnWidths(); });
    model_.OnCurrentRowChanged = [this](int row) {
        if (row >= 0 && row != currentIndex().row()) selectRow(row);
    };
}

void DBGrid::SetColumnWidth(int column, int width) {
    columnWidths_[column] = width;
    ApplyColumnWidths();
}

void DBGrid::ApplyColumnWidths() {
    for (const auto& [column, width] : columnWidths_)
        if (column < model_.columnCount()) setColumnWidth(column, width);
}

} // namespace velmar

#include "ui/DBGrid.h"

#include <QItemSelectionModel>

namespace velmar {

DBGrid::DBGrid(std::function<void(const std::exception&)> onError, QWidget* parent) : QTableView(parent)
{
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
    model_.OnCurrentRowChanged = [this](int row) {
        if (row >= 0 && row != currentIndex().row())
            selectRow(row);
    };
}

} // namespace velmar

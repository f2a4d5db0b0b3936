#include "ui/DBGrid.h"

#include "data/Field.h"
#include "ui/HandlerGuard.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace velmar {

DBGrid::DBGrid(ErrorReport onError, QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    model_.OnError = onError;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded(onError, [this](const QModelIndex& current) { model_.SetCurrentRow(current.row()); }));
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnWidths(); });
    model_.OnCurrentRowChanged = [this](int row) {
        if (row < 0 || row == currentIndex().row()) return;
        // Where the user selects rows of their own, following the record must not change that selection.
        if (selectionMode() == QAbstractItemView::SingleSelection)
            selectRow(row);
        else
            selectionModel()->setCurrentIndex(model_.index(row, 0), QItemSelectionModel::NoUpdate);
    };
}

void DBGrid::SetColumnWidth(int column, int width) {
    columnWidths_[column] = width;
    ApplyColumnWidths();
}

std::vector<TSMEGridColumn> DBGrid::Columns() const {
    std::vector<TSMEGridColumn> columns;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const TField* field = model_.ColumnField(logical);
        if (!field) continue;
        TSMEGridColumn& column = columns.emplace_back();
        column.FieldName = field->FieldName();
        column.Alignment = field->Alignment();
        column.Visible = !header->isSectionHidden(logical);
        column.TitleCaption = model_.headerData(logical, Qt::Horizontal).toString().toStdString();
    }
    return columns;
}

std::vector<TBookmark> DBGrid::SelectedRows() const {
    if (selectionMode() == QAbstractItemView::SingleSelection) return {};
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    return model_.RowBookmarks(rows);
}

void DBGrid::ApplyColumnWidths() {
    for (const auto& [column, width] : columnWidths_)
        if (column < model_.columnCount())
            setColumnWidth(column, std::max(width, horizontalHeader()->sectionSizeHint(column)));
}

} // namespace velmar

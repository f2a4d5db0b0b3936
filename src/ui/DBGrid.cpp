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
    model_.OnCurrentRowChanged = [this](int row) { FollowRecord(row); };
}

void DBGrid::FollowRecord(int row) {
    if (row < 0 || row >= model_.rowCount() || model_.columnCount() == 0) return;
    // The view lays out rows it was just given (a reload, the rows up to the last one) only when it next
    // paints; until then its scroll range ends at the rows it had, and a row below them cannot be shown.
    updateGeometries();
    // The leftmost column in sight, so that following the record leaves the grid's horizontal scroll alone.
    const QModelIndex index = model_.index(row, std::max(columnAt(0), 0));
    if (row != currentIndex().row()) {
        // Where the user selects rows of their own, following the record must not change that selection.
        if (selectionMode() == QAbstractItemView::SingleSelection)
            selectRow(row);
        else
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    scrollTo(index);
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

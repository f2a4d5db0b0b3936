#pragma once

#include "data/DataSource.h"
#include "ui/HandlerGuard.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace velmar {

class TField;

// A read-only table model over the dataset of a data source, for a QTableView: one column per visible
// field (its display label as header, its alignment), one row per record, cells as the fields' display
// texts, a memo's as its text (its first line, the whole of it in the cell's tip). Rows away from the
// current one are read by moving the dataset's cursor there and back, a block at a time, and kept until
// the dataset changes; other rows are not read while the dataset is editing.
// The model grows as the view scrolls: a dataset that has not fetched its rows yet is asked for more a
// block at a time, so a large result costs only what is shown. A unidirectional dataset shows no rows.
class DataSetTableModel : public QAbstractTableModel, private TDataLink {
public:
    explicit DataSetTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetDataSource(TDataSource* source);
    using TDataLink::DataSource;
    // The field shown in a column, nullptr outside the columns.
    TField* ColumnField(int column) const;

    // The 0-based row of the dataset's current record, -1 without one.
    int CurrentRow() const;
    // Makes the record of a 0-based row the dataset's current one.
    void SetCurrentRow(int row);
    // Bookmarks of the records of 0-based rows, read without the dataset's other users seeing it move;
    // none while the dataset is editing.
    std::vector<TBookmark> RowBookmarks(const std::vector<int>& rows) const;
    // Fired after the dataset's current record moved, its row then being one of the model's, and after every
    // reload of the rows.
    std::function<void(int row)> OnCurrentRowChanged;
    // Where an error of the dataset while the view reads rows goes, once the view's request is over. After
    // one the model fetches no more rows and reports no more errors until the dataset changes; the rows it
    // has stay, and a row it could not read stays blank. A value that cannot be formatted is no error: its
    // cell shows the value as stored.
    ErrorReport OnError;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void RecordChanged(const TField* field) override;
    void DataSetScrolled(int distance) override;

    void Reload();
    QVariant CellData(const QModelIndex& index, int role) const;
    // Reports a failed read, the first since the dataset changed, and stops fetching.
    void ReadFailed(const std::exception& error) const;
    // The rows the dataset holds or knows of without fetching more.
    int KnownRows() const;
    // Adds the rows from the last one shown up to a count of rows.
    void GrowTo(int rows);
    std::vector<QString> CurrentRowTexts() const;
    // The whole text of a cell; empty where a view's request cannot be answered.
    QString CellText(const QModelIndex& index) const;
    // Reads the block of rows around row into the cache, leaving the cursor where it was.
    void ReadBlock(int row) const;

    std::vector<TField*> columns_;
    int rows_ = 0;
    mutable std::unordered_map<int, std::vector<QString>> cache_;
    mutable bool reading_ = false;
    mutable bool readFailed_ = false;
};

} // namespace velmar

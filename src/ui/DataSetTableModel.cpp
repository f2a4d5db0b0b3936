#include "ui/DataSetTableModel.h"

#include "data/Field.h"
#include "rtl/Exception.h"
#include "rtl/Finally.h"

#include <QMetaObject>
#include <QRegularExpression>

#include <algorithm>
#include <exception>

namespace velmar {

namespace {

constexpr int BlockRows = 64;

// A memo's value is text the user reads: the grid shows it, not the field's "(MEMO)".
bool IsText(const TField* field) { return dynamic_cast<const TMemoField*>(field) != nullptr; }

// What a cell shows for a value that can be read neither as its field's text nor as the text it was stored as.
const QString ErrorMark = QStringLiteral("#ERROR");

// A cell's whole text: a memo's text, another field's display text. A value its field cannot format (SQLite
// keeps any value in any column) shows as it was stored; one that cannot even be read so shows the error
// mark, and only that cell is affected.
QString FieldText(const TField* field) noexcept {
    try {
        return QString::fromStdString(IsText(field) ? field->AsString() : field->DisplayText());
    } catch (...) {}
    try {
        return QString::fromStdString(field->Stored().AsString());
    } catch (...) {}
    return ErrorMark;
}

// The first line of a text, which is what a grid row has room for.
QString FirstLine(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    const qsizetype end = text.indexOf(lineBreak);
    return end < 0 ? text : text.left(end) + QStringLiteral(" \u2026");
}

Qt::Alignment ToQtAlignment(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignCenter;
    case taLeftJustify: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Moves of the cursor that notify nobody; the one refresh at the end is the model's own and is ignored.
class QuietMoves {
public:
    QuietMoves(TDataSet* dataSet, bool& reading) : dataSet_(dataSet), reading_(reading) {
        reading_ = true;
        dataSet_->DisableControls();
    }
    ~QuietMoves() {
        dataSet_->EnableControls();
        reading_ = false;
    }
    QuietMoves(const QuietMoves&) = delete;
    QuietMoves& operator=(const QuietMoves&) = delete;

private:
    TDataSet* dataSet_;
    bool& reading_;
};

} // namespace

void DataSetTableModel::SetDataSource(TDataSource* source) {
    TDataLink::SetDataSource(source);
    Reload();
}

void DataSetTableModel::Reload() {
    beginResetModel();
    columns_.clear();
    cache_.clear();
    rows_ = 0;
    readFailed_ = false;
    if (Active()) {
        TDataSet* dataSet = DataSet();
        for (const auto& field : dataSet->Fields())
            if (field->Visible()) columns_.push_back(field.get());
        rows_ = KnownRows();
        if (dataSet->State() == dsInsert && dataSet->RecNo() > rows_) rows_ = dataSet->RecNo();
    }
    endResetModel();
    if (OnCurrentRowChanged) OnCurrentRowChanged(CurrentRow());
}

int DataSetTableModel::KnownRows() const {
    const TDataSet* dataSet = DataSet();
    if (dataSet->IsUniDirectional()) return 0;
    const int known = dataSet->KnownRecordCount();
    return known >= 0 ? known : static_cast<int>(dataSet->StoredRowCount());
}

bool DataSetTableModel::canFetchMore(const QModelIndex& parent) const {
    bool more = false;
    RunGuarded(
        [&] {
            if (parent.isValid() || !Active() || readFailed_) return;
            const TDataSet* dataSet = DataSet();
            more = dataSet->State() == dsBrowse && !dataSet->IsUniDirectional() && dataSet->KnownRecordCount() < 0;
        },
        [this](const std::exception& error) { ReadFailed(error); });
    return more;
}

void DataSetTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    TDataSet* dataSet = DataSet();
    int rows = rows_;
    RunGuarded(
        [&] {
            QuietMoves scope(dataSet, reading_);
            const int back = dataSet->RecNo();
            // The rows the dataset fetched before it failed are shown all the same.
            Finally([&] { dataSet->SetRecNo(rows_ + BlockRows); },
                    [&] {
                        rows = KnownRows();
                        dataSet->SetRecNo(back);
                    });
        },
        [this](const std::exception& error) { ReadFailed(error); });
    GrowTo(rows);
}

void DataSetTableModel::GrowTo(int rows) {
    if (rows <= rows_) return;
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
}

void DataSetTableModel::ReadFailed(const std::exception& error) const {
    if (readFailed_) return;
    readFailed_ = true;
    // The view asked while painting or scrolling: the message waits until that is over.
    QMetaObject::invokeMethod(
        const_cast<DataSetTableModel*>(this),
        [this, message = std::string(error.what())] { ReportError(OnError, Exception(message)); },
        Qt::QueuedConnection);
}

TField* DataSetTableModel::ColumnField(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[static_cast<std::size_t>(column)]
                                                                     : nullptr;
}

int DataSetTableModel::CurrentRow() const { return Active() ? DataSet()->RecNo() - 1 : -1; }

void DataSetTableModel::SetCurrentRow(int row) {
    if (Active() && row >= 0 && row != CurrentRow()) DataSet()->SetRecNo(row + 1);
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

std::vector<QString> DataSetTableModel::CurrentRowTexts() const {
    std::vector<QString> texts;
    texts.reserve(columns_.size());
    for (const TField* field : columns_) texts.push_back(FieldText(field));
    return texts;
}

std::vector<TBookmark> DataSetTableModel::RowBookmarks(const std::vector<int>& rows) const {
    std::vector<TBookmark> bookmarks;
    TDataSet* dataSet = Active() ? DataSet() : nullptr;
    if (!dataSet || dataSet->State() != dsBrowse) return bookmarks;
    QuietMoves scope(dataSet, reading_);
    const int back = dataSet->RecNo();
    for (const int row : rows) {
        dataSet->SetRecNo(row + 1);
        if (dataSet->RecNo() == row + 1) bookmarks.push_back(dataSet->GetBookmark());
    }
    dataSet->SetRecNo(back);
    return bookmarks;
}

void DataSetTableModel::ReadBlock(int row) const {
    TDataSet* dataSet = DataSet();
    if (dataSet->State() != dsBrowse) return;
    QuietMoves scope(dataSet, reading_);
    const int back = dataSet->RecNo();
    const int first = row - row % BlockRows;
    Finally(
        [&] {
            dataSet->SetRecNo(first + 1);
            for (int r = first; r < first + BlockRows && r < rows_ && !dataSet->Eof(); ++r) {
                cache_.emplace(r, CurrentRowTexts());
                dataSet->Next();
            }
        },
        [&] { dataSet->SetRecNo(back); });
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    QVariant answer;
    RunGuarded([&] { answer = CellData(index, role); }, [this](const std::exception& error) { ReadFailed(error); });
    return answer;
}

QVariant DataSetTableModel::CellData(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Active() || index.column() >= static_cast<int>(columns_.size())) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ToQtAlignment(columns_[static_cast<std::size_t>(index.column())]->Alignment()));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const QString text = CellText(index);
    // Only a text cut to its first line needs the whole of it in the tip.
    if (role == Qt::ToolTipRole) return FirstLine(text) == text ? QVariant() : QVariant(text);
    return FirstLine(text);
}

QString DataSetTableModel::CellText(const QModelIndex& index) const {
    if (index.row() == CurrentRow()) return CurrentRowTexts()[static_cast<std::size_t>(index.column())];
    auto found = cache_.find(index.row());
    if (found == cache_.end()) {
        ReadBlock(index.row());
        found = cache_.find(index.row());
        if (found == cache_.end()) return {};
    }
    return found->second[static_cast<std::size_t>(index.column())];
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    QVariant answer;
    RunGuarded(
        [&] {
            if (role != Qt::DisplayRole || orientation != Qt::Horizontal ||
                section >= static_cast<int>(columns_.size()))
                answer = QAbstractTableModel::headerData(section, orientation, role);
            else
                answer = QString::fromStdString(columns_[static_cast<std::size_t>(section)]->DisplayLabel());
        },
        [this](const std::exception& error) { ReadFailed(error); });
    return answer;
}

void DataSetTableModel::ActiveChanged() { Reload(); }

void DataSetTableModel::DataSetChanged() {
    if (!reading_) Reload();
}

void DataSetTableModel::RecordChanged(const TField*) {
    const int row = CurrentRow();
    if (reading_ || row < 0) return;
    cache_.erase(row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

void DataSetTableModel::DataSetScrolled(int) {
    if (reading_) return;
    // A move past the rows shown so far (Next on the last of them, a jump to a row far below) has fetched
    // the rows up to the new current one: they become rows of the model before the view looks for it.
    if (CurrentRow() >= rows_) GrowTo(KnownRows());
    if (OnCurrentRowChanged) OnCurrentRowChanged(CurrentRow());
}

} // namespace velmar

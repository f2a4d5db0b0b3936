/*
 * Supplies an export with columns, rows and cell values, taken from event handlers, a dataset or a
 * data grid. BeforeExecute has to precede the row walk, because it drops what an earlier run
 * cached and saves the dataset's position, which AfterExecute restores. In between, First, Next
 * and Eof move through the rows while GetValue reads the current one through FieldOfColumn and its
 * cache. The grid engine reuses the dataset walk unless SelectedRecords is set; it then steps
 * through the grid's bookmarks instead.
 */
#include "export/SMEDataEngine.h"

#include "data/DataSource.h"

#include <cassert>

namespace velmar {

void TSMECustomDataEngine::BeforeExecute() {
    if (OnBeforeExecute) OnBeforeExecute(*this);
}

void TSMECustomDataEngine::AfterExecute() {
    if (OnAfterExecute) OnAfterExecute(*this);
}

// Both lists are emptied even without a handler, so columns of an earlier fill do not survive.
void TSMECustomDataEngine::FillColumns(TSMEColumns& columns, TSMEColumnBands& bands, bool) {
    columns.Clear();
    bands.Clear();
    if (OnFillColumns) OnFillColumns(columns);
}

bool TSMECustomDataEngine::IsDataRow(int) const { return true; }

bool TSMECustomDataEngine::Eof() { return true; }

void TSMECustomDataEngine::First() {
    if (OnFirst) OnFirst(*this);
}

void TSMECustomDataEngine::Next() {
    if (OnNext) OnNext(*this, abort_);
}

void TSMECustomDataEngine::GetValue(const TSMEColumn& column, Value& value) {
    // Cleared first, so a missing handler, or one that leaves the value alone, yields null and not
    // the previous cell's value.
    value = Value::Null();
    if (OnGetValue) OnGetValue(*this, column, value);
}

void TSMECustomDataEngine::GetCellLook(int, int, TAlignment&, TFont&, TColor&) {}

int TSMECustomDataEngine::GetRecordCount() {
    int count = 0;
    if (OnCount) OnCount(*this, count);
    return count;
}

TFieldType TSMECustomDataEngine::GetFieldType(const TSMEColumn& column) { return FieldTypeOfCellType(column.DataType); }

bool TSMECustomDataEngine::IsFieldRequired(const TSMEColumn&) { return false; }

bool TSMECustomDataEngine::IsFieldReadOnly(const TSMEColumn&) { return false; }

TField* TSMECustomDataEngine::FieldOfColumn(const TSMEColumn*) { return nullptr; }

void TSMECustomDBDataEngine::EnableControls() {
    TSMECustomDataEngine::EnableControls();
    if (TDataSet* ds = GetDataset()) ds->EnableControls();
}

void TSMECustomDBDataEngine::DisableControls() {
    TSMECustomDataEngine::DisableControls();
    if (TDataSet* ds = GetDataset()) ds->DisableControls();
}

void TSMECustomDBDataEngine::BeforeExecute() {
    // The event comes first, so a dataset that its handler opens or assigns is the one whose
    // position is saved below.
    TSMECustomDataEngine::BeforeExecute();
    ForgetFields();
    TDataSet* ds = GetDataset();
    // 0 stands for no saved position: no dataset, a closed one, or one that cannot go back.
    bookmark_ = ds && ds->Active() && !ds->IsUniDirectional() ? ds->GetBookmark() : 0;
}

void TSMECustomDBDataEngine::AfterExecute() {
    TSMECustomDataEngine::AfterExecute();
    ForgetFields();
    TDataSet* ds = GetDataset();
    // The row may have gone during the run, so the bookmark is checked before the jump.
    if (ds && bookmark_ != 0 && ds->BookmarkValid(bookmark_)) ds->GotoBookmark(bookmark_);
    bookmark_ = 0;
}

void TSMECustomDBDataEngine::ColumnFromField(TSMEColumn& column, const TField& field) {
    column.Alignment = field.Alignment();
    column.Width = field.DisplayWidth();
    column.Visible = field.Visible();
    // A precision of 15 is stored as 0, the column's mark for not given; 4 stays 4. Fields of
    // other classes leave Precision untouched.
    if (dynamic_cast<const TFloatField*>(&field)) column.Precision = field.Precision() == 15 ? 0 : field.Precision();
    column.DataType = CellTypeOfFieldType(field.DataType());
    column.Title.Caption = field.DisplayLabel();
    column.Title.Alignment = field.Alignment();
}

void TSMECustomDBDataEngine::FillColumns(TSMEColumns& columns, TSMEColumnBands& bands, bool rightToLeft) {
    // The base call empties the lists and raises OnFillColumns, so columns added by a handler
    // stand before those of the fields.
    TSMECustomDataEngine::FillColumns(columns, bands, rightToLeft);
    TDataSet* ds = GetDataset();
    if (!ds) return;
    const int count = ds->FieldCount();
    for (int k = 0; k < count; ++k) {
        // Right to left only reverses the reading order: with three fields the indexes are 2, 1,
        // 0.
        const TField& field = *ds->Fields()[rightToLeft ? count - 1 - k : k];
        TSMEColumn& column = columns.Add();
        column.FieldName = field.FieldName();
        column.Color = clWhite;
        ColumnFromField(column, field);
        column.Title.Font.Style |= fsBold;
        column.Title.Color = clSilver;
    }
}

bool TSMECustomDBDataEngine::Eof() {
    TDataSet* ds = GetDataset();
    return !ds || ds->Eof();
}

void TSMECustomDBDataEngine::First() {
    TSMECustomDataEngine::First();
    if (TDataSet* ds = GetDataset()) ds->First();
}

void TSMECustomDBDataEngine::Next() {
    // OnNext is raised before the dataset moves, so its handler still sees the row being left.
    TSMECustomDataEngine::Next();
    if (TDataSet* ds = GetDataset()) ds->Next();
}

// The base method is not called, so OnGetValue is not raised for a dataset engine. A column
// without a field gives null.
void TSMECustomDBDataEngine::GetValue(const TSMEColumn& column, Value& value) {
    const TField* field = FieldOfColumn(&column);
    value = field ? field->Value() : Value::Null();
}

int TSMECustomDBDataEngine::GetRecordCount() {
    TDataSet* ds = GetDataset();
    if (!ds) return 0;
    return ExactRecordCount ? ds->RecordCount() : ds->KnownRecordCount();
}

bool TSMECustomDBDataEngine::IsFieldRequired(const TSMEColumn& column) {
    const TField* field = FieldOfColumn(&column);
    return field && field->Required();
}

bool TSMECustomDBDataEngine::IsFieldReadOnly(const TSMEColumn& column) {
    const TField* field = FieldOfColumn(&column);
    return field && field->ReadOnly();
}

// The four members are reset together: the index holds positions in the order list, and the cursor
// must not point past its end.
void TSMECustomDBDataEngine::ForgetFields() {
    fieldsOf_ = nullptr;
    fieldOrder_.clear();
    fieldIndex_.clear();
    fieldCursor_ = 0;
}

// Columns are cached by address, so during a run they must neither move nor change their
// FieldName. For columns A, B, C the first row fills the list and leaves the cursor at 3. On the
// next row A misses the cursor, is found at 0 through the index and sets the cursor to 1, after
// which B and C match directly. That leaves one hash lookup per row.
TField* TSMECustomDBDataEngine::FieldOfColumn(const TSMEColumn* column) {
    TDataSet* ds = GetDataset();
    if (!column || !ds) return nullptr;
    // Cached fields belong to one dataset, so another dataset starts the cache afresh.
    if (ds != fieldsOf_) {
        ForgetFields();
        fieldsOf_ = ds;
    }
    assert(fieldIndex_.size() == fieldOrder_.size() && fieldCursor_ <= fieldOrder_.size());
    if (fieldCursor_ < fieldOrder_.size() && fieldOrder_[fieldCursor_].first == column)
        return fieldOrder_[fieldCursor_++].second;
    auto [it, added] = fieldIndex_.try_emplace(column, fieldOrder_.size());
    // A null result is stored too, so a name without a field is not searched for again on each
    // row.
    if (added) fieldOrder_.emplace_back(column, ds->FindField(column->FieldName));
    fieldCursor_ = it->second + 1;
    return fieldOrder_[it->second].second;
}

TDataSet* TSMEDBGridDataEngine::GetDataset() const {
    // Asked for every cell: the grid is asked for its source once.
    TDataSource* source = DBGrid ? DBGrid->DataSource() : nullptr;
    return source ? source->DataSet() : nullptr;
}

// Replaces the dataset version without calling it, so OnFillColumns is not raised here.
void TSMEDBGridDataEngine::FillColumns(TSMEColumns& columns, TSMEColumnBands& bands, bool rightToLeft) {
    columns.Clear();
    bands.Clear();
    if (!DBGrid) return;
    const std::vector<TSMEGridColumn> source = DBGrid->Columns();
    const TDataSet* ds = GetDataset();
    const std::size_t count = source.size();
    for (std::size_t k = 0; k < count; ++k) {
        const TSMEGridColumn& from = source[rightToLeft ? count - 1 - k : k];
        TSMEColumn& column = columns.Add();
        column.FieldName = from.FieldName;
        column.Width = 10;
        // Has to come before the grid's own settings, which then override the field's alignment,
        // visibility and title. Of the field's look only width, precision and data type remain; a
        // column without a field keeps the width of 10.
        if (const TField* field = ds ? ds->FindField(from.FieldName) : nullptr) ColumnFromField(column, *field);
        column.Alignment = from.Alignment;
        column.Color = from.Color;
        column.Font = from.Font;
        column.Visible = from.Visible;
        column.Title.Caption = from.TitleCaption;
        column.Title.Alignment = from.TitleAlignment;
        column.Title.Font = from.TitleFont;
        column.Title.Color = from.TitleColor;
    }
}

void TSMEDBGridDataEngine::BeforeExecute() {
    TSMECustomDBDataEngine::BeforeExecute();
    // Only marks the selection as stale; it is read again when first asked for.
    selectionRead_ = false;
}

const std::vector<TBookmark>& TSMEDBGridDataEngine::Selection() {
    if (!selectionRead_) {
        selected_ = DBGrid ? DBGrid->SelectedRows() : std::vector<TBookmark>{};
        selectionRead_ = true;
    }
    return selected_;
}

void TSMEDBGridDataEngine::GotoSelected() {
    // Selection() fills selected_, which makes the direct access below valid. Past the last
    // selected row the dataset stays where it is.
    if (row_ < Selection().size())
        if (TDataSet* ds = GetDataset()) ds->GotoBookmark(selected_[row_]);
}

bool TSMEDBGridDataEngine::Eof() {
    if (!SelectedRecords) return TSMECustomDBDataEngine::Eof();
    // The end is judged by the position in the selection, since bookmarks can visit the dataset's
    // rows in any order.
    return row_ >= Selection().size();
}

void TSMEDBGridDataEngine::First() {
    // With selected rows the base walk is bypassed, so OnFirst is not raised, nor OnNext in Next.
    if (!SelectedRecords) return TSMECustomDBDataEngine::First();
    row_ = 0;
    GotoSelected();
}

void TSMEDBGridDataEngine::Next() {
    if (!SelectedRecords) return TSMECustomDBDataEngine::Next();
    ++row_;
    GotoSelected();
}

int TSMEDBGridDataEngine::GetRecordCount() {
    if (!SelectedRecords) return TSMECustomDBDataEngine::GetRecordCount();
    return static_cast<int>(Selection().size());
}

} // namespace velmar

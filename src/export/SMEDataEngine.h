#pragma once

#include "data/TDataSet.h"
#include "export/SMEColumns.h"
#include "export/SMEDataGrid.h"

#include <functional>
#include <unordered_map>

namespace velmar {

// Where the rows of an export come from. The base engine is driven by its events and walks no rows
// itself; the dataset engines walk a dataset, the grid engine the dataset behind a grid (or only the
// grid's selected rows).
class TSMECustomDataEngine {
public:
    TSMECustomDataEngine() = default;
    virtual ~TSMECustomDataEngine() = default;
    TSMECustomDataEngine(const TSMECustomDataEngine&) = delete;
    TSMECustomDataEngine& operator=(const TSMECustomDataEngine&) = delete;

    std::function<void(TSMECustomDataEngine& sender)> OnFirst;
    std::function<void(TSMECustomDataEngine& sender, bool& abort)> OnNext;
    std::function<void(TSMECustomDataEngine& sender, int& count)> OnCount;
    std::function<void(TSMECustomDataEngine& sender)> OnBeforeExecute;
    std::function<void(TSMECustomDataEngine& sender)> OnAfterExecute;
    std::function<void(TSMEColumns& sender)> OnFillColumns;
    std::function<void(TSMECustomDataEngine& sender, const TSMEColumn& column, Value& value)> OnGetValue;

    // Export only the selected rows (set by the export component from its SelectedRecord).
    bool SelectedRecords = false;
    // The run needs the number of rows before the first (set by the export component): a dataset engine
    // then fetches every row of a dataset that keeps its rows to count them.
    bool ExactRecordCount = false;

    virtual bool SupportsSelectedRecords() const { return false; }
    virtual void EnableControls() {}
    virtual void DisableControls() {}
    virtual void BeforeExecute();
    virtual void AfterExecute();
    virtual void FillColumns(TSMEColumns& columns, TSMEColumnBands& bands, bool rightToLeft);
    virtual bool IsDataRow(int row) const;
    virtual bool Eof();
    virtual void First();
    virtual void Next();
    virtual void GetValue(const TSMEColumn& column, Value& value);
    virtual void GetCellLook(int row, int col, TAlignment& alignment, TFont& font, TColor& color);
    // The number of rows; negative when the source cannot tell without reading them all (with
    // ExactRecordCount: when it cannot tell at all, as a unidirectional dataset).
    virtual int GetRecordCount();
    virtual TFieldType GetFieldType(const TSMEColumn& column);
    virtual bool IsFieldRequired(const TSMEColumn& column);
    virtual bool IsFieldReadOnly(const TSMEColumn& column);
    virtual TField* FieldOfColumn(const TSMEColumn* column);

protected:
    bool abort_ = false;
};

// An engine over a dataset; the dataset is found by GetDataset. Without one the engine has no rows.
class TSMECustomDBDataEngine : public TSMECustomDataEngine {
public:
    virtual TDataSet* GetDataset() const { return nullptr; }

    void EnableControls() override;
    void DisableControls() override;
    // Remembers the current row and returns to it afterwards (a unidirectional dataset cannot return).
    void BeforeExecute() override;
    void AfterExecute() override;
    void FillColumns(TSMEColumns& columns, TSMEColumnBands& bands, bool rightToLeft) override;
    bool Eof() override;
    void First() override;
    void Next() override;
    void GetValue(const TSMEColumn& column, Value& value) override;
    int GetRecordCount() override;
    bool IsFieldRequired(const TSMEColumn& column) override;
    bool IsFieldReadOnly(const TSMEColumn& column) override;
    TField* FieldOfColumn(const TSMEColumn* column) override;

protected:
    // A column's look taken from a dataset field: alignment, width, visibility, precision, type, title.
    static void ColumnFromField(TSMEColumn& column, const TField& field);

private:
    void ForgetFields();

    TBookmark bookmark_ = 0;
    // Fields live while the dataset is open, so a column's field is looked up once per run. The record
    // loop asks for the columns in the same order on every row: the cursor finds them without hashing.
    TDataSet* fieldsOf_ = nullptr;
    std::vector<std::pair<const TSMEColumn*, TField*>> fieldOrder_;
    std::unordered_map<const TSMEColumn*, std::size_t> fieldIndex_;
    std::size_t fieldCursor_ = 0;
};

class TSMEDatasetDataEngine : public TSMECustomDBDataEngine {
public:
    TDataSet* Dataset = nullptr;
    TDataSet* GetDataset() const override { return Dataset; }
};

class TSMEDBGridDataEngine : public TSMECustomDBDataEngine {
public:
    TSMEDataGrid* DBGrid = nullptr;

    bool SupportsSelectedRecords() const override { return true; }
    TDataSet* GetDataset() const override;
    void FillColumns(TSMEColumns& columns, TSMEColumnBands& bands, bool rightToLeft) override;
    bool Eof() override;
    void First() override;
    void Next() override;
    int GetRecordCount() override;

    void BeforeExecute() override;

private:
    // The grid's selection, read once per run.
    const std::vector<TBookmark>& Selection();
    void GotoSelected();

    std::vector<TBookmark> selected_;
    bool selectionRead_ = false;
    std::size_t row_ = 0;
};

} // namespace velmar

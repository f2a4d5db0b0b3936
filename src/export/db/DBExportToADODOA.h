#pragma once

#include "export/DBExportBaseComponent.h"

#include <string>
#include <vector>

namespace velmar {

// The base of the writers that put the rows into a database table instead of a
// file. It runs its own record loop through the steps below; the base steps do
// nothing.
class TDBExportToADODOA : public TDBExportBaseComponent {
public:
    std::string UserName;
    std::string Password;
    bool UseCurrentInstance = false;

    void Assign(const TDBExportBaseComponent& source) override;

protected:
    void ExportData() override;

    virtual void OpenTarget() {}
    virtual void CloseTarget() {}
    virtual void OpenDatabaseFile(const std::string& fileName) { (void)fileName; }
    virtual bool TableExists(const std::string& tableName) {
        (void)tableName;
        return false;
    }
    virtual void BeginCreateTable(const std::string& tableName) { (void)tableName; }
    virtual void CreateTableFields(const std::string& tableName) { (void)tableName; }
    virtual void OpenTable(const std::string& tableName) { (void)tableName; }
    virtual void AppendRow() {}
    // index counts the visible columns.
    virtual void SetFieldValue(int index, const TSMECell& cell) { (void)index, (void)cell; }
    virtual void PostRow() {}
    // Drops the row AppendRow began, which a value left out of a required field leaves out.
    virtual void CancelRow() {}

    // TableName, or when it is empty the table the source query reads.
    std::string TargetTableName() const;
    // Values stored as bytes: a blob field other than a memo, or without a field
    // a memo or picture column.
    static bool HoldsBytes(const TSMEColumn& column, const TField* field);
    // The bytes a cell of such a column stores: its field's value, or the text an
    // event gave it.
    static std::string CellBytes(const TSMECell& cell);
    // False for a number a currency column cannot hold: a double or the exact text of a decimal past the
    // currency range. A text that is no plain decimal is the target's to read.
    static bool FitsCurrency(const Value& value);
    // The cell text in CharacterSet. The targets store characters, not bytes:
    // with the Windows character set the text keeps every character; the MS-DOS
    // and EBCDIC bytes are stored as the ANSI characters they are. Binary values
    // are left alone.
    void ConvertCellText(TSMECell& cell) const override;
    bool WritesDateTimeValues() const override { return true; }
    // The visible column of a SetFieldValue index.
    const TSMEColumn& VisibleColumn(int index) const { return *visible_[static_cast<std::size_t>(index)]; }
    // Counts a value SetFieldValue leaves out of its field for that reason. The table takes no row without a
    // value in a required field: there the value is counted as one the column could not hold, the row is left
    // out with its other values counted, and the run goes on.
    void ValueLeftOut(bool required, TValueLoss reason);

    void ExportRecord(int record) override;

private:
    std::vector<const TSMEColumn*> visible_;
    TSMECell cell_;
    // The row being written: whether it is left out, and the run's count of values not written after each
    // of its cells.
    bool rowLeftOut_ = false;
    std::vector<int> lossesAfterCell_;
};

} // namespace velmar

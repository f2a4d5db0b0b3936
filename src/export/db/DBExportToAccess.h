#pragma once

#include "export/db/DAOEngine.h"
#include "export/db/DBExportToADODOA.h"
#include "export/db/DatabaseFileLock.h"

#include <chrono>
#include <memory>
#include <optional>

namespace velmar {

enum TMSAccessVersion { avAuto, avAccess97, avAccess2000 };

// Writes the rows into a table of an Access database through the DAO database
// engine.
class TDBExportToAccess : public TDBExportToADODOA {
public:
    TDBExportToAccess();
    ~TDBExportToAccess() override;

    TMSAccessVersion MSAccessVersion = avAuto;
    // How long a run waits for another run writing the same file before it fails.
    std::chrono::milliseconds FileLockWait{std::chrono::seconds(5)};

    void Assign(const TDBExportBaseComponent& source) override;
    void FieldValueText(TField* field, std::string& text) override;
    bool MasksDatesWithDataFormats() const override { return true; }

    // The DAO field type of a field type.
    static int DAOFieldType(TFieldType fieldType);

protected:
    void Finish() override;
    void OpenTarget() override;
    void CloseTarget() override;
    void OpenDatabaseFile(const std::string& fileName) override;
    bool TableExists(const std::string& tableName) override;
    void BeginCreateTable(const std::string& tableName) override;
    void CreateTableFields(const std::string& tableName) override;
    void OpenTable(const std::string& tableName) override;
    void AppendRow() override;
    void SetFieldValue(int index, const TSMECell& cell) override;
    void PostRow() override;
    void CancelRow() override;
    void ConvertCellText(TSMECell& cell) const override;

private:
    // The DAO type of the field a visible column is stored in.
    int ColumnFieldType(const TSMEColumn& column, const TField* field) const;
    static bool IsLongField(int daoType);
    // The value SetFieldValue stores for a cell of a column.
    Value CellValue(const TSMEColumn& column, const TSMECell& cell) const;
    // Makes a cell's number one the field of that DAO type holds, counting what it holds with fewer digits;
    // why the field holds no value of it at all.
    std::optional<TValueLoss> FitNumber(int type, Value& value);
    TDAOEngine& DBEngine();
    TDAODatabase& Database();
    TDAORecordset& Recordset();
    bool HasTableDef(const std::string& name);

    // Held from the moment the file is read until the run's own file has taken its name.
    std::unique_ptr<TDatabaseFileLock> lock_;
    std::unique_ptr<TDAOEngine> engine_;
    std::unique_ptr<TDAODatabase> database_;
    std::unique_ptr<TDAORecordset> recordset_;
};

} // namespace velmar

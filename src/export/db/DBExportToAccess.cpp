#include "export/db/DBExportToAccess.h"

#include "data/Field.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"

namespace velmar {

namespace {

const char* const DAO35 = "DAO.DBEngine.35";
const char* const DAO36 = "DAO.DBEngine.36";

} // namespace

TDBExportToAccess::TDBExportToAccess() { SetTableType(teAccess); }

TDBExportToAccess::~TDBExportToAccess() = default;

void TDBExportToAccess::Assign(const TDBExportBaseComponent& source) {
    TDBExportToADODOA::Assign(source);
    if (const auto* other = dynamic_cast<const TDBExportToAccess*>(&source)) MSAccessVersion = other->MSAccessVersion;
}

int TDBExportToAccess::DAOFieldType(TFieldType fieldType) {
    switch (fieldType) {
    case ftSmallint:
    case ftWord: return dbInteger;
    case ftInteger:
    case ftAutoInc: return dbLong;
    case ftBoolean: return dbBoolean;
    case ftFloat:
    case ftBCD: return dbDouble;
    case ftCurrency: return dbCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftOraTimeStamp: return dbDate;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob:
    case ftOraClob: return dbLongBinary;
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo: return dbMemo;
    case ftTypedBinary: return dbBinary;
    case ftLargeint: return dbBigInt;
    case ftGuid: return dbGUID;
    default: return dbText;
    }
}

void TDBExportToAccess::FieldValueText(TField* field, std::string& text) {
    if (!field || field->IsNull()) {
        TDBExportToADODOA::FieldValueText(field, text);
        return;
    }
    switch (field->DataType()) {
    case ftBoolean: text = field->AsBoolean() ? "True" : "False"; return;
    case ftDate:
    case ftTime:
    case ftDateTime: text = DataFormats.FormatDateValue(field->DataType(), field->AsDateTime()); return;
    default: break;
    }
    TDBExportToADODOA::FieldValueText(field, text);
}

void TDBExportToAccess::OpenTarget() {
    TDAOAutomation& automation = DAOAutomation();
    auto attachOrCreate = [&](const char* programId) {
        std::unique_ptr<TDAOEngine> engine = automation.AttachEngine(programId);
        return engine ? std::move(engine) : automation.CreateEngine(programId);
    };
    switch (MSAccessVersion) {
    case avAccess97:
    case avAccess2000: {
        const char* programId = MSAccessVersion == avAccess97 ? DAO35 : DAO36;
        engine_ = UseCurrentInstance ? attachOrCreate(programId) : automation.CreateEngine(programId);
        break;
    }
    case avAuto:
        if (UseCurrentInstance) {
            engine_ = automation.AttachEngine(DAO36);
            if (!engine_) engine_ = automation.AttachEngine(DAO35);
        }
        if (!engine_) engine_ = automation.CreateEngine(DAO36);
        if (!engine_) engine_ = automation.CreateEngine(DAO35);
        break;
    }
}

TDAOEngine& TDBExportToAccess::DBEngine() {
    if (!engine_) throw Exception(SDAOUnavailable);
    return *engine_;
}

TDAODatabase& TDBExportToAccess::Database() {
    if (!database_) throw Exception("The Access database is not open");
    return *database_;
}

TDAORecordset& TDBExportToAccess::Recordset() {
    if (!recordset_) throw Exception("The Access table is not open");
    return *recordset_;
}

void TDBExportToAccess::OpenDatabaseFile(const std::string& fileName) {
    TDAOEngine& engine = DBEngine();
    if (FileExists(fileName)) {
        try {
            database_ = engine.OpenDatabase(fileName, Password.empty() ? std::string() : ";PWD=" + Password);
        } catch (const std::exception&) {
            database_.reset();
        }
    }
    if (!database_)
        database_ =
            engine.CreateDatabase(fileName, ";LANGID=0x0409;CP=" + std::to_string(AnsiCodePage()) + ";COUNTRY=0", 0);
}

bool TDBExportToAccess::HasTableDef(const std::string& name) {
    TDAODatabase& database = Database();
    const int count = database.TableDefCount();
    for (int i = 0; i < count; ++i)
        if (SameText(database.TableDefName(i), name)) return true;
    return false;
}

bool TDBExportToAccess::TableExists(const std::string& tableName) {
    return Options.Contains(soMergeData) && HasTableDef(tableName);
}

void TDBExportToAccess::BeginCreateTable(const std::string& tableName) {
    if (HasTableDef(tableName)) Database().DeleteTableDef(tableName);
}

void TDBExportToAccess::CreateTableFields(const std::string& tableName) {
    TDAODatabase& database = Database();
    TDAOTableDef tableDef = database.CreateTableDef(tableName, 0, "", "");
    TSMECustomDataEngine& engine = *Engine();
    for (int c = 0; c < Columns.Count(); ++c) {
        const TSMEColumn& column = Columns[c];
        if (!column.Visible) continue;
        TSMECell title;
        title.Text = ColumnName(column);
        title.Color = column.Title.Color;
        title.Font = column.Title.Font;
        title.Alignment = column.Title.Alignment;
        title.Type = column.DataType;
        FinishCell(title);
        const std::string& name = title.Text;
        const TField* field = column.ColumnKind == ckField ? engine.FieldOfColumn(&column) : nullptr;
        TDAOField daoField;
        if (column.DataType == ctMEMO || column.DataType == ctGraphic || IsBlobField(field)) {
            const TFieldType type = field ? field->DataType() : ftUnknown;
            daoField = tableDef.CreateField(name,
                                            type == ftMemo      ? dbMemo
                                            : type == ftGraphic ? dbLongBinary
                                                                : dbBinary,
                                            0);
        } else {
            int type = dbText;
            if (!Options.Contains(soFieldMask))
                type = DAOFieldType(field ? field->DataType() : FieldTypeOfCellType(column.DataType));
            daoField = tableDef.CreateField(name, type, column.Width);
        }
        daoField.Required = engine.IsFieldRequired(column);
        tableDef.Fields.push_back(daoField);
    }
    database.AppendTableDef(tableDef);
}

void TDBExportToAccess::OpenTable(const std::string& tableName) {
    recordset_ = Database().OpenRecordset(tableName, 1, 0, 2);
}

void TDBExportToAccess::AppendRow() { Recordset().AddNew(); }

void TDBExportToAccess::SetFieldValue(int index, const TSMECell& cell) {
    // The engine reads texts in the formats they were written in; binary values
    // go as their bytes.
    if (cell.Text.empty())
        Recordset().SetFieldValue(index, Value::Null());
    else if (HoldsBytes(VisibleColumn(index), cell.Field))
        Recordset().SetFieldValue(index, Value::FromBytes(CellBytes(cell)));
    else
        Recordset().SetFieldValue(index, Value(cell.Text));
}

void TDBExportToAccess::PostRow() { Recordset().Update(1, false); }

void TDBExportToAccess::CloseTarget() {
    std::unique_ptr<TDAORecordset> recordset = std::move(recordset_);
    std::unique_ptr<TDAODatabase> database = std::move(database_);
    engine_.reset();
    try {
        if (recordset) recordset->Close();
    } catch (...) {
        // The database is closed even when closing the recordset fails; that
        // failure is the one to report.
        try {
            if (database) database->Close();
        } catch (const std::exception&) {}
        throw;
    }
    if (database) database->Close();
}

} // namespace velmar

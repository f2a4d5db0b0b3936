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
constexpr int MaxTextFieldSize = 255;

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

int TDBExportToAccess::ColumnFieldType(const TSMEColumn& column, const TField* field) const {
    // A blob takes the type its field type maps to, so that a blob longer than a binary field's 255 bytes
    // still fits; a column without a field takes its cell kind's.
    if (field && (IsBlobField(field) || !Options.Contains(soFieldMask))) return DAOFieldType(field->DataType());
    if (column.DataType == ctMEMO) return dbMemo;
    if (column.DataType == ctGraphic) return dbLongBinary;
    return Options.Contains(soFieldMask) ? dbText : DAOFieldType(FieldTypeOfCellType(column.DataType));
}

bool TDBExportToAccess::IsLongField(int daoType) { return daoType == dbMemo || daoType == dbLongBinary; }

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
    // A file that does not open (another password, a newer format, no database at all) fails the run and
    // is kept: creating it anew would destroy it.
    if (FileExists(fileName))
        database_ = engine.OpenDatabase(fileName, Password.empty() ? std::string() : ";PWD=" + Password);
    else
        database_ = engine.CreateDatabase(
            fileName, ";LANGID=0x0409;CP=" + std::to_string(LegacyAnsiCodePage()) + ";COUNTRY=0", 0);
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
        int type = ColumnFieldType(column, field);
        // A text field holds at most 255 characters: a wider or unsized text column becomes a memo, so that
        // no value of it is refused.
        if (type == dbText && (column.Width < 1 || column.Width > MaxTextFieldSize)) type = dbMemo;
        TDAOField daoField = tableDef.CreateField(name, type, IsLongField(type) ? 0 : column.Width);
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
    TDAORecordset& recordset = Recordset();
    Value value = CellValue(VisibleColumn(index), cell);
    // A Yes/No field cannot hold Null: it reads back as No, which the run counts as a value not written.
    if (value.IsNull() && recordset.FieldType(index) == dbBoolean) ValueNotWritten();
    recordset.SetFieldValue(index, value);
}

Value TDBExportToAccess::CellValue(const TSMEColumn& column, const TSMECell& cell) const {
    // A cell holding its field's value goes as that value, so that it reads back equal, and an empty
    // string stays an empty string. A text an event wrote, or a cell without a value, goes as its text,
    // an empty one as Null.
    const bool typed = !cell.TextEdited && cell.HasValue();
    if (typed && cell.Value().IsNull()) return Value::Null();
    const int type = ColumnFieldType(column, cell.Field);
    if (type == dbBinary || type == dbLongBinary) {
        if (!typed && cell.Text.empty()) return Value::Null();
        return Value::FromBytes(CellBytes(cell));
    }
    if (typed && cell.Value().Type() == VarType::String) return Value(cell.Text);
    if (!typed || cell.Binary || type == dbText || type == dbMemo)
        return cell.Text.empty() ? Value::Null() : Value(cell.Text);
    return cell.Value();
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

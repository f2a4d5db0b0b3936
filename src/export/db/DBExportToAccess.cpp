#include "export/db/DBExportToAccess.h"

#include "data/Field.h"
#include "export/ExactNumberText.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <charconv>
#include <unistd.h>

namespace velmar {

namespace {

const char* const DAO35 = "DAO.DBEngine.35";
const char* const DAO36 = "DAO.DBEngine.36";
// A text field's size counts UTF-16 units, as Jet stores its text; a character takes one or two.
constexpr int MaxTextFieldSize = 255;
constexpr int MaxUnitsPerCharacter = 2;
// A memo's length word keeps 24 bits for the value's bytes; its top byte says where the value lies. Jet 4
// keeps a long memo at two bytes a UTF-16 unit, Access 97 in its code page at no more than two.
constexpr int MaxMemoUnits = 0xFFFFFF / 2;

// Cuts a text to at most size units (none for a size of 0), never between the two units of one character;
// whether it was cut.
bool CutToUnits(std::u16string& text, int size) {
    if (size < 1 || text.size() <= static_cast<std::size_t>(size)) return false;
    std::size_t length = static_cast<std::size_t>(size);
    if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) --length;
    text.resize(length);
    return true;
}

} // namespace

TDBExportToAccess::TDBExportToAccess() { SetTableType(teAccess); }

TDBExportToAccess::~TDBExportToAccess() = default;

void TDBExportToAccess::Assign(const TDBExportBaseComponent& source) {
    TDBExportToADODOA::Assign(source);
    if (const auto* other = dynamic_cast<const TDBExportToAccess*>(&source)) {
        MSAccessVersion = other->MSAccessVersion;
        FileLockWait = other->FileLockWait;
    }
}

int TDBExportToAccess::DAOFieldType(TFieldType fieldType) {
    switch (fieldType) {
    case ftSmallint:
    case ftWord: return dbInteger;
    case ftInteger:
    case ftAutoInc: return dbLong;
    case ftBoolean: return dbBoolean;
    case ftFloat:
    case ftFMTBcd: return dbDouble;
    // Every value of a fixed-point decimal is a currency value: a double would round its sixteenth digit.
    case ftBCD:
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
    case ftDateTime: text = DataFormats.FormatDateValue(field->DataType(), field->AsDateTime(), RunFormats()); return;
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
    lock_ = std::make_unique<TDatabaseFileLock>(fileName, FileLockWait);
    // The run writes a database of its own beside the file, starting from a copy of it, which takes the
    // file's name when the run ends; a failed run leaves the file as it was. A file that does not open
    // (another password, a newer format, no database at all) fails the run: creating it anew would
    // destroy it.
    const bool existing = FileExists(fileName);
    const std::string path = RunFiles().Add(fileName, true);
    if (existing) {
        database_ = engine.OpenDatabase(path, Password.empty() ? std::string() : ";PWD=" + Password);
        return;
    }
    // The engine makes the database under a name that holds no file.
    ::unlink(path.c_str());
    database_ =
        engine.CreateDatabase(path, ";LANGID=0x0409;CP=" + std::to_string(LegacyAnsiCodePage()) + ";COUNTRY=0", 0);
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
        int size = column.Width;
        // A column's width counts characters: its text field is sized for the most UTF-16 units that many
        // can take. A column whose texts may not fit the 255 units of a text field, or an unsized one,
        // becomes a memo, so that no value of it is refused. The width of a field that is not a text is
        // only how wide its values show (an undeclared decimal's digits go far beyond it): its texts get
        // the whole of a text field.
        if (type == dbText && field && !IsStringField(field)) {
            size = MaxTextFieldSize;
        } else if (type == dbText) {
            size = column.Width * MaxUnitsPerCharacter;
            if (column.Width < 1 || size > MaxTextFieldSize) type = dbMemo;
        }
        TDAOField daoField = tableDef.CreateField(name, type, IsLongField(type) ? 0 : size);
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
    const int type = recordset.FieldType(index);
    Value value = CellValue(VisibleColumn(index), cell);
    std::optional<TValueLoss> leftOut;
    if (cell.OtherKind && type != dbText && type != dbMemo)
        // A stored value of another kind than its field's has no place in a field of the column's kind: a
        // binary field would hold a text's bytes, which read back as bytes, not as the text.
        leftOut = TValueLoss::WrongKind;
    else if (!cell.TextEdited)
        leftOut = FitNumber(type, value);
    // A Yes/No field takes a row without a value, which reads back as No.
    const bool required = type != dbBoolean && recordset.FieldRequired(index);
    if (leftOut) {
        value = Value::Null();
        ValueLeftOut(required, *leftOut);
    } else if (value.IsNull() && required) {
        ValueLeftOut(true, TValueLoss::RequiredNotHeld);
    } else if (value.IsNull() && type == dbBoolean) {
        // A Yes/No field cannot hold Null: it reads back as No, which the run counts as a value not written.
        ValueNotWritten(TValueLoss::NullAsNo);
    }
    // A text longer than its field, which may be a table of an earlier run, is cut to what the field holds,
    // as a fixed-width file cuts it, rather than failing the whole run. A text of no more UTF-8 bytes than
    // a memo holds units is not measured.
    const bool longMemo = type == dbMemo && value.Type() == VarType::String && value.Text().size() > MaxMemoUnits;
    if ((type == dbText && value.Type() == VarType::String) || longMemo) {
        std::u16string units = Utf8ToUtf16(value.Text());
        if (CutToUnits(units, type == dbText ? recordset.FieldSize(index) : MaxMemoUnits)) {
            value = Value(Utf16ToUtf8(units));
            ValueNotWritten(TValueLoss::TextCut);
        }
    }
    try {
        recordset.SetFieldValue(index, value);
    } catch (const std::exception& e) {
        throw Exception(AtCurrentCell(e.what()));
    }
}

std::optional<TValueLoss> TDBExportToAccess::FitNumber(int type, Value& value) {
    // Money past the currency range (a double, or the exact text of a decimal) has no Currency value.
    if (type == dbCurrency && !FitsCurrency(value)) return TValueLoss::OutOfRange;
    // Money held as a double with digits below the fourth decimal (SQLite keeps any number in a money
    // column) is rounded by the field.
    if (type == dbCurrency && value.Type() == VarType::Float) {
        Currency money;
        if (Currency::TryFromDouble(value.AsFloat(), money) && money.ToDouble() != value.AsFloat())
            ValueNotWritten(TValueLoss::NumberRounded);
        return std::nullopt;
    }
    // A decimal its driver holds as text because a double would round it goes to a Double field as the
    // nearest double, counted when that loses a digit of it; one past the doubles' range has none.
    if (type != dbDouble || value.Type() != VarType::String) return std::nullopt;
    const std::string text = value.AsString();
    if (text.find_first_not_of("-0123456789.") != std::string::npos) return std::nullopt;
    double number = 0;
    const std::errc read = std::from_chars(text.data(), text.data() + text.size(), number).ec;
    if (read == std::errc::result_out_of_range) {
        // Too small for a double is as near zero as a double comes; too large has no double at all.
        if (text.find_first_of("123456789") < text.find('.')) return TValueLoss::OutOfRange;
        number = text.front() == '-' ? -0.0 : 0.0;
    } else if (read != std::errc{}) {
        return std::nullopt;
    }
    if (!DoubleKeepsDecimalText(text, number)) ValueNotWritten(TValueLoss::NumberRounded);
    value = Value(number);
    return std::nullopt;
}

void TDBExportToAccess::ConvertCellText(TSMECell& cell) const {
    TDBExportToADODOA::ConvertCellText(cell);
    // Jet keeps its texts in UTF-16, where a malformed sequence can only become U+FFFD: a character the
    // value never held.
    if (cell.Binary || IsValidUtf8(cell.Text)) return;
    cell.Text = ToValidUtf8(cell.Text);
    cell.CharactersLost = true;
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

void TDBExportToAccess::PostRow() {
    try {
        Recordset().Update(1, false);
    } catch (const std::exception& e) {
        throw Exception(AtCurrentRow(e.what()));
    }
}

void TDBExportToAccess::CancelRow() { Recordset().CancelUpdate(); }

void TDBExportToAccess::Finish() {
    // Finish puts the run's file under its name or discards it; only then may another run read the file.
    struct Unlock {
        std::unique_ptr<TDatabaseFileLock>& lock;
        ~Unlock() { lock.reset(); }
    } unlock{lock_};
    TDBExportToADODOA::Finish();
}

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

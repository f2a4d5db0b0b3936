/*
 * Implements the DAO interfaces on top of the Jet file writer. An engine opens or creates a
 * TJetDatabase and hands it to a database object, which resolves table names, turns table
 * definitions into Jet columns and opens recordsets. A recordset collects one row at a time, from
 * AddNew through SetFieldValue to Update, converting each value to its column's type before the
 * appender gets the row. The database object and its recordsets share one TJetDAOFile, so closing
 * the database closes the recordsets first, and later calls that need the file or an appender
 * raise EJetError.
 */
#include "export/db/JetDAOEngine.h"

#include "rtl/DecimalDigits.h"
#include "rtl/Files.h"
#include "rtl/StrToNumber.h"
#include "rtl/StringUtils.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmar {

namespace {

// CreateDatabase options that choose the file's format.
constexpr int dbVersion30 = 32;
constexpr int dbVersion40 = 64;

// Enough characters for every 64-bit integer with its sign.
constexpr int BigIntTextSize = 20;
constexpr int MaxTextSize = 255;

// The value of key in a DAO connect or locale text (";KEY=value;..."); none when the key is missing.
std::optional<std::string> ConnectValue(const std::string& text, const std::string& key) {
    // Parts without an equals sign, such as the empty one before a leading semicolon, are skipped.
    // For key CP, ";LANGID=0x0409;CP=1252" yields "1252". The first match wins, and its value
    // comes back untrimmed, so blanks in a password survive.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        const std::size_t equals = part.find('=');
        if (equals != std::string::npos && SameText(Trim(part.substr(0, equals)), key)) return part.substr(equals + 1);
        start = end + 1;
    }
    return std::nullopt;
}

// A locale without a CP entry means code page 1252, but an entry that is not a positive number
// raises an error instead of falling back to it.
int LocaleCodePage(const std::string& locale) {
    const std::optional<std::string> text = ConnectValue(locale, "CP");
    if (!text) return 1252;
    std::int32_t codePage = 0;
    if (!TryStrToInt(Trim(*text), codePage) || codePage <= 0)
        throw EJetError("The locale " + locale + " names no valid code page");
    return codePage;
}

// Byte, single and decimal fields are refused in a new table, although DAOFieldType can answer
// those types for the columns of a table already in the file.
TJetColumn JetColumn(const TDAOField& field, TJetFormat format) {
    TJetColumn column;
    column.Name = field.Name;
    column.Required = field.Required;
    // A size outside 1 to 255 becomes 255, so both 0 and 300 give 255. Only text and binary
    // columns use it.
    const int size = field.Size >= 1 && field.Size <= MaxTextSize ? field.Size : MaxTextSize;
    switch (field.Type) {
    case dbBoolean: column.Type = TJetType::Boolean; break;
    case dbInteger: column.Type = TJetType::Integer; break;
    case dbLong: column.Type = TJetType::Long; break;
    case dbCurrency: column.Type = TJetType::Currency; break;
    case dbDouble: column.Type = TJetType::Double; break;
    case dbDate: column.Type = TJetType::DateTime; break;
    case dbBinary:
        column.Type = TJetType::Binary;
        column.Size = size;
        break;
    case dbText:
        column.Type = TJetType::Text;
        column.Size = size;
        break;
    case dbLongBinary: column.Type = TJetType::LongBinary; break;
    case dbMemo: column.Type = TJetType::Memo; break;
    case dbGUID: column.Type = TJetType::GUID; break;
    case dbBigInt:
        // Jet has no 64-bit integer: a decimal of 19 digits holds every one, and Jet 3, without decimals,
        // keeps the digits as text.
        if (format == TJetFormat::Jet4) {
            // The largest value, 9223372036854775807, has exactly 19 digits. Because the column no
            // longer records that it was a 64-bit integer, FieldType later answers dbDecimal for
            // it, or dbText in a Jet 3 file.
            column.Type = TJetType::Decimal;
            column.Precision = 19;
        } else {
            column.Type = TJetType::Text;
            column.Size = BigIntTextSize;
        }
        break;
    default:
        throw EJetError("The field " + field.Name + " has an invalid data type (" + std::to_string(field.Type) + ")");
    }
    return column;
}

// The DAO field type of a column, as Fields(index).Type answers it.
int DAOFieldType(TJetType type) {
    switch (type) {
    case TJetType::Boolean: return dbBoolean;
    case TJetType::Byte: return dbByte;
    case TJetType::Integer: return dbInteger;
    case TJetType::Long: return dbLong;
    case TJetType::Currency: return dbCurrency;
    case TJetType::Single: return dbSingle;
    case TJetType::Double: return dbDouble;
    case TJetType::DateTime: return dbDate;
    case TJetType::Binary: return dbBinary;
    case TJetType::Text: return dbText;
    case TJetType::LongBinary: return dbLongBinary;
    case TJetType::Memo: return dbMemo;
    case TJetType::GUID: return dbGUID;
    case TJetType::Decimal: return dbDecimal;
    }
    return dbText;
}

// The exact decimal text of the digits ("-12.345"), as the appender takes it for a decimal column; the
// appender refuses what the column's precision and scale do not hold.
std::string DecimalText(const DecimalDigits& number) {
    // Exponent counts the digits before the point: digits 12345 with exponent 2 leave 3 decimals,
    // giving "12.345". Digits 12 with exponent 4 give a negative difference, which is raised to 0
    // so that no point is written.
    const int decimals = std::max(0, static_cast<int>(number.Digits.size()) - number.Exponent);
    const std::string integer = number.IntegerText();
    return number.Sign() + (integer.empty() ? "0" : integer) +
           (decimals > 0 ? "." + number.FractionText(decimals) : "");
}

// A value as the appender takes it for a column's type; texts are read with the engine's conversions.
Value ColumnValue(const TJetColumn& column, const Value& value) {
    // Empty and null values both become Null, whatever the column's type. Whether the column is
    // required is not checked here.
    if (value.IsEmptyOrNull()) return Value::Null();
    switch (column.Type) {
    case TJetType::Boolean: return Value(value.AsBoolean());
    case TJetType::Byte:
    case TJetType::Integer:
    // The three integer types share the 64-bit form; nothing here checks that the number fits the
    // narrower column.
    case TJetType::Long: return Value(value.AsLargeInt());
    case TJetType::Currency: return Value(value.AsCurrency());
    case TJetType::Single:
    case TJetType::Double: return Value(value.AsFloat());
    case TJetType::DateTime: return Value::FromDateTime(value.AsDateTime());
    case TJetType::Decimal:
        switch (value.Type()) {
        case VarType::String: return Value(Trim(value.AsString()));
        case VarType::Currency: {
            const std::int64_t scaled = value.AsCurrency().Scaled;
            // Negating the smallest 64-bit integer as a signed number would overflow, so the
            // magnitude is formed in unsigned arithmetic: -5 inverts to 4, and adding 1 gives 5.
            // The scaled number carries four decimals, so 125000 stands for 12.5.
            const std::uint64_t magnitude =
                scaled < 0 ? ~static_cast<std::uint64_t>(scaled) + 1 : static_cast<std::uint64_t>(scaled);
            return Value(DecimalText(DecimalDigits::FromScaled(magnitude, scaled < 0, 4)));
        }
        case VarType::Float: {
            const double number = value.AsFloat();
            // Infinities and NaN have no decimal digits. SetFieldValue catches this short message
            // and adds the value and the field name to it.
            if (!std::isfinite(number)) throw EJetError("not a finite number");
            return Value(DecimalText(DecimalDigits::FromDouble(number)));
        }
        default: return Value(value.AsLargeInt());
        }
    case TJetType::Binary:
    case TJetType::LongBinary: return Value::FromBytes(value.AsBytes());
    case TJetType::Text:
    case TJetType::Memo:
    case TJetType::GUID: return Value(value.Type() == VarType::Bytes ? value.AsBytes() : value.AsString());
    }
    return value;
}

class TJetDAORecordset;

// What a database shares with its recordsets: the open file, and the recordsets appending to it, which
// closing the database closes first.
struct TJetDAOFile {
    std::unique_ptr<TJetDatabase> Database;
    // These pointers do not own the recordsets. Each recordset adds itself when constructed and
    // removes itself when destroyed, so it must stay at one address for its whole life.
    std::vector<TJetDAORecordset*> Recordsets;

    TJetDatabase& Open() const {
        if (!Database) throw EJetError("The database is closed");
        return *Database;
    }
};

// Appends rows to one table. The columns are fixed when the recordset opens, and a field index is
// a position in that list. Holding the shared file keeps the list of recordsets alive even when
// the database object is destroyed first.
class TJetDAORecordset : public TDAORecordset {
public:
    TJetDAORecordset(std::shared_ptr<TJetDAOFile> file, std::vector<TJetColumn> columns,
                     std::unique_ptr<TJetTableAppender> appender)
        : file_(std::move(file)), columns_(std::move(columns)), appender_(std::move(appender)) {
        file_->Recordsets.push_back(this);
    }
    ~TJetDAORecordset() override {
        // Leaving the list comes first, so that the database can never reach a recordset that is
        // being destroyed.
        std::erase(file_->Recordsets, this);
        try {
            Close();
        } catch (const std::exception&) {
            // A recordset dropped without Close loses nothing it could report.
        }
    }

    void AddNew() override {
        // Called only for its check: a closed recordset raises here, before any row is begun.
        Appender();
        // Fields that are not set before Update stay Null. A second AddNew without Update discards
        // the values set so far.
        row_.assign(columns_.size(), Value::Null());
        editing_ = true;
    }

    void SetFieldValue(int index, const Value& value) override {
        if (!editing_) throw EJetError("A field value is set without AddNew");
        const TJetColumn& column = Column(index);
        try {
            // When the conversion fails, the field keeps its previous value and the row stays
            // open, so the caller can set the field again or call CancelUpdate.
            row_[static_cast<std::size_t>(index)] = ColumnValue(column, value);
        } catch (const Exception& e) {
            throw EJetError("The value " + value.AsString() + " does not fit the field " + column.Name + ": " +
                            e.Message());
        }
    }

    int FieldType(int index) override { return DAOFieldType(Column(index).Type); }

    int FieldSize(int index) override {
        const TJetColumn& column = Column(index);
        return column.Type == TJetType::Text || column.Type == TJetType::Binary ? column.Size : 0;
    }

    bool FieldRequired(int index) override { return Column(index).Required; }

    void Update(int, bool) override {
        if (!editing_) throw EJetError("Update without AddNew");
        // Cleared before the append, so a row the appender refuses is no longer pending and the
        // next one has to start with AddNew. Both parameters are ignored.
        editing_ = false;
        Appender().Append(row_);
    }

    void CancelUpdate() override { editing_ = false; }

    void Close() override {
        editing_ = false;
        // Taking the appender out first leaves the recordset closed even if closing it throws, and
        // makes a second Close, such as the destructor's, do nothing.
        std::unique_ptr<TJetTableAppender> appender = std::move(appender_);
        if (appender) appender->Close();
    }

private:
    TJetTableAppender& Appender() {
        if (!appender_) throw EJetError("The recordset is closed");
        return *appender_;
    }

    const TJetColumn& Column(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= columns_.size())
            throw EJetError("The recordset has no field " + std::to_string(index));
        return columns_[static_cast<std::size_t>(index)];
    }

    std::shared_ptr<TJetDAOFile> file_;
    std::vector<TJetColumn> columns_;
    std::unique_ptr<TJetTableAppender> appender_;
    std::vector<Value> row_;
    bool editing_ = false;
};

class TJetDAODatabase : public TDAODatabase {
public:
    explicit TJetDAODatabase(std::unique_ptr<TJetDatabase> database) : file_(std::make_shared<TJetDAOFile>()) {
        file_->Database = std::move(database);
    }
    ~TJetDAODatabase() override {
        try {
            Close();
        } catch (const std::exception&) {
            // As the file's own destructor: an unclosed database loses nothing it could report.
        }
    }

    int TableDefCount() override { return static_cast<int>(file_->Open().TableNames().size()); }

    std::string TableDefName(int index) override {
        // The names are read afresh on each call, so an index is good only until a table is
        // created or deleted.
        const std::vector<std::string> names = file_->Open().TableNames();
        if (index < 0 || static_cast<std::size_t>(index) >= names.size())
            throw EJetError("The database has no table definition " + std::to_string(index));
        return names[static_cast<std::size_t>(index)];
    }

    void DeleteTableDef(const std::string& name) override { file_->Open().DeleteTable(TableName(name)); }

    // Only fills in a description; the file is not touched until AppendTableDef receives it with
    // its fields added.
    TDAOTableDef CreateTableDef(const std::string& name, int attributes, const std::string& sourceTableName,
                                const std::string& connect) override {
        return {name, attributes, sourceTableName, connect, {}};
    }

    void AppendTableDef(const TDAOTableDef& tableDef) override {
        TJetDatabase& database = file_->Open();
        if (tableDef.Attributes != 0 || !tableDef.SourceTableName.empty() || !tableDef.Connect.empty())
            throw EJetError("The table " + tableDef.Name +
                            " cannot be created: linked and system tables are not written");
        if (tableDef.Fields.empty()) throw EJetError("The table " + tableDef.Name + " has no fields");
        if (ExistingTable(tableDef.Name)) throw EJetError("The table " + tableDef.Name + " already exists");
        std::vector<TJetColumn> columns;
        // Every field is converted before CreateTable runs, so an unsupported type raises an error
        // while the file is still unchanged.
        for (const TDAOField& field : tableDef.Fields) columns.push_back(JetColumn(field, database.Format()));
        database.CreateTable(tableDef.Name, columns);
    }

    // The three numeric arguments are ignored: whatever type or options are asked for, the
    // recordset can only append.
    std::unique_ptr<TDAORecordset> OpenRecordset(const std::string& name, int, int, int) override {
        TJetDatabase& database = file_->Open();
        const std::string table = TableName(name);
        return std::make_unique<TJetDAORecordset>(file_, database.Columns(table), database.OpenAppender(table));
    }

    void Close() override {
        // With the database moved out, Open raises from here on and a second Close returns at
        // once. The local pointer keeps the database alive while the recordsets close their
        // appenders, which has to happen before the database itself closes.
        std::unique_ptr<TJetDatabase> database = std::move(file_->Database);
        if (!database) return;
        const std::vector<TJetDAORecordset*> recordsets = file_->Recordsets;
        for (TJetDAORecordset* recordset : recordsets) recordset->Close();
        database->Close();
    }

private:
    // Table names compare ignoring case, as DAO's collections do.
    std::optional<std::string> ExistingTable(const std::string& name) const {
        // The answer is the spelling stored in the file, not the caller's, so later calls to
        // TJetDatabase use a name it listed itself.
        for (const std::string& table : file_->Open().TableNames())
            if (AnsiSameText(table, name)) return table;
        return std::nullopt;
    }
    std::string TableName(const std::string& name) const {
        std::optional<std::string> table = ExistingTable(name);
        if (!table) throw EJetError("The database has no table " + name);
        return *table;
    }

    std::shared_ptr<TJetDAOFile> file_;
};

class TJetDAOEngine : public TDAOEngine {
public:
    explicit TJetDAOEngine(TJetFormat format) : format_(format) {}

    std::unique_ptr<TDAODatabase> OpenDatabase(const std::string& name, const std::string& connect) override {
        std::unique_ptr<TJetDatabase> database =
            TJetDatabase::Open(name, ConnectValue(connect, "PWD").value_or(std::string()));
        // The format is known only once the file is open. Throwing here releases the database
        // through its local pointer.
        if (format_ == TJetFormat::Jet3 && database->Format() == TJetFormat::Jet4)
            throw EJetError("The file " + name + " is an Access 2000 database, which the Access 97 engine cannot open");
        return std::make_unique<TJetDAODatabase>(std::move(database));
    }

    std::unique_ptr<TDAODatabase> CreateDatabase(const std::string& name, const std::string& locale,
                                                 int options) override {
        if (FileExists(name)) throw EJetError("The database " + name + " already exists");
        // An unknown option bit is refused rather than silently ignored.
        if ((options & ~(dbVersion30 | dbVersion40)) != 0)
            throw EJetError("The database options " + std::to_string(options) + " are not supported");
        TJetFormat format = format_;
        // Without a version option the engine's own format is used. A Jet 4 engine given 32 makes
        // a Jet 3 file; given both bits, 96, it makes a Jet 4 file because that test comes last.
        if (options & dbVersion30) format = TJetFormat::Jet3;
        if (options & dbVersion40) {
            if (format_ == TJetFormat::Jet3)
                throw EJetError("The Access 97 engine cannot create Access 2000 databases");
            format = TJetFormat::Jet4;
        }
        // The code page is worked out before Create is entered, so a bad locale raises an error
        // without leaving a new file behind.
        return std::make_unique<TJetDAODatabase>(TJetDatabase::Create(name, format, LocaleCodePage(locale)));
    }

private:
    TJetFormat format_;
};

} // namespace

std::unique_ptr<TDAOEngine> CreateJetDAOEngine(TJetFormat format) { return std::make_unique<TJetDAOEngine>(format); }

} // namespace velmar

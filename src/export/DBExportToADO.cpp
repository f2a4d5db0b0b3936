#include "export/DBExportToADO.h"

#include "data/Field.h"
#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "drivers/OdbcDriver.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace velmar {

namespace {

// Wider texts go into the long-text type: most servers cap their sized text types at this width or not far
// above it.
constexpr int MaxSizedTextWidth = 255;

bool IsSelectText(const std::string& tableName) { return UpperCase(tableName.substr(0, 7)) == "SELECT "; }

} // namespace

TDBExportToADO::TDBExportToADO() { SetTableType(teADO); }

TDBExportToADO::~TDBExportToADO() = default;

std::string TDBExportToADO::ADOTypeOfField(TFieldType fieldType, int width, int precision, bool required) {
    std::string type;
    switch (fieldType) {
    case ftString: case ftWideString:
        type = width > 0 && width <= MaxSizedTextWidth ? "VARCHAR(" + std::to_string(width) + ")" : "TEXT";
        break;
    case ftSmallint: case ftInteger: case ftWord: case ftBoolean: type = "INTEGER"; break;
    case ftLargeint: type = "BIGINT"; break;
    case ftFloat: case ftBCD:
        type = precision != 0 ? "DECIMAL(" + std::to_string(width) + "," + std::to_string(precision) + ")" : "NUMBER";
        break;
    case ftCurrency: type = "MONEY"; break;
    case ftDate: type = "DATE"; break;
    case ftTime: type = "TIME"; break;
    case ftDateTime: type = "DATETIME"; break;
    case ftAutoInc: type = "IDENTITY"; break;
    case ftBlob: type = "BLOB"; break;
    case ftMemo: case ftFmtMemo: type = "TEXT"; break;
    case ftGraphic: type = "IMAGE"; break;
    default: type = "#UNKNOWN#"; break;
    }
    return type + (required ? " NOT NULL" : " NULL");
}

std::string TDBExportToADO::QuoteName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

TADOConnection& TDBExportToADO::Connection() {
    if (!connection_) throw EDatabaseError("Connection is closed");
    return *connection_;
}

void TDBExportToADO::OpenTarget() {
    // No ADO objects run outside this program, so attaching to a running one always ends in creating one.
    connection_ = std::make_unique<TADOConnection>();
    connection_->SetLoginPrompt(false);
}

void TDBExportToADO::OpenDatabaseFile(const std::string& fileName) {
    targetName_ = TableName;
    TADOConnection& connection = Connection();
    connection.SetConnectionString(OdbcConnectionString(fileName, UserName, Password));
    connection.Open();
}

bool TDBExportToADO::TableExists(const std::string& tableName) {
    // A statement's rows cannot take new ones here; without this check it would become a table's name.
    if (IsSelectText(tableName))
        throw EDatabaseError("Rows can only be appended to a table, not to the rows of a SELECT statement");
    TADODataSet tables;
    Connection().OpenSchema(siTables, {}, tables);
    TField* name = tables.FieldByName("TABLE_NAME");
    TField* type = tables.FieldByName("TABLE_TYPE");
    bool exists = false;
    for (tables.First(); !exists && !tables.Eof(); tables.Next()) {
        const std::string kind = type->AsString();
        exists = SameText(name->AsString(), tableName) && (kind == "TABLE" || kind == "VIEW" || kind == "SYSTEM TABLE");
        // The statements quote the name, so they must spell it as the data source does.
        if (exists) targetName_ = name->AsString();
    }
    tables.Close();
    return exists;
}

void TDBExportToADO::FieldValueText(TField* field, std::string& text) {
    // A binary value goes in as its bytes, not as the text that shows them.
    if (field && !field->IsNull() && IsBlobField(field) && field->DataType() != ftMemo) text = field->AsBytes();
    else TDBExportToADODOA::FieldValueText(field, text);
}

TFieldType TDBExportToADO::TargetFieldType(const TSMEColumn& column) {
    if (Options.Contains(soFieldMask)) return ftString;
    if (column.ColumnKind == ckField)
        if (const TField* field = Engine()->FieldOfColumn(&column)) return field->DataType();
    return FieldTypeOfCellType(column.DataType);
}

void TDBExportToADO::CreateTableFields() {
    TSMECustomDataEngine& engine = *Engine();
    std::string list;
    for (int k = 0; k < VisibleColumnCount; ++k) {
        const TSMEColumn& column = VisibleColumn(k);
        list += " " + QuoteName(TargetColumnName(column)) + " " +
                ADOTypeOfField(TargetFieldType(column), column.Width, column.Precision, engine.IsFieldRequired(column)) +
                ", ";
    }
    if (list.empty()) return;
    list.resize(list.size() - 2);
    TADOQuery create(&Connection());
    create.SetSQL("CREATE TABLE " + QuoteName(TableName) + " (" + list + ");");
    create.ExecSQL();
}

void TDBExportToADO::OpenTable() {
    TADOConnection& connection = Connection();
    // The n-th value goes into the table's n-th column, whatever its name.
    TADOQuery columns(&connection);
    columns.SetSQL("SELECT * FROM " + QuoteName(targetName_) + " WHERE 1 = 0");
    columns.Open();
    if (columns.FieldCount() < VisibleColumnCount)
        throw EDatabaseError(Format("The table %s has %d columns, fewer than the %d exported",
                                    {targetName_, columns.FieldCount(), VisibleColumnCount}));
    std::string names, markers;
    types_.clear();
    for (int k = 0; k < VisibleColumnCount; ++k) {
        names += (k ? ", " : "") + QuoteName(columns.Fields()[k]->FieldName());
        markers += (k ? ", :p" : ":p") + std::to_string(k);
        types_.push_back(TargetFieldType(VisibleColumn(k)));
    }
    columns.Close();
    insert_ = std::make_unique<TADOQuery>(&connection);
    insert_->SetSQL("INSERT INTO " + QuoteName(targetName_) + " (" + names + ") VALUES (" + markers + ")");
}

void TDBExportToADO::AppendRow() {
    row_.assign(static_cast<std::size_t>(VisibleColumnCount), Value::Null());
    rowPending_ = true;
}

void TDBExportToADO::SetFieldValue(int index, TField* field, const std::string& text) {
    Value& value = row_.at(static_cast<std::size_t>(index));
    if (text.empty()) {
        value = Value::Null();
        return;
    }
    if (HoldsBytes(VisibleColumn(index), field)) {
        value = Value::FromBytes(text);
        return;
    }
    // The text becomes a value of the column's type, read in the run's formats as it was written in them.
    const Value t(text);
    switch (types_[static_cast<std::size_t>(index)]) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: value = Value(t.AsLargeInt()); break;
    case ftBoolean: value = Value(std::int64_t{t.AsBoolean() ? 1 : 0}); break;
    case ftFloat: case ftBCD: value = Value(t.AsFloat()); break;
    case ftCurrency: value = Value(t.AsCurrency()); break;
    case ftDate: case ftDateTime: value = Value::FromDateTime(t.AsDateTime()); break;
    // A time of day goes as text: some drivers cut the seconds off a time bound as a time stamp.
    case ftTime: value = Value(FormatDateTime("hh:nn:ss.zzz", t.AsDateTime())); break;
    default: value = t; break;
    }
}

void TDBExportToADO::PostRow() {
    if (!rowPending_) return;
    rowPending_ = false;
    TParams& params = insert_->Parameters();
    for (int k = 0; k < VisibleColumnCount; ++k) {
        TParam& param = params.ParamByName("p" + std::to_string(k));
        param.SetValue(row_[static_cast<std::size_t>(k)]);
        param.SetDataType(types_[static_cast<std::size_t>(k)]);
    }
    insert_->ExecSQL();
}

void TDBExportToADO::CloseTarget() {
    insert_.reset();
    rowPending_ = false;
    if (std::unique_ptr<TADOConnection> connection = std::move(connection_)) connection->Close();
}

} // namespace velmar

#include "export/db/DBExportToADO.h"

#include "data/Field.h"
#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "drivers/OdbcDriver.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace velmar {

namespace {

// Wider texts go into the long-text type: most servers cap their sized text types at this width or not far
// above it.
constexpr int MaxSizedTextWidth = 255;

bool IsSelectText(const std::string& tableName) { return UpperCase(tableName.substr(0, 7)) == "SELECT "; }

// A column type of the created table: its name, the parameters that may follow it (the first `written` of them
// follow this name) and the ODBC types, closest first, whose names a data source without this one uses.
struct ColumnType {
    std::string name;
    std::vector<int> parameters;
    std::size_t written = 0;
    std::vector<int> odbcTypes;
};

ColumnType ColumnTypeOfField(TFieldType fieldType, int width, int precision) {
    switch (fieldType) {
    case ftString: case ftWideString:
        if (width > 0 && width <= MaxSizedTextWidth) return {"VARCHAR", {width}, 1, {SQL_VARCHAR, SQL_WVARCHAR}};
        return {"TEXT", {}, 0, {SQL_LONGVARCHAR, SQL_WLONGVARCHAR}};
    case ftSmallint: case ftInteger: case ftWord: case ftBoolean: return {"INTEGER", {}, 0, {SQL_INTEGER}};
    case ftLargeint: return {"BIGINT", {}, 0, {SQL_BIGINT}};
    case ftFloat: case ftBCD:
        if (precision != 0) return {"DECIMAL", {width, precision}, 2, {SQL_DECIMAL, SQL_NUMERIC}};
        return {"NUMBER", {}, 0, {SQL_DOUBLE, SQL_FLOAT}};
    // A currency value is a 64-bit count of ten-thousandths: 19 digits with 4 places hold every one.
    case ftCurrency: return {"MONEY", {19, 4}, 0, {SQL_DECIMAL, SQL_NUMERIC}};
    case ftDate: return {"DATE", {}, 0, {SQL_TYPE_DATE}};
    case ftTime: return {"TIME", {}, 0, {SQL_TYPE_TIME}};
    case ftDateTime: return {"DATETIME", {}, 0, {SQL_TYPE_TIMESTAMP}};
    case ftAutoInc: return {"IDENTITY", {}, 0, {SQL_INTEGER}};
    case ftBlob: return {"BLOB", {}, 0, {SQL_LONGVARBINARY, SQL_VARBINARY}};
    case ftMemo: case ftFmtMemo: return {"TEXT", {}, 0, {SQL_LONGVARCHAR, SQL_WLONGVARCHAR}};
    case ftGraphic: return {"IMAGE", {}, 0, {SQL_LONGVARBINARY, SQL_VARBINARY}};
    default: return {"#UNKNOWN#", {}, 0, {}};
    }
}

// A type name followed by the first `count` parameters in parentheses.
std::string Declaration(const std::string& name, const std::vector<int>& parameters, std::size_t count) {
    std::string text = name;
    for (std::size_t k = 0; k < std::min(count, parameters.size()); ++k)
        text += (k ? "," : "(") + std::to_string(parameters[k]);
    return count && !parameters.empty() ? text + ")" : text;
}

} // namespace

TDBExportToADO::TDBExportToADO() { SetTableType(teADO); }

TDBExportToADO::~TDBExportToADO() = default;

std::string TDBExportToADO::ADOTypeOfField(TFieldType fieldType, int width, int precision, bool required) {
    return ADOTypeOfField({}, fieldType, width, precision, required);
}

std::string TDBExportToADO::ADOTypeOfField(const std::vector<TADOTypeName>& targetTypes, TFieldType fieldType,
                                           int width, int precision, bool required) {
    const ColumnType type = ColumnTypeOfField(fieldType, width, precision);
    std::string declaration = Declaration(type.name, type.parameters, type.written);
    const bool known = std::any_of(targetTypes.begin(), targetTypes.end(),
                                   [&](const TADOTypeName& target) { return SameText(target.Name, type.name); });
    if (!known) {
        // The target's own name for the same ODBC type, with as many of the parameters as it takes.
        const TADOTypeName* match = nullptr;
        for (auto odbcType = type.odbcTypes.begin(); !match && odbcType != type.odbcTypes.end(); ++odbcType)
            for (const TADOTypeName& target : targetTypes)
                if (target.DataType == *odbcType) {
                    match = &target;
                    break;
                }
        if (match) {
            const std::string params = Trim(match->CreateParams);
            const std::size_t taken = params.empty() ? 0 : 1 + std::count(params.begin(), params.end(), ',');
            declaration = Declaration(match->Name, type.parameters, taken);
        }
    }
    return declaration + (required ? " NOT NULL" : " NULL");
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
    const std::vector<TADOTypeName> targetTypes = Connection().GetTypeNames();
    std::string list;
    for (int k = 0; k < VisibleColumnCount; ++k) {
        const TSMEColumn& column = VisibleColumn(k);
        list += " " + QuoteName(TargetColumnName(column)) + " " +
                ADOTypeOfField(targetTypes, TargetFieldType(column), column.Width, column.Precision,
                               engine.IsFieldRequired(column)) +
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

void TDBExportToADO::SetFieldValue(int index, const TSMECell& cell) {
    Value& value = row_.at(static_cast<std::size_t>(index));
    if (cell.Text.empty()) {
        value = Value::Null();
        return;
    }
    if (HoldsBytes(VisibleColumn(index), cell.Field)) {
        value = Value::FromBytes(cell.Text);
        return;
    }
    const TFieldType type = types_[static_cast<std::size_t>(index)];
    if (!cell.WritesText()) {
        value = TargetValue(cell.Value(), type, cell.Text);
        return;
    }
    // An edited text is read in the run's formats, as the texts of the run are written in them.
    const FormatSettings& fs = RunFormats();
    switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint:
        value = Value(StrToInt64(cell.Text));
        break;
    case ftFloat: case ftBCD: case ftCurrency: value = TargetValue(Value(StrToFloat(cell.Text, fs)), type, cell.Text); break;
    case ftDate: case ftDateTime: case ftTime:
        value = TargetValue(Value::FromDateTime(StrToDateTime(cell.Text, fs)), type, cell.Text);
        break;
    default: value = TargetValue(Value(cell.Text), type, cell.Text); break;
    }
}

Value TDBExportToADO::TargetValue(const Value& source, TFieldType type, const std::string& text) {
    switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: return Value(source.AsLargeInt());
    case ftBoolean: return Value(std::int64_t{source.AsBoolean() ? 1 : 0});
    case ftFloat: case ftBCD: return Value(source.AsFloat());
    case ftCurrency: return Value(source.AsCurrency());
    case ftDate: case ftDateTime: return Value::FromDateTime(source.AsDateTime());
    // A time of day goes as text: some drivers cut the seconds off a time bound as a time stamp.
    case ftTime: return Value(FormatDateTime("hh:nn:ss.zzz", source.AsDateTime()));
    default: return Value(text);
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

#include "export/db/DBExportToADO.h"

#include "data/Field.h"
#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "drivers/OdbcDriver.h"
#include "export/QualifiedNames.h"
#include "export/SQLNames.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cmath>

namespace velmar {

namespace {

// Wider texts go into the long-text type: most servers cap their sized text
// types at this width or not far above it.
constexpr int MaxSizedTextWidth = 255;

bool IsSelectText(const std::string& tableName) { return UpperCase(tableName.substr(0, 7)) == "SELECT "; }

// Whether a column of the table holds an empty text apart from Null.
bool TakesEmptyText(const TField& column) {
    return IsStringField(&column) && !IsBinaryField(&column) && column.DataType() != ftGuid;
}

// A column type of the created table: its name, the parameters that may follow
// it (the first `written` of them follow this name) and the ODBC types, closest
// first, whose names a data source without this one uses.
struct ColumnType {
    std::string name;
    std::vector<int> parameters;
    std::size_t written = 0;
    std::vector<int> odbcTypes;
};

ColumnType ColumnTypeOfField(TFieldType fieldType, int width, int precision) {
    switch (fieldType) {
    case ftString:
    case ftWideString:
        if (width > 0 && width <= MaxSizedTextWidth) return {"VARCHAR", {width}, 1, {SQL_VARCHAR, SQL_WVARCHAR}};
        return {"TEXT", {}, 0, {SQL_LONGVARCHAR, SQL_WLONGVARCHAR}};
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean: return {"INTEGER", {}, 0, {SQL_INTEGER}};
    case ftLargeint: return {"BIGINT", {}, 0, {SQL_BIGINT}};
    case ftFloat:
    case ftBCD:
        if (precision != 0) return {"DECIMAL", {width, precision}, 2, {SQL_DECIMAL, SQL_NUMERIC}};
        return {"NUMBER", {}, 0, {SQL_DOUBLE, SQL_FLOAT}};
    // A currency value is a 64-bit count of ten-thousandths: 19 digits with 4
    // places hold every one.
    case ftCurrency: return {"MONEY", {19, 4}, 0, {SQL_DECIMAL, SQL_NUMERIC}};
    case ftDate: return {"DATE", {}, 0, {SQL_TYPE_DATE}};
    case ftTime: return {"TIME", {}, 0, {SQL_TYPE_TIME}};
    case ftDateTime: return {"DATETIME", {}, 0, {SQL_TYPE_TIMESTAMP}};
    case ftAutoInc: return {"IDENTITY", {}, 0, {SQL_INTEGER}};
    case ftBlob: return {"BLOB", {}, 0, {SQL_LONGVARBINARY, SQL_VARBINARY}};
    case ftMemo:
    case ftFmtMemo: return {"TEXT", {}, 0, {SQL_LONGVARCHAR, SQL_WLONGVARCHAR}};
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
        // The target's own name for the same ODBC type, with as many of the
        // parameters as it takes.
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

TADOConnection& TDBExportToADO::Connection() {
    if (!connection_) throw EDatabaseError("Connection is closed");
    return *connection_;
}

void TDBExportToADO::OpenTarget() {
    selectTarget_.reset();
    // No ADO objects run outside this program, so attaching to a running one
    // always ends in creating one.
    connection_ = std::make_unique<TADOConnection>();
    connection_->SetLoginPrompt(false);
}

void TDBExportToADO::OpenDatabaseFile(const std::string& fileName) {
    TADOConnection& connection = Connection();
    connection.SetConnectionString(OdbcConnectionString(fileName, UserName, Password));
    connection.Open();
}

bool TDBExportToADO::TableExists(const std::string& tableName) {
    if (!IsSelectText(tableName)) return FindTable(tableName);
    // A statement's rows take new ones only as the rows of the one table it
    // reads; that table must exist, as nothing says what a new one would hold.
    selectTarget_ = ReadSelectTarget(tableName);
    if (!FindTable(selectTarget_->TableName))
        RefuseSelectTarget("reads the table " + selectTarget_->TableName + ", which does not exist");
    return true;
}

bool TDBExportToADO::FindTable(const std::string& tableName) {
    targetName_ = QuoteSQLTableName(tableName, true);
    const std::vector<std::string> parts = SplitQualifiedName(tableName);
    const std::string& tablePart = parts.back();
    const std::string* schemaPart = parts.size() > 1 ? &parts[parts.size() - 2] : nullptr;
    // A quoted part names exactly; a plain one in any case, as servers fold plain
    // names to their own case.
    auto names = [](const std::string& part, const std::string& catalogName) {
        return IsQuotedNamePart(part) ? UnquotedNamePart(part) == catalogName : SameText(part, catalogName);
    };
    TADODataSet tables;
    Connection().OpenSchema(siTables, {}, tables);
    TField* schema = tables.FieldByName("TABLE_SCHEMA");
    TField* name = tables.FieldByName("TABLE_NAME");
    TField* type = tables.FieldByName("TABLE_TYPE");
    bool exists = false;
    for (tables.First(); !exists && !tables.Eof(); tables.Next()) {
        const std::string kind = type->AsString();
        const std::string schemaName = schema->AsString();
        // A data source without schemas has every table in the one a qualified name
        // gives.
        exists = names(tablePart, name->AsString()) &&
                 (!schemaPart || schemaName.empty() || names(*schemaPart, schemaName)) &&
                 (kind == "TABLE" || kind == "VIEW" || kind == "SYSTEM TABLE");
        // The statements quote the name, so they must spell it as the data source
        // does.
        if (exists)
            targetName_ =
                (schemaPart && !schemaName.empty() ? QuoteSQLIdentifier(schemaName, true) + "." : std::string()) +
                QuoteSQLIdentifier(name->AsString(), true);
    }
    tables.Close();
    return exists;
}

TFieldType TDBExportToADO::TargetFieldType(const TSMEColumn& column) {
    if (Options.Contains(soFieldMask)) return ftString;
    if (column.ColumnKind == ckField)
        if (const TField* field = Engine()->FieldOfColumn(&column)) return field->DataType();
    return FieldTypeOfCellType(column.DataType);
}

void TDBExportToADO::CreateTableFields(const std::string& tableName) {
    (void)tableName;
    TSMECustomDataEngine& engine = *Engine();
    const std::vector<TADOTypeName> targetTypes = Connection().GetTypeNames();
    std::string list;
    for (int k = 0; k < VisibleColumnCount; ++k) {
        const TSMEColumn& column = VisibleColumn(k);
        list += " " + QuoteSQLIdentifier(ColumnName(column), true) + " " +
                ADOTypeOfField(targetTypes, TargetFieldType(column), column.Width, column.Precision,
                               engine.IsFieldRequired(column)) +
                ", ";
    }
    if (list.empty()) return;
    list.resize(list.size() - 2);
    TADOQuery create(&Connection());
    create.SetSQL("CREATE TABLE " + targetName_ + " (" + list + ");");
    create.ExecSQL();
}

void TDBExportToADO::OpenTable(const std::string& tableName) {
    TADOConnection& connection = Connection();
    // The n-th value goes into the table's n-th column, whatever its name.
    TADOQuery columns(&connection);
    columns.SetSQL("SELECT * FROM " + targetName_ + " WHERE 1 = 0");
    columns.Open();
    tableName_ = selectTarget_ ? selectTarget_->TableName : tableName;
    const std::vector<const TField*> targets = TargetColumns(columns);
    if (static_cast<int>(targets.size()) < VisibleColumnCount)
        throw EDatabaseError(selectTarget_
                                 ? Format("The statement lists %d columns of the table %s, fewer than "
                                          "the %d exported",
                                          {static_cast<int>(targets.size()), tableName_, VisibleColumnCount})
                                 : Format("The table %s has %d columns, fewer than the %d exported",
                                          {tableName_, static_cast<int>(targets.size()), VisibleColumnCount}));
    std::string names, markers;
    types_.clear();
    takesEmptyText_.clear();
    required_.clear();
    for (int k = 0; k < VisibleColumnCount; ++k) {
        const TField& target = *targets[static_cast<std::size_t>(k)];
        names += (k ? ", " : "") + QuoteSQLIdentifier(target.FieldName(), true);
        markers += (k ? ", :p" : ":p") + std::to_string(k);
        types_.push_back(TargetFieldType(VisibleColumn(k)));
        takesEmptyText_.push_back(TakesEmptyText(target));
        required_.push_back(target.Required());
    }
    columns.Close();
    insert_ = std::make_unique<TADOQuery>(&connection);
    insert_->SetSQL("INSERT INTO " + targetName_ + " (" + names + ") VALUES (" + markers + ")");
    rowsInserted_ = 0;
}

std::vector<const TField*> TDBExportToADO::TargetColumns(const TADOQuery& table) const {
    std::vector<const TField*> all;
    for (int k = 0; k < table.FieldCount(); ++k) all.push_back(table.Fields()[k]);
    if (!selectTarget_) return all;
    std::vector<const TField*> listed;
    for (const TSelectTargetColumn& column : selectTarget_->Columns) {
        if (column.AllColumns) {
            listed.insert(listed.end(), all.begin(), all.end());
            continue;
        }
        // The column spelled exactly, else, for a plain name, in another case.
        auto found = std::find_if(all.begin(), all.end(),
                                  [&](const TField* field) { return field->FieldName() == column.Name; });
        if (found == all.end() && !column.Quoted)
            found = std::find_if(all.begin(), all.end(),
                                 [&](const TField* field) { return SameText(field->FieldName(), column.Name); });
        if (found == all.end())
            RefuseSelectTarget("lists the column " + column.Name + ", which the table " + selectTarget_->TableName +
                               " does not have");
        listed.push_back(*found);
    }
    return listed;
}

void TDBExportToADO::AppendRow() {
    row_.assign(static_cast<std::size_t>(VisibleColumnCount), Value::Null());
    rowPending_ = true;
}

void TDBExportToADO::SetFieldValue(int index, const TSMECell& cell) {
    Value& value = row_.at(static_cast<std::size_t>(index));
    // An empty string stays one where the column holds texts, else it can only
    // be Null, which loses it. Any other empty text (a blank value, a text an
    // event emptied or, under BlankIfZero, a zero) is stored as Null.
    if (cell.Text.empty()) {
        const bool emptyString = (!cell.WritesText() || cell.OtherKind) && cell.Value().Type() == VarType::String;
        value = Value::Null();
        if (emptyString && takesEmptyText_[static_cast<std::size_t>(index)])
            value = Value(std::string());
        else if (emptyString)
            ValueNotWritten(TValueLoss::EmptyAsNull);
        return;
    }
    if (HoldsBytes(VisibleColumn(index), cell.Field)) {
        value = Value::FromBytes(CellBytes(cell));
        return;
    }
    const TFieldType type = types_[static_cast<std::size_t>(index)];
    const bool required = required_[static_cast<std::size_t>(index)];
    if (cell.OtherKind) {
        // A stored value of another kind than its field's goes as its text where the run writes texts; a
        // column of the field's kind holds no value of it.
        if (type == ftString) {
            value = Value(cell.Text);
        } else {
            ValueLeftOut(required, TValueLoss::WrongKind);
            value = Value::Null();
        }
        return;
    }
    if (!cell.WritesText()) {
        // Money past the currency range is counted, not allowed to refuse the whole row.
        if (type == ftCurrency && !FitsCurrency(cell.Value())) {
            ValueLeftOut(required, TValueLoss::OutOfRange);
            value = Value::Null();
            return;
        }
        value = TargetValue(cell.Value(), type, cell.Text);
        return;
    }
    // An edited text is read in the run's formats, as the texts of the run are
    // written in them.
    const FormatSettings& fs = RunFormats();
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: value = Value(StrToInt64(cell.Text)); break;
    case ftFloat:
    case ftBCD: value = Value(StrToFloat(cell.Text, fs)); break;
    case ftCurrency: value = Value(Currency::FromDouble(StrToFloat(cell.Text, fs))); break;
    case ftDate:
    case ftDateTime:
    case ftTime: value = TargetValue(Value::FromDateTime(StrToDateTime(cell.Text, fs)), type, cell.Text); break;
    default: value = Value(cell.Text); break;
    }
}

Value TDBExportToADO::TargetValue(const Value& source, TFieldType type, const std::string& text) {
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return Value(source.AsLargeInt());
    case ftBoolean: return Value(std::int64_t{source.AsBoolean() ? 1 : 0});
    // A decimal held as a currency value keeps its four places; a double would
    // round its nineteenth digit.
    case ftBCD: return source.Type() == VarType::Currency ? Value(source.AsCurrency()) : Value(source.AsFloat());
    case ftFloat: return Value(source.AsFloat());
    case ftCurrency: return Value(source.AsCurrency());
    case ftDate:
    case ftDateTime: return Value::FromDateTime(source.AsDateTime());
    // A time of day goes as text: ODBC's time type has no fraction, and some
    // drivers cut the seconds off a time bound as a time stamp.
    case ftTime: return Value(FormatDateTime("hh:nn:ss.zzz", source.AsDateTime()));
    default: return Value(text);
    }
}

void TDBExportToADO::Insert(const std::vector<Value>& row) {
    TParams& params = insert_->Parameters();
    for (int k = 0; k < VisibleColumnCount; ++k) {
        TParam& param = params.ParamByName("p" + std::to_string(k));
        param.SetValue(row[static_cast<std::size_t>(k)]);
        param.SetDataType(types_[static_cast<std::size_t>(k)]);
    }
    insert_->ExecSQL();
    ++rowsInserted_;
}

void TDBExportToADO::CancelRow() { rowPending_ = false; }

void TDBExportToADO::PostRow() {
    if (!rowPending_) return;
    rowPending_ = false;
    try {
        Insert(row_);
        return;
    } catch (const std::exception& refused) {
        // A column without infinities refuses the row for them: it takes the row
        // with them left empty.
        std::vector<Value> finite = row_;
        int leftOut = 0;
        for (Value& value : finite)
            if (value.Type() == VarType::Float && !std::isfinite(value.AsFloat())) {
                value = Value::Null();
                ++leftOut;
            }
        bool written = false;
        if (leftOut > 0) {
            try {
                Insert(finite);
                written = true;
            } catch (const std::exception&) {
                // The first refusal says why the row could not be written.
            }
        }
        if (!written)
            throw EDatabaseError(
                Format("Row %d could not be written to the table %s (%d rows before it were "
                       "written): %s",
                       {Statistic.RowsWritten + 1, tableName_, rowsInserted_, std::string(refused.what())}));
        for (int k = 0; k < leftOut; ++k) ValueNotWritten(TValueLoss::RowRefused);
    }
}

void TDBExportToADO::CloseTarget() {
    insert_.reset();
    rowPending_ = false;
    if (std::unique_ptr<TADOConnection> connection = std::move(connection_)) connection->Close();
}

} // namespace velmar

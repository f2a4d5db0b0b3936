/*
 * Manages an ODBC connection behind an ADO-style interface and reshapes ODBC catalog results into
 * rowsets with OLE DB column names. OpenSchema selects a builder, which reads the driver's whole
 * result into a RowsetStatement; the dataset then fetches from that as from a statement of the
 * driver. Datasets register with the connection by plain pointer, and closing or destroying the
 * connection goes through that list so that they let go of it first. OpenSchema and GetTypeNames
 * open the connection on demand, whereas Odbc throws while it is closed.
 */
#include "drivers/ADOConnection.h"

#include "drivers/ADODataSet.h"
#include "drivers/OdbcDriver.h"
#include "rtl/Exception.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>

namespace velmar {

namespace {

// Rows made in memory, read as a statement's result.
class RowsetStatement final : public ZStatement {
public:
    explicit RowsetStatement(std::vector<ZColumnInfo> columns) : columns_(std::move(columns)) {}
    std::vector<ZColumnInfo> Describe() override { return columns_; }
    // Parameters are ignored; running the statement only rewinds it to the first row.
    void Execute(const std::vector<ZParamValue>&) override { next_ = 0; }
    bool Fetch(std::vector<Value>& row) override {
        if (next_ >= rows_.size()) return false;
        // The row is copied, not moved out, so the rows are still there after a rewind.
        row = rows_[next_++];
        return true;
    }
    std::int64_t RowsAffected() const override { return 0; }
    // Fetch stops at the end, so next_ never passes the row count and the unsigned subtraction
    // cannot wrap. With three rows and one fetched it gives 2.
    std::int64_t RowsLeft() const override { return static_cast<std::int64_t>(rows_.size() - next_); }
    void Add(std::vector<Value> row) { rows_.push_back(std::move(row)); }

private:
    std::vector<ZColumnInfo> columns_;
    std::vector<std::vector<Value>> rows_;
    std::size_t next_ = 0;
};

ZColumnInfo Column(const char* name, TFieldType type, int size = 0) { return {name, type, size, 0, false, true}; }
ZColumnInfo Text(const char* name) { return Column(name, ftWideString, 128); }

// Callers may pass a short list: with only a catalog given, index 1 yields an empty text, which
// the builders take as no restriction.
std::string Restriction(const std::vector<Value>& restrictions, std::size_t index) {
    return index < restrictions.size() ? restrictions[index].AsString() : std::string();
}

// Null for an empty text, as OLE DB reports a missing catalog or schema.
Value NullIfEmpty(const Value& value) { return value.IsNull() || value.AsString().empty() ? Value::Null() : value; }

// The OLE DB type code of an ODBC SQL type.
int OleDbType(std::int64_t odbcType) {
    switch (odbcType) {
    case SQL_SMALLINT: return 2;
    case SQL_INTEGER: return 3;
    case SQL_REAL: return 4;
    case SQL_FLOAT:
    case SQL_DOUBLE: return 5;
    case SQL_BIT: return 11;
    case SQL_TINYINT: return 16;
    case SQL_BIGINT: return 20;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return 131;
    // A driver may report the ODBC 3 code (SQL_TYPE_DATE) or the ODBC 2 code (SQL_DATE), so both
    // are mapped, as for time and timestamp.
    case SQL_TYPE_DATE:
    case SQL_DATE: return 133;
    case SQL_TYPE_TIME:
    case SQL_TIME: return 134;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return 135;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return 128;
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return 130;
    case SQL_GUID: return 72;
    default: return 129; // character types and anything else as text
    }
}

// Binary types count as well, because the answer only decides whether a column's size goes into
// CHARACTER_MAXIMUM_LENGTH.
bool IsCharacterType(std::int64_t odbcType) {
    switch (odbcType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return true;
    default: return false;
    }
}

// Decides whether a column's size goes into NUMERIC_PRECISION. Types outside both groups, such as
// dates, SQL_BIT and SQL_GUID, get Null for length and precision alike.
bool IsNumericType(std::int64_t odbcType) {
    return odbcType == SQL_DECIMAL || odbcType == SQL_NUMERIC || odbcType == SQL_SMALLINT || odbcType == SQL_INTEGER ||
           odbcType == SQL_REAL || odbcType == SQL_FLOAT || odbcType == SQL_DOUBLE || odbcType == SQL_BIGINT ||
           odbcType == SQL_TINYINT;
}

// Reads a column the driver did not deliver as Null, so the builders can ask for late columns
// without checking the row's width. Indexes count from 0: column 3 of an ODBC result is index 2.
Value At(const std::vector<Value>& row, std::size_t index) { return index < row.size() ? row[index] : Value::Null(); }

std::unique_ptr<RowsetStatement> Catalogs(OdbcConnection& odbc, const std::vector<Value>& restrictions) {
    auto rowset = std::make_unique<RowsetStatement>(std::vector{Text("CATALOG_NAME"), Text("DESCRIPTION")});
    const std::string wanted = Restriction(restrictions, 0);
    // SQL_ALL_CATALOGS with empty schema and table names makes ODBC list catalogs instead of
    // tables. The catalog argument is taken up by that, so the restriction is applied in the loop.
    auto result = odbc.Catalog(OdbcCatalog::Tables, {std::string(SQL_ALL_CATALOGS), "", ""});
    std::vector<std::string> names;
    std::vector<Value> row;
    while (result->Fetch(row)) {
        const std::string name = At(row, 0).AsString();
        // Each name is kept once, in the order of arrival: db1, db2, db1 gives two rows.
        if (!name.empty() && (wanted.empty() || wanted == name) &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    for (const std::string& name : names) rowset->Add({Value(name), Value::Null()});
    return rowset;
}

std::unique_ptr<RowsetStatement> Schemata(OdbcConnection& odbc, const std::vector<Value>& restrictions) {
    auto rowset =
        std::make_unique<RowsetStatement>(std::vector{Text("CATALOG_NAME"), Text("SCHEMA_NAME"), Text("SCHEMA_OWNER")});
    const std::string catalog = Restriction(restrictions, 0);
    const std::string schema = Restriction(restrictions, 1);
    // As in Catalogs, the special value asks for the list of schemas, and the restrictions are
    // compared here.
    auto result = odbc.Catalog(OdbcCatalog::Tables, {"", std::string(SQL_ALL_SCHEMAS), ""});
    std::vector<Value> row;
    while (result->Fetch(row)) {
        const Value name = At(row, 1);
        // A row without a schema name describes no schema, while a missing catalog is acceptable
        // and becomes Null below.
        if (name.IsNull() || name.AsString().empty()) continue;
        if (!catalog.empty() && At(row, 0).AsString() != catalog) continue;
        if (!schema.empty() && name.AsString() != schema) continue;
        rowset->Add({NullIfEmpty(At(row, 0)), name, Value::Null()});
    }
    return rowset;
}

std::unique_ptr<RowsetStatement> Tables(OdbcConnection& odbc, const std::vector<Value>& restrictions) {
    auto rowset = std::make_unique<RowsetStatement>(std::vector{
        Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"), Text("TABLE_TYPE"), Text("DESCRIPTION")});
    const std::string type = Restriction(restrictions, 3);
    // ODBC accepts the table type as a quoted value, so TABLE is sent as 'TABLE'. An empty type
    // must stay empty and not become a pair of quotes, as empty means all types.
    auto result =
        odbc.Catalog(OdbcCatalog::Tables, {Restriction(restrictions, 0), Restriction(restrictions, 1),
                                           Restriction(restrictions, 2), type.empty() ? "" : "'" + type + "'"});
    std::vector<Value> row;
    while (result->Fetch(row))
        rowset->Add(
            {NullIfEmpty(At(row, 0)), NullIfEmpty(At(row, 1)), At(row, 2), At(row, 3), NullIfEmpty(At(row, 4))});
    return rowset;
}

std::unique_ptr<RowsetStatement> Columns(OdbcConnection& odbc, const std::vector<Value>& restrictions) {
    auto rowset = std::make_unique<RowsetStatement>(
        std::vector{Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"), Text("TABLE_NAME"), Text("COLUMN_NAME"),
                    Column("ORDINAL_POSITION", ftInteger), Text("COLUMN_DEFAULT"), Column("IS_NULLABLE", ftBoolean),
                    Column("DATA_TYPE", ftSmallint), Column("CHARACTER_MAXIMUM_LENGTH", ftInteger),
                    Column("NUMERIC_PRECISION", ftSmallint), Column("NUMERIC_SCALE", ftSmallint), Text("DESCRIPTION")});
    const std::string column = Restriction(restrictions, 3);
    auto result = odbc.Catalog(OdbcCatalog::Columns, {Restriction(restrictions, 0), Restriction(restrictions, 1),
                                                      Restriction(restrictions, 2)});
    std::vector<Value> row;
    int ordinal = 0;
    while (result->Fetch(row)) {
        // Counted before the filter so that a restricted column keeps its place: in a table with
        // id, name and city, asking for city alone still gives 3.
        ++ordinal;
        if (!column.empty() && At(row, 3).AsString() != column) continue;
        // A Null type becomes 0, which matches no case: the column is reported as text (129) with
        // no length, precision or scale.
        const std::int64_t type = At(row, 4).IsNull() ? 0 : At(row, 4).AsLargeInt();
        // ODBC has one size column for two OLE DB columns. VARCHAR(40) gives length 40 and a Null
        // precision; DECIMAL(10,2) gives precision 10, scale 2 and a Null length.
        const Value size = At(row, 6);
        // The driver's own ordinal wins; the count is used only when that is missing.
        const Value position = At(row, 16).IsNull() ? Value(std::int32_t{ordinal}) : At(row, 16);
        // Only SQL_NO_NULLS makes IS_NULLABLE false. An unknown or missing answer counts as
        // nullable.
        rowset->Add({NullIfEmpty(At(row, 0)), NullIfEmpty(At(row, 1)), At(row, 2), At(row, 3), position, At(row, 12),
                     Value(At(row, 10).IsNull() || At(row, 10).AsLargeInt() != SQL_NO_NULLS),
                     Value(std::int32_t{OleDbType(type)}), IsCharacterType(type) ? size : Value::Null(),
                     IsNumericType(type) ? size : Value::Null(),
                     type == SQL_DECIMAL || type == SQL_NUMERIC ? At(row, 8) : Value::Null(),
                     NullIfEmpty(At(row, 11))});
    }
    return rowset;
}

std::unique_ptr<RowsetStatement> PrimaryKeys(OdbcConnection& odbc, const std::vector<Value>& restrictions) {
    auto rowset = std::make_unique<RowsetStatement>(std::vector{Text("TABLE_CATALOG"), Text("TABLE_SCHEMA"),
                                                                Text("TABLE_NAME"), Text("COLUMN_NAME"),
                                                                Column("ORDINAL", ftInteger), Text("PK_NAME")});
    auto result = odbc.Catalog(OdbcCatalog::PrimaryKeys, {Restriction(restrictions, 0), Restriction(restrictions, 1),
                                                          Restriction(restrictions, 2)});
    std::vector<Value> row;
    // Index 4 is the column's place within the key, so a key on (a, b) gives ORDINAL 1 for a and 2
    // for b.
    while (result->Fetch(row))
        rowset->Add({NullIfEmpty(At(row, 0)), NullIfEmpty(At(row, 1)), At(row, 2), At(row, 3), At(row, 4), At(row, 5)});
    return rowset;
}

std::unique_ptr<RowsetStatement> ForeignKeys(OdbcConnection& odbc, const std::vector<Value>& restrictions) {
    auto rowset = std::make_unique<RowsetStatement>(std::vector{
        Text("PK_TABLE_CATALOG"), Text("PK_TABLE_SCHEMA"), Text("PK_TABLE_NAME"), Text("PK_COLUMN_NAME"),
        Text("FK_TABLE_CATALOG"), Text("FK_TABLE_SCHEMA"), Text("FK_TABLE_NAME"), Text("FK_COLUMN_NAME"),
        Column("ORDINAL", ftInteger), Text("UPDATE_RULE"), Text("DELETE_RULE"), Text("PK_NAME"), Text("FK_NAME")});
    // Indexed by the ODBC rule codes 0 to 4. NO ACTION appears twice because SQL_RESTRICT (1) is
    // reported in the same way as SQL_NO_ACTION (3).
    static const char* const rules[] = {"CASCADE", "NO ACTION", "SET NULL", "NO ACTION", "SET DEFAULT"};
    auto rule = [](const Value& value) {
        // A missing rule is read as 3, and the range check keeps an odd driver code from reading
        // past the array. Code 2 gives SET NULL, code 7 gives NO ACTION.
        const std::int64_t code = value.IsNull() ? 3 : value.AsLargeInt();
        return Value(std::string(code >= 0 && code <= 4 ? rules[code] : "NO ACTION"));
    };
    // Appends to the shared rowset, so it can run once or once for each table.
    auto addKeys = [&](const std::vector<std::string>& arguments) {
        auto result = odbc.Catalog(OdbcCatalog::ForeignKeys, arguments);
        std::vector<Value> row;
        // ODBC delivers FK_NAME (11) before PK_NAME (12), but the rowset has PK_NAME first, hence
        // the swapped last two indexes.
        while (result->Fetch(row))
            rowset->Add({NullIfEmpty(At(row, 0)), NullIfEmpty(At(row, 1)), At(row, 2), At(row, 3),
                         NullIfEmpty(At(row, 4)), NullIfEmpty(At(row, 5)), At(row, 6), At(row, 7), At(row, 8),
                         rule(At(row, 9)), rule(At(row, 10)), At(row, 12), At(row, 11)});
    };
    std::vector<std::string> arguments;
    // Filled up to six entries whatever the caller passed, so the fixed indexes below are valid.
    for (std::size_t i = 0; i < 6; ++i) arguments.push_back(Restriction(restrictions, i));
    // One table name is enough for a single request, be it the referenced table (2) or the
    // referencing one (5).
    if (!arguments[2].empty() || !arguments[5].empty()) {
        addKeys(arguments);
        return rowset;
    }
    // ODBC needs a table for foreign keys: without one, every table's keys are asked for in turn.
    for (const ZTableInfo& table : odbc.GetTables(arguments[3], arguments[4], "", {"TABLE"}))
        addKeys({arguments[0], arguments[1], "", table.Catalog, table.Schema, table.Name});
    return rowset;
}

} // namespace

TADOConnection::TADOConnection() = default;

TADOConnection::~TADOConnection() {
    Close();
    // SetConnection(nullptr) makes the dataset remove itself from dataSets_, so the loop has to
    // run over a copy.
    for (TCustomADODataSet* dataSet : std::vector<TCustomADODataSet*>(dataSets_)) dataSet->SetConnection(nullptr);
}

void TADOConnection::SetConnectionString(const std::string& value) {
    Close();
    connectionString_ = value;
}

void TADOConnection::Open() {
    if (Connected()) return;
    // Held in a local until the database is selected: if either step throws, odbc_ stays null, the
    // connection still counts as closed and sessions_ does not change.
    auto odbc =
        std::make_unique<OdbcConnection>(OdbcConnectionString(connectionString_),
                                         std::vector<std::string>{"timeout=" + std::to_string(connectionTimeout_)});
    if (!defaultDatabase_.empty()) odbc->SetCurrentCatalog(defaultDatabase_);
    odbc_ = std::move(odbc);
    ++sessions_;
}

void TADOConnection::Close() {
    if (!Connected()) return;
    // Disconnecting destroys the statement each dataset prepared on this connection, so it must
    // come before odbc_ is released.
    for (TCustomADODataSet* dataSet : std::vector<TCustomADODataSet*>(dataSets_)) dataSet->Disconnecting();
    odbc_.reset();
}

std::string TADOConnection::DefaultDatabase() const { return Connected() ? odbc_->CurrentCatalog() : defaultDatabase_; }

void TADOConnection::SetDefaultDatabase(const std::string& value) {
    // Switched first, so that a refusal by the driver leaves the stored name as it was. The stored
    // name is used again at the next Open.
    if (Connected()) odbc_->SetCurrentCatalog(value);
    defaultDatabase_ = value;
}

std::string TADOConnection::Provider() const { return OleDbProvider(connectionString_); }

void TADOConnection::OpenSchema(TSchemaInfo schema, const std::vector<Value>& restrictions, TADODataSet& dataSet) {
    dataSet.Close();
    Open();
    std::unique_ptr<RowsetStatement> rowset;
    switch (schema) {
    case siCatalogs: rowset = Catalogs(*odbc_, restrictions); break;
    case siSchemata: rowset = Schemata(*odbc_, restrictions); break;
    case siTables: rowset = Tables(*odbc_, restrictions); break;
    case siColumns: rowset = Columns(*odbc_, restrictions); break;
    case siPrimaryKeys: rowset = PrimaryKeys(*odbc_, restrictions); break;
    case siForeignKeys: rowset = ForeignKeys(*odbc_, restrictions); break;
    }
    // SetConnection drops the dataset's statement, so it has to come before OpenRowset, which
    // stores the rowset as that statement.
    if (dataSet.Connection() != this) dataSet.SetConnection(this);
    dataSet.OpenRowset(std::move(rowset));
}

std::vector<TADOTypeName> TADOConnection::GetTypeNames() {
    Open();
    auto result = odbc_->Catalog(OdbcCatalog::TypeInfo, {});
    std::vector<TADOTypeName> types;
    std::vector<Value> row;
    while (result->Fetch(row)) {
        const Value dataType = At(row, 1);
        // An entry without a type code is left out, as DataType could not be filled.
        if (dataType.IsNull()) continue;
        types.push_back({At(row, 0).AsString(), static_cast<int>(dataType.AsLargeInt()), At(row, 5).AsString()});
    }
    return types;
}

OdbcConnection& TADOConnection::Odbc() const {
    // Does not open the connection itself; TCustomADODataSet::Prepared calls Open first for that
    // reason.
    if (!odbc_) throw EDatabaseError("Connection is closed");
    return *odbc_;
}

// The pointer is not owned. A dataset takes itself off the list through SetConnection, which its
// destructor calls with null.
void TADOConnection::AddDataSet(TCustomADODataSet* dataSet) { dataSets_.push_back(dataSet); }

void TADOConnection::RemoveDataSet(TCustomADODataSet* dataSet) { std::erase(dataSets_, dataSet); }

} // namespace velmar

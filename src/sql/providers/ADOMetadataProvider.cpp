/*
 * Loads database names, schemas, objects, relations and fields over an ADO connection, mainly from
 * its schema rowsets. A loader connects on demand, opens a rowset and gives it to a fetcher told
 * which columns to read and how to classify their values. Access sources can instead have their
 * objects read by catalogue queries. Loading objects or relations makes the requested database the
 * connection's default until the load ends. The connection is held by raw pointer, and connecting
 * without one raises an exception.
 */
#include "sql/providers/ADOMetadataProvider.h"

#include "drivers/ADOConnection.h"
#include "drivers/ADODataSet.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataProvidersList.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/providers/ADOConnectionEdit.h"
#include "sql/providers/AccessCatalogue.h"
#include "sql/providers/MetadataObjectFetcherFromADOX.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/Token.h"

#include <exception>
#include <mutex>
#include <optional>

namespace velmar {

namespace {

// Checks the type at run time, because callers pass the base dataset type. Another kind of dataset
// raises EInvalidCast instead of yielding a null pointer.
TCustomADODataSet& ADODataSetOf(TDataSet& dataSet) {
    auto* ado = dynamic_cast<TCustomADODataSet*>(&dataSet);
    if (ado == nullptr) throw EInvalidCast("The dataset is not an ADO dataset");
    return *ado;
}

// Makes the database the connection's default while it lives, and sets the previous one back after.
class DefaultDatabaseScope {
public:
    // The current default is saved in the initializer list, before the body can switch it. A null
    // or empty database gives an empty name, and then nothing is switched.
    DefaultDatabaseScope(TADOConnection& connection, const TSQLQualifiedName* database)
        : connection_(connection), previous_(connection.DefaultDatabase()) {
        const std::string catalog = ADODatabaseName(database);
        if (!catalog.empty()) connection_.SetDefaultDatabase(catalog);
    }
    // Errors stop here because an exception leaving a destructor would end the program. The
    // comparison skips the call when the default is already the saved one.
    ~DefaultDatabaseScope() {
        try {
            if (connection_.DefaultDatabase() != previous_) connection_.SetDefaultDatabase(previous_);
        } catch (const std::exception&) {
            // The load's own outcome matters more than the restored default.
        }
    }
    // A copy would restore the default a second time, possibly in the middle of another load.
    DefaultDatabaseScope(const DefaultDatabaseScope&) = delete;
    DefaultDatabaseScope& operator=(const DefaultDatabaseScope&) = delete;

private:
    TADOConnection& connection_;
    std::string previous_;
};

// A part of the object's name as the catalogue restriction: its text without quotes; Null when empty.
Value Restriction(const std::u16string& text) { return text.empty() ? Value::Null() : Value(Utf16ToUtf8(text)); }

} // namespace

// An empty result stands for "no particular database": DefaultDatabaseScope then leaves the
// default alone, and LoadObjects may take the Access path.
std::string ADODatabaseName(const TSQLQualifiedName* database) {
    if (database == nullptr || database->IsEmpty()) return {};
    return Utf16ToUtf8(const_cast<TSQLQualifiedName*>(database)->GetNameStrNotQuoted());
}

// Stores the pointer without taking ownership, so the connection has to outlive its use here. The
// change is reported even when the same pointer is set again.
void TacADOMetadataProvider::SetConnection(TADOConnection* connection) {
    connection_ = connection;
    ConnectionObjectChanged();
}

// Pairs the value of ConnectionObjects() with the connection's session count, so a stamp can
// change while the connection object stays the same. Having no connection counts as 0 sessions.
TacConnectionStamp TacADOMetadataProvider::ConnectionStamp() const {
    return {ConnectionObjects(), connection_ == nullptr ? 0 : connection_->Sessions()};
}

bool TacADOMetadataProvider::GetConnected() const { return connection_ != nullptr && connection_->Connected(); }

void TacADOMetadataProvider::DoConnect() {
    TacBaseMetadataProvider::DoConnect();
    CheckConnectionObject();
    connection_->Open();
}

void TacADOMetadataProvider::DoDisconnect() {
    TacBaseMetadataProvider::DoDisconnect();
    CheckConnectionObject();
    connection_->Close();
}

// Turns a missing connection into a readable error. DoConnect and DoDisconnect call it before they
// dereference the pointer.
void TacADOMetadataProvider::CheckConnectionObject() const {
    if (connection_ == nullptr) throw Exception(Format(QBMessageText(acQBNoConnectionObject), {"Connection"}));
}

void TacADOMetadataProvider::ExecSQL(const std::u16string& sql, const TParams* params) {
    TADOQuery query(connection_);
    query.SetCommandTimeout(CommandTimeout);
    SetDatasetSQL(query, sql, params);
    query.ExecSQL();
}

// Returns an unopened query without SQL text; SetDatasetSQL supplies the text. The cursor and lock
// types are set here because ADO fixes them once a recordset is open.
std::unique_ptr<TDataSet> TacADOMetadataProvider::CreateDataset(bool forwardOnly, bool readOnly) {
    auto query = std::make_unique<TADOQuery>(connection_);
    if (readOnly) query->SetLockType(ltReadOnly);
    if (forwardOnly) query->SetCursorType(ctOpenForwardOnly);
    query->SetCommandTimeout(CommandTimeout);
    return query;
}

// Closes the dataset before replacing its text, so one dataset can serve several statements. With
// null params no parameter values are assigned.
void TacADOMetadataProvider::SetDatasetSQL(TDataSet& dataSet, const std::u16string& sql, const TParams* params) {
    TCustomADODataSet& ado = ADODataSetOf(dataSet);
    ado.Close();
    ado.SetCommandText(Utf16ToUtf8(sql));
    if (params != nullptr) ado.Parameters().Assign(*params);
}

void TacADOMetadataProvider::CreateOwnConnection() {
    TacBaseMetadataProvider::CreateOwnConnection();
    auto connection = std::make_shared<TADOConnection>();
    // Has to precede the move below, which leaves the local pointer empty. The raw pointer stays
    // valid for as long as the owned object is kept.
    SetConnection(connection.get());
    AddOwnedObject(std::move(connection));
}

// The editor borrows the connection and must not be used after it is gone. Binding closes the
// connection, so creating an editor ends an open session.
std::unique_ptr<TacADOConnectionEdit> TacADOMetadataProvider::CreateConnectionEditor() const {
    auto editor = std::make_unique<TacADOConnectionEdit>();
    editor->SetConnection(connection_);
    return editor;
}

void RegisterADOMetadataProvider() {
    // Static storage keeps the descriptor alive after this function returns, and lets the lambda
    // use it without a capture.
    static const TacMetadataProviderClass adoClass{"TacADOMetadataProvider",
                                                   &TacMetadataProviderClass::Construct<TacADOMetadataProvider>};
    static std::once_flag registered;
    // Repeated or concurrent calls register the class once. If Register throws, the flag stays
    // unset and the next call tries again.
    std::call_once(registered, [] { GetMetadataProvidersList().Register(adoClass); });
}

void TacADOMetadataProvider::LoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    // Stands outside the try block, so a failed connection reaches the caller, while a failed
    // catalog rowset merely ends the load.
    if (!GetConnected()) Connect();
    try {
        TADODataSet rowset;
        connection_->OpenSchema(siCatalogs, {}, rowset);
        TacMetadataDatabasesFetcherFromDataset fetcher(context);
        fetcher.Dataset = &rowset;
        fetcher.NameFieldName = "CATALOG_NAME";
        fetcher.LoadDatabases(names);
    } catch (const std::exception&) {
        // A source without catalogs lists none.
    }
}

void TacADOMetadataProvider::LoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                             const TSQLQualifiedName* database) {
    if (!GetConnected()) Connect();
    try {
        // Restrictions are positional, and the first one for schemata is the catalog. A database
        // named sales gives one entry, "sales"; a null or empty name gives an empty list, which
        // asks for the schemas of every catalog.
        std::vector<Value> restrictions;
        if (database != nullptr && !database->IsEmpty()) restrictions.emplace_back(ADODatabaseName(database));
        TADODataSet rowset;
        connection_->OpenSchema(siSchemata, restrictions, rowset);
        TacMetadataSchemasFetcherFromDataset fetcher(context);
        fetcher.Dataset = &rowset;
        fetcher.NameFieldName = "SCHEMA_NAME";
        fetcher.LoadSchemas(schemas);
    } catch (const std::exception&) {
        // A source without schemas lists none.
    }
}

void TacADOMetadataProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                         const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!GetConnected()) Connect();
    // Comes after the connect because it reads the session's default database. It lives until the
    // function returns, so it covers the Access branch as well.
    DefaultDatabaseScope scope(*connection_, database);
    const TacBaseSyntaxProvider* syntax = context.SyntaxProvider();
    // The Access catalogue is used only when no database is named and the syntax provider supplies
    // options for it. With a database named sales the load goes on to the tables rowset, whatever
    // the syntax.
    if (syntax != nullptr && ADODatabaseName(database).empty()) {
        if (const std::optional<TacAccessCatalogueOptions> access = syntax->AccessCatalogue()) {
            LoadAccessObjects(context, container, filter, database, *access);
            return;
        }
    }
    TADODataSet rowset;
    connection_->OpenSchema(siTables, {}, rowset);
    if (rowset.IsEmpty()) return;
    rowset.First();
    TacMetadataObjectFetcherFromDataset fetcher(context);
    fetcher.Dataset = &rowset;
    fetcher.SchemaFieldName = "TABLE_SCHEMA";
    fetcher.NameFieldName = "TABLE_NAME";
    fetcher.TypeFieldName = "TABLE_TYPE";
    // These lists sort rows by their TABLE_TYPE text: "ALIAS" makes a synonym, "SYSTEM VIEW" a
    // system view.
    fetcher.TableTypeValues = {"TABLE"};
    fetcher.SystemTableTypeValues = {"SYSTEM TABLE"};
    fetcher.ViewTypeValues = {"VIEW"};
    fetcher.SystemViewTypeValues = {"SYSTEM VIEW"};
    fetcher.SynonymTypeValues = {"SYNONYM", "ALIAS"};
    fetcher.SystemSynonymTypeValues = {"SYSTEM SYNONYM", "SYSTEM ALIAS"};
    fetcher.LoadObjects(container, filter, database);
}

void TacADOMetadataProvider::LoadAccessObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                               const TacMetadataFilter* filter, const TSQLQualifiedName* database,
                                               const TacAccessCatalogueOptions& options) {
    // This query is required, so its failure reaches the caller. The query definitions below are
    // optional, and on failure their pointer stays null and is passed on as such.
    const std::unique_ptr<TDataSet> objects = OpenSQL(TAccessCatalogue::ObjectsSQL);
    std::unique_ptr<TDataSet> queries;
    try {
        queries = OpenSQL(TAccessCatalogue::QueriesSQL);
    } catch (const std::exception&) {
        // Without the query definitions the procedures are not known.
    }
    const TAccessCatalogue catalogue = TAccessCatalogue::FromRows(*objects, queries.get());
    TacMetadataObjectFetcherFromADOX fetcher(context);
    fetcher.Catalog = &catalogue;
    // Linked and pass-through tables are listed only on request. With the option off, an object of
    // type "LINK" matches none of the type lists set here.
    if (options.LoadLinkedTables)
        fetcher.TableTypeValues = {"TABLE", "LINK", "PASS-THROUGH", "SYNONYM"};
    else
        fetcher.TableTypeValues = {"TABLE", "SYNONYM"};
    fetcher.SystemTableTypeValues = {"SYSTEM TABLE", "ACCESS TABLE"};
    fetcher.ViewTypeValues = {"VIEW"};
    fetcher.SystemViewTypeValues = {"SYSTEM VIEW"};
    if (options.LoadQueriesWithParameters) fetcher.ProcedureTypeValues = {"procedure"};
    fetcher.LoadObjects(container, filter, database);
}

void TacADOMetadataProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                           const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Connecting and switching the database happen before the try block, so their errors reach the
    // caller; only errors from the rowset and its fetcher are swallowed.
    if (!GetConnected()) Connect();
    DefaultDatabaseScope scope(*connection_, database);
    try {
        TADODataSet rowset;
        connection_->OpenSchema(siForeignKeys, {}, rowset);
        TacMetadataRelationsFetcherFromDataset fetcher(context);
        fetcher.Dataset = &rowset;
        // The PK columns name the referenced table and the FK columns the table that holds the
        // reference.
        fetcher.PKSchemaFieldName = "PK_TABLE_SCHEMA";
        fetcher.PKNameFieldName = "PK_TABLE_NAME";
        fetcher.PKColumnFieldName = "PK_COLUMN_NAME";
        fetcher.FKSchemaFieldName = "FK_TABLE_SCHEMA";
        fetcher.FKNameFieldName = "FK_TABLE_NAME";
        fetcher.FKColumnFieldName = "FK_COLUMN_NAME";
        // Gives a column's position within its key. A two-column foreign key arrives as two rows,
        // with ordinals 1 and 2.
        fetcher.OrdinalFieldName = "ORDINAL";
        fetcher.LoadRelations(container, filter, database);
    } catch (const std::exception&) {
        // A source without foreign keys relates nothing.
    }
}

// Gathers fields in two stages: first the column and primary key rowsets, then the base class's
// probe. An error in the first stage, a failed connect included, is held back so the probe still
// runs, and is rethrown afterwards. If the probe itself throws, its error is the one the caller
// sees.
void TacADOMetadataProvider::LoadFieldsByProbe(TacBaseSQLContext& context, TacMetadataObject& object) {
    std::exception_ptr rowsetError;
    try {
        if (!GetConnected()) Connect();
        TSQLBuilderFast& printer = context.ExpandedUnquotedPrinter();
        // The order is catalog, schema, table, which both the columns and the primary keys rowsets
        // expect. A table Orders without database or schema gives Null, Null, "Orders".
        const std::vector<Value> restrictions{
            Restriction(const_cast<TSQLQualifiedName&>(object.Database()).GetSQLText(printer)),
            Restriction(object.Schema().Text()), Restriction(object.Name().Text())};
        TADODataSet columns;
        connection_->OpenSchema(siColumns, restrictions, columns);
        if (!columns.IsEmpty()) {
            // Sorting is tried only for client-side cursors or the Jet provider; otherwise the
            // rows keep the order they arrive in.
            if (columns.CursorLocation() == clUseClient || connection_->Provider().starts_with("Microsoft.Jet.OLEDB")) {
                try {
                    columns.SetIndexFieldNames("ORDINAL_POSITION");
                } catch (const std::exception&) {
                    // Unsorted columns come in the order the source gives.
                }
            }
            columns.First();
            TacMetadataFieldsFetcherFromDataset fetcher(context);
            fetcher.Dataset = &columns;
            fetcher.NameFieldName = "COLUMN_NAME";
            fetcher.NullableFieldName = "IS_NULLABLE";
            fetcher.NullableTrueValues = {true};
            fetcher.SizeFieldName = "CHARACTER_MAXIMUM_LENGTH";
            fetcher.PrecisionFieldName = "NUMERIC_PRECISION";
            fetcher.ScaleFieldName = "NUMERIC_SCALE";
            fetcher.DefaultValueFieldName = "COLUMN_DEFAULT";
            fetcher.LongDescriptionFieldName = "DESCRIPTION";
            fetcher.LoadFields(object.GetFields());
        }
        TADODataSet keys;
        // Asked for even when the columns rowset was empty, with the same restrictions.
        connection_->OpenSchema(siPrimaryKeys, restrictions, keys);
        if (!keys.IsEmpty()) {
            keys.First();
            TacMetadataFieldsFetcherFromDataset fetcher(context);
            fetcher.Dataset = &keys;
            fetcher.NameFieldName = "COLUMN_NAME";
            // The rowset lists only key columns and has no flag of its own, so the column name
            // doubles as one. Null is the single false value, hence a row naming OrderID marks
            // that field as primary key.
            fetcher.PrimaryKeyFieldName = "COLUMN_NAME";
            fetcher.PrimaryKeyFalseValues = {Value::Null()};
            fetcher.LoadFields(object.GetFields());
        }
    } catch (const std::exception&) {
        rowsetError = std::current_exception();
    }
    // Runs whether or not the rowsets succeeded, on the same object they may already have given
    // fields.
    TacBaseMetadataProvider::LoadFieldsByProbe(context, object);
    if (rowsetError) std::rethrow_exception(rowsetError);
}

} // namespace velmar

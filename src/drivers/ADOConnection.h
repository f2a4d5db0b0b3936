#pragma once

#include "rtl/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class OdbcConnection;
class TCustomADODataSet;
class TADODataSet;

// The schema rowsets OpenSchema gives, with the standard OLE DB column names:
// siCatalogs: CATALOG_NAME, DESCRIPTION (restriction: CATALOG_NAME);
// siSchemata: CATALOG_NAME, SCHEMA_NAME, SCHEMA_OWNER (restrictions: CATALOG_NAME, SCHEMA_NAME);
// siTables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE, DESCRIPTION (restrictions: catalog, schema, name,
// type);
// siColumns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_DEFAULT, IS_NULLABLE,
// DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, DESCRIPTION (restrictions: catalog,
// schema, table, column);
// siPrimaryKeys: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL, PK_NAME (restrictions: catalog,
// schema, table);
// siForeignKeys: PK_TABLE_CATALOG, PK_TABLE_SCHEMA, PK_TABLE_NAME, PK_COLUMN_NAME, FK_TABLE_CATALOG,
// FK_TABLE_SCHEMA, FK_TABLE_NAME, FK_COLUMN_NAME, ORDINAL, UPDATE_RULE, DELETE_RULE, PK_NAME, FK_NAME
// (restrictions: the primary key's catalog, schema and table, then the foreign key's).
enum TSchemaInfo { siCatalogs, siSchemata, siTables, siColumns, siPrimaryKeys, siForeignKeys };

// A column type the data source offers: its name, its ODBC SQL type and the parameters its declaration takes,
// as the driver lists them (for example "max. length" or "precision,scale"; empty when it takes none).
struct TADOTypeName {
    std::string Name;
    int DataType = 0;
    std::string CreateParams;
};

// A connection over unixODBC that takes ADO connection strings (see OdbcConnectionString).
class TADOConnection {
public:
    TADOConnection();
    ~TADOConnection();
    TADOConnection(const TADOConnection&) = delete;
    TADOConnection& operator=(const TADOConnection&) = delete;

    const std::string& ConnectionString() const { return connectionString_; }
    // A new string closes the connection first.
    void SetConnectionString(const std::string& value);
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool value) { loginPrompt_ = value; }
    // Login time-out in seconds.
    int ConnectionTimeout() const { return connectionTimeout_; }
    void SetConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }

    // EDatabaseError with the driver's message when the data source cannot be reached.
    void Open();
    // Closes the datasets on the connection, then the connection.
    void Close();
    bool Connected() const { return odbc_ != nullptr; }
    void SetConnected(bool value) { value ? Open() : Close(); }
    // How many times the connection has been opened: a new count may be a session with another server.
    std::uint64_t Sessions() const { return sessions_; }

    // The connection's current database (catalog); a value set while closed applies when it opens.
    std::string DefaultDatabase() const;
    void SetDefaultDatabase(const std::string& value);
    // The OLE DB provider the connection string names, "MSDASQL" for a plain ODBC string.
    std::string Provider() const;

    // Opens a schema rowset into the dataset (closed first). Empty or Null restrictions restrict nothing.
    void OpenSchema(TSchemaInfo schema, const std::vector<Value>& restrictions, TADODataSet& dataSet);
    // The column types of the data source, in the driver's order (closest match of an ODBC type first).
    std::vector<TADOTypeName> GetTypeNames();

    // The open ODBC connection; EDatabaseError "Connection is closed" while closed.
    OdbcConnection& Odbc() const;

private:
    friend class TCustomADODataSet;
    void AddDataSet(TCustomADODataSet* dataSet);
    void RemoveDataSet(TCustomADODataSet* dataSet);

    std::string connectionString_;
    std::string defaultDatabase_;
    bool loginPrompt_ = true;
    int connectionTimeout_ = 15;
    std::unique_ptr<OdbcConnection> odbc_;
    std::vector<TCustomADODataSet*> dataSets_;
    std::uint64_t sessions_ = 0;
};

} // namespace velmar

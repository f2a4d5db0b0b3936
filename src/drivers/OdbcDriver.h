#pragma once

#include "drivers/ZDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

// The ODBC connection string for an ADO connection string: an ODBC string passes through; an OLE DB string
// with the ODBC provider (MSDASQL) passes its ODBC part; the Access provider (Microsoft.Jet.OLEDB.4.0) opens its
// "Data Source" file read-only through the MDBTools ODBC driver. User and password, when given, are added as
// UID and PWD. Any other provider raises EDatabaseError naming it.
std::string OdbcConnectionString(const std::string& connectionString, const std::string& user = {},
                                 const std::string& password = {});
// The OLE DB provider an ADO connection string names ("MSDASQL" when it names none).
std::string OleDbProvider(const std::string& connectionString);

// The catalogue calls of ODBC, each a result set with the columns the ODBC standard gives it. TypeInfo lists
// every type the driver offers and takes no arguments.
enum class OdbcCatalog { Tables, Columns, PrimaryKeys, ForeignKeys, TypeInfo };

// A connection through unixODBC. Text goes to and from the driver as UTF-16 where it has the wide entry points
// and as UTF-8 where it has only the plain ones; the caller always gets UTF-8.
class OdbcConnection : public ZDriverConnection {
public:
    // Connects with an ODBC connection string; the extra property "timeout" is the login time-out in seconds
    // (15 unless given).
    OdbcConnection(const std::string& odbcConnectionString, const std::vector<std::string>& properties = {});
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    using ZDriverConnection::Prepare;
    // ODBC reads "?" as a positional parameter itself.
    std::unique_ptr<ZStatement> Prepare(const std::string& sql, const std::vector<std::size_t>& markers) override;
    // Prepares a statement whose runs the driver cancels after that many seconds (0: no limit).
    std::unique_ptr<ZStatement> PrepareCommand(const std::string& sql, int timeoutSeconds);
    std::vector<ZTableInfo> GetTables(const std::string& catalog, const std::string& schemaPattern,
                                      const std::string& tableNamePattern,
                                      const std::vector<std::string>& types) override;

    // Runs a catalogue call. Its arguments, in ODBC's order, are catalog, schema and table names (for foreign
    // keys the primary key's three, then the foreign key's three); an empty text is no restriction.
    std::unique_ptr<ZStatement> Catalog(OdbcCatalog call, const std::vector<std::string>& arguments);

    // The current catalog (database) of the connection, and changing it.
    std::string CurrentCatalog();
    void SetCurrentCatalog(const std::string& catalog);

private:
    void* env_ = nullptr;
    void* dbc_ = nullptr;
    bool wideCalls_ = true;
};

// Opens the ADO connection string in the settings' Database (protocol "ado"), with the settings' user and
// password.
std::unique_ptr<ZDriverConnection> OpenOdbcConnection(const ZConnectionSettings& settings);

// The ODBC data sources that unixODBC knows (user and system), by name.
std::vector<std::string> OdbcDataSources();

} // namespace velmar

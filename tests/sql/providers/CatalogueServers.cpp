/*
 * Opens test connections to several kinds of database, fills each with a schema of awkward names
 * and loads its catalogue by the route the kind prescribes. CatalogueServers lists the kinds, and
 * CatalogueConnection::Open turns one into a provider, a syntax and a context before it creates
 * the tables. CatalogueSyntax then sends each request to the SQLite catalogue, the information
 * schema or the base dialect. The provider is wrapped in a counter that the connection reads
 * through a pointer, so the queries of a single step can be measured. The destructor drops the
 * created schemas while the connection is still open, then closes it and removes the folder.
 */
#include "CatalogueServers.h"

#include "data/TDataSet.h"
#include "rtl/Unicode.h"
#include "sql/catalog/ANSICatalog.h"
#include "sql/catalog/SQLiteCatalog.h"
#include "sql/metadata/MetadataObject.h"
#include "support/EnvironmentVariable.h"
#include "support/TestServer.h"

#include <fstream>

#include <unistd.h>

namespace velmar::test {

namespace {

// A provider that counts the queries it opens.
template <class Provider>
class CountingProvider : public Provider {
public:
    std::unique_ptr<TDataSet> OpenSQL(const std::u16string& sql, const TParams* params,
                                      bool forwardOnly = false) override {
        // Counted before the call is passed on, so a query that throws is counted too.
        ++Queries;
        return Provider::OpenSQL(sql, params, forwardOnly);
    }
    int Queries = 0;
};

// The test schema: what catalogues get wrong. Every name is written in double quotes.
std::vector<std::string> SchemaStatements(const std::string& prefix) {
    // The order matters: Customer comes before Order Line, whose foreign keys refer to it, and the
    // view comes last. Customer's key is (No, Region) although its columns are declared as Region,
    // No, so a catalogue that lists key columns in table order is found out. Order Line has two
    // foreign keys to the same two columns and one to itself, which can be told apart only by
    // constraint. The prefix is either empty or a quoted schema with its dot.
    return {
        "create table " + prefix +
            "\"Customer\" (\"Region\" integer not null, \"No\" integer not null, "
            "\"Name\" varchar(40), primary key (\"No\", \"Region\"))",
        "create table " + prefix +
            "\"Order Line\" (\"Id\" integer not null primary key, \"Cust No\" integer, \"Cust Region\" integer, "
            "\"Ship No\" integer, \"Ship Region\" integer, \"Parent\" integer, "
            "constraint \"fk_cust\" foreign key (\"Cust No\", \"Cust Region\") references " +
            prefix +
            "\"Customer\" (\"No\", \"Region\"), constraint \"fk_ship\" foreign key (\"Ship No\", "
            "\"Ship Region\") references " +
            prefix +
            "\"Customer\" (\"No\", \"Region\"), constraint \"fk_parent\" foreign key (\"Parent\") "
            "references " +
            prefix + "\"Order Line\" (\"Id\"))",
        "create table " + prefix + "\"a\"\"b\" (\"x'y\" integer)",
        "create table " + prefix + "\"Größe\" (\"Maß\" numeric(10,2) not null)",
        "create table " + prefix + "\"x'; drop table t; --\" (\"c\" integer)",
        "create table " + prefix + "\"t\" (\"c\" integer)",
        "create view " + prefix + "\"Big Customers\" as select \"No\", \"Name\" from " + prefix + "\"Customer\"",
    };
}

} // namespace

// On the SQLite route the catalogue's answer is final, even if empty. The information schema may
// give no name, and then the base dialect is asked, as it is at once on the provider route.
TastNodeHandle CatalogueSyntax::GetDefaultDatabase(TacBaseSQLContext& context) {
    switch (Route) {
    case CatalogueRoute::SQLite: return SQLiteGetDefaultDatabase(context);
    case CatalogueRoute::InformationSchema:
        if (TastNodeHandle name = ANSIGetDefaultDatabase(context)) return name;
        break;
    case CatalogueRoute::Provider: break;
    }
    return TacSQL92SyntaxProvider::GetDefaultDatabase(context);
}

void CatalogueSyntax::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                  const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // A result of 1 means that the catalogue did the loading; with any other result the base
    // dialect takes over. The route is tested first, so a catalogue is never queried on a route
    // that is not its own.
    if (Route == CatalogueRoute::SQLite && SQLiteLoadObjects(context, container, filter, database) == 1) return;
    if (Route == CatalogueRoute::InformationSchema && ANSILoadObjects(context, container, filter, database) == 1)
        return;
    TacSQL92SyntaxProvider::LoadObjects(context, container, filter, database);
}

void CatalogueSyntax::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                    const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Follows the same rule as LoadObjects, so that objects and relations are read by the same
    // route.
    if (Route == CatalogueRoute::SQLite && SQLiteLoadRelations(context, container, filter, database) == 1) return;
    if (Route == CatalogueRoute::InformationSchema && ANSILoadRelations(context, container, filter, database) == 1)
        return;
    TacSQL92SyntaxProvider::LoadRelations(context, container, filter, database);
}

std::vector<CatalogueServer> CatalogueServers() {
    // Open reads the names: their beginnings choose the driver and the setup, so renaming a kind
    // can change what is opened.
    return {
        {"sqlite_file", CatalogueRoute::SQLite, false, "", true, false},
        {"sqlite_pack", CatalogueRoute::Provider, false, "", false, false},
        {"postgresql_information_schema", CatalogueRoute::InformationSchema, true, "prov_other", true, false},
        {"postgresql_pack", CatalogueRoute::Provider, true, "prov_other", false, false},
        {"mariadb_information_schema", CatalogueRoute::InformationSchema, true, "", false, false},
        {"mariadb_pack", CatalogueRoute::Provider, true, "", false, false},
        {"firebird_pack", CatalogueRoute::Provider, false, "", false, false},
        {"ado_sqlite", CatalogueRoute::Provider, false, "", true, true},
        {"ado_postgresql", CatalogueRoute::Provider, true, "prov_other", true, true},
    };
}

// Gives null and a reason in whyNot when the environment lacks the driver, server or database
// file, so that the caller can tell this from a failure. On such a return the half-built
// connection is destroyed, which removes its folder; no schemas exist yet to be dropped.
std::unique_ptr<CatalogueConnection> CatalogueConnection::Open(const CatalogueServer& server, std::string& whyNot) {
    std::unique_ptr<CatalogueConnection> c(new CatalogueConnection());
    // The process id and the kind are both in the name, so runs at the same time do not share a
    // folder. Whatever an earlier process with the same id left is removed first.
    c->folder_ =
        std::filesystem::temp_directory_path() / ("velmar-prov-" + std::to_string(::getpid()) + "-" + server.Name);
    std::filesystem::remove_all(c->folder_);
    std::filesystem::create_directories(c->folder_);
    const std::string& kind = server.Name;
    // Stays empty except for PostgreSQL, where it holds first the bare schema name and later the
    // quoted form with its dot.
    std::string prefix;
    std::vector<std::string> setup;
    if (kind.starts_with("ado_")) {
        auto provider = std::make_unique<CountingProvider<TacADOMetadataProvider>>();
        c->ado_ = std::make_unique<TADOConnection>();
        if (kind == "ado_sqlite") {
            const std::string driver = EnvironmentValue("VELMAR_ODBC_SQLITE_DRIVER");
            if (driver.empty()) {
                whyNot = "no SQLite ODBC driver: VELMAR_ODBC_SQLITE_DRIVER is not set";
                return nullptr;
            }
            c->ado_->SetConnectionString("DRIVER={" + driver +
                                         "};StepAPI=1;FKSupport=1;Database=" + (c->folder_ / "test.db").string());
        } else {
            const std::string dsn = EnvironmentValue("VELMAR_ODBC_PG_DSN");
            if (dsn.empty()) {
                whyNot = "no PostgreSQL data source: VELMAR_ODBC_PG_DSN is not set";
                return nullptr;
            }
            c->ado_->SetConnectionString("Provider=MSDASQL.1;Extended Properties=\"DSN=" + dsn +
                                         ";UID=" + EnvironmentValue("VELMAR_PG_USER") +
                                         ";PWD=" + EnvironmentValue("VELMAR_PG_PASSWORD") + "\"");
        }
        provider->SetConnection(c->ado_.get());
        // Taken before the move, while the concrete type is still known. Moving the unique_ptr
        // leaves the provider where it is, so the pointer stays valid.
        c->queries_ = &provider->Queries;
        c->provider_ = std::move(provider);
    } else {
        ZConnectionSettings settings;
        if (kind.starts_with("sqlite")) {
            settings.Protocol = "sqlite";
            settings.Database = (c->folder_ / "test.db").string();
            // Creates an empty file, which SQLite opens as an empty database.
            std::ofstream(settings.Database).close();
        } else if (kind.starts_with("postgresql") || kind.starts_with("mariadb")) {
            const bool pg = kind.starts_with("postgresql");
            const std::optional<TestServerAddress> address = TestServer(pg ? "PG" : "MYSQL");
            if (!address) {
                whyNot = NoTestServer(pg ? "PG" : "MYSQL");
                return nullptr;
            }
            settings.Protocol = pg ? "postgresql-7" : "mysql-4.1";
            settings.HostName = address->Host;
            settings.Port = address->Port;
            settings.User = address->User;
            settings.Password = address->Password;
            settings.Database = address->Database;
        } else {
            const std::string file = EnvironmentValue("VELMAR_FB_DATABASE");
            if (file.empty()) {
                whyNot = "no Firebird test database: VELMAR_FB_DATABASE is not set";
                return nullptr;
            }
            settings.Protocol = "firebird-2.0";
            settings.Database = (c->folder_ / "test.fdb").string();
            // The test works on a copy, so the tables it creates never reach the configured
            // database file.
            std::filesystem::copy_file(file, settings.Database);
            settings.User = EnvironmentValue("VELMAR_FB_USER").empty() ? "SYSDBA" : EnvironmentValue("VELMAR_FB_USER");
        }
        c->zeos_ = std::make_unique<TZConnection>();
        // Assigns only the settings part of the connection, which it inherits, and leaves the rest
        // of the object alone.
        static_cast<ZConnectionSettings&>(*c->zeos_) = settings;
        auto provider = std::make_unique<CountingProvider<TacZEOSMetadataProvider>>();
        provider->SetConnection(c->zeos_.get());
        c->queries_ = &provider->Queries;
        c->provider_ = std::move(provider);
    }
    c->syntax_.Route = server.Route;
    c->syntax_.Schemas = server.Schemas;
    // MySQL's INFORMATION_SCHEMA names the catalog of every table "def", which is no database the server can be
    // asked for; and SQLite's databases are its attached files.
    c->syntax_.Databases = kind != "mariadb_information_schema";
    // The double-quoted names of the schema read as SQL-92 reads them: the dialect's quotes.
    c->syntax_.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase);
    // The syntax is fully configured before the context sees it.
    c->context_.SetSyntaxProvider(&c->syntax_);
    c->context_.SetMetadataProvider(c->provider_.get());
    if (kind.starts_with("mariadb")) {
        // Without this mode MySQL and MariaDB read "Customer" in double quotes as a string, and
        // the schema statements would not parse.
        c->Exec("set session sql_mode = 'ANSI_QUOTES'");
        // The MariaDB kinds share the test database: one at a time, until its connection ends.
        c->provider_->OpenSQL(u"select get_lock('velmar_provider_tests', 120)");
    }
    // Searches the whole name and not just its beginning, so that ado_postgresql is included.
    if (kind.find("postgresql") != std::string::npos) {
        // Each kind its own pair of schemas, so that kinds running at the same time do not meet.
        prefix = "prov_" + std::to_string(::getpid()) + "_" + kind.substr(0, 3);
        const std::string other = server.OtherSchema + "_" + std::to_string(::getpid()) + "_" + kind.substr(0, 3);
        for (const std::string& schema : {prefix, other}) c->Exec("drop schema if exists \"" + schema + "\" cascade");
        c->Exec("create schema \"" + prefix + "\"");
        c->Exec("create schema \"" + other + "\"");
        // A second Customer with a different column: a catalogue that ignores the schema would mix
        // the two tables up.
        c->Exec("create table \"" + other + "\".\"Customer\" (\"Id\" integer)");
        // The other schema stays off the path, so an unqualified Customer means the one in the
        // test's own schema.
        c->Exec("set search_path to \"" + prefix + "\"");
        // The bare names are copied here, before prefix is turned into its quoted form below. The
        // raw pointer is sound because the function is kept in the connection itself and called
        // from its destructor.
        c->dropSchema_ = [conn = c.get(), prefix, other] {
            for (const std::string& schema : {prefix, other})
                conn->Exec("drop schema if exists \"" + schema + "\" cascade");
        };
        prefix = "\"" + prefix + "\".";
    }
    if (kind.starts_with("mariadb")) {
        // The shared database may still hold an earlier run's tables. The view goes first and
        // Order Line before Customer, since a table that a foreign key refers to cannot be
        // dropped.
        for (const char* drop :
             {"drop view if exists \"Big Customers\"", "drop table if exists \"Order Line\"",
              "drop table if exists \"Customer\"", "drop table if exists \"a\"\"b\"", "drop table if exists \"Größe\"",
              "drop table if exists \"x'; drop table t; --\"", "drop table if exists \"t\""})
            c->Exec(drop);
    }
    for (const std::string& statement : SchemaStatements(prefix)) c->Exec(statement);
    // Throws away the count of the setup, so the first count a test takes covers only its own
    // queries.
    c->TakeQueryCount();
    return c;
}

CatalogueConnection::~CatalogueConnection() {
    // Dropping the schemas needs the open connection, so it comes before the closing. An exception
    // must not leave a destructor, or the program would end.
    try {
        if (dropSchema_) dropSchema_();
    } catch (const std::exception&) {
        // The schemas go with the next run's drop at the latest.
    }
    if (ado_) ado_->Close();
    if (zeos_) zeos_->Disconnect();
    std::error_code ignored;
    // This overload reports failure through the error code and does not throw. It runs after the
    // closing, when the database file in the folder is no longer in use.
    std::filesystem::remove_all(folder_, ignored);
}

// Works only once Open has set the provider.
void CatalogueConnection::Exec(const std::string& sql) { provider_->ExecSQLChecked(Utf8ToUtf16(sql)); }

int CatalogueConnection::TakeQueryCount() {
    // Reading also resets, so each call gives the queries since the one before: after three
    // queries it returns 3, and called again at once it returns 0.
    const int taken = *queries_;
    *queries_ = 0;
    return taken;
}

} // namespace velmar::test

/*
 * Answers catalogue questions about a server kind through a table of function pointers. The base
 * class methods fetch the table from the virtual Catalog(), test the entry for the step, and
 * either call it or return the "no routine" answer. Each descriptor below supplies only its table,
 * so adding or dropping a routine for a kind means changing one entry. The tables are constant and
 * shared by all instances of a descriptor.
 */
#include "dialects/universal/ServerDescriptor.h"

#include "sql/catalog/CatalogRoutines.h"
#include "sql/catalog/DB2Catalog.h"
#include "sql/catalog/InformixCatalog.h"
#include "sql/catalog/InterbaseCatalog.h"
#include "sql/catalog/MSAccessCatalog.h"
#include "sql/catalog/MSSQLCatalog.h"
#include "sql/catalog/MySQLCatalog.h"
#include "sql/catalog/OracleCatalog.h"
#include "sql/catalog/PostgreSQLCatalog.h"
#include "sql/catalog/SQLiteCatalog.h"
#include "sql/catalog/SybaseCatalog.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

// The routine's code is passed on unchanged, unlike the loading steps below, which reduce theirs
// to true or false.
int TacServerDescriptor::IsSupportConnectedServer(TacBaseMetadataProvider& provider) const {
    return Catalog().DetectServer != nullptr ? Catalog().DetectServer(provider) : daCannotTell;
}

// An empty handle means that the kind has no routine; otherwise the handle holds whatever the
// routine returned.
TastNodeHandle TacServerDescriptor::GetDefaultDatabaseName(TacBaseSQLContext& context) const {
    if (Catalog().GetDefaultDatabase == nullptr) return {};
    return Catalog().GetDefaultDatabase(context);
}

// The && stops at a missing routine, so schemas is then left untouched. Any nonzero result counts
// as an answer.
bool TacServerDescriptor::GetDefaultSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) const {
    return Catalog().GetDefaultSchemas != nullptr && Catalog().GetDefaultSchemas(context, schemas) != 0;
}

bool TacServerDescriptor::GetDatabasesList(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) const {
    return Catalog().LoadDatabaseNames != nullptr && Catalog().LoadDatabaseNames(context, names) != 0;
}

// The filter and database pointers go to the routine as received, with no null test here.
bool TacServerDescriptor::LoadMetadataObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                              const TacMetadataFilter* filter,
                                              const TSQLQualifiedName* database) const {
    return Catalog().LoadObjects != nullptr && Catalog().LoadObjects(context, container, filter, database) != 0;
}

// Separate from loading objects, so a kind can answer one step and not the other: SQLite returns
// false here but has an object loader.
bool TacServerDescriptor::LoadMetadataRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                                const TacMetadataFilter* filter,
                                                const TSQLQualifiedName* database) const {
    return Catalog().LoadRelations != nullptr && Catalog().LoadRelations(context, container, filter, database) != 0;
}

const TacServerCatalog& TacMSSQLDescriptor::Catalog() const {
    // Entries are matched by position: detection, default database, default schemas, database
    // names, objects, relations. The last two have the same type, so swapping them would still
    // compile. Static storage keeps the returned reference valid after the call.
    static constexpr TacServerCatalog kCatalog{MSSQLDetectServer,      MSSQLGetDefaultDatabase, MSSQLGetDefaultSchemas,
                                               MSSQLLoadDatabaseNames, MSSQLLoadObjects,        MSSQLLoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacMSAccessDescriptor::Catalog() const {
    static constexpr TacServerCatalog kCatalog{MSAccessDetectServer, nullptr, nullptr, nullptr, nullptr, nullptr};
    return kCatalog;
}

const TacServerCatalog& TacMySQLDescriptor::Catalog() const {
    // The null entry is the default schemas step, in line with SupportsSchemas() being false for
    // this kind.
    static constexpr TacServerCatalog kCatalog{MySQLDetectServer,      MySQLGetDefaultDatabase, nullptr,
                                               MySQLLoadDatabaseNames, MySQLLoadObjects,        MySQLLoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacOracleDescriptor::Catalog() const {
    // Both database steps are null, matching SupportsDatabases() being false, while default
    // schemas are still read.
    static constexpr TacServerCatalog kCatalog{
        OracleDetectServer, nullptr, OracleGetDefaultSchemas, nullptr, OracleLoadObjects, OracleLoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacPostgreSQLDescriptor::Catalog() const {
    // Databases are supported and the default one can be read, but there is no routine to list
    // them, so GetDatabasesList returns false.
    static constexpr TacServerCatalog kCatalog{PostgreSQLDetectServer,      PostgreSQLGetDefaultDatabase,
                                               PostgreSQLGetDefaultSchemas, nullptr,
                                               PostgreSQLLoadObjects,       PostgreSQLLoadRelations};
    return kCatalog;
}

// This override is needed because the class derives from the InterBase descriptor; without it,
// detection and loading would use the InterBase routines.
const TacServerCatalog& TacFirebirdDescriptor::Catalog() const {
    static constexpr TacServerCatalog kCatalog{FirebirdDetectServer, nullptr, nullptr, nullptr, FirebirdLoadObjects,
                                               FirebirdLoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacInterbaseDescriptor::Catalog() const {
    static constexpr TacServerCatalog kCatalog{InterbaseDetectServer, nullptr, nullptr, nullptr, InterbaseLoadObjects,
                                               InterbaseLoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacDB2Descriptor::Catalog() const {
    // Has the same gap as PostgreSQL: only the list of database names is missing.
    static constexpr TacServerCatalog kCatalog{DB2DetectServer, DB2GetDefaultDatabase, DB2GetDefaultSchemas,
                                               nullptr,         DB2LoadObjects,        DB2LoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacSybaseDescriptor::Catalog() const {
    static constexpr TacServerCatalog kCatalog{SybaseDetectServer,      SybaseGetDefaultDatabase,
                                               SybaseGetDefaultSchemas, SybaseLoadDatabaseNames,
                                               SybaseLoadObjects,       SybaseLoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacInformixDescriptor::Catalog() const {
    // The descriptor keeps the base answers that databases and schemas are supported, yet has no
    // routine for either, so those three steps give an empty handle or false.
    static constexpr TacServerCatalog kCatalog{InformixDetectServer, nullptr, nullptr, nullptr, InformixLoadObjects,
                                               InformixLoadRelations};
    return kCatalog;
}

const TacServerCatalog& TacSQLiteDescriptor::Catalog() const {
    static constexpr TacServerCatalog kCatalog{SQLiteDetectServer, nullptr, nullptr, nullptr,
                                               SQLiteLoadObjects,  nullptr};
    return kCatalog;
}

const TacServerCatalog& TacUnknownServerDescriptor::Catalog() const {
    // With every entry null, detection returns daCannotTell and the other steps return an empty
    // handle or false.
    static constexpr TacServerCatalog kCatalog{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return kCatalog;
}

} // namespace velmar

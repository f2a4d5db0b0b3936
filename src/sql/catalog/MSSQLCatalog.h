#pragma once

#include "sql/tree/NodeClass.h"

#include <string>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TacMetadataObject;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The catalogue of a Microsoft SQL Server: the sys catalogue views from version 9, the older system tables
// and catalogue procedures before it.
int MSSQLDetectServer(TacBaseMetadataProvider& provider);
// 7 to 10; 9 without a provider that runs SQL or when the version cannot be read.
int MSSQLGetMajorVersion(TacBaseMetadataProvider* provider);
TastPtr<TSQLQualifiedName> MSSQLGetDefaultDatabase(TacBaseSQLContext& context);
int MSSQLGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas);
int MSSQLLoadDatabaseNamesBySQL(TacBaseSQLContext& context, TSQLQualifiedNamesList& names, const std::u16string& sql,
                                const std::string& column);
int MSSQLLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names);
int MSSQLLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                         const TSQLQualifiedName* database);
// The objects through the first of the catalogue views, the catalogue procedure (with the table functions and
// synonyms) and INFORMATION_SCHEMA that answers.
int MSSQLLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database);
int MSSQLLoadObjectsFromSysObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                   const TacMetadataFilter* filter, const TSQLQualifiedName* database);
int MSSQLLoadObjectsFromSpTables(TacBaseSQLContext& context, TacMetadataContainer& container,
                                 const TacMetadataFilter* filter, const TSQLQualifiedName* database);
int MSSQLLoadFunctions(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database);
int MSSQLLoadSynonyms(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database);
int MSSQLLoadObjectsFromInformationSchema(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database);
int MSSQLLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database);
// The user-defined aggregate functions of the database (the dialect's default database when none is named) into
// the container's list, each named database.schema.name and each once. Nothing is reported: a failure leaves
// the list as far as it got.
void MSSQLLoadUserAggregates(TacBaseSQLContext& context, TacMetadataContainer& container,
                             const TSQLQualifiedName* database);
// The columns of a table, view, procedure result or synonym with their types, sizes, keys and descriptions:
// through the catalogue views of SQL Server 2005 and later when catalogViews is set, else through the system
// tables of the older servers. Nothing when the catalogue tables cannot be selected from; an error of the
// column query itself reaches the caller.
void MSSQLLoadFields(TacBaseSQLContext& context, TacMetadataObject& object, bool catalogViews);

} // namespace velmar

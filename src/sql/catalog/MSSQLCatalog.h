#pragma once

#include "sql/tree/NodeClass.h"

#include <string>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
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

} // namespace velmar

#pragma once

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// The catalogue of an Oracle server, read from its ALL_* dictionary views. Oracle has schemas but no
// databases: a database given to the object and relation loaders is a database link to read through.
int OracleDetectServer(TacBaseMetadataProvider& provider);
// 7 to 11; 11 without a provider that runs SQL or when the banner cannot be read.
int OracleGetMajorVersion(TacBaseMetadataProvider* provider);
int OracleGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas);
int OracleLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                          const TSQLQualifiedName* database);
int OracleLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database);
int OracleLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database);

} // namespace velmar

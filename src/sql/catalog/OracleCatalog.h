#pragma once

#include <string>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TacMetadataObject;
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
// The columns of the table or view with their types, nullability, default, comment and place in the primary key,
// key columns first; the owner is the given schema text. The schema and the name go into the query as string
// literals, so any name reads only its own columns. Nothing is loaded when ALL_TAB_COLUMNS, ALL_IND_COLUMNS or
// ALL_CONSTRAINTS cannot be read; a failing query reaches the caller.
void OracleLoadFields(TacBaseSQLContext& context, TacMetadataObject& object, const std::u16string& schema);

} // namespace velmar

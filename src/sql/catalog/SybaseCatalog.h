#pragma once

#include "sql/tree/NodeClass.h"

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TacMetadataObject;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The catalogue of a Sybase server, Adaptive Server Anywhere (ASA) or Enterprise (ASE): tables and views from
// the catalogue procedure on both, relations from each kind's own catalogue.
int SybaseDetectServer(TacBaseMetadataProvider& provider);
bool SybaseIsASA(TacBaseMetadataProvider& provider);
bool SybaseIsASE(TacBaseMetadataProvider& provider);
TastPtr<TSQLQualifiedName> SybaseGetDefaultDatabase(TacBaseSQLContext& context);
int SybaseGetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas);
int SybaseLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names);
int SybaseLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                          const TSQLQualifiedName* database);
int SybaseLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database);
int SybaseLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database);
int SybaseASALoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                           const TSQLQualifiedName* database);
int SybaseASELoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                           const TSQLQualifiedName* database);
// The columns of a table or view with their types, sizes and nullability ("Y" marks a nullable column on both
// kinds): from ASA's sys.syscolumns view, with defaults and primary keys, when asa is set, else from ASE's system
// tables of the object's database, with precision and scale. Nothing when that catalogue cannot be selected
// from; an error of the column query itself reaches the caller.
void SybaseLoadFields(TacBaseSQLContext& context, TacMetadataObject& object, bool asa);

} // namespace velmar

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

// The catalogue of a DB2 server, read from SYSIBM and SYSCAT; another database's catalogue is read with its
// name in front.
int DB2DetectServer(TacBaseMetadataProvider& provider);
TastPtr<TSQLQualifiedName> DB2GetDefaultDatabase(TacBaseSQLContext& context);
// A failing query reaches the caller.
int DB2GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas);
int DB2LoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                       const TSQLQualifiedName* database);
int DB2LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                   const TSQLQualifiedName* database);
int DB2LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database);
// The columns of a table or view in their order from SYSIBM.SYSCOLUMNS, leaving out the system-hidden ones; a
// column of a user-defined type names the type as a quoted qualified name. The schema and the name go into the
// query as string literals; an object without a schema is looked up in CURRENT SCHEMA. Nothing is loaded when
// the catalogue table cannot be read; a failing query reaches the caller.
void DB2LoadFields(TacBaseSQLContext& context, TacMetadataObject& object);

} // namespace velmar

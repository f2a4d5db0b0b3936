#pragma once

#include "sql/NodeHandle.h"

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// The catalogue routines of SQLite: the sqlite_master tables of each attached database.
int SQLiteDetectServer(TacBaseMetadataProvider& provider);
// "main", sending nothing.
TastNodeHandle SQLiteGetDefaultDatabase(TacBaseSQLContext& context);
int SQLiteLoadDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names);
// The tables and views of the database (null: main; "temp" reads the temporary master table).
int SQLiteLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database);
// The foreign keys of every table of the database in one query, each key told apart by its id.
int SQLiteLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database);

} // namespace velmar

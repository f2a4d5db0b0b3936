#pragma once

#include "sql/NodeHandle.h"

namespace velmar {

class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TacMetadataObject;
class TSQLQualifiedName;

// The catalogue routines of servers that offer the standard INFORMATION_SCHEMA views (the generic SQL-92 and
// SQL:2003 dialects).
TastNodeHandle ANSIGetDefaultDatabase(TacBaseSQLContext& context);
// Tables (and views where the server has information_schema.views) of the database (null: the current one).
// The filter's conditions go to the server; names and masks only ever as quoted literals.
int ANSILoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                    const TSQLQualifiedName* database);
// The foreign keys of the database in one query, each key's column pairs in the order of its columns.
int ANSILoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                      const TSQLQualifiedName* database);
// The object's columns and primary key from INFORMATION_SCHEMA.COLUMNS, when the three column views open (behind
// the object's database, else without it); the query keeps the database form for an object with a database
// part. An error of the column query passes to the caller.
void ANSILoadFields(TacBaseSQLContext& context, TacMetadataObject& object);

} // namespace velmar

#pragma once

namespace velmar {

class TacBaseSQLContext;
class TacMetadataObject;

// The fields of a table, view or procedure of an InterBase or Firebird server from the RDB$ tables: type,
// length, precision and scale, NOT NULL, the primary-key columns, default and description. Leaves the fields
// untouched when one of those tables cannot be read; an error of the query itself passes to the caller.
void InterbaseLoadFields(TacBaseSQLContext& context, TacMetadataObject& object);

} // namespace velmar

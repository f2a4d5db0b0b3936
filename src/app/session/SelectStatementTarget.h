#pragma once

#include "data/SelectTarget.h"

#include <string>

namespace velmar {

// Reads a statement whose rows are the rows of one table, with the universal dialect. Any other statement raises
// EDatabaseError saying what stands in the way: it does not parse, it combines queries, selects distinct rows,
// groups them, reads no table, more than one, a derived table or a table function, or lists something other than
// that table's columns. The ADO table writer reads its SELECT targets with it.
TSelectTarget ReadSelectStatementTarget(const std::string& statement);

} // namespace velmar

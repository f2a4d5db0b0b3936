#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// The SELECT statements of DB2 servers: FETCH FIRST, FOR UPDATE / READ ONLY, OPTIMIZE FOR, isolation clauses,
// special registers, labelled durations, TABLESAMPLE, LATERAL and TABLE(...) sources.
extern const TacDialect kDB2Dialect;

} // namespace velmar

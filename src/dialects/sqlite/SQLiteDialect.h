#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// SQLite's SQL.
extern const TacDialect kSQLiteDialect;

} // namespace velmar

#pragma once

#include "sql/Dialect.h"

namespace velmar {

// SQLite's SQL.
extern const TacDialect kSQLiteDialect;

} // namespace velmar

#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// MySQL's SQL.
extern const TacDialect kMySQLDialect;

} // namespace velmar

#pragma once

#include "sql/Dialect.h"

namespace velmar {

// MySQL's SQL.
extern const TacDialect kMySQLDialect;

} // namespace velmar

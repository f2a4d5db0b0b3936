#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// Oracle's SQL.
extern const TacDialect kOracleDialect;

} // namespace velmar

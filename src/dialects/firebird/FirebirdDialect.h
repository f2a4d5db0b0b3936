#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// Firebird's SQL.
extern const TacDialect kFirebirdDialect;

} // namespace velmar

#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// ANSI SQL-92.
extern const TacDialect kSQL92Dialect;

} // namespace velmar

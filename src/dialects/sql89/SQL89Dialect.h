#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// ANSI SQL-89.
extern const TacDialect kSQL89Dialect;

} // namespace velmar

#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// ANSI SQL:2003.
extern const TacDialect kSQL2003Dialect;

} // namespace velmar

#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// InterBase's SQL, which the program also reads for Firebird servers.
extern const TacDialect kIBDialect;

} // namespace velmar

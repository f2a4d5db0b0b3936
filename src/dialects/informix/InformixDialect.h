#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// The SELECT statements of Informix servers: SKIP and FIRST/LIMIT/MIDDLE, DATETIME and INTERVAL literals, '::'
// casts, substrings and the collection constructors.
extern const TacDialect kInformixDialect;

} // namespace velmar

#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// The SQL of Sybase's two servers, Adaptive Server Anywhere and Adaptive Server Enterprise.
extern const TacDialect kSybaseDialect;

} // namespace velmar

#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// The SELECT statements of Access (Jet) databases: TOP n [PERCENT], DISTINCTROW, SELECT ... INTO, '&' and '!',
// dates between '#' signs, GUIDs and the built-in function names, "$" forms included.
extern const TacDialect kAccessDialect;

} // namespace velmar

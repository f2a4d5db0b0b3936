#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// Microsoft SQL Server's SQL.
extern const TacDialect kMSSQLDialect;

} // namespace velmar

#pragma once

#include "sql/engine/Dialect.h"

namespace velmar {

// The universal dialect: one SELECT grammar for every kind of server.
extern const TacDialect kUniversalDialect;

} // namespace velmar

#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/db2/DB2SyntaxProvider.h"

namespace velmar::test {

// A context reading DB2 SQL through the dialect's tree builders, with the provider at its defaults.
struct DB2Trees : DialectTrees<TacDB2SyntaxProvider> {};

} // namespace velmar::test

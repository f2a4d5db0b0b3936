#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/sql92/SQL92SyntaxProvider.h"

namespace velmar::test {

// A context reading SQL-92 through the dialect's tree builders.
using SQL92Trees = DialectTrees<TacSQL92SyntaxProvider>;

} // namespace velmar::test

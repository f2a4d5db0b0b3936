#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/sql89/SQL89SyntaxProvider.h"

namespace velmar::test {

// A context reading SQL-89 through the dialect's tree builders.
using SQL89Trees = DialectTrees<TacSQL89SyntaxProvider>;

} // namespace velmar::test

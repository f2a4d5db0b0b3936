#pragma once

#include "DialectTrees.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"

namespace velmar::test {

using SQL92Trees = DialectTrees<TacSQL92SyntaxProvider>;

} // namespace velmar::test

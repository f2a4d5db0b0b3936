#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/sqlite/SQLiteSyntaxProvider.h"

namespace velmar::test {

// A context reading SQLite's SQL through the dialect's tree builders.
using SQLiteTrees = DialectTrees<TacSQLiteSyntaxProvider>;

} // namespace velmar::test

#pragma once

#include "sql/engine/Dialect.h"

#include <span>
#include <string_view>
#include <vector>

namespace velmar {

// The dialects built into the program, by rank: the order in which automatic detection asks them. The
// ranks of the dialects, whichever of them are built yet: 1 universal, 2 SQL-92, 3 SQL:2003, 4 SQL-89,
// 5 SQL Server, 6 PostgreSQL, 7 SQLite, 8 InterBase, 9 Oracle, 10 Firebird, 11 Informix, 12 Access,
// 13 Sybase, 14 DB2, 15 MySQL. InterBase stands before Firebird, so a Firebird server answers to InterBase.
std::span<const TacDialect* const> RegisteredDialects();
// The registered dialect of that name, or nullptr.
const TacDialect* FindDialect(std::string_view name);

// The dialects ordered by rank. Two dialects with one name or one rank raise EListError, since detection
// and lookup by name would then depend on the order the build happened to link them in.
std::vector<const TacDialect*> RankDialects(std::vector<const TacDialect*> dialects);

} // namespace velmar

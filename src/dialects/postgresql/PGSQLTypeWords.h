#pragma once

#include "sql/engine/TreeBuilder.h"

#include <span>

namespace velmar {

// PostgreSQL's type words in the spelling the tree stores, for a tree builder's fixed texts; the SQLite grammar
// reads them as well.
std::span<const TacFixedTexts::Entry> PGSQLTypeWords();

} // namespace velmar

#pragma once

#include <span>
#include <string_view>

namespace velmar {

// PostgreSQL's keywords of every category, in lower case and sorted: a quoted name of one of them keeps its
// quotes, since bare it would be the keyword (coalesce, normalize, both, symmetric, ...), whatever the
// dialect's own grammar reads.
std::span<const std::string_view> PGSQLServerWords();

} // namespace velmar

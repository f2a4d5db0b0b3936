#pragma once

#include <span>
#include <string_view>

namespace velmar {

// The server's own words, in lower case and sorted: its keywords and the functions its grammar parses itself
// (COUNT, SUBSTRING, NOW, ...), which a quoted name would not call. A quoted name of one of them keeps its
// quotes, whatever the dialect's own grammar reads.
std::span<const std::string_view> MySQLServerWords();

} // namespace velmar

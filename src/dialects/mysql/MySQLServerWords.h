#pragma once

#include <span>
#include <string_view>

namespace velmar {

// The server's own words, in lower case and sorted: its keywords and the functions its grammar parses itself
// (COUNT, SUBSTRING, NOW, ...), which a quoted name would not call. A quoted name of one of them keeps its
// quotes, whatever the dialect's own grammar reads.
std::span<const std::string_view> MySQLServerWords();

// The words the server reads as its own function only with the '(' right after them, in lower case and sorted
// (the words its IGNORE_SPACE mode frees). After a blank or a comment, or with no '(', each is a name: CAST (x)
// calls a stored function named cast.
std::span<const std::string_view> MySQLFunctionWords();

} // namespace velmar

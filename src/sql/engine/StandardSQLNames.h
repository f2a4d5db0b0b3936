#pragma once

#include <span>
#include <string_view>

namespace velmar {

class TacWideStrings;

// What the generic dialects take from standard SQL.

// Appends the standard's built-in function names ("Position" ... "Coalesce") in their usual order.
void AddStandardFunctionNames(TacWideStrings& names);

// The standard's value words (TRUE, CURRENT_DATE, USER ...), in lower case and sorted. A server that knows one
// reads it bare as the value and one that does not as the column it names, so written bare it keeps its meaning
// in every dialect, and in quotes it would be a name.
std::span<const std::string_view> StandardValueWords();

} // namespace velmar

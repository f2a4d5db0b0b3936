#pragma once

namespace velmar {

class TacWideStrings;

// What the generic dialects take from standard SQL.

// Appends the standard's built-in function names ("Position" ... "Coalesce") in their usual order.
void AddStandardFunctionNames(TacWideStrings& names);

} // namespace velmar

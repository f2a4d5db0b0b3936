#pragma once

#include <string>

namespace velmar {

class TacWideStrings;

// What the generic dialects take from standard SQL.

// Appends the standard's built-in function names ("Position" ... "Coalesce") in their usual order.
void AddStandardFunctionNames(TacWideStrings& names);
// Whether the type is one of the standard's character and binary types, written with a length; case does not
// matter.
bool IsStandardLengthType(const std::u16string& typeName);

} // namespace velmar

#pragma once

#include <string>

namespace velmar {

// A short form of SQL for menu captions: "SELECT " becomes "SEL " and " FROM " becomes " FRM " (any letter
// case), and a result longer than 25 characters keeps its first 25 followed by " ...".
std::u16string AbbreviateSQL(const std::u16string& text);

} // namespace velmar

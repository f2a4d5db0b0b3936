#pragma once

#include <string_view>

namespace velmar {

// Whether the text is a decimal written plainly, as a database client writes one: an optional minus sign,
// digits and at most one point, with at least one digit ("-12.5", "7", ".5"); no blanks, plus sign,
// exponent or separators of any format settings.
bool IsDecimalText(std::string_view text);

} // namespace velmar

#pragma once

#include <string>

namespace velmar {

// The identifier text without its quotes, each doubled closing quote inside read as one. A text that does
// not begin with the opening quote is returned as it is. Only the first character of each quote counts.
std::u16string UnquoteIdentifier(const std::u16string& text, const std::u16string& openingQuote,
                                 const std::u16string& closingQuote);

} // namespace velmar

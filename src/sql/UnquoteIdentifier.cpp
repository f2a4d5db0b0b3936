#include "sql/UnquoteIdentifier.h"

namespace velmar {

std::u16string UnquoteIdentifier(const std::u16string& text, const std::u16string& openingQuote,
                                 const std::u16string& closingQuote) {
    if (text.empty() || openingQuote.empty() || text.front() != openingQuote.front()) return text;
    const char16_t closing = closingQuote.empty() ? u'\0' : closingQuote.front();
    std::u16string result;
    // The last character is the closing quote; the inner ones run from 1 to size - 2.
    const std::size_t last = text.size() - 1;
    for (std::size_t i = 1; i < last; ++i) {
        result += text[i];
        if (text[i] == closing && i + 1 < last && text[i + 1] == closing) ++i;
    }
    return result;
}

} // namespace velmar

#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace velmar {

// Keywords and the texts that token guards name are matched by ASCII letters without case and every other
// character exactly: full case folding would take the Kelvin sign for a K or the long s for an s, and a
// word that the server reads as a name would turn into a keyword.
inline char16_t KeywordLowerChar(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

inline std::u16string KeywordLowerCase(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower) c = KeywordLowerChar(c);
    return lower;
}

inline bool KeywordSameText(std::u16string_view a, std::u16string_view b) {
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return KeywordLowerChar(x) == KeywordLowerChar(y); });
}

// Whether the text is one of the words, given in lower case and sorted.
inline bool IsKeywordOfList(std::span<const std::string_view> words, std::u16string_view text) {
    std::string lower;
    lower.reserve(text.size());
    for (const char16_t c : text) {
        // Every word of a list is ASCII.
        if (c > 0x7F) return false;
        lower += static_cast<char>(KeywordLowerChar(c));
    }
    return std::ranges::binary_search(words, std::string_view(lower));
}

} // namespace velmar

/*
 * Helpers that share no state: they write and read SQL string literals, match and replace text,
 * compare variant values and expand run-length coded strings.
 */
#include "sql/SQLTextHelpers.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

std::u16string QuoteSQLString(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size() + 2);
    result += u'\'';
    for (const char16_t c : text) {
        // A quote inside the literal is doubled: it's becomes 'it''s'.
        if (c == u'\'') result += u'\'';
        result += c;
    }
    result += u'\'';
    return result;
}

std::u16string UnquoteSQLString(std::u16string_view text) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() < 2 || text.front() != u'\'' || text.back() != u'\'') return std::u16string(text);
    const std::u16string_view inside = text.substr(1, text.size() - 2);
    std::u16string result;
    result.reserve(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i) {
        result += inside[i];
        // Skips the second quote of a pair, so a''b gives a'b; a single quote inside is kept.
        if (inside[i] == u'\'' && i + 1 < inside.size() && inside[i + 1] == u'\'') ++i;
    }
    return result;
}

bool StartsTextW(std::u16string_view prefix, std::u16string_view text) {
    // substr stops at the end of a text shorter than the prefix.
    return WideSameText(text.substr(0, prefix.size()), prefix);
}

std::u16string ReplaceTextW(std::u16string_view text, std::u16string_view oldPattern, std::u16string_view newPattern,
                            TReplaceFlags flags) {
    // An empty pattern would be found at the same place for ever when replacing all.
    if (oldPattern.empty()) return std::u16string(text);
    const auto same = [flags](char16_t a, char16_t b) {
        return (flags & rfIgnoreCase) != 0 ? WideUpperCaseUnit(a) == WideUpperCaseUnit(b) : a == b;
    };
    std::u16string result;
    result.reserve(text.size());
    auto from = text.begin();
    for (;;) {
        const auto found = std::search(from, text.end(), oldPattern.begin(), oldPattern.end(), same);
        result.append(from, found);
        if (found == text.end()) break;
        result += newPattern;
        // The search goes on behind the match in the source text, so inserted text is not searched
        // again, and replacing aa by b in aaa gives ba.
        from = found + static_cast<std::ptrdiff_t>(oldPattern.size());
        if ((flags & rfReplaceAll) == 0) {
            result.append(from, text.end());
            break;
        }
    }
    return result;
}

namespace {

bool SameVariant(const Value& a, const Value& b) {
    try {
        return a == b;
    } catch (const EVariantTypeCastError&) {
        // Values that cannot be cast to a common type count as different.
        return false;
    }
}

} // namespace

bool VarEqualsAnyOf(const Value& value, const Value& values) { return !values.IsEmpty() && SameVariant(value, values); }

bool VarEqualsAnyOf(const Value& value, const std::vector<Value>& values) {
    return std::any_of(values.begin(), values.end(), [&](const Value& v) { return SameVariant(value, v); });
}

std::string DecodeRunLength(std::string_view encoded) {
    if (encoded.size() % 2 != 0) throw Exception("Bad encoded string length");
    std::string result;
    // The first byte of each pair is the count less one, so 2 and x give xxx, and 255 gives 256
    // characters. The cast to unsigned char keeps counts above 127 from turning negative.
    for (std::size_t i = 0; i < encoded.size(); i += 2)
        result.append(static_cast<std::size_t>(static_cast<unsigned char>(encoded[i])) + 1, encoded[i + 1]);
    return result;
}

} // namespace velmar

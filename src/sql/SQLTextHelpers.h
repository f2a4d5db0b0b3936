#pragma once

#include "rtl/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// The text as an SQL string literal: enclosed in single quotes, every single quote inside doubled.
std::u16string QuoteSQLString(std::u16string_view text);
// The inside of an SQL string literal, with doubled quotes made single again (a single one inside stays);
// a text not enclosed in single quotes, or a lone quote, as it stands.
std::u16string UnquoteSQLString(std::u16string_view text);

// Whether the text begins with the prefix, ignoring case.
bool StartsTextW(std::u16string_view prefix, std::u16string_view text);

enum TReplaceFlag : std::uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = std::uint8_t;
// The text with the first (rfReplaceAll: every) occurrence of the old pattern replaced; rfIgnoreCase compares
// code unit by code unit in upper case. An empty old pattern replaces nothing.
std::u16string ReplaceTextW(std::u16string_view text, std::u16string_view oldPattern, std::u16string_view newPattern,
                            TReplaceFlags flags);

// Whether values holds the value: an empty variant holds nothing, any other equals it or not. A pair that
// the variant comparison cannot compare (a text that is no number against a number) is not equal.
bool VarEqualsAnyOf(const Value& value, const Value& values);
// Whether any element of the array equals the value.
bool VarEqualsAnyOf(const Value& value, const std::vector<Value>& values);

// Byte pairs (n, b), each giving b repeated n + 1 times. Raises Exception "Bad encoded string length" for an
// odd length.
std::string DecodeRunLength(std::string_view encoded);

} // namespace velmar

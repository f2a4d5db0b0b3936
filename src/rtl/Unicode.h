#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmar {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads one code point of UTF-8 text at pos and moves pos past it. A malformed sequence (bad lead or
// continuation byte, overlong form, surrogate, value above U+10FFFF, text cut short) reads as U+FFFD and
// pos moves past its longest well-formed beginning, at least one byte.
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& pos);
// Appends a code point as UTF-8; surrogates and values above U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

bool IsAscii(std::string_view text);
bool IsValidUtf8(std::string_view text);
// The text with every malformed sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);
// Makes the text valid UTF-8 of characters a format can hold: every malformed sequence becomes U+FFFD and
// every character holds refuses becomes "?". False, with the text unchanged, when there was none.
bool ReplaceCharactersNotHeld(std::string& text, bool (*holds)(char32_t));

// The length of the longest beginning of UTF-8 text that takes at most maxBytes bytes and ends between
// two characters, so that a cut there splits none.
std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes);

// Conversions between UTF-8 and UTF-16. Malformed UTF-8 and unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Full Unicode case mapping of the root locale ("ß" upper-cases to "SS"), the same on every machine.
std::u16string WideUpperCase(std::u16string_view text);
std::u16string WideLowerCase(std::u16string_view text);
// The simple upper case of one code unit, for comparisons that go unit by unit: a surrogate, and a unit
// whose upper case is more than one character ("ß"), stay as they are.
char16_t WideUpperCaseUnit(char16_t c);
// Case-insensitive comparison by full case folding, ordered by code point: <0, 0 or >0.
int WideCompareText(std::u16string_view a, std::u16string_view b);
bool WideSameText(std::u16string_view a, std::u16string_view b);

// The same on UTF-8 text.
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
// Case-sensitive comparison of UTF-8 text by code point: <0, 0 or >0.
int AnsiCompareStr(std::string_view a, std::string_view b);

} // namespace velmar

/*
 * Decodes, repairs and converts UTF-8 and UTF-16 text, and changes its case or compares it with
 * ICU. ReadUtf8 is the one strict decoder: validation stops at its first failure, while
 * conversions write U+FFFD and go on from where it left pos. ICU works here on UTF-16, so UTF-8
 * text is converted for case mapping and for comparing text that is not ASCII. No state outlives a
 * call.
 */
#include "rtl/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmar {

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Reads one code point; false for a malformed sequence, which pos then skips (its longest
// well-formed beginning, at least one byte).
bool ReadUtf8(std::string_view text, std::size_t& pos, char32_t& value) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // pos must lie inside the text, as this first read has no bounds check. From here on pos has
    // moved by at least one byte even on failure, which lets the callers' loops end.
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) {
        value = lead;
        return true;
    }
    int continuations;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        continuations = 2;
        value = lead & 0x0F;
        // E0 followed by a byte below A0 would be overlong (under U+0800), and ED followed by one
        // above 9F would be a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
        continuations = 3;
        value = lead & 0x07;
        // F0 followed by a byte below 90 would be overlong (under U+10000), and F4 followed by one
        // above 8F would pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    for (int i = 0; i < continuations; ++i) {
        // Only the first continuation byte has a narrowed range.
        if (pos >= text.size() || !InRange(byte(pos), i == 0 ? low : 0x80, i == 0 ? high : 0xBF)) return false;
        // Six bits are added per byte: E2 82 AC goes 2, 82, 20AC. A byte that does not fit stays
        // unread, so E2 82 41 fails with pos at the 41, which is then read as "A".
        value = (value << 6) | (byte(pos) & 0x3F);
        ++pos;
    }
    return true;
}

int32_t IcuLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("text too long for case mapping");
    return static_cast<int32_t>(length);
}

using IcuCaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Maps into a buffer as long as the input first; when the mapping grows the text, ICU returns the
// length it needs and a second call gets that size. "ß" is one unit, but its upper case "SS" needs
// two.
std::u16string MapCase(std::u16string_view text, IcuCaseMapper mapper) {
    const int32_t length = IcuLength(text.size());
    std::u16string result(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = mapper(result.data(), IcuLength(result.size()), text.data(), length, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.assign(static_cast<std::size_t>(needed), u'\0');
        // ICU calls return at once when status already holds a failure, so it has to be cleared
        // before the second try.
        status = U_ZERO_ERROR;
        needed = mapper(result.data(), needed, text.data(), length, "", &status);
    }
    if (U_FAILURE(status)) throw std::runtime_error(std::string("case mapping failed: ") + u_errorName(status));
    result.resize(static_cast<std::size_t>(needed));
    return result;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Folding ASCII is lowering A-Z, so texts of ASCII characters alone (names, the usual case) are compared
// without a conversion or a call of ICU.
template <class Char>
int CompareAsciiText(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    const auto lower = [](Char c) { return c >= 'A' && c <= 'Z' ? static_cast<Char>(c + ('a' - 'A')) : c; };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]) ? -1 : 1;
    return Sign(static_cast<int>(a.size() > b.size()) - static_cast<int>(a.size() < b.size()));
}

bool IsAsciiText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

} // namespace

char32_t NextUtf8CodePoint(std::string_view text, std::size_t& pos) {
    char32_t value;
    // After a failure value may be unset or half built, so it is used only when the read
    // succeeded.
    return ReadUtf8(text, pos, value) ? value : kReplacementCharacter;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (IsSurrogate(codePoint) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool IsAscii(std::string_view text) {
    // Eight bytes at a time: every cell's text is tested.
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        // memcpy reads the eight bytes without needing aligned data; the mask then tests their top
        // bits together, whatever the byte order.
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & 0x8080808080808080u) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    char32_t value;
    while (pos < text.size())
        if (!ReadUtf8(text, pos, value)) return false;
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) AppendUtf8(result, NextUtf8CodePoint(text, pos));
    return result;
}

bool ReplaceCharactersNotHeld(std::string& text, bool (*holds)(char32_t)) {
    // Most texts hold nothing to replace: they are only read, up to the first character that is replaced.
    char32_t value;
    // held is the start of the first character to replace. It follows pos only after a character
    // has passed, so a break leaves it in front of the refused one although ReadUtf8 has already
    // moved pos.
    std::size_t held = 0;
    for (std::size_t pos = 0; pos < text.size(); held = pos)
        if (!ReadUtf8(text, pos, value) || !holds(value)) break;
    if (held == text.size()) return false;
    std::string result = text.substr(0, held);
    for (std::size_t pos = held; pos < text.size();)
        AppendUtf8(result, !ReadUtf8(text, pos, value) ? kReplacementCharacter : holds(value) ? value : U'?');
    text = std::move(result);
    return true;
}

std::size_t Utf8CutLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // text[length] exists because the text is longer than maxBytes. With "a€" (61 E2 82 AC) and a
    // limit of 3, AC and 82 are continuation bytes, so the cut moves back to 1, before E2.
    std::size_t length = maxBytes;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = NextUtf8CodePoint(text, pos);
        if (c < 0x10000) {
            result += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 10000 (hexadecimal) is F600: its top bits, 3D, give D83D and its low
            // ten bits, 200, give DE00.
            result += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // An unpaired surrogate fails this test and goes to AppendUtf8 as it is, which writes
        // U+FFFD for it.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(result, c);
    }
    return result;
}

std::u16string WideUpperCase(std::u16string_view text) { return MapCase(text, u_strToUpper); }

std::u16string WideLowerCase(std::u16string_view text) { return MapCase(text, u_strToLower); }

char16_t WideUpperCaseUnit(char16_t c) {
    if (IsSurrogate(c)) return c;
    const UChar32 upper = u_toupper(c);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

int WideCompareText(std::u16string_view a, std::u16string_view b) {
    // Both sides must be ASCII for the short way: other characters can fold to ASCII letters, as
    // the Kelvin sign U+212A folds to "k".
    if (IsAsciiText(a) && IsAsciiText(b)) return CompareAsciiText(a, b);
    UErrorCode status = U_ZERO_ERROR;
    // Without the code point order flag ICU would compare UTF-16 units, and U+1F600 (D83D DE00)
    // would come before U+FF21.
    const int result = u_strCaseCompare(a.data(), IcuLength(a.size()), b.data(), IcuLength(b.size()),
                                        U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("case-insensitive comparison failed: ") + u_errorName(status));
    return Sign(result);
}

bool WideSameText(std::u16string_view a, std::u16string_view b) { return WideCompareText(a, b) == 0; }

std::string AnsiUpperCase(std::string_view text) { return Utf16ToUtf8(WideUpperCase(Utf8ToUtf16(text))); }

std::string AnsiLowerCase(std::string_view text) { return Utf16ToUtf8(WideLowerCase(Utf8ToUtf16(text))); }

int AnsiCompareText(std::string_view a, std::string_view b) {
    if (!IsAscii(a) || !IsAscii(b)) return WideCompareText(Utf8ToUtf16(a), Utf8ToUtf16(b));
    return CompareAsciiText(a, b);
}

bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

// string_view compares bytes as unsigned values, and for valid UTF-8 that is code point order.
int AnsiCompareStr(std::string_view a, std::string_view b) { return Sign(a.compare(b)); }

} // namespace velmar

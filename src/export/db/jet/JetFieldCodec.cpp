/*
 * Converts single values to the bytes a Jet row stores, and text and integers back again. Encoding
 * is split by how a column is stored: fixed-length bytes, variable-length bytes, or a bare truth
 * value for Booleans. Each encoder checks the value's kind and range first and throws an error
 * naming the column, so a value is refused rather than cut short. Text depends on the format: Jet
 * 4 takes UTF-16, compressed where that helps, while Jet 3 takes the column's code page.
 */
#include "export/db/jet/JetFieldCodec.h"

#include "rtl/CodePage.h"
#include "rtl/Unicode.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace velmar {

namespace {

// Counted in UTF-16 units; a longer memo is stored as plain UTF-16 even when its column allows
// compression.
constexpr std::size_t kMaxCompressedMemo = 1024;

// Being noreturn, it can end a switch branch or a failed check without a return value after it.
[[noreturn]] void Refuse(const TJetColumnDef& col, const std::string& problem) {
    throw EJetError("Column \"" + col.Column.Name + "\": " + problem);
}

// Floats are refused even when they hold a whole number, so no rounding happens unnoticed.
std::int64_t WholeNumber(const TJetColumnDef& col, const Value& value) {
    if (value.Type() != VarType::Integer && value.Type() != VarType::LargeInt)
        Refuse(col, "the value is not a whole number.");
    return value.AsLargeInt();
}

double RealNumber(const TJetColumnDef& col, const Value& value) {
    switch (value.Type()) {
    case VarType::Float:
    case VarType::Integer:
    case VarType::LargeInt: return value.AsFloat();
    default: Refuse(col, "the value is not a number.");
    }
}

// Takes the bits of the double as an integer, so that JetAppend lays them out like any other
// number.
std::string DoubleBytes(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::string bytes;
    JetAppend(bytes, bits, 8);
    return bytes;
}

// Both limits are allowed values. The range check makes cutting to the low bytes harmless: -1 in
// two bytes becomes FF FF, which DecodeInteger reads as -1 again.
std::string IntegerBytes(const TJetColumnDef& col, std::int64_t value, std::int64_t low, std::int64_t high, int size) {
    if (value < low || value > high)
        Refuse(col, "the value " + std::to_string(value) + " is outside the column's range.");
    std::string bytes;
    JetAppend(bytes, static_cast<std::uint64_t>(value), size);
    return bytes;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Checks the text against the shape one character at a time and collects the 32 hex digits, in
// either case. The loop stops at the first mismatch, so the digits are used only when all are
// there.
std::string GuidBytes(const TJetColumnDef& col, const Value& value) {
    const std::string_view text = value.Text();
    const std::string_view shape = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    std::string digits;
    bool valid = value.Type() == VarType::String && text.size() == shape.size();
    for (std::size_t i = 0; valid && i < shape.size(); ++i) {
        if (shape[i] == 'x') {
            valid = HexDigit(text[i]) >= 0;
            digits.push_back(text[i]);
        } else {
            valid = text[i] == shape[i];
        }
    }
    if (!valid) Refuse(col, "the value is not a GUID of the form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.");
    std::string bytes(16, '\0');
    auto byteAt = [&digits](std::size_t i) {
        return static_cast<char>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    };
    // The first three groups are little-endian numbers, the last two a row of bytes.
    static constexpr int kOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    // The position in kOrder is the byte's place in the text, the number its place in the result:
    // a first group of 01020304 is stored as 04 03 02 01.
    for (std::size_t i = 0; i < 16; ++i) bytes[static_cast<std::size_t>(kOrder[i])] = byteAt(i);
    return bytes;
}

// A decimal value as the unscaled integer of the column's scale, refused when it has more digits than the
// column's precision or more decimals than its scale.
std::string DecimalBytes(const TJetColumnDef& col, const Value& value) {
    std::string text;
    if (value.Type() == VarType::Integer || value.Type() == VarType::LargeInt)
        text = std::to_string(value.AsLargeInt());
    else if (value.Type() == VarType::String)
        text = std::string(value.Text());
    else
        Refuse(col, "the value is not an exact number.");
    bool negative = false;
    std::size_t pos = 0;
    // A sign is optional, and the position moves past it whether it is plus or minus.
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    std::string whole, fraction;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) whole.push_back(text[pos]);
    if (pos < text.size() && text[pos] == '.')
        for (++pos; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos)
            fraction.push_back(text[pos]);
    // Something must precede or follow the point: "5." and ".5" pass, while "-", "." and "1e3" are
    // refused.
    if (pos != text.size() || (whole.empty() && fraction.empty()))
        Refuse(col, "\"" + text + "\" is not an exact number.");
    while (fraction.size() > static_cast<std::size_t>(col.Column.Scale) && fraction.back() == '0') fraction.pop_back();
    // Surplus zeros are gone by now, so with scale 1 the text "1.500" has become 1.5 and passes,
    // while "1.55" is refused.
    if (fraction.size() > static_cast<std::size_t>(col.Column.Scale))
        Refuse(col, "the value " + text + " has more decimals than the column's scale.");
    // Padding to the full scale makes the digits the unscaled integer: "-12.345" with scale 4
    // gives 12 and 3450, so 123450.
    fraction.resize(static_cast<std::size_t>(col.Column.Scale), '0');
    std::string digits = whole + fraction;
    // Leading zeros do not count towards the precision. For zero nothing but zeros is found, and
    // the minimum turns the "not found" result into the whole length, leaving no digits.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() > static_cast<std::size_t>(col.Column.Precision))
        Refuse(col, "the value " + text + " has more digits than the column's precision.");
    // 28 digits fit the format's 96 bits; the value is kept as four 32-bit words, the most significant first.
    std::uint32_t words[4] = {0, 0, 0, 0};
    // Multiplies the number so far by ten and adds the digit, carrying from the least significant
    // word up. On the last digit of 4294967296 the first word becomes 0 and the carry puts 1 in
    // the second.
    for (char digit : digits) {
        std::uint64_t carry = static_cast<std::uint64_t>(digit - '0');
        for (std::uint32_t& word : words) {
            const std::uint64_t product = std::uint64_t{word} * 10 + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }
    std::string bytes(17, '\0');
    // Zero has no digits left here, so "-0.00" gets no sign.
    bytes[0] = negative && !digits.empty() ? static_cast<char>(0x80) : 0;
    // The word order is reversed: words[0], the least significant, goes to bytes 13 to 16.
    for (std::size_t word = 0; word < 4; ++word) JetPut(bytes, 1 + 4 * (3 - word), words[word], 4);
    return bytes;
}

} // namespace

// Writes the marker FF FE, then one byte for each unit below 0x100 and two for the others, with a
// zero byte at each change between the two. Plain UTF-16 is returned unless the compressed form is
// shorter or needed.
std::string JetCompressText(std::u16string_view text) {
    // Two units or fewer cannot get shorter, as the marker alone takes two bytes. A unit whose low
    // byte is zero, such as U+0100, would be read as a change of width.
    bool compressible = text.size() > 2;
    for (char16_t unit : text) compressible = compressible && (unit & 0xFF) != 0;
    std::string compressed("\xFF\xFE", 2);
    bool narrow = true;
    for (char16_t unit : text) {
        if ((unit < 0x100) != narrow) {
            compressed.push_back('\0');
            narrow = !narrow;
        }
        if (narrow)
            compressed.push_back(static_cast<char>(unit));
        else
            JetAppend(compressed, unit, 2);
    }
    // A text that begins with U+FEFF must take the compressed form, or it would read as compressed.
    const bool needed = !text.empty() && text.front() == 0xFEFF;
    // "abc" takes 5 bytes instead of 6 and is compressed; "ab" followed by U+4E01 would take 7
    // instead of 6 and stays plain.
    if (compressible && (compressed.size() < text.size() * 2 || needed)) return compressed;
    std::string wide;
    for (char16_t unit : text) JetAppend(wide, unit, 2);
    return wide;
}

// Reverses JetCompressText. Without the marker the bytes are plain UTF-16, and an odd byte at the
// end is dropped.
std::u16string JetUncompressText(std::string_view bytes) {
    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        bool narrow = true;
        for (std::size_t i = 2; i < bytes.size();) {
            // Tested only where a unit begins, so a zero in the high byte of a two-byte unit does
            // not change the width.
            if (bytes[i] == 0) {
                narrow = !narrow;
                ++i;
            } else if (narrow) {
                text.push_back(static_cast<unsigned char>(bytes[i++]));
            } else {
                // A two-byte unit cut off at the end is left out instead of read past the end.
                if (i + 1 >= bytes.size()) break;
                text.push_back(static_cast<char16_t>(JetGet(bytes, i, 2)));
                i += 2;
            }
        }
        return text;
    }
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(JetGet(bytes, i, 2)));
    return text;
}

std::string TJetFieldCodec::EncodeFixed(const TJetColumnDef& col, const Value& value) const {
    switch (col.Column.Type) {
    case TJetType::Byte: return IntegerBytes(col, WholeNumber(col, value), 0, 255, 1);
    case TJetType::Integer: return IntegerBytes(col, WholeNumber(col, value), -32768, 32767, 2);
    case TJetType::Long:
        return IntegerBytes(col, WholeNumber(col, value), std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), 4);
    case TJetType::Currency: {
        std::int64_t scaled;
        if (value.Type() == VarType::Currency) {
            // A Currency value is already a count of ten-thousandths and is stored as it is; a
            // whole number is brought to that scale, so 12 becomes 120000.
            scaled = value.AsCurrency().Scaled;
        } else {
            std::int64_t whole = WholeNumber(col, value);
            if (__builtin_mul_overflow(whole, std::int64_t{10000}, &scaled))
                Refuse(col, "the value " + std::to_string(whole) + " is outside the column's range.");
        }
        std::string bytes;
        JetAppend(bytes, static_cast<std::uint64_t>(scaled), 8);
        return bytes;
    }
    case TJetType::Single: {
        double number = RealNumber(col, value);
        // Only finite numbers are checked: an infinity or NaN has a counterpart in single
        // precision and passes through.
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max())
            Refuse(col, "the value is outside the range of a single-precision number.");
        float single = static_cast<float>(number);
        std::uint32_t bits;
        std::memcpy(&bits, &single, sizeof bits);
        std::string bytes;
        JetAppend(bytes, bits, 4);
        return bytes;
    }
    case TJetType::Double: return DoubleBytes(RealNumber(col, value));
    case TJetType::DateTime:
        if (value.Type() != VarType::DateTime && value.Type() != VarType::Float)
            Refuse(col, "the value is not a date.");
        // The date is stored as its count of days in a double.
        return DoubleBytes(value.AsFloat());
    case TJetType::GUID: return GuidBytes(col, value);
    case TJetType::Decimal: return DecimalBytes(col, value);
    default: Refuse(col, "the column is not of a fixed-length type.");
    }
}

// Gives a truth value instead of bytes, because the format keeps a Boolean in the row's null mask.
bool TJetFieldCodec::EncodeBoolean(const TJetColumnDef& col, const Value& value) const {
    if (!value.IsOrdinal()) Refuse(col, "the value is not a Boolean.");
    return value.AsLargeInt() != 0;
}

std::string TJetFieldCodec::EncodeVariable(const TJetColumnDef& col, const Value& value) const {
    switch (col.Column.Type) {
    case TJetType::Text:
    case TJetType::Memo:
        if (value.Type() != VarType::String) Refuse(col, "the value is not a text.");
        return EncodeText(col, std::string(value.Text()));
    case TJetType::Binary:
    case TJetType::LongBinary:
        if (value.Type() != VarType::Bytes && value.Type() != VarType::String)
            Refuse(col, "the value is not binary data.");
        // Only Binary has a size limit; LongBinary passes at whatever length.
        if (col.Column.Type == TJetType::Binary && value.Text().size() > static_cast<std::size_t>(col.Column.Size))
            Refuse(col, "the value has " + std::to_string(value.Text().size()) + " bytes; the column holds " +
                            std::to_string(col.Column.Size) + ".");
        return std::string(value.Text());
    default: Refuse(col, "the column is not of a variable-length type.");
    }
}

// The size limit applies to Text alone and is measured in the units the format stores: UTF-16
// units before compression for Jet 4, bytes of the code page for Jet 3.
std::string TJetFieldCodec::EncodeText(const TJetColumnDef& col, const std::string& text) const {
    const bool memo = col.Column.Type == TJetType::Memo;
    if (layout_->Jet4()) {
        std::u16string wide = Utf8ToUtf16(text);
        if (!memo && wide.size() > static_cast<std::size_t>(col.Column.Size))
            Refuse(col, "the text takes " + std::to_string(wide.size()) + " UTF-16 units; the column holds " +
                            std::to_string(col.Column.Size) + ".");
        if (col.Compressed && (!memo || wide.size() <= kMaxCompressedMemo)) return JetCompressText(wide);
        std::string bytes;
        for (char16_t unit : wide) JetAppend(bytes, unit, 2);
        return bytes;
    }
    std::string bytes = Utf8ToCodePage(text, col.CodePage);
    // Converting back shows whether a character was lost or replaced on the way.
    if (CodePageToUtf8(bytes, col.CodePage) != text)
        Refuse(col, "the text has characters that code page " + std::to_string(col.CodePage) + " cannot hold.");
    if (!memo && bytes.size() > static_cast<std::size_t>(col.Column.Size))
        Refuse(col, "the text takes " + std::to_string(bytes.size()) + " bytes of code page " +
                        std::to_string(col.CodePage) + "; the column holds " + std::to_string(col.Column.Size) + ".");
    return bytes;
}

std::string TJetFieldCodec::DecodeText(const TJetColumnDef& col, std::string_view bytes) const {
    if (layout_->Jet4()) return Utf16ToUtf8(JetUncompressText(bytes));
    try {
        return CodePageToUtf8(bytes, col.CodePage);
    } catch (const EConvertError&) {
        // Only a text column's code page is checked when its definition is read; a damaged definition can give
        // a column of another type one that no text is converted from.
        throw EJetError("Column \"" + col.Column.Name + "\": its code page " + std::to_string(col.CodePage) +
                        " is not one this program reads; the stored value is damaged.");
    }
}

// The sign follows the column's type: the byte FF gives 255, while FF FF in an Integer column
// gives -1. Types other than Byte and Integer are read as four bytes, and a shorter field is an
// error.
std::int64_t TJetFieldCodec::DecodeInteger(const TJetColumnDef& col, std::string_view bytes) {
    const std::size_t size = col.Column.Type == TJetType::Byte ? 1 : col.Column.Type == TJetType::Integer ? 2 : 4;
    if (bytes.size() < size) throw EJetError("Column \"" + col.Column.Name + "\": the stored value is damaged.");
    switch (col.Column.Type) {
    case TJetType::Byte: return static_cast<std::uint8_t>(bytes[0]);
    case TJetType::Integer: return static_cast<std::int16_t>(JetGet(bytes, 0, 2));
    default: return static_cast<std::int32_t>(JetGet(bytes, 0, 4));
    }
}

} // namespace velmar

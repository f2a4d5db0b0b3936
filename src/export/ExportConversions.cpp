/*
 * Converts bytes to EBCDIC and Base64, pads text to a length counted in bytes, and finds the table
 * name in a query. Nothing is kept between calls; the one shared object is a constant table built
 * at compile time. The table name search relies on PositionAfterFrom for where a name starts and
 * on QuotedSQLPartEnd for stepping over quoted parts.
 */
#include "export/ExportConversions.h"

#include "export/SQLNames.h"
#include "rtl/SysUtils.h"

#include <array>
#include <string_view>

namespace velmar {

namespace {

constexpr std::array<std::uint8_t, 256> MakeEbcdicTable() {
    // The assignments below cover 0x20 to 0x7E without a gap; a slot left out would stay zero and
    // turn its character into a NUL byte.
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 0x20; ++i) t[i] = static_cast<std::uint8_t>(i);
    // Bytes from 0x7F up all become the code that "." gets below, so a two-byte UTF-8 letter comes
    // out as two periods.
    for (int i = 0x7F; i < 0x100; ++i) t[i] = 0x4B;
    constexpr std::uint8_t punctuation[] = {0x40, 0x5A, 0x7F, 0x7B, 0x5B, 0x6C, 0x50, 0x7D,
                                            0x4D, 0x5D, 0x5C, 0x4E, 0x6B, 0x60, 0x4B, 0x61};
    for (int i = 0; i < 16; ++i) t[0x20 + i] = punctuation[i];
    for (int i = 0; i < 10; ++i) t[0x30 + i] = static_cast<std::uint8_t>(0xF0 + i);
    constexpr std::uint8_t symbols[] = {0x7A, 0x5E, 0x4C, 0x7E, 0x6E, 0x6F, 0x7C};
    for (int i = 0; i < 7; ++i) t[0x3A + i] = symbols[i];
    // EBCDIC letters are not contiguous, so each case takes three runs: "K" (0x4B) lies in the run
    // from 0x4A and becomes 0xD1 + 1 = 0xD2.
    auto run = [&t](int from, int to, int target) {
        for (int i = from; i <= to; ++i) t[i] = static_cast<std::uint8_t>(target + i - from);
    };
    run(0x41, 0x49, 0xC1);
    run(0x4A, 0x52, 0xD1);
    run(0x53, 0x5A, 0xE2);
    run(0x61, 0x69, 0x81);
    run(0x6A, 0x72, 0x91);
    run(0x73, 0x7A, 0xA2);
    t[0x5B] = 0xAD;
    t[0x5C] = 0xE0;
    t[0x5D] = 0xBD;
    t[0x5E] = 0x5F;
    t[0x5F] = 0x6D;
    t[0x60] = 0x7D;
    t[0x7B] = 0xC0;
    t[0x7C] = 0x6A;
    t[0x7D] = 0xD0;
    t[0x7E] = 0xA1;
    return t;
}

constexpr std::array<std::uint8_t, 256> ebcdicTable = MakeEbcdicTable();

} // namespace

std::uint8_t AnsiToEbcdic(std::uint8_t b) { return ebcdicTable[b]; }

std::string ConvertToEBCDIC(const std::string& s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(ebcdicTable[static_cast<std::uint8_t>(c)]);
    return out;
}

std::string EncodeBase64(const std::string& s) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((s.size() + 2) / 3 * 4);
    std::size_t i = 0;
    auto byte = [&s](std::size_t k) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[k])); };
    // Written as i + 2 < size because size - 2 would wrap around for texts shorter than two bytes.
    for (; i + 2 < s.size(); i += 3) {
        const std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes left over are filled up with zero bits, and "=" stands for each missing
    // byte: "M" gives "TQ==", "Ma" gives "TWE=".
    if (i + 1 == s.size()) {
        const std::uint32_t v = byte(i) << 16;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += "==";
    } else if (i + 2 == s.size()) {
        const std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8;
        out += alphabet[v >> 18 & 63];
        out += alphabet[v >> 12 & 63];
        out += alphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::string PadLeft(const std::string& s, int width) {
    // Signed, so a negative width returns the text unchanged instead of becoming a huge count.
    const auto size = static_cast<int>(s.size());
    return size >= width ? s : std::string(static_cast<std::size_t>(width - size), ' ') + s;
}

std::string PadRight(const std::string& s, int width) {
    const auto size = static_cast<int>(s.size());
    return size >= width ? s : s + std::string(static_cast<std::size_t>(width - size), ' ');
}

std::string PadZeros(const std::string& s, int length, bool atFront) {
    const auto size = static_cast<int>(s.size());
    if (size >= length) return s;
    const std::string zeros(static_cast<std::size_t>(length - size), '0');
    return atFront ? zeros + s : s + zeros;
}

std::size_t PositionAfterFrom(const std::string& sql) {
    // The keyword FROM in any case, as a word of its own.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (std::size_t at = 0; at + 5 <= sql.size(); ++at) {
        // A ")" may touch the keyword, as in "COUNT(*)FROM t", but a blank must follow it, so
        // "from_date" does not match. The loop bound keeps at + 4 inside the text.
        if ((at == 0 || blank(sql[at - 1]) || sql[at - 1] == ')') && SameText(sql.substr(at, 4), "FROM") &&
            blank(sql[at + 4])) {
            std::size_t start = at + 5;
            while (start < sql.size() && blank(sql[start])) ++start;
            return start;
        }
    }
    return std::string::npos;
}

std::string GetSourceTableName(const std::string& tableName, const std::string& sql) {
    if (!tableName.empty()) return tableName.substr(0, tableName.find('.'));
    const std::size_t from = PositionAfterFrom(sql);
    const std::size_t start = from == std::string::npos ? 0 : from;
    // A qualified name ("dbo.orders") whole, each part plain or quoted.
    static constexpr std::string_view delimiters = " \"'(),./:;[\\]`{}";
    // Each pass takes one part of the name: in "dbo.orders WHERE" end moves to the dot at 3, past
    // it to 4, then to the blank at 10, which ends the loop.
    std::size_t end = start;
    for (;;) {
        const std::size_t quotedEnd = QuotedSQLPartEnd(sql, end);
        if (quotedEnd != std::string::npos)
            end = quotedEnd;
        else
            while (end < sql.size() && static_cast<unsigned char>(sql[end]) >= 32 &&
                   delimiters.find(sql[end]) == std::string_view::npos)
                ++end;
        // A dot that ends the text is not taken into the name: "dbo." gives "dbo".
        if (end + 1 >= sql.size() || sql[end] != '.') break;
        ++end;
    }
    return sql.substr(start, end - start);
}

} // namespace velmar

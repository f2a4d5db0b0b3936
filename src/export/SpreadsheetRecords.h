#pragma once

#include "rtl/SysUtils.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace velmar {

// The little-endian fields of binary spreadsheet records, appended to the record being built.
inline void PutByte(std::string& out, unsigned value) { out += static_cast<char>(value & 0xFF); }

inline void PutWord(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void PutDouble(std::string& out, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Starts a record in out: the 16-bit id and the 16-bit length of the data to follow.
inline void BeginRecord(std::string& out, unsigned id, std::size_t length) {
    out.clear();
    PutWord(out, id);
    PutWord(out, static_cast<unsigned>(length));
}

// Sets the length of the record in out to the data that follows its header.
inline void SetRecordLength(std::string& out) {
    const std::size_t length = out.size() - 4;
    out[2] = static_cast<char>(length & 0xFF);
    out[3] = static_cast<char>((length >> 8) & 0xFF);
}

// A whole-number text as the double that holds it exactly; false for other texts and for whole numbers
// beyond 2^53, which a double would round.
inline bool ReadWholeNumber(const std::string& text, double& value) {
    std::int64_t whole = 0;
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    if (!TryStrToInt64(text, whole) || whole > exact || whole < -exact) return false;
    value = static_cast<double>(whole);
    return true;
}

} // namespace velmar

#pragma once

#include "export/SMECell.h"
#include "rtl/SysUtils.h"

#include <cmath>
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

// True when a cell is written as its typed value and that value is a number or a date, which
// cell.Value().AsFloat() and AsDateTime() then give; false when the cell's text is to be read instead.
inline bool HasTypedNumber(const TSMECell& cell) {
    const Value& value = cell.Value();
    return !cell.WritesText() && (value.IsNumeric() || value.Type() == VarType::DateTime);
}

// A cell's whole number, from its typed value or else its text, as the double that holds it exactly; false
// for other values and texts and for whole numbers beyond 2^53, which a double would round.
inline bool ReadWholeNumber(const TSMECell& cell, double& value) {
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    std::int64_t whole = 0;
    if (!HasTypedNumber(cell)) {
        if (!TryStrToInt64(cell.Text, whole)) return false;
    } else if (cell.Value().IsOrdinal()) {
        whole = cell.Value().AsLargeInt();
    } else {
        const double number = cell.Value().AsFloat();
        if (number != std::trunc(number) || !(std::fabs(number) <= static_cast<double>(exact))) return false;
        value = number;
        return true;
    }
    if (whole > exact || whole < -exact) return false;
    value = static_cast<double>(whole);
    return true;
}

} // namespace velmar

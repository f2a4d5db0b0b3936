#pragma once

#include "export/SMECell.h"
#include "rtl/FormatSettings.h"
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

// What a number cell of a spreadsheet can make of a cell: the number; the cell's text, for a value that
// no double holds without losing a digit (whole numbers beyond 2^53, decimals of more than 15 significant
// digits) or a text that is no number; or the text for a value the formats have no number for at all
// (infinities and NaN), which the run counts as not written.
enum class TSheetNumber { Number, Text, Lost };

// True when a currency or decimal value has more significant digits than a double keeps.
inline bool HasMoreDigitsThanDouble(Currency value) {
    std::uint64_t digits =
        value.Scaled < 0 ? 0 - static_cast<std::uint64_t>(value.Scaled) : static_cast<std::uint64_t>(value.Scaled);
    while (digits != 0 && digits % 10 == 0) digits /= 10;
    return digits >= 1000000000000000ULL;
}

// The number of a cell of the given kind (ctInteger, ctDouble or ctCurrency) from its typed value or else
// its text read with the run's formats.
inline TSheetNumber ReadSheetNumber(const TSMECell& cell, TCellType kind, const FormatSettings& fs, double& value) {
    if (kind == ctInteger) return ReadWholeNumber(cell, value) ? TSheetNumber::Number : TSheetNumber::Text;
    if (HasTypedNumber(cell)) {
        const velmar::Value& typed = cell.Value();
        if (typed.IsOrdinal()) return ReadWholeNumber(cell, value) ? TSheetNumber::Number : TSheetNumber::Text;
        if (typed.Type() == VarType::Currency && HasMoreDigitsThanDouble(typed.AsCurrency())) return TSheetNumber::Text;
        value = typed.AsFloat();
    } else if (!TryStrToFloat(cell.Text, value, fs)) {
        return TSheetNumber::Text;
    }
    return std::isfinite(value) ? TSheetNumber::Number : TSheetNumber::Lost;
}

// A date, time or date and time as a serial number of the 1900 date system, in which day 1 is 1900-01-01
// and day 60 the 29 February 1900 that never was; a time (ctTime) is the fraction of its day. False for a
// date before 1900-01-01, which the system has no number for. Before 1899-12-30 a TDateTime counts its
// days down while the time of day still counts up, so the serial is the day plus the time, not the value.
inline bool SheetDateSerial(double dateTime, TCellType kind, double& serial) {
    const double day = std::trunc(dateTime);
    const double time = std::fabs(dateTime - day);
    if (kind == ctTime) {
        serial = time;
        return true;
    }
    constexpr double firstDay = 2; // 1900-01-01
    constexpr double march1900 = 61; // the first day the system counts as TDateTime does
    if (!(day >= firstDay)) return false;
    serial = (kind == ctDate ? day : day + time) - (day < march1900 ? 1 : 0);
    return true;
}

} // namespace velmar

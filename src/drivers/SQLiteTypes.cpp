#include "drivers/SQLiteTypes.h"

#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace velmar {

namespace {

constexpr double kMinutesPerDay = 24 * 60;
constexpr double kMillisecondsPerDay = 24 * 60 * 60 * 1000;

std::string Upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The numbers in brackets after the type name: "(40)" or "(10,2)".
void ReadTypeArguments(const std::string& name, int& first, int& second) {
    first = second = 0;
    const auto open = name.find('(');
    if (open == std::string::npos) return;
    std::sscanf(name.c_str() + open + 1, "%d , %d", &first, &second);
}

// Reads digits at pos; false unless exactly count digits stand there.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return false;
        value = value * 10 + (text[pos] - '0');
    }
    return true;
}

// HH:MM[:SS[.F...]] as the time of day it gives, with a fraction of any length; belowMillisecond tells of a
// digit past the millisecond that is not zero.
bool ParseTime(std::string_view text, std::size_t& pos, TDateTime& result, bool& belowMillisecond) {
    int hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':') return false;
    if (!ReadDigits(text, pos, 2, minute)) return false;
    double fraction = 0;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadDigits(text, pos, 2, second)) return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            double scale = 0.1;
            const std::size_t start = pos;
            for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos, scale /= 10) {
                fraction += (text[pos] - '0') * scale;
                belowMillisecond = belowMillisecond || (pos - start >= 3 && text[pos] != '0');
            }
            if (pos == start) return false;
        }
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    // Fractions below the millisecond are kept as far as the date-time holds them, so that a run can tell
    // what it cuts.
    result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + fraction * 1000.0) / kMillisecondsPerDay;
    return true;
}

// A zone after the time, "Z" or "[+-]HH:MM" (blanks before it allowed): the minutes to subtract to reach UTC.
bool ParseZone(std::string_view text, std::size_t& pos, int& minutes) {
    minutes = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos == text.size()) return true;
    if (text[pos] == 'Z' || text[pos] == 'z') {
        ++pos;
        return true;
    }
    if (text[pos] != '+' && text[pos] != '-') return false;
    const int sign = text[pos++] == '-' ? -1 : 1;
    int hours = 0, mins = 0;
    if (!ReadDigits(text, pos, 2, hours) || pos >= text.size() || text[pos++] != ':') return false;
    if (!ReadDigits(text, pos, 2, mins) || hours > 14 || mins > 59) return false;
    minutes = sign * (hours * 60 + mins);
    return true;
}

} // namespace

ZColumnInfo SQLiteDeclaredType(const std::string& declaredType) {
    ZColumnInfo info;
    const std::string name = Upper(declaredType);
    int first = 0, second = 0;
    ReadTypeArguments(name, first, second);

    if (name.empty()) {
        info.DataType = ftUnknown;
    } else if (Contains(name, "BOOL") || name == "BIT") {
        info.DataType = ftBoolean;
    } else if (Contains(name, "SMALLINT") || Contains(name, "TINYINT") || Contains(name, "INT2")) {
        info.DataType = ftSmallint;
    } else if (Contains(name, "MEDIUMINT") || Contains(name, "INT4")) {
        info.DataType = ftInteger;
    } else if (Contains(name, "INT")) {
        // INTEGER holds 64 bits in SQLite, whatever the declaration says.
        info.DataType = ftLargeint;
    } else if (Contains(name, "MONEY") || Contains(name, "CURRENCY")) {
        info.DataType = ftCurrency;
    } else if (Contains(name, "DATETIME") || Contains(name, "TIMESTAMP")) {
        info.DataType = ftDateTime;
    } else if (Contains(name, "DATE")) {
        info.DataType = ftDate;
    } else if (Contains(name, "TIME")) {
        info.DataType = ftTime;
    } else if (Contains(name, "CHAR") || Contains(name, "CLOB") || Contains(name, "TEXT")) {
        if (first > 0 && !Contains(name, "CLOB") && !Contains(name, "TEXT")) {
            info.DataType = ftString;
            info.Size = first;
        } else {
            info.DataType = ftMemo;
        }
    } else if (Contains(name, "BLOB") || Contains(name, "BINARY")) {
        info.DataType = ftBlob;
    } else if (Contains(name, "REAL") || Contains(name, "FLOA") || Contains(name, "DOUB")) {
        info.DataType = ftFloat;
    } else if (Contains(name, "NUMERIC") || Contains(name, "DECIMAL")) {
        // SQLite keeps these as 8-byte floats or as 64-bit integers, which may have more digits than a float
        // keeps: without declared digits, a decimal of any size.
        info.DataType = first > 0 ? ftBCD : ftFMTBcd;
        info.Precision = first;
        info.Size = second;
    } else {
        info.DataType = ftMemo;
    }
    return info;
}

std::optional<TDateTime> SQLiteParseDateTime(std::string_view text) {
    std::size_t pos = 0;
    int zone = 0;
    bool belowMillisecond = false;
    if (text.size() >= 5 && text[2] == ':') {
        TDateTime time = 0;
        if (!ParseTime(text, pos, time, belowMillisecond) || !ParseZone(text, pos, zone) || pos != text.size())
            return std::nullopt;
        // A time of day alone keeps its clock: shifted to UTC, it wraps around midnight.
        time -= zone / kMinutesPerDay;
        time -= std::floor(time);
        return belowMillisecond ? WithTimeBelowMillisecond(time) : time;
    }
    int year = 0, month = 0, day = 0;
    TDateTime date = 0;
    if (!ReadDigits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!ReadDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
    if (!ReadDigits(text, pos, 2, day) || !TryEncodeDate(year, month, day, date)) return std::nullopt;
    TDateTime time = 0;
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
        ++pos;
        if (!ParseTime(text, pos, time, belowMillisecond) || !ParseZone(text, pos, zone)) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;
    // Shifted to UTC, the time of day may cross into the day before or after, and so out of the calendar the
    // date-time holds.
    const double shifted = time - zone / kMinutesPerDay;
    const double dayShift = std::floor(shifted);
    if (!IsInCalendar(date + dayShift)) return std::nullopt;
    const TDateTime instant = ComposeDateTime(date + dayShift, shifted - dayShift);
    return belowMillisecond ? WithTimeBelowMillisecond(instant) : instant;
}

std::string SQLiteFormatDateTime(TDateTime value, TFieldType type) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    char date[16];
    char time[20];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    if (millisecond != 0)
        std::snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", hour, minute, second, millisecond);
    else
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour, minute, second);
    if (type == ftDate) return date;
    if (type == ftTime) return time;
    return std::string(date) + " " + time;
}

} // namespace velmar

#include "drivers/SQLiteTypes.h"

#include "rtl/SysUtils.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace velmar {

namespace {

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

bool ParseTime(std::string_view text, std::size_t& pos, TDateTime& result) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    double belowMillisecond = 0;
    if (!ReadDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':') return false;
    if (!ReadDigits(text, pos, 2, minute)) return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadDigits(text, pos, 2, second)) return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            int scale = 100;
            double step = 0.1;
            const std::size_t start = pos;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                if (scale > 0) {
                    millisecond += (text[pos] - '0') * scale;
                    scale /= 10;
                } else {
                    belowMillisecond += (text[pos] - '0') * step;
                    step /= 10;
                }
                ++pos;
            }
            if (pos == start) return false;
        }
    }
    if (!TryEncodeTime(hour, minute, second, millisecond, result)) return false;
    // Microseconds are kept as far as the date-time holds them, so that a run can tell what it cuts.
    result += belowMillisecond / 86'400'000;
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
        // SQLite keeps these as 8-byte floats, so they carry no more than a float's digits.
        info.DataType = first > 0 ? ftBCD : ftFloat;
        info.Precision = first;
        info.Size = second;
    } else {
        info.DataType = ftMemo;
    }
    return info;
}

std::optional<TDateTime> SQLiteParseDateTime(std::string_view text) {
    std::size_t pos = 0;
    TDateTime result = 0;
    if (text.size() >= 5 && text[2] == ':') {
        if (!ParseTime(text, pos, result)) return std::nullopt;
    } else {
        int year = 0, month = 0, day = 0;
        if (!ReadDigits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
        if (!ReadDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
        if (!ReadDigits(text, pos, 2, day) || !TryEncodeDate(year, month, day, result)) return std::nullopt;
        if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
            ++pos;
            TDateTime time = 0;
            if (!ParseTime(text, pos, time)) return std::nullopt;
            // Before 1899-12-30 the date counts back while the time still counts forward.
            result = result < 0 ? result - time : result + time;
        }
    }
    if (pos < text.size() && text[pos] == 'Z') ++pos;
    if (pos != text.size()) return std::nullopt;
    return result;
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

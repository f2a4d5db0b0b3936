#include "drivers/PostgreSQLTypes.h"

#include "drivers/SQLiteTypes.h"
#include "drivers/ZExactNumeric.h"
#include "rtl/FloatFormat.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <charconv>
#include <string_view>

namespace velmar {

namespace {

constexpr int kVarHeader = 4; // type modifiers of sized types count the length word

ZColumnInfo Column(TFieldType type, int size = 0) {
    ZColumnInfo info;
    info.DataType = type;
    info.Size = size;
    return info;
}

// Sized text: its length when declared, else text of any length.
ZColumnInfo TextColumn(int modifier) {
    return modifier > kVarHeader ? Column(ftString, modifier - kVarHeader) : Column(ftMemo);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// bytea in the hex output form, "\x0a1b...".
std::string DecodeBytea(std::string_view text) {
    std::string bytes;
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text);
    bytes.reserve((text.size() - 2) / 2);
    for (std::size_t i = 2; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
    return bytes;
}

template <typename Integer>
Value ReadInteger(std::string_view text) {
    Integer value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return Value(value);
}

// Whether the text is the number and nothing else.
template <typename Number>
bool ReadWholeText(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Dates, times and time stamps in the ISO style; a zone offset after the time is the session's own zone,
// in which the server has already written the value, so it is dropped. A date before Christ ("... BC") or past
// the calendar the date-time holds keeps the text the server wrote.
Value ReadDateTime(std::string_view text) {
    if (text.ends_with(" BC")) return Value(std::string(text));
    std::string_view local = text;
    const std::size_t time = local.find(':');
    if (time != std::string_view::npos) {
        const std::size_t zone = local.find_first_of("+-", time);
        if (zone != std::string_view::npos) local = local.substr(0, zone);
    }
    if (auto value = SQLiteParseDateTime(local)) return Value::FromDateTime(*value);
    return Value(std::string(text));
}

std::string DateTimeParam(TDateTime value, unsigned type, TFieldType fieldType) {
    switch (type) {
    case pgDate: return SQLiteFormatDateTime(value, ftDate);
    case pgTime:
    case pgTimetz: return SQLiteFormatDateTime(value, ftTime);
    case pgTimestamp:
    case pgTimestamptz: return SQLiteFormatDateTime(value, ftDateTime);
    default: return SQLiteFormatDateTime(value, fieldType);
    }
}

// Money in the C monetary locale the session uses ("-$1,234.56") as a plain decimal ("-1234.56"); the
// currency sign and the grouping commas are no part of the value.
std::string MoneyDecimal(std::string_view text) {
    std::string decimal;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') decimal += c;
    return decimal;
}

bool IsNumericType(unsigned type) {
    return type == pgInt2 || type == pgInt4 || type == pgInt8 || type == pgNumeric || type == pgFloat4 ||
           type == pgFloat8 || type == pgOid;
}

} // namespace

ZColumnInfo PostgreSQLColumnType(unsigned type, int modifier) {
    switch (type) {
    case pgBool: return Column(ftBoolean);
    case pgInt2: return Column(ftSmallint);
    case pgInt4: return Column(ftInteger);
    case pgInt8:
    case pgOid: return Column(ftLargeint);
    case pgFloat4: {
        ZColumnInfo single = Column(ftFloat);
        single.Single = true;
        return single;
    }
    case pgFloat8: return Column(ftFloat);
    case pgNumeric:
        if (modifier < kVarHeader) return ExactNumericColumn(0, 0);
        return ExactNumericColumn(((modifier - kVarHeader) >> 16) & 0xffff, (modifier - kVarHeader) & 0xffff);
    case pgMoney: return Column(ftCurrency);
    case pgDate: return Column(ftDate);
    case pgTime: return Column(ftTime);
    // A time with an offset of its own is no time of day of the session: its text keeps the offset,
    // "HH:MM:SS.ffffff+HH:MM:SS" at the longest.
    case pgTimetz: return Column(ftString, 24);
    case pgTimestamp:
    case pgTimestamptz: return Column(ftDateTime);
    case pgBytea: return Column(ftBlob);
    case pgChar: return Column(ftString, 1);
    case pgName: return Column(ftString, 63);
    case pgBpchar:
    case pgVarchar: return TextColumn(modifier);
    case pgUuid: return Column(ftString, 36);
    case pgBit:
    case pgVarbit: return modifier > 0 ? Column(ftString, modifier) : Column(ftMemo);
    default: return Column(ftMemo);
    }
}

Value PostgreSQLReadValue(const char* text, int length, const ZColumnInfo& column) {
    const std::string_view view(text, static_cast<std::size_t>(length));
    const TFieldType fieldType = column.DataType;
    switch (fieldType) {
    case ftBoolean: return Value(view == "t");
    case ftSmallint:
    case ftInteger: return ReadInteger<std::int32_t>(view);
    case ftLargeint: return ReadInteger<std::int64_t>(view);
    case ftFloat: {
        // A server before version 12 writes a single with nine digits (0.100000001), more than it was written with.
        float single = 0;
        if (column.Single && ReadWholeText(view, single)) return Value(SingleToDouble(single));
        double value = 0;
        if (!column.Single && ReadWholeText(view, value)) return Value(value);
        return Value(std::string(view));
    }
    case ftBCD:
    case ftFMTBcd: return ExactNumericValue(view, fieldType);
    case ftCurrency: return ExactNumericValue(MoneyDecimal(view), ftBCD);
    case ftDate:
    case ftTime:
    case ftDateTime: return ReadDateTime(view);
    case ftBlob: return Value::FromBytes(DecodeBytea(view));
    default: return Value(std::string(view));
    }
}

std::string PostgreSQLParamText(const ZParamValue& param, unsigned type, bool& binary) {
    const Value& value = param.Data;
    binary = false;
    switch (value.Type()) {
    case VarType::Boolean:
        if (IsNumericType(type)) return value.AsBoolean() ? "1" : "0";
        return value.AsBoolean() ? "true" : "false";
    case VarType::Float: {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.AsFloat());
        return std::string(buffer, end);
    }
    case VarType::Currency: return CurrToStr(value.AsCurrency(), FormatSettings::English());
    case VarType::DateTime: return DateTimeParam(value.AsDateTime(), type, param.DataType);
    case VarType::Bytes: binary = true; return value.AsBytes();
    default: return value.AsString();
    }
}

} // namespace velmar

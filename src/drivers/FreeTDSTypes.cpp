/*
 * Translates between DB-Library's data and the program's values, without keeping any state.
 * FreeTDSColumn turns a type code into a column description, FreeTDSValue decodes the bytes of a
 * row's value, and FreeTDSLiteral goes the other way, writing a parameter as SQL text. The
 * DataType chosen for a column comes back as fieldType when its values are decoded, so a change to
 * one switch usually needs a matching change in the other.
 */
#include "drivers/FreeTDSTypes.h"

#include "drivers/DriverSupport.h"
#include "drivers/ZExactNumeric.h"
#include "rtl/FloatFormat.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <sybdb.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace velmar {

namespace {

// Copies the bytes because data need not be aligned for T. It takes them in the machine's byte
// order and reads sizeof(T) bytes unchecked, so the caller must know the type.
template <typename T>
T Read(const unsigned char* data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The decimal digits of a big-endian unsigned magnitude.
std::string MagnitudeDigits(const unsigned char* bytes, std::size_t count) {
    // Long division by ten on a copy: each pass divides the whole number and yields its last
    // digit. The bytes 1, 2 (258) leave 25 and digit 8, then 2 and 5, then 0 and 2, giving "258".
    // A remainder of at most 9 keeps current at or below 2559, so the quotient fits a byte. Zero
    // gives "0".
    std::vector<unsigned char> number(bytes, bytes + count);
    std::string digits;
    for (;;) {
        bool zero = true;
        unsigned remainder = 0;
        for (unsigned char& byte : number) {
            const unsigned current = remainder * 256 + byte;
            byte = static_cast<unsigned char>(current / 10);
            remainder = current % 10;
            zero = zero && byte == 0;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + remainder));
        if (zero) return digits;
    }
}

// Ticks are tenths of a millisecond, so noon gives 0.5. Date and time are handed over separately,
// not added here, because days is negative before 1899-12-30.
TDateTime Combine(std::int64_t days, std::int64_t ticks) {
    const double date = static_cast<double>(days);
    const double time = static_cast<double>(ticks) / static_cast<double>(ZTicksPerDay);
    return ComposeDateTime(date, time);
}

// A quote inside the text would end the literal, so it is doubled: O'Neil becomes 'O''Neil'.
std::string Quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c;
        if (c == '\'') result += '\'';
    }
    return result + "'";
}

} // namespace

ZColumnInfo FreeTDSColumn(int tdsType, int size, int precision, int scale) {
    ZColumnInfo info;
    switch (tdsType) {
    // The one-byte integer is unsigned, 0 to 255, and fits a smallint.
    case SYBINT1:
    case SYBINT2: info.DataType = ftSmallint; break;
    case SYBINT4: info.DataType = ftInteger; break;
    case SYBINT8: info.DataType = ftLargeint; break;
    case SYBREAL:
    case SYBFLT8: info.DataType = ftFloat; break;
    case SYBBIT:
    case SYBBITN: info.DataType = ftBoolean; break;
    case SYBMONEY:
    case SYBMONEY4:
        // Both are integers counting ten-thousandths, hence four decimals; 64 bits hold up to 19
        // digits, 32 bits up to 10.
        info.DataType = ftBCD;
        info.Precision = tdsType == SYBMONEY ? 19 : 10;
        info.Size = 4;
        break;
    case SYBDECIMAL:
    case SYBNUMERIC: info = ExactNumericColumn(precision, scale); break;
    case SYBDATE:
    case SYBMSDATE: info.DataType = ftDate; break;
    case SYBTIME:
    case SYBMSTIME:
    case SYBBIGTIME: info.DataType = ftTime; break;
    case SYBDATETIME:
    case SYBDATETIME4:
    case SYBDATETIMN:
    case SYBMSDATETIME2:
    case SYBMSDATETIMEOFFSET:
    case SYBBIGDATETIME: info.DataType = ftDateTime; break;
    case SYBCHAR:
    case SYBVARCHAR:
    case SYBNVARCHAR:
        // A size of 50 gives a string column of Size 50; 0 or 8001 gives a memo, whose Size is
        // left alone.
        info.DataType = size > 0 && size <= 8000 ? ftString : ftMemo;
        if (info.DataType == ftString) info.Size = size;
        break;
    case SYBTEXT:
    case SYBNTEXT: info.DataType = ftMemo; break;
    case SYBBINARY:
    case SYBVARBINARY:
        // The same split for bytes, with the limit at 255.
        info.DataType = size > 0 && size <= 255 ? ftVarBytes : ftBlob;
        if (info.DataType == ftVarBytes) info.Size = size;
        break;
    case SYBIMAGE: info.DataType = ftBlob; break;
    default: info.DataType = ftMemo; break;
    }
    return info;
}

// Expects data to be non-null and long enough for the type, as the fixed layouts are read without
// looking at length. NULL is handled by the caller.
Value FreeTDSValue(int tdsType, const unsigned char* data, std::size_t length, TFieldType fieldType) {
    switch (tdsType) {
    case SYBINT1: return Value(static_cast<std::int32_t>(data[0]));
    case SYBINT2: return Value(static_cast<std::int32_t>(Read<std::int16_t>(data)));
    case SYBINT4: return Value(Read<std::int32_t>(data));
    case SYBINT8: return Value(Read<std::int64_t>(data));
    case SYBREAL: return Value(SingleToDouble(Read<float>(data)));
    case SYBFLT8: return Value(Read<double>(data));
    case SYBBIT:
    case SYBBITN: return Value(data[0] != 0);
    case SYBMONEY: {
        // The signed high half comes first, then the unsigned low half. Were low signed, its sign
        // bit would spread over the high half in the "or". High -1 with low 4294967295 gives -1,
        // which is -0.0001.
        const auto high = static_cast<std::int64_t>(Read<std::int32_t>(data));
        const auto low = static_cast<std::int64_t>(Read<std::uint32_t>(data + 4));
        return Value(Currency{static_cast<std::int64_t>(static_cast<std::uint64_t>(high) << 32) | low});
    }
    case SYBMONEY4: return Value(Currency{Read<std::int32_t>(data)});
    case SYBDATETIME: {
        // Days since 1900-01-01 and three-hundredths of a second.
        const std::int64_t days = Read<std::int32_t>(data) + 2;
        // One unit is 33 1/3 ticks, and adding 1 rounds to the nearest: 1, 2 and 3 units give 33,
        // 67 and 100. The product needs 64 bits, since late in the day it passes the 32-bit range.
        const std::int64_t ticks = (static_cast<std::int64_t>(Read<std::int32_t>(data + 4)) * 100 + 1) / 3;
        return Value::FromDateTime(Combine(days, ticks));
    }
    case SYBDATETIME4: {
        const std::int64_t days = Read<std::uint16_t>(data) + 2;
        // Whole minutes since midnight, at 600000 ticks each: 61 gives 36600000, which is 01:01.
        const std::int64_t ticks = static_cast<std::int64_t>(Read<std::uint16_t>(data + 2)) * 600000;
        return Value::FromDateTime(Combine(days, ticks));
    }
    case SYBDECIMAL:
    case SYBNUMERIC: {
        // precision, scale, sign (1: negative), magnitude.
        const int scale = data[1];
        std::string digits = MagnitudeDigits(data + 3, length - 3);
        if (scale > 0) {
            // Zeros are put in front until one digit is left before the point: "5" with scale 2
            // becomes "005" and then "0.05", while "258" becomes "2.58".
            if (digits.size() <= static_cast<std::size_t>(scale))
                digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
            digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
        }
        return ExactNumericValue((data[2] == 1 ? "-" : "") + digits, fieldType);
    }
    case SYBCHAR:
    case SYBVARCHAR:
    case SYBNVARCHAR:
    case SYBTEXT:
    case SYBNTEXT: return Value(std::string(reinterpret_cast<const char*>(data), length));
    case SYBBINARY:
    case SYBVARBINARY:
    case SYBIMAGE: return Value::FromBytes(std::string(reinterpret_cast<const char*>(data), length));
    default: return Value();
    }
}

std::string FreeTDSLiteral(const ZParamValue& param, bool nationalText) {
    const Value& value = param.Data;
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null: return "NULL";
    // Transact-SQL has no literals for true and false; a bit takes 1 or 0.
    case VarType::Boolean: return value.AsBoolean() ? "1" : "0";
    case VarType::Integer:
    case VarType::LargeInt: return std::to_string(value.AsLargeInt());
    case VarType::Float: {
        char text[40];
        // 17 significant digits are enough to read the same double back.
        std::snprintf(text, sizeof text, "%.17g", value.AsFloat());
        return text;
    }
    // English settings give a decimal point whatever the user's locale, since a comma would
    // separate two values in SQL.
    case VarType::Currency: return CurrToStr(value.AsCurrency(), FormatSettings::English());
    case VarType::DateTime: {
        int year = 0, month = 0, day = 0;
        std::int64_t ticks = 0;
        ZDecodeDateTime(value.AsDateTime(), year, month, day, ticks);
        // Ticks below the millisecond are cut off. For 450611230 ticks ms is 45061123, printed as
        // 12:31:01.123. The date goes without separators, so that the server's date order setting
        // does not matter.
        const auto ms = ticks / 10;
        char text[40];
        if (param.DataType == ftTime)
            std::snprintf(text, sizeof text, "'%02d:%02d:%02d.%03d'", static_cast<int>(ms / 3600000),
                          static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                          static_cast<int>(ms % 1000));
        else if (param.DataType == ftDate)
            std::snprintf(text, sizeof text, "'%04d%02d%02d'", year, month, day);
        else
            std::snprintf(text, sizeof text, "'%04d%02d%02d %02d:%02d:%02d.%03d'", year, month, day,
                          static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                          static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
        return text;
    }
    // Without the N, SQL Server converts the text to the database's code page and loses characters
    // that it lacks.
    case VarType::String: return (nationalText ? "N" : "") + Quoted(value.AsString());
    case VarType::Bytes: {
        static const char hex[] = "0123456789ABCDEF";
        std::string text = "0x";
        // The unsigned char matters: a negative char would give a negative index. Byte 74 becomes
        // "4A", and no bytes at all give a bare "0x", the empty binary value.
        for (unsigned char c : value.AsBytes()) {
            text += hex[c >> 4];
            text += hex[c & 15];
        }
        return text;
    }
    }
    return "NULL";
}

} // namespace velmar

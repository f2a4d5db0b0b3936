/*
 * Translates provider type names and JDBC type codes into TFieldType, and TFieldType into display
 * text. The three functions are independent and share no state: one searches a table, one is a
 * switch, one indexes an array by the enum's ordinal. Input without an entry yields ftUnknown or
 * an empty string, not an error.
 */
#include "sql/metadata/FieldTypeNames.h"

#include "rtl/Unicode.h"

#include <array>
#include <utility>

namespace velmar {

TFieldType DbTypeNameToFieldType(std::u16string_view name) {
    // OBJECT is listed with ftUnknown, so a caller cannot tell it from a name that is missing
    // here.
    static constexpr std::array<std::pair<std::u16string_view, TFieldType>, 17> kNames{{
        {u"OBJECT", ftUnknown},
        {u"ANSISTRING", ftString},
        {u"INT16", ftSmallint},
        {u"INT32", ftInteger},
        {u"UINT16", ftWord},
        {u"BOOLEAN", ftBoolean},
        {u"DOUBLE", ftFloat},
        {u"CURRENCY", ftCurrency},
        {u"DECIMAL", ftBCD},
        {u"DATE", ftDate},
        {u"TIME", ftTime},
        {u"DATETIME", ftDateTime},
        {u"BINARY", ftBlob},
        {u"ANSISTRINGFIXEDLENGTH", ftFixedChar},
        {u"STRING", ftWideString},
        {u"INT64", ftLargeint},
        {u"GUID", ftGuid},
    }};
    // Only the input is folded, so table entries must be written in upper case: "Int32" becomes
    // "INT32" and finds ftInteger.
    const std::u16string upper = WideUpperCase(name);
    for (const auto& [text, type] : kNames)
        if (text == upper) return type;
    return ftUnknown;
}

TFieldType SQLTypeCodeToFieldType(int code) {
    switch (code) {
    case 1:
    case 12:
    case -1: return ftString;
    // NUMERIC (2) shares ftFloat with FLOAT, REAL and DOUBLE, while DECIMAL (3) becomes ftBCD.
    case 2:
    case 6:
    case 7:
    case 8: return ftFloat;
    case 3: return ftBCD;
    case 4: return ftInteger;
    case 5: return ftSmallint;
    case 16: return ftBoolean;
    case 70: return ftDataSet;
    case 91: return ftDate;
    case 92: return ftTime;
    case 93: return ftTimeStamp;
    case 2003: return ftArray;
    case 2004: return ftBlob;
    case 2005:
    case 2011: return ftOraClob;
    case 2006: return ftReference;
    case -16:
    case -15:
    case -9: return ftWideString;
    case -5: return ftLargeint;
    case -4:
    case -3: return ftVarBytes;
    case -2: return ftBytes;
    default: return ftUnknown;
    }
}

std::u16string FieldTypeDisplayName(TFieldType type) {
    // In the order of TFieldType, up to ftFMTBcd; the types after it have no name.
    static constexpr std::array<std::u16string_view, ftFMTBcd + 1> kNames{
        u"",           u"String",     u"Smallint", u"Integer",     u"Word",      u"Boolean",
        u"Float",      u"Currency",   u"BCD",      u"Date",        u"Time",      u"Datetime",
        u"Bytes",      u"Varbytes",   u"Autoinc",  u"Blob",        u"Memo",      u"Graphic",
        u"FmtMemo",    u"ParadoxOle", u"DBaseOle", u"TypedBinary", u"Cursor",    u"FixedChar",
        u"WideString", u"Largeint",   u"ATD",      u"Array",       u"Reference", u"Dataset",
        u"Blob",       u"Clob",       u"Variant",  u"Interface",   u"IDispatch", u"Guid",
        u"Timestamp",  u"FmtBcd"};
    // The unsigned remainder cannot be negative, so one upper bound check is enough. Values 128
    // apart share a name: 129 reduces to 1 and gives "String".
    const unsigned ordinal = static_cast<unsigned>(type) % 128;
    return ordinal < kNames.size() ? std::u16string(kNames[ordinal]) : std::u16string();
}

} // namespace velmar

#pragma once

#include "drivers/ZDriver.h"
#include "rtl/Value.h"

#include <string>

namespace velmar {

// Type identifiers of the PostgreSQL built-in types the driver reads and binds.
enum PostgreSQLType : unsigned {
    pgBool = 16,
    pgBytea = 17,
    pgChar = 18,
    pgName = 19,
    pgInt8 = 20,
    pgInt2 = 21,
    pgInt4 = 23,
    pgText = 25,
    pgOid = 26,
    pgFloat4 = 700,
    pgFloat8 = 701,
    pgMoney = 790,
    pgBpchar = 1042,
    pgVarchar = 1043,
    pgDate = 1082,
    pgTime = 1083,
    pgTimestamp = 1114,
    pgTimestamptz = 1184,
    pgTimetz = 1266,
    pgBit = 1560,
    pgVarbit = 1562,
    pgNumeric = 1700,
    pgUuid = 2950
};

// Field type, size and precision of a result column of that type and type modifier. Exact numerics become
// ftBCD when every value fits a currency (four decimals), else ftFMTBcd, whose values are floats where a
// float keeps every digit and their text elsewhere; money is ftCurrency; types without a field type of their
// own are read as text.
ZColumnInfo PostgreSQLColumnType(unsigned type, int modifier);

// The value of a column of that type from the server's text form of it. A value the field type cannot
// hold (a date before year 1 or "infinity", a NaN numeric) is handed on as its text, so nothing is lost.
Value PostgreSQLReadValue(const char* text, int length, const ZColumnInfo& column);

// A parameter as the server reads it for a parameter of that type: text, or the raw bytes of a byte
// string (binary is then true). Dates and times follow the parameter's type, or the value's field type
// when the server leaves the type open.
std::string PostgreSQLParamText(const ZParamValue& param, unsigned type, bool& binary);

} // namespace velmar

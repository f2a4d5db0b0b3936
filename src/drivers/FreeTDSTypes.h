#pragma once

#include "drivers/ZDriver.h"
#include "rtl/Value.h"

#include <cstddef>
#include <string>

namespace velmar {

// The column a SQL Server or Sybase column of that TDS type code becomes (size: bytes, or characters for
// text; precision and scale for exact numerics).
ZColumnInfo FreeTDSColumn(int tdsType, int size, int precision, int scale);

// A value in the wire layout of the types whose layout is fixed: integers, floats, bit, money, the two
// classic date-time types and exact numerics (sign byte, then the magnitude in big-endian bytes). Text and
// bytes come back as they are. Nothing (Value::Empty) for any other type: the driver converts those itself.
Value FreeTDSValue(int tdsType, const unsigned char* data, std::size_t length, TFieldType fieldType);

// A value as an SQL literal for SQL Server (nationalText: N'...' strings) or Sybase.
std::string FreeTDSLiteral(const ZParamValue& param, bool nationalText);

} // namespace velmar

#pragma once

#include "drivers/ZDriver.h"
#include "rtl/Value.h"

#include <string_view>

namespace velmar {

// The field of an exact numeric column with that many digits in all and after the point (0 digits: not
// declared). ftBCD when every value fits a currency (up to 14 digits before the point and 4 after it),
// ftFMTBcd when every value fits a float's 15 significant digits, else ftString with the exact decimal
// text, so that no digit is lost. An undeclared column is ftFMTBcd: it may hold any value, which
// ExactNumericValue keeps as its text where a float would lose digits of it.
ZColumnInfo ExactNumericColumn(int precision, int scale);

// A decimal text ("-123.45", "7", ".5") as the value of an exact numeric field of that type. Text the type
// cannot hold (NaN, more than 15 significant digits for ftFMTBcd) is handed on as the text itself.
Value ExactNumericValue(std::string_view text, TFieldType fieldType);

} // namespace velmar

#pragma once

#include "data/Field.h"

#include <string>

namespace velmar {

// A numeric field's value as data for another program rather than for a reader: a double as the
// shortest text that reads back as the same double, currency and fixed-point values with their four
// decimals, integers whole, whatever the display would round. decimal is the decimal separator. Empty
// for a NULL; infinities and NaN give ExactFloatText's words.
std::string ExactNumberText(const TField& field, const std::string& decimal = ".");
// A numeric value's shortest exact text with "." as its decimal point, no trailing zeros in its fraction:
// integers whole, currency from its scaled integer, doubles as ExactFloatText writes them.
std::string ExactNumberText(const Value& value);
// True when a plain decimal text ("-123.45": a sign, digits and at most one ".") is a number that the double
// holds exactly as written, i.e. the double's shortest text has the same digits. False for more
// significant digits than a double keeps, and for a text that is no plain decimal.
bool DoubleKeepsDecimalText(const std::string& text, double value);

} // namespace velmar

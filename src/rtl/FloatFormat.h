#pragma once

#include "rtl/FormatSettings.h"
#include "rtl/Value.h"

#include <string>

namespace velmar {

// Float to text with 15 significant digits, no thousand separator, exponent form when needed.
std::string FloatToStr(double value);
std::string FloatToStr(double value, const FormatSettings& fs);
// The shortest text that reads back as the same double, with "." and an exponent where that is shorter
// ("0.30000000000000004", "1.7976931348623157e+308", "5e-324"): numbers as data for another program.
// Infinities and NaN give FloatToStr's texts.
std::string ExactFloatText(double value);
// The double a single-precision value stands for: the one nearest the shortest decimal that reads back as
// the single, the number that was written to get it (0.1f gives the double 0.1, not 0.10000000149011612,
// its exact widening). A server's client shows a single with those digits; the display texts, the exact
// texts and the doubles of the files then show them too. Infinities and NaN stay as they are.
double SingleToDouble(float value);
// Float through a pattern of "0", "#", ".", ",", "E+", quotes and ";" sections.
std::string FormatFloat(const std::string& format, double value);
std::string FormatFloat(const std::string& format, double value, const FormatSettings& fs);
std::string CurrToStr(Currency value);
std::string CurrToStr(Currency value, const FormatSettings& fs);

} // namespace velmar

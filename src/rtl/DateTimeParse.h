#pragma once

#include "rtl/FormatSettings.h"
#include "rtl/Value.h"

#include <string>

namespace velmar {

// Text to date-time by the short date format's order; a two-digit year goes through the settings'
// TwoDigitYearCenturyWindow and a missing year is the current one. Errors: "'%s' is not a valid date",
// "'%s' is not a valid time", "'%s' is not a valid date and time".
TDateTime StrToDate(const std::string& text);
TDateTime StrToDate(const std::string& text, const FormatSettings& fs);
TDateTime StrToTime(const std::string& text);
TDateTime StrToTime(const std::string& text, const FormatSettings& fs);
TDateTime StrToDateTime(const std::string& text);
TDateTime StrToDateTime(const std::string& text, const FormatSettings& fs);

} // namespace velmar

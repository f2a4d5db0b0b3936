#pragma once

#include "rtl/FormatSettings.h"
#include "rtl/Value.h"

#include <string>

namespace velmar {

// Date-time to text through the class library's patterns (d dd ddd dddd ddddd dddddd m mm mmm mmmm
// yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm c / : "quoted" 'quoted').
std::string FormatDateTime(const std::string& format, TDateTime value);
std::string FormatDateTime(const std::string& format, TDateTime value, const FormatSettings& fs);
// FormatDateTime written into text, reusing its buffer.
void FormatDateTime(const std::string& format, TDateTime value, const FormatSettings& fs, std::string& text);
std::string DateToStr(TDateTime value);
std::string DateToStr(TDateTime value, const FormatSettings& fs);
std::string TimeToStr(TDateTime value);
std::string TimeToStr(TDateTime value, const FormatSettings& fs);
std::string DateTimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value, const FormatSettings& fs);

} // namespace velmar

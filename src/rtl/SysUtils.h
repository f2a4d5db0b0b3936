#pragma once

#include "rtl/FormatSettings.h"
#include "rtl/Value.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace velmar {

// Format with the class library's directives: %s %d %u %x %e %f %g %n %m %p, width, precision,
// "*" and the index form "%0:s"; "%%" is a percent sign. A bad directive or a mistyped argument raises
// EConvertError ("Format '%s' invalid or incompatible with argument"), a missing one EConvertError
// ("No argument for format '%s'"). %s takes strings, %d %u %x %p integers, %e %f %g %n %m floats,
// currency and dates.
std::string Format(const std::string& format, std::initializer_list<Value> args);
std::string Format(const std::string& format, std::initializer_list<Value> args, const FormatSettings& fs);

// Float to text with 15 significant digits, no thousand separator, exponent form when needed.
std::string FloatToStr(double value);
std::string FloatToStr(double value, const FormatSettings& fs);
// The shortest text that reads back as the same double, with "." and an exponent where that is shorter
// ("0.30000000000000004", "1.7976931348623157e+308", "5e-324"): numbers as data for another program.
// Infinities and NaN give FloatToStr's texts.
std::string ExactFloatText(double value);
// Float through a pattern of "0", "#", ".", ",", "E+", quotes and ";" sections.
std::string FormatFloat(const std::string& format, double value);
std::string FormatFloat(const std::string& format, double value, const FormatSettings& fs);
std::string CurrToStr(Currency value);
std::string CurrToStr(Currency value, const FormatSettings& fs);

// Text to number. Errors: "'%s' is not a valid integer value", "'%s' is not a valid floating point value".
std::int32_t StrToInt(const std::string& text);
std::int64_t StrToInt64(const std::string& text);
std::int32_t StrToIntDef(const std::string& text, std::int32_t fallback);
bool TryStrToInt(const std::string& text, std::int32_t& value);
bool TryStrToInt64(const std::string& text, std::int64_t& value);
double StrToFloat(const std::string& text);
double StrToFloat(const std::string& text, const FormatSettings& fs);
bool TryStrToFloat(const std::string& text, double& value, const FormatSettings& fs);
std::string IntToStr(std::int64_t value);

// Dates and times, as days since 1899-12-30. Decoding rounds to the nearest millisecond, carrying into
// the next day rather than showing 24:00; a value before 0001-01-01, after 9999-12-31 or not a number
// raises EConvertError ("'%s' is not a valid date and time") wherever it is decoded or formatted.
TDateTime EncodeDate(int year, int month, int day);                       // EConvertError on a bad date
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);  // EConvertError on a bad time
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
int DayOfWeek(TDateTime value);  // 1 = Sunday
bool IsLeapYear(int year);
TDateTime Now();
TDateTime Date();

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

// The year a two-digit year stands for: the one within the hundred years that start `centuryWindow`
// years before `currentYear` (no window, 0, puts it in the current century).
int ExpandTwoDigitYear(int twoDigitYear, int currentYear, int centuryWindow);

// Text to date-time by the short date format's order; a two-digit year goes through the settings'
// TwoDigitYearCenturyWindow and a missing year is the current one. Errors: "'%s' is not a valid date",
// "'%s' is not a valid time", "'%s' is not a valid date and time".
TDateTime StrToDate(const std::string& text);
TDateTime StrToDate(const std::string& text, const FormatSettings& fs);
TDateTime StrToTime(const std::string& text);
TDateTime StrToTime(const std::string& text, const FormatSettings& fs);
TDateTime StrToDateTime(const std::string& text);
TDateTime StrToDateTime(const std::string& text, const FormatSettings& fs);

// ASCII-only case changes and trimming as the class library does them (bytes above 127 untouched).
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
bool SameText(const std::string& a, const std::string& b);
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);

} // namespace velmar

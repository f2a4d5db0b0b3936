#pragma once

#include <array>
#include <string>

namespace velmar {

// Separators and patterns for numbers, money, dates and times. Every conversion takes one explicitly;
// the overloads without one read DefaultFormatSettings(), the process-wide settings that an export run
// swaps for its own. Separators are UTF-8 texts of one character; an empty separator means none.
struct FormatSettings {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    std::string CurrencyString = "$";
    int CurrencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0; // 0 "($1)" ... 15 "(1 $)", in the class library's numbering
    int CurrencyDecimals = 2;
    std::string DateSeparator = "/";
    std::string TimeSeparator = ":";
    std::string ListSeparator = ",";
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongDateFormat = "dddd, MMMM d, yyyy";
    std::string ShortTimeFormat = "h:mm AMPM";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    int TwoDigitYearCenturyWindow = 50;

    // English (United States) settings, the defaults above.
    static FormatSettings English();
    // The settings of a POSIX locale name such as "de_DE.UTF-8" (language and territory decide);
    // an unknown or "C"/"POSIX" locale gives English().
    static FormatSettings ForLocale(const std::string& localeName);
};

// The process-wide settings, initialised once from the user's locale (the first set of LC_ALL, LC_TIME, LANG).
FormatSettings& DefaultFormatSettings();

} // namespace velmar

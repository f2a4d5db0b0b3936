#pragma once

#include "data/FieldType.h"
#include "rtl/Value.h"

#include <string>

namespace velmar {

struct FormatSettings;

enum TSMEDateOrder { doMDY, doDMY, doYMD, doYDM, doDYM, doMYD };

// How an export writes dates, times, numbers and Booleans. Separators are one UTF-8 character; an empty
// separator means none.
struct TSMEDataFormats {
    TSMEDateOrder DateOrder = doMDY;
    std::string DateSeparator;
    std::string TimeSeparator;
    bool FourDigitYear = false;
    bool LeadingZerosInDate = false;
    std::string ThousandSeparator;
    std::string DecimalSeparator;
    std::string CurrencyString;
    std::string CustomDateTimeFormat; // when not empty, replaces the composed date format
    std::string BooleanTrue;
    std::string BooleanFalse;
    bool UseRegionalSettings = false; // reload from the process settings at the start of every run

    // Separators, currency string, date order and date flags from the process-wide format settings.
    void LoadRegionalSettings();

    // Date pattern in the date-time formatting letters (D, M, Y), for example "DD/MM/YYYY".
    std::string GetDateFormat() const;
    std::string GetTimeFormat() const;
    std::string GetDateTimeFormat() const;

    // A date, time or date-time value through these formats' patterns; a date-time without a time part as a
    // date. The settings are the run's, which carry these formats' separators.
    std::string FormatDateValue(TFieldType type, TDateTime value, const FormatSettings& runFormats) const;
    // The pattern FormatDateValue writes the value with.
    std::string DateValuePattern(TFieldType type, TDateTime value) const;
};

// The date order a short date format spells, by its first letter and the first letters after its first
// two date separators; doMDY for anything else.
TSMEDateOrder DateOrderOfFormat(const std::string& shortDateFormat, const std::string& dateSeparator);

} // namespace velmar

/*
 * Works out the patterns by which an export writes dates and times. LoadRegionalSettings copies
 * the process-wide settings into the structure, reducing the short date format to an order and two
 * flags. GetDateFormat puts a pattern together again from these, and FormatDateValue applies the
 * pattern that DateValuePattern picks for the field type and value.
 */
#include "export/SMEDataFormats.h"

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <cmath>

namespace velmar {

TSMEDateOrder DateOrderOfFormat(const std::string& shortDateFormat, const std::string& dateSeparator) {
    const std::string format = UpperCase(shortDateFormat);
    if (format.empty() || dateSeparator.empty()) return doMDY;
    const std::size_t first = format.find(dateSeparator);
    if (first == std::string::npos) return doMDY;
    const std::size_t second = format.find(dateSeparator, first + dateSeparator.size());
    if (second == std::string::npos) return doMDY;
    const std::size_t afterFirst = first + dateSeparator.size();
    const std::size_t afterSecond = second + dateSeparator.size();
    // A format that ends in its second separator, such as "D/M/", has no third part to read.
    if (afterFirst >= format.size() || afterSecond >= format.size()) return doMDY;
    // For "dd/MM/yyyy" the separators stand at 2 and 5, so the letters at 0, 3 and 6 give "DMY".
    const std::string order{format[0], format[afterFirst], format[afterSecond]};
    if (order == "DMY") return doDMY;
    if (order == "DYM") return doDYM;
    if (order == "MYD") return doMYD;
    if (order == "YMD") return doYMD;
    if (order == "YDM") return doYDM;
    return doMDY;
}

void TSMEDataFormats::LoadRegionalSettings() {
    const FormatSettings& fs = DefaultFormatSettings();
    DateSeparator = fs.DateSeparator;
    TimeSeparator = fs.TimeSeparator;
    DecimalSeparator = fs.DecimalSeparator;
    ThousandSeparator = fs.ThousandSeparator;
    CurrencyString = fs.CurrencyString;
    DateOrder = DateOrderOfFormat(fs.ShortDateFormat, fs.DateSeparator);
    const std::string upper = UpperCase(fs.ShortDateFormat);
    // "d/M/yyyy" sets the four-digit year but not the leading zeros.
    FourDigitYear = upper.find("YYYY") != std::string::npos;
    LeadingZerosInDate = upper.find("DD") != std::string::npos;
    // A custom format left in place would override the date settings just loaded.
    CustomDateTimeFormat.clear();
}

std::string TSMEDataFormats::GetDateFormat() const {
    // Replaces the date part only; GetDateTimeFormat still appends the time.
    if (!CustomDateTimeFormat.empty()) return UpperCase(CustomDateTimeFormat);
    // With order DMY and separator "/", both flags give "DD/MM/YYYY" and neither gives "D/M/Y".
    auto part = [this](char letter) {
        std::string text(LeadingZerosInDate ? 2 : 1, letter);
        if (letter == 'Y' && FourDigitYear) text = "YYYY";
        return text;
    };
    // Indexed by TSMEDateOrder, so the entries must keep the order of its enumerators.
    static constexpr const char* orders[] = {"MDY", "DMY", "YMD", "YDM", "DYM", "MYD"};
    const char* order = orders[DateOrder];
    return part(order[0]) + DateSeparator + part(order[1]) + DateSeparator + part(order[2]);
}

// Minutes are NN because M is the month letter.
std::string TSMEDataFormats::GetTimeFormat() const { return "HH" + TimeSeparator + "NN" + TimeSeparator + "SS"; }

std::string TSMEDataFormats::GetDateTimeFormat() const { return GetDateFormat() + " " + GetTimeFormat(); }

std::string TSMEDataFormats::FormatDateValue(TFieldType type, TDateTime value, const FormatSettings& runFormats) const {
    return FormatDateTime(DateValuePattern(type, value), value, runFormats);
}

std::string TSMEDataFormats::DateValuePattern(TFieldType type, TDateTime value) const {
    if (type == ftDate) return GetDateFormat();
    if (type == ftTime) return GetTimeFormat();
    // The fraction of a date-time is its time of day: 45000.5 is written with a time, 45000.0 as a
    // date alone, and so is any value at exactly midnight.
    return value - std::trunc(value) != 0 ? GetDateTimeFormat() : GetDateFormat();
}

} // namespace velmar

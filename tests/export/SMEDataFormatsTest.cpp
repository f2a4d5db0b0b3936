/*
 * Checks the date, time and regional settings used when values are written as text, and the row
 * colours of the export styles. The format tests go both ways: an order is read out of a format
 * string, and a format string is composed from order, separator and digit options. Only the
 * regional settings test touches process-wide state, and it puts that state back itself.
 */
#include "export/SMEDataFormats.h"
#include "export/DBExportStyle.h"

#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

// The order follows from where the day, month and year letters stand between separators. All three
// parts must be found with the given separator, otherwise the result is doMDY: "dd/MM" lacks a
// year, and "dd-MM-yy" is not split by "/".
TEST(DateOrderOfFormatTest, ReadsTheOrderOfTheLetters) {
    const struct {
        const char* format;
        const char* separator;
        TSMEDateOrder expected;
    } cases[] = {
        {"dd/MM/yyyy", "/", doDMY}, {"M/d/yyyy", "/", doMDY}, {"yyyy-MM-dd", "-", doYMD}, {"yy.dd.MM", ".", doYDM},
        {"d.yyyy.M", ".", doDYM},   {"M yy d", " ", doMYD},   {"dd/MM", "/", doMDY},      {"dd-MM-yy", "/", doMDY},
        {"", "/", doMDY},           {"x/y/z", "/", doMDY},
    };
    for (const auto& c : cases) EXPECT_EQ(DateOrderOfFormat(c.format, c.separator), c.expected) << c.format;
}

// Leading zeros widen the year as well: without FourDigitYear it is "YY" with them and "Y"
// without. FourDigitYear takes precedence and gives "YYYY" in either case. A custom format
// overrides all the parts and comes back in upper case.
TEST(SMEDataFormatsTest, GetDateFormatComposesTheParts) {
    const struct {
        TSMEDateOrder order;
        const char* separator;
        bool fourDigitYear;
        bool leadingZeros;
        const char* custom;
        const char* expected;
    } cases[] = {
        {doDMY, "/", true, true, "", "DD/MM/YYYY"}, {doMDY, "-", false, false, "", "M-D-Y"},
        {doYMD, ".", true, false, "", "YYYY.M.D"},  {doYDM, "/", false, true, "", "YY/DD/MM"},
        {doMYD, "", false, false, "", "MYD"},       {doDMY, "/", true, true, "yyyy mm dd", "YYYY MM DD"},
    };
    for (const auto& c : cases) {
        TSMEDataFormats formats;
        formats.DateOrder = c.order;
        formats.DateSeparator = c.separator;
        formats.FourDigitYear = c.fourDigitYear;
        formats.LeadingZerosInDate = c.leadingZeros;
        formats.CustomDateTimeFormat = c.custom;
        EXPECT_EQ(formats.GetDateFormat(), c.expected);
    }
}

TEST(SMEDataFormatsTest, TimeAndDateTimeFormats) {
    TSMEDataFormats formats;
    formats.DateOrder = doYMD;
    formats.DateSeparator = "-";
    formats.FourDigitYear = true;
    formats.LeadingZerosInDate = true;
    formats.TimeSeparator = ":";
    // Minutes are written as NN, which keeps them apart from the months, MM, in the combined
    // format.
    EXPECT_EQ(formats.GetTimeFormat(), "HH:NN:SS");
    EXPECT_EQ(formats.GetDateTimeFormat(), "YYYY-MM-DD HH:NN:SS");
    formats.TimeSeparator.clear();
    EXPECT_EQ(formats.GetTimeFormat(), "HHNNSS");
}

TEST(SMEDataFormatsTest, LoadRegionalSettingsReadsTheProcessSettings) {
    // A reference to the settings of the whole process, so the assignments below change them for
    // everything that reads them.
    FormatSettings& process = DefaultFormatSettings();
    const FormatSettings saved = process;
    process = FormatSettings::English();
    process.ShortDateFormat = "yyyy-MM-dd";
    process.DateSeparator = "-";
    process.DecimalSeparator = ",";
    process.ThousandSeparator = ".";
    process.CurrencyString = "EUR";
    TSMEDataFormats formats;
    // Set beforehand to show that loading clears it; left in place, it would override the freshly
    // loaded date order in GetDateFormat.
    formats.CustomDateTimeFormat = "DD";
    formats.LoadRegionalSettings();
    // Restored before the checks, so that neither they nor later tests depend on the changed
    // settings.
    process = saved;
    EXPECT_EQ(formats.DateOrder, doYMD);
    EXPECT_TRUE(formats.FourDigitYear);
    EXPECT_TRUE(formats.LeadingZerosInDate);
    EXPECT_EQ(formats.DateSeparator, "-");
    EXPECT_EQ(formats.DecimalSeparator, ",");
    EXPECT_EQ(formats.ThousandSeparator, ".");
    EXPECT_EQ(formats.CurrencyString, "EUR");
    EXPECT_EQ(formats.CustomDateTimeFormat, "");
}

// Setting the current style again is a no-op, so a colour changed by hand survives it. Only a
// switch to another style loads that style's colours and overwrites the change.
TEST(DBExportStyleTest, StyleLoadsColoursOnlyWhenItChanges) {
    TDBExportStyle style;
    EXPECT_EQ(style.OddColor, 0);
    style.SetStyle(esBrick);
    EXPECT_EQ(style.OddColor, RGB(223, 223, 207));
    EXPECT_EQ(style.EvenColor, RGB(191, 191, 160));
    style.OddColor = clBlack;
    style.SetStyle(esBrick);
    EXPECT_EQ(style.OddColor, clBlack);
    style.SetStyle(esPriceList);
    EXPECT_EQ(style.OddColor, cl3DLight);
    EXPECT_EQ(style.EvenColor, clWindow);
}

// The row's parity picks the colour: odd rows get OddColor, even rows and row 0 EvenColor.
// Negative rows follow the same rule, which needs care because -1 % 2 is -1 in C++, so a
// comparison with 1 would miss it. With esNormal the colour is still clBlack, the value it had
// before the call.
TEST(DBExportStyleTest, GetStyleColor) {
    TDBExportStyle style;
    const struct {
        TSMEStyle style;
        int row;
        TColor expected;
    } cases[] = {
        {esNormal, 1, clBlack},           {esNormal, 2, clBlack},          {esWheat, 1, RGB(224, 224, 160)},
        {esWheat, 0, RGB(192, 188, 64)},  {esWheat, 2, RGB(192, 188, 64)}, {esWheat, -1, RGB(224, 224, 160)},
        {esWheat, -2, RGB(192, 188, 64)},
    };
    for (const auto& c : cases) {
        style.SetStyle(c.style);
        TColor color = clBlack;
        style.GetStyleColor(c.row, color);
        EXPECT_EQ(color, c.expected) << c.style << " row " << c.row;
    }
}

} // namespace
} // namespace velmar

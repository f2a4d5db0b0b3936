/*
 * Checks the conventions that FormatSettings holds for each locale and how one is chosen.
 * ForLocale turns a locale name into separators, date patterns, names and currency, first compared
 * field by field and then put to use by formatting a number and a date and reading them back with
 * the same settings. The last test covers the default settings, which come from the environment
 * and stay fixed for the process, so it needs a new process for each combination of variables.
 */
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <utility>

namespace velmar {
namespace {

struct LocaleCase {
    const char* Locale;
    const char* Decimal;
    // A string, not a character: the no-break space of French, Polish, Czech, Russian and European
    // Portuguese takes the two bytes C2 A0 in UTF-8.
    const char* Thousand;
    const char* Currency;
    const char* DateSeparator;
    const char* ShortDate;
    const char* March; // the long name of the third month
    const char* Monday;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << '"' << c.Locale << '"'; }

class FormatSettingsLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// Only language and territory count. The encoding and a modifier have no effect, so
// "de_DE.UTF-8@euro" gives the same settings as "de_DE.UTF-8".
TEST_P(FormatSettingsLocaleTest, TakesTheLanguageAndTerritory) {
    const auto& c = GetParam();
    const FormatSettings fs = FormatSettings::ForLocale(c.Locale);
    EXPECT_EQ(fs.DecimalSeparator, c.Decimal);
    EXPECT_EQ(fs.ThousandSeparator, c.Thousand);
    EXPECT_EQ(fs.CurrencyString, c.Currency);
    EXPECT_EQ(fs.DateSeparator, c.DateSeparator);
    EXPECT_EQ(fs.ShortDateFormat, c.ShortDate);
    // Months count from zero, so March is 2. Days start with Sunday at 0, which makes Monday 1.
    EXPECT_EQ(fs.LongMonthNames[2], c.March);
    EXPECT_EQ(fs.LongDayNames[1], c.Monday);
}

// The bare "pt" shows that row order matters: it gets the no-break space and the euro of Portugal,
// not the point and R$ of Brazil. Moving a language's rows changes what its unlisted territories
// get.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatSettingsLocaleTest,
    ::testing::Values(
        LocaleCase{"en_US.UTF-8", ".", ",", "$", "/", "M/d/yyyy", "March", "Monday"},
        LocaleCase{"en_GB.UTF-8", ".", ",", "£", "/", "dd/MM/yyyy", "March", "Monday"},
        LocaleCase{"de_DE.UTF-8", ",", ".", "€", ".", "dd.MM.yyyy", "März", "Montag"},
        LocaleCase{"de_DE.UTF-8@euro", ",", ".", "€", ".", "dd.MM.yyyy", "März", "Montag"},
        LocaleCase{"fr_FR.UTF-8", ",", "\xC2\xA0", "€", "/", "dd/MM/yyyy", "mars", "lundi"},
        LocaleCase{"es_ES.UTF-8", ",", ".", "€", "/", "dd/MM/yyyy", "marzo", "lunes"},
        LocaleCase{"it_IT.UTF-8", ",", ".", "€", "/", "dd/MM/yyyy", "marzo", "lunedì"},
        LocaleCase{"pt_BR.UTF-8", ",", ".", "R$", "/", "dd/MM/yyyy", "março", "segunda-feira"},
        LocaleCase{"pt_PT.UTF-8", ",", "\xC2\xA0", "€", "/", "dd/MM/yyyy", "março", "segunda-feira"},
        LocaleCase{"nl_NL.UTF-8", ",", ".", "€", "-", "d-M-yyyy", "maart", "maandag"},
        LocaleCase{"ru_RU.UTF-8", ",", "\xC2\xA0", "₽", ".", "dd.MM.yyyy", "март", "понедельник"},
        LocaleCase{"pl_PL.UTF-8", ",", "\xC2\xA0", "zł", ".", "dd.MM.yyyy", "marzec", "poniedziałek"},
        LocaleCase{"cs_CZ.UTF-8", ",", "\xC2\xA0", "Kč", ".", "dd.MM.yyyy", "březen", "pondělí"},
        LocaleCase{"ja_JP.UTF-8", ".", ",", "¥", "/", "yyyy/MM/dd", "3月", "月曜日"},
        LocaleCase{"zh_CN.UTF-8", ".", ",", "¥", "/", "yyyy/M/d", "三月", "星期一"},
        // A territory we do not know takes its language's first table row; an unknown language is English.
        LocaleCase{"de_AT.UTF-8", ",", ".", "€", ".", "dd.MM.yyyy", "März", "Montag"},
        LocaleCase{"pt", ",", "\xC2\xA0", "€", "/", "dd/MM/yyyy", "março", "segunda-feira"},
        LocaleCase{"en_AU", ".", ",", "$", "/", "M/d/yyyy", "March", "Monday"},
        LocaleCase{"sv_SE.UTF-8", ".", ",", "$", "/", "M/d/yyyy", "March", "Monday"},
        LocaleCase{"C", ".", ",", "$", "/", "M/d/yyyy", "March", "Monday"},
        LocaleCase{"C.UTF-8", ".", ",", "$", "/", "M/d/yyyy", "March", "Monday"},
        LocaleCase{"POSIX", ".", ",", "$", "/", "M/d/yyyy", "March", "Monday"},
        LocaleCase{"", ".", ",", "$", "/", "M/d/yyyy", "March", "Monday"}));

TEST(FormatSettingsTest, EveryLocaleFormatsAndReadsItsOwnNumbersAndDates) {
    // A Sunday, with day and month both small but different: text read in the wrong order would
    // give 9 January. The single digits also test patterns without padding, such as "d-M-yyyy".
    const TDateTime value = EncodeDate(2024, 9, 1) + EncodeTime(8, 5, 3, 0);
    for (const char* locale : {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "it_IT", "pt_BR", "pt_PT", "nl_NL", "ru_RU",
                               "pl_PL", "cs_CZ", "ja_JP", "zh_CN"}) {
        const FormatSettings fs = FormatSettings::ForLocale(locale);
        // Both directions must use the same settings, since "-1234,5" has its decimal comma only
        // under some of them.
        EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(-1234.5, fs), fs), -1234.5) << locale;
        EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(value, fs), fs), value) << locale;
        EXPECT_EQ(FormatDateTime("mmmm dddd", value, fs), fs.LongMonthNames[8] + " " + fs.LongDayNames[0]) << locale;
        // The long date differs in order and wording between locales, so just the year is looked
        // for.
        EXPECT_NE(FormatDateTime("dddddd", value, fs).find("2024"), std::string::npos) << locale;
    }
}

TEST(FormatSettingsTest, GermanLongDateAndMoney) {
    const FormatSettings de = FormatSettings::ForLocale("de_DE.UTF-8");
    EXPECT_EQ(FormatDateTime("dddddd", EncodeDate(2024, 3, 5), de), "Dienstag, 5. März 2024");
    // The currency pattern differs in more than the symbol: German puts it last, Dutch puts it
    // before the minus sign. Yen have no decimals, so 1234.5 is rounded up to 1,235.
    EXPECT_EQ(Format("%m", {-1234.5}, de), "-1.234,50 €");
    EXPECT_EQ(Format("%m", {-1234.5}, FormatSettings::ForLocale("nl_NL")), "€ -1.234,50");
    EXPECT_EQ(Format("%m", {1234.5}, FormatSettings::ForLocale("ja_JP")), "¥1,235");
}

// DefaultFormatSettings() is read once per process, so each environment is tried in a fresh child
// process that sets it before the first read.
TEST(DefaultFormatSettingsTest, ComesFromLcAllThenLcTimeThenLang) {
    // In this style the child starts the test program anew instead of continuing a copy of this
    // process, where the default settings may already have been read.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        // Null stands for a variable that is not set, "" for one set to nothing. Both pass the
        // choice on to the next variable.
        const char* LcAll;
        // Decides the number format as well as dates: with LC_ALL empty, "en_GB.UTF-8" here gives
        // a decimal point although LANG is German.
        const char* LcTime;
        const char* Lang;
        // A regular expression searched for in the child's error output, hence the escaped
        // brackets and point.
        const char* Expected; // pattern of the decimal separator printed by the child
    } cases[] = {
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "decimal=\\[,\\]"},
        {"", "de_DE.UTF-8", "en_US.UTF-8", "decimal=\\[,\\]"},
        {nullptr, nullptr, "de_DE.UTF-8", "decimal=\\[,\\]"},
        {"", "en_GB.UTF-8", "de_DE.UTF-8", "decimal=\\[\\.\\]"},
        {nullptr, nullptr, nullptr, "decimal=\\[\\.\\]"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                for (const auto& [name, value] :
                     {std::pair{"LC_ALL", c.LcAll}, std::pair{"LC_TIME", c.LcTime}, std::pair{"LANG", c.Lang}}) {
                    // The child inherits the environment of the test run, so a variable that
                    // should be missing has to be removed explicitly.
                    if (value)
                        setenv(name, value, 1);
                    else
                        unsetenv(name);
                }
                std::fprintf(stderr, "decimal=[%s]\n", DefaultFormatSettings().DecimalSeparator.c_str());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), c.Expected)
            << (c.LcAll ? c.LcAll : "-") << " " << (c.LcTime ? c.LcTime : "-") << " " << (c.Lang ? c.Lang : "-");
    }
}

} // namespace
} // namespace velmar

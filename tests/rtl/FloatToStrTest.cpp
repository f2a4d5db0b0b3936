/*
 * Pins down how numbers turn into text: FloatToStr for display, FormatFloat for patterns,
 * ExactFloatText for digits that read back as the same double, and CurrToStr for fixed-point
 * money. SingleToDouble is judged through the first and third of these, since its purpose shows
 * only in the digits they write. Settings are passed in explicitly, and the pattern and currency
 * tables are run with both English and German ones. The last tests go the other way and turn
 * doubles into Currency, up to both ends of its range.
 */
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <ostream>

namespace velmar {
namespace {

struct FloatCase {
    double Value;
    const char* Expected;
};

// GoogleTest calls this to describe a failing case. Seventeen digits tell any two doubles apart,
// so 0.1 + 0.2 is not printed as 0.3.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << std::setprecision(17) << c.Value << " -> " << c.Expected; }

class FloatToStrTest : public ::testing::TestWithParam<FloatCase> {};

// The value is rounded to 15 digits before the notation is chosen: 9999999999999999 becomes 1E16.
// Fixed notation ends below 1E15 and starts at 0.00001, so 999999999999999 stays plain and
// 0.0000099 turns into 9.9E-6. Trailing zeros and the sign of zero are dropped.
TEST_P(FloatToStrTest, WritesFifteenSignificantDigits) {
    EXPECT_EQ(FloatToStr(GetParam().Value, FormatSettings::English()), GetParam().Expected);
}

// The largest double is the exception to 15 digits: rounded it would be 1.79769313486232E308,
// which is beyond the range and could not be read back, so all 17 digits are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatToStrTest,
    ::testing::Values(FloatCase{0, "0"}, FloatCase{-0.0, "0"}, FloatCase{1, "1"}, FloatCase{-1.5, "-1.5"},
                      FloatCase{0.1, "0.1"}, FloatCase{1.0 / 3, "0.333333333333333"},
                      FloatCase{2.0 / 3, "0.666666666666667"}, FloatCase{0.1 + 0.2, "0.3"}, FloatCase{1e20, "1E20"},
                      FloatCase{-1e20, "-1E20"}, FloatCase{1.5e-7, "1.5E-7"},
                      FloatCase{123456789012345678.0, "1.23456789012346E17"},
                      FloatCase{123456789012345.0, "123456789012345"}, FloatCase{999999999999999.0, "999999999999999"},
                      FloatCase{1e15, "1E15"}, FloatCase{9999999999999999.0, "1E16"}, FloatCase{0.0001, "0.0001"},
                      FloatCase{0.00001, "0.00001"}, FloatCase{0.0000099, "9.9E-6"}, FloatCase{1e-300, "1E-300"},
                      FloatCase{1.7976931348623157e308, "1.7976931348623157E308"},
                      FloatCase{-1.7976931348623157e308, "-1.7976931348623157E308"},
                      FloatCase{1.797693134862315e308, "1.79769313486231E308"},
                      FloatCase{1.79769313486231e308, "1.79769313486231E308"}, FloatCase{100, "100"},
                      FloatCase{1234.5678, "1234.5678"}, FloatCase{std::numeric_limits<double>::infinity(), "INF"},
                      FloatCase{-std::numeric_limits<double>::infinity(), "-INF"},
                      FloatCase{std::numeric_limits<double>::quiet_NaN(), "NAN"}));

TEST(FloatToStrSeparatorTest, UsesTheSettingsDecimalSeparatorAndNoThousands) {
    const FormatSettings german = FormatSettings::ForLocale("de_DE.UTF-8");
    EXPECT_EQ(FloatToStr(1234567.25, german), "1234567,25");
    EXPECT_EQ(FloatToStr(1.5e-7, german), "1,5E-7");
}

// A pattern is always written with a point and commas; the settings decide what appears in their
// place, so "#,##0.00" gives 1,234,567.89 or 1.234.567,89.
struct FormatFloatCase {
    const char* Format;
    double Value;
    const char* English;
    const char* German;
};

void PrintTo(const FormatFloatCase& c, std::ostream* os) {
    *os << std::setprecision(17) << '"' << c.Format << "\" " << c.Value;
}

// Rounding works on the decimal digits, not on the binary value. The double for 1.005 lies
// slightly below it, yet "0.00" gives 1.01. A 0 in the pattern forces a digit, while # leaves out
// a zero that isn't needed: 0.5 with "#.##" is ".5", and 0 with "#" is empty.
class FormatFloatTest : public ::testing::TestWithParam<FormatFloatCase> {};

// Sections stand for positive, negative and zero values, and the choice follows the rounded value:
// -0.001 at two decimals is zero and takes the third section, and -0.2 under "0;(0)" gives "0"
// without brackets. An empty negative section falls back to the first one with a minus sign, so -5
// under "0;;'nothing'" is "-5".
TEST_P(FormatFloatTest, AppliesThePattern) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatFloat(c.Format, c.Value, FormatSettings::English()), c.English) << c.Format;
    EXPECT_EQ(FormatFloat(c.Format, c.Value, FormatSettings::ForLocale("de_DE")), c.German) << c.Format;
}

// In exponent patterns the digits before the point set the scale: 12345 with "00.0E+0" is 12.3E+3.
// Rounding may carry into a new digit, after which the exponent moves up: 9.96 with "0.0E+0" is
// 1.0E+1, not 10.0E+0. E+ writes the sign of every exponent, E- only a minus, as in 1.5E03.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloatTest,
    ::testing::Values(
        FormatFloatCase{"0", 1234.5, "1235", "1235"}, FormatFloatCase{"0", -0.4, "0", "0"},
        FormatFloatCase{"0.00", 1234.5, "1234.50", "1234,50"}, FormatFloatCase{"0.00", 1.005, "1.01", "1,01"},
        FormatFloatCase{"0.00", 2.675, "2.68", "2,68"}, FormatFloatCase{"#.##", 0.5, ".5", ",5"},
        FormatFloatCase{"#.##", 1, "1", "1"}, FormatFloatCase{"#", 0, "", ""},
        FormatFloatCase{"0.0#", 3.14159, "3.14", "3,14"}, FormatFloatCase{"0.0#", 3, "3.0", "3,0"},
        FormatFloatCase{"#,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
        FormatFloatCase{"#,##0.00", -1234.5, "-1,234.50", "-1.234,50"},
        FormatFloatCase{"#,##0", 999.6, "1,000", "1.000"}, FormatFloatCase{"000", 7, "007", "007"},
        FormatFloatCase{"#0.##", 0.999, "1", "1"},
        FormatFloatCase{"0.00", 1e20, "100000000000000000000.00", "100000000000000000000,00"},
        FormatFloatCase{"0.000E+00", 12345, "1.235E+04", "1,235E+04"},
        FormatFloatCase{"0.###E-0", 0.00012345, "1.235E-4", "1,235E-4"},
        FormatFloatCase{"0.##E-00", 1500, "1.5E03", "1,5E03"}, FormatFloatCase{"00.0E+0", 12345, "12.3E+3", "12,3E+3"},
        FormatFloatCase{"0.0E+0", 9.96, "1.0E+1", "1,0E+1"}, FormatFloatCase{"0.0E+0", 0, "0.0E+0", "0,0E+0"},
        FormatFloatCase{"0.00;(0.00)", -12.5, "(12.50)", "(12,50)"},
        FormatFloatCase{"0.00;(0.00);'zero'", 0, "zero", "zero"},
        FormatFloatCase{"0.00;(0.00);zero", -0.001, "zero", "zero"}, FormatFloatCase{"0;;'nothing'", -5, "-5", "-5"},
        FormatFloatCase{"0;(0)", -0.2, "0", "0"}, FormatFloatCase{"\"$\"#,##0.00", 1234.5, "$1,234.50", "$1.234,50"},
        FormatFloatCase{"'a;b' 0", 3, "a;b 3", "a;b 3"}, FormatFloatCase{"0 \"kg\"", -3, "-3 kg", "-3 kg"},
        FormatFloatCase{"0%", 45, "45%", "45%"}, FormatFloatCase{"", 0.1, "0.1", "0,1"},
        FormatFloatCase{"0.00", std::numeric_limits<double>::infinity(), "INF", "INF"}));

// The text is the shortest that still identifies the double. 9007199254740993 is 2^53 + 1, which
// no double can hold, so the literal is already ...992 before it is written.
TEST(ExactFloatTextTest, ReadsBackAsTheSameDouble) {
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0.1 + 0.2, "0.30000000000000004"},
        {max, "1.7976931348623157e+308"},
        {-max, "-1.7976931348623157e+308"},
        {tiny, "5e-324"},
        {9007199254740993.0, "9007199254740992"},
        {1e16, "1e+16"},
        {0.5, "0.5"},
        {-2, "-2"},
        {0, "0"},
        {123.456, "123.456"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExactFloatText(c.Value), c.Text);
        // Infinity has its own word here and is checked as text only.
        if (std::isfinite(c.Value)) {
            EXPECT_EQ(std::strtod(ExactFloatText(c.Value).c_str(), nullptr), c.Value);
        }
    }
}

// A single stands for the number written to get it: the grid's text and a file's exact text show its shortest
// digits, and the double still reads back as the same single.
TEST(SingleToDoubleTest, KeepsTheDigitsTheSingleWasWrittenWith) {
    // 16777217 is 2^24 + 1 and becomes 16777216 as a single. The sign of a zero is lost in the
    // display text but kept in the exact text.
    const float max = std::numeric_limits<float>::max();
    const struct {
        float Value;
        const char* Display;
        const char* Exact;
    } cases[] = {
        {0.1f, "0.1", "0.1"},
        {1.1f, "1.1", "1.1"},
        {-max, "-3.4028235E38", "-3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45", "1e-45"},
        {std::numeric_limits<float>::min(), "1.1754944E-38", "1.1754944e-38"},
        {16777217.0f, "16777216", "16777216"},
        {123456.789f, "123456.79", "123456.79"},
        {-0.0f, "0", "-0"},
        {std::numeric_limits<float>::infinity(), "INF", "INF"},
        {-std::numeric_limits<float>::infinity(), "-INF", "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NAN", "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Exact);
        // A plain cast would turn 0.1f into 0.10000000149011612, and the display would read
        // 0.100000001490116. The widened value has to be the double nearest to 0.1 instead.
        const double widened = SingleToDouble(c.Value);
        EXPECT_EQ(FloatToStr(widened, FormatSettings::English()), c.Display);
        EXPECT_EQ(ExactFloatText(widened), c.Exact);
        // NaN is unequal even to itself, so only its text can be compared.
        if (!std::isnan(c.Value)) {
            EXPECT_EQ(static_cast<float>(widened), c.Value);
        }
    }
}

TEST(CurrToStrTest, ShowsUpToFourDecimalsWithoutGrouping) {
    const struct {
        // Counts ten-thousandths: 15000 is 1.5 and -1 is -0.0001. The smallest value has no
        // positive counterpart in 64 bits, so writing its digits can't rely on negating it.
        std::int64_t Scaled;
        const char* English;
        const char* German;
    } cases[] = {
        {0, "0", "0"},
        {15000, "1.5", "1,5"},
        {12345678, "1234.5678", "1234,5678"},
        {-1, "-0.0001", "-0,0001"},
        {10000000000, "1000000", "1000000"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807", "922337203685477,5807"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808", "-922337203685477,5808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrToStr(Currency{c.Scaled}, FormatSettings::English()), c.English);
        EXPECT_EQ(CurrToStr(Currency{c.Scaled}, FormatSettings::ForLocale("de_DE")), c.German);
    }
}

// The number as written, every digit the double holds, rounded half away from zero to four decimals.
TEST(CurrencyTest, FromDoubleRoundsHalfAwayFromZeroToFourDecimals) {
    // 0.00015 is 1.5 ten-thousandths and goes to 2, while 0.000049 is 0.49 of one and goes to 0.
    // 0.03125 is exact in binary and so a true tie: 312.5 goes to 313, and its negative to -313.
    const struct {
        double Value;
        std::int64_t Scaled;
    } cases[] = {
        {0, 0},
        {1.5, 15000},
        {0.00005, 1},
        {-0.00005, -1},
        {1.00005, 10001},
        {0.00015, 2},
        {2.00025, 20003},
        {-2.00025, -20003},
        {0.000049, 0},
        {-1.23456, -12346},
        {0.03125, 313},
        {-0.03125, -313},
        {0.1 + 0.2, 3000},
        {922337203685.4775, 9223372036854775},
        {-922337203685.4775, -9223372036854775},
        {123456789012.34448, 1234567890123445},
        {-123456789012.34448, -1234567890123445},
        {922337203685477.0, 9223372036854770000},
        // The doubles nearest the ends of the range.
        {922337203685477.5, 9223372036854775000},
        {-922337203685477.5, -9223372036854775000},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.Value).Scaled, c.Scaled) << c.Value;
}

TEST(CurrencyTest, FromDoubleRejectsValuesOutsideTheRange) {
    // The range ends at 922337203685477.5807. Doubles of this size are 0.125 apart, so .5 is the
    // last one inside and .625 the first one outside. NaN compares false with any bound, so a
    // plain test against both limits would not catch it.
    for (const double value : {1e16, -1e16, 922337203685478.0, 922337203685477.625, -922337203685477.625,
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(Currency::FromDouble(value), EConvertError) << value;
    }
}

} // namespace
} // namespace velmar

/*
 * Checks the conversions between numbers and text from tables of cases. A row runs through both
 * the Try form and the raising form, and for 32-bit integers the form with a default, so that they
 * agree on which texts are valid. Output variables start at a value no row expects, which exposes
 * a failed read that still writes to them. Float rows give one number in English and German
 * notation, each read with its own settings.
 */
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

namespace velmar {
namespace {

// One text with its result at both widths. They can differ in value as well as validity: $FFFFFFFF
// is -1 in 32 bits but 4294967295 in 64.
struct IntCase {
    const char* Text;
    std::optional<std::int64_t> Int32; // empty: not a valid 32-bit integer
    std::optional<std::int64_t> Int64;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of IntCase.
// It makes a failing case show its text instead of raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ReadsDecimalAndDollarHex) {
    const auto& c = GetParam();
    std::int32_t value32 = 77;
    EXPECT_EQ(TryStrToInt(c.Text, value32), c.Int32.has_value()) << c.Text;
    std::int64_t value64 = 77;
    EXPECT_EQ(TryStrToInt64(c.Text, value64), c.Int64.has_value()) << c.Text;
    if (c.Int32) {
        EXPECT_EQ(value32, *c.Int32) << c.Text;
        EXPECT_EQ(StrToInt(c.Text), *c.Int32);
        EXPECT_EQ(StrToIntDef(c.Text, -5), *c.Int32);
    } else {
        EXPECT_EQ(value32, 77) << "a failed read leaves the value alone";
        EXPECT_EQ(StrToIntDef(c.Text, -5), -5);
        // The message quotes the text as it was passed, untrimmed: two blanks appear as two blanks
        // between the quotes.
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { StrToInt(c.Text); }),
                  std::string("'") + c.Text + "' is not a valid integer value");
    }
    if (c.Int64)
        EXPECT_EQ(StrToInt64(c.Text), *c.Int64);
    else
        EXPECT_EQ(test::RaisedBy<EConvertError>([&] { StrToInt64(c.Text); }),
                  std::string("'") + c.Text + "' is not a valid integer value");
}

// Blanks and tabs around a number are ignored, but not inside it. A sign goes before the dollar,
// so -$10 is -16 and $-1 is refused. Hex digits may fill the whole width and then set the sign
// bit, which is why sixteen F digits give -1 in 64 bits. The prefix 0x is refused here, although
// TIniFile's ReadInteger accepts it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToIntTest,
    ::testing::Values(IntCase{"0", 0, 0}, IntCase{"42", 42, 42}, IntCase{"-42", -42, -42}, IntCase{"+7", 7, 7},
                      IntCase{"  12", 12, 12}, IntCase{"12  ", 12, 12}, IntCase{"\t12\t", 12, 12}, IntCase{"007", 7, 7},
                      IntCase{"$FF", 255, 255}, IntCase{"$ff", 255, 255}, IntCase{"-$10", -16, -16},
                      IntCase{"$FFFFFFFF", -1, 4294967295}, IntCase{"$FFFFFFFFFFFFFFFF", std::nullopt, -1},
                      IntCase{"2147483647", 2147483647, 2147483647},
                      IntCase{"-2147483648", -2147483648LL, -2147483648LL},
                      IntCase{"2147483648", std::nullopt, 2147483648LL},
                      IntCase{"9223372036854775807", std::nullopt, std::numeric_limits<std::int64_t>::max()},
                      IntCase{"-9223372036854775808", std::nullopt, std::numeric_limits<std::int64_t>::min()},
                      IntCase{"9223372036854775808", std::nullopt, std::nullopt},
                      IntCase{"", std::nullopt, std::nullopt}, IntCase{"  ", std::nullopt, std::nullopt},
                      IntCase{"-", std::nullopt, std::nullopt}, IntCase{"$", std::nullopt, std::nullopt},
                      IntCase{"1 2", std::nullopt, std::nullopt}, IntCase{"12a", std::nullopt, std::nullopt},
                      IntCase{"1.0", std::nullopt, std::nullopt}, IntCase{"--1", std::nullopt, std::nullopt},
                      IntCase{"+-1", std::nullopt, std::nullopt}, IntCase{"$-1", std::nullopt, std::nullopt},
                      IntCase{"0x10", std::nullopt, std::nullopt}, IntCase{"1,000", std::nullopt, std::nullopt},
                      IntCase{"$G", std::nullopt, std::nullopt}));

// The smallest value has no positive counterpart in 64 bits, so code that negates before writing
// digits would fail on it.
TEST(IntToStrTest, WritesEveryInt64) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-15), "-15");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// Both notations share one expected result; when it is empty, both texts must be refused.
struct FloatTextCase {
    const char* English;
    const char* German;
    std::optional<double> Expected;
};

void PrintTo(const FloatTextCase& c, std::ostream* os) { *os << '"' << c.English << "\" / \"" << c.German << '"'; }

class StrToFloatTest : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(StrToFloatTest, ReadsWithTheSettingsDecimalSeparator) {
    const auto& c = GetParam();
    const FormatSettings english = FormatSettings::English();
    const FormatSettings german = FormatSettings::ForLocale("de_DE");
    // Pairs each text with the settings of its own notation. The settings are passed by address,
    // so the pairs hold no copies.
    for (const auto& [text, fs] : {std::pair{c.English, &english}, std::pair{c.German, &german}}) {
        double value = 99;
        EXPECT_EQ(TryStrToFloat(text, value, *fs), c.Expected.has_value()) << text;
        if (c.Expected) {
            EXPECT_DOUBLE_EQ(value, *c.Expected) << text;
            EXPECT_DOUBLE_EQ(StrToFloat(text, *fs), *c.Expected);
        } else {
            EXPECT_EQ(value, 99) << text;
            EXPECT_EQ(test::RaisedBy<EConvertError>([&] { StrToFloat(text, *fs); }),
                      std::string("'") + text + "' is not a valid floating point value");
        }
    }
}

// Too small a number becomes 0 (1e-400), but too large a one is refused (1e400). The row for
// 1e-321 lies in the subnormal range and must be neither flushed to zero nor refused. The other
// notation's separator is invalid, and so are thousands separators, even the locale's own. INF,
// NAN and 0x10 are there because strtod would accept them.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToFloatTest,
    ::testing::Values(FloatTextCase{"1.5", "1,5", 1.5}, FloatTextCase{"-0.25", "-0,25", -0.25},
                      FloatTextCase{"+3", "+3", 3.0}, FloatTextCase{" 12.5 ", " 12,5 ", 12.5},
                      FloatTextCase{"1.", "1,", 1.0}, FloatTextCase{".5", ",5", 0.5},
                      FloatTextCase{"1e3", "1e3", 1000.0}, FloatTextCase{"1.5E-7", "1,5E-7", 1.5e-7},
                      FloatTextCase{"2E+2", "2E+2", 200.0}, FloatTextCase{"1e-400", "1e-400", 0.0},
                      FloatTextCase{"0.1e-320", "0,1e-320", 1e-321}, FloatTextCase{"1e400", "1e400", std::nullopt},
                      FloatTextCase{"", "", std::nullopt}, FloatTextCase{".", ",", std::nullopt},
                      FloatTextCase{"1e", "1e", std::nullopt}, FloatTextCase{"e5", "e5", std::nullopt},
                      FloatTextCase{"1.5.", "1,5,", std::nullopt}, FloatTextCase{"1,5", "1.5", std::nullopt},
                      FloatTextCase{"1,000.5", "1.000,5", std::nullopt}, FloatTextCase{"abc", "abc", std::nullopt},
                      FloatTextCase{"INF", "INF", std::nullopt}, FloatTextCase{"NAN", "NAN", std::nullopt},
                      FloatTextCase{"0x10", "0x10", std::nullopt}, FloatTextCase{"1 5", "1 5", std::nullopt},
                      FloatTextCase{"- 1", "- 1", std::nullopt}));

TEST(StrToFloatTest, ReadsBackWhatFloatToStrWrote) {
    const FormatSettings german = FormatSettings::ForLocale("de_DE");
    for (const double value : {0.1, 1.0 / 3, -123456.789, 1.5e-7, 1e20, 123456789012345678.0}) {
        const double back = StrToFloat(FloatToStr(value, german), german);
        // The tolerance is relative, since a double may need 17 digits to come back exactly and
        // the text may hold fewer. For 1e20 it allows a gap of 1e6.
        EXPECT_NEAR(back, value, std::fabs(value) * 1e-14) << value;
    }
}

} // namespace
} // namespace velmar

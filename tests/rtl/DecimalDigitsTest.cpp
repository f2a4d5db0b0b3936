#include "rtl/DecimalDigits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace velmar {
namespace {

// The value rounded to `significant` digits as the C library's printf writes it, as digits without
// trailing zeros and the exponent of DecimalDigits (0.D1D2... * 10^Exponent).
void PrintfDigits(double value, int significant, std::string& digits, int& exponent) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", significant - 1, std::fabs(value));
    digits.clear();
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    exponent = std::atoi(p + 1) + 1;
    digits.erase(digits.find_last_not_of('0') + 1);
}

// Values people store (amounts, fractions with few decimals) take a quicker way to their digits than
// the others; both must round exactly as the C library does.
TEST(DecimalDigitsTest, DigitsAreTheValueRoundedToTheSignificantDigits) {
    std::vector<double> values = {0.1,
                                  0.3,
                                  0.1 + 0.2,
                                  2.675,
                                  1.005,
                                  1e-5,
                                  1.5e-7,
                                  1e-15,
                                  123456789012345.0,
                                  999999999999999.0,
                                  999999999999999.4,
                                  1234567890123456.0,
                                  9999999999999998.0,
                                  1e15,
                                  0.999999999999999944,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -42.125};
    for (int i = 1; i < 2000; ++i) {
        values.push_back(i * 1.25);
        values.push_back(i / 100.0);
        values.push_back(i * 0.1);
        values.push_back(i / 3.0);
        values.push_back(std::ldexp(1.0, i % 120 - 60));
    }
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 2000; ++i) {
        values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(random));
        // Random decimals of up to 15 digits.
        values.push_back(static_cast<double>(random() % 1000000000000000) /
                         std::pow(10.0, static_cast<int>(random() % 16)));
    }
    for (const double value : values) {
        for (const int significant : {15, 7, 2}) {
            std::string digits;
            int exponent = 0;
            PrintfDigits(value, significant, digits, exponent);
            const DecimalDigits ours = DecimalDigits::FromDouble(value, significant);
            ASSERT_EQ(ours.Digits, digits) << std::hexfloat << value << " to " << significant << " digits";
            ASSERT_EQ(ours.Exponent, exponent) << std::hexfloat << value << " to " << significant << " digits";
            ASSERT_EQ(ours.Negative, value < 0);
        }
    }
}

} // namespace
} // namespace velmar

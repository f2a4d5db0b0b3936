/*
 * Turns doubles and scaled integers into a string of decimal digits plus an exponent, rounds that
 * string and lays it out as text. A value enters through one of the From functions or ShortestOf,
 * may be rounded by the two Round methods, which share RoundAt, and leaves through the text
 * methods. Trailing zeros are stripped after a conversion or rounding, so the text methods put
 * back the zeros they need. The sign is kept apart and does not appear in their output. Exponent
 * has no meaning once Digits is empty, so zero has to be tested before it is used.
 */
#include "rtl/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmar {

namespace {

// The digits of a value that is a whole number of a power of ten no smaller than 10^-15 with at most
// `significant` (up to 15) digits, as most values people store are; false for any other. Such a value
// times that power rounds to the whole number N, off by at most N * 2^-53, which is less than half a step
// between decimals of 15 digits: N is then the value rounded to `significant` digits. Far quicker than
// rounding the exact binary value.
bool ShortDecimal(double magnitude, int significant, DecimalDigits& result) {
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Tries the smallest power first: 12.5 fails at k = 0 and gives 125 at k = 1, so the digits
    // are "125" and the exponent 3 - 1 = 2, that is 0.125 * 10^2.
    for (int k = 0; k < 16; ++k) {
        const double scaled = magnitude * powers[k];
        if (scaled >= 1e15) return false;
        if (scaled != std::floor(scaled)) continue;
        char digits[24] = {};
        const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(scaled)).ptr;
        // Set before the zeros are cut, because it depends on the full digit count: 1500 has
        // exponent 4 although its digits become "15".
        result.Exponent = static_cast<int>(end - digits) - k;
        while (end[-1] == '0') --end;
        // The exponent already stored does no harm here, as FromDouble falls through to
        // TakeScientific, which overwrites it.
        if (end - digits > significant) return false;
        result.Digits.assign(digits, static_cast<std::size_t>(end - digits));
        return true;
    }
    return false;
}

} // namespace

DecimalDigits DecimalDigits::FromDouble(double value, int significant) {
    DecimalDigits result;
    result.Negative = std::signbit(value);
    // Zero keeps empty digits; its sign bit may still be set for -0.0, which Sign() ignores.
    if (value == 0) return result;
    if (significant <= 15 && std::isnormal(value) && ShortDecimal(std::fabs(value), significant, result)) return result;
    char buffer[64];
    // The precision counts digits after the point, hence one less than the significant digits.
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, significant - 1)
            .ptr;
    result.TakeScientific(buffer, end);
    return result;
}

// Without a precision argument, to_chars itself picks the fewest digits that read back as the same
// double.
DecimalDigits DecimalDigits::ShortestOf(double value) {
    DecimalDigits result;
    result.Negative = std::signbit(value);
    if (value == 0) return result;
    char buffer[64];
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
    result.TakeScientific(buffer, end);
    return result;
}

DecimalDigits DecimalDigits::FiniteFromDouble(double value, int significant) {
    DecimalDigits result = FromDouble(value, significant);
    // Only a value above the largest number of 15 digits, 1.79769313486231e308, can round past the largest
    // double; below 15 digits the bound is lower, and 1e308 covers them all.
    if (std::fabs(value) <= 1e308) return result;
    // Rebuilds the magnitude as "d.ddde308" and parses it only to learn whether it overflows; the
    // parsed number is not used. The exponent drops by one because the point moves behind the
    // first digit.
    const std::string text =
        result.Digits.substr(0, 1) + "." + result.Digits.substr(1) + "e" + std::to_string(result.Exponent - 1);
    double back = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), back).ec == std::errc::result_out_of_range)
        return ShortestOf(value);
    return result;
}

void DecimalDigits::TakeScientific(const char* text, const char* end) {
    // "d.dddde+XX" or "de+XX"
    const char* e = std::find(text, end, 'e');
    Digits.assign(1, text[0]);
    if (e - text > 2) Digits.append(text + 2, static_cast<std::size_t>(e - text - 2));
    int exponent = 0;
    // from_chars accepts a minus but no plus sign, so a plus is skipped first.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    // d.ddd * 10^x equals 0.dddd * 10^(x + 1): "2.675e+00" gives digits "2675" and exponent 1.
    Exponent = exponent + 1;
    StripTrailingZeros();
}

// For example 12500 with scale 4 has five digits, so the exponent is 5 - 4 = 1, and the digits
// shrink to "125": 0.125 * 10^1 = 1.25.
DecimalDigits DecimalDigits::FromScaled(std::uint64_t magnitude, bool negative, int scale) {
    DecimalDigits result;
    result.Negative = negative;
    if (magnitude == 0) return result;
    result.Digits = std::to_string(magnitude);
    result.Exponent = static_cast<int>(result.Digits.size()) - scale;
    result.StripTrailingZeros();
    return result;
}

void DecimalDigits::StripTrailingZeros() {
    const auto last = Digits.find_last_not_of('0');
    Digits.erase(last == std::string::npos ? 0 : last + 1);
}

// Keeps the first `keep` digits and lets the next one decide the rounding. 9.99 to one decimal is
// "999" with exponent 1, so keep is 2: "99" carries over to "100", the exponent becomes 2, and
// stripping leaves "1", which is 10.
void DecimalDigits::RoundAt(int keep) {
    if (keep >= static_cast<int>(Digits.size())) return;
    // The first digit lies at least one place below the deciding one, so the value rounds to zero,
    // as 0.004 does to one decimal.
    if (keep < 0) {
        Digits.clear();
        return;
    }
    const bool up = Digits[static_cast<std::size_t>(keep)] >= '5';
    Digits.erase(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && Digits[static_cast<std::size_t>(i)] == '9') Digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++Digits[static_cast<std::size_t>(i)];
        } else {
            // The carry ran past the first digit. This also serves keep = 0, where no digit is
            // left: 0.06 to one decimal becomes "1" with exponent 0, which is 0.1.
            Digits.insert(Digits.begin(), '1');
            ++Exponent;
        }
    }
    StripTrailingZeros();
}

// Exponent is the number of digits before the point, so adding the decimals gives the digits to
// keep; the sum is negative for small values.
void DecimalDigits::RoundToDecimals(int decimals) { RoundAt(Exponent + decimals); }

void DecimalDigits::RoundToSignificant(int count) { RoundAt(count); }

std::string DecimalDigits::IntegerText(const std::string& thousandSeparator) const {
    if (Exponent <= 0 || IsZero()) return {};
    const auto length = static_cast<std::size_t>(Exponent);
    std::string digits = Digits.substr(0, length);
    // Restores stripped zeros: "15" with exponent 4 becomes "1500".
    digits.resize(length, '0');
    if (thousandSeparator.empty()) return digits;
    std::string result;
    for (std::size_t i = 0; i < length; ++i) {
        // length - i digits are still to come, so 1234567 gets separators before the 2 and the 5.
        if (i > 0 && (length - i) % 3 == 0) result += thousandSeparator;
        result += digits[i];
    }
    return result;
}

// Cuts without rounding, so the value must be rounded beforehand. Positions outside Digits read as
// 0: 0.05 has digit "5" and exponent -1, which gives "05" for two digits.
std::string DecimalDigits::FractionText(int count) const {
    std::string result;
    for (int i = 0; i < count; ++i) {
        const int index = Exponent + i;
        result += index >= 0 && index < static_cast<int>(Digits.size()) ? Digits[static_cast<std::size_t>(index)] : '0';
    }
    return result;
}

namespace {

std::string ExponentSuffix(int exponent, bool plusSign, int minDigits) {
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return std::string("E") + (exponent < 0 ? "-" : plusSign ? "+" : "") + digits;
}

} // namespace

std::string DecimalDigits::GeneralText(int precision, const std::string& decimalSeparator,
                                       int minExponentDigits) const {
    if (IsZero()) return "0";
    // 0.00001 has exponent -4 and stays fixed-point; 0.000001 has -5 and becomes "1E-6".
    if (Exponent > precision || Exponent < -4) {
        std::string text(1, Digits[0]);
        if (Digits.size() > 1) text += decimalSeparator + Digits.substr(1);
        return text + ExponentSuffix(Exponent - 1, false, minExponentDigits);
    }
    std::string text = Exponent > 0 ? IntegerText() : "0";
    // The digits right of the point, leading zeros included: 1 - (-1) = 2 for 0.05. It is zero or
    // negative for whole numbers, which get no separator.
    const int fraction = static_cast<int>(Digits.size()) - Exponent;
    if (fraction > 0) text += decimalSeparator + FractionText(fraction);
    return text;
}

std::string DecimalDigits::ExponentText(int precision, const std::string& decimalSeparator, int exponentDigits) const {
    std::string mantissa = IsZero() ? std::string(static_cast<std::size_t>(precision), '0') : Digits;
    // Pads stripped zeros: 1500 with precision 4 and three exponent digits gives "1.500E+003".
    // Longer digits would be cut, not rounded.
    mantissa.resize(static_cast<std::size_t>(precision), '0');
    std::string text(1, mantissa[0]);
    if (precision > 1) text += decimalSeparator + mantissa.substr(1);
    return text + ExponentSuffix(IsZero() ? 0 : Exponent - 1, true, exponentDigits);
}

std::string NonFiniteText(double value) {
    // Tested first because a NaN compares false with everything and would come out as "INF".
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace velmar

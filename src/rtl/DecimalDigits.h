#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// A number as decimal digits: (Negative ? -1 : 1) * 0.D1D2D3... * 10^Exponent. Digits has no leading or
// trailing zeros and is empty for zero. The number formats round here, on decimal digits, so that a value
// such as 2.675 (stored as 2.67499999...) rounds the way it is written.
struct DecimalDigits {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;

    // A finite double (callers check) with at most `significant` digits (15, what a double holds, by
    // default), rounded to nearest.
    static DecimalDigits FromDouble(double value, int significant = 15);
    // A finite double with the fewest digits (up to 17) that read back as it: the number that was written
    // to get the double, however many digits it had.
    static DecimalDigits ShortestOf(double value);
    // FromDouble's digits, except for a double so near the largest that they would read back as infinity:
    // that one keeps ShortestOf's, the text of a number being for reading back.
    static DecimalDigits FiniteFromDouble(double value, int significant = 15);
    // The integer `magnitude` divided by 10^scale.
    static DecimalDigits FromScaled(std::uint64_t magnitude, bool negative, int scale);

    bool IsZero() const { return Digits.empty(); }
    // "-" for a value below zero, "" otherwise (a zero is never negative in text).
    std::string Sign() const { return Negative && !IsZero() ? "-" : ""; }
    // Round half away from zero so that no digit below 10^-decimals remains.
    void RoundToDecimals(int decimals);
    // Round half away from zero to at most `count` significant digits.
    void RoundToSignificant(int count);

    // The digits before the decimal point ("" for a value below one), grouped by `thousandSeparator`.
    std::string IntegerText(const std::string& thousandSeparator = "") const;
    // The first `count` digits after the decimal point, padded with zeros.
    std::string FractionText(int count) const;
    // The shortest text: fixed-point when 10^-5 <= |value| < 10^precision, otherwise "1.5E-7" with at
    // least minExponentDigits exponent digits. No sign.
    std::string GeneralText(int precision, const std::string& decimalSeparator, int minExponentDigits) const;
    // "d.ddddE+ddd" with precision significant digits (already rounded to them). No sign.
    std::string ExponentText(int precision, const std::string& decimalSeparator, int exponentDigits) const;

private:
    void RoundAt(int keep);
    // Takes the digits and exponent of to_chars' scientific text of the magnitude.
    void TakeScientific(const char* text, const char* end);
    void StripTrailingZeros();
};

// "NAN", "INF" or "-INF" for a value that is not finite.
std::string NonFiniteText(double value);

} // namespace velmar

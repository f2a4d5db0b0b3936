#include "export/ExactNumberText.h"

#include "rtl/DecimalDigits.h"
#include "rtl/SysUtils.h"

#include <cmath>
#include <cstdint>

namespace velmar {

namespace {

std::string WithDecimal(std::string text, const std::string& decimal) {
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, decimal);
    return text;
}

// The fixed-point value with all four decimals, from its scaled integer so that no digit is lost.
std::string FourDecimals(Currency value) {
    const bool negative = value.Scaled < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.Scaled) : static_cast<std::uint64_t>(value.Scaled);
    std::string fraction = std::to_string(magnitude % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

// Money held as a double: every digit the double holds, rounded to four decimals. A double near the ends
// of the currency range has more than the 15 digits a formatted text keeps.
std::string FourDecimals(double value) {
    DecimalDigits digits = DecimalDigits::ShortestOf(value);
    digits.RoundToDecimals(4);
    const std::string integer = digits.IntegerText();
    return digits.Sign() + (integer.empty() ? "0" : integer) + "." + digits.FractionText(4);
}

// Whether a double has digits below the fourth decimal, which money would round away (SQLite keeps any number
// in a money column).
bool HasDigitsBelowFourDecimals(double value) {
    const DecimalDigits digits = DecimalDigits::ShortestOf(value);
    return static_cast<int>(digits.Digits.size()) - digits.Exponent > 4;
}

} // namespace

std::string ExactNumberText(const TField& field, const std::string& decimal) {
    if (field.IsNull()) return "";
    // A number that no double holds is the decimal text its driver read.
    if (field.Stored().Type() == VarType::String) return WithDecimal(field.Stored().AsString(), decimal);
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return IntToStr(field.AsLargeInt());
    case ftBCD:
    case ftCurrency: {
        // A driver's fixed-point value is written from its scaled integer, a double as long as it is a number.
        if (field.Stored().Type() == VarType::Currency)
            return WithDecimal(FourDecimals(field.Stored().AsCurrency()), decimal);
        const double value = field.AsFloat();
        if (!std::isfinite(value)) return ExactFloatText(value);
        if (HasDigitsBelowFourDecimals(value)) return WithDecimal(ExactFloatText(value), decimal);
        return WithDecimal(FourDecimals(value), decimal);
    }
    case ftFloat:
    case ftFMTBcd: return WithDecimal(ExactFloatText(field.AsFloat()), decimal);
    default: return field.AsString();
    }
}

std::string ExactNumberText(const Value& value) {
    switch (value.Type()) {
    case VarType::Integer:
    case VarType::LargeInt: return IntToStr(value.AsLargeInt());
    case VarType::Currency: {
        FormatSettings point;
        point.DecimalSeparator = ".";
        return CurrToStr(value.AsCurrency(), point);
    }
    default: return ExactFloatText(value.AsFloat());
    }
}

bool DoubleKeepsDecimalText(const std::string& text, double value) {
    if (!std::isfinite(value)) return false;
    DecimalDigits written;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) written.Negative = text[at++] == '-';
    bool point = false;
    bool anyDigit = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (c == '0' && written.Digits.empty()) {
                // A leading zero after the point moves the first digit down; one before it counts nothing.
                if (point) --written.Exponent;
            } else {
                written.Digits += c;
                if (!point) ++written.Exponent;
            }
        } else {
            return false;
        }
    }
    if (!anyDigit) return false;
    written.Digits.erase(written.Digits.find_last_not_of('0') + 1);
    const DecimalDigits held = DecimalDigits::ShortestOf(value);
    if (written.IsZero() || held.IsZero()) return written.IsZero() && held.IsZero();
    return written.Negative == held.Negative && written.Digits == held.Digits && written.Exponent == held.Exponent;
}

} // namespace velmar

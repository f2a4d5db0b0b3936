/*
 * Turns doubles and four-decimal money amounts into text, and doubles into money, by way of
 * decimal digits: a value becomes digits, these are rounded, and only then are separators and
 * signs put around them. Pattern formatting runs in stages: the pattern is split at ";", each
 * section is scanned into elements and digit counts, the value's sign picks a section, and the
 * rounded digits are poured into its elements. Infinities and NaN leave each path before digits
 * are made. Nothing is kept between calls; overloads without settings read the process-wide ones.
 */
#include "rtl/FloatFormat.h"
#include "rtl/DecimalDigits.h"
#include "rtl/Exception.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmar {

// Money near the ends of the range has up to 19 digits: every digit the double holds counts, not the 15
// that make its text.
bool Currency::TryFromDouble(double value, Currency& result) {
    if (!std::isfinite(value)) return false;
    DecimalDigits digits = DecimalDigits::ShortestOf(value);
    digits.RoundToDecimals(4);
    // Integer and fraction digits run together are the amount in ten-thousandths: 12.5 gives "12"
    // and "5000", so "125000" is parsed.
    const std::string text = digits.IntegerText() + digits.FractionText(4);
    std::uint64_t magnitude = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The negative side of a 64-bit integer reaches one further than the positive side, so the
    // magnitude 9223372036854775808 passes only with a minus.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (digits.Negative ? 1 : 0);
    // ec reports a magnitude beyond 64 unsigned bits, the limit one that fits unsigned but not
    // signed. The caller's result is untouched on failure.
    if (parsed.ec != std::errc() || magnitude > limit) return false;
    result.Scaled = digits.Negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

Currency Currency::FromDouble(double value) {
    Currency result;
    // NaN and the infinities raise this same error, since TryFromDouble refuses them too.
    if (!TryFromDouble(value, result)) throw EConvertError("Floating point overflow");
    return result;
}

std::string FloatToStr(double value) { return FloatToStr(value, DefaultFormatSettings()); }

std::string FloatToStr(double value, const FormatSettings& fs) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    const DecimalDigits digits = DecimalDigits::FiniteFromDouble(value);
    return digits.Sign() + digits.GeneralText(15, fs.DecimalSeparator, 0);
}

std::string ExactFloatText(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    char buffer[32];
    // Without a precision argument to_chars picks the shortest text that reads back the same. It
    // writes no terminating zero, so the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double SingleToDouble(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    // The float overload decides the digits: 0.1f writes "0.1", which is then read as a double.
    // Widening the value before writing would bring out the digits of the exact widening.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0;
    std::from_chars(buffer, written.ptr, widened);
    return widened;
}

std::string CurrToStr(Currency value) { return CurrToStr(value, DefaultFormatSettings()); }

std::string CurrToStr(Currency value, const FormatSettings& fs) {
    const bool negative = value.Scaled < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    const auto magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.Scaled) : static_cast<std::uint64_t>(value.Scaled);
    const DecimalDigits digits = DecimalDigits::FromScaled(magnitude, negative, 4);
    // A 64-bit amount has at most 19 digits, so this precision rounds none of them away.
    return (negative ? "-" : "") + digits.GeneralText(19, fs.DecimalSeparator, 0);
}

namespace {

// One ";"-separated section of a FormatFloat pattern, scanned once.
struct FloatSection {
    enum class Kind { Literal, IntegerDigit, DecimalPoint, FractionDigit, Exponent };
    struct Element {
        Kind What;
        std::string Text; // literal text, or "E+"/"e-" for the exponent
    };
    std::vector<Element> Elements;
    // Counts "0" and "#" alike, while the minimum counts from the leftmost "0" to the point:
    // "#,##0" has 4 places and a minimum of 1, "0##" a minimum of 3.
    int IntegerPlaces = 0;
    int MinIntegerDigits = 0;
    int FractionPlaces = 0;
    // Position of the last "0" after the point: "0.0##" shows one to three decimals.
    int MinFractionDigits = 0;
    bool Thousands = false;
    bool Scientific = false;
    int ExponentDigits = 0;

    bool HasDigits() const { return IntegerPlaces + FractionPlaces > 0 || Scientific; }

    explicit FloatSection(const std::string& text) {
        bool afterPoint = false;
        int firstIntegerZero = -1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"' || c == '\'') {
                const auto close = text.find(c, i + 1);
                // A quote that is never closed takes the rest of the section as literal text.
                const auto end = close == std::string::npos ? text.size() : close;
                // Empty quotes still add an element when no literal precedes them, so the section
                // counts as present: 0;"" shows nothing for -5.
                AddLiteral(text.substr(i + 1, end - i - 1));
                i = end;
            } else if ((c == '0' || c == '#') && !Scientific) {
                if (afterPoint) {
                    ++FractionPlaces;
                    if (c == '0') MinFractionDigits = FractionPlaces;
                    Elements.push_back({Kind::FractionDigit, {}});
                } else {
                    if (c == '0' && firstIntegerZero < 0) firstIntegerZero = IntegerPlaces;
                    ++IntegerPlaces;
                    Elements.push_back({Kind::IntegerDigit, {}});
                }
            } else if (c == '.' && !afterPoint && !Scientific) {
                afterPoint = true;
                Elements.push_back({Kind::DecimalPoint, {}});
            } else if (c == ',') {
                // Only the presence of a comma counts, not its position; grouping is by three.
                Thousands = true;
            } else if ((c == 'E' || c == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-') &&
                       !Scientific) {
                // From here on further digit signs and points are literals, and the zeros right
                // after the sign set the least number of exponent digits.
                Scientific = true;
                Elements.push_back({Kind::Exponent, text.substr(i, 2)});
                ++i;
                while (i + 1 < text.size() && text[i + 1] == '0') {
                    ++ExponentDigits;
                    ++i;
                }
            } else {
                AddLiteral(std::string(1, c));
            }
        }
        MinIntegerDigits = firstIntegerZero < 0 ? 0 : IntegerPlaces - firstIntegerZero;
    }

    void AddLiteral(const std::string& text) {
        if (!Elements.empty() && Elements.back().What == Kind::Literal)
            Elements.back().Text += text;
        else
            Elements.push_back({Kind::Literal, text});
    }
};

std::vector<std::string> SplitSections(const std::string& format) {
    std::vector<std::string> sections(1);
    // Quotes stay in the pieces because FloatSection reads them again; here they only keep a
    // quoted ";" from splitting.
    char quote = 0;
    for (const char c : format) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// The digits a section shows for a value, rounded the way the section asks.
DecimalDigits RoundForSection(const FloatSection& section, double value) {
    DecimalDigits digits = DecimalDigits::FromDouble(value);
    if (section.Scientific)
        digits.RoundToSignificant(std::max(1, section.IntegerPlaces + section.FractionPlaces));
    else
        digits.RoundToDecimals(section.FractionPlaces);
    return digits;
}

// Walks the elements once and writes the digits into their places. The digits must already be
// rounded by RoundForSection for the same section, or the fraction places would not match.
std::string ApplySection(const FloatSection& section, const DecimalDigits& digits, bool minus,
                         const FormatSettings& fs) {
    std::string integer;
    std::string fraction;
    int exponent = 0;
    if (section.Scientific) {
        const int places = section.IntegerPlaces;
        // For 1234.5 in "0.00E+00" the digits are rounded to 123 with 4 before the point; one
        // integer place leaves exponent 4 - 1 = 3, giving "1.23E+03".
        if (!digits.IsZero()) exponent = digits.Exponent - places;
        DecimalDigits shifted = digits;
        shifted.Exponent = digits.IsZero() ? 0 : places;
        integer = shifted.IntegerText();
        fraction = shifted.FractionText(section.FractionPlaces);
    } else {
        integer = digits.IntegerText();
        fraction = digits.FractionText(section.FractionPlaces);
    }
    if (static_cast<int>(integer.size()) < section.MinIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(section.MinIntegerDigits) - integer.size(), '0');
    while (static_cast<int>(fraction.size()) > section.MinFractionDigits && fraction.back() == '0') fraction.pop_back();

    const std::string& separator = section.Thousands ? fs.ThousandSeparator : std::string();
    // Digits beyond the places of the pattern; negative when the number is shorter than the
    // pattern.
    const int extra = static_cast<int>(integer.size()) - section.IntegerPlaces;
    auto appendIntegerDigits = [&](std::string& out, int from, int to) {
        for (int i = std::max(from, 0); i < to; ++i) {
            const int fromRight = static_cast<int>(integer.size()) - i;
            if (i > 0 && fromRight % 3 == 0) out += separator;
            out += integer[static_cast<std::size_t>(i)];
        }
    };

    std::string out = minus ? "-" : "";
    int integerPlace = 0;
    std::size_t fractionPlace = 0;
    // Without integer places no element would write the integer part, so the decimal point does
    // it: 12.5 through ".00" gives "12.50".
    bool integerDone = section.IntegerPlaces > 0;
    for (const auto& element : section.Elements) {
        switch (element.What) {
        case FloatSection::Kind::Literal: out += element.Text; break;
        case FloatSection::Kind::IntegerDigit:
            // The first place also writes the surplus digits. 1234567 in "#,##0" has extra 3, so
            // the first place writes "1,234" and the other three one digit each. For 5 extra is
            // -3: three places have an empty range and the last writes the 5.
            appendIntegerDigits(out, integerPlace == 0 ? 0 : integerPlace + extra, integerPlace + extra + 1);
            ++integerPlace;
            break;
        case FloatSection::Kind::DecimalPoint:
            if (!integerDone) appendIntegerDigits(out, 0, static_cast<int>(integer.size()));
            integerDone = true;
            // Trailing zeros beyond the minimum are already gone, so 3 through "0.##" gives "3"
            // without a point.
            if (!fraction.empty()) out += fs.DecimalSeparator;
            break;
        case FloatSection::Kind::FractionDigit:
            if (fractionPlace < fraction.size()) out += fraction[fractionPlace];
            ++fractionPlace;
            break;
        case FloatSection::Kind::Exponent: {
            std::string digitsText = std::to_string(std::abs(exponent));
            if (static_cast<int>(digitsText.size()) < section.ExponentDigits)
                digitsText.insert(0, static_cast<std::size_t>(section.ExponentDigits) - digitsText.size(), '0');
            out += element.Text[0];
            if (exponent < 0)
                out += '-';
            else if (element.Text[1] == '+')
                out += '+';
            out += digitsText;
            break;
        }
        }
    }
    return out;
}

} // namespace

std::string FormatFloat(const std::string& format, double value) {
    return FormatFloat(format, value, DefaultFormatSettings());
}

std::string FormatFloat(const std::string& format, double value, const FormatSettings& fs) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (format.empty()) return FloatToStr(value, fs);
    std::vector<FloatSection> sections;
    for (const auto& text : SplitSections(format)) sections.emplace_back(text);
    // An absent or empty section leaves the value to the first one: "0;;" shows -5 as "-5".
    auto usable = [&](std::size_t index) { return index < sections.size() && !sections[index].Elements.empty(); };

    std::size_t index = 0;
    if (value == 0 && usable(2))
        index = 2;
    else if (value < 0 && usable(1))
        index = 1;
    DecimalDigits digits = RoundForSection(sections[index], value);
    if (digits.IsZero() && value != 0) {
        // A value that rounds to zero shows as zero, never as "-0".
        index = usable(2) ? 2 : 0;
        // Rounded anew from the value, since this section may have other decimal places.
        digits = RoundForSection(sections[index], value);
    }
    // Only the first section gets a minus from here; the negative section brings its own marks, so
    // -1.5 through "0.00;(0.00)" gives "(1.50)".
    const bool minus = index == 0 && value < 0 && !digits.IsZero() && sections[0].HasDigits();
    return ApplySection(sections[index], digits, minus, fs);
}

} // namespace velmar

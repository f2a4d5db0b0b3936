/*
 * Expands a format string against a list of typed values. A formatter serves one call: it copies
 * plain text, and at a percent sign reads the directive from left to right, takes the value,
 * converts it by its type letter and pads the result. The positions in the format string and in
 * the argument list both advance during these reads, so their order decides which value goes
 * where. A mismatch raises an error, and no partial text is returned.
 */
#include "rtl/Format.h"
#include "rtl/DecimalDigits.h"
#include "rtl/Exception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace velmar {

namespace {

// Holds the format string and the settings by reference, so both must outlive it.
class Formatter {
public:
    Formatter(const std::string& format, std::initializer_list<Value> args, const FormatSettings& fs)
        : format_(format), args_(args), fs_(fs) {}

    std::string Run() {
        std::string out;
        std::size_t i = 0;
        while (i < format_.size()) {
            const auto percent = format_.find('%', i);
            out.append(format_, i, percent == std::string::npos ? std::string::npos : percent - i);
            if (percent == std::string::npos) break;
            i = percent + 1;
            if (i < format_.size() && format_[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Directive moves i past all it reads. A single percent sign at the end of the string
            // finds no type letter there and raises.
            out += Directive(i);
        }
        return out;
    }

private:
    const std::string& format_;
    std::vector<Value> args_;
    const FormatSettings& fs_;
    // Index of the next value to take, moved by "*" and by an index prefix as well as by the
    // converted values.
    std::size_t next_ = 0;

    [[noreturn]] void Invalid() const;

    // A number written in the directive, or "*" taking it from the arguments; -1 when absent.
    int Number(std::size_t& i) {
        if (i < format_.size() && format_[i] == '*') {
            ++i;
            // A "*" uses up a value, so width and precision stand before the value they shape:
            // "%*.*f" takes 8, 2 and 3.14159 in that order and pads "3.14" to eight characters.
            const Value& arg = Argument();
            if (arg.Type() != VarType::Integer) Invalid();
            return arg.AsInteger();
        }
        if (i >= format_.size() || format_[i] < '0' || format_[i] > '9') return -1;
        int value = 0;
        while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
            value = value * 10 + (format_[i++] - '0');
            // Checked after each digit, so value is at most 1,000,000 before the next step and
            // cannot overflow an int.
            if (value > 1'000'000) Invalid();
        }
        return value;
    }

    const Value& Argument() {
        if (next_ >= args_.size()) throw EConvertError("No argument for format '" + format_ + "'");
        return args_[next_++];
    }

    std::string Directive(std::size_t& i) {
        // This number may be an index or a width; only a ":" after it tells which.
        int number = Number(i);
        if (i < format_.size() && format_[i] == ':') {
            ++i;
            if (number < 0) number = 0;
            // Later directives go on from here: "%1:s %s" shows the second value, then the third.
            next_ = static_cast<std::size_t>(number);
            number = Number(i);
        }
        bool left = false;
        if (number < 0 && i < format_.size() && format_[i] == '-') {
            left = true;
            ++i;
            number = Number(i);
        }
        const int width = number;
        int precision = -1;
        if (i < format_.size() && format_[i] == '.') {
            ++i;
            // A point without digits means precision 0, while no point leaves -1, which selects
            // the default of the type.
            precision = std::max(Number(i), 0);
        }
        if (i >= format_.size()) Invalid();
        // Setting this bit turns an ASCII capital into its small letter, so "%D" works as "%d".
        const char type = static_cast<char>(format_[i++] | 0x20);
        std::string text = Convert(type, precision, Argument());
        std::size_t length = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "é" fills
        // one place of the width, not two.
        for (const char c : text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (width > 0 && length < static_cast<std::size_t>(width)) {
            const std::string pad(static_cast<std::size_t>(width) - length, ' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    std::string Convert(char type, int precision, const Value& arg) {
        switch (type) {
        case 'd':
        case 'u':
        case 'x':
        case 'p': return Integer(type, precision, arg);
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': return Float(type, precision, arg);
        case 's': {
            if (arg.Type() != VarType::String) Invalid();
            std::string text = arg.AsString();
            if (precision >= 0) {
                std::size_t end = 0;
                for (int count = 0; end < text.size(); ++end) {
                    // Stops at the first byte of the character after the last one wanted, so none
                    // is cut in half: "äbc" with precision 2 stops at byte 3 and keeps "äb".
                    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && count++ == precision) break;
                }
                text.erase(end);
            }
            return text;
        }
        default: Invalid();
        }
    }

    std::string Integer(char type, int precision, const Value& arg) {
        const VarType kind = arg.Type();
        if (kind != VarType::Integer && kind != VarType::LargeInt) Invalid();
        const std::int64_t value = arg.AsLargeInt();
        const bool wide = kind == VarType::LargeInt;
        std::string digits;
        bool negative = false;
        if (type == 'd') {
            negative = value < 0;
            // The magnitude is taken as unsigned so that the lowest 64-bit value can be negated
            // too.
            digits =
                std::to_string(negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
        } else {
            // An Integer is cut to 32 bits, so -1 gives 4294967295 with "%u"; as a LargeInt it
            // gives 18446744073709551615.
            const std::uint64_t bits = wide ? static_cast<std::uint64_t>(value) : static_cast<std::uint32_t>(value);
            if (type == 'u') {
                digits = std::to_string(bits);
            } else {
                static constexpr char hex[] = "0123456789ABCDEF";
                // The test for empty digits makes the loop run once for zero, giving "0".
                for (std::uint64_t rest = bits; rest != 0 || digits.empty(); rest >>= 4)
                    digits.insert(digits.begin(), hex[rest & 15]);
                // Replaces a precision given in the directive.
                if (type == 'p') precision = bits > 0xFFFFFFFFu ? 16 : 8;
            }
        }
        // Zeros are counted without the sign, which is put in front afterwards: "%.5d" with -42
        // gives "-00042".
        if (precision > static_cast<int>(digits.size()))
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    std::string Float(char type, int precision, const Value& arg) {
        const VarType kind = arg.Type();
        if (kind != VarType::Float && kind != VarType::Currency && kind != VarType::DateTime) Invalid();
        const double value = arg.AsFloat();
        if (!std::isfinite(value)) return NonFiniteText(value);
        if (type == 'g') {
            const int significant = precision < 0 ? 15 : std::clamp(precision, 1, 18);
            DecimalDigits digits = DecimalDigits::FromDouble(value);
            digits.RoundToSignificant(significant);
            return digits.Sign() + digits.GeneralText(significant, fs_.DecimalSeparator, 0);
        }
        if (type == 'e') return Exponent(value, precision < 0 ? 15 : std::clamp(precision, 1, 18));
        // An explicit precision comes before the settings; only "%m" takes its default from them.
        const int decimals = precision >= 0 ? std::min(precision, 18) : type == 'm' ? fs_.CurrencyDecimals : 2;
        DecimalDigits digits = DecimalDigits::FromDouble(value);
        // Numbers with more than 15 digits before the point switch to exponent form, for "%m" also
        // without the currency string: 1e15 has 16 and switches.
        if (digits.Exponent > 15) return Exponent(value, 15);
        digits.RoundToDecimals(decimals);
        const std::string& separator = type == 'f' ? std::string() : fs_.ThousandSeparator;
        std::string number = digits.IntegerText(separator);
        // The integer text is empty for values below one, which still need a digit before the
        // separator.
        if (number.empty()) number = "0";
        if (decimals > 0) number += fs_.DecimalSeparator + digits.FractionText(decimals);
        if (type == 'm') return Money(number, !digits.Sign().empty());
        return digits.Sign() + number;
    }

    std::string Exponent(double value, int precision) const {
        DecimalDigits digits = DecimalDigits::FromDouble(value);
        digits.RoundToSignificant(precision);
        return digits.Sign() + digits.ExponentText(precision, fs_.DecimalSeparator, 3);
    }

    // Places the number and the currency string by the settings' positive or negative money format.
    std::string Money(const std::string& number, bool negative) const {
        static constexpr std::array<const char*, 4> positive{"$1", "1$", "$ 1", "1 $"};
        static constexpr std::array<const char*, 16> negatives{"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                               "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                               "$ -1", "1- $", "($ 1)", "(1 $)"};
        // Clamping keeps a setting outside the tables from reading past their ends.
        const std::string pattern = negative ? negatives[static_cast<std::size_t>(std::clamp(fs_.NegCurrFormat, 0, 15))]
                                             : positive[static_cast<std::size_t>(std::clamp(fs_.CurrencyFormat, 0, 3))];
        std::string out;
        for (const char c : pattern) {
            if (c == '$')
                out += fs_.CurrencyString;
            else if (c == '1')
                out += number;
            else
                out += c;
        }
        return out;
    }
};

// As this does not return, Convert needs no value after its default case.
void Formatter::Invalid() const {
    throw EConvertError("Format '" + format_ + "' invalid or incompatible with argument");
}

} // namespace

std::string Format(const std::string& format, std::initializer_list<Value> args) {
    return Format(format, args, DefaultFormatSettings());
}

std::string Format(const std::string& format, std::initializer_list<Value> args, const FormatSettings& fs) {
    return Formatter(format, args, fs).Run();
}

} // namespace velmar

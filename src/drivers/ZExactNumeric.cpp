#include "drivers/ZExactNumeric.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace velmar {

namespace {

constexpr int kCurrencyScale = 4;
constexpr int kCurrencyIntegerDigits = 14;
constexpr int kFloatDigits = 15;

bool ParseCurrency(std::string_view text, Currency& result) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++pos;
    // The magnitude may reach the smallest currency's, one past the largest.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t scaled = 0;
    int decimals = -1;
    bool digits = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (decimals >= kCurrencyScale) {
            if (c != '0') return false; // a fifth decimal a currency cannot keep
            continue;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (scaled > (limit - digit) / 10) return false;
        scaled = scaled * 10 + digit;
        digits = true;
        if (decimals >= 0) ++decimals;
    }
    if (!digits) return false;
    for (int d = decimals < 0 ? 0 : decimals; d < kCurrencyScale; ++d) {
        if (scaled > limit / 10) return false;
        scaled *= 10;
    }
    result.Scaled = negative ? static_cast<std::int64_t>(0 - scaled) : static_cast<std::int64_t>(scaled);
    return true;
}

// Digits from the first to the last one that is not zero, not counting the zeros that end a fraction: a
// float holds every value with up to 15 of them exactly.
int SignificantDigits(std::string_view text) {
    const std::size_t point = text.find('.');
    std::string_view digits = text;
    if (point != std::string_view::npos) {
        const std::size_t last = text.find_last_not_of('0');
        digits = text.substr(0, last == point ? point : last + 1);
    }
    int count = 0;
    bool leading = true;
    for (const char c : digits) {
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++count;
    }
    return count;
}

} // namespace

ZColumnInfo ExactNumericColumn(int precision, int scale) {
    ZColumnInfo info;
    info.Precision = precision;
    info.Size = scale;
    if (precision > 0 && scale <= kCurrencyScale && precision - scale <= kCurrencyIntegerDigits) {
        info.DataType = ftBCD;
    } else {
        // Each value is a float where it has no more digits than a float keeps, else its text: a wide
        // column's values are mostly short, and each one is a number wherever a number holds it.
        info.DataType = ftFMTBcd;
    }
    return info;
}

Value ExactNumericValue(std::string_view text, TFieldType fieldType) {
    if (fieldType == ftBCD) {
        Currency value;
        if (ParseCurrency(text, value)) return Value(value);
    } else if (fieldType == ftFMTBcd && SignificantDigits(text) <= kFloatDigits) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) return Value(value);
    }
    return Value(std::string(text));
}

} // namespace velmar

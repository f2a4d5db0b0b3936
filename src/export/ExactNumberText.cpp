#include "export/ExactNumberText.h"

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

} // namespace

std::string ExactNumberText(const TField& field, const std::string& decimal) {
    if (field.IsNull()) return "";
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return IntToStr(field.AsLargeInt());
    case ftBCD: return WithDecimal(FourDecimals(field.AsCurrency()), decimal);
    case ftCurrency: {
        // Money held as a double: its four decimals, as long as it is a number.
        const double value = field.AsFloat();
        if (!std::isfinite(value)) return ExactFloatText(value);
        FormatSettings fs;
        fs.DecimalSeparator = decimal;
        fs.ThousandSeparator.clear();
        return FormatFloat("0.0000", value, fs);
    }
    case ftFloat: return WithDecimal(ExactFloatText(field.AsFloat()), decimal);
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

} // namespace velmar

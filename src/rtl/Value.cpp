/*
 * Converts a value of one of several types to the type a caller asks for, and orders two values of
 * mixed types. Whole numbers, booleans and scaled currency amounts are read from number_.Integer,
 * floats and date-times from number_.Float, strings and bytes from text_, with type_ saying which
 * applies. Empty converts to zero, False or an empty text; Null gives an empty text and refuses
 * the other conversions. Refused and overflowing conversions raise EVariantTypeCastError naming
 * both types.
 */
#include "rtl/Value.h"

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <cmath>
#include <limits>

namespace velmar {

namespace {

const char* TypeName(VarType type) {
    switch (type) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return "Boolean";
    case VarType::Integer: return "Integer";
    case VarType::LargeInt: return "Int64";
    case VarType::Float: return "Double";
    case VarType::Currency: return "Currency";
    case VarType::DateTime: return "Date";
    case VarType::String: return "String";
    case VarType::Bytes: return "Array Byte";
    }
    return "Unknown";
}

[[noreturn]] void CastError(VarType from, const char* to) {
    throw EVariantTypeCastError(std::string("Could not convert variant of type (") + TypeName(from) + ") into type (" +
                                to + ")");
}

[[noreturn]] void OverflowError(VarType from, const char* to) {
    throw EVariantTypeCastError(std::string("Overflow while converting variant of type (") + TypeName(from) +
                                ") into type (" + to + ")");
}

// Floats become integers the way variants round them: to nearest, halves to the even neighbour.
double RoundHalfEven(double value) {
    const double rounded = std::round(value);
    // round alone would take 2.5 to 3; halving first gives 2 * round(1.25) = 2, while 3.5 gives 2
    // * round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
    return rounded;
}

std::int64_t RoundHalfEven(Currency value) {
    // Integer arithmetic on ten-thousandths keeps this exact: 25000 has units 2 and rest 5000 and
    // stays at the even 2, while 35000 goes from 3 to 4. The rest has the sign of the amount,
    // hence the mirrored test for negative ones.
    std::int64_t units = value.Scaled / 10000;
    const std::int64_t rest = value.Scaled % 10000;
    if (rest > 5000 || (rest == 5000 && units % 2 != 0)) ++units;
    if (rest < -5000 || (rest == -5000 && units % 2 != 0)) --units;
    return units;
}

// The number a text stands for: an integer (decimal or "$" hexadecimal) or a float written with the
// process-wide settings.
bool TextToNumber(const std::string& text, double& number) {
    std::int64_t integer = 0;
    if (TryStrToInt64(text, integer)) {
        number = static_cast<double>(integer);
        return true;
    }
    return TryStrToFloat(text, number, DefaultFormatSettings());
}

std::int64_t RoundToInt64(double value, VarType from, const char* to) {
    const double rounded = RoundHalfEven(value);
    // 2^63 is the first double above the range.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) OverflowError(from, to);
    // The range test has to come first, because casting NaN or a number outside the range is
    // undefined. NaN fails both comparisons, so the negated test sends it to OverflowError too.
    return static_cast<std::int64_t>(rounded);
}

Currency CurrencyOf(double number, VarType from) {
    try {
        return Currency::FromDouble(number);
    } catch (const EConvertError&) {
        OverflowError(from, "Currency");
    }
}

// The whole number a value stands for, named `to` in errors.
std::int64_t WholeNumber(const Value& value, const char* to) {
    switch (value.Type()) {
    case VarType::Empty: return 0;
    // True is -1 as a number, as in AsFloat; AsCurrency gets the same value through AsLargeInt.
    case VarType::Boolean: return value.AsBoolean() ? -1 : 0;
    case VarType::Integer:
    case VarType::LargeInt: return value.AsLargeInt();
    case VarType::Float:
    case VarType::DateTime: return RoundToInt64(value.AsFloat(), value.Type(), to);
    case VarType::Currency: return RoundHalfEven(value.AsCurrency());
    case VarType::String: {
        const std::string text = value.AsString();
        std::int64_t integer = 0;
        // Reading an integer first keeps all 64 bits: as a double, 9007199254740993 would become
        // 9007199254740992.
        if (TryStrToInt64(text, integer)) return integer;
        double number = 0;
        if (TryStrToFloat(text, number, DefaultFormatSettings())) return RoundToInt64(number, VarType::String, to);
        break;
    }
    default: break;
    }
    CastError(value.Type(), to);
}

} // namespace

Value Value::Null() {
    Value v;
    v.type_ = VarType::Null;
    return v;
}

Value Value::FromDateTime(TDateTime v) {
    Value result;
    result.SetDateTime(v);
    return result;
}

// Bytes share text_ with strings, so type_ alone tells the two apart.
Value Value::FromBytes(std::string bytes) {
    Value result;
    result.type_ = VarType::Bytes;
    result.text_ = std::move(bytes);
    return result;
}

bool Value::IsNumeric() const {
    const VarType t = Type();
    return t == VarType::Integer || t == VarType::LargeInt || t == VarType::Float || t == VarType::Currency;
}

bool Value::IsOrdinal() const {
    const VarType t = Type();
    return t == VarType::Boolean || t == VarType::Integer || t == VarType::LargeInt;
}

bool Value::AsBoolean() const {
    switch (Type()) {
    case VarType::Empty: return false;
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::LargeInt:
    // A currency is kept as ten-thousandths in this integer, so 0.0001 is stored as 1 and reads as
    // True.
    case VarType::Currency: return number_.Integer != 0;
    case VarType::Float:
    case VarType::DateTime: return AsFloat() != 0;
    case VarType::String: {
        const std::string text = Trim(text_);
        if (SameText(text, "True")) return true;
        if (SameText(text, "False")) return false;
        double number = 0;
        if (TextToNumber(text, number)) return number != 0;
        break;
    }
    default: break;
    }
    CastError(Type(), "Boolean");
}

std::int32_t Value::AsInteger() const {
    // Rounding comes before the range check: 2147483647.5 rounds to the even 2147483648 and raises
    // the overflow error.
    const std::int64_t value = WholeNumber(*this, "Integer");
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        OverflowError(Type(), "Integer");
    return static_cast<std::int32_t>(value);
}

std::int64_t Value::AsLargeInt() const {
    // WholeNumber calls back here for these two types, so they must be answered directly;
    // otherwise the two methods would call each other without end.
    if (type_ == VarType::Integer || type_ == VarType::LargeInt) return number_.Integer;
    return WholeNumber(*this, "Int64");
}

double Value::AsFloat() const {
    switch (Type()) {
    case VarType::Empty: return 0;
    case VarType::Boolean: return number_.Integer != 0 ? -1 : 0;
    case VarType::Integer:
    case VarType::LargeInt: return static_cast<double>(number_.Integer);
    case VarType::Float:
    case VarType::DateTime: return number_.Float;
    case VarType::Currency: return Currency{number_.Integer}.ToDouble();
    case VarType::String: {
        double number = 0;
        if (TextToNumber(text_, number)) return number;
        break;
    }
    default: break;
    }
    CastError(Type(), "Double");
}

Currency Value::AsCurrency() const {
    switch (Type()) {
    case VarType::Currency: return Currency{number_.Integer};
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::LargeInt: {
        const std::int64_t value = AsLargeInt();
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10000;
        // The check precedes the multiplication, whose signed overflow would be undefined. limit
        // is 922337203685477, the largest whole amount that still fits after scaling.
        if (value > limit || value < -limit) OverflowError(Type(), "Currency");
        return Currency{value * 10000};
    }
    case VarType::Float:
    case VarType::DateTime: return CurrencyOf(AsFloat(), Type());
    case VarType::String: {
        double number = 0;
        if (TextToNumber(text_, number)) return CurrencyOf(number, VarType::String);
        break;
    }
    default: break;
    }
    CastError(Type(), "Currency");
}

TDateTime Value::AsDateTime() const {
    switch (Type()) {
    case VarType::String: try { return StrToDateTime(text_, DefaultFormatSettings());
        } catch (const EConvertError&) {
            CastError(VarType::String, "Date");
        }
    case VarType::Null:
    // AsFloat would refuse these types as well, but its error would name Double instead of Date.
    case VarType::Bytes: CastError(Type(), "Date");
    // Numbers are taken as days since 1899-12-30, so 1.5 is noon on 1899-12-31.
    default: return AsFloat();
    }
}

std::string Value::AsString() const { return AsString(DefaultFormatSettings()); }

std::string Value::AsString(const FormatSettings& fs) const {
    switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Boolean: return number_.Integer != 0 ? "True" : "False";
    case VarType::Integer:
    case VarType::LargeInt: return IntToStr(number_.Integer);
    case VarType::Float: return FloatToStr(number_.Float, fs);
    case VarType::Currency: return CurrToStr(Currency{number_.Integer}, fs);
    case VarType::DateTime: {
        // A pure date shows no midnight and a pure time no 1899-12-30.
        const TDateTime value = number_.Float;
        // trunc gives zero for everything between -1 and 1, so 0.75 shows as a time alone, and so
        // does 0, as midnight.
        if (std::trunc(value) == 0) return TimeToStr(value, fs);
        return DateTimeToStr(value, fs);
    }
    case VarType::String:
    case VarType::Bytes: return text_;
    }
    return {};
}

std::string Value::AsBytes() const { return AsString(); }

namespace {

bool IsText(VarType t) { return t == VarType::String || t == VarType::Bytes; }

bool IsWholeNumber(VarType t) { return t == VarType::Integer || t == VarType::LargeInt; }

std::strong_ordering CompareNumbers(long double a, long double b) {
    const bool aNan = std::isnan(a), bNan = std::isnan(b);
    // With a NaN and b a number this is false <=> true, which is less. Two NaNs are equal, so
    // sorting gets a consistent order.
    if (aNan || bNan) return bNan <=> aNan; // NaN sorts before every number
    if (a < b) return std::strong_ordering::less;
    if (a > b) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

} // namespace

std::strong_ordering Value::Compare(const Value& other) const {
    const VarType a = Type(), b = other.Type();
    const bool aNone = IsEmptyOrNull(), bNone = other.IsEmptyOrNull();
    // Empty and Null equal each other and come before all other values. This has to be settled
    // before the conversions below, which refuse Null.
    if (aNone || bNone) return bNone <=> aNone;
    if (IsText(a) && IsText(b)) return Text() <=> other.Text();
    // Compared as booleans, False comes before True; as numbers True would be -1 and come first.
    if (a == VarType::Boolean && b == VarType::Boolean) return AsBoolean() <=> other.AsBoolean();
    if (IsWholeNumber(a) && IsWholeNumber(b)) return AsLargeInt() <=> other.AsLargeInt();
    if (a == VarType::Currency && b == VarType::Currency) return AsCurrency() <=> other.AsCurrency();
    // A text against a date reads as a date, against anything else as a number.
    auto number = [](const Value& v, VarType counterpart) -> long double {
        if (IsWholeNumber(v.Type())) return static_cast<long double>(v.AsLargeInt());
        if (v.Type() == VarType::Currency) return static_cast<long double>(v.AsCurrency().Scaled) / 10000.0L;
        if (IsText(v.Type()) && counterpart == VarType::DateTime) return v.AsDateTime();
        // Against a number, Bytes or a text that is no number raises the cast error here, so
        // Compare can throw. A boolean against a number counts as -1 or 0.
        return v.AsFloat();
    };
    return CompareNumbers(number(*this, b), number(other, a));
}

} // namespace velmar

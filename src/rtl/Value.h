#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <variant>

namespace velmar {

struct FormatSettings;

// Days since 1899-12-30; the fraction is the time of day. Negative values count back from that day,
// with the fraction still the time of day.
using TDateTime = double;

// Fixed-point money with four decimals, stored as the value times 10 000.
struct Currency {
    std::int64_t Scaled = 0;
    static Currency FromDouble(double value);
    double ToDouble() const { return static_cast<double>(Scaled) / 10000.0; }
    auto operator<=>(const Currency&) const = default;
};

enum class VarType { Empty, Null, Boolean, Integer, LargeInt, Float, Currency, DateTime, String, Bytes };

// A variant value as datasets, fields and parameters hand it around. Strings are UTF-8; bytes are raw.
// Empty means "never assigned", Null means "the database's NULL".
class Value {
public:
    Value() = default;
    Value(bool v) : data_(v) {}
    Value(std::int32_t v) : data_(v) {}
    Value(std::int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(Currency v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}

    static Value Null();
    static Value FromDateTime(TDateTime v);
    static Value FromBytes(std::string bytes);

    VarType Type() const;
    bool IsEmpty() const { return Type() == VarType::Empty; }
    bool IsNull() const { return Type() == VarType::Null; }
    bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
    bool IsNumeric() const;    // Integer, LargeInt, Float, Currency
    bool IsOrdinal() const;    // Boolean, Integer, LargeInt

    // Conversions with the variant rules: strings are parsed with the process-wide format settings,
    // Empty reads as 0 or "", Null raises EVariantTypeCastError except for AsString (which gives "").
    // True reads as -1 and False as 0; floats become integers rounded half to even; a value outside
    // the target's range raises EVariantTypeCastError ("Overflow while converting variant of type ...").
    // A date-time reads as text with the date alone when there is no time and the time alone when the
    // date part is zero.
    bool AsBoolean() const;
    std::int32_t AsInteger() const;
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    std::string AsString() const;
    std::string AsString(const FormatSettings& fs) const;
    // The raw bytes of a Bytes value, or the text of any other value.
    std::string AsBytes() const;

    // Variant comparison: numbers and dates compare numerically; a string against a number is converted
    // to a number first; strings compare by code point. Null and Empty are equal to each other only and
    // sort before every other value. Raises EVariantTypeCastError when a string is not a number.
    std::strong_ordering Compare(const Value& other) const;
    friend bool operator==(const Value& a, const Value& b) { return a.Compare(b) == 0; }

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct DateTimeTag {
        TDateTime Value;
    };
    struct BytesTag {
        std::string Data;
    };
    std::variant<std::monostate, NullTag, bool, std::int32_t, std::int64_t, double, Currency, DateTimeTag,
                 std::string, BytesTag>
        data_;
};

} // namespace velmar

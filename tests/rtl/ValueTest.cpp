/*
 * Checks the variant class Value: the type tag it takes on, what it shows after being refilled,
 * copied or moved, how it converts to text, numbers, dates and Booleans, and how two values
 * compare. Larger tests hold a local table of rows and run the same checks on each, so a new case
 * is usually a new row. The fixture fixes the format settings before a test body runs, and
 * expected texts such as "3/5/2024" and "2.5" depend on that. Failed conversions are checked by
 * exception type and full message.
 */
#include "rtl/Value.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "support/FormatSettingsGuard.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace velmar {
namespace {

// Variant conversions read the process-wide settings; each test pins them and puts them back.
class ValueTest : public ::testing::Test {
private:
    // GoogleTest builds a new fixture object for each test, so the guard's constructor and
    // destructor enclose every test body. A test may therefore overwrite the settings without
    // restoring them, even when an assertion ends it early.
    test::FormatSettingsGuard english_;
};

TEST_F(ValueTest, KnowsItsType) {
    EXPECT_EQ(Value().Type(), VarType::Empty);
    EXPECT_EQ(Value::Null().Type(), VarType::Null);
    EXPECT_EQ(Value(true).Type(), VarType::Boolean);
    EXPECT_EQ(Value(5).Type(), VarType::Integer);
    // The constructor is chosen by the argument's static type and not by its size: 5 is small
    // enough for Integer but is tagged LargeInt because it arrives as a 64-bit integer.
    EXPECT_EQ(Value(std::int64_t{5}).Type(), VarType::LargeInt);
    EXPECT_EQ(Value(5.0).Type(), VarType::Float);
    EXPECT_EQ(Value(Currency{5}).Type(), VarType::Currency);
    EXPECT_EQ(Value::FromDateTime(5).Type(), VarType::DateTime);
    // A character pointer converts to bool more readily than to a string class, so without a
    // constructor that takes it directly this literal would be tagged Boolean.
    EXPECT_EQ(Value("5").Type(), VarType::String);
    EXPECT_EQ(Value::FromBytes("5").Type(), VarType::Bytes);
    EXPECT_TRUE(Value(Currency{5}).IsNumeric());
    // A date is built from a number, yet it does not count as numeric; code that branches on
    // IsNumeric has to handle dates separately.
    EXPECT_FALSE(Value::FromDateTime(5).IsNumeric());
    EXPECT_TRUE(Value(true).IsOrdinal());
    EXPECT_FALSE(Value(5.0).IsOrdinal());
    EXPECT_TRUE(Value::Null().IsEmptyOrNull());
    EXPECT_TRUE(Value().IsEmptyOrNull());
}

// A value keeps its text buffer across changes of type: what it held before must never show through.
TEST_F(ValueTest, AValueFilledAgainShowsOnlyItsLatestValue) {
    const std::string earlier = "an earlier text, longer than any short-string buffer";
    const struct {
        const char* Name;
        // The common function type lets lambdas with and without captures share one column.
        std::function<void(Value&)> Set;
        VarType Type;
        std::string Text;
    } cases[] = {
        {"set null", [](Value& v) { v.SetNull(); }, VarType::Null, ""},
        {"set integer", [](Value& v) { v.SetLargeInt(-7); }, VarType::LargeInt, "-7"},
        {"set float", [](Value& v) { v.SetFloat(2.5); }, VarType::Float, "2.5"},
        {"set date", [](Value& v) { v.SetDateTime(EncodeDate(2024, 3, 5)); }, VarType::DateTime, "3/5/2024"},
        {"set bytes", [](Value& v) { v.SetBytes(std::string("\0b", 2)); }, VarType::Bytes, std::string("\0b", 2)},
        {"set shorter text", [](Value& v) { v.SetString("c"); }, VarType::String, "c"},
        {"copy a Boolean",
         [](Value& v) {
             // The named constant forces copy assignment; assigning a temporary, as the next rows
             // do, would test the move instead.
             const Value t(true);
             v = t;
         },
         VarType::Boolean, "True"},
        {"move a currency", [](Value& v) { v = Value(Currency{25000}); }, VarType::Currency, "2.5"},
        {"move a text", [](Value& v) { v = Value(std::string("d")); }, VarType::String, "d"},
        {"move empty", [](Value& v) { v = Value(); }, VarType::Empty, ""},
        {"copy a number that held a text",
         [&](Value& v) {
             // The source first holds a text of its own, different from the target's, so the copy
             // must show neither: after SetLargeInt(3) the result has to read "3".
             Value source(earlier + " too");
             source.SetLargeInt(3);
             v = source;
         },
         VarType::LargeInt, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Value value(earlier);
        c.Set(value);
        EXPECT_EQ(value.Type(), c.Type);
        EXPECT_EQ(value.AsString(), c.Text);
        // Text gives the stored characters for String and Bytes alone. After SetLargeInt(-7),
        // AsString returns "-7" while Text must be empty, though the earlier text was never
        // cleared explicitly.
        const bool text = c.Type == VarType::String || c.Type == VarType::Bytes;
        EXPECT_EQ(value.Text(), text ? c.Text : "");
        const Value copy(value);
        EXPECT_EQ(copy.Type(), c.Type);
        EXPECT_EQ(copy.AsString(), c.Text);
        // The move comes last because it may empty the value that the checks above still read.
        Value moved(std::move(value));
        EXPECT_EQ(moved.AsString(), c.Text);
    }
}

TEST_F(ValueTest, AsStringWritesEachType) {
    // Dates count days, with the time of day as the fraction: 0.75 is 18 of 24 hours, or 6:00 PM.
    // A zero fraction leaves out the time, and day 0 leaves out the date, so 0 alone reads as
    // midnight. Below zero the fraction still counts forward within the day: -1.25 is day -1,
    // 12/29/1899, at 6:00 AM.
    const TDateTime date = EncodeDate(2024, 3, 5);
    const struct {
        Value From;
        std::string Expected;
    } cases[] = {
        {Value(), ""},
        {Value::Null(), ""},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(-12), "-12"},
        {Value(std::int64_t{9000000000}), "9000000000"},
        {Value(0.1), "0.1"},
        {Value(1e20), "1E20"},
        {Value(Currency{12345}), "1.2345"},
        {Value::FromDateTime(date), "3/5/2024"},
        {Value::FromDateTime(date + 0.75), "3/5/2024 6:00:00 PM"},
        {Value::FromDateTime(0.75), "6:00:00 PM"},
        {Value::FromDateTime(0), "12:00:00 AM"},
        {Value::FromDateTime(-1.25), "12/29/1899 6:00:00 AM"},
        {Value("text"), "text"},
        {Value::FromBytes(std::string("\x01\0\xff", 3)), std::string("\x01\0\xff", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.From.AsString(), c.Expected);
    // The explicit length keeps the characters after the embedded zero; a plain literal would end
    // at "a".
    EXPECT_EQ(Value::FromBytes(std::string("a\0b", 3)).AsBytes(), std::string("a\0b", 3));
    EXPECT_EQ(Value(7).AsBytes(), "7");
}

TEST_F(ValueTest, AsStringUsesTheProcessWideSettings) {
    // The assignment goes through the returned reference into the settings shared by the process,
    // which the conversions below consult without being passed them.
    DefaultFormatSettings() = FormatSettings::ForLocale("de_DE");
    EXPECT_EQ(Value(1.5).AsString(), "1,5");
    EXPECT_EQ(Value(Currency{15000}).AsString(), "1,5");
    EXPECT_EQ(Value::FromDateTime(EncodeDate(2024, 3, 5) + 0.5).AsString(), "05.03.2024 12:00:00");
    EXPECT_DOUBLE_EQ(Value("1,5").AsFloat(), 1.5);
    // Reading follows the same settings as writing: with a decimal comma "1,5" is a number, and
    // "1.5" is refused instead of being read some other way.
    EXPECT_THROW(Value("1.5").AsFloat(), EVariantTypeCastError);
    EXPECT_DOUBLE_EQ(Value("05.03.2024").AsDateTime(), EncodeDate(2024, 3, 5));
}

TEST_F(ValueTest, NumericConversions) {
    const struct {
        Value From;
        // Checked against both AsLargeInt and AsInteger, so a row's value must fit the narrower
        // type. Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2,
        // whereas -2.5001 gives -3.
        std::int64_t Integer;
        double Float;
        // Currency counts ten-thousandths, so 2.5 is 25000. True converts to -1 and therefore to
        // -10000.
        std::int64_t CurrencyScaled;
        bool Boolean;
    } cases[] = {
        {Value(), 0, 0, 0, false},
        {Value(true), -1, -1, -10000, true},
        {Value(false), 0, 0, 0, false},
        {Value(42), 42, 42, 420000, true},
        {Value(std::int64_t{-7}), -7, -7, -70000, true},
        {Value(2.5), 2, 2.5, 25000, true},
        {Value(3.5), 4, 3.5, 35000, true},
        {Value(-2.5), -2, -2.5, -25000, true},
        {Value(2.6), 3, 2.6, 26000, true},
        {Value(0.0), 0, 0, 0, false},
        {Value(Currency{25000}), 2, 2.5, 25000, true},
        {Value(Currency{35000}), 4, 3.5, 35000, true},
        {Value(Currency{-25001}), -3, -2.5001, -25001, true},
        {Value::FromDateTime(1.75), 2, 1.75, 17500, true},
        {Value("12"), 12, 12, 120000, true},
        {Value(" 12 "), 12, 12, 120000, true},
        {Value("12.5"), 12, 12.5, 125000, true},
        {Value("-1e3"), -1000, -1000, -10000000, true},
        {Value("$1F"), 31, 31, 310000, true},
        {Value("0"), 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message; the text itself is not checked here.
        const std::string text = c.From.AsString();
        EXPECT_EQ(c.From.AsLargeInt(), c.Integer) << text;
        EXPECT_EQ(c.From.AsInteger(), c.Integer) << text;
        EXPECT_DOUBLE_EQ(c.From.AsFloat(), c.Float) << text;
        EXPECT_EQ(c.From.AsCurrency().Scaled, c.CurrencyScaled) << text;
        EXPECT_EQ(c.From.AsBoolean(), c.Boolean) << text;
    }
}

TEST_F(ValueTest, BooleanText) {
    EXPECT_TRUE(Value("True").AsBoolean());
    EXPECT_TRUE(Value("TRUE").AsBoolean());
    EXPECT_FALSE(Value("false").AsBoolean());
    // Text that is neither True nor False is read as a number, and a nonzero one is true.
    EXPECT_TRUE(Value("-1").AsBoolean());
}

TEST_F(ValueTest, DateTimeConversions) {
    EXPECT_DOUBLE_EQ(Value::FromDateTime(45351.5).AsDateTime(), 45351.5);
    EXPECT_DOUBLE_EQ(Value(45351.5).AsDateTime(), 45351.5);
    EXPECT_DOUBLE_EQ(Value(10).AsDateTime(), 10);
    EXPECT_DOUBLE_EQ(Value().AsDateTime(), 0);
    EXPECT_DOUBLE_EQ(Value("3/5/2024 6:00 PM").AsDateTime(), EncodeDate(2024, 3, 5) + 0.75);
    // A time without a date falls on day 0, leaving just the fraction 18 / 24.
    EXPECT_DOUBLE_EQ(Value("18:00").AsDateTime(), 0.75);
}

// Two messages are told apart: "Could not convert" when the source has no reading in the target
// type, "Overflow" when it has one out of range. The text "1e10" is a readable number, so it
// overflows Integer and does not fail as text. For Currency the scaled amount must fit 64 bits:
// 1e16 times 10000 is 1e20, too large. Null raises for each target here, unlike an empty Value,
// which converts to zero.
TEST_F(ValueTest, RaisesWhenAValueCannotBeConverted) {
    using Conversion = std::function<void(const Value&)>;
    const struct {
        Value From;
        Conversion Convert;
        const char* Message;
    } cases[] = {
        {Value("abc"), [](const Value& v) { v.AsFloat(); },
         "Could not convert variant of type (String) into type (Double)"},
        {Value("abc"), [](const Value& v) { v.AsInteger(); },
         "Could not convert variant of type (String) into type (Integer)"},
        {Value("abc"), [](const Value& v) { v.AsLargeInt(); },
         "Could not convert variant of type (String) into type (Int64)"},
        {Value("1e10"), [](const Value& v) { v.AsInteger(); },
         "Overflow while converting variant of type (String) into type (Integer)"},
        {Value("abc"), [](const Value& v) { v.AsBoolean(); },
         "Could not convert variant of type (String) into type (Boolean)"},
        {Value("abc"), [](const Value& v) { v.AsCurrency(); },
         "Could not convert variant of type (String) into type (Currency)"},
        {Value("abc"), [](const Value& v) { v.AsDateTime(); },
         "Could not convert variant of type (String) into type (Date)"},
        {Value(""), [](const Value& v) { v.AsFloat(); },
         "Could not convert variant of type (String) into type (Double)"},
        {Value::Null(), [](const Value& v) { v.AsFloat(); },
         "Could not convert variant of type (Null) into type (Double)"},
        {Value::Null(), [](const Value& v) { v.AsLargeInt(); },
         "Could not convert variant of type (Null) into type (Int64)"},
        {Value::Null(), [](const Value& v) { v.AsInteger(); },
         "Could not convert variant of type (Null) into type (Integer)"},
        {Value::Null(), [](const Value& v) { v.AsBoolean(); },
         "Could not convert variant of type (Null) into type (Boolean)"},
        {Value::Null(), [](const Value& v) { v.AsCurrency(); },
         "Could not convert variant of type (Null) into type (Currency)"},
        {Value::Null(), [](const Value& v) { v.AsDateTime(); },
         "Could not convert variant of type (Null) into type (Date)"},
        {Value::FromBytes("1"), [](const Value& v) { v.AsFloat(); },
         "Could not convert variant of type (Array Byte) into type (Double)"},
        {Value(3e9), [](const Value& v) { v.AsInteger(); },
         "Overflow while converting variant of type (Double) into type (Integer)"},
        {Value(std::int64_t{3000000000}), [](const Value& v) { v.AsInteger(); },
         "Overflow while converting variant of type (Int64) into type (Integer)"},
        {Value(1e19), [](const Value& v) { v.AsLargeInt(); },
         "Overflow while converting variant of type (Double) into type (Int64)"},
        {Value(std::numeric_limits<double>::quiet_NaN()), [](const Value& v) { v.AsLargeInt(); },
         "Overflow while converting variant of type (Double) into type (Int64)"},
        {Value(1e16), [](const Value& v) { v.AsCurrency(); },
         "Overflow while converting variant of type (Double) into type (Currency)"},
        {Value(std::numeric_limits<std::int64_t>::max()), [](const Value& v) { v.AsCurrency(); },
         "Overflow while converting variant of type (Int64) into type (Currency)"},
    };
    // Comparing the whole message also pins the type names, which differ from the VarType names:
    // Float appears as Double and Bytes as Array Byte.
    for (const auto& c : cases) EXPECT_EQ(test::RaisedBy<EVariantTypeCastError>([&] { c.Convert(c.From); }), c.Message);
}

TEST_F(ValueTest, CompareOrdersNullsFirstThenByValue) {
    const TDateTime date = EncodeDate(2024, 3, 5);
    const struct {
        // Large integers must not be compared through double: 9007199254740993 is 2^53 + 1, which
        // a double would round to 2^53 and make equal. Text beside a number is compared as a
        // number, so "10" is above 9. Two texts go by character code, which puts "B" before "a".
        // False sorts before True even though True converts to -1.
        Value A, B;
        int Expected; // sign of A compared with B
    } cases[] = {
        {Value(), Value::Null(), 0},
        {Value::Null(), Value(0), -1},
        {Value(""), Value(), 1},
        {Value(1), Value(2), -1},
        {Value(2), Value(std::int64_t{2}), 0},
        {Value(std::int64_t{9007199254740993}), Value(std::int64_t{9007199254740992}), 1},
        {Value(std::int64_t{9007199254740993}), Value(9007199254740992.0), 1},
        {Value(1.5), Value(Currency{15000}), 0},
        {Value(Currency{1}), Value(Currency{2}), -1},
        {Value(2), Value(1.5), 1},
        {Value(false), Value(true), -1},
        {Value::FromDateTime(date), Value(date), 0},
        {Value::FromDateTime(date), Value::FromDateTime(date + 0.5), -1},
        {Value("10"), Value(9), 1},
        {Value(9), Value("10"), -1},
        {Value(" 2.5 "), Value(2.5), 0},
        {Value("3/5/2024"), Value::FromDateTime(date), 0},
        {Value("b"), Value("a"), 1},
        {Value("B"), Value("a"), -1},
        {Value("ab"), Value("abc"), -1},
        {Value("é"), Value("z"), 1},
        {Value::FromBytes("abc"), Value("abc"), 0},
        {Value(std::numeric_limits<double>::quiet_NaN()), Value(-1e300), -1},
    };
    for (const auto& c : cases) {
        const auto order = c.A.Compare(c.B);
        const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
        EXPECT_EQ(sign, c.Expected) << c.A.AsString() << " vs " << c.B.AsString();
        // Swapping the operands must flip the sign. This matters for NaN, for which the built-in
        // comparisons are false both ways; here it has a fixed place below -1e300.
        const auto reverse = c.B.Compare(c.A);
        EXPECT_EQ(reverse < 0 ? -1 : reverse > 0 ? 1 : 0, -c.Expected) << c.B.AsString() << " vs " << c.A.AsString();
    }
    EXPECT_TRUE(Value(3) == Value(3.0));
    // Null equals an empty Value but not zero.
    EXPECT_FALSE(Value::Null() == Value(0));
}

// A number on one side makes the other side's text be read as a number, and a text that is none
// raises instead of getting an arbitrary place. Code that sorts mixed values must expect the
// exception.
TEST_F(ValueTest, CompareRaisesWhenTextIsNotANumber) {
    EXPECT_EQ(test::RaisedBy<EVariantTypeCastError>([] { (void)Value("abc").Compare(Value(1)); }),
              "Could not convert variant of type (String) into type (Double)");
}

} // namespace
} // namespace velmar

/*
 * Tests how the fields of a dataset choose their defaults, turn stored values into text, convert
 * what is written to them and refuse bad input. Most tests are tables: each row is put into a
 * fresh one-cell dataset from OneValue, its single field is fetched with Fields()[0], and expected
 * values or messages are compared. Writes go through Edit() first, and the conversion table also
 * repeats its checks after Post(). Rendered text depends on process-wide format settings, so tests
 * that compare such text set up a FormatSettingsGuard before reading fields.
 */
#include "support/FormatSettingsGuard.h"
#include "support/ListDataSet.h"

#include "data/Field.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmar {
namespace {

using test::ListDataSet;

// An open, editable dataset of one column "F" holding one row with the given value.
std::unique_ptr<ListDataSet> OneValue(TFieldType type, int size, const Value& value) {
    auto dataSet =
        std::make_unique<ListDataSet>(std::vector<ListDataSet::Column>{{"F", type, size}}, ListDataSet::Rows{{value}});
    dataSet->Modifiable = true;
    // The dataset comes back open but in browse mode, so a caller must call Edit() before writing
    // to the field. WritingNeedsEditModeAndAWritableField relies on this for its first refused
    // write.
    dataSet->Open();
    return dataSet;
}

// ClassName and IsClass check two different things: the name a field reports and its C++ type.
// Several column types share one C++ class, so ftSmallint reports "TSmallintField" while the cast
// checks for TIntegerField.
struct DefaultsCase {
    TFieldType Type;
    int Size;
    const char* ClassName;
    bool (*IsClass)(const TField*);
    // For the string types this follows Size, so 150 gives 150, but a size of 0 gives 20. The
    // other rows expect a width that does not come from their Size: ftBytes with size 8 still
    // expects 10.
    int DisplayWidth;
    TAlignment Alignment;
};

// Has the signature of DefaultsCase::IsClass, so a table row can name an instantiation directly.
// The cast also accepts classes derived from T and gives false for a null field.
template <typename T>
bool Is(const TField* field) {
    return dynamic_cast<const T*>(field) != nullptr;
}

TEST(FieldDefaults, ClassWidthAndAlignmentPerType) {
    const DefaultsCase cases[] = {
        {ftString, 150, "TStringField", Is<TStringField>, 150, taLeftJustify},
        {ftString, 1, "TStringField", Is<TStringField>, 1, taLeftJustify},
        {ftString, 0, "TStringField", Is<TStringField>, 20, taLeftJustify},
        {ftFixedChar, 3, "TStringField", Is<TStringField>, 3, taLeftJustify},
        {ftWideString, 40, "TWideStringField", Is<TStringField>, 40, taLeftJustify},
        {ftGuid, 0, "TGuidField", Is<TGuidField>, 38, taLeftJustify},
        {ftSmallint, 0, "TSmallintField", Is<TIntegerField>, 10, taRightJustify},
        {ftInteger, 0, "TIntegerField", Is<TIntegerField>, 10, taRightJustify},
        {ftWord, 0, "TWordField", Is<TIntegerField>, 10, taRightJustify},
        {ftAutoInc, 0, "TAutoIncField", Is<TIntegerField>, 10, taRightJustify},
        {ftLargeint, 0, "TLargeintField", Is<TLargeintField>, 10, taRightJustify},
        {ftFloat, 0, "TFloatField", Is<TFloatField>, 10, taRightJustify},
        {ftCurrency, 0, "TCurrencyField", Is<TCurrencyField>, 10, taRightJustify},
        {ftBCD, 2, "TBCDField", Is<TBCDField>, 10, taRightJustify},
        {ftFMTBcd, 2, "TFMTBCDField", Is<TFMTBCDField>, 10, taRightJustify},
        {ftBoolean, 0, "TBooleanField", Is<TBooleanField>, 5, taLeftJustify},
        {ftDate, 0, "TDateField", Is<TDateField>, 10, taLeftJustify},
        {ftTime, 0, "TTimeField", Is<TTimeField>, 10, taLeftJustify},
        {ftDateTime, 0, "TDateTimeField", Is<TDateTimeField>, 10, taLeftJustify},
        {ftTimeStamp, 0, "TSQLTimeStampField", Is<TDateTimeField>, 10, taLeftJustify},
        {ftBytes, 8, "TBytesField", Is<TBinaryField>, 10, taLeftJustify},
        {ftVarBytes, 8, "TVarBytesField", Is<TBinaryField>, 10, taLeftJustify},
        {ftBlob, 0, "TBlobField", Is<TBlobField>, 10, taLeftJustify},
        {ftMemo, 0, "TMemoField", Is<TMemoField>, 10, taLeftJustify},
        {ftWideMemo, 0, "TWideMemoField", Is<TMemoField>, 10, taLeftJustify},
        {ftGraphic, 0, "TGraphicField", Is<TGraphicField>, 10, taLeftJustify},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        // The stored value is null on purpose: the defaults have to come from the column's type
        // and size, not from its data.
        auto dataSet = OneValue(c.Type, c.Size, Value::Null());
        const TField* field = dataSet->Fields()[0];
        EXPECT_STREQ(field->ClassName(), c.ClassName);
        EXPECT_TRUE(c.IsClass(field));
        EXPECT_EQ(field->DisplayWidth(), c.DisplayWidth);
        EXPECT_EQ(field->Alignment(), c.Alignment);
        // With no label set, the label falls back to the column name given in OneValue.
        EXPECT_EQ(field->DisplayLabel(), "F");
        EXPECT_TRUE(field->Visible());
        EXPECT_EQ(field->DataType(), c.Type);
    }
}

TEST(FieldDefaults, FloatFieldsDefaultToFifteenDigitsAndUnsupportedTypesAreRefused) {
    auto dataSet = OneValue(ftFloat, 0, Value(1.0));
    EXPECT_EQ(dataSet->Fields()[0]->Precision(), 15);
    EXPECT_FALSE(IsSupportedFieldType(ftADT));
    EXPECT_TRUE(IsSupportedFieldType(ftMemo));
    // Built here rather than with OneValue, because that helper opens the dataset itself and the
    // error would be raised before the try block below.
    ListDataSet odd({{"Cur", ftCursor}}, ListDataSet::Rows{});
    try {
        odd.Open();
        // FAIL() ends the test at once, so the check on Active() is reached only after the
        // expected error.
        FAIL() << "opened a cursor field";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'Cur' is of an unsupported type");
    }
    // A refused Open() must leave the dataset closed, not half open with some of its fields made.
    EXPECT_FALSE(odd.Active());
}

TEST(FieldDefaults, SetPropertiesOverrideTheDefaults) {
    auto dataSet = OneValue(ftString, 150, Value("x"));
    TField* field = dataSet->Fields()[0];
    // Differs from the 150 that the column size would give, so the check below can tell the set
    // width from the default.
    field->SetDisplayWidth(145);
    field->SetDisplayLabel("Table");
    field->SetAlignment(taCenter);
    EXPECT_EQ(field->DisplayWidth(), 145);
    EXPECT_EQ(field->DisplayLabel(), "Table");
    // The label is for display only: changing it must leave the name of the column alone.
    EXPECT_EQ(field->FieldName(), "F");
    EXPECT_EQ(field->Alignment(), taCenter);
}

// One stored value with the two texts a field makes of it. AsString is the plain value,
// DisplayText the one with formats and placeholders applied, so a display format or the money form
// must change the second and leave the first as it was.
struct RenderCase {
    const char* Name;
    TFieldType Type;
    Value Stored;
    // Runs on the open field before the texts are read, to set a format, a precision or the
    // currency flag.
    std::function<void(TField&)> Setup;
    std::string AsString;
    std::string DisplayText;
};

TEST(FieldRendering, AsStringAndDisplayTextPerType) {
    // Set up before the table is used, as the expected texts need point decimals, comma thousands,
    // the $ sign and month/day/year dates from the process-wide settings.
    test::FormatSettingsGuard english;
    // A TDateTime counts days and keeps the time of day as the fraction. So dec31 + 0.75 is 18
    // hours into that day, shown as 6:00:00 PM, while dec31 alone is midnight and shows no time.
    const TDateTime dec31 = 45291; // 2023-12-31
    // A callable that does nothing lets the loop run Setup without a test; an empty std::function
    // would throw when called.
    const auto none = [](TField&) {};
    // Some values are picked for their digits. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so a detour through floating point would change the last digit. 0.1 + 0.2 is
    // 0.30000000000000004 as a double and becomes 0.3 at fifteen digits. Currency holds
    // ten-thousandths, so 123400 is 12.34. A memo shows "(MEMO)" when filled but "(memo)" when
    // null.
    const RenderCase cases[] = {
        {"string", ftString, Value("abc"), none, "abc", "abc"},
        {"null string", ftString, Value::Null(), none, "", ""},
        {"integer", ftInteger, Value(std::int32_t{-42}), none, "-42", "-42"},
        {"null integer", ftInteger, Value::Null(), none, "", ""},
        {"integer with display format", ftInteger, Value(std::int32_t{1234567}),
         [](TField& f) { dynamic_cast<TNumericField&>(f).SetDisplayFormat("#,##0"); }, "1234567", "1,234,567"},
        {"large integer", ftLargeint, Value(std::int64_t{9007199254740993}), none, "9007199254740993",
         "9007199254740993"},
        {"float", ftFloat, Value(1.5), none, "1.5", "1.5"},
        {"float to fifteen digits", ftFloat, Value(1.0 / 3.0), none, "0.333333333333333", "0.333333333333333"},
        {"float sum", ftFloat, Value(0.1 + 0.2), none, "0.3", "0.3"},
        {"float with precision 4", ftFloat, Value(3.14159), [](TField& f) { f.SetPrecision(4); }, "3.142", "3.142"},
        {"float with display format", ftFloat, Value(1234.5),
         [](TField& f) { dynamic_cast<TNumericField&>(f).SetDisplayFormat("#,##0.00"); }, "1234.5", "1,234.50"},
        {"currency", ftCurrency, Value(1234.5), none, "1234.5", "$1,234.50"},
        {"negative currency", ftCurrency, Value(-2.0), none, "-2", "($2.00)"},
        {"bcd", ftBCD, Value(Currency{123400}), none, "12.34", "12.34"},
        {"bcd as money", ftBCD, Value(Currency{123400}),
         [](TField& f) { dynamic_cast<TBCDField&>(f).SetCurrency(true); }, "12.34", "$12.34"},
        {"true", ftBoolean, Value(true), none, "True", "True"},
        {"false", ftBoolean, Value(false), none, "False", "False"},
        {"date", ftDate, Value::FromDateTime(dec31), none, "12/31/2023", "12/31/2023"},
        {"date with display format", ftDate, Value::FromDateTime(dec31),
         [](TField& f) { dynamic_cast<TDateTimeField&>(f).SetDisplayFormat("yyyy-mm-dd"); }, "12/31/2023",
         "2023-12-31"},
        {"time", ftTime, Value::FromDateTime(0.75), none, "6:00:00 PM", "6:00:00 PM"},
        {"date and time", ftDateTime, Value::FromDateTime(dec31 + 0.75), none, "12/31/2023 6:00:00 PM",
         "12/31/2023 6:00:00 PM"},
        {"midnight date-time shows the date only", ftDateTime, Value::FromDateTime(dec31), none, "12/31/2023",
         "12/31/2023"},
        {"memo", ftMemo, Value("long text"), none, "long text", "(MEMO)"},
        {"null memo", ftMemo, Value::Null(), none, "", "(memo)"},
        {"blob", ftBlob, Value::FromBytes(std::string("\x01\x02", 2)), none, std::string("\x01\x02", 2), "(BLOB)"},
        {"graphic", ftGraphic, Value::FromBytes("GIF89a"), none, "GIF89a", "(GRAPHIC)"},
        {"bytes", ftBytes, Value::FromBytes("ab"), none, "ab", "ab"},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = OneValue(c.Type, 0, c.Stored);
        TField& field = *dataSet->Fields()[0];
        // Must come before the two reads, since both the precision and the display format affect
        // what they return.
        c.Setup(field);
        EXPECT_EQ(field.AsString(), c.AsString);
        EXPECT_EQ(field.DisplayText(), c.DisplayText);
        // Checked apart from the text because the text does not tell: a null memo displays
        // "(memo)", and a null string reads as "" like an empty one would.
        EXPECT_EQ(field.IsNull(), c.Stored.IsNull());
    }
}

TEST(FieldRendering, FollowsTheProcessWideFormatSettings) {
    test::FormatSettingsGuard guard;
    // A reference, so the assignments below change the very settings that AsString() and
    // DisplayText() use when called without an argument.
    FormatSettings& fs = DefaultFormatSettings();
    fs.DecimalSeparator = ",";
    fs.ThousandSeparator = ".";
    fs.CurrencyString = "EUR";
    fs.CurrencyFormat = 3;
    // Governs the negative amount below: the minus sign leads and the symbol follows after a
    // space, giving "-1.234,50 EUR". CurrencyFormat has no part in that text, as it is for amounts
    // that are not negative.
    fs.NegCurrFormat = 8;
    fs.ShortDateFormat = "dd.MM.yyyy";
    auto floats = OneValue(ftCurrency, 0, Value(-1234.5));
    // The plain text takes the decimal separator but no thousands separator and no symbol, even
    // for a currency field.
    EXPECT_EQ(floats->Fields()[0]->AsString(), "-1234,5");
    EXPECT_EQ(floats->Fields()[0]->DisplayText(), "-1.234,50 EUR");
    auto dates = OneValue(ftDate, 0, Value::FromDateTime(45291));
    EXPECT_EQ(dates->Fields()[0]->AsString(), "31.12.2023");
}

TEST(FieldRendering, GivenSettingsRuleAndTheProcessWideOnesStayAsTheyAre) {
    test::FormatSettingsGuard english;
    // A copy, unlike the reference in the test above: changing it leaves the process-wide settings
    // alone, which the loop below checks.
    FormatSettings german = DefaultFormatSettings();
    german.DecimalSeparator = ",";
    german.ThousandSeparator = ".";
    german.CurrencyString = "EUR";
    german.CurrencyFormat = 3;
    german.ShortDateFormat = "dd.MM.yyyy";
    // Turns 0.75 into 18:00:00, without the AM/PM marker of the English settings. The
    // date-and-time row joins this to the short date with a space.
    german.LongTimeFormat = "hh:nn:ss";
    german.DateSeparator = ".";
    const struct {
        const char* Name;
        TFieldType Type;
        Value Stored;
        std::string AsString;
        std::string DisplayText;
    } cases[] = {
        {"float", ftFloat, Value(1.5), "1,5", "1,5"},
        {"currency", ftCurrency, Value(1234.5), "1234,5", "1.234,50 EUR"},
        {"bcd", ftBCD, Value(Currency{123400}), "12,34", "12,34"},
        {"date", ftDate, Value::FromDateTime(45291), "31.12.2023", "31.12.2023"},
        {"time", ftTime, Value::FromDateTime(0.75), "18:00:00", "18:00:00"},
        {"date and time", ftDateTime, Value::FromDateTime(45291.75), "31.12.2023 18:00:00", "31.12.2023 18:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = OneValue(c.Type, 0, c.Stored);
        const TField& field = *dataSet->Fields()[0];
        EXPECT_EQ(field.AsString(german), c.AsString);
        EXPECT_EQ(field.DisplayText(german), c.DisplayText);
        // Reading without an argument after the German reads must still use the process-wide
        // settings. None of these rows has a comma in its English plain text (1234.5 gets no
        // thousands separator), so a comma here would mean the given settings had leaked.
        EXPECT_EQ(field.AsString().find(','), std::string::npos) << field.AsString();
        // The bare value must give the same text as the field. It has no column type to go by, so
        // 45291 gives just a date and 0.75 just a time.
        EXPECT_EQ(Value(c.Stored).AsString(german), c.AsString);
    }
}

// A driver hands on what the database stores when the column's declared type does not describe it (SQLite
// keeps any value in any column): the field gives that value's own text, never a typed reading of it, and
// says it is of another kind; a value of the field's kind is read as before.
TEST(FieldRendering, StoredValuesOfAnotherKindGiveTheirOwnText) {
    test::FormatSettingsGuard english;
    FormatSettings german = DefaultFormatSettings();
    // Only the decimal separator differs from the English settings, so the date row expects the
    // same text under both.
    german.DecimalSeparator = ",";
    // Being of another kind is not the same as being of another type. 5000000000 is too big for 32
    // bits but is still an integer, and 7 in a float field or decimal text in a decimal field is
    // still a number, so these expect false. Text such as "12 apples" or a real in an integer
    // field expects true and is given whole, not cut down to 12 or rounded.
    const struct {
        const char* Name;
        TFieldType Type;
        Value Stored;
        bool OtherKind;
        std::string AsString; // the same as the display text
        // Differs from AsString just where the stored value is a real, as 3.5 becomes 3,5. Numbers
        // stored as text keep their point, since the text is handed on as it stands.
        std::string GermanText;
    } cases[] = {
        {"text in an integer field", ftLargeint, Value("abc"), true, "abc", "abc"},
        {"text in a small integer field", ftSmallint, Value("12 apples"), true, "12 apples", "12 apples"},
        {"real in an integer field", ftLargeint, Value(3.5), true, "3.5", "3,5"},
        {"64-bit integer in a 32-bit field", ftInteger, Value(std::int64_t{5000000000}), false, "5000000000",
         "5000000000"},
        {"text in a float field", ftFloat, Value("n/a"), true, "n/a", "n/a"},
        {"exact decimal text in a float field", ftFMTBcd, Value("12345678901234567.8901"), false,
         "12345678901234567.8901", "12345678901234567.8901"},
        {"integer in a float field", ftFloat, Value(std::int64_t{7}), false, "7", "7"},
        {"text in a decimal field", ftBCD, Value("none"), true, "none", "none"},
        {"integer text no double holds in a decimal field", ftBCD, Value("9007199254740993"), false, "9007199254740993",
         "9007199254740993"},
        {"integer text no double holds in a money field", ftCurrency, Value("-9223372036854775808"), false,
         "-9223372036854775808", "-9223372036854775808"},
        {"text in a blob field", ftBlob, Value("abc"), true, "abc", "abc"},
        {"integer in a blob field", ftBlob, Value(std::int64_t{42}), true, "42", "42"},
        {"real in a blob field", ftBlob, Value(1.5), true, "1.5", "1,5"},
        {"text in a Boolean field", ftBoolean, Value("yes"), true, "yes", "yes"},
        {"integer in a Boolean field", ftBoolean, Value(std::int64_t{5}), true, "5", "5"},
        {"integer in a date-time field", ftDateTime, Value(std::int64_t{1700000000}), true, "1700000000", "1700000000"},
        {"text in a date-time field", ftDateTime, Value("2024-01-02- 00:00:00.000"), true, "2024-01-02- 00:00:00.000",
         "2024-01-02- 00:00:00.000"},
        {"empty text in a date field", ftDate, Value(""), true, "", ""},
        {"duration in a time field", ftTime, Value("838:59:59"), true, "838:59:59", "838:59:59"},
        {"real in a time field", ftTime, Value(0.25), true, "0.25", "0,25"},
        {"date in a date field", ftDate, Value::FromDateTime(45291), false, "12/31/2023", "12/31/2023"},
        {"integer in a text field", ftMemo, Value(std::int64_t{5}), false, "5", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = OneValue(c.Type, 0, c.Stored);
        const TField& field = *dataSet->Fields()[0];
        EXPECT_EQ(field.StoredOfOtherKind(), c.OtherKind);
        EXPECT_EQ(field.AsString(), c.AsString);
        // The memo row is left out because a memo displays a placeholder instead of its text. The
        // blob rows stay in: with a value of another kind they show that value and not "(BLOB)".
        if (c.Type != ftMemo) {
            EXPECT_EQ(field.DisplayText(), c.AsString);
            EXPECT_EQ(field.DisplayText(german), c.GermanText);
        }
        EXPECT_EQ(field.AsString(german), c.GermanText);
    }
}

// A write and the check of its result. Check is run twice, before and after Post(), so it must
// only read; it takes the field as const for that.
struct WriteCase {
    const char* Name;
    TFieldType Type;
    int Size;
    std::function<void(TField&)> Write;
    std::function<void(const TField&)> Check;
};

TEST(FieldConversion, WritesConvertToTheFieldType) {
    test::FormatSettingsGuard english;
    // Rounding goes half to even: 2.5 gives 2 and 3.5 gives 4. For the bcd row 1.23456 times 10000
    // is 12345.6, kept as 12346. The accented string is nine bytes in UTF-8 but six characters; a
    // size of 3 keeps three characters, which are six bytes. From 45291.75 a date field keeps
    // 45291 and a time field 0.75.
    const WriteCase cases[] = {
        {"string cut to size", ftString, 3, [](TField& f) { f.SetAsString("abcdef"); },
         [](const TField& f) { EXPECT_EQ(f.AsString(), "abc"); }},
        {"string cut by characters, not bytes", ftString, 3, [](TField& f) { f.SetAsString("çãõxyz"); },
         [](const TField& f) { EXPECT_EQ(f.AsString(), "çãõ"); }},
        {"name of 150 characters kept", ftString, 150, [](TField& f) { f.SetAsString(std::string(151, 'n')); },
         [](const TField& f) { EXPECT_EQ(f.AsString(), std::string(150, 'n')); }},
        {"string from integer", ftString, 20, [](TField& f) { f.SetAsInteger(-12); },
         [](const TField& f) { EXPECT_EQ(f.AsInteger(), -12); }},
        {"string from Boolean", ftString, 20, [](TField& f) { f.SetAsBoolean(true); },
         [](const TField& f) {
             // The Boolean is stored as the word "True", and AsBoolean must be able to read that
             // same word back.
             EXPECT_EQ(f.AsString(), "True");
             EXPECT_TRUE(f.AsBoolean());
         }},
        {"string read as number", ftString, 20, [](TField& f) { f.SetAsString("2.5"); },
         [](const TField& f) { EXPECT_DOUBLE_EQ(f.AsFloat(), 2.5); }},
        {"integer from text", ftInteger, 0, [](TField& f) { f.SetAsString("77"); },
         [](const TField& f) {
             EXPECT_EQ(f.AsInteger(), 77);
             EXPECT_DOUBLE_EQ(f.AsFloat(), 77.0);
             EXPECT_EQ(f.AsLargeInt(), 77);
         }},
        {"integer from empty text is null", ftInteger, 0, [](TField& f) { f.SetAsString(""); },
         [](const TField& f) {
             // Empty text clears an integer field instead of raising an error, and a null integer
             // then reads as 0. Code that must tell 0 from no value has to ask IsNull().
             EXPECT_TRUE(f.IsNull());
             EXPECT_EQ(f.AsInteger(), 0);
         }},
        {"integer from float rounds half to even", ftInteger, 0, [](TField& f) { f.SetAsFloat(2.5); },
         [](const TField& f) { EXPECT_EQ(f.AsInteger(), 2); }},
        {"float from text", ftFloat, 0, [](TField& f) { f.SetAsString("1.25"); },
         [](const TField& f) { EXPECT_DOUBLE_EQ(f.AsFloat(), 1.25); }},
        {"float read as integer rounds", ftFloat, 0, [](TField& f) { f.SetAsFloat(3.5); },
         [](const TField& f) { EXPECT_EQ(f.AsInteger(), 4); }},
        {"bcd keeps four decimals", ftBCD, 4, [](TField& f) { f.SetAsFloat(1.23456); },
         [](const TField& f) { EXPECT_EQ(f.AsCurrency().Scaled, 12346); }},
        {"large integer beyond 32 bits", ftLargeint, 0, [](TField& f) { f.SetAsString("5000000000"); },
         [](const TField& f) { EXPECT_EQ(f.AsLargeInt(), 5000000000LL); }},
        {"Boolean from a beginning of False", ftBoolean, 0, [](TField& f) { f.SetAsString("f"); },
         [](const TField& f) {
             EXPECT_FALSE(f.AsBoolean());
             // Shows that "f" was stored as a real False and did not clear the field.
             EXPECT_FALSE(f.IsNull());
         }},
        {"Boolean from text", ftBoolean, 0, [](TField& f) { f.SetAsString("TRUE"); },
         [](const TField& f) { EXPECT_TRUE(f.AsBoolean()); }},
        {"date keeps the day only", ftDate, 0, [](TField& f) { f.SetAsDateTime(45291.75); },
         [](const TField& f) { EXPECT_DOUBLE_EQ(f.AsDateTime(), 45291.0); }},
        {"time keeps the time only", ftTime, 0, [](TField& f) { f.SetAsDateTime(45291.75); },
         [](const TField& f) { EXPECT_DOUBLE_EQ(f.AsDateTime(), 0.75); }},
        {"date from text", ftDate, 0, [](TField& f) { f.SetAsString("2/29/2024"); },
         [](const TField& f) { EXPECT_DOUBLE_EQ(f.AsDateTime(), EncodeDate(2024, 2, 29)); }},
        {"blob bytes", ftBlob, 0, [](TField& f) { f.SetAsBytes(std::string("\0\xff", 2)); },
         [](const TField& f) { EXPECT_EQ(f.AsBytes(), std::string("\0\xff", 2)); }},
        {"memo text", ftMemo, 0, [](TField& f) { f.SetAsString("Grüße"); },
         [](const TField& f) { EXPECT_EQ(f.AsString(), "Grüße"); }},
        {"value by variant type", ftFloat, 0, [](TField& f) { f.SetValue(Value(std::int32_t{3})); },
         [](const TField& f) {
             // The value came in as a 32-bit integer; the field must store it as its own type, not
             // as the type it was given.
             EXPECT_EQ(f.Value().Type(), VarType::Float);
             EXPECT_DOUBLE_EQ(f.AsFloat(), 3.0);
         }},
        {"null value clears", ftInteger, 0, [](TField& f) { f.SetValue(Value::Null()); },
         [](const TField& f) { EXPECT_TRUE(f.Value().IsNull()); }},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The row starts as null, so a value that Check finds can only have come from Write.
        auto dataSet = OneValue(c.Type, c.Size, Value::Null());
        dataSet->Edit();
        TField& field = *dataSet->Fields()[0];
        c.Write(field);
        // Reads the value while the edit is still pending; the second call below reads it again
        // once posted, so a conversion lost or repeated on Post() would show up.
        c.Check(field);
        dataSet->Post();
        c.Check(field);
    }
}

// Stored matters to the rows that fail on reading; the rows that fail on writing start from null.
// Act is expected to raise, and both the class and the exact message are compared.
struct ErrorCase {
    const char* Name;
    TFieldType Type;
    Value Stored;
    std::function<void(TField&)> Act;
    bool (*IsClass)(const Exception&);
    std::string Message;
};

// Casting the address gives null for another class, where casting the reference would throw.
// Classes derived from T pass as well.
template <typename T>
bool Raised(const Exception& e) {
    return dynamic_cast<const T*>(&e) != nullptr;
}

TEST(FieldConversion, ErrorsNameTheValueOrTheField) {
    test::FormatSettingsGuard english;
    // Text that cannot be converted raises EConvertError and quotes the text. A number outside the
    // field's range, such as 40000 in a smallint that ends at 32767, or a reading the field type
    // does not offer raises EDatabaseError and names the field. 5000000000 read as 32 bits is a
    // conversion error, with a message that names neither.
    const ErrorCase cases[] = {
        {"text as integer", ftString, Value("abc"), [](TField& f) { (void)f.AsInteger(); }, Raised<EConvertError>,
         "'abc' is not a valid integer value"},
        {"text as float", ftString, Value("1.5x"), [](TField& f) { (void)f.AsFloat(); }, Raised<EConvertError>,
         "'1.5x' is not a valid floating point value"},
        {"text as date", ftString, Value("yesterday"), [](TField& f) { (void)f.AsDateTime(); }, Raised<EConvertError>,
         "'yesterday' is not a valid date and time"},
        {"integer from text", ftInteger, Value::Null(), [](TField& f) { f.SetAsString("abc"); }, Raised<EConvertError>,
         "'abc' is not a valid integer value"},
        {"float from text", ftFloat, Value::Null(), [](TField& f) { f.SetAsString("x1"); }, Raised<EConvertError>,
         "'x1' is not a valid floating point value"},
        {"Boolean from text", ftBoolean, Value::Null(), [](TField& f) { f.SetAsString("maybe"); },
         Raised<EConvertError>, "'maybe' is not a valid boolean value"},
        {"date from text", ftDate, Value::Null(), [](TField& f) { f.SetAsString("13/45/2023"); }, Raised<EConvertError>,
         "'13/45/2023' is not a valid date"},
        {"smallint out of range", ftSmallint, Value::Null(), [](TField& f) { f.SetAsInteger(40000); },
         Raised<EDatabaseError>, "40000 is not a valid value for field 'F'. The allowed range is -32768 to 32767"},
        {"word below zero", ftWord, Value::Null(), [](TField& f) { f.SetAsInteger(-1); }, Raised<EDatabaseError>,
         "-1 is not a valid value for field 'F'. The allowed range is 0 to 65535"},
        {"integer as Boolean", ftInteger, Value(std::int32_t{1}), [](TField& f) { (void)f.AsBoolean(); },
         Raised<EDatabaseError>, "Cannot access field 'F' as type Boolean"},
        {"Boolean as date", ftBoolean, Value(true), [](TField& f) { (void)f.AsDateTime(); }, Raised<EDatabaseError>,
         "Cannot access field 'F' as type DateTime"},
        {"date as integer", ftDate, Value::FromDateTime(1), [](TField& f) { (void)f.AsInteger(); },
         Raised<EDatabaseError>, "Cannot access field 'F' as type Integer"},
        {"large integer as 32 bits", ftLargeint, Value(std::int64_t{5000000000}),
         [](TField& f) { (void)f.AsInteger(); }, Raised<EConvertError>, "Integer overflow"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = OneValue(c.Type, 0, c.Stored);
        // Needed for the rows that write: in browse mode they would fail with the edit mode error
        // before reaching the conversion under test. The rows that read are not affected.
        dataSet->Edit();
        try {
            c.Act(*dataSet->Fields()[0]);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(c.IsClass(e));
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(FieldConversion, WritingNeedsEditModeAndAWritableField) {
    auto dataSet = OneValue(ftString, 10, Value("a"));
    TField& field = *dataSet->Fields()[0];
    try {
        // The dataset is still in browse mode here, so the write is refused although the field
        // itself is writable.
        field.SetAsString("b");
        ADD_FAILURE() << "wrote in browse mode";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Dataset not in edit or insert mode");
    }
    dataSet->Edit();
    // Set after Edit(), so that the mode no longer stands in the way and the refusal below can
    // come only from the field.
    field.SetReadOnly(true);
    try {
        field.SetAsString("b");
        ADD_FAILURE() << "wrote a read-only field";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'F' cannot be modified");
    }
    // Neither refused write may have touched the value, although the dataset is in edit mode by
    // now.
    EXPECT_EQ(field.AsString(), "a");
}

} // namespace
} // namespace velmar

/*
 * Gives typed access to the values of a dataset's current row. A field keeps no value itself: a
 * read fetches the stored value from the dataset by index, answers a missing one with zero, false
 * or empty text, and leaves the rest to the GetAs methods of the field class. A write passes
 * through the DoSetAs methods, which convert and check, and ends in Store, which hands the value
 * to the dataset. CreateField picks the class for a type, and kDefaults supplies its width,
 * alignment, storage kind and size.
 */
#include "data/Field.h"

#include "data/FieldDefs.h"
#include "data/TDataSet.h"
#include "rtl/DecimalDigits.h"
#include "rtl/DecimalText.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmar {

namespace {

using W = TDisplayWidthRule;

// Width 10 is the class library's default for every field class that does not size itself.
constexpr std::array kDefaults{
    TFieldTypeDefaults{ftUnknown, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftString, "TStringField", W::Size, 0, taLeftJustify, VarType::String, 20},
    TFieldTypeDefaults{ftSmallint, "TSmallintField", W::Fixed, 10, taRightJustify, VarType::Integer, 0},
    TFieldTypeDefaults{ftInteger, "TIntegerField", W::Fixed, 10, taRightJustify, VarType::Integer, 0},
    TFieldTypeDefaults{ftWord, "TWordField", W::Fixed, 10, taRightJustify, VarType::Integer, 0},
    TFieldTypeDefaults{ftBoolean, "TBooleanField", W::Fixed, 5, taLeftJustify, VarType::Boolean, 0},
    TFieldTypeDefaults{ftFloat, "TFloatField", W::Fixed, 10, taRightJustify, VarType::Float, 0},
    TFieldTypeDefaults{ftCurrency, "TCurrencyField", W::Fixed, 10, taRightJustify, VarType::Float, 0},
    TFieldTypeDefaults{ftBCD, "TBCDField", W::Fixed, 10, taRightJustify, VarType::Currency, 4},
    TFieldTypeDefaults{ftDate, "TDateField", W::Fixed, 10, taLeftJustify, VarType::DateTime, 0},
    TFieldTypeDefaults{ftTime, "TTimeField", W::Fixed, 10, taLeftJustify, VarType::DateTime, 0},
    TFieldTypeDefaults{ftDateTime, "TDateTimeField", W::Fixed, 10, taLeftJustify, VarType::DateTime, 0},
    TFieldTypeDefaults{ftBytes, "TBytesField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 16},
    TFieldTypeDefaults{ftVarBytes, "TVarBytesField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 16},
    TFieldTypeDefaults{ftAutoInc, "TAutoIncField", W::Fixed, 10, taRightJustify, VarType::Integer, 0},
    TFieldTypeDefaults{ftBlob, "TBlobField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 0},
    TFieldTypeDefaults{ftMemo, "TMemoField", W::Fixed, 10, taLeftJustify, VarType::String, 0},
    TFieldTypeDefaults{ftGraphic, "TGraphicField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 0},
    TFieldTypeDefaults{ftFmtMemo, "TMemoField", W::Fixed, 10, taLeftJustify, VarType::String, 0},
    TFieldTypeDefaults{ftParadoxOle, "TBlobField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 0},
    TFieldTypeDefaults{ftDBaseOle, "TBlobField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 0},
    TFieldTypeDefaults{ftTypedBinary, "TBlobField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 0},
    TFieldTypeDefaults{ftCursor, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftFixedChar, "TStringField", W::Size, 0, taLeftJustify, VarType::String, 20},
    TFieldTypeDefaults{ftWideString, "TWideStringField", W::Size, 0, taLeftJustify, VarType::String, 20},
    TFieldTypeDefaults{ftLargeint, "TLargeintField", W::Fixed, 10, taRightJustify, VarType::LargeInt, 0},
    TFieldTypeDefaults{ftADT, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftArray, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftReference, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftDataSet, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftOraBlob, "TBlobField", W::Fixed, 10, taLeftJustify, VarType::Bytes, 0},
    TFieldTypeDefaults{ftOraClob, "TMemoField", W::Fixed, 10, taLeftJustify, VarType::String, 0},
    TFieldTypeDefaults{ftVariant, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftInterface, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftIDispatch, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
    TFieldTypeDefaults{ftGuid, "TGuidField", W::Size, 0, taLeftJustify, VarType::String, 38},
    TFieldTypeDefaults{ftTimeStamp, "TSQLTimeStampField", W::Fixed, 10, taLeftJustify, VarType::DateTime, 0},
    TFieldTypeDefaults{ftFMTBcd, "TFMTBCDField", W::Fixed, 10, taRightJustify, VarType::Float, 8},
    TFieldTypeDefaults{ftFixedWideChar, "TWideStringField", W::Size, 0, taLeftJustify, VarType::String, 20},
    TFieldTypeDefaults{ftWideMemo, "TWideMemoField", W::Fixed, 10, taLeftJustify, VarType::String, 0},
    TFieldTypeDefaults{ftOraTimeStamp, "TSQLTimeStampField", W::Fixed, 10, taLeftJustify, VarType::DateTime, 0},
    TFieldTypeDefaults{ftOraInterval, "TField", W::Fixed, 10, taLeftJustify, VarType::Empty, 0},
};

// FieldTypeDefaults uses the enum value as the index into kDefaults, so a row out of place would
// give a type its neighbour's settings. The size test takes ftOraInterval as the last type; a type
// added after it needs a new row and a new bound here.
constexpr bool TableFollowsEnumOrder() {
    for (std::size_t i = 0; i < kDefaults.size(); ++i) {
        if (static_cast<std::size_t>(kDefaults[i].DataType) != i) return false;
    }
    return kDefaults.size() == ftOraInterval + 1;
}
static_assert(TableFollowsEnumOrder(), "one row per field type, in TFieldType order");

// A double carries any decimal number of up to 15 significant digits unchanged; further digits may
// show rounding noise.
constexpr int kFloatPrecision = 15;

// Cuts UTF-8 text to at most `characters` code points.
std::string CutToCharacters(const std::string& text, int characters) {
    // A limit of zero or less means no limit.
    if (characters <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes look like 10xxxxxx and are not counted, so the cut never falls
        // inside a character. With a limit of 2, "aéb" counts a and é, passes over the second byte
        // of é and cuts at b, byte offset 3, leaving "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == characters) return text.substr(0, i);
    }
    return text;
}

void GeneralFloatText(double value, int precision, const FormatSettings& fs, std::string& text) {
    // A precision that is unset or beyond what a double holds falls back to 15 digits.
    if (precision <= 0 || precision > kFloatPrecision) precision = kFloatPrecision;
    // Infinities and NaN have no decimal digits and must leave before FiniteFromDouble, which is
    // for finite values.
    if (!std::isfinite(value)) {
        text = NonFiniteText(value);
        return;
    }
    const DecimalDigits digits = DecimalDigits::FiniteFromDouble(value, precision);
    text = digits.Sign();
    text += digits.GeneralText(precision, fs.DecimalSeparator, 0);
}

// The stored text or bytes copied into text's own buffer; the variant's text of any other value.
void StoredText(const Value& stored, const FormatSettings& fs, std::string& text) {
    if (stored.Type() == VarType::String || stored.Type() == VarType::Bytes)
        text.assign(stored.Text());
    else
        text = stored.AsString(fs);
}

// A 64-bit integer takes at most 20 characters with its sign, so to_chars always has room. It
// writes no terminating zero; the end of the text is the pointer it returns.
void IntegerText(std::int64_t value, std::string& text) {
    char digits[24];
    text.assign(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A money amount as the format settings write it: currency string, grouping, CurrencyDecimals and the
// positive and negative currency formats.
std::string CurrencyText(double value, const FormatSettings& fs) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    DecimalDigits digits = DecimalDigits::FromDouble(value);
    // Rounds before the number is split, so that a carry reaches the integer part: 1.999 with two
    // decimals is 2.00, which rounding the fraction alone could not give.
    digits.RoundToDecimals(fs.CurrencyDecimals);
    std::string number = digits.IntegerText(fs.ThousandSeparator);
    // An amount below one may have no integer digits; the zero makes it "0.50" rather than ".50".
    if (number.empty()) number = "0";
    if (fs.CurrencyDecimals > 0) number += fs.DecimalSeparator + digits.FractionText(fs.CurrencyDecimals);
    const std::string& cur = fs.CurrencyString;
    // Tested after rounding: -0.001 with two decimals has become zero and takes the positive
    // format, so no minus sign or brackets appear around 0.00.
    if (!digits.Negative || digits.IsZero()) {
        // With "$" and 1.50 the formats 0 to 3 give "$1.50", "1.50$", "$ 1.50" and "1.50 $". Any
        // other setting is treated as 0.
        switch (fs.CurrencyFormat) {
        case 1: return number + cur;
        case 2: return cur + " " + number;
        case 3: return number + " " + cur;
        default: return cur + number;
        }
    }
    // The sign comes from the pattern alone. For -1.50 and "$", format 1 gives "-$1.50", 5 gives
    // "-1.50$" and 8 gives "-1.50 $"; format 0 and any number outside the list give "($1.50)".
    switch (fs.NegCurrFormat) {
    case 1: return "-" + cur + number;
    case 2: return cur + "-" + number;
    case 3: return cur + number + "-";
    case 4: return "(" + number + cur + ")";
    case 5: return "-" + number + cur;
    case 6: return number + "-" + cur;
    case 7: return number + cur + "-";
    case 8: return "-" + number + " " + cur;
    case 9: return "-" + cur + " " + number;
    case 10: return number + " " + cur + "-";
    case 11: return cur + " " + number + "-";
    case 12: return cur + " -" + number;
    case 13: return number + "- " + cur;
    case 14: return "(" + cur + " " + number + ")";
    case 15: return "(" + number + " " + cur + ")";
    default: return "(" + cur + number + ")";
    }
}

std::int32_t RoundToInt32(double value) {
    // Rounds in the current floating-point mode, by default to the nearest even number on a tie:
    // 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value);
    // The condition is written as a negation so that NaN, for which every comparison is false,
    // raises as well. The check must come before the cast, which is undefined for values out of
    // range.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        throw EConvertError("Integer overflow");
    return static_cast<std::int32_t>(rounded);
}

std::int64_t RoundToInt64(double value) {
    const double rounded = std::nearbyint(value);
    // The upper bound is exclusive because the largest 64-bit integer has no exact double: it
    // would round up to 9223372036854775808, one past the range. The lower bound is exact and may
    // be included. NaN fails here too.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        throw EConvertError("Integer overflow");
    return static_cast<std::int64_t>(rounded);
}

// Works on integers throughout, so no digits pass through a double: 3000000000 raises instead of
// wrapping to a negative number.
std::int32_t NarrowToInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw EConvertError("Integer overflow");
    return static_cast<std::int32_t>(value);
}

// The names that TBlobField shows in place of its content. ftBlob, ftOraBlob and types without a
// case share "BLOB".
std::string BlobKindName(TFieldType type) {
    switch (type) {
    case ftMemo:
    case ftOraClob: return "MEMO";
    case ftFmtMemo: return "FMTMEMO";
    case ftWideMemo: return "WIDEMEMO";
    case ftGraphic: return "GRAPHIC";
    case ftParadoxOle: return "PARADOXOLE";
    case ftDBaseOle: return "DBASEOLE";
    case ftTypedBinary: return "TYPEDBINARY";
    default: return "BLOB";
    }
}

} // namespace

const TFieldTypeDefaults& FieldTypeDefaults(TFieldType dataType) {
    // A negative type turns into a very large index, so the one comparison below catches both
    // ends. Such a type gets the ftUnknown row, whose storage kind is Empty, and thus counts as
    // unsupported.
    const auto index = static_cast<std::size_t>(dataType);
    return index < kDefaults.size() ? kDefaults[index] : kDefaults[0];
}

// This has to agree with CreateField: a type that gains a storage kind in kDefaults needs a case
// there too, or it is reported as supported and then refused.
bool IsSupportedFieldType(TFieldType dataType) { return FieldTypeDefaults(dataType).Storage != VarType::Empty; }

// The caller owns the new field. The index is the column under which the field later asks the
// dataset for its value, so it must match the position in the row.
std::unique_ptr<TField> CreateField(TDataSet* dataSet, const TFieldDef& def, int index) {
    switch (def.DataType()) {
    case ftString:
    case ftFixedChar: return std::make_unique<TStringField>(dataSet, def, index);
    case ftWideString:
    case ftFixedWideChar: return std::make_unique<TWideStringField>(dataSet, def, index);
    case ftGuid: return std::make_unique<TGuidField>(dataSet, def, index);
    case ftSmallint: return std::make_unique<TSmallintField>(dataSet, def, index);
    case ftInteger: return std::make_unique<TIntegerField>(dataSet, def, index);
    case ftWord: return std::make_unique<TWordField>(dataSet, def, index);
    case ftAutoInc: return std::make_unique<TAutoIncField>(dataSet, def, index);
    case ftLargeint: return std::make_unique<TLargeintField>(dataSet, def, index);
    case ftFloat: return std::make_unique<TFloatField>(dataSet, def, index);
    case ftCurrency: return std::make_unique<TCurrencyField>(dataSet, def, index);
    case ftBCD: return std::make_unique<TBCDField>(dataSet, def, index);
    case ftFMTBcd: return std::make_unique<TFMTBCDField>(dataSet, def, index);
    case ftBoolean: return std::make_unique<TBooleanField>(dataSet, def, index);
    case ftDate: return std::make_unique<TDateField>(dataSet, def, index);
    case ftTime: return std::make_unique<TTimeField>(dataSet, def, index);
    case ftDateTime: return std::make_unique<TDateTimeField>(dataSet, def, index);
    case ftTimeStamp:
    case ftOraTimeStamp: return std::make_unique<TSQLTimeStampField>(dataSet, def, index);
    case ftBytes: return std::make_unique<TBytesField>(dataSet, def, index);
    case ftVarBytes: return std::make_unique<TVarBytesField>(dataSet, def, index);
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return std::make_unique<TMemoField>(dataSet, def, index);
    case ftWideMemo: return std::make_unique<TWideMemoField>(dataSet, def, index);
    case ftGraphic: return std::make_unique<TGraphicField>(dataSet, def, index);
    case ftBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: return std::make_unique<TBlobField>(dataSet, def, index);
    // Reached by the types whose storage kind in kDefaults is Empty, such as ftCursor or
    // ftVariant, and by values outside the enum.
    default: throw EDatabaseError(Format("Field '%s' is of an unsupported type", {def.Name()}));
    }
}

// TField

TField::TField(TDataSet* dataSet, const TFieldDef& def, int index)
    : dataSet_(dataSet), fieldName_(def.Name()), dataType_(def.DataType()), size_(def.Size()),
      precision_(def.Precision()), alignment_(FieldTypeDefaults(def.DataType()).Alignment), required_(def.Required()),
      readOnly_(def.ReadOnly()), index_(index) {
    // A size of zero in the definition means not given: an ftString field then gets 20, an ftGuid
    // field 38 and an ftBCD field 4. Where the table has zero too, as for memos, it stays zero.
    if (size_ == 0) size_ = FieldTypeDefaults(dataType_).DefaultSize;
    if (precision_ == 0 && (dataType_ == ftFloat || dataType_ == ftCurrency)) precision_ = kFloatPrecision;
}

TField::~TField() = default;

int TField::DisplayWidth() const {
    // A negative width stands for not set, so a width of 0 set on purpose is kept.
    if (displayWidth_ >= 0) return displayWidth_;
    const TFieldTypeDefaults& defaults = FieldTypeDefaults(dataType_);
    // A text field of size 50 is 50 wide; an integer field takes the fixed 10 whatever its size.
    return defaults.WidthRule == TDisplayWidthRule::Size ? size_ : defaults.DisplayWidth;
}

// Looked up anew on each call and returned by reference, so the field follows the dataset and
// caches nothing.
const velmar::Value& TField::Stored() const { return dataSet_->FieldValue(index_); }

bool TField::IsNull() const { return Stored().IsEmptyOrNull(); }

// True when a value is present that the field class does not count as its own, which AsString and
// DisplayText then show unconverted. A missing value is never of another kind.
bool TField::StoredOfOtherKind() const {
    const velmar::Value& stored = Stored();
    return !stored.IsEmptyOrNull() && !HoldsOwnKind(stored);
}

bool TField::HoldsOwnKind(const velmar::Value& stored) const {
    // Text and byte fields accept every stored kind, since any value can be given as text. For the
    // rest the kind must match the table exactly; the numeric and blob classes override this with
    // rules of their own.
    const VarType storage = FieldTypeDefaults(dataType_).Storage;
    return storage == VarType::String || storage == VarType::Bytes || stored.Type() == storage;
}

// Goes straight to Store, past the DoSetAs checks, so a class that limits its range can still be
// set to null.
void TField::Clear() { Store(velmar::Value::Null()); }

// Every write in this unit ends here. The field passes itself along, so the dataset knows which
// field changes.
void TField::Store(velmar::Value value) { dataSet_->SetFieldValue(*this, std::move(value)); }

std::string TField::TextOf(const velmar::Value& stored, const FormatSettings& fs) const {
    std::string text;
    GetAsString(stored, fs, text);
    return text;
}

void TField::AccessError(const char* typeName) const {
    throw EDatabaseError(Format("Cannot access field '%s' as type %s", {fieldName_, typeName}));
}

std::string TField::AsString() const { return AsString(DefaultFormatSettings()); }

std::string TField::AsString(const FormatSettings& fs) const {
    std::string text;
    AsString(text, fs);
    return text;
}

// Takes one of three routes: a missing value empties the text, a value of a foreign kind is given
// as it is, and the rest goes through the class's own conversion. An integer field over the stored
// text "abc" therefore reads "abc" instead of failing. The text is always replaced, so a caller
// may reuse one string for many rows.
void TField::AsString(std::string& text, const FormatSettings& fs) const {
    const velmar::Value& stored = Stored();
    if (stored.IsEmptyOrNull())
        text.clear();
    else if (!HoldsOwnKind(stored))
        StoredText(stored, fs, text);
    else
        GetAsString(stored, fs, text);
}

// A missing value reads as 0 here and as the matching zero, false or empty value in the getters
// below, so IsNull is needed to tell it from a stored zero. Unlike AsString, these getters do not
// ask HoldsOwnKind: a foreign value goes to the class's conversion.
std::int32_t TField::AsInteger() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? 0 : GetAsInteger(stored);
}

std::int64_t TField::AsLargeInt() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? 0 : GetAsLargeInt(stored);
}

double TField::AsFloat() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? 0.0 : GetAsFloat(stored);
}

Currency TField::AsCurrency() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? Currency{} : GetAsCurrency(stored);
}

bool TField::AsBoolean() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? false : GetAsBoolean(stored);
}

TDateTime TField::AsDateTime() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? 0.0 : GetAsDateTime(stored);
}

std::string TField::AsBytes() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? std::string() : GetAsBytes(stored);
}

// Empty and Null both come back as Null, so a caller has one missing value to test for.
velmar::Value TField::Value() const {
    const velmar::Value& stored = Stored();
    return stored.IsEmptyOrNull() ? velmar::Value::Null() : stored;
}

std::string TField::DisplayText() const { return DisplayText(DefaultFormatSettings()); }

// Follows the same three routes as AsString, but a missing value gets the text of
// GetNullDisplayText, and the class may apply its display format.
std::string TField::DisplayText(const FormatSettings& fs) const {
    const velmar::Value& stored = Stored();
    if (stored.IsEmptyOrNull()) return GetNullDisplayText();
    if (!HoldsOwnKind(stored)) {
        std::string text;
        StoredText(stored, fs, text);
        return text;
    }
    return GetDisplayText(stored, fs);
}

// The setters only pass the value on; length, range and text rules live in the DoSetAs overrides
// of each class.
void TField::SetAsString(const std::string& value) { DoSetAsString(value); }
void TField::SetAsInteger(std::int32_t value) { DoSetAsInteger(value); }
void TField::SetAsLargeInt(std::int64_t value) { DoSetAsLargeInt(value); }
void TField::SetAsFloat(double value) { DoSetAsFloat(value); }
void TField::SetAsCurrency(Currency value) { DoSetAsCurrency(value); }
void TField::SetAsBoolean(bool value) { DoSetAsBoolean(value); }
void TField::SetAsDateTime(TDateTime value) { DoSetAsDateTime(value); }
void TField::SetAsBytes(const std::string& bytes) { DoSetAsBytes(bytes); }

// The kind of the variant picks the setter and the field class then converts. The text "12" given
// to an integer field goes through SetAsString and is parsed and range-checked like typed text.
// Both missing kinds clear the field.
void TField::SetValue(const velmar::Value& value) {
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null: Clear(); break;
    case VarType::Boolean: SetAsBoolean(value.AsBoolean()); break;
    case VarType::Integer: SetAsInteger(value.AsInteger()); break;
    case VarType::LargeInt: SetAsLargeInt(value.AsLargeInt()); break;
    case VarType::Float: SetAsFloat(value.AsFloat()); break;
    case VarType::Currency: SetAsCurrency(value.AsCurrency()); break;
    case VarType::DateTime: SetAsDateTime(value.AsDateTime()); break;
    case VarType::String: SetAsString(value.AsString()); break;
    case VarType::Bytes: SetAsBytes(value.AsBytes()); break;
    }
}

// The base versions refuse the access, so a field class offers just the conversions it overrides.
// AccessError always throws, which is why functions with a result can have it as their whole body.
void TField::GetAsString(const velmar::Value&, const FormatSettings&, std::string&) const { AccessError("String"); }
std::int32_t TField::GetAsInteger(const velmar::Value&) const { AccessError("Integer"); }
std::int64_t TField::GetAsLargeInt(const velmar::Value&) const { AccessError("LargeInt"); }
double TField::GetAsFloat(const velmar::Value&) const { AccessError("Float"); }
Currency TField::GetAsCurrency(const velmar::Value&) const { AccessError("Currency"); }
bool TField::GetAsBoolean(const velmar::Value&) const { AccessError("Boolean"); }
TDateTime TField::GetAsDateTime(const velmar::Value&) const { AccessError("DateTime"); }
// Does not refuse like the getters above: the bytes default to the field's text, written with the
// default settings rather than the caller's.
std::string TField::GetAsBytes(const velmar::Value& stored) const { return TextOf(stored, DefaultFormatSettings()); }
std::string TField::GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const {
    return TextOf(stored, fs);
}

void TField::DoSetAsString(const std::string&) { AccessError("String"); }
void TField::DoSetAsInteger(std::int32_t) { AccessError("Integer"); }
void TField::DoSetAsLargeInt(std::int64_t) { AccessError("LargeInt"); }
void TField::DoSetAsFloat(double) { AccessError("Float"); }
void TField::DoSetAsCurrency(Currency) { AccessError("Currency"); }
void TField::DoSetAsBoolean(bool) { AccessError("Boolean"); }
void TField::DoSetAsDateTime(TDateTime) { AccessError("DateTime"); }
// The counterpart of GetAsBytes: bytes are taken as text, so a class that accepts text accepts
// these as well.
void TField::DoSetAsBytes(const std::string& value) { DoSetAsString(value); }

// TStringField

void TStringField::GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const {
    StoredText(stored, fs, text);
}
std::int32_t TStringField::GetAsInteger(const velmar::Value& stored) const { return StrToInt(stored.AsString()); }
std::int64_t TStringField::GetAsLargeInt(const velmar::Value& stored) const { return StrToInt64(stored.AsString()); }
double TStringField::GetAsFloat(const velmar::Value& stored) const { return StrToFloat(stored.AsString()); }
Currency TStringField::GetAsCurrency(const velmar::Value& stored) const {
    return Currency::FromDouble(StrToFloat(stored.AsString()));
}
bool TStringField::GetAsBoolean(const velmar::Value& stored) const {
    const std::string text = stored.AsString();
    // Only the first character counts: "Yes" and "t" are true, while "1", "on", " true" with its
    // leading blank and the empty text are false.
    return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}
TDateTime TStringField::GetAsDateTime(const velmar::Value& stored) const { return StrToDateTime(stored.AsString()); }
std::string TStringField::GetAsBytes(const velmar::Value& stored) const { return stored.AsString(); }

// Text longer than the field is cut without an error, counted in characters and not bytes. The
// other setters of this class come through here, so the text they make obeys the same limit.
void TStringField::DoSetAsString(const std::string& value) { Store(CutToCharacters(value, Size())); }
void TStringField::DoSetAsInteger(std::int32_t value) { DoSetAsString(IntToStr(value)); }
void TStringField::DoSetAsLargeInt(std::int64_t value) { DoSetAsString(IntToStr(value)); }
void TStringField::DoSetAsFloat(double value) { DoSetAsString(FloatToStr(value)); }
void TStringField::DoSetAsCurrency(Currency value) { DoSetAsString(CurrToStr(value)); }
// GetAsBoolean looks at the first letter, so these two words read back as the value they were
// written from.
void TStringField::DoSetAsBoolean(bool value) { DoSetAsString(value ? "True" : "False"); }
void TStringField::DoSetAsDateTime(TDateTime value) { DoSetAsString(DateTimeToStr(value)); }
void TStringField::DoSetAsBytes(const std::string& value) { DoSetAsString(value); }

// TNumericField

std::string TNumericField::GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const {
    // A display format is applied to the value as a double, whatever kind is stored. Without one
    // the display text equals the plain text.
    if (!displayFormat_.empty()) return FormatFloat(displayFormat_, GetAsFloat(stored), fs);
    return TextOf(stored, fs);
}

void TNumericField::DoSetAsString(const std::string& value) {
    // Empty text means no value: it clears the field and never reaches the parser in SetFromText.
    if (value.empty())
        Clear();
    else
        SetFromText(value);
}

void TNumericField::DoSetAsCurrency(Currency value) { DoSetAsFloat(value.ToDouble()); }

// TIntegerField

void TIntegerField::GetAsString(const velmar::Value& stored, const FormatSettings&, std::string& text) const {
    // Reads the wide value because HoldsOwnKind also admits a stored LargeInt.
    IntegerText(stored.AsLargeInt(), text);
}
std::int32_t TIntegerField::GetAsInteger(const velmar::Value& stored) const { return stored.AsInteger(); }
std::int64_t TIntegerField::GetAsLargeInt(const velmar::Value& stored) const { return stored.AsInteger(); }
double TIntegerField::GetAsFloat(const velmar::Value& stored) const { return stored.AsInteger(); }
Currency TIntegerField::GetAsCurrency(const velmar::Value& stored) const {
    // A Currency counts ten-thousandths, so 7 becomes 70000. The value is widened before the
    // multiplication, which in 32 bits would overflow from 214749 on.
    return Currency{static_cast<std::int64_t>(stored.AsInteger()) * 10000};
}
void TIntegerField::SetFromText(const std::string& text) { DoSetAsLargeInt(StrToInt64(text)); }
void TIntegerField::DoSetAsInteger(std::int32_t value) { DoSetAsLargeInt(value); }
// Rounds first and checks the field's range afterwards, so a value is judged by the integer that
// would be stored.
void TIntegerField::DoSetAsFloat(double value) { DoSetAsLargeInt(RoundToInt64(value)); }
void TIntegerField::DoSetAsLargeInt(std::int64_t value) {
    // The other setters of this class lead here, so this is the one place where the range is
    // enforced. The cast below keeps the value as long as MinValue and MaxValue lie within 32
    // bits.
    if (value < MinValue() || value > MaxValue())
        throw EDatabaseError(Format("%d is not a valid value for field '%s'. The allowed range is %d to %d",
                                    {value, FieldName(), MinValue(), MaxValue()}));
    Store(static_cast<std::int32_t>(value));
}
// Either integer width counts as the field's own, though the table names only Integer. Without
// this a stored LargeInt would be treated as a foreign value.
bool TIntegerField::HoldsOwnKind(const velmar::Value& stored) const {
    return stored.Type() == VarType::Integer || stored.Type() == VarType::LargeInt;
}
std::int64_t TIntegerField::MinValue() const { return std::numeric_limits<std::int32_t>::min(); }
std::int64_t TIntegerField::MaxValue() const { return std::numeric_limits<std::int32_t>::max(); }

// TLargeintField

void TLargeintField::GetAsString(const velmar::Value& stored, const FormatSettings&, std::string& text) const {
    IntegerText(stored.AsLargeInt(), text);
}
// Raises "Integer overflow" for a value such as 3000000000 that does not fit in 32 bits.
std::int32_t TLargeintField::GetAsInteger(const velmar::Value& stored) const {
    return NarrowToInt32(stored.AsLargeInt());
}
std::int64_t TLargeintField::GetAsLargeInt(const velmar::Value& stored) const { return stored.AsLargeInt(); }
double TLargeintField::GetAsFloat(const velmar::Value& stored) const {
    return static_cast<double>(stored.AsLargeInt());
}
Currency TLargeintField::GetAsCurrency(const velmar::Value& stored) const {
    return Currency::FromDouble(static_cast<double>(stored.AsLargeInt()));
}
// A driver may deliver a small number in the narrower kind; it is still the field's own value.
bool TLargeintField::HoldsOwnKind(const velmar::Value& stored) const {
    return stored.Type() == VarType::Integer || stored.Type() == VarType::LargeInt;
}
void TLargeintField::SetFromText(const std::string& text) { DoSetAsLargeInt(StrToInt64(text)); }
void TLargeintField::DoSetAsInteger(std::int32_t value) { Store(static_cast<std::int64_t>(value)); }
// Any 64-bit value is valid, so there is no range check as in TIntegerField; only the setter for
// doubles can raise for size.
void TLargeintField::DoSetAsLargeInt(std::int64_t value) { Store(value); }
void TLargeintField::DoSetAsFloat(double value) { Store(RoundToInt64(value)); }

// TFloatField

// A float field holds what its driver reads: a double, money as a currency with every digit of it, or the
// exact text of a decimal that neither holds; each keeps all its digits in its text.
void TFloatField::GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const {
    if (stored.Type() == velmar::VarType::String)
        text = stored.AsString();
    else if (stored.Type() == velmar::VarType::Currency)
        text = CurrToStr(stored.AsCurrency(), fs);
    else
        GeneralFloatText(stored.AsFloat(), Precision(), fs, text);
}
std::int32_t TFloatField::GetAsInteger(const velmar::Value& stored) const { return RoundToInt32(stored.AsFloat()); }
std::int64_t TFloatField::GetAsLargeInt(const velmar::Value& stored) const { return RoundToInt64(stored.AsFloat()); }
double TFloatField::GetAsFloat(const velmar::Value& stored) const { return stored.AsFloat(); }
velmar::Currency TFloatField::GetAsCurrency(const velmar::Value& stored) const {
    // Stored money is handed back as it is, without a detour through a double.
    if (stored.Type() == velmar::VarType::Currency) return stored.AsCurrency();
    return velmar::Currency::FromDouble(stored.AsFloat());
}
std::string TFloatField::GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const {
    // An exact decimal text is shown whole, before any format is considered, since formatting
    // would turn it into a double and could lose digits.
    if (stored.Type() == velmar::VarType::String) return stored.AsString();
    // An explicit display format wins over the currency form.
    if (DisplayFormat().empty() && currency_) return CurrencyText(stored.AsFloat(), fs);
    return TNumericField::GetDisplayText(stored, fs);
}
bool TFloatField::HoldsOwnKind(const velmar::Value& stored) const {
    // Text belongs to the field only when it is a decimal number. Other text in the column, such
    // as "n/a", counts as foreign, and AsString and DisplayText show it unconverted.
    return stored.Type() == VarType::String ? IsDecimalText(stored.Text()) : stored.IsNumeric();
}
void TFloatField::SetFromText(const std::string& text) { DoSetAsFloat(StrToFloat(text)); }
void TFloatField::DoSetAsInteger(std::int32_t value) { Store(static_cast<double>(value)); }
void TFloatField::DoSetAsLargeInt(std::int64_t value) { Store(static_cast<double>(value)); }
void TFloatField::DoSetAsFloat(double value) { Store(value); }

TCurrencyField::TCurrencyField(TDataSet* dataSet, const TFieldDef& def, int index) : TFloatField(dataSet, def, index) {
    // Values are stored and converted exactly as in TFloatField; just this setting makes the
    // difference.
    SetCurrency(true);
}

// TBCDField

// A driver whose decimals are floats (SQLite's) hands on a value past the currency range as the float it is,
// which the field gives back as that float rather than failing to make a currency of it, and an integer with
// more digits than a float keeps as its decimal text, which the field gives back whole.
void TBCDField::GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const {
    if (stored.Type() == velmar::VarType::String)
        text = stored.AsString();
    else if (stored.Type() == velmar::VarType::Float)
        text = FloatToStr(stored.AsFloat(), fs);
    else
        text = CurrToStr(stored.AsCurrency(), fs);
}
// Goes through GetAsFloat so that money, float and decimal text share one path. A tie rounds to
// the even neighbour: 2.5 reads as 2.
std::int32_t TBCDField::GetAsInteger(const velmar::Value& stored) const { return RoundToInt32(GetAsFloat(stored)); }
std::int64_t TBCDField::GetAsLargeInt(const velmar::Value& stored) const { return RoundToInt64(GetAsFloat(stored)); }
double TBCDField::GetAsFloat(const velmar::Value& stored) const {
    // Money is converted by its own method; a stored float or decimal text is read by the variant.
    return stored.Type() == velmar::VarType::Currency ? stored.AsCurrency().ToDouble() : stored.AsFloat();
}
velmar::Currency TBCDField::GetAsCurrency(const velmar::Value& stored) const { return stored.AsCurrency(); }
std::string TBCDField::GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const {
    // As in TFloatField, exact text comes before any formatting.
    if (stored.Type() == velmar::VarType::String) return stored.AsString();
    if (DisplayFormat().empty() && currency_) return CurrencyText(GetAsFloat(stored), fs);
    return TNumericField::GetDisplayText(stored, fs);
}
bool TBCDField::HoldsOwnKind(const velmar::Value& stored) const {
    // Float and decimal text are admitted beside Currency, which is why the getters above must
    // tell the kinds apart. A stored integer is not admitted and is shown by its own text.
    if (stored.Type() == VarType::String) return IsDecimalText(stored.Text());
    return stored.Type() == VarType::Currency || stored.Type() == VarType::Float;
}
void TBCDField::SetFromText(const std::string& text) { DoSetAsFloat(StrToFloat(text)); }
void TBCDField::DoSetAsInteger(std::int32_t value) {
    // Builds the amount in ten-thousandths directly: 7 is stored as 70000. Widened first, every
    // 32-bit value fits.
    Store(velmar::Currency{static_cast<std::int64_t>(value) * 10000});
}
void TBCDField::DoSetAsLargeInt(std::int64_t value) { Store(velmar::Currency::FromDouble(static_cast<double>(value))); }
// A Currency counts ten-thousandths, so at most four decimals of the value are kept.
void TBCDField::DoSetAsFloat(double value) { Store(velmar::Currency::FromDouble(value)); }
// Stores the amount unchanged, where the TNumericField version would send it through a double.
void TBCDField::DoSetAsCurrency(velmar::Currency value) { Store(value); }

// TBooleanField

void TBooleanField::GetAsString(const velmar::Value& stored, const FormatSettings&, std::string& text) const {
    text = stored.AsBoolean() ? "True" : "False";
}
bool TBooleanField::GetAsBoolean(const velmar::Value& stored) const { return stored.AsBoolean(); }
void TBooleanField::DoSetAsString(const std::string& value) {
    // Must come first: the empty text is a prefix of every word and would otherwise be stored as
    // true.
    if (value.empty()) {
        Clear();
        return;
    }
    const std::string upper = UpperCase(value);
    // Any beginning of the word is accepted, in any case: "t", "Tr" and "TRUE" are true and "f" is
    // false. "yes", "1" and "truex" match neither word and raise.
    if (std::string("TRUE").starts_with(upper))
        Store(true);
    else if (std::string("FALSE").starts_with(upper))
        Store(false);
    else
        throw EConvertError(Format("'%s' is not a valid boolean value", {value}));
}
void TBooleanField::DoSetAsBoolean(bool value) { Store(value); }

// TDateTimeField

void TDateTimeField::GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const {
    // The false argument leaves the display format out, so changing how a column looks does not
    // change its AsString text.
    FormatDateTime(TextPattern(fs, false), stored.AsDateTime(), fs, text);
}
std::string TDateTimeField::TextPattern(const FormatSettings& fs, bool display) const {
    // The display format applies only when asked for and set; otherwise the class's default format
    // is used, which the date and time classes override.
    return display && !displayFormat_.empty() ? displayFormat_ : DefaultFormat(fs);
}
// A TDateTime is a number of days with the time of day as its fraction, so it serves as the float
// value unchanged.
double TDateTimeField::GetAsFloat(const velmar::Value& stored) const { return stored.AsDateTime(); }
TDateTime TDateTimeField::GetAsDateTime(const velmar::Value& stored) const { return stored.AsDateTime(); }
std::string TDateTimeField::GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const {
    return FormatDateTime(TextPattern(fs, true), stored.AsDateTime(), fs);
}
void TDateTimeField::DoSetAsString(const std::string& value) {
    if (value.empty())
        Clear();
    else
        DoSetAsDateTime(ParseText(value));
}
void TDateTimeField::DoSetAsFloat(double value) { DoSetAsDateTime(value); }
// The text and float setters also end here, so Normalize sees every value set through them before
// it is stored.
void TDateTimeField::DoSetAsDateTime(TDateTime value) { Store(velmar::Value::FromDateTime(Normalize(value))); }
std::string TDateTimeField::DefaultFormat(const FormatSettings&) const { return "c"; }
TDateTime TDateTimeField::ParseText(const std::string& text) const { return StrToDateTime(text); }

std::string TDateField::DefaultFormat(const FormatSettings& fs) const { return fs.ShortDateFormat; }
TDateTime TDateField::ParseText(const std::string& text) const { return StrToDate(text); }
// Drops the time of day: 45000.75 is stored as 45000.
TDateTime TDateField::Normalize(TDateTime value) const { return std::trunc(value); }

std::string TTimeField::DefaultFormat(const FormatSettings& fs) const { return fs.LongTimeFormat; }
TDateTime TTimeField::ParseText(const std::string& text) const { return StrToTime(text); }
// Keeps only the time of day: 45000.75 gives 0.75. For days before the epoch the fraction counts
// away from zero, so -1.25 means a time of 0.25 and the sign is removed.
TDateTime TTimeField::Normalize(TDateTime value) const { return std::fabs(value - std::trunc(value)); }

// TBinaryField

void TBinaryField::GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const {
    StoredText(stored, fs, text);
}
std::string TBinaryField::GetAsBytes(const velmar::Value& stored) const { return stored.AsBytes(); }
void TBinaryField::DoSetAsString(const std::string& value) { DoSetAsBytes(value); }
// Stored as bytes without regard to the field's size: nothing is cut or padded here, unlike in
// TStringField.
void TBinaryField::DoSetAsBytes(const std::string& value) { Store(velmar::Value::FromBytes(value)); }

// TBlobField

void TBlobField::GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const {
    StoredText(stored, fs, text);
}
std::string TBlobField::GetAsBytes(const velmar::Value& stored) const { return stored.AsBytes(); }
std::string TBlobField::GetDisplayText(const velmar::Value&, const FormatSettings&) const {
    // The content itself is not displayed, only its kind: a filled memo shows "(MEMO)", and
    // GetNullDisplayText gives "(memo)" for a missing one, so the case of the letters tells them
    // apart.
    return "(" + BlobKindName(DataType()) + ")";
}
bool TBlobField::HoldsOwnKind(const velmar::Value& stored) const {
    // Memo types are stored as text and admit any kind; the others admit bytes only. Text found in
    // a plain blob column is therefore foreign, and DisplayText shows it in place of "(BLOB)".
    return FieldTypeDefaults(DataType()).Storage == VarType::String || stored.Type() == VarType::Bytes;
}
std::string TBlobField::GetNullDisplayText() const { return "(" + LowerCase(BlobKindName(DataType())) + ")"; }
void TBlobField::DoSetAsString(const std::string& value) {
    // The storage column of kDefaults decides the stored kind: an ftMemo value is kept as text, an
    // ftGraphic value as bytes.
    if (FieldTypeDefaults(DataType()).Storage == VarType::String)
        Store(value);
    else
        Store(velmar::Value::FromBytes(value));
}
void TBlobField::DoSetAsBytes(const std::string& value) { DoSetAsString(value); }

// TFields

TField* TFields::Fields(int index) const {
    if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
    // The list keeps ownership; the pointer is valid only as long as the list holds the field.
    return items_[static_cast<std::size_t>(index)].get();
}

TField* TFields::FindField(const std::string& name) const {
    // Searches in field order, so of several matching names the first wins. Each call walks the
    // list; a loop over many rows does better to look a field up once.
    for (const auto& field : items_) {
        if (AnsiSameText(field->FieldName(), name)) return field.get();
    }
    return nullptr;
}

// For fields that must exist: it raises where FindField answers nullptr, so the result can be used
// without a test.
TField* TFields::FieldByName(const std::string& name) const {
    TField* field = FindField(name);
    if (field == nullptr) throw EDatabaseError(Format("Field '%s' not found", {name}));
    return field;
}

} // namespace velmar

#pragma once

#include "data/FieldType.h"
#include "rtl/FormatSettings.h"
#include "rtl/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TDataSet;
class TFieldDef;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// How a field class sizes its default display width.
enum class TDisplayWidthRule {
    Fixed, // the table's width
    Size // the field's Size (characters of a string field)
};

// The class library's defaults per field type, in one place: the field class made for the type, the
// default display width and alignment, the kind of value the field holds and the default Size.
struct TFieldTypeDefaults {
    TFieldType DataType;
    const char* ClassName;
    TDisplayWidthRule WidthRule;
    int DisplayWidth; // used with TDisplayWidthRule::Fixed
    TAlignment Alignment;
    VarType Storage; // VarType::Empty for types that have no field class
    int DefaultSize; // Size given to a definition of size 0
};

// The defaults of a field type; types without a field class answer the ftUnknown row.
const TFieldTypeDefaults& FieldTypeDefaults(TFieldType dataType);
// Whether a field class exists for the type.
bool IsSupportedFieldType(TFieldType dataType);

// One column of a dataset, reading and writing the dataset's current row. Fields are made by the
// dataset when it opens (one per field definition) and destroyed when it closes.
//
// Reading a NULL value gives the type's zero: "" , 0, 0.0, False, date 0, no bytes. Writing needs the
// dataset in edit or insert mode. Conversions that the class does not offer raise EDatabaseError
// "Cannot access field '%s' as type %s"; texts that are not numbers or dates raise the runtime's
// EConvertError.
class TField {
public:
    virtual ~TField();
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const char* ClassName() const { return FieldTypeDefaults(dataType_).ClassName; }
    const std::string& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return dataType_; }
    int Size() const { return size_; }
    int Precision() const { return precision_; }
    void SetPrecision(int precision) { precision_ = precision; }
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { displayWidth_ = width; }
    // The field name until a label is set.
    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Position in the dataset's field list.
    int Index() const { return index_; }
    TDataSet* DataSet() const { return dataSet_; }

    bool IsNull() const;
    void Clear(); // sets NULL

    // The texts below use the process-wide format settings unless settings are given.
    std::string AsString() const;
    std::string AsString(const FormatSettings& fs) const;
    // AsString written into text, reusing its buffer (the export writes every cell's text this way).
    void AsString(std::string& text, const FormatSettings& fs) const;
    void SetAsString(const std::string& value);
    std::int32_t AsInteger() const;
    void SetAsInteger(std::int32_t value);
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t value);
    double AsFloat() const;
    void SetAsFloat(double value);
    Currency AsCurrency() const;
    void SetAsCurrency(Currency value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value);
    // The raw bytes of a binary or blob field; the text of any other field.
    std::string AsBytes() const;
    void SetAsBytes(const std::string& bytes);

    // The stored value: Null, or the value in the field's storage type (see TFieldTypeDefaults).
    velmar::Value Value() const;
    // Assigns by the variant's own type: Null and Empty clear, strings go through SetAsString, numbers,
    // dates and Booleans through the matching setter.
    void SetValue(const velmar::Value& value);
    // The stored value in place, without a copy (Empty or Null for NULL); valid until the row changes.
    const velmar::Value& Stored() const;
    // Whether the stored value is no value of the field's kind: a driver hands on what the database stores
    // when the column's declared type does not describe it (SQLite keeps any value in any column, a server's
    // duration or zero date is no time of day or date). AsString and DisplayText then give the stored
    // value's own text, and the typed readers are not to be asked.
    bool StoredOfOtherKind() const;

    // The text a grid shows: the display format where one is set, else the type's display rendering.
    std::string DisplayText() const;
    std::string DisplayText(const FormatSettings& fs) const;

    TField(TDataSet* dataSet, const TFieldDef& def, int index);

protected:
    // Reading a non-null stored value; the defaults raise the access error. The text replaces what text held.
    virtual void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const;
    virtual std::int32_t GetAsInteger(const velmar::Value& stored) const;
    virtual std::int64_t GetAsLargeInt(const velmar::Value& stored) const;
    virtual double GetAsFloat(const velmar::Value& stored) const;
    virtual Currency GetAsCurrency(const velmar::Value& stored) const;
    virtual bool GetAsBoolean(const velmar::Value& stored) const;
    virtual TDateTime GetAsDateTime(const velmar::Value& stored) const;
    virtual std::string GetAsBytes(const velmar::Value& stored) const;
    virtual std::string GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const;
    virtual std::string GetNullDisplayText() const { return {}; }
    // Whether a non-null stored value is a value of the field's kind; by default any value of a text or bytes
    // field, which takes every value's text, and a value of its storage type in any other field.
    virtual bool HoldsOwnKind(const velmar::Value& stored) const;

    // Writing: each converts to the storage type and calls Store; the defaults raise the access error.
    virtual void DoSetAsString(const std::string& value);
    virtual void DoSetAsInteger(std::int32_t value);
    virtual void DoSetAsLargeInt(std::int64_t value);
    virtual void DoSetAsFloat(double value);
    virtual void DoSetAsCurrency(Currency value);
    virtual void DoSetAsBoolean(bool value);
    virtual void DoSetAsDateTime(TDateTime value);
    virtual void DoSetAsBytes(const std::string& value);

    [[noreturn]] void AccessError(const char* typeName) const;
    // GetAsString's text as a string of its own.
    std::string TextOf(const velmar::Value& stored, const FormatSettings& fs) const;
    void Store(velmar::Value value);

private:
    TDataSet* dataSet_;
    std::string fieldName_;
    TFieldType dataType_;
    int size_;
    int precision_;
    int displayWidth_ = -1; // -1: the class default
    std::string displayLabel_;
    TAlignment alignment_;
    bool visible_ = true;
    bool required_;
    bool readOnly_;
    int index_;
};

// Makes the field class of the definition's type. EDatabaseError "Field '%s' is of an unsupported type"
// for a type that has no field class.
std::unique_ptr<TField> CreateField(TDataSet* dataSet, const TFieldDef& def, int index);

class TStringField : public TField {
public:
    using TField::TField;

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    std::int32_t GetAsInteger(const velmar::Value& stored) const override;
    std::int64_t GetAsLargeInt(const velmar::Value& stored) const override;
    double GetAsFloat(const velmar::Value& stored) const override;
    Currency GetAsCurrency(const velmar::Value& stored) const override;
    bool GetAsBoolean(const velmar::Value& stored) const override;
    TDateTime GetAsDateTime(const velmar::Value& stored) const override;
    std::string GetAsBytes(const velmar::Value& stored) const override;
    // Longer texts are cut to Size characters.
    void DoSetAsString(const std::string& value) override;
    void DoSetAsInteger(std::int32_t value) override;
    void DoSetAsLargeInt(std::int64_t value) override;
    void DoSetAsFloat(double value) override;
    void DoSetAsCurrency(Currency value) override;
    void DoSetAsBoolean(bool value) override;
    void DoSetAsDateTime(TDateTime value) override;
    void DoSetAsBytes(const std::string& value) override;
};

class TWideStringField : public TStringField {
public:
    using TStringField::TStringField;
};

class TGuidField : public TStringField {
public:
    using TStringField::TStringField;
};

// Numbers: right-aligned, with an optional FormatFloat pattern for the display text.
class TNumericField : public TField {
public:
    using TField::TField;
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }

protected:
    std::string GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const override;
    // An empty text sets NULL.
    void DoSetAsString(const std::string& value) override;
    void DoSetAsCurrency(Currency value) override;
    virtual void SetFromText(const std::string& text) = 0;

private:
    std::string displayFormat_;
};

// Whole numbers held as a 32-bit integer; Smallint, Word and AutoInc narrow the allowed range.
class TIntegerField : public TNumericField {
public:
    using TNumericField::TNumericField;

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    std::int32_t GetAsInteger(const velmar::Value& stored) const override;
    std::int64_t GetAsLargeInt(const velmar::Value& stored) const override;
    double GetAsFloat(const velmar::Value& stored) const override;
    Currency GetAsCurrency(const velmar::Value& stored) const override;
    // A whole number of either width.
    bool HoldsOwnKind(const velmar::Value& stored) const override;
    void SetFromText(const std::string& text) override;
    void DoSetAsInteger(std::int32_t value) override;
    // Out of range: EDatabaseError "%d is not a valid value for field '%s'. The allowed range is %d to %d".
    void DoSetAsLargeInt(std::int64_t value) override;
    void DoSetAsFloat(double value) override;
    virtual std::int64_t MinValue() const;
    virtual std::int64_t MaxValue() const;
};

class TSmallintField : public TIntegerField {
public:
    using TIntegerField::TIntegerField;

protected:
    std::int64_t MinValue() const override { return -32768; }
    std::int64_t MaxValue() const override { return 32767; }
};

class TWordField : public TIntegerField {
public:
    using TIntegerField::TIntegerField;

protected:
    std::int64_t MinValue() const override { return 0; }
    std::int64_t MaxValue() const override { return 65535; }
};

class TAutoIncField : public TIntegerField {
public:
    using TIntegerField::TIntegerField;
};

class TLargeintField : public TNumericField {
public:
    using TNumericField::TNumericField;

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    std::int32_t GetAsInteger(const velmar::Value& stored) const override;
    std::int64_t GetAsLargeInt(const velmar::Value& stored) const override;
    double GetAsFloat(const velmar::Value& stored) const override;
    Currency GetAsCurrency(const velmar::Value& stored) const override;
    // A whole number of either width.
    bool HoldsOwnKind(const velmar::Value& stored) const override;
    void SetFromText(const std::string& text) override;
    void DoSetAsInteger(std::int32_t value) override;
    void DoSetAsLargeInt(std::int64_t value) override;
    void DoSetAsFloat(double value) override;
};

// Floating-point numbers. AsString and DisplayText give Precision significant digits (15 by default,
// FloatToStr's form); with Currency set the display text is a money amount of the format settings.
class TFloatField : public TNumericField {
public:
    using TNumericField::TNumericField;
    bool Currency() const { return currency_; }
    void SetCurrency(bool currency) { currency_ = currency; }

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    std::int32_t GetAsInteger(const velmar::Value& stored) const override;
    std::int64_t GetAsLargeInt(const velmar::Value& stored) const override;
    double GetAsFloat(const velmar::Value& stored) const override;
    velmar::Currency GetAsCurrency(const velmar::Value& stored) const override;
    std::string GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const override;
    // A double, money or the decimal text of a number a double would round.
    bool HoldsOwnKind(const velmar::Value& stored) const override;
    void SetFromText(const std::string& text) override;
    void DoSetAsInteger(std::int32_t value) override;
    void DoSetAsLargeInt(std::int64_t value) override;
    void DoSetAsFloat(double value) override;

private:
    bool currency_ = false;
};

class TCurrencyField : public TFloatField {
public:
    TCurrencyField(TDataSet* dataSet, const TFieldDef& def, int index);
};

// Fixed-point decimals held as Currency (four decimals).
class TBCDField : public TNumericField {
public:
    using TNumericField::TNumericField;
    bool Currency() const { return currency_; }
    void SetCurrency(bool currency) { currency_ = currency; }

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    std::int32_t GetAsInteger(const velmar::Value& stored) const override;
    std::int64_t GetAsLargeInt(const velmar::Value& stored) const override;
    double GetAsFloat(const velmar::Value& stored) const override;
    velmar::Currency GetAsCurrency(const velmar::Value& stored) const override;
    std::string GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const override;
    // Money, the double of a decimal past the currency range, or the decimal text of a number a double would
    // round.
    bool HoldsOwnKind(const velmar::Value& stored) const override;
    void SetFromText(const std::string& text) override;
    void DoSetAsInteger(std::int32_t value) override;
    void DoSetAsLargeInt(std::int64_t value) override;
    void DoSetAsFloat(double value) override;
    void DoSetAsCurrency(velmar::Currency value) override;

private:
    bool currency_ = false;
};

// Decimals of any precision, held as a double; a driver hands on a value with more digits than a double
// keeps as its decimal text, which the field gives back whole.
class TFMTBCDField : public TFloatField {
public:
    using TFloatField::TFloatField;
};

class TBooleanField : public TField {
public:
    using TField::TField;

protected:
    // "True" / "False"
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    bool GetAsBoolean(const velmar::Value& stored) const override;
    // "" sets NULL; a beginning of "True" or "False" (any case) sets the value; else EConvertError
    // "'%s' is not a valid boolean value".
    void DoSetAsString(const std::string& value) override;
    void DoSetAsBoolean(bool value) override;
};

// Dates and times, AsString through FormatDateTime: the short date format for a date field, the long
// time format for a time field, "c" for a date-time field; DisplayFormat replaces it in the display text.
class TDateTimeField : public TField {
public:
    using TField::TField;
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(std::string format) { displayFormat_ = std::move(format); }
    // The pattern AsString formats the value with, or DisplayText where display.
    std::string TextPattern(const FormatSettings& fs, bool display) const;

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    double GetAsFloat(const velmar::Value& stored) const override;
    TDateTime GetAsDateTime(const velmar::Value& stored) const override;
    std::string GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const override;
    void DoSetAsString(const std::string& value) override;
    void DoSetAsFloat(double value) override;
    void DoSetAsDateTime(TDateTime value) override;
    virtual std::string DefaultFormat(const FormatSettings& fs) const;
    virtual TDateTime ParseText(const std::string& text) const;
    virtual TDateTime Normalize(TDateTime value) const { return value; }

private:
    std::string displayFormat_;
};

// Keeps only the date part.
class TDateField : public TDateTimeField {
public:
    using TDateTimeField::TDateTimeField;

protected:
    std::string DefaultFormat(const FormatSettings& fs) const override;
    TDateTime ParseText(const std::string& text) const override;
    TDateTime Normalize(TDateTime value) const override;
};

// Keeps only the time of day.
class TTimeField : public TDateTimeField {
public:
    using TDateTimeField::TDateTimeField;

protected:
    std::string DefaultFormat(const FormatSettings& fs) const override;
    TDateTime ParseText(const std::string& text) const override;
    TDateTime Normalize(TDateTime value) const override;
};

class TSQLTimeStampField : public TDateTimeField {
public:
    using TDateTimeField::TDateTimeField;
};

// Fixed and variable length byte strings.
class TBinaryField : public TField {
public:
    using TField::TField;

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    std::string GetAsBytes(const velmar::Value& stored) const override;
    void DoSetAsString(const std::string& value) override;
    void DoSetAsBytes(const std::string& value) override;
};

class TBytesField : public TBinaryField {
public:
    using TBinaryField::TBinaryField;
};

class TVarBytesField : public TBinaryField {
public:
    using TBinaryField::TBinaryField;
};

// Large binary values. The display text names the kind in capitals, "(BLOB)", or in lower case when
// the value is NULL, "(blob)".
class TBlobField : public TField {
public:
    using TField::TField;

protected:
    void GetAsString(const velmar::Value& stored, const FormatSettings& fs, std::string& text) const override;
    std::string GetAsBytes(const velmar::Value& stored) const override;
    std::string GetDisplayText(const velmar::Value& stored, const FormatSettings& fs) const override;
    std::string GetNullDisplayText() const override;
    // Bytes in a blob; any value in a text, which takes every value's text.
    bool HoldsOwnKind(const velmar::Value& stored) const override;
    void DoSetAsString(const std::string& value) override;
    void DoSetAsBytes(const std::string& value) override;
};

// Large texts ("(MEMO)"), held as UTF-8 text.
class TMemoField : public TBlobField {
public:
    using TBlobField::TBlobField;
};

class TWideMemoField : public TMemoField {
public:
    using TMemoField::TMemoField;
};

class TGraphicField : public TBlobField {
public:
    using TBlobField::TBlobField;
};

// The fields of a dataset in column order. Lookups by name ignore case.
class TFields {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // EListError "List index out of bounds (%d)" outside 0..Count()-1.
    TField* Fields(int index) const;
    TField* operator[](int index) const { return Fields(index); }
    TField* FindField(const std::string& name) const; // nullptr when absent
    // EDatabaseError "Field '%s' not found".
    TField* FieldByName(const std::string& name) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    friend class TDataSet;
    std::vector<std::unique_ptr<TField>> items_;
};

} // namespace velmar

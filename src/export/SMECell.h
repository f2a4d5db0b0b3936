#pragma once

#include "data/Field.h"
#include "export/Graphics.h"
#include "export/SMEColumns.h"
#include "rtl/Value.h"

#include <string>

namespace velmar {

// One cell on its way from the record loop to a writer. The loop fills it once per cell and hands it on
// by const reference. A data cell carries the typed value it was made from; Text is that value as text
// in the target's character set, or what OnGetCellParams made of it. Writers write the typed value
// unless WritesText(): a cell without a value (titles, header lines, constants, blanks), a text the
// event edited, the hexadecimal text of bytes, or a stored value of another kind than its field's.
class TSMECell {
public:
    std::string Text;
    bool TextEdited = false;
    // Set by the character-set conversion when the target's code page lacks a character of the text.
    bool CharactersLost = false;
    // A value of bytes: its text is their hexadecimal digits, which the writers write instead of the bytes.
    bool Binary = false;
    // A field's stored value that is no value of the field's kind (see TField::StoredOfOtherKind): Type is
    // the stored value's own kind and Text its text, which a format that takes text writes and a typed field
    // of the column's kind holds only where the text reads as a value of that kind.
    bool OtherKind = false;
    TCellType Type = ctString;
    TFont Font;
    bool HasFont = true;
    TColor Color = clWhite;
    TAlignment Alignment = taLeftJustify;
    TField* Field = nullptr;
    int Row = 0;
    int Col = 0;
    int Span = 1; // band cells: the columns the cell spans

    // Null unless the cell carries a value.
    const velmar::Value& Value() const { return valueRef_ ? *valueRef_ : value_; }
    bool HasValue() const { return valueRef_ != nullptr || !value_.IsEmptyOrNull(); }
    bool WritesText() const { return TextEdited || Binary || OtherKind || !HasValue(); }
    // The bytes of a picture: the value's, unless the event put a picture of its own into the text.
    std::string PictureBytes() const { return TextEdited || !HasValue() ? Text : Value().AsBytes(); }
    const TFont* FontOrNull() const { return HasFont ? &Font : nullptr; }

    // The value of a field's current row, read in place (valid until the dataset moves).
    void ReferValue(const velmar::Value& value) {
        valueRef_ = &value;
        value_ = velmar::Value();
    }
    void SetValue(velmar::Value value) {
        valueRef_ = nullptr;
        value_ = std::move(value);
    }
    void ClearValue() {
        SetValue(velmar::Value());
        Binary = false;
        OtherKind = false;
    }

private:
    const velmar::Value* valueRef_ = nullptr;
    velmar::Value value_;
};

} // namespace velmar

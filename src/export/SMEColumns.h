#pragma once

#include "data/Field.h"
#include "export/Graphics.h"
#include "rtl/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

// The kind of a written cell; writers that tell numbers, dates and text apart branch on it.
enum TCellType { ctBlank, ctInteger, ctDouble, ctString, ctDateTime, ctDate, ctCurrency, ctTime, ctMEMO, ctGraphic };

// Where a column's values come from: a field named by FieldName, the text of FieldName itself, or the
// system variable that FieldName names.
enum TSMEColumnKind { ckField, ckConstant, ckSysVar };

struct TSMEColumnTitle {
    std::string Caption;
    TAlignment Alignment = taLeftJustify;
    TFont Font;
    TColor Color = clSilver;
};

struct TSMEColumn {
    TAlignment Alignment = taLeftJustify;
    TColor Color = clWhite;
    std::string FieldName;
    TFont Font;
    int Width = 0; // in characters
    int Precision = 0; // decimals of a floating-point field; 0 = not given
    bool Visible = true;
    TSMEColumnTitle Title;
    TCellType DataType = ctString;
    TSMEColumnKind ColumnKind = ckField;
    int BandIndex = -1; // index in the component's bands; -1 = none
};

// A caption spanning adjacent columns. A new band is left-aligned, which is also what a stored layout
// that leaves the alignment out means.
struct TSMEColumnBand {
    TAlignment Alignment = taLeftJustify;
    std::string Caption;
    bool Visible = true;
    TFont Font;
    TColor Color = clSilver;
};

// An owning, ordered list whose items keep their addresses while the list grows.
template <class Item>
class TSMECollection {
public:
    TSMECollection() = default;
    TSMECollection(const TSMECollection& other) { *this = other; }
    TSMECollection& operator=(const TSMECollection& other) {
        if (this != &other) {
            items_.clear();
            for (const auto& item : other.items_) items_.push_back(std::make_unique<Item>(*item));
        }
        return *this;
    }

    Item& Add() { return *items_.emplace_back(std::make_unique<Item>()); }
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    Item& operator[](int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const Item& operator[](int index) const { return *items_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

class TSMEColumns : public TSMECollection<TSMEColumn> {
public:
    // Index of the first column whose FieldName equals fieldName exactly (case counts); -1 when none.
    int IndexOfFieldName(const std::string& fieldName) const;
    // Consecutive visible columns of the band from startColumn on; stops at a hidden column or another band.
    int BandColumnCount(int bandIndex, int startColumn) const;
};

using TSMEColumnBands = TSMECollection<TSMEColumnBand>;

enum TSMEMeasure { emPoint, emInch, emCentimeters, emPicas };
enum TSMEOrientation { emDefault, emPortrait, emLandscape };

struct TSMEPageSetup {
    TSMEMeasure Measure = emPoint;
    bool UseDefault = true; // the writer's own page defaults apply
    float TopMargin = 0;
    float BottomMargin = 0;
    float LeftMargin = 0;
    float RightMargin = 0;
    float TableWidth = 0;
    TSMEOrientation Orientation = emDefault;
};

// The cell kind of a field's value; with blankIfZero a null, empty or zero value is ctBlank and any other
// number or date is written as text.
TCellType CellTypeOfValue(TFieldType fieldType, const Value& value, bool blankIfZero);
// The cell kind of a field type when blank-if-zero does not apply.
TCellType CellTypeOfFieldType(TFieldType fieldType);
TFieldType FieldTypeOfCellType(TCellType cellType);

} // namespace velmar

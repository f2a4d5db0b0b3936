/*
 * Looks up columns in an export's column list and translates between the field types of a dataset
 * and the cell kinds that writers branch on. CellTypeOfValue builds on CellTypeOfFieldType and
 * adds the blank-if-zero rule, for which it inspects the value itself. The two type mappings are
 * not exact inverses, because several field types share one cell kind.
 */
#include "export/SMEColumns.h"

#include "rtl/Exception.h"

namespace velmar {

int TSMEColumns::IndexOfFieldName(const std::string& fieldName) const {
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i].FieldName == fieldName) return i;
    return -1;
}

// The result is 0 when startColumn itself is hidden, belongs to another band or lies past the end.
// With band indexes 0, 0, 1, band 0 counted from column 0 gives 2.
int TSMEColumns::BandColumnCount(int bandIndex, int startColumn) const {
    int count = 0;
    for (int i = startColumn; i < Count(); ++i) {
        const TSMEColumn& column = (*this)[i];
        if (!column.Visible || column.BandIndex != bandIndex) break;
        ++count;
    }
    return count;
}

namespace {

// The value compared, as a variant, with the text "0": numbers and dates numerically, texts as text.
bool IsBlankValue(const Value& value) {
    if (value.IsEmptyOrNull()) return true;
    if (value.Type() == VarType::String && value.AsString().empty()) return true;
    // A zero date and a midnight time are the zero of their kind, as the blank-if-zero text rule reads them.
    if (value.Type() == VarType::DateTime) return value.AsDateTime() == 0;
    try {
        // A value that cannot be compared with the text throws and counts as not blank, so it is
        // still written.
        return value.Compare(Value("0")) == 0;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

TCellType CellTypeOfFieldType(TFieldType fieldType) {
    switch (fieldType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: return ctInteger;
    case ftFloat:
    case ftBCD:
    case ftFMTBcd: return ctDouble;
    case ftCurrency: return ctCurrency;
    case ftDate: return ctDate;
    case ftTime: return ctTime;
    case ftDateTime: return ctDateTime;
    case ftBlob:
    case ftMemo:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary: return ctMEMO;
    case ftGraphic: return ctGraphic;
    default: return ctString;
    }
}

TCellType CellTypeOfValue(TFieldType fieldType, const Value& value, bool blankIfZero) {
    const TCellType type = CellTypeOfFieldType(fieldType);
    // Text, memo and graphic kinds leave before the value is looked at, so a string field holding
    // "0" keeps its text. An integer 0 becomes ctBlank and an integer 7 ctString.
    if (!blankIfZero || type == ctString || type == ctMEMO || type == ctGraphic) return type;
    return IsBlankValue(value) ? ctBlank : ctString;
}

// Gives one representative type per kind: ftWord maps to ctInteger and comes back as ftInteger,
// ftBCD comes back as ftFloat.
TFieldType FieldTypeOfCellType(TCellType cellType) {
    switch (cellType) {
    case ctInteger: return ftInteger;
    case ctDouble: return ftFloat;
    case ctDateTime: return ftDateTime;
    case ctDate: return ftDate;
    case ctCurrency: return ftCurrency;
    case ctTime: return ftTime;
    case ctMEMO: return ftMemo;
    case ctGraphic: return ftGraphic;
    case ctBlank:
    case ctString: break;
    }
    return ftString;
}

} // namespace velmar

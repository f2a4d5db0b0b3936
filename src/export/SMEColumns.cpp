#include "export/SMEColumns.h"

#include "rtl/Exception.h"

namespace velmar {

int TSMEColumns::IndexOfFieldName(const std::string& fieldName) const {
    for (int i = 0; i < Count(); ++i)
        if ((*this)[i].FieldName == fieldName) return i;
    return -1;
}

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
    try {
        return value.Compare(Value("0")) == 0;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

TCellType CellTypeOfValue(TFieldType fieldType, const Value& value, bool blankIfZero) {
    TCellType type;
    switch (fieldType) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: type = ctInteger; break;
    case ftFloat: case ftBCD: case ftFMTBcd: type = ctDouble; break;
    case ftCurrency: type = ctCurrency; break;
    case ftDate: type = ctDate; break;
    case ftTime: type = ctTime; break;
    case ftDateTime: type = ctDateTime; break;
    case ftBlob: case ftMemo: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: return ctMEMO;
    case ftGraphic: return ctGraphic;
    default: return ctString;
    }
    if (!blankIfZero) return type;
    return IsBlankValue(value) ? ctBlank : ctString;
}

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
    case ctBlank: case ctString: break;
    }
    return ftString;
}

} // namespace velmar

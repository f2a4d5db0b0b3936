#include "export/DBExportToText.h"

#include "export/ExportConversions.h"

namespace velmar {

TDBExportToText::TDBExportToText() {
    Options.Exclude(soBlankRowAfterCaptions);
    SetTableType(teText);
}

void TDBExportToText::Assign(const TDBExportBaseComponent& source) {
    TDBExportToCellFile::Assign(source);
    if (const auto* text = dynamic_cast<const TDBExportToText*>(&source)) {
        TextQualifying = text->TextQualifying;
        AddCtrlZ = text->AddCtrlZ;
    }
}

void TDBExportToText::FieldValueText(TField* field, std::string& text) {
    TDBExportToCellFile::FieldValueText(field, text);
    if (!field || !Options.Contains(soFieldMask) || field->IsNull()) return;
    const TFieldType type = field->DataType();
    if (type == ftDate || type == ftTime || type == ftDateTime) text = DataFormats.FormatDateValue(type, field->AsDateTime());
}

void TDBExportToText::BeginTable(int, int colCount) { widths_.assign(static_cast<std::size_t>(std::max(colCount, 0)), 0); }

void TDBExportToText::SetColumnWidth(int col, int width) {
    if (col >= 0 && static_cast<std::size_t>(col) < widths_.size()) widths_[static_cast<std::size_t>(col)] = width;
}

void TDBExportToText::EndRow(bool headerRow) {
    TDBExportToCellFile::EndRow(headerRow);
    line_ += RecordSeparator;
    WriteString(line_);
    line_.clear();
}

void TDBExportToText::WriteFooterLines() {
    TDBExportToCellFile::WriteFooterLines();
    if (AddCtrlZ) WriteString("\x1A");
}

bool TDBExportToText::NeedsQualifier(const TField* field, TCellType cellType, const std::string& text) const {
    if (TextQualifying == tqAny) return true;
    bool qualify;
    if (!field) qualify = cellType == ctString;
    else if (TextQualifying == tqStringOnly) qualify = IsStringField(field);
    else qualify = !IsNumericFieldClass(field);
    // A text that holds the separator, the qualifier or a line break cannot be read back unqualified.
    return qualify || HoldsSpecialCharacter(text);
}

void TDBExportToText::BeginFile() {
    TDBExportToCellFile::BeginFile();
    special_.fill(false);
    special_['\r'] = special_['\n'] = true;
    for (const std::string* mark : {&Separator, &TextQualifier})
        if (mark->size() == 1) special_[static_cast<unsigned char>((*mark)[0])] = true;
    longMarks_ = Separator.size() > 1 || TextQualifier.size() > 1;
}

bool TDBExportToText::HoldsSpecialCharacter(const std::string& text) const {
    // One-byte separators and qualifiers are in the table of special bytes; longer ones are searched for.
    if (longMarks_ && ((Separator.size() > 1 && text.find(Separator) != std::string::npos) ||
                       (TextQualifier.size() > 1 && text.find(TextQualifier) != std::string::npos)))
        return true;
    for (const char c : text)
        if (special_[static_cast<unsigned char>(c)]) return true;
    return false;
}

void TDBExportToText::WriteCell(const TSMECell& cell) {
    TDBExportToCellFile::WriteCell(cell);
    const int col = cell.Col;
    const std::string* out = &cell.Text;
    if (Fixed) {
        const int width = col >= 0 && static_cast<std::size_t>(col) < widths_.size() ? widths_[static_cast<std::size_t>(col)] : 0;
        padded_ = IsNumericField(cell.Field) ? PadLeft(cell.Text, width) : PadRight(cell.Text, width);
        out = &padded_;
    }
    if (!TextQualifier.empty() && NeedsQualifier(cell.Field, cell.Type, *out)) {
        line_ += TextQualifier;
        std::size_t start = 0;
        for (std::size_t q; (q = out->find(TextQualifier, start)) != std::string::npos;) {
            const std::size_t end = q + TextQualifier.size();
            line_.append(*out, start, end - start);
            line_ += TextQualifier;
            start = end;
        }
        line_.append(*out, start);
        line_ += TextQualifier;
    } else {
        line_ += *out;
    }
    const int lastColumn = Layout == elTabularForm ? TitleRowCount : VisibleColumnCount - 1;
    const bool blankRowAfterTitles = Layout != elTabularForm && AddTitle && Options.Contains(soBlankRowAfterCaptions) &&
                                     cell.Row == static_cast<int>(Header.size()) + 1;
    if (col < lastColumn && !Separator.empty() && InDataArea && !blankRowAfterTitles) line_ += Separator;
}

} // namespace velmar

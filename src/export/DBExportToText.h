#pragma once

#include "export/DBExportToCellFile.h"

#include <array>
#include <vector>

namespace velmar {

enum TSMETextQualifying { tqAny, tqStringOnly, tqNoNumber };

// Delimited or fixed-width text: one line per row, cells joined by Separator, each optionally between
// text qualifiers.
class TDBExportToText : public TDBExportToCellFile {
public:
    TDBExportToText();

    TSMETextQualifying TextQualifying = tqStringOnly;
    bool AddCtrlZ = false; // end the file with byte 26

    void Assign(const TDBExportBaseComponent& source) override;
    int GetTextType() const override { return Fixed ? 1 : 2; }
    // With soFieldMask, dates and times through the data formats' patterns.
    void FieldValueText(TField* field, std::string& text) override;
    bool MasksDatesWithDataFormats() const override { return true; }

protected:
    bool CanMerge() const override { return true; }
    // A NUL byte would end the text for many readers.
    bool HoldsNul() const override { return false; }
    void BeginFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void EndRow(bool headerRow) override;
    void EndData() override;
    void WriteFooterLines() override;
    void WriteCell(const TSMECell& cell) override;

private:
    // A line being built, with whether it has a cell yet: the cells after the first follow a separator.
    struct Line {
        std::string Text;
        bool HasCell = false;
    };

    bool NeedsQualifier(const TField* field, TCellType cellType, const std::string& text) const;
    bool HoldsSpecialCharacter(const std::string& text) const;
    // The cell's text cut or padded to its column's width; what does not fit is counted as not written.
    const std::string& FixedWidthText(const TSMECell& cell);
    void AppendQualified(std::string& line, const std::string& text) const;

    std::vector<int> widths_;
    Line line_; // the row being written, handed on whole at its end
    // The reversed layout writes a line per column, so its lines are complete only at the end of the data.
    std::vector<Line> columnLines_;
    std::string qualifier_; // TextQualifier, or the double quote where a text needs one and none is set
    std::array<bool, 256> special_{}; // bytes that make a cell need its qualifiers
    bool longMarks_ = false; // a separator or qualifier of more than one byte
    std::string padded_;
};

} // namespace velmar

#pragma once

#include "export/DBExportToCellFile.h"

#include <string>
#include <string_view>

namespace velmar {

// A symbolic-link text file: one record a line, each cell a quoted text value with its alignment.
class TDBExportToSYLK : public TDBExportToCellFile {
public:
    TDBExportToSYLK();

protected:
    std::string DefaultExt() const override { return ".SLK"; }
    // The text and CR LF.
    void WriteString(std::string_view s) override;
    void BeginFile() override;
    void EndFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void WriteCell(TField* field, TCellType cellType, int row, int col, const std::string& text,
                   TAlignment alignment, const TFont* font, TColor color) override;

private:
    std::string line_;
};

// A text as it may stand in a record field: ";" doubled and each line break as ESC " :", so no
// value ends its field or its line.
std::string SylkFieldText(std::string_view text);

} // namespace velmar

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
    // The format knows no encoding but the code page of the machine that reads it.
    bool HoldsUtf8() const override { return false; }
    // The text and CR LF.
    void WriteString(std::string_view s) override;
    // The bounds record gives the rows before the first cell.
    bool NeedsRecordCount() const override { return true; }
    void BeginFile() override;
    void EndFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void WriteCell(const TSMECell& cell) override;

private:
    std::string line_;
};

// A text as it may stand in a record field: ";" doubled and each line break as ESC " :", so no
// value ends its field or its line.
std::string SylkFieldText(std::string_view text);

} // namespace velmar

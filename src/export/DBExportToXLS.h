#pragma once

#include "export/DBExportToCellFile.h"

#include <string>
#include <vector>

namespace velmar {

// One worksheet per file as little-endian cell records: BOF, the number formats, the dimensions, column
// widths, one record per cell, the fonts the cells used and EOF.
class TDBExportToXLS : public TDBExportToCellFile {
public:
    TDBExportToXLS();

    // The index of a font in this file's font list, adding it while the list holds fewer than four;
    // -1 for no font or a full list. The first font asked for puts Arial 8 at index 0.
    int FontIndex(const TFont* font);

protected:
    void Prepare() override;
    void Finish() override;
    // The dimensions record gives the rows before the first cell.
    bool NeedsRecordCount() const override { return true; }
    void BeginFile() override;
    void EndFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void BeginRow(bool headerRow) override;
    void WriteCell(const TSMECell& cell) override;

    void WriteFormatTable();
    void WriteFormatRecord(int index, const std::string& text);
    void WriteFontRecord(const TFont& font);

private:
    std::vector<TFont> fonts_;
    std::string record_;  // the record being built, handed on whole
};

} // namespace velmar

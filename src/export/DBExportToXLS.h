#pragma once

#include "export/DBExportToCellFile.h"

#include <string>
#include <vector>

namespace velmar {

// One worksheet per file as little-endian cell records: BOF, the code page, the fonts, the number formats,
// the cell formats (XF), the dimensions, column widths, one record per cell and EOF. The cell records hold
// at most 16,384 rows, so a longer run goes on in further files.
class TDBExportToXLS : public TDBExportToCellFile {
public:
    TDBExportToXLS();

    // Adds a font to this file's font list while it holds fewer than four and returns its index; -1 for no
    // font or a full list. The first font added puts Arial 8 at index 0.
    int AddFont(const TFont* font);
    // The index of a font in the list; -1 when it is not there.
    int FontIndex(const TFont* font) const;

protected:
    // BIFF labels are bytes of one code page.
    bool HoldsUtf8() const override { return false; }
    bool WritesDateTimeValues() const override { return true; }
    void Prepare() override;
    void Finish() override;
    // The dimensions record gives the rows before the first cell.
    bool NeedsRecordCount() const override { return true; }
    int MaxRowsPerFile() const override;
    void BeginFile() override;
    void EndFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void BeginRow(bool headerRow) override;
    void WriteCell(const TSMECell& cell) override;

    void WriteFormatTable();
    void WriteFormatRecord(const std::string& text);
    void WriteFontRecord(const TFont& font);
    void WriteCellFormats();

private:
    // The fonts a file's cells may use: every font of the columns, their titles and bands, the first four.
    void AddColumnFonts();

    std::vector<TFont> fonts_;
    std::string record_; // the record being built, handed on whole
};

} // namespace velmar

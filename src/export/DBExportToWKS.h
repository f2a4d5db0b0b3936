#pragma once

#include "export/DBExportToCellFile.h"

#include <string>

namespace velmar {

// One worksheet per file as little-endian records of the 1-2-3 worksheet format: BOF, the range, one
// record per cell and EOF. A file holds at most 32,767 rows, so a longer run goes on in further files. TDBExportToQuattro changes the version, the cell format byte and the label
// layout and adds column widths.
class TDBExportToWKS : public TDBExportToCellFile {
public:
    TDBExportToWKS();

protected:
    // Labels are bytes of one code page.
    bool HoldsUtf8() const override { return false; }
    enum : unsigned {
        opBOF = 0x0000,
        opEOF = 0x0001,
        opRange = 0x0006,
        opColW1 = 0x0008,
        opBlank = 0x000C,
        opInteger = 0x000D,
        opNumber = 0x000E,
        opLabel = 0x000F
    };

    // The range record gives the last row before the first cell.
    bool NeedsRecordCount() const override { return true; }
    int MaxRowsPerFile() const override;
    void BeginFile() override;
    void EndFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void WriteCell(const TSMECell& cell) override;

    // The differences between the two formats.
    virtual unsigned Version() const { return 0x0404; }
    virtual unsigned FormatByte(unsigned opcode) const;
    // Appends the label bytes that follow the cell head: prefix, text and terminator, together at most
    // 255 bytes, the text cut so the terminator stays; false when the text was cut.
    virtual bool AppendLabel(char prefix, const std::string& text);
    virtual const char* TooManyRowsMessage() const {
        return "Lotus 1-2-3 spreadsheet can not contain more than 32767 rows";
    }

    std::string record_; // the record being built, handed on whole
};

// Quattro Pro WQ1 files.
class TDBExportToQuattro : public TDBExportToWKS {
public:
    TDBExportToQuattro();

protected:
    void SetColumnWidth(int col, int width) override;
    unsigned Version() const override { return 0x5120; }
    unsigned FormatByte(unsigned) const override { return 0x00; }
    // Prefix, an 8-bit length and the text, cut to 255 bytes.
    bool AppendLabel(char prefix, const std::string& text) override;
    const char* TooManyRowsMessage() const override {
        return "Quattro Pro spreadsheet can not contain more than 32767 rows";
    }
};

} // namespace velmar

#pragma once

#include "export/DBExportToCellFile.h"
#include "export/ExportSpool.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

// Pads s with blanks or cuts it to length bytes.
std::string PadOrCut(const std::string& s, std::size_t length);
// Pads s with blanks to a multiple of 8 bytes and answers the number of 8-byte blocks.
int PadToMultiple(std::string& s);
// A width, or 10 for 0.
int WidthOrDefault(int width);
// A creation date as the system file's header writes it: "dd MMM yy" with the month in capitals.
std::string FormatSPSSDate(TDateTime date);
// A variable name that the system file accepts and that differs from every name in taken: letters,
// digits and "_" "." "$" "#" "@" only (blanks and anything else become "_"), starting with a letter,
// no reserved word, in capitals, at most 8 characters. A clash is solved by a number at the end.
std::string MakeUniqueVariableName(const std::string& name, const std::vector<std::string>& taken);

// A system file: dictionary records for the visible columns, then the cases in bytecode compression.
// A string variable is as wide as its column or its longest value, up to the format's 32767 bytes; one of
// more than 255 bytes is stored the format's way, in segments of 255-byte variables tied together by a
// very-long-string record. The cases are put aside until the file ends, when the widths are known.
// Empty and NULL numbers are system-missing.
class TDBExportToSPSS : public TDBExportToCellFile {
public:
    TDBExportToSPSS();

protected:
    // A case holds data only: no title, header or footer rows.
    bool CanAddTitle() const override { return false; }
    // Readers take a string value's NUL for its end, or for a character they cannot read.
    bool HoldsNul() const override { return false; }
    bool WritesDateTimeValues() const override { return true; }
    void WriteHeaderLines() override {}
    void WriteFooterLines() override;
    void BeginFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void BeginData() override;
    void EndRow(bool headerRow) override;
    void EndFile() override;
    void WriteCell(const TSMECell& cell) override;

private:
    // One visible column. A string of more than 255 bytes has several segments, each a variable of the
    // dictionary; every other column has one.
    struct Variable {
        TCellType Kind = ctString;
        bool IsString = false;
        int Width = 0; // bytes of a string
        std::uint32_t Format = 0;
        std::string Name; // the column's field name
        std::string Label; // its title, or with soUseFieldNameAsCaption its field name
        std::vector<std::string> SegmentNames;
        std::vector<int> SegmentWidths;
    };

    // Where a text longer than maxBytes is cut: between two characters in a UTF-8 file.
    std::size_t CutLength(const std::string& text, std::size_t maxBytes) const;
    void WriteInt(std::int32_t v);
    void WriteHeader();
    void WriteDictionary();
    void WriteVariableRecord(std::int32_t type, std::uint32_t format, const std::string& name,
                             const std::string* label = nullptr);
    void SpoolNumberCell(Variable& v, const TSMECell& cell);
    void SpoolMissing();
    void WriteCases();
    void WriteStringCell(const Variable& v, const std::string& text);
    void WriteMissing(const Variable& v);
    void AddCommand(std::uint8_t code, const char* unit = nullptr);
    void FinishCase();
    void ResetCaseBuffer();
    void FlushCaseBuffer();

    std::vector<Variable> variables_;
    std::unique_ptr<TSMESpool> spool_; // the cases of the open file, until it ends
    std::string commands_; // the command bytes of the block being filled
    std::string data_; // the data units of the block being filled
    std::int32_t cases_ = 0;
    int nextVariable_ = 0; // the variable the next cell of the case fills
    bool tableOpen_ = false;
};

} // namespace velmar

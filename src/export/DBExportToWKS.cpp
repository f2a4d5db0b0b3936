#include "export/DBExportToWKS.h"

#include "export/SpreadsheetRecords.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"

#include <algorithm>

namespace velmar {

namespace {

constexpr int maxColumns = 256;
// The row numbers are 16 bits, but readers of these sheets take them as signed and stop before 32,768 rows.
constexpr int maxRows = 32767;
constexpr std::size_t maxLabel = 255;

char AlignmentPrefix(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify: return '"';
    case taCenter: return '^';
    default: return '\'';
    }
}

} // namespace

TDBExportToWKS::TDBExportToWKS() { SetTableType(teWKS); }

int TDBExportToWKS::MaxRowsPerFile() const { return maxRows; }

void TDBExportToWKS::BeginFile() {
    TDBExportToCellFile::BeginFile();
    BeginRecord(record_, opBOF, 2);
    PutWord(record_, Version());
    WriteString(record_);
}

void TDBExportToWKS::EndFile() {
    TDBExportToCellFile::EndFile();
    BeginRecord(record_, opEOF, 0);
    WriteString(record_);
}

void TDBExportToWKS::BeginTable(int rowCount, int colCount) {
    TDBExportToCellFile::BeginTable(rowCount, colCount);
    // The last column and row written: colCount counts one column more than the table has, and the header
    // and footer lines are rows of their own.
    const int rows = rowCount + static_cast<int>(Header.size() + Footer.size());
    BeginRecord(record_, opRange, 8);
    PutWord(record_, 0);
    PutWord(record_, 0);
    PutWord(record_, static_cast<unsigned>(std::clamp(colCount - 2, 0, maxColumns - 1)));
    PutWord(record_, static_cast<unsigned>(std::clamp(rows - 1, 0, maxRows - 1)));
    WriteString(record_);
}

unsigned TDBExportToWKS::FormatByte(unsigned opcode) const {
    switch (opcode) {
    case opBlank: return 0x22;
    case opInteger: return 0x82;
    default: return 0xF1;
    }
}

bool TDBExportToWKS::AppendLabel(char prefix, const std::string& text) {
    // The terminator ends the text at its first zero byte too.
    const std::size_t length = std::min({text.size(), maxLabel - 2, text.find('\0')});
    record_ += prefix;
    record_.append(text, 0, length);
    record_ += '\0';
    return length == text.size();
}

void TDBExportToWKS::WriteCell(const TSMECell& cell) {
    // Records go on in further files; only header and footer lines that fill a sheet alone get here.
    if (cell.Row >= maxRows) throw Exception(TooManyRowsMessage());
    if (!FitsColumns(cell, maxColumns)) return;
    TDBExportToCellFile::WriteCell(cell);

    const TCellType kind = Options.Contains(soFieldMask) ? ctString : cell.Type;
    // A value that no number holds whole stays a label, and an empty one (a null) is blank, so no value is
    // written as a made-up zero or loses a digit.
    unsigned opcode = opLabel;
    double number = 0;
    switch (kind) {
    case ctBlank: opcode = opBlank; break;
    case ctInteger:
    case ctDouble:
    case ctCurrency: {
        if (cell.Text.empty()) {
            opcode = opBlank;
            break;
        }
        const TSheetNumber read = ReadSheetNumber(cell, kind, RunFormats(), number);
        if (read == TSheetNumber::Number)
            opcode = kind == ctInteger && number >= -32767 && number <= 32767 ? opInteger : opNumber;
        else if (read == TSheetNumber::Lost)
            ValueNotWritten(TValueLoss::NumberRounded);
        break;
    }
    default: break;
    }

    BeginRecord(record_, opcode, 0); // the length is known once the label is cut
    PutByte(record_, FormatByte(opcode));
    PutWord(record_, static_cast<unsigned>(cell.Col));
    PutWord(record_, static_cast<unsigned>(cell.Row));
    if (opcode == opInteger)
        PutWord(record_, static_cast<unsigned>(static_cast<int>(number)));
    else if (opcode == opNumber)
        PutDouble(record_, number);
    else if (opcode == opLabel && !AppendLabel(AlignmentPrefix(cell.Alignment), cell.Text))
        ValueNotWritten(TValueLoss::TextCut);
    SetRecordLength(record_);
    WriteString(record_);
}

TDBExportToQuattro::TDBExportToQuattro() { SetTableType(teQuattro); }

void TDBExportToQuattro::SetColumnWidth(int col, int width) {
    if (width <= 0 || col >= maxColumns) return;
    if (width == 10) width = 12;
    BeginRecord(record_, opColW1, 3);
    PutByte(record_, static_cast<unsigned>(col));
    PutByte(record_, 0);
    PutByte(record_, static_cast<unsigned>(std::min(width, 255)));
    WriteString(record_);
}

bool TDBExportToQuattro::AppendLabel(char prefix, const std::string& text) {
    const std::size_t length = std::min(text.size(), maxLabel);
    record_ += prefix;
    PutByte(record_, static_cast<unsigned>(length));
    record_.append(text, 0, length);
    return length == text.size();
}

} // namespace velmar

#include "export/DBExportToXLS.h"

#include "export/SpreadsheetRecords.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace velmar {

namespace {

enum : unsigned {
    idBlank = 0x0001, idInteger = 0x0002, idNumber = 0x0003, idLabel = 0x0004, idEOF = 0x000A,
    idColWidth = 0x0024, idFont = 0x0031, idXF = 0x0043, idDimensions = 0x0200, idFormat = 0x041E, idBOF = 0x0809
};

constexpr std::size_t maxLabel = 255;
constexpr int maxRowsPerFile = 65536;
constexpr int maxColumns = 256;

unsigned FormatIndexOf(TCellType cellType) {
    switch (cellType) {
    case ctInteger: return 1;
    case ctDouble: return 2;
    case ctCurrency: return 7;
    case ctDate: return 14;
    case ctTime: return 18;
    case ctDateTime: return 22;
    default: return 0;
    }
}

unsigned AlignmentCode(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify: return 3;
    case taCenter: return 2;
    default: return 1;
    }
}

std::string CurrencyFormatText(const FormatSettings& fs) {
    const std::string currency = Utf8ToAnsi(fs.CurrencyString);
    switch (fs.CurrencyFormat) {
    case 1: return "00.00" + currency;
    case 2: return currency + " 00.00";
    case 3: return "00.00 " + currency;
    default: return currency + "00.00";
    }
}

// A date and time (ctDateTime) or a time from the cell's typed value or else its text; false when the
// text does not read as one.
bool ReadDateTime(const TSMECell& cell, TCellType kind, const FormatSettings& fs, double& value) {
    if (HasTypedNumber(cell)) {
        value = cell.Value().AsDateTime();
        return true;
    }
    try {
        value = kind == ctDateTime ? StrToDateTime(cell.Text, fs) : StrToTime(cell.Text, fs);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

TDBExportToXLS::TDBExportToXLS() { SetTableType(teXLS); }

void TDBExportToXLS::Prepare() {
    fonts_.clear();
    TDBExportToCellFile::Prepare();
}

void TDBExportToXLS::Finish() {
    TDBExportToCellFile::Finish();
    fonts_.clear();
    fonts_.shrink_to_fit();
    record_.clear();
    record_.shrink_to_fit();
}

void TDBExportToXLS::BeginFile() {
    TDBExportToCellFile::BeginFile();
    BeginRecord(record_, idBOF, 6);
    PutWord(record_, 0x0000);
    PutWord(record_, 0x0010);
    PutWord(record_, 0x0DBB);
    WriteString(record_);
    WriteFormatTable();
    // The cells' attribute bytes name cell format 0; some readers drop text cells whose format is not in
    // the file.
    BeginRecord(record_, idXF, 4);
    PutWord(record_, 0);
    PutWord(record_, 0);
    WriteString(record_);
}

void TDBExportToXLS::WriteFormatRecord(int index, const std::string& text) {
    const std::size_t length = std::min(text.size(), maxLabel);
    BeginRecord(record_, idFormat, length + 3);
    PutWord(record_, static_cast<unsigned>(index));
    PutByte(record_, static_cast<unsigned>(length));
    record_.append(text, 0, length);
    WriteString(record_);
}

void TDBExportToXLS::WriteFormatTable() {
    const FormatSettings& fs = RunFormats();
    const std::string shortDate = Utf8ToAnsi(fs.ShortDateFormat);
    const std::string shortTime = Utf8ToAnsi(fs.ShortTimeFormat);
    const std::pair<int, std::string> formats[] = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "($#,##0_);($#,##0)"},
        {6, "($#,##0_);[Red]($#,##0)"},
        {7, CurrencyFormatText(fs)},
        {8, "$#,##0.00_);[Red]($#,##0.00)"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/?\?"},
        {14, shortDate},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, shortTime},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, shortDate},
        {37, "(#,##0_);(#,##0)"},
        {38, "(#,##0_);[Red](#,##0)"},
        {39, "(#,##0.00_);(#,##0.00)"},
        {40, "(#,##0.00_);[Red](#,##0.00)"},
        {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
        {42, "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
        {43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"},
        {44, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    for (const auto& [index, text] : formats) WriteFormatRecord(index, text);
}

void TDBExportToXLS::BeginTable(int rowCount, int colCount) {
    TDBExportToCellFile::BeginTable(rowCount, colCount);
    BeginRecord(record_, idDimensions, 10);
    PutWord(record_, 0);
    PutWord(record_, static_cast<unsigned>(rowCount));
    PutWord(record_, 0);
    PutWord(record_, static_cast<unsigned>(std::min(colCount, maxColumns - 1) - 1));
    PutWord(record_, 0);
    WriteString(record_);
}

void TDBExportToXLS::SetColumnWidth(int col, int width) {
    if (width < 1 || col >= maxColumns) return;
    if (width == 10) width = 12;
    BeginRecord(record_, idColWidth, 4);
    PutByte(record_, static_cast<unsigned>(col));
    PutByte(record_, static_cast<unsigned>(col));
    PutWord(record_, static_cast<unsigned>(width * 256));
    WriteString(record_);
}

void TDBExportToXLS::BeginRow(bool headerRow) {
    TDBExportToCellFile::BeginRow(headerRow);
    if (Statistic.RowsWritten >= maxRowsPerFile)
        throw Exception("MS Excel spreadsheet can not contain more than 65536 rows");
}

int TDBExportToXLS::FontIndex(const TFont* font) {
    if (!font) return -1;
    if (fonts_.empty()) {
        TFont arial;
        arial.Name = "Arial";
        arial.Size = 8;
        fonts_.push_back(arial);
    }
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        const TFont& f = fonts_[i];
        if (f.Name == font->Name && f.Style == font->Style && f.Size == font->Size) return static_cast<int>(i);
    }
    if (fonts_.size() >= 4) return -1;
    fonts_.push_back(*font);
    return static_cast<int>(fonts_.size() - 1);
}

void TDBExportToXLS::WriteCell(const TSMECell& cell) {
    if (cell.Col >= maxColumns) return;
    TDBExportToCellFile::WriteCell(cell);
    // Pictures have no cell record in this format.
    if ((cell.Field && cell.Field->DataType() == ftGraphic && !cell.Field->IsNull()) || cell.Type == ctGraphic) return;

    TCellType kind = cell.Type;
    if (Options.Contains(soFieldMask)) kind = ctString;
    else if (cell.Text.empty()) kind = ctBlank;
    if (kind == ctBlank && !Options.Contains(soExportBlankValues)) return;

    // A text that does not read as the value its kind promises is written as a label, so no value
    // becomes a made-up zero.
    unsigned id = idLabel;
    double number = 0;
    switch (kind) {
    case ctBlank:
        id = idBlank;
        break;
    case ctInteger:
        if (ReadWholeNumber(cell, number)) id = number >= 0 && number <= 255 ? idInteger : idNumber;
        if (id == idNumber) kind = ctDouble;
        break;
    case ctDouble: case ctCurrency:
        if (HasTypedNumber(cell)) {
            number = cell.Value().AsFloat();
            id = idNumber;
        } else if (TryStrToFloat(cell.Text, number, RunFormats())) {
            id = idNumber;
        }
        break;
    case ctDate:
        // The 16-bit integer holds the days from 1900 to mid-2079 only; other dates are numbers.
        number = std::trunc(HasTypedNumber(cell) ? cell.Value().AsDateTime() : StrToDate(cell.Text, RunFormats()));
        id = number >= 0 && number <= 65535 ? idInteger : idNumber;
        break;
    case ctDateTime: case ctTime:
        if (ReadDateTime(cell, kind, RunFormats(), number)) id = idNumber;
        break;
    default:
        break;
    }
    if (id == idLabel) kind = ctString;

    int fontIndex = 0;
    if (Options.Contains(soColorsFonts)) fontIndex = std::max(FontIndex(cell.FontOrNull()), 0);
    BeginRecord(record_, id, 0);
    PutWord(record_, static_cast<unsigned>(cell.Row));
    PutWord(record_, static_cast<unsigned>(cell.Col));
    PutByte(record_, 0);
    PutByte(record_, (static_cast<unsigned>(fontIndex) << 6) | FormatIndexOf(kind));
    PutByte(record_, AlignmentCode(cell.Alignment));
    if (id == idInteger) {
        PutWord(record_, static_cast<unsigned>(number));
    } else if (id == idNumber) {
        PutDouble(record_, number);
    } else if (id == idLabel) {
        const std::size_t length = std::min(cell.Text.size(), maxLabel);
        PutByte(record_, static_cast<unsigned>(length));
        record_.append(cell.Text, 0, length);
    }
    SetRecordLength(record_);
    WriteString(record_);
}

void TDBExportToXLS::WriteFontRecord(const TFont& font) {
    const std::string name = Utf8ToAnsi(font.Name).substr(0, maxLabel);
    BeginRecord(record_, idFont, name.size() + 5);
    PutWord(record_, static_cast<unsigned>(font.Size * 20));
    PutWord(record_, font.Style & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
    PutByte(record_, static_cast<unsigned>(name.size()));
    record_ += name;
    WriteString(record_);
}

void TDBExportToXLS::EndFile() {
    TDBExportToCellFile::EndFile();
    for (const TFont& font : fonts_) WriteFontRecord(font);
    fonts_.clear();
    BeginRecord(record_, idEOF, 0);
    WriteString(record_);
}

} // namespace velmar

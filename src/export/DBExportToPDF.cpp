#include "export/DBExportToPDF.h"

#include "export/SystemColors.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace velmar {

namespace {

// The lowest point a row may reach, in points from the page's bottom.
constexpr int kBottomMargin = 10;

std::string Fraction(int component) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, component / 255.0, std::chars_format::fixed, 3);
    return std::string(digits, result.ptr);
}

std::string Padded(std::size_t value, int width) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*zu", width, value);
    return digits;
}

bool IsGraphicCell(const TSMECell& cell) {
    return (cell.Field && cell.Field->DataType() == ftGraphic && !cell.Field->IsNull()) || cell.Type == ctGraphic;
}

} // namespace

TDBExportToPDF::TDBExportToPDF() { SetTableType(tePDF); }

std::string TDBExportToPDF::ColorOperator(TColor color, bool fill) {
    const TColor rgb = ColorToRGB(color);
    return Fraction(RedOf(rgb)) + " " + Fraction(GreenOf(rgb)) + " " + Fraction(BlueOf(rgb)) + (fill ? " rg" : " RG");
}

std::string TDBExportToPDF::PDFString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
        case '(':
        case ')':
            out += '\\';
            out += c;
            break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            // Other control characters as octal codes, so no raw byte of a binary value reaches the file.
            if (static_cast<unsigned char>(c) < 0x20) {
                const int code = static_cast<unsigned char>(c);
                out += '\\';
                out += static_cast<char>('0' + (code >> 6));
                out += static_cast<char>('0' + ((code >> 3) & 7));
                out += static_cast<char>('0' + (code & 7));
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string TDBExportToPDF::NewObjectNumber() { return std::to_string(nextObject_++); }

void TDBExportToPDF::RegisterObjectOffset(const std::string& number) {
    xref_.push_back(Padded(std::stoul(number), 6) + " " + Padded(byteCount_ - buffer_.size(), 10));
}

void TDBExportToPDF::WriteString(std::string_view s) {
    std::string line(s);
    line += "\r\n";
    byteCount_ += line.size();
    if (toBuffer_)
        buffer_ += line;
    else
        TDBExportToCellFile::WriteString(line);
}

void TDBExportToPDF::BeginFile() {
    TDBExportToCellFile::BeginFile();
    xref_.clear();
    fonts_.Clear();
    pictures_.clear();
    pageNodes_.clear();
    buffer_.clear();
    toBuffer_ = false;
    pageOpen_ = false;
    pageCount_ = 0;
    nextObject_ = 4;
    byteCount_ = 0;
    WriteString("%PDF-1.2");
    RegisterObjectOffset("1");
    WriteString("1 0 obj");
    WriteString("<< /Type /Catalog ");
    WriteString("/Pages 3 0 R >> ");
    WriteString("endobj");
}

void TDBExportToPDF::BeginTable(int rowCount, int colCount) {
    TDBExportToCellFile::BeginTable(rowCount, colCount);
    positions_.assign(static_cast<std::size_t>(std::max(colCount, 0)), 0);
    const bool landscape = PageSetup.Orientation == emLandscape;
    pageWidth_ = landscape ? 792 : 612;
    pageHeight_ = landscape ? 612 : 792;
    baseWidth_ = pageWidth_;
}

void TDBExportToPDF::SetColumnWidth(int col, int width) {
    TDBExportToCellFile::SetColumnWidth(col, width);
    if (col < 0 || static_cast<std::size_t>(col) >= positions_.size()) return;
    positions_[static_cast<std::size_t>(col)] = width * 8;
    if (static_cast<std::size_t>(col) + 2 != positions_.size()) return;
    int x = 10;
    for (int& slot : positions_) {
        const int w = slot;
        slot = x;
        x += w;
    }
    pageWidth_ = std::max(1, (x + baseWidth_ - 1) / baseWidth_) * baseWidth_;
}

void TDBExportToPDF::WriteHeaderLines() {
    BeginPage();
    TDBExportToCellFile::WriteHeaderLines();
}

void TDBExportToPDF::BeginRow(bool headerRow) {
    TDBExportToCellFile::BeginRow(headerRow);
    // A row that would reach the bottom margin goes to a new page; so no page is left empty at the end.
    if (pageOpen_ && rowsOnPage_ > 0 && pageHeight_ - y_ - 20 - 5 < kBottomMargin) {
        EndPage();
        BeginPage();
    }
    rowHeight_ = 20;
    rowCells_.clear();
}

int TDBExportToPDF::ColumnOffset(int row) const { return Layout == elReversedColumnar ? row * 20 + 10 : y_; }

void TDBExportToPDF::DrawCellRect(int x, int y, TColor stroke, TColor fill, int height, int width) {
    const bool fillSet = ColorToRGB(fill) != clBlack;
    const bool strokeSet = ColorToRGB(stroke) != clWhite;
    if (fillSet) WriteString(ColorOperator(fill, true));
    if (strokeSet) WriteString(ColorOperator(stroke, false));
    WriteString(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width - 1) + " " +
                std::to_string(height - 1) + " re");
    WriteString("B");
    if (strokeSet) WriteString(ColorOperator(clWhite, false));
    if (fillSet) WriteString(ColorOperator(clBlack, true));
}

void TDBExportToPDF::WriteCell(const TSMECell& cell) {
    TDBExportToCellFile::WriteCell(cell);
    const int col = cell.Col;
    const int slots = static_cast<int>(positions_.size());
    RowCell entry;
    entry.Row = cell.Row;
    entry.X = col >= 0 && col < slots ? positions_[static_cast<std::size_t>(col)] : 10;
    // A band title spanning columns is drawn over all of them and gets no column line of its own.
    const bool spans = cell.Span >= 2;
    const int last = col + (spans ? cell.Span - 1 : 0);
    entry.Right =
        last >= slots - 2 || last + 1 >= slots ? pageWidth_ - 10 : positions_[static_cast<std::size_t>(last + 1)];
    entry.Background = cell.Color;
    entry.ColumnLine = Options.Contains(soColLines) && !spans;
    entry.Clip = InDataArea;

    if (IsGraphicCell(cell)) {
        // Only bitmaps are drawn; other picture kinds leave the cell empty.
        if (auto bitmap = TBitmap::FromBMP(cell.PictureBytes())) {
            // Rows of the reversed layout stand at fixed places, so a picture is scaled to its row there;
            // elsewhere the row grows to the picture's height, up to what a page holds.
            const int room = Layout == elReversedColumnar ? 20 : pageHeight_ - 20 - kBottomMargin;
            const double scale = std::min(1.0, static_cast<double>(room) / std::max(bitmap->Height(), 1));
            entry.Width = std::max(1, static_cast<int>(bitmap->Width() * scale));
            entry.Height = std::max(1, static_cast<int>(bitmap->Height() * scale));
            rowHeight_ = std::max(rowHeight_, entry.Height);
            pictures_.push_back({NewObjectNumber(), std::move(*bitmap)});
            entry.Picture = static_cast<int>(pictures_.size());
        }
    } else {
        entry.IsText = true;
        // Every text is shown in a font: a cell without one uses the default screen font.
        const TFont cellFont = cell.HasFont ? cell.Font : TFont();
        entry.Colored = Options.Contains(soColorsFonts) && ColorToRGB(cellFont.Color) != clBlack;
        entry.FontColor = cellFont.Color;
        entry.FontIndex = fonts_.AddFont(*this, cellFont);
        entry.FontSize = cellFont.Size;
        entry.Text = PDFString(cell.Text);
    }
    rowCells_.push_back(std::move(entry));
}

void TDBExportToPDF::DrawRowCell(const RowCell& cell, int top, int height) {
    if (Options.Contains(soColorsFonts))
        DrawCellRect(cell.X, top - height, cell.Background, cell.Background, height, cell.Right - cell.X + 1);
    if (cell.IsText || cell.Picture > 0) {
        WriteString("q");
        // A value wider than its cell stays whole in the file, for text extraction, but is not drawn
        // over the next cell.
        if (cell.Clip) {
            WriteString(std::to_string(cell.X) + " " + std::to_string(top - height) + " " +
                        std::to_string(cell.Right - cell.X) + " " + std::to_string(height) + " re");
            WriteString("W n");
        }
        if (cell.Picture > 0) {
            WriteString(std::to_string(cell.Width) + " 0 0 " + std::to_string(cell.Height) + " " +
                        std::to_string(cell.X + 1) + " " + std::to_string(top - cell.Height) + " cm");
            WriteString("/Im" + std::to_string(cell.Picture) + " Do");
        } else {
            WriteString("BT");
            if (cell.Colored) WriteString(ColorOperator(cell.FontColor, true));
            WriteString("/F" + std::to_string(cell.FontIndex) + " " + std::to_string(cell.FontSize) + " Tf");
            WriteString(std::to_string(cell.FontSize + 2) + " TL");
            WriteString(std::to_string(cell.X + 1) + " " + std::to_string(top - 15) + " Td (" + cell.Text + ") Tj ");
            if (cell.Colored) WriteString(ColorOperator(clBlack, true));
            WriteString("ET");
        }
        WriteString("Q");
    }
    if (cell.ColumnLine) DrawCellRect(cell.X, top - height + 1, clSilver, clSilver, height + 1, 1);
}

void TDBExportToPDF::EndRow(bool headerRow) {
    // A row grown by a picture that would pass the bottom margin goes to a new page whole.
    if (Layout != elReversedColumnar && pageOpen_ && rowsOnPage_ > 0 &&
        pageHeight_ - y_ + 15 - rowHeight_ < kBottomMargin) {
        EndPage();
        BeginPage();
    }
    for (const RowCell& cell : rowCells_) DrawRowCell(cell, pageHeight_ - ColumnOffset(cell.Row) + 15, rowHeight_);
    rowCells_.clear();
    if (Options.Contains(soRowLines) &&
        (Layout != elReversedColumnar || Statistic.RowsWritten < static_cast<int>(positions_.size())))
        DrawCellRect(10, pageHeight_ - y_ + 15 - rowHeight_, clSilver, clBlack, 1, pageWidth_ - 20);
    ++rowsOnPage_;
    y_ += rowHeight_;
    TDBExportToCellFile::EndRow(headerRow);
}

void TDBExportToPDF::BeginPage() {
    rowsOnPage_ = 0;
    y_ = 10;
    buffer_.clear();
    if (pageCount_ % 10 == 0) pageNodes_.push_back({NewObjectNumber(), {}});
    ++pageCount_;
    const std::string page = NewObjectNumber();
    pageNodes_.back().Pages.push_back(page);
    RegisterObjectOffset(page);
    WriteString(page + " 0 obj");
    WriteString("<< /Type /Page ");
    WriteString("/Parent " + pageNodes_.back().Number + " 0 R ");
    contents_ = NewObjectNumber();
    length_ = NewObjectNumber();
    procSet_ = NewObjectNumber();
    resources_ = NewObjectNumber();
    WriteString("/MediaBox [0 0 " + std::to_string(pageWidth_) + " " + std::to_string(pageHeight_) + "] ");
    WriteString("/Resources " + resources_ + " 0 R");
    WriteString("/Contents " + contents_ + " 0 R >> ");
    WriteString("endobj");
    RegisterObjectOffset(resources_);
    WriteString(resources_ + " 0 obj");
    toBuffer_ = true;
    pageOpen_ = true;
}

void TDBExportToPDF::EndPage() {
    toBuffer_ = false;
    pageOpen_ = false;
    WriteString("<<");
    if (fonts_.Count() > 0) {
        std::string line = "/Font << ";
        for (int i = 0; i < fonts_.Count(); ++i)
            line += "/F" + std::to_string(i) + " " + fonts_.GetFont(i)->ObjectNumber + " 0 R ";
        WriteString(line + ">>");
    }
    if (!pictures_.empty()) {
        std::string line = "/XObject << ";
        for (std::size_t i = 0; i < pictures_.size(); ++i)
            line += "/Im" + std::to_string(i + 1) + " " + pictures_[i].Number + " 0 R ";
        WriteString(line + ">>");
    }
    WriteString("/ProcSet " + procSet_ + " 0 R");
    WriteString(">>");
    WriteString("endobj");

    RegisterObjectOffset(contents_);
    WriteString(contents_ + " 0 obj");
    WriteString("<< /Length " + length_ + " 0 R >> ");
    WriteString("stream");
    // The content was counted when it was buffered; offsets leave it out until it is in the file.
    TDBExportToCellFile::WriteString(buffer_);
    const std::size_t contentSize = buffer_.size();
    buffer_.clear();
    WriteString("endstream");
    WriteString("endobj");

    RegisterObjectOffset(length_);
    WriteString(length_ + " 0 obj");
    WriteString(std::to_string(contentSize == 0 ? 0 : contentSize - 1));
    WriteString("endobj");

    RegisterObjectOffset(procSet_);
    WriteString(procSet_ + " 0 obj");
    WriteString(pictures_.empty() ? "[ /PDF /Text ] " : "[ /PDF /Text /ImageC ] ");
    WriteString("endobj");
}

void TDBExportToPDF::WriteImage(int index, const std::string& number, const TBitmap& bitmap) {
    const std::string length = NewObjectNumber();
    RegisterObjectOffset(number);
    WriteString(number + " 0 obj");
    WriteString("<< ");
    WriteString("/Type /XObject");
    WriteString("/Subtype /Image");
    WriteString("/Name /Im" + std::to_string(index + 1));
    WriteString("/Width " + std::to_string(bitmap.Width()));
    WriteString("/Height " + std::to_string(bitmap.Height()));
    WriteString("/BitsPerComponent 8");
    WriteString("/ColorSpace /DeviceRGB");
    WriteString("/Filter /ASCIIHexDecode ");
    WriteString("/Length " + length + " 0 R >> ");
    WriteString("stream");
    const std::size_t start = byteCount_;
    std::string line;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TBitmap::Pixel& p = bitmap.At(x, y);
            const char rgb[3] = {static_cast<char>(p.Red), static_cast<char>(p.Green), static_cast<char>(p.Blue)};
            line += UpperHex(std::string_view(rgb, 3));
            if (line.size() > 77) {
                WriteString(line);
                line.clear();
            }
        }
    }
    WriteString(line + ">");
    const std::size_t written = byteCount_ - start;
    WriteString("endstream");
    WriteString("endobj");
    RegisterObjectOffset(length);
    WriteString(length + " 0 obj");
    WriteString(std::to_string(written));
    WriteString("endobj");
}

void TDBExportToPDF::WriteXRef() {
    std::sort(xref_.begin(), xref_.end());
    WriteString("xref");
    WriteString("0 " + std::to_string(xref_.size() + 1));
    WriteString("0000000000 65535 f");
    for (const std::string& entry : xref_) WriteString(entry.substr(7) + " 00000 n");
}

void TDBExportToPDF::EndFile() {
    if (pageOpen_) EndPage();
    fonts_.WriteFonts(*this);
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        WriteImage(static_cast<int>(i), pictures_[i].Number, pictures_[i].Bitmap);
    pictures_.clear();

    RegisterObjectOffset("2");
    WriteString("2 0 obj");
    WriteString("<< /Creator (Velmar DataBase)");
    WriteString("/CreationDate (D:" + FormatDateTime("yyyymmddhhnnss", Now(), RunFormats()) + ")");
    WriteString("/Title (" + PDFString(KeyGenerator) + ")");
    WriteString("/Author (Velmar DataBase)");
    WriteString("/Producer (Velmar DataBase Export Utility)");
    WriteString("/Keywords ()");
    WriteString("/Subject () >>");
    WriteString("endobj");

    RegisterObjectOffset("3");
    WriteString("3 0 obj");
    WriteString("<< /Type /Pages ");
    std::string kids = "/Kids [ ";
    for (const PageNode& node : pageNodes_) kids += node.Number + " 0 R ";
    WriteString(kids + " ] ");
    WriteString("/Count " + std::to_string(pageCount_) + " >> ");
    WriteString("endobj");

    for (const PageNode& node : pageNodes_) {
        RegisterObjectOffset(node.Number);
        WriteString(node.Number + " 0 obj");
        WriteString("<< /Type /Pages ");
        std::string pages = "/Kids [ ";
        for (const std::string& page : node.Pages) pages += page + " 0 R ";
        WriteString(pages + " ] ");
        WriteString("/Count " + std::to_string(node.Pages.size()) + " ");
        WriteString("/Parent 3 0 R >> ");
        WriteString("endobj");
    }

    const std::size_t offset = byteCount_;
    WriteXRef();
    WriteString("trailer");
    WriteString("<< /Root 1 0 R ");
    WriteString("/Info 2 0 R ");
    WriteString("/Size " + std::to_string(xref_.size() + 1) + " >> ");
    WriteString("startxref");
    WriteString(std::to_string(offset));
    WriteString("%%EOF");
    fonts_.Clear();
    xref_.clear();
    pageNodes_.clear();
    TDBExportToCellFile::EndFile();
}

} // namespace velmar

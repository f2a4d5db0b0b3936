#include "export/DBExportToPDF.h"

#include "export/BidiText.h"
#include "export/SystemColors.h"
#include "export/VisibleColumns.h"
#include "rtl/CodePage.h"
#include "rtl/DateTime.h"
#include "rtl/DateTimeFormat.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmar {

namespace {

// The lowest point a row may reach, in points from the page's bottom.
constexpr int kBottomMargin = 10;
// A width no line reaches.
constexpr double kUnbounded = 1e12;
// Stands for a right-to-left line's actual text in a page's content until the page ends; PDF strings
// escape every control character, so no other byte of the content is one.
constexpr char kActualTextMark = '\x01';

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

// Text as a PDF text string of UTF-16 with a big-endian byte order mark.
std::string Utf16TextString(std::string_view text) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t unit : Utf8ToUtf16(text)) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

} // namespace

TDBExportToPDF::TDBExportToPDF() { SetTableType(tePDF); }

void TDBExportToPDF::ConvertCellText(TSMECell& cell) const {
    if (CharacterSet != csANSI_WINDOWS) TDBExportToCellFile::ConvertCellText(cell);
}

bool TDBExportToPDF::EncodeText(const std::string& text, const TFont& font, RowCell& entry, RowCell::Line& line) {
    std::string bytes = text;
    bool lost = false;
    // The OEM and EBCDIC sets have made their bytes already, and every encoding holds ASCII.
    if (CharacterSet == csANSI_WINDOWS && !IsAscii(bytes)) {
        // A symbol face shows the bytes of the legacy page as its own characters.
        const int symbolPage = LegacyAnsiCodePage();
        const int page = TPDFFonts::EncodingCodePage(font);
        bytes = Utf8ToCodePage(text, page != 0 ? page : symbolPage);
        if (CodePageToUtf8(bytes, page != 0 ? page : symbolPage) != text) {
            lost = page == 0;
            if (page != 0) line.Runs = unicodeFonts_.Runs(*this, font, text, lost);
            // Without any face to draw from, the text keeps what the encoding holds of it.
            if (!line.Runs.empty()) return lost;
        }
    }
    entry.FontIndex = fonts_.AddFont(*this, font);
    line.Text = PDFString(bytes);
    return lost;
}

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

std::string TDBExportToPDF::NewObjectNumber() { return std::to_string(NewObject()); }

void TDBExportToPDF::RegisterObjectOffset(const std::string& number) { RegisterObject(std::stoi(number)); }

void TDBExportToPDF::RegisterObject(int number) {
    const auto index = static_cast<std::size_t>(number);
    if (index >= offsets_.size()) offsets_.resize(index + 1, 0);
    offsets_[index] = byteCount_;
}

void TDBExportToPDF::WriteString(std::string_view s) {
    if (toBuffer_) {
        std::string& content = groups_[static_cast<std::size_t>(target_)].Content;
        content += s;
        content += "\r\n";
        return;
    }
    std::string line(s);
    line += "\r\n";
    WriteBytes(line);
}

void TDBExportToPDF::WriteBytes(std::string_view bytes) {
    byteCount_ += bytes.size();
    TDBExportToCellFile::WriteString(bytes);
}

void TDBExportToPDF::BeginFile() {
    TDBExportToCellFile::BeginFile();
    offsets_.clear();
    fonts_.Clear();
    unicodeFonts_.Clear();
    pictures_.clear();
    pages_.clear();
    pageNodes_.clear();
    toBuffer_ = false;
    pageOpen_ = false;
    nextObject_ = 4;
    byteCount_ = 0;
    WriteString("%PDF-1.2");
    RegisterObject(1);
    WriteString("1 0 obj");
    WriteString("<< /Type /Catalog ");
    WriteString("/Pages 3 0 R >> ");
    WriteString("endobj");
}

void TDBExportToPDF::BeginTable(int rowCount, int colCount) {
    TDBExportToCellFile::BeginTable(rowCount, colCount);
    positions_.assign(static_cast<std::size_t>(std::max(colCount, 0)), 0);
    const bool landscape = PageSetup.Orientation == emLandscape;
    baseWidth_ = landscape ? 792 : 612;
    pageHeight_ = landscape ? 612 : 792;
    groups_.assign(1, ColumnGroup{0, 0, baseWidth_, {}, false, false});
}

void TDBExportToPDF::SetColumnWidth(int col, int width) {
    TDBExportToCellFile::SetColumnWidth(col, width);
    if (col < 0 || static_cast<std::size_t>(col) >= positions_.size()) return;
    int points = width * 8;
    // Only the columnar layout has a column per field; the others size theirs by the widest.
    if (Layout == elColumnar)
        if (const TSMEColumn* column = VisibleColumnAt(Columns, col))
            points = std::max(points, DateColumnWidth(column->DataType));
    positions_[static_cast<std::size_t>(col)] = points;
    if (static_cast<std::size_t>(col) + 2 != positions_.size()) return;
    int x = 10;
    for (int& slot : positions_) {
        const int w = slot;
        slot = x;
        x += w;
    }
    GroupColumns();
}

void TDBExportToPDF::GroupColumns() {
    const auto roundedUp = [this](int width) {
        return std::max(1, (width + baseWidth_ - 1) / baseWidth_) * baseWidth_;
    };
    const int widest = kMaxPageSide / baseWidth_ * baseWidth_;
    // The last slot holds the right edge of the last column.
    const int columns = static_cast<int>(positions_.size()) - 1;
    groups_.clear();
    for (int first = 0; first < columns;) {
        const int origin = positions_[static_cast<std::size_t>(first)] - 10;
        int end = first + 1;
        while (end < columns && positions_[static_cast<std::size_t>(end) + 1] - origin <= widest) ++end;
        // A column wider than a page alone is cut at the page's edge; its text stays whole in the file.
        const int width = std::min(widest, roundedUp(positions_[static_cast<std::size_t>(end)] - origin));
        groups_.push_back({first, origin, width, {}, false, false});
        first = end;
    }
}

int TDBExportToPDF::GroupOf(int col) const {
    if (col < 0 || static_cast<std::size_t>(col) >= positions_.size()) return 0;
    const auto after = std::upper_bound(groups_.begin(), groups_.end(), col,
                                        [](int c, const ColumnGroup& group) { return c < group.First; });
    return std::max(0, static_cast<int>(after - groups_.begin()) - 1);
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

int TDBExportToPDF::DateColumnWidth(TCellType type) {
    // A moment of two-digit parts in the afternoon, so the sample is as long as any the formats make.
    const TDateTime sample = EncodeDate(2000, 12, 28) + EncodeTime(23, 58, 58, 0);
    std::string text;
    switch (type) {
    case ctDate: text = DateToStr(sample, RunFormats()); break;
    case ctTime: text = TimeToStr(sample, RunFormats()); break;
    case ctDateTime: text = DateTimeToStr(sample, RunFormats()); break;
    default: return 0;
    }
    // The text starts a point into its cell and keeps three blanks from the next, which readers of the page's
    // text take for the end of a cell, as they take one for a space within it.
    return static_cast<int>(std::ceil(layout_.Width(TFont(), text + "   "))) + 1;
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
    entry.Group = GroupOf(col);
    const ColumnGroup& group = groups_[static_cast<std::size_t>(entry.Group)];
    entry.X = col >= 0 && col < slots ? positions_[static_cast<std::size_t>(col)] - group.Origin : 10;
    // A band title spanning columns is drawn over all of them, up to its page's edge, and gets no column
    // line of its own; header and footer lines run to the page's edge.
    const bool spans = cell.Span >= 2;
    const int last = col + (spans ? cell.Span - 1 : 0);
    const int pageRight = group.Width - 10;
    entry.Right = !InDataArea || last >= slots - 2 || last + 1 >= slots
                      ? pageRight
                      : std::min(pageRight, positions_[static_cast<std::size_t>(last + 1)] - group.Origin);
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
        entry.FontSize = cellFont.Size;
        // Lines below the first take the row down by the leading, up to what a page holds; rows of the
        // reversed layout stand at fixed places and keep one line.
        const int leading = std::max(cellFont.Size + 2, 1);
        const int room = Layout == elReversedColumnar ? 20 : pageHeight_ - 20 - kBottomMargin;
        const int maxLines = 1 + std::max(0, room - 20) / leading;
        // A number broken over lines, or cut at its cell's edge, would read as other numbers: it keeps one
        // line, and one wider than its cell is drawn as marks across the cell, as spreadsheets draw it, and
        // counted. So is a decimal held as its text because a double would round it.
        const bool number = cell.Type == ctInteger || cell.Type == ctDouble || cell.Type == ctCurrency ||
                            (!cell.WritesText() && IsNumericFieldClass(cell.Field));
        const double width = entry.Right - entry.X - 2;
        entry.Clip = entry.Clip && number && layout_.Width(cellFont, cell.Text) > width;
        // The marks keep the three blanks from the next cell that readers of the page's text take for a
        // cell's end.
        std::string shown = cell.Text;
        if (entry.Clip) {
            const double markRoom = width - layout_.Width(cellFont, "   ");
            shown.assign(static_cast<std::size_t>(std::max(1.0, std::floor(markRoom / layout_.Width(cellFont, "#")))),
                         '#');
        }
        const TPDFTextLines laid =
            layout_.Lines(cellFont, shown, number ? kUnbounded : width, maxLines, CharacterSet == csANSI_WINDOWS);
        bool lost = laid.Cut || laid.Marks || entry.Clip;
        for (const std::string& text : laid.Lines) {
            RowCell::Line& line = entry.Lines.emplace_back();
            line.RightToLeft = laid.RightToLeft && IsValidUtf8(text);
            line.Stored = text;
            if (EncodeText(line.RightToLeft ? VisualLine(text) : text, cellFont, entry, line)) lost = true;
        }
        if (lost) ValueNotWritten(laid.Cut || entry.Clip ? TValueLoss::TextCut : TValueLoss::Characters);
        rowHeight_ = std::max(rowHeight_, 20 + (static_cast<int>(laid.Lines.size()) - 1) * leading);
    }
    rowCells_.push_back(std::move(entry));
}

void TDBExportToPDF::EndText(ColumnGroup& group) {
    if (!group.InText) return;
    WriteString("ET");
    group.InText = false;
}

void TDBExportToPDF::MoveText(ColumnGroup& group, int x, int y) {
    if (!group.InText) {
        WriteString("BT");
        group.InText = true;
        group.TextX = group.TextY = 0;
    }
    WriteString(std::to_string(x - group.TextX) + " " + std::to_string(y - group.TextY) + " Td");
    group.TextX = x;
    group.TextY = y;
}

void TDBExportToPDF::SetFont(ColumnGroup& group, const std::string& font) {
    if (group.Font == font) return;
    WriteString(font + " Tf");
    group.Font = font;
}

void TDBExportToPDF::DrawRowCell(const RowCell& cell, int top, int height) {
    ColumnGroup& group = groups_[static_cast<std::size_t>(target_)];
    if (Options.Contains(soColorsFonts)) {
        EndText(group);
        DrawCellRect(cell.X, top - height, cell.Background, cell.Background, height, cell.Right - cell.X + 1);
    }
    if (cell.Picture > 0) {
        EndText(group);
        WriteString("q");
        // A picture wider than its cell is not drawn over the next cell.
        if (cell.Clip) ClipToCell(cell, top, height);
        WriteString(std::to_string(cell.Width) + " 0 0 " + std::to_string(cell.Height) + " " +
                    std::to_string(cell.X + 1) + " " + std::to_string(top - cell.Height) + " cm");
        WriteString("/Im" + std::to_string(cell.Picture) + " Do");
        WriteString("Q");
    } else if (cell.IsText) {
        if (cell.Clip) {
            EndText(group);
            WriteString("q");
            ClipToCell(cell, top, height);
        }
        if (cell.Colored) WriteString(ColorOperator(cell.FontColor, true));
        const std::string size = " " + std::to_string(cell.FontSize);
        int y = top - 15;
        for (const RowCell::Line& line : cell.Lines) {
            if (!line.Text.empty() || !line.Runs.empty()) {
                MoveText(group, cell.X + 1, y);
                group.Balance += LeftToRightBalance(line.Stored);
                if (line.RightToLeft) {
                    WriteString(std::string("/Span << /ActualText (") + kActualTextMark + ") >> BDC");
                    group.RightToLeftLines.push_back(line.Stored);
                }
                if (!line.Text.empty()) {
                    SetFont(group, "/F" + std::to_string(cell.FontIndex) + size);
                    WriteString("(" + line.Text + ") Tj");
                }
                for (const TPDFGlyphRun& run : line.Runs) {
                    SetFont(group, "/U" + std::to_string(run.Font) + size);
                    WriteString("<" + run.Glyphs + "> Tj");
                }
                if (line.RightToLeft) WriteString("EMC");
            }
            y -= cell.FontSize + 2;
        }
        if (cell.Colored) WriteString(ColorOperator(clBlack, true));
        if (cell.Clip) {
            EndText(group);
            WriteString("Q");
            // The font was set within the saved state, which Q has put back.
            group.Font.clear();
        }
    }
    if (cell.ColumnLine) {
        // The line runs from the row's bottom to a point above its top, meeting the line of the row above.
        auto& spans = group.ColumnLines[cell.X];
        const int bottom = top - height + 1;
        if (!spans.empty() && spans.back().first == top + 1)
            spans.back().first = bottom;
        else
            spans.emplace_back(bottom, top + 1);
    }
}

void TDBExportToPDF::ClipToCell(const RowCell& cell, int top, int height) {
    WriteString(std::to_string(cell.X) + " " + std::to_string(top - height) + " " +
                std::to_string(cell.Right - cell.X) + " " + std::to_string(height) + " re");
    WriteString("W n");
}

void TDBExportToPDF::FinishDrawing(ColumnGroup& group) {
    EndText(group);
    if (group.RowLines.empty() && group.ColumnLines.empty()) return;
    WriteString(ColorOperator(clSilver, false));
    const std::string right = " " + std::to_string(group.Width - 11) + " ";
    for (const int y : group.RowLines) {
        const std::string height = std::to_string(y);
        WriteString("10 " + height + " m" + right + height + " l");
    }
    for (const auto& [x, spans] : group.ColumnLines) {
        const std::string at = std::to_string(x) + " ";
        for (const auto& [bottom, top] : spans)
            WriteString(at + std::to_string(top) + " m " + at + std::to_string(bottom) + " l");
    }
    WriteString("S");
}

void TDBExportToPDF::EndRow(bool headerRow) {
    // A row grown by a picture that would pass the bottom margin goes to a new page whole.
    if (Layout != elReversedColumnar && pageOpen_ && rowsOnPage_ > 0 &&
        pageHeight_ - y_ + 15 - rowHeight_ < kBottomMargin) {
        EndPage();
        BeginPage();
    }
    for (const RowCell& cell : rowCells_) {
        ColumnGroup& group = groups_[static_cast<std::size_t>(cell.Group)];
        group.HasCells = group.InRow = true;
        target_ = cell.Group;
        DrawRowCell(cell, pageHeight_ - ColumnOffset(cell.Row) + 15, rowHeight_);
    }
    // A row without cells draws its line on the first group's page.
    if (rowCells_.empty()) groups_.front().InRow = true;
    rowCells_.clear();
    const bool rowLine = Options.Contains(soRowLines) &&
                         (Layout != elReversedColumnar || Statistic.RowsWritten < static_cast<int>(positions_.size()));
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (!groups_[i].InRow) continue;
        groups_[i].InRow = false;
        target_ = static_cast<int>(i);
        if (rowLine) groups_[i].RowLines.push_back(pageHeight_ - y_ + 15 - rowHeight_);
    }
    ++rowsOnPage_;
    y_ += rowHeight_;
    TDBExportToCellFile::EndRow(headerRow);
}

void TDBExportToPDF::BeginPage() {
    rowsOnPage_ = 0;
    y_ = 10;
    for (ColumnGroup& group : groups_) {
        group.Content.clear();
        group.HasCells = false;
        group.InText = false;
        group.Font.clear();
        group.RowLines.clear();
        group.ColumnLines.clear();
        group.Balance = 0;
        group.RightToLeftLines.clear();
    }
    reserved_ = ReservePage();
    toBuffer_ = true;
    pageOpen_ = true;
}

TDBExportToPDF::PageObjects TDBExportToPDF::ReservePage() {
    if (pages_.size() % kPagesPerNode == 0) pageNodes_.push_back(NewObject());
    PageObjects objects;
    objects.Parent = pageNodes_.back();
    objects.Page = NewObject();
    pages_.push_back(objects.Page);
    objects.Contents = NewObject();
    objects.Length = NewObject();
    objects.ProcSet = NewObject();
    objects.Resources = NewObject();
    return objects;
}

void TDBExportToPDF::EndPage() {
    toBuffer_ = false;
    pageOpen_ = false;
    // A page without cells still makes one page, on the numbers it took when it opened.
    const bool anyCells =
        std::any_of(groups_.begin(), groups_.end(), [](const ColumnGroup& group) { return group.HasCells; });
    bool first = true;
    for (ColumnGroup& group : groups_) {
        if (!group.HasCells && (anyCells || !first)) continue;
        toBuffer_ = true;
        target_ = static_cast<int>(&group - groups_.data());
        FinishDrawing(group);
        WriteRightToLeftLines(group);
        toBuffer_ = false;
        WritePage(first ? reserved_ : ReservePage(), group);
        first = false;
        group.Content.clear();
    }
}

void TDBExportToPDF::WriteRightToLeftLines(ColumnGroup& group) {
    if (group.RightToLeftLines.empty()) return;
    const bool leftToRight = group.Balance >= 0;
    std::string content;
    content.reserve(group.Content.size());
    std::size_t from = 0;
    for (const std::string& line : group.RightToLeftLines) {
        const std::size_t at = group.Content.find(kActualTextMark, from);
        content.append(group.Content, from, at - from);
        content += PDFString(Utf16TextString(ExtractionOrder(line, leftToRight)));
        from = at + 1;
    }
    content.append(group.Content, from);
    group.Content = std::move(content);
}

void TDBExportToPDF::WritePage(const PageObjects& objects, const ColumnGroup& group) {
    const auto ref = [](int number) { return std::to_string(number) + " 0 R"; };
    RegisterObject(objects.Page);
    WriteString(std::to_string(objects.Page) + " 0 obj");
    WriteString("<< /Type /Page ");
    WriteString("/Parent " + ref(objects.Parent) + " ");
    WriteString("/MediaBox [0 0 " + std::to_string(group.Width) + " " + std::to_string(pageHeight_) + "] ");
    WriteString("/Resources " + ref(objects.Resources));
    WriteString("/Contents " + ref(objects.Contents) + " >> ");
    WriteString("endobj");

    RegisterObject(objects.Resources);
    WriteString(std::to_string(objects.Resources) + " 0 obj");
    WriteString("<<");
    std::string fonts;
    for (int i = 0; i < fonts_.Count(); ++i)
        fonts += "/F" + std::to_string(i) + " " + fonts_.GetFont(i)->ObjectNumber + " 0 R ";
    for (int i = 0; i < unicodeFonts_.Count(); ++i)
        if (const std::string number = unicodeFonts_.ObjectNumber(i); !number.empty())
            fonts += "/U" + std::to_string(i) + " " + number + " 0 R ";
    if (!fonts.empty()) WriteString("/Font << " + fonts + ">>");
    if (!pictures_.empty()) {
        std::string line = "/XObject << ";
        for (std::size_t i = 0; i < pictures_.size(); ++i)
            line += "/Im" + std::to_string(i + 1) + " " + pictures_[i].Number + " 0 R ";
        WriteString(line + ">>");
    }
    WriteString("/ProcSet " + ref(objects.ProcSet));
    WriteString(">>");
    WriteString("endobj");

    RegisterObject(objects.Contents);
    WriteString(std::to_string(objects.Contents) + " 0 obj");
    WriteString("<< /Length " + ref(objects.Length) + " /Filter /FlateDecode >> ");
    WriteString("stream");
    const std::string_view data = deflater_.Compress(group.Content);
    WriteBytes(data);
    // The end of line before endstream is not the stream's.
    WriteString("");
    WriteString("endstream");
    WriteString("endobj");

    RegisterObject(objects.Length);
    WriteString(std::to_string(objects.Length) + " 0 obj");
    WriteString(std::to_string(data.size()));
    WriteString("endobj");

    RegisterObject(objects.ProcSet);
    WriteString(std::to_string(objects.ProcSet) + " 0 obj");
    WriteString(pictures_.empty() ? "[ /PDF /Text ] " : "[ /PDF /Text /ImageC ] ");
    WriteString("endobj");
}

void TDBExportToPDF::WriteKids(std::vector<int>::const_iterator first, std::vector<int>::const_iterator last) {
    // Written a reference at a time: a document of many pages would otherwise build its root's list as one text.
    WriteBytes("/Kids [ ");
    for (auto kid = first; kid != last; ++kid) WriteBytes(std::to_string(*kid) + " 0 R ");
    WriteString(" ] ");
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
    WriteString("/Filter /FlateDecode ");
    WriteString("/Length " + length + " 0 R >> ");
    WriteString("stream");
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TBitmap::Pixel& p = bitmap.At(x, y);
            pixels += static_cast<char>(p.Red);
            pixels += static_cast<char>(p.Green);
            pixels += static_cast<char>(p.Blue);
        }
    }
    const std::string_view data = deflater_.Compress(pixels);
    const std::size_t written = data.size();
    WriteBytes(data);
    WriteString("");
    WriteString("endstream");
    WriteString("endobj");
    RegisterObjectOffset(length);
    WriteString(length + " 0 obj");
    WriteString(std::to_string(written));
    WriteString("endobj");
}

void TDBExportToPDF::WriteXRef() {
    offsets_.resize(static_cast<std::size_t>(nextObject_), 0);
    WriteString("xref");
    WriteString("0 " + std::to_string(offsets_.size()));
    // Object 0 heads the free list, as does any number taken but never written.
    for (const std::uint64_t offset : offsets_)
        WriteString(offset == 0 ? "0000000000 65535 f" : Padded(offset, 10) + " 00000 n");
}

void TDBExportToPDF::EndFile() {
    if (pageOpen_) EndPage();
    fonts_.WriteFonts(*this);
    unicodeFonts_.WriteFonts(*this);
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        WriteImage(static_cast<int>(i), pictures_[i].Number, pictures_[i].Bitmap);
    pictures_.clear();

    RegisterObject(2);
    WriteString("2 0 obj");
    WriteString("<< /Creator (Velmar DataBase)");
    WriteString("/CreationDate (D:" + FormatDateTime("yyyymmddhhnnss", Now(), RunFormats()) + ")");
    WriteString("/Title (" + PDFString(KeyGenerator) + ")");
    WriteString("/Author (Velmar DataBase)");
    WriteString("/Producer (Velmar DataBase Export Utility)");
    WriteString("/Keywords ()");
    WriteString("/Subject () >>");
    WriteString("endobj");

    RegisterObject(3);
    WriteString("3 0 obj");
    WriteString("<< /Type /Pages ");
    WriteKids(pageNodes_.begin(), pageNodes_.end());
    WriteString("/Count " + std::to_string(pages_.size()) + " >> ");
    WriteString("endobj");

    for (std::size_t node = 0; node < pageNodes_.size(); ++node) {
        const auto first = pages_.begin() + static_cast<std::ptrdiff_t>(node * kPagesPerNode);
        const auto last =
            pages_.begin() + static_cast<std::ptrdiff_t>(std::min(pages_.size(), (node + 1) * kPagesPerNode));
        RegisterObject(pageNodes_[node]);
        WriteString(std::to_string(pageNodes_[node]) + " 0 obj");
        WriteString("<< /Type /Pages ");
        WriteKids(first, last);
        WriteString("/Count " + std::to_string(last - first) + " ");
        WriteString("/Parent 3 0 R >> ");
        WriteString("endobj");
    }

    const std::size_t offset = byteCount_;
    WriteXRef();
    WriteString("trailer");
    WriteString("<< /Root 1 0 R ");
    WriteString("/Info 2 0 R ");
    WriteString("/Size " + std::to_string(offsets_.size()) + " >> ");
    WriteString("startxref");
    WriteString(std::to_string(offset));
    WriteString("%%EOF");
    fonts_.Clear();
    unicodeFonts_.Clear();
    offsets_.clear();
    pages_.clear();
    pageNodes_.clear();
    TDBExportToCellFile::EndFile();
}

} // namespace velmar

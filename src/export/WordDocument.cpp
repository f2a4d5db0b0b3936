#include "export/WordDocument.h"

#include "export/Bitmap.h"
#include "export/ExportStream.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmar {

namespace {

// The word processor's colour indexes 1 to 16 as RGB.
constexpr int kColors[16][3] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 255},   {0, 255, 0},    {255, 0, 255}, {255, 0, 0},
                                {255, 255, 0}, {255, 255, 255}, {0, 0, 128},   {0, 128, 128},  {0, 128, 0},   {128, 0, 128},
                                {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};

std::weak_ptr<TWordApplication>& RunningInstance() {
    static std::weak_ptr<TWordApplication> running;
    return running;
}

std::string Twips(double points) { return std::to_string(std::lround(points * 20)); }

const char* AlignmentCode(int alignment) {
    switch (alignment) {
    case 1: return "\\qc";
    case 2: return "\\qr";
    default: return "\\ql";
    }
}

long PackedRGB(const int (&c)[3]) { return (static_cast<long>(c[0]) << 16) | (c[1] << 8) | c[2]; }

TRTFDocumentContent::Color ColorEntry(const int (&c)[3]) {
    return {"\\red" + std::to_string(c[0]) + "\\green" + std::to_string(c[1]) + "\\blue" + std::to_string(c[2]), PackedRGB(c)};
}

std::string BorderCode(const char* side, int lineStyle) {
    return lineStyle ? std::string("\\clbrdr") + side + "\\brdrs\\brdrw10 " : std::string();
}

} // namespace

TWordTable::TWordTable(int rows, int columns, double defaultWidth)
    : rows_(static_cast<std::size_t>(std::max(rows, 0)), std::vector<TWordCell>(static_cast<std::size_t>(std::max(columns, 1)))),
      widths_(static_cast<std::size_t>(std::max(columns, 1)), defaultWidth) {}

void TWordTable::AddRow() { rows_.emplace_back(widths_.size()); }

TWordCell& TWordTable::Cell(int row, int column) {
    return const_cast<TWordCell&>(std::as_const(*this).Cell(row, column));
}

const TWordCell& TWordTable::Cell(int row, int column) const {
    if (row < 1 || row > RowCount() || column < 1 ||
        column > static_cast<int>(rows_[static_cast<std::size_t>(row - 1)].size()))
        throw EWordError("The requested member of the collection does not exist.");
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void TWordTable::Merge(int row, int fromColumn, int toColumn) {
    const int first = std::min(fromColumn, toColumn), last = std::max(fromColumn, toColumn);
    TWordCell& target = Cell(row, first);
    Cell(row, last);
    std::vector<TWordCell>& cells = rows_[static_cast<std::size_t>(row - 1)];
    for (int c = first + 1; c <= last; ++c) {
        const TWordCell& merged = cells[static_cast<std::size_t>(c - 1)];
        if (!merged.Text.empty()) target.Text += (target.Text.empty() ? "" : "\n") + merged.Text;
        target.Span += merged.Span;
    }
    cells.erase(cells.begin() + first, cells.begin() + last);
}

void TWordTable::SetBorder(int index, int lineStyle) {
    if (index < -6 || index > -1) throw EWordError("The requested member of the collection does not exist.");
    borders_[static_cast<std::size_t>(-index - 1)] = lineStyle;
}

int TWordTable::Border(int index) const { return borders_[static_cast<std::size_t>(-index - 1)]; }

void TWordTable::SetColumnsWidth(double points) { std::fill(widths_.begin(), widths_.end(), points); }

void TWordTable::SetColumnWidth(int column, double points) {
    if (column < 1 || column > ColumnCount()) throw EWordError("The requested member of the collection does not exist.");
    if (points <= 0) throw EWordError("The measurement must be between 0 pt and 1584 pt.");
    widths_[static_cast<std::size_t>(column - 1)] = points;
}

double TWordTable::ColumnWidth(int column) const { return widths_.at(static_cast<std::size_t>(column - 1)); }

TWordDocument::TWordDocument() {
    opened_.Fonts.push_back({0, "Times New Roman", ""});
    opened_.Colors.emplace_back();
    for (const auto& c : kColors) opened_.Colors.push_back(ColorEntry(c));
}

TWordDocument::TWordDocument(const std::string& fileName, std::string_view rtf)
    : opened_(ReadRTFDocument(fileName, rtf, PageSetup)) {}

TWordDocument::Paragraph& TWordDocument::LastParagraph() {
    if (blocks_.empty() || blocks_.back().Table) blocks_.emplace_back();
    return blocks_.back().Para;
}

void TWordDocument::SetParagraphAlignment(int alignment) { LastParagraph().Alignment = alignment; }

void TWordDocument::InsertAfter(const std::string& text) { LastParagraph().Text += text; }

void TWordDocument::InsertParagraphAfter() {
    LastParagraph();
    blocks_.emplace_back();
}

TWordTable& TWordDocument::AddTable(int rows, int columns) {
    const double textWidth = (PageSetup.Orientation == 1 ? PageSetup.PageHeight : PageSetup.PageWidth) -
                             PageSetup.LeftMargin - PageSetup.RightMargin;
    // An empty last paragraph is where the table goes.
    if (!blocks_.empty() && !blocks_.back().Table && blocks_.back().Para.Text.empty()) blocks_.pop_back();
    Block block;
    block.Table = std::make_unique<TWordTable>(rows, columns, textWidth / std::max(columns, 1));
    blocks_.push_back(std::move(block));
    return *blocks_.back().Table;
}

void TWordDocument::AddPicture(const std::string& fileName, TWordCell& cell) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const Exception& e) {
        throw EWordError(e.what());
    }
    if (!TBitmap::FromBMP(bytes)) throw EWordError("The picture in \"" + fileName + "\" cannot be read.");
    cell.Pictures.push_back(std::move(bytes));
}

void TWordDocument::Protect(const std::string&) { protected_ = true; }

std::string TWordDocument::ToRTF() const {
    const int codePage = opened_.CodePage ? opened_.CodePage : AnsiCodePage();
    // The opened document's fonts and colours keep their numbers; those the added text needs are found
    // among them by name or colour, or added after them.
    std::vector<TRTFDocumentContent::Font> fonts = opened_.Fonts;
    auto fontNumber = [&fonts](const std::string& name) {
        const auto it = std::find_if(fonts.begin(), fonts.end(), [&](const TRTFDocumentContent::Font& f) { return SameText(f.Name, name); });
        if (it != fonts.end()) return it->Number;
        int number = 0;
        for (const auto& f : fonts) number = std::max(number, f.Number + 1);
        fonts.push_back({number, name, ""});
        return number;
    };
    std::vector<TRTFDocumentContent::Color> colors = opened_.Colors;
    auto colorNumber = [&colors](int wordIndex) {
        const long rgb = PackedRGB(kColors[wordIndex - 1]);
        const auto it = std::find_if(colors.begin() + std::min<std::ptrdiff_t>(1, std::ssize(colors)), colors.end(),
                                     [&](const TRTFDocumentContent::Color& c) { return c.RGB == rgb; });
        if (it != colors.end()) return static_cast<int>(it - colors.begin());
        if (colors.empty()) colors.emplace_back();
        colors.push_back(ColorEntry(kColors[wordIndex - 1]));
        return static_cast<int>(colors.size()) - 1;
    };

    std::string body;
    for (const Block& block : blocks_) {
        if (!block.Table) {
            body += std::string("\\pard\\plain") + AlignmentCode(block.Para.Alignment) + " " + RTFText(block.Para.Text, codePage) +
                    "\\par\r\n";
            continue;
        }
        const TWordTable& table = *block.Table;
        const int rows = table.RowCount(), columns = table.ColumnCount();
        for (int r = 1; r <= rows; ++r) {
            std::string row = "\\trowd\\trgaph108\\trleft0";
            if (table.AutoFitted()) row += "\\trautofit1";
            row += "\r\n";
            const auto& cells = table.Cells(r);
            double x = 0;
            int column = 1;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const TWordCell& cell = cells[i];
                const int end = column + cell.Span - 1;
                row += BorderCode("t", table.Border(r == 1 ? -1 : -5));
                row += BorderCode("l", table.Border(column == 1 ? -2 : -6));
                row += BorderCode("b", table.Border(r == rows ? -3 : -5));
                row += BorderCode("r", table.Border(end >= columns ? -4 : -6));
                for (; column <= end; ++column) x += column <= columns ? table.ColumnWidth(column) : 0;
                row += "\\cellx" + Twips(x) + "\r\n";
            }
            for (const TWordCell& cell : cells) {
                std::string codes;
                if (!cell.Format.FontName.empty()) codes += "\\f" + std::to_string(fontNumber(cell.Format.FontName));
                if (cell.Format.Bold) codes += "\\b";
                if (cell.Format.Italic) codes += "\\i";
                if (cell.Format.Underline) codes += "\\ul";
                if (cell.Format.ColorIndex > 0) codes += "\\cf" + std::to_string(colorNumber(cell.Format.ColorIndex));
                if (cell.Format.HighlightColorIndex > 0) codes += "\\highlight" + std::to_string(colorNumber(cell.Format.HighlightColorIndex));
                row += std::string("\\pard\\plain\\intbl") + AlignmentCode(cell.Alignment) + "{" + codes;
                if (!codes.empty()) row += " ";
                for (const std::string& picture : cell.Pictures)
                    if (auto bitmap = TBitmap::FromBMP(picture)) row += PictureToRTF(*bitmap);
                row += RTFText(cell.Text, codePage) + "}\\cell\r\n";
            }
            body += row + "\\row\r\n";
        }
        body += "\\pard\r\n";
    }

    std::string rtf = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\uc" + std::to_string(opened_.UnicodeSkip) + "\\deff" +
                      std::to_string(opened_.DefaultFont) + "\r\n{\\fonttbl";
    for (const auto& f : fonts)
        rtf += f.Group.empty() ? "{\\f" + std::to_string(f.Number) + " " + RTFText(f.Name, codePage) + ";}" : f.Group;
    rtf += "}\r\n{\\colortbl";
    for (const auto& c : colors) rtf += c.Entry + ";";
    rtf += "}\r\n" + opened_.HeaderGroups;
    const bool landscape = PageSetup.Orientation == 1;
    rtf += "\\paperw" + Twips(landscape ? PageSetup.PageHeight : PageSetup.PageWidth) + "\\paperh" +
           Twips(landscape ? PageSetup.PageWidth : PageSetup.PageHeight) + (landscape ? "\\landscape" : "") + "\\margl" +
           Twips(PageSetup.LeftMargin) + "\\margr" + Twips(PageSetup.RightMargin) + "\\margt" + Twips(PageSetup.TopMargin) +
           "\\margb" + Twips(PageSetup.BottomMargin) + "\r\n";
    if (protected_) rtf += "\\enforceprot1\\protlevel3\r\n";
    rtf += opened_.Body;
    // The added text follows each Unicode character with one stand-in for readers without Unicode.
    if (opened_.UnicodeSkip != 1) rtf += "\\uc1\r\n";
    return rtf + body + "}";
}

void TWordDocument::SaveAs(const std::string& fileName) const {
    TSMEFileStream file(fileName, TSMEFileStream::fmCreate);
    file.Write(ToRTF());
    file.Flush();
}

std::shared_ptr<TWordApplication> TWordApplication::Create() {
    auto application = std::make_shared<TWordApplication>();
    RunningInstance() = application;
    return application;
}

std::shared_ptr<TWordApplication> TWordApplication::Running() { return RunningInstance().lock(); }

TWordDocument& TWordApplication::AddDocument() {
    documents_.push_back(std::make_unique<TWordDocument>());
    return *documents_.back();
}

TWordDocument& TWordApplication::OpenDocument(const std::string& fileName) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const Exception& e) {
        throw EWordError(e.what());
    }
    documents_.push_back(std::make_unique<TWordDocument>(fileName, bytes));
    return *documents_.back();
}

void TWordApplication::CloseDocument(TWordDocument& document) {
    std::erase_if(documents_, [&](const std::unique_ptr<TWordDocument>& d) { return d.get() == &document; });
}

void TWordApplication::Quit() {
    documents_.clear();
    quitted_ = true;
    if (RunningInstance().lock().get() == this) RunningInstance().reset();
}

} // namespace velmar

/*
 * Builds documents of paragraphs and tables and writes them as RTF, either new or continuing an
 * RTF file that was read in. A document keeps one open block; opening the next one turns the
 * current one into RTF and appends it to a temporary spool file. Tables pass finished rows to
 * their document through a callback, which formats them and collects the fonts and colours they
 * use. Saving puts the header together last, when those lists are complete, then copies the opened
 * body, the spool and the open block after it. An application object owns the documents and is
 * registered as the running instance until it quits.
 */
#include "export/WordDocument.h"

#include "export/Bitmap.h"
#include "export/ExportStream.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

namespace velmar {

namespace {

// The word processor's colour indexes 1 to 16 as RGB.
constexpr int kColors[16][3] = {{0, 0, 0},     {0, 0, 255},   {0, 255, 255},   {0, 255, 0},
                                {255, 0, 255}, {255, 0, 0},   {255, 255, 0},   {255, 255, 255},
                                {0, 0, 128},   {0, 128, 128}, {0, 128, 0},     {128, 0, 128},
                                {128, 0, 0},   {128, 128, 0}, {128, 128, 128}, {192, 192, 192}};

// The reference is weak, so registration alone does not keep an application alive: once its last
// owner lets go, Running() gives null.
std::weak_ptr<TWordApplication>& RunningInstance() {
    static std::weak_ptr<TWordApplication> running;
    return running;
}

// RTF measures in twentieths of a point, so 72 points become 1440.
std::string Twips(double points) { return std::to_string(std::lround(points * 20)); }

const char* AlignmentCode(int alignment) {
    switch (alignment) {
    case 1: return "\\qc";
    case 2: return "\\qr";
    default: return "\\ql";
    }
}

// Red goes in the highest byte: {0, 128, 128} gives 0x008080. ColorNumber compares colours in this
// form.
long PackedRGB(const int (&c)[3]) { return (static_cast<long>(c[0]) << 16) | (c[1] << 8) | c[2]; }

TRTFDocumentContent::Color ColorEntry(const int (&c)[3]) {
    return {"\\red" + std::to_string(c[0]) + "\\green" + std::to_string(c[1]) + "\\blue" + std::to_string(c[2]),
            PackedRGB(c)};
}

// Style 0 gives no code at all, which leaves that side without a line. The trailing space ends the
// last control word and is not shown as text.
std::string BorderCode(const char* side, int lineStyle) {
    return lineStyle ? std::string("\\clbrdr") + side + "\\brdrs\\brdrw10 " : std::string();
}

} // namespace

// A negative row count becomes 0 and a column count below 1 becomes 1, so a table has at least one
// width and each new row at least one cell.
TWordTable::TWordTable(int rows, int columns, double defaultWidth, RowSink sink)
    : rows_(static_cast<std::size_t>(std::max(rows, 0)),
            std::vector<TWordCell>(static_cast<std::size_t>(std::max(columns, 1)))),
      widths_(static_cast<std::size_t>(std::max(columns, 1)), defaultWidth), sink_(std::move(sink)) {}

// With a sink, every row but the new one is handed over and dropped. A table made with 3 rows
// keeps them all until the first call, which passes on rows 1 to 3 and leaves row 4 held, with
// firstHeldRow_ at 4. None of them is the last row, as the new one follows.
void TWordTable::AddRow() {
    rows_.emplace_back(widths_.size());
    if (!sink_) return;
    while (rows_.size() > 1) {
        sink_(*this, rows_.front(), firstHeldRow_, false);
        rows_.pop_front();
        ++firstHeldRow_;
    }
}

void TWordTable::Finish() {
    if (!sink_) return;
    ShowHeldRows(sink_);
    // Moving the first number past the dropped rows keeps RowCount() unchanged: with row 4 alone
    // held, it goes to 5 and the count stays 4.
    firstHeldRow_ += static_cast<int>(rows_.size());
    rows_.clear();
}

void TWordTable::ShowHeldRows(const RowSink& sink) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        sink(*this, rows_[i], firstHeldRow_ + static_cast<int>(i), i + 1 == rows_.size());
}

const std::vector<TWordCell>& TWordTable::Cells(int row) const {
    // firstHeldRow_ starts at 1 and only grows, so this turns away row 0 and negative rows as well
    // as finished ones.
    if (row < firstHeldRow_ || row > RowCount())
        throw EWordError("The requested member of the collection does not exist.");
    return rows_[static_cast<std::size_t>(row - firstHeldRow_)];
}

TWordCell& TWordTable::Cell(int row, int column) {
    // Casting const away is allowed because this overload runs on a table that is not const; the
    // range checks stay in one place.
    return const_cast<TWordCell&>(std::as_const(*this).Cell(row, column));
}

const TWordCell& TWordTable::Cell(int row, int column) const {
    const std::vector<TWordCell>& cells = Cells(row);
    if (column < 1 || column > static_cast<int>(cells.size()))
        throw EWordError("The requested member of the collection does not exist.");
    return cells[static_cast<std::size_t>(column - 1)];
}

// Columns count the row's present cells, which are fewer than the table's columns after an earlier
// merge. Merging 2 to 4 in a fresh row gives cell 2 a span of 3 and removes the two cells after
// it. Texts are joined by line breaks, with empty ones skipped.
void TWordTable::Merge(int row, int fromColumn, int toColumn) {
    const int first = std::min(fromColumn, toColumn), last = std::max(fromColumn, toColumn);
    TWordCell& target = Cell(row, first);
    // Called for its range check alone, so that a bad column throws before anything has changed.
    Cell(row, last);
    std::vector<TWordCell>& cells = rows_[static_cast<std::size_t>(row - firstHeldRow_)];
    for (int c = first + 1; c <= last; ++c) {
        const TWordCell& merged = cells[static_cast<std::size_t>(c - 1)];
        if (!merged.Text.empty()) target.Text += (target.Text.empty() ? "" : "\n") + merged.Text;
        target.Span += merged.Span;
    }
    // The 1-based first is also the 0-based position just after the target, so the target stays.
    // With equal columns the range is empty.
    cells.erase(cells.begin() + first, cells.begin() + last);
}

void TWordTable::SetBorder(int index, int lineStyle) {
    if (index < -6 || index > -1) throw EWordError("The requested member of the collection does not exist.");
    // Indexes -1 to -6 go to slots 0 to 5.
    borders_[static_cast<std::size_t>(-index - 1)] = lineStyle;
}

int TWordTable::Border(int index) const { return borders_[static_cast<std::size_t>(-index - 1)]; }

void TWordTable::SetColumnsWidth(double points) { std::fill(widths_.begin(), widths_.end(), points); }

void TWordTable::SetColumnWidth(int column, double points) {
    if (column < 1 || column > ColumnCount())
        throw EWordError("The requested member of the collection does not exist.");
    if (points <= 0) throw EWordError("The measurement must be between 0 pt and 1584 pt.");
    widths_[static_cast<std::size_t>(column - 1)] = points;
}

// Column 0 wraps round to a huge index, so at() throws for it as for one past the end.
double TWordTable::ColumnWidth(int column) const { return widths_.at(static_cast<std::size_t>(column - 1)); }

TWordDocument::TWordDocument() {
    opened_.Fonts.push_back({0, "Times New Roman", ""});
    // This entry takes position 0, the automatic colour, so each colour of kColors gets its own
    // index as its number, from 1 to 16.
    opened_.Colors.emplace_back();
    for (const auto& c : kColors) opened_.Colors.push_back(ColorEntry(c));
    fonts_ = opened_.Fonts;
    colors_ = opened_.Colors;
}

// The order of the members matters: PageSetup is declared before opened_, so it exists when the
// reader is given it, and the two lists after opened_ can copy from it.
TWordDocument::TWordDocument(const std::string& fileName, std::string_view rtf)
    : opened_(ReadRTFDocument(fileName, rtf, PageSetup)), fonts_(opened_.Fonts), colors_(opened_.Colors) {}

TWordDocument::~TWordDocument() = default;

TWordDocument::Paragraph& TWordDocument::LastParagraph() {
    if (blocks_.empty() || blocks_.back().Table) OpenBlock({});
    return blocks_.back().Para;
}

// Finishing first keeps blocks_ at one block at most. It also destroys the previous block, so a
// reference from AddTable or LastParagraph ends here.
void TWordDocument::OpenBlock(Block block) {
    FinishOpenBlock();
    blocks_.push_back(std::move(block));
}

void TWordDocument::FinishOpenBlock() {
    if (blocks_.empty()) return;
    Block& block = blocks_.back();
    if (block.Table) {
        // The table's rows must reach the spool before the \pard, which resets the paragraph
        // settings so that the next text is not taken as part of the table.
        block.Table->Finish();
        Spool("\\pard\r\n");
    } else {
        Spool(ParagraphRTF(block.Para));
    }
    blocks_.clear();
}

void TWordDocument::Spool(std::string_view rtf) {
    if (!spool_) {
        spoolFile_ = std::make_unique<TempFile>("velmar-word-", ".rtf");
        spool_ = std::make_unique<TSMEFileStream>(spoolFile_->Path(), TSMEFileStream::fmCreate);
    }
    spool_->Write(rtf);
}

void TWordDocument::SetParagraphAlignment(int alignment) { LastParagraph().Alignment = alignment; }

void TWordDocument::InsertAfter(const std::string& text) { LastParagraph().Text += text; }

void TWordDocument::InsertParagraphAfter() {
    // Makes sure there is a paragraph to end: on an empty document the call leaves an empty
    // paragraph in the spool and a second one open. The new paragraph starts left-aligned,
    // whatever the one before it had.
    LastParagraph();
    OpenBlock({});
}

TWordTable& TWordDocument::AddTable(int rows, int columns) {
    // In landscape the page's height runs across. With 612 points across, margins of 72 and 3
    // columns, each column gets 468 / 3 = 156 points.
    const double textWidth = (PageSetup.Orientation == 1 ? PageSetup.PageHeight : PageSetup.PageWidth) -
                             PageSetup.LeftMargin - PageSetup.RightMargin;
    // An empty last paragraph is where the table goes.
    if (!blocks_.empty() && !blocks_.back().Table && blocks_.back().Para.Text.empty()) blocks_.pop_back();
    Block block;
    block.Table = std::make_unique<TWordTable>(rows, columns, textWidth / std::max(columns, 1),
                                               [this](const TWordTable& table, const std::vector<TWordCell>& cells,
                                                      int row, bool last) { Spool(RowRTF(table, cells, row, last)); });
    OpenBlock(std::move(block));
    return *blocks_.back().Table;
}

void TWordDocument::AddPicture(const std::string& fileName, TWordCell& cell) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const Exception& e) {
        throw EWordError(e.what());
    }
    // The bitmap is decoded here only to check it; the cell keeps the file's bytes and RowRTF
    // decodes them again. A failure leaves the cell as it was.
    if (!TBitmap::FromBMP(bytes)) throw EWordError("The picture in \"" + fileName + "\" cannot be read.");
    cell.Pictures.push_back(std::move(bytes));
}

void TWordDocument::Protect(const std::string&) { protected_ = true; }

// Names match in any case. A font's number need not be its position, so a new one gets one above
// the highest: after 0, 2 and 5 comes 6.
int TWordDocument::FontNumber(const std::string& name) {
    const auto it = std::find_if(fonts_.begin(), fonts_.end(),
                                 [&](const TRTFDocumentContent::Font& f) { return SameText(f.Name, name); });
    if (it != fonts_.end()) return it->Number;
    int number = 0;
    for (const auto& f : fonts_) number = std::max(number, f.Number + 1);
    fonts_.push_back({number, name, ""});
    return number;
}

// Takes an index from 1 to 16. Unlike a font's, a colour's number is its position in the table.
// The search skips position 0, the automatic colour, and an empty table first gets an entry there,
// so that the new colour becomes 1.
int TWordDocument::ColorNumber(int wordIndex) {
    const long rgb = PackedRGB(kColors[wordIndex - 1]);
    const auto it = std::find_if(colors_.begin() + std::min<std::ptrdiff_t>(1, std::ssize(colors_)), colors_.end(),
                                 [&](const TRTFDocumentContent::Color& c) { return c.RGB == rgb; });
    if (it != colors_.end()) return static_cast<int>(it - colors_.begin());
    if (colors_.empty()) colors_.emplace_back();
    colors_.push_back(ColorEntry(kColors[wordIndex - 1]));
    return static_cast<int>(colors_.size()) - 1;
}

std::string TWordDocument::ParagraphRTF(const Paragraph& paragraph) const {
    // WriteRTF names the code page by the same rule in the header, so the text's encoding and the
    // declared one agree.
    const int codePage = opened_.CodePage ? opened_.CodePage : LegacyAnsiCodePage();
    return std::string("\\pard\\plain") + AlignmentCode(paragraph.Alignment) + " " + RTFText(paragraph.Text, codePage) +
           "\\par\r\n";
}

// Writes all the cell definitions before any cell's content, as RTF requires. It is not const
// because a cell's font or colours may add to the document's lists.
std::string TWordDocument::RowRTF(const TWordTable& table, const std::vector<TWordCell>& cells, int row, bool last) {
    const int codePage = opened_.CodePage ? opened_.CodePage : LegacyAnsiCodePage();
    const int columns = table.ColumnCount();
    std::string rtf = "\\trowd\\trgaph108\\trleft0";
    if (table.AutoFitted()) rtf += "\\trautofit1";
    rtf += "\r\n";
    double x = 0;
    int column = 1;
    for (const TWordCell& cell : cells) {
        const int end = column + cell.Span - 1;
        rtf += BorderCode("t", table.Border(row == 1 ? -1 : -5));
        rtf += BorderCode("l", table.Border(column == 1 ? -2 : -6));
        rtf += BorderCode("b", table.Border(last ? -3 : -5));
        rtf += BorderCode("r", table.Border(end >= columns ? -4 : -6));
        // \cellx takes the cell's right edge, not its width, so x adds up along the row. With
        // three columns of 100 points and a first cell spanning two, the edges are 200 and 300
        // points, written as 4000 and 6000.
        for (; column <= end; ++column) x += column <= columns ? table.ColumnWidth(column) : 0;
        rtf += "\\cellx" + Twips(x) + "\r\n";
    }
    for (const TWordCell& cell : cells) {
        std::string codes;
        if (!cell.Format.FontName.empty()) codes += "\\f" + std::to_string(FontNumber(cell.Format.FontName));
        if (cell.Format.Bold) codes += "\\b";
        if (cell.Format.Italic) codes += "\\i";
        if (cell.Format.Underline) codes += "\\ul";
        if (cell.Format.ColorIndex > 0) codes += "\\cf" + std::to_string(ColorNumber(cell.Format.ColorIndex));
        if (cell.Format.HighlightColorIndex > 0)
            codes += "\\highlight" + std::to_string(ColorNumber(cell.Format.HighlightColorIndex));
        rtf += std::string("\\pard\\plain\\intbl") + AlignmentCode(cell.Alignment) + "{" + codes;
        // Without the space, text would run into the last code: \b before "old" would read as
        // \bold. With no codes, a space would show in the cell.
        if (!codes.empty()) rtf += " ";
        for (const std::string& picture : cell.Pictures)
            if (auto bitmap = TBitmap::FromBMP(picture)) rtf += PictureToRTF(*bitmap);
        rtf += RTFText(cell.Text, codePage) + "}\\cell\r\n";
    }
    return rtf + "\\row\r\n";
}

void TWordDocument::WriteRTF(TSMEStream& out) {
    // The open block is written as it stands and stays open; it may still add fonts and colours, so it
    // comes before the tables.
    std::string open;
    for (const Block& block : blocks_) {
        if (!block.Table) {
            open += ParagraphRTF(block.Para);
            continue;
        }
        // Shows the rows rather than finishing them, so the caller can go on changing the table
        // after a save.
        block.Table->ShowHeldRows([&](const TWordTable& table, const std::vector<TWordCell>& cells, int row,
                                      bool last) { open += RowRTF(table, cells, row, last); });
        open += "\\pard\r\n";
    }

    const int codePage = opened_.CodePage ? opened_.CodePage : LegacyAnsiCodePage();
    std::string head = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + "\\uc" +
                       std::to_string(opened_.UnicodeSkip) + "\\deff" + std::to_string(opened_.DefaultFont) +
                       "\r\n{\\fonttbl";
    // A font that came with its own group is written back as it was; those added by FontNumber
    // have none and get a plain entry.
    for (const auto& f : fonts_)
        head += f.Group.empty() ? "{\\f" + std::to_string(f.Number) + " " + RTFText(f.Name, codePage) + ";}" : f.Group;
    head += "}\r\n{\\colortbl";
    for (const auto& c : colors_) head += c.Entry + ";";
    head += "}\r\n" + opened_.HeaderGroups;
    const bool landscape = PageSetup.Orientation == 1;
    head += "\\paperw" + Twips(landscape ? PageSetup.PageHeight : PageSetup.PageWidth) + "\\paperh" +
            Twips(landscape ? PageSetup.PageWidth : PageSetup.PageHeight) + (landscape ? "\\landscape" : "") +
            "\\margl" + Twips(PageSetup.LeftMargin) + "\\margr" + Twips(PageSetup.RightMargin) + "\\margt" +
            Twips(PageSetup.TopMargin) + "\\margb" + Twips(PageSetup.BottomMargin) + "\r\n";
    if (protected_) head += "\\enforceprot1\\protlevel3\r\n";
    out.Write(head);
    out.Write(opened_.Body);
    // The added text follows each Unicode character with one stand-in for readers without Unicode.
    if (opened_.UnicodeSkip != 1) out.Write("\\uc1\r\n");
    if (spool_) {
        // The file is read through a second stream, so buffered text has to reach it first.
        spool_->Flush();
        std::ifstream spooled(spoolFile_->Path(), std::ios::binary);
        std::string chunk(1 << 16, '\0');
        // A short last read fails but still counts its bytes, so the second test keeps them:
        // 100000 bytes come as 65536 and 34464.
        while (spooled.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || spooled.gcount() > 0)
            out.Write(std::string_view(chunk.data(), static_cast<std::size_t>(spooled.gcount())));
        // Reaching the end sets the fail state but not the bad one, which tells a read error from
        // a normal end.
        if (spooled.bad())
            throw EWordError("The document's text cannot be read back from \"" + spoolFile_->Path() + "\".");
    }
    out.Write(open);
    out.Write("}");
}

std::string TWordDocument::ToRTF() {
    TSMEStringStream rtf;
    WriteRTF(rtf);
    return rtf.DataString();
}

void TWordDocument::SaveAs(const std::string& fileName) {
    TSMEFileStream file(fileName, TSMEFileStream::fmCreate);
    WriteRTF(file);
    file.Flush();
}

// A newer instance takes the place of an earlier one in the registration; the earlier one lives on
// with its owners.
std::shared_ptr<TWordApplication> TWordApplication::Create() {
    auto application = std::make_shared<TWordApplication>();
    RunningInstance() = application;
    return application;
}

std::shared_ptr<TWordApplication> TWordApplication::Running() { return RunningInstance().lock(); }

TWordDocument& TWordApplication::AddDocument() {
    // Each document is allocated on its own, so its address, which callers and its tables'
    // callbacks hold, stays the same when the list grows.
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
    // The document is built before the list changes, so a file that is not RTF leaves the list as
    // it was.
    documents_.push_back(std::make_unique<TWordDocument>(fileName, bytes));
    return *documents_.back();
}

void TWordApplication::CloseDocument(TWordDocument& document) {
    // Found by address; a document of another application is left alone. Closing destroys it, and
    // the last one remaining becomes the active one.
    std::erase_if(documents_, [&](const std::unique_ptr<TWordDocument>& d) { return d.get() == &document; });
}

void TWordApplication::Quit() {
    documents_.clear();
    quitted_ = true;
    // Only the registered instance clears the registration, so quitting an older one leaves a
    // newer one running.
    if (RunningInstance().lock().get() == this) RunningInstance().reset();
}

} // namespace velmar

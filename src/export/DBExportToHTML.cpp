/*
 * Writes the exported rows as an HTML table inside a page taken from HTMLPattern. BeginFile sends
 * the page up to its closing body tag and remembers that place, the title, table and footer
 * follow, and EndFile resumes from the same place. Column widths are turned into attributes before
 * the rows come, and WriteCell joins them with colour, span and alignment. Cell text is escaped
 * first, then wrapped in font markup, and converted to the page's character set last. Pictures
 * become separate files that the page links to.
 */
#include "export/DBExportToHTML.h"

#include "export/ExportFiles.h"
#include "export/ExportStream.h"
#include "export/MarkupText.h"
#include "export/SystemColors.h"
#include "export/VisibleColumns.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace velmar {

namespace {

// Indexed by WriteCell: 0 for left, 1 for right, 2 for centre. The leading space is needed because
// the text is appended straight after the other attributes.
const char* const alignmentAttribute[] = {"", " align=\"right\"", " align=\"center\""};

// The value is built unsigned from the highest byte down and cast at the end, so negative numbers
// survive: 9C FF FF FF gives -100. Four bytes must exist from the given position.
std::int32_t LittleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(v);
}

} // namespace

std::string ColorAttribute(TColor color, bool background) {
    const TColor rgb = ColorToRGB(color);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%.2x%.2x%.2x", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    // Black gives no attribute at all, for a background too, so callers must accept an empty
    // result.
    if (std::string(digits) == "000000") return "";
    return std::string(background ? "bgcolor=\"#" : "color=\"#") + digits + "\"";
}

// Turns points into HTML font sizes: 8 gives 2, 16 gives 4. A size outside the listed ranges, such
// as 12, gives -1, which FormatCellText takes as a sign to write no size.
std::string FontSizeAttribute(int pointSize) {
    if (pointSize >= 6 && pointSize <= 7) return "1";
    if (pointSize >= 8 && pointSize <= 9) return "2";
    if (pointSize >= 14 && pointSize <= 17) return "4";
    if (pointSize >= 18 && pointSize <= 23) return "5";
    if (pointSize >= 24 && pointSize <= 35) return "6";
    return "-1";
}

TDBExportToHTML::TDBExportToHTML() {
    AddTitle = true;
    SetTableType(teHTML);
}

void TDBExportToHTML::FieldValueText(TField* field, std::string& text) {
    // A date the data formats write is made instead of the base text, not after it. A zero date that
    // blank-if-zero clears stays empty, as in the text writer.
    const TFieldType type = field ? field->DataType() : ftUnknown;
    // A null field has type ftUnknown and fails the first test, so the field is dereferenced only
    // when there is one.
    if ((type == ftDate || type == ftTime || type == ftDateTime) && Options.Contains(soFieldMask) && !field->IsNull() &&
        !(BlankIfZero && field->AsFloat() == 0)) {
        text = DataFormats.FormatDateValue(type, field->AsDateTime(), RunFormats());
        return;
    }
    TDBExportToCellFile::FieldValueText(field, text);
}

void TDBExportToHTML::ConvertCellText(TSMECell& cell) const {
    const bool replaced = ReplaceNonXMLCharacters(cell.Text);
    // With a markup code page the text stays unconverted here, because AppendPageText converts it
    // later and can write references for characters the page lacks.
    if (!MarkupCodePage(CharacterSet)) TDBExportToCellFile::ConvertCellText(cell);
    cell.CharactersLost = cell.CharactersLost || replaced;
}

// Expects text that is already escaped. The references added here begin with an ampersand, which a
// later escaping would turn into visible text.
void TDBExportToHTML::AppendPageText(std::string& out, std::string_view text) const {
    const int codePage = MarkupCodePage(CharacterSet);
    if (codePage && !IsAscii(text))
        out += ToCodePageWithReferences(text, codePage);
    else
        out += text;
}

void TDBExportToHTML::WritePageLine(std::string_view text) {
    // The buffer is cleared before the text is read, so the text passed in must not be a view of
    // line_.
    line_.clear();
    AppendPageText(line_, text);
    line_ += "\r\n";
    WriteString(line_);
}

void TDBExportToHTML::BeginFile() {
    TDBExportToCellFile::BeginFile();
    pictureNumber_ = 1;
    // An empty pattern is filled with a default page for this file only. The flag lets EndFile
    // clear it again while leaving a caller's own pattern alone.
    generatedPattern_ = HTMLPattern.empty();
    if (generatedPattern_) {
        HTMLPattern.push_back("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\"\r\ncontent=\"text/html; charset=" +
                              MarkupCharsetName(CharacterSet) +
                              "\">\r\n<meta name=\"GENERATOR\" content=\"TAMLO SOFTWARE\">\r\n<title>" +
                              EncodeHTMLText(GetLanguageString(6)) +
                              "</title>\r\n</head>\r\n\r\n<body bgcolor=\"#FFFFFF\">\r\n</body>\r\n</html>");
    }
    bodyEnd_ = std::string::npos;
    for (patternItem_ = 0; patternItem_ < HTMLPattern.size(); ++patternItem_) {
        const std::string& item = HTMLPattern[patternItem_];
        // The search ignores case, but the position found is used on the original item, in EndFile
        // as well. Without the tag the whole pattern is written here and patternItem_ ends at the
        // pattern's size.
        bodyEnd_ = UpperCase(item).find("</BODY>");
        WritePageLine(std::string_view(item).substr(0, std::min(bodyEnd_, item.size())));
        if (bodyEnd_ != std::string::npos) break;
    }
}

void TDBExportToHTML::EndFile() {
    TDBExportToCellFile::EndFile();
    // This holds only if the closing body tag was found. Otherwise bodyEnd_ is npos, and substr
    // would throw.
    if (patternItem_ < HTMLPattern.size()) {
        WritePageLine(std::string_view(HTMLPattern[patternItem_]).substr(bodyEnd_));
        for (std::size_t i = patternItem_ + 1; i < HTMLPattern.size(); ++i) WritePageLine(HTMLPattern[i]);
    }
    if (generatedPattern_) HTMLPattern.clear();
    generatedPattern_ = false;
}

void TDBExportToHTML::BeginData() {
    TDBExportToCellFile::BeginData();
    std::string attribute =
        Options.Contains(soColLines) || Options.Contains(soRowLines) ? "border=\"1\"" : "border=\"0\"";
    // The event receives the default border setting and may change or replace the whole attribute
    // text.
    if (OnGetExtHTMLTableParamsEvent) OnGetExtHTMLTableParamsEvent(*this, attribute);
    WriteString("<table " + attribute + ">\r\n");
}

void TDBExportToHTML::EndData() {
    TDBExportToCellFile::EndData();
    WriteString("</table>\r\n\r\n");
}

void TDBExportToHTML::BeginRow(bool headerRow) {
    TDBExportToCellFile::BeginRow(headerRow);
    // Rows outside the data area get no row tags, since WriteCell writes their cells as paragraphs
    // or raw lines.
    if (InDataArea) WriteString("<tr>\r\n");
}

void TDBExportToHTML::EndRow(bool headerRow) {
    TDBExportToCellFile::EndRow(headerRow);
    if (InDataArea) WriteString("</tr>\r\n");
}

void TDBExportToHTML::BeginTable(int, int colCount) {
    // Drops the widths of an earlier table. It has to run before SetColumnWidth, which ignores
    // columns beyond this size.
    widthAttributes_.assign(static_cast<std::size_t>(std::max(colCount, 0)), std::string());
}

void TDBExportToHTML::SetColumnWidth(int col, int width) {
    if (col < 0 || static_cast<std::size_t>(col) >= widthAttributes_.size()) return;
    // A width of 10 becomes 160; zero or less leaves the column without a width attribute.
    widthAttributes_[static_cast<std::size_t>(col)] =
        width > 0 ? "width=\"" + std::to_string(16 * width) + "\"" : std::string();
}

void TDBExportToHTML::WriteTitleCell(const TSMECell& cell) {
    // Set before the base call so that it is ready when the title cell is written. WriteCell uses
    // it for one cell and then clears it.
    colspan_ = cell.Span >= 2 ? "colspan=\"" + std::to_string(cell.Span) + "\"" : std::string();
    TDBExportToCellFile::WriteTitleCell(cell);
}

void TDBExportToHTML::FormatCellText(std::string& text, const TFont* font) const {
    if (!font || !Options.Contains(soColorsFonts)) return;
    std::string wrapped = text;
    // Each step wraps the one before, so underline is innermost, then italic, then bold, with the
    // font tag around them all.
    if (font->Style & fsUnderline) wrapped = "<u>" + wrapped + "</u>";
    if (font->Style & fsItalic) wrapped = "<i>" + wrapped + "</i>";
    if (font->Style & fsBold) wrapped = "<b>" + wrapped + "</b>";
    std::string markup = "<font ";
    if (font->Name != "MS Sans Serif") markup += "face=\"" + EncodeHTMLText(font->Name) + "\" ";
    const std::string size = FontSizeAttribute(font->Size);
    if (size != "-1") markup += "size=" + size;
    const std::string fontColor = ColorAttribute(font->Color, false);
    markup += fontColor.empty() ? ">" : " " + fontColor + ">";
    text = markup + wrapped + "</font>";
}

// Returns the image tag, or an empty string when no picture file can be made, in which case
// WriteCell keeps the cell's text.
std::string TDBExportToHTML::SavePicture(const std::string& bytes) {
    if (WritesToCallersStream() || FileName.empty()) return "";
    // The kinds of picture a browser shows.
    const TPictureKind kind = PictureKindOf(bytes);
    if (kind != pkBitmap && kind != pkPNG && kind != pkJPEG && kind != pkGIF) return "";
    std::string name;
    // The number advances on every try, so the loop moves past names already on disk or held by
    // this run, including those from before BeginFile reset the count to 1.
    do name = GetPictureFileName(FileName, pictureNumber_++, kind);
    while (FileExists(name) || RunFiles().Holds(name));
    TSMEFileStream file(RunFiles().Add(name, false), TSMEFileStream::fmCreate);
    file.Write(bytes);
    file.Flush();
    // Only the bare file name is linked, so the page and its pictures can be moved together.
    std::string image = "<img src=\"" + EncodeHTMLText(ExtractFileName(name)) + "\"";
    if (kind == pkBitmap) {
        // A bitmap header keeps its width at byte 18 and its height at byte 22. A negative height
        // means rows stored from the top down, so -100 is written as 100.
        const std::int32_t height = LittleEndian32(bytes, 22);
        image += " width=\"" + std::to_string(LittleEndian32(bytes, 18)) + "\" height=\"" +
                 std::to_string(height < 0 ? -height : height) + "\"";
    }
    return image + ">";
}

void TDBExportToHTML::WriteCell(const TSMECell& cell) {
    TDBExportToCellFile::WriteCell(cell);
    const std::string& text = cell.Text;
    const int col = cell.Col;
    // The members that hold a cell's pieces keep their memory from cell to cell.
    content_.clear();
    // Header and footer text is taken as ready HTML here, neither escaped nor given font markup.
    // Elsewhere an empty text becomes a non-breaking space, so the cell still has content.
    if (HeaderFooterWithHTML && !InDataArea)
        content_ = text;
    else if (text.empty())
        content_ = "&nbsp;";
    else
        AppendHTMLText(content_, text);
    if (!HeaderFooterWithHTML || InDataArea) FormatCellText(content_, cell.FontOrNull());

    attributes_.clear();
    if (Options.Contains(soColorsFonts) && cell.Color != -1) attributes_ += ColorAttribute(cell.Color, true) + " ";
    if (InDataArea && col >= 0 && static_cast<std::size_t>(col) < widthAttributes_.size())
        attributes_ += widthAttributes_[static_cast<std::size_t>(col)];
    if (!colspan_.empty()) {
        attributes_ += " " + colspan_;
        colspan_.clear();
    }
    // The event sees colour, width and span together, but not the alignment, which is added after
    // them.
    if (OnGetExtHTMLCellParamsEvent) OnGetExtHTMLCellParamsEvent(*this, VisibleColumnAt(Columns, col), attributes_);
    const char* align = alignmentAttribute[cell.Alignment == taRightJustify ? 1 : cell.Alignment == taCenter ? 2 : 0];

    if (HeaderFooterWithHTML && !InDataArea) {
        WritePageLine(content_);
        return;
    }
    // A text the event gave a picture cell replaces the picture.
    if (InDataArea && cell.Field && cell.Field->DataType() == ftGraphic && !cell.TextEdited &&
        !cell.Value().IsEmptyOrNull()) {
        // A saved picture replaces the whole content, font markup included.
        std::string image = SavePicture(cell.Value().AsBytes());
        if (!image.empty()) content_ = std::move(image);
    }
    line_ = InDataArea ? "  <td " : "<p ";
    line_ += attributes_;
    line_ += align;
    line_ += '>';
    AppendPageText(line_, content_);
    line_ += InDataArea ? "</td>\r\n" : "</p>\r\n";
    WriteString(line_);
}

} // namespace velmar

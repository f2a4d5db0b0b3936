#pragma once

#include "export/Bitmap.h"
#include "export/DBExportToCellFile.h"
#include "export/Deflater.h"
#include "export/PDFFonts.h"
#include "export/PDFTextLayout.h"
#include "export/PDFUnicodeFonts.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmar {

// A PDF 1.2 document of text pages: every cell a positioned string or picture, optionally on a coloured
// rectangle, its text broken into lines within its column. The grid lines of a page are drawn as one path
// when the page ends, and a page's texts share text objects, positioned relative to each other. The file is written in order, every byte counted for the cross-reference
// table; a page's content is collected in memory and written as one compressed stream when the page ends.
// A table wider than the widest page viewers show goes on pages side by side: its columns are split into
// groups that fit, and each page of rows makes one page per group that holds a cell of those rows.
class TDBExportToPDF : public TDBExportToCellFile, public TPDFObjectWriter {
public:
    TDBExportToPDF();

    // The widest page side common viewers show: 200 inches.
    static constexpr int kMaxPageSide = 14400;

    void WritePDFLine(std::string_view text) override { WriteString(text); }
    std::string NewObjectNumber() override;
    void RegisterObjectOffset(const std::string& number) override;

    // The colour's red, green and blue as fractions with three decimals, then " RG" (stroke) or " rg" (fill).
    static std::string ColorOperator(TColor color, bool fill);
    // A text as a PDF string's content: "\", "(" and ")" escaped, line breaks as \r and \n, other
    // control characters as octal codes.
    static std::string PDFString(std::string_view text);

protected:
    // Texts are shown in single-byte font encodings of the legacy page, and what those cannot hold in
    // fonts of Unicode faces.
    bool HoldsUtf8() const override { return false; }
    // The Windows character set keeps the text in Unicode: each cell is encoded where it is drawn.
    void ConvertCellText(TSMECell& cell) const override;
    // The reversed layout places each record in a column of its own, so it lays out the columns of all
    // records before the first.
    bool NeedsRecordCount() const override {
        return Layout == elReversedColumnar || TDBExportToCellFile::NeedsRecordCount();
    }
    void WriteString(std::string_view s) override;
    void BeginFile() override;
    void EndFile() override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void WriteHeaderLines() override;
    void BeginRow(bool headerRow) override;
    void EndRow(bool headerRow) override;
    void WriteCell(const TSMECell& cell) override;
    void BeginPage();
    void EndPage();
    void WriteImage(int index, const std::string& number, const TBitmap& bitmap);
    void WriteXRef();
    // A Pages node's /Kids array: the objects from first to last, on one line.
    void WriteKids(std::vector<int>::const_iterator first, std::vector<int>::const_iterator last);
    void DrawCellRect(int x, int y, TColor stroke, TColor fill, int height, int width);
    int ColumnOffset(int row) const;
    // The width in points of a column of dates, times or timestamps in the run's formats; 0 for others.
    int DateColumnWidth(TCellType type);

private:
    // Columns side by side on one page, from First to the next group's first, drawn shifted left by
    // Origin; Content is what the open page draws of them. It is compressed when the page ends, so one
    // compressor serves every group where a compressor per group would hold zlib's window for each.
    struct ColumnGroup {
        int First = 0;
        int Origin = 0;
        int Width = 0;
        std::string Content;
        bool HasCells = false;
        bool InRow = false;
        // The open text object and where its last line started, which the next line is placed from.
        bool InText = false;
        int TextX = 0, TextY = 0;
        // The font and size the page's drawing last set; empty when unknown.
        std::string Font = {};
        // The heights of the page's row lines, and its column lines as (bottom, top) spans by position,
        // spans that meet joined.
        std::vector<int> RowLines = {};
        std::map<int, std::vector<std::pair<int, int>>> ColumnLines = {};
        // Left-to-right letters less right-to-left ones of the page's text, which tells extractors the
        // direction of the whole page, and the page's right-to-left lines as stored. Their actual texts
        // depend on that direction, so the content holds kActualTextMark for each until the page ends.
        int Balance = 0;
        std::vector<std::string> RightToLeftLines = {};
    };
    // The object numbers of one page.
    struct PageObjects {
        int Parent = 0, Page = 0, Contents = 0, Length = 0, ProcSet = 0, Resources = 0;
    };
    int NewObject() { return nextObject_++; }
    void RegisterObject(int number);
    void GroupColumns();
    int GroupOf(int col) const;
    PageObjects ReservePage();
    void WritePage(const PageObjects& objects, const ColumnGroup& group);
    // Ends the page's text object, then strokes its grid.
    void FinishDrawing(ColumnGroup& group);
    void EndText(ColumnGroup& group);
    // Opens a text object when none is open and moves to the start of a line at (x, y).
    void MoveText(ColumnGroup& group, int x, int y);
    void SetFont(ColumnGroup& group, const std::string& font);
    // Bytes as they are, counted.
    void WriteBytes(std::string_view bytes);

    // A cell of the row being written. The row is drawn when it ends, once its height is known: a
    // picture taller than the row makes the row grow.
    struct RowCell {
        int Row = 0;
        int Group = 0;
        int X = 0;
        int Right = 0;
        TColor Background = clWhite;
        bool ColumnLine = false;
        // A table cell's picture, or number wider than the cell, is clipped to its box.
        bool Clip = false;
        bool IsText = false;
        int Picture = 0; // the picture's resource number; 0 for none
        int Width = 0, Height = 0; // the picture's drawn size
        int FontIndex = 0, FontSize = 0;
        TColor FontColor = clBlack;
        bool Colored = false;
        // A line of the cell as drawn from left to right.
        struct Line {
            std::string Text; // escaped for a PDF string
            // A text the font's encoding cannot hold, drawn from Unicode faces instead of Text.
            std::vector<TPDFGlyphRun> Runs;
            // The line as stored, which readers search and copy.
            std::string Stored;
            // Right-to-left text, drawn in reading order: readers take Stored from the line's actual text.
            bool RightToLeft = false;
        };
        std::vector<Line> Lines;
    };
    // A line from the font's 8-bit encoding where it holds the whole line, else from Unicode faces; true
    // when some of it could not be drawn.
    bool EncodeText(const std::string& text, const TFont& font, RowCell& entry, RowCell::Line& line);
    void DrawRowCell(const RowCell& cell, int top, int height);
    // Puts the actual text of each right-to-left line in place of its mark in the page's content.
    static void WriteRightToLeftLines(ColumnGroup& group);
    void ClipToCell(const RowCell& cell, int top, int height);

    struct Picture {
        std::string Number;
        TBitmap Bitmap;
    };

    std::size_t byteCount_ = 0;
    bool toBuffer_ = false;
    // The group whose content the page's drawing goes to.
    int target_ = 0;
    std::vector<ColumnGroup> groups_{ColumnGroup{0, 0, 612, {}, false, false}};
    TDeflater deflater_;
    int nextObject_ = 4;
    // Where each object starts, by number; 0 for a number not written. A table of a million rows makes
    // over a hundred thousand objects, so nothing more is kept for each.
    std::vector<std::uint64_t> offsets_;
    TPDFFonts fonts_;
    TPDFUnicodeFonts unicodeFonts_;
    TPDFTextLayout layout_;
    std::vector<Picture> pictures_;
    // The page tree: every page's object number in order, and the numbers of the nodes that hold them,
    // kPagesPerNode pages to a node.
    static constexpr int kPagesPerNode = 10;
    std::vector<int> pages_;
    std::vector<int> pageNodes_;
    int rowsOnPage_ = 0;
    int rowHeight_ = 20;
    int y_ = 10;
    bool pageOpen_ = false;
    // Taken when the page opens, for the first page it makes, so a page of one group is numbered as a
    // page without groups.
    PageObjects reserved_;
    int pageHeight_ = 792;
    int baseWidth_ = 612;
    std::vector<int> positions_;
    std::vector<RowCell> rowCells_;
};

} // namespace velmar

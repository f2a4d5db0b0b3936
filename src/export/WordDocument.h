#pragma once

#include "export/ExportStream.h"
#include "export/RTFDocumentReader.h"
#include "export/RTFText.h"
#include "rtl/Files.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// The word processor the Word writer drives: an application with documents, each a run of paragraphs
// and tables, saved as an RTF document (which word processors open under the .doc name too).

// Character formatting of a table cell's text.
struct TWordCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int ColorIndex = 0; // 0: automatic
    int HighlightColorIndex = 0; // 0: none
    std::string FontName; // empty: the document's default font
};

struct TWordCell {
    std::string Text; // UTF-8
    TWordCharFormat Format;
    int Alignment = 0; // 0 left, 1 centre, 2 right
    std::vector<std::string> Pictures; // bitmap files' bytes, in order
    int Span = 1; // table columns this cell covers
};

// A table whose rows go to the document as they are finished: it holds its last row, which later calls
// still change, and a new table's first rows; a table of no document holds every row.
class TWordTable {
public:
    // Takes a finished row: its cells, its 1-based number, and whether it is the table's last.
    using RowSink = std::function<void(const TWordTable&, const std::vector<TWordCell>&, int, bool)>;

    TWordTable(int rows, int columns, double defaultWidth, RowSink sink = {});

    int RowCount() const { return firstHeldRow_ - 1 + static_cast<int>(rows_.size()); }
    int ColumnCount() const { return static_cast<int>(widths_.size()); }
    // A row at the end; the rows before it are finished.
    void AddRow();
    // The cell at a 1-based row and column; after a merge the row's later cells move left. EWordError when
    // there is none or its row is finished.
    TWordCell& Cell(int row, int column);
    const TWordCell& Cell(int row, int column) const;
    // Merges the cells of a row from one column to another (1-based, either order) into the first.
    void Merge(int row, int fromColumn, int toColumn);
    const std::vector<TWordCell>& Cells(int row) const;
    // Borders by index: -1 top, -2 left, -3 bottom, -4 right, -5 inside horizontal, -6 inside vertical;
    // line style 0 none, 1 single. Like widths and fitting, they apply to the rows not yet finished.
    void SetBorder(int index, int lineStyle);
    int Border(int index) const;
    // Every column's width, in points; reading gives the first column's.
    void SetColumnsWidth(double points);
    double ColumnsWidth() const { return widths_.empty() ? 0 : widths_[0]; }
    void SetColumnWidth(int column, double points);
    double ColumnWidth(int column) const;
    void AutoFit() { autoFit_ = true; }
    bool AutoFitted() const { return autoFit_; }
    // Hands every row still held to the sink, the last as the table's last; nothing can change them after.
    void Finish();
    // Hands the rows still held to the sink as they stand, without finishing them.
    void ShowHeldRows(const RowSink& sink) const;

private:
    std::deque<std::vector<TWordCell>> rows_; // the rows not yet finished
    int firstHeldRow_ = 1;
    std::vector<double> widths_;
    std::array<int, 6> borders_{1, 1, 1, 1, 1, 1};
    bool autoFit_ = false;
    RowSink sink_;
};

// What is added goes to a spool file as soon as nothing can change it any more, so a document of any
// length holds no more than its last paragraph or table row in memory.
class TWordDocument {
public:
    TWordDocument();
    // A document holding what an RTF file holds; what is added goes after it. EWordError naming the file
    // when it is not an RTF document.
    TWordDocument(const std::string& fileName, std::string_view rtf);
    ~TWordDocument();
    // Its tables hand their rows to the document.
    TWordDocument(const TWordDocument&) = delete;
    TWordDocument& operator=(const TWordDocument&) = delete;

    TWordPageSetup PageSetup;

    // Paragraph calls act on the document's last paragraph, which a table at the end is followed by.
    void SetParagraphAlignment(int alignment);
    void InsertAfter(const std::string& text);
    void InsertParagraphAfter();
    // A table at the end of the document.
    TWordTable& AddTable(int rows, int columns);
    // Bitmap bytes from a picture file into a cell. EWordError when the file cannot be read or holds no
    // bitmap.
    void AddPicture(const std::string& fileName, TWordCell& cell);
    void Protect(const std::string& password);
    bool IsProtected() const { return protected_; }
    void SaveAs(const std::string& fileName);
    void WriteRTF(TSMEStream& out);
    std::string ToRTF();

    struct Paragraph {
        std::string Text;
        int Alignment = 0;
    };
    struct Block {
        Paragraph Para;
        std::unique_ptr<TWordTable> Table; // set for a table
    };
    // The last paragraph or table, which later calls still change; what came before is in the spool.
    const std::vector<Block>& Blocks() const { return blocks_; }

private:
    Paragraph& LastParagraph();
    // Finishes the open block into the spool and opens the given one.
    void OpenBlock(Block block);
    void FinishOpenBlock();
    void Spool(std::string_view rtf);
    std::string ParagraphRTF(const Paragraph& paragraph) const;
    std::string RowRTF(const TWordTable& table, const std::vector<TWordCell>& cells, int row, bool last);
    int FontNumber(const std::string& name);
    int ColorNumber(int wordIndex);

    TRTFDocumentContent opened_;
    // The opened document's fonts and colours keep their numbers; those the added text needs are found
    // among them by name or colour, or added after them.
    std::vector<TRTFDocumentContent::Font> fonts_;
    std::vector<TRTFDocumentContent::Color> colors_;
    std::vector<Block> blocks_;
    std::unique_ptr<TempFile> spoolFile_;
    std::unique_ptr<TSMEFileStream> spool_;
    bool protected_ = false;
};

class TWordApplication {
public:
    // A new instance; it counts as running until it quits.
    static std::shared_ptr<TWordApplication> Create();
    // The running instance, or none.
    static std::shared_ptr<TWordApplication> Running();

    bool Visible = true;
    bool ScreenUpdating = true;
    bool CheckSpellingAsYouType = true;
    bool CheckGrammarAsYouType = true;

    TWordDocument& AddDocument();
    // An RTF document; EWordError naming the file when it cannot be read or is not RTF.
    TWordDocument& OpenDocument(const std::string& fileName);
    TWordDocument* ActiveDocument() const { return documents_.empty() ? nullptr : documents_.back().get(); }
    void CloseDocument(TWordDocument& document);
    int DocumentCount() const { return static_cast<int>(documents_.size()); }
    double PicasToPoints(double picas) const { return picas * 12; }
    void Quit();
    bool Quitted() const { return quitted_; }

private:
    std::vector<std::unique_ptr<TWordDocument>> documents_;
    bool quitted_ = false;
};

} // namespace velmar

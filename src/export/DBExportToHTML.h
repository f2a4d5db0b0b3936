#pragma once

#include "export/DBExportToCellFile.h"

#include <functional>
#include <string_view>
#include <vector>

namespace velmar {

// One HTML page: the records as the rows of a table and the header and footer lines as paragraphs around
// it, set into a page template (HTMLPattern, or a plain page when it is empty). Pictures of graphic
// fields are saved as files beside the page and linked from it.
class TDBExportToHTML : public TDBExportToCellFile {
public:
    TDBExportToHTML();

    bool HeaderFooterWithHTML = false; // header and footer lines are HTML already
    std::vector<std::string> HTMLPattern;
    std::function<void(TDBExportToHTML& sender, const TSMEColumn* column, std::string& extTDText)>
        OnGetExtHTMLCellParamsEvent;
    std::function<void(TDBExportToHTML& sender, std::string& extTableText)> OnGetExtHTMLTableParamsEvent;

    // With soFieldMask, dates and times through the data formats' patterns.
    void FieldValueText(TField* field, std::string& text) override;
    bool MasksDatesWithDataFormats() const override { return true; }

protected:
    void ConvertCellText(TSMECell& cell) const override;
    void BeginFile() override;
    void EndFile() override;
    void BeginData() override;
    void EndData() override;
    void BeginRow(bool headerRow) override;
    void EndRow(bool headerRow) override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void WriteCell(const TSMECell& cell) override;
    void WriteTitleCell(const TSMECell& cell) override;

private:
    // Text in the bytes of the page: with the Windows and MS-DOS character sets UTF-8 is converted here,
    // characters the code page lacks becoming references; EBCDIC was converted already.
    void AppendPageText(std::string& out, std::string_view text) const;
    // The text in the bytes of the page and a line break.
    void WritePageLine(std::string_view text);
    // With soColorsFonts, the cell's markup inside the tags of its font.
    void FormatCellText(std::string& text, const TFont* font) const;
    // Saves the picture beside the page under a name no earlier file and no other picture of the run has;
    // the image tag, or empty when the bytes are no picture a browser shows (bitmap, PNG, JPEG, GIF) or
    // the run writes to a stream of the caller's.
    std::string SavePicture(const std::string& bytes);

    std::vector<std::string> widthAttributes_; // per column; empty for a column of no width
    std::string colspan_;
    std::string content_, attributes_, line_; // the pieces of the cell being written
    int pictureNumber_ = 1;
    std::size_t patternItem_ = 0;
    std::size_t bodyEnd_ = std::string::npos;
    bool generatedPattern_ = false;
};

// "bgcolor=\"#rrggbb\"" or "color=\"#rrggbb\""; empty for black.
std::string ColorAttribute(TColor color, bool background);
// The HTML font size of a point size; "-1" for sizes that need none.
std::string FontSizeAttribute(int pointSize);

} // namespace velmar

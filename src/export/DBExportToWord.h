#pragma once

#include "export/DBExportToCellFile.h"
#include "export/WordDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

// A word-processor document made through the word processor's own calls: header and footer lines as
// paragraphs, the title and data rows as one table, pictures inline in their cells. No file stream is
// opened: the document is saved for the output name when the file closes, or written to a stream of the
// caller's.
class TDBExportToWord : public TDBExportToCellFile {
public:
    TDBExportToWord();

    bool UseCurrentInstance = false;
    std::string TemplateFile;
    bool AutoFitColumns = false;
    std::string Password;

    // A page-setup value in points.
    static double MarginToPoints(TSMEMeasure measure, double value, const TWordApplication& application);
    // The word processor's colour index of a colour; 0 for a colour without one.
    static int ColorToWordIndex(TColor color);

protected:
    void ConvertCellText(TSMECell& cell) const override;
    void CreateFileStream(const std::string& fileName) override;
    // The table is made only when there are rows to fill it.
    bool NeedsRecordCount() const override { return true; }
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void BeginData() override;
    void BeginRow(bool headerRow) override;
    void WriteCell(const TSMECell& cell) override;
    void WriteTitleCell(const TSMECell& cell) override;
    void CloseFile() override;
    std::string CompletedMessage(const std::string& generated) override;

private:
    // Where a data cell goes: the table's 1-based row and 0-based column. The reversed layout turns the
    // fields into rows and the template's rows (titles, records) into columns.
    int TableRow(const TSMECell& cell) const;
    int TableColumn(const TSMECell& cell) const;
    void WritePicture(const TSMECell& cell, TWordCell& target);
    void Release();

    std::shared_ptr<TWordApplication> application_;
    TWordDocument* document_ = nullptr;
    TWordTable* table_ = nullptr;
    bool startedApplication_ = false;
    std::string outputName_; // the run's file for the output name; empty with a stream of the caller's
    std::vector<double> widths_;
    int rowCount_ = 0;
    int colCount_ = 0;
    int merged_ = 0;
    int pictureNumber_ = 0;
};

} // namespace velmar

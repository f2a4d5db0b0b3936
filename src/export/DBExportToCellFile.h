#pragma once

#include "export/DBExportBaseComponent.h"
#include "export/ExportStream.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmar {

// The base of every file writer: opens the file, describes the table, writes the header lines, the band,
// title and blank rows, one row of cells per record and the footer lines, and splits the output into
// files of RowsPerFile records. Writers override the steps they need; the order and the numbering of
// rows and columns (0-based) are fixed here.
class TDBExportToCellFile : public TDBExportBaseComponent {
public:
    // The record loop. With a stream of the caller's, a complete run (Prepare and Finish included) that
    // writes to that stream and never splits; without one, the body of Execute.
    void ExportRecords(TSMEStream* stream);
    // The row number of the first record as the data engine counts cell looks.
    int FirstDataRow() const;

    // Run state. OutputStream is where the writers write: the run's own file, or the caller's stream.
    TSMEStream* OutputStream = nullptr;
    bool InDataArea = false;
    bool InBlankRowAfterTitles = false;
    int DataRowCount = 0;
    int TitleRowCount = 0;
    int RowsSinceFlush = 0;

protected:
    void ExportData() override;
    // Asks the data engine for the exact number of records when NeedsRecordCount.
    void ChooseDataEngine() override;
    // True when the file depends on the number of records before the first is written: a format that
    // states it up front, or a COUNT column. Otherwise a source that cannot tell without fetching every
    // row is read as the records are written.
    virtual bool NeedsRecordCount() const;

    // The most rows one file of the format holds; 0 for no limit. A run with more records goes on in further
    // files, named and split as RowsPerFile splits them.
    virtual int MaxRowsPerFile() const { return 0; }

    // True lets soMergeData append to an existing file.
    virtual bool CanMerge() const { return false; }
    // False suppresses the band, title and blank rows even with AddTitle.
    virtual bool CanAddTitle() const { return true; }
    virtual void CreateFileStream(const std::string& fileName);
    // True while the run writes to a stream of the caller's; such a run makes no files.
    bool WritesToCallersStream() const { return callerStream_; }
    virtual void WriteHeaderLines();
    // Ends the data area, writes the footer lines, then EndFile.
    virtual void WriteFooterLines();
    virtual void WriteString(std::string_view s);
    virtual void BeginFile();
    virtual void EndFile() {}
    virtual void BeginTable(int rowCount, int colCount) { (void)rowCount, (void)colCount; }
    virtual void SetColumnWidth(int col, int width) { (void)col, (void)width; }
    virtual void BeginData() { InDataArea = true; }
    virtual void EndData() { InDataArea = false; }
    virtual void BeginRow(bool headerRow) { (void)headerRow; }
    virtual void EndRow(bool headerRow);
    virtual void WriteCell(const TSMECell& cell);
    // A band cell spanning cell.Span columns.
    virtual void WriteTitleCell(const TSMECell& cell);
    virtual void StartFile(const std::string& fileName, int fileNumber);
    virtual void CloseFile();
    // False for a cell past the columns a format holds; a value there is counted as not written.
    bool FitsColumns(const TSMECell& cell, int columnCount);

    void ExportRecord(int record) override;
    void RecordPassed() override { ++tabularRow_; }

private:
    // Style colour, type, OnGetCellParams and conversion of a header, band or title cell.
    void PrepareHeaderCell(int styleRow);
    // A title beside a value in the tabular layout, through OnGetCellParams and conversion like every cell.
    void WriteTabularTitle(const std::string& text, const TSMEColumnTitle& title, int row);
    // A text cell without a value (header and footer lines, titles): OnGetCellParams and conversion.
    void FinishTextCell();
    void WriteBandRow(int& headerRow);
    void WriteTitleRow(int headerRow);
    void WriteBlankRowAfterTitles(int headerRow);
    // A cell without a value or text, of the given look; font may be null.
    TSMECell& PlainCell(TCellType type, int row, int col, TAlignment alignment, const TFont* font, TColor color);
    // An empty cell; it passes no event.
    void WriteBlankCell(int row, int col, TAlignment alignment, const TFont* font, TColor color);
    void WriteOneLineRow(const std::string& line, int row, bool styled);
    void DropStream();
    // The records each file holds: RowsPerFile, or fewer where the format's row limit needs it; 0 for all.
    int RecordsPerFile() const;

    std::unique_ptr<TSMEFileStream> file_;
    bool callerStream_ = false;
    int fileNumber_ = 0;
    int tabularRow_ = 0;
    int recordsWritten_ = 0;
    int recordsPerFile_ = 0;
    TSMECell cell_;
    TSMECell plainCell_;
};

// A split part's file name: the number, at least three digits, before the extension.
std::string PartFileName(const std::string& fileName, int fileNumber);

} // namespace velmar

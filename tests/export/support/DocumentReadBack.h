#pragma once

#include "data/TDataSet.h"
#include "export/DBExportBaseComponent.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velmar::test {

// What LibreOffice reads from a word-processor file (RTF, or a .doc written as RTF): the paragraphs
// outside tables and the table rows, in document order.
struct DocumentBlock {
    bool TableRow = false;
    // A paragraph: one entry, its text. A table row: one entry per cell, "<picture WxH>" for a cell that
    // holds a picture of that many pixels, "<merged>" for a cell covered by a merge.
    std::vector<std::string> Cells;
    std::vector<int> Spans; // columns spanned, per cell
    std::string Alignment; // the paragraph's alignment ("", "end", "center", ...)
};

struct DocumentReading {
    bool Ok = false;
    std::string Error; // the converter's or reader's output when not Ok
    std::vector<DocumentBlock> Blocks;
    // The rows of all tables, in order.
    std::vector<std::vector<std::string>> Rows() const;
    // The texts of the paragraphs outside tables, in order, blank ones left out.
    std::vector<std::string> Paragraphs() const;
};

// The rows a reader must find for an export with field names as titles: the names, then each record's
// texts as the writer formats them, line breaks as "\n" and each picture as "<picture 2x2>" (the sample's).
std::vector<std::vector<std::string>> ExpectedDocumentRows(TDBExportBaseComponent& writer, TDataSet& ds);

// True when soffice is on PATH.
bool HaveLibreOffice();
// LibreOffice's private profile in workFolder: a copy of one made once per user and installation below the
// temporary folder (a fresh profile when that cannot be made), so that a start skips the work of a first one.
std::filesystem::path OfficeProfile(const std::string& workFolder);
// The start of a command line that runs LibreOffice headless on that profile.
std::string OfficeCommand(const std::string& workFolder);
// Converts the file with LibreOffice to OpenDocument and reads it back.
DocumentReading ReadDocument(const std::string& file, const std::string& workFolder);
// The same for several files in one start of LibreOffice, each start costing seconds of CPU; the files'
// names must differ once their extensions are dropped.
std::vector<DocumentReading> ReadDocuments(const std::vector<std::string>& files, const std::string& workFolder);

} // namespace velmar::test

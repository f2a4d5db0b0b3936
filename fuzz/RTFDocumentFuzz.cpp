// The RTF reader over a user's document or template for Word merges. Any bytes either open or raise
// EWordError; a document that opens takes the text, table and formatting a merge adds, and what it then
// writes opens again (the reader keeps parts of the document as written, so a fault in it shows up there).

#include "export/RTFDocumentReader.h"
#include "export/WordDocument.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

using namespace velmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TWordDocument> document;
    try {
        document = std::make_unique<TWordDocument>("template.rtf", rtf);
    } catch (const EWordError&) {
        return 0;
    }
    document->InsertAfter("Gr\xC3\xBC\xC3\x9F"
                          "e \xE2\x82\xAC {\\}");
    document->InsertParagraphAfter();
    TWordTable& table = document->AddTable(1, 2);
    TWordCell& cell = table.Cell(1, 2);
    cell.Text = "\xD0\x96";
    cell.Format.FontName = "Courier New";
    cell.Format.ColorIndex = 6;
    cell.Format.HighlightColorIndex = 7;
    table.AddRow();
    const std::string written = document->ToRTF();
    TWordPageSetup setup;
    ReadRTFDocument("written.rtf", written, setup);
    return 0;
}

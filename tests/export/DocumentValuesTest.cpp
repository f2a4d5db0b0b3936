#include "DocumentReadBack.h"
#include "ExportTestData.h"
#include "PDFStreams.h"
#include "export/DBExportToPDF.h"
#include "export/DBExportToRTF.h"
#include "export/DBExportToWord.h"
#include "rtl/CodePage.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// The writers that lay values out as document text: what a value becomes in the file is its cell text,
// written as the format writes text.
struct DocumentCase {
    const char* name;
    std::function<std::unique_ptr<TDBExportToCellFile>()> make;
    const char* file;
    // The forms a cell text may take in the file.
    std::function<std::vector<std::string>(const std::string&)> written;
    // The bytes a reader of the format reads the texts from, where they are not the file's own.
    std::string (*decoded)(const std::string&) = nullptr;
};

const DocumentCase kDocuments[] = {
    // A number wider than its cell is drawn as marks across the cell.
    {"PDF", [] { return std::make_unique<TDBExportToPDF>(); }, "out.pdf",
     [](const std::string& text) {
         return std::vector<std::string>{"(" + TDBExportToPDF::PDFString(text) + ") Tj", "(###"};
     },
     InflateStreamsWithoutFontPrograms},
    {"Word", [] { return std::make_unique<TDBExportToWord>(); }, "out.doc",
     [](const std::string& text) { return std::vector<std::string>{RTFText(text, LegacyAnsiCodePage()) + "}\\cell"}; }},
    {"RTF", [] { return std::make_unique<TDBExportToRTF>(); }, "out.rtf",
     [](const std::string& text) { return std::vector<std::string>{RTFText(text, LegacyAnsiCodePage()) + "}\\cell"}; }},
};

class DocumentValuesTest : public testing::Test {
protected:
    // The adversarial dataset through the writer; the file's bytes.
    std::string Export(const DocumentCase& c) {
        writer_ = c.make();
        UseDataSet(*writer_, *ds_);
        writer_->FileName = dir_.File(c.file);
        writer_->Execute();
        EXPECT_EQ(writer_->Statistic.Result, erCompleted) << c.name;
        const std::string bytes = ReadFile(writer_->FileName);
        return c.decoded ? c.decoded(bytes) : bytes;
    }
    FormatSettingsGuard guard_;
    TempFolder dir_;
    std::unique_ptr<ListDataSet> ds_ = OpenAdversarialDataSet();
    std::unique_ptr<TDBExportToCellFile> writer_;
};

// Binary values and texts with control characters leave no raw control byte in the file: the RTF file
// held thousands of NUL bytes from a blob.
TEST_F(DocumentValuesTest, NoRawControlBytes) {
    for (const DocumentCase& c : kDocuments) {
        const std::string bytes = Export(c);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x20 && b != '\r' && b != '\n') {
                ADD_FAILURE() << c.name << ": byte " << int(b) << " at " << i << ": "
                              << bytes.substr(i > 40 ? i - 40 : 0, 80);
                break;
            }
        }
    }
}

// A number is written as its cell text, with the run's display rules, never as another rendering of the
// typed value.
TEST_F(DocumentValuesTest, NumbersAreTheirCellTexts) {
    for (const DocumentCase& c : kDocuments) {
        const std::string bytes = Export(c);
        for (ds_->First(); !ds_->Eof(); ds_->Next())
            for (const char* name : {"ID", "SMALL", "BIG", "REAL", "NUM", "MONEY"}) {
                TField* field = ds_->FieldByName(name);
                if (field->IsNull()) continue;
                std::string text;
                writer_->FieldValueText(field, text);
                const std::vector<std::string> forms = c.written(text);
                EXPECT_TRUE(std::any_of(forms.begin(), forms.end(),
                                        [&](const std::string& form) { return bytes.find(form) != std::string::npos; }))
                    << c.name << " " << name << ": " << text;
            }
    }
}

// A NUL, which readers drop, and malformed UTF-8 are replaced ("?" and U+FFFD), each value that held
// one counted once; LibreOffice reads the replacements and the other values whole.
TEST(DocumentReadBackTest, ReplacedCharactersAreCounted) {
    const std::pair<std::string, std::string> values[] = {
        {std::string("a\0b\0", 4), "a?b?"},
        {"a\xFF"
         "b\xC3",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
        {"Zo\xC3\xAB {x}", "Zo\xC3\xAB {x}"},
    };
    ListDataSet::Rows rows;
    std::vector<std::vector<std::string>> expected = {{"T"}};
    for (const auto& [value, read] : values) {
        rows.push_back({value});
        expected.push_back({read});
    }
    // Written first and read back together, in one start of LibreOffice.
    TempFolder dir;
    std::vector<const DocumentCase*> read;
    std::vector<std::string> files;
    for (const DocumentCase& c : kDocuments) {
        // LibreOffice reads no tables out of a PDF file.
        if (std::string_view(c.name) == "PDF") continue;
        FormatSettingsGuard guard;
        auto ds = OpenDataSet({{"T", ftString, 10}}, rows);
        const auto writer = c.make();
        UseDataSet(*writer, *ds);
        writer->Options.Include(soUseFieldNameAsCaption);
        writer->AddTitle = true;
        writer->FileName = dir.File(std::string(c.name) + "_" + c.file);
        writer->Execute();
        ASSERT_EQ(writer->Statistic.Result, erCompleted) << c.name;
        EXPECT_EQ(writer->Statistic.ValuesNotWritten, 2) << c.name;
        if (!HaveLibreOffice()) continue;
        read.push_back(&c);
        files.push_back(writer->FileName);
    }
    const std::vector<DocumentReading> readings = ReadDocuments(files, dir.Path().string());
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(readings[i].Ok) << read[i]->name << ": " << readings[i].Error;
        EXPECT_EQ(readings[i].Rows(), expected) << read[i]->name;
    }
}

} // namespace
} // namespace velmar::test

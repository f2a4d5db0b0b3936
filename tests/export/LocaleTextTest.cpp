#include "ExportTestData.h"
#include "PDFStreams.h"
#include "export/DBExportToDBF.h"
#include "export/DBExportToPDF.h"
#include "export/DBExportToSQL.h"
#include "export/DBExportToSYLK.h"
#include "export/DBExportToText.h"
#include "export/DBExportToWKS.h"
#include "export/DBExportToXLS.h"
#include "rtl/CodePage.h"
#include "rtl/Unicode.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velmar::test {
namespace {

// Names a Western legacy page lacks a character of, and one it holds whole.
const char* const kNames[] = {"田中 花子", "Дмитрий", "Łucja", "Zoë"};

std::unique_ptr<ListDataSet> OpenNames() {
    ListDataSet::Rows rows;
    for (const char* name : kNames) rows.push_back({Value(name)});
    return OpenDataSet({{"NAME", ftString, 20}}, std::move(rows));
}

struct LocaleCase {
    const char* Name;
    std::function<std::unique_ptr<TDBExportBaseComponent>()> Make;
    const char* File;
    // The bytes a reader of the format reads the texts from, where they are not the file's own.
    std::string (*Decoded)(const std::string&) = nullptr;
};

// Runs the writer over the names and gives the bytes of its file.
std::string Export(const LocaleCase& c, int& valuesNotWritten) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenNames();
    std::unique_ptr<TDBExportBaseComponent> w = c.Make();
    UseDataSet(*w, *ds);
    w->FileName = dir.File(c.File);
    w->Execute();
    EXPECT_EQ(w->Statistic.Result, erCompleted);
    valuesNotWritten = w->Statistic.ValuesNotWritten;
    const std::string bytes = ReadFile(w->FileName);
    return c.Decoded ? c.Decoded(bytes) : bytes;
}

// The suite runs on a UTF-8 locale (ExportTestData): its ANSI page is UTF-8, its language's page 1252.
TEST(LocaleTextTest, TheSuitesLocaleIsUtf8WithAWesternLegacyPage) {
    EXPECT_EQ(AnsiCodePage(), kCodePageUtf8);
    EXPECT_EQ(LegacyAnsiCodePage(), 1252);
}

class Utf8FilesTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(Utf8FilesTest, HoldEveryName) {
    int notWritten = -1;
    const std::string bytes = Export(GetParam(), notWritten);
    EXPECT_TRUE(IsValidUtf8(bytes));
    for (const char* name : kNames) EXPECT_NE(bytes.find(name), std::string::npos) << name;
    EXPECT_EQ(notWritten, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8FilesTest,
                         testing::Values(LocaleCase{"Text", [] { return std::make_unique<TDBExportToText>(); },
                                                    "out.txt"},
                                         LocaleCase{"CSV",
                                                    [] {
                                                        auto w = std::make_unique<TDBExportToText>();
                                                        w->Separator = ",";
                                                        return w;
                                                    },
                                                    "out.csv"},
                                         LocaleCase{"SQL",
                                                    [] {
                                                        auto w = std::make_unique<TDBExportToSQL>();
                                                        w->TableName = "T";
                                                        return w;
                                                    },
                                                    "out.sql"}),
                         [](const auto& c) { return std::string(c.param.Name); });

// A fixed-width UTF-8 file lines its columns up by characters: a longer text is cut at a character, not
// inside one, and counted; a shorter one is padded to the width in characters.
TEST(LocaleTextTest, FixedWidthUtf8ColumnsCountCharacters) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet({{"NAME", ftString, 5}}, {{Value("Дмитрий")}, {Value("Zoë")}, {Value("田中 花子")}});
    TDBExportToText w;
    w.Fixed = true;
    UseDataSet(w, *ds);
    w.FileName = dir.File("out.txt");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(w.Statistic.ValuesNotWritten, 1);
    const std::string bytes = ReadFile(w.FileName);
    EXPECT_TRUE(IsValidUtf8(bytes));
    EXPECT_NE(bytes.find("Дмитр\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Zoë  \r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("田中 花子\r\n"), std::string::npos) << bytes;
}

class LegacyPageFilesTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LegacyPageFilesTest, KeepTheLanguagesPageAndCountWhatItLacks) {
    int notWritten = -1;
    const std::string bytes = Export(GetParam(), notWritten);
    EXPECT_NE(bytes.find("Zo\xEB"), std::string::npos);
    EXPECT_NE(bytes.find("?ucja"), std::string::npos);
    for (const char* name : kNames) EXPECT_EQ(bytes.find(name), std::string::npos) << name;
    EXPECT_EQ(notWritten, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyPageFilesTest,
    testing::Values(LocaleCase{"XLS", [] { return std::make_unique<TDBExportToXLS>(); }, "out.xls"},
                    LocaleCase{"WK1", [] { return std::make_unique<TDBExportToWKS>(); }, "out.wk1"},
                    LocaleCase{"WQ1", [] { return std::make_unique<TDBExportToQuattro>(); }, "out.wq1"},
                    LocaleCase{"SYLK", [] { return std::make_unique<TDBExportToSYLK>(); }, "out.slk"},
                    LocaleCase{"DBF", [] { return std::make_unique<TDBExportToDBF>(); }, "out.dbf"}),
    [](const auto& c) { return std::string(c.param.Name); });

// PDF keeps the legacy page's bytes in its 8-bit fonts for the text they hold, and draws the rest from
// Unicode faces: nothing is lost.
TEST(LocaleTextTest, PDFDrawsWhatTheLegacyPageLacksFromUnicodeFaces) {
    int notWritten = -1;
    const std::string content =
        Export({"PDF", [] { return std::make_unique<TDBExportToPDF>(); }, "out.pdf", InflateStreams}, notWritten);
    EXPECT_NE(content.find("(Zo\xEB) Tj"), std::string::npos);
    EXPECT_EQ(content.find("?ucja"), std::string::npos);
    EXPECT_NE(content.find("/Subtype /CIDFontType2"), std::string::npos);
    EXPECT_EQ(notWritten, 0);
}

} // namespace
} // namespace velmar::test

#include "ExportTestData.h"
#include "export/DBExportToDBF.h"
#include "export/DBExportToHTML.h"
#include "export/DBExportToSPSS.h"
#include "export/DBExportToText.h"
#include "export/DBExportToWord.h"
#include "export/DBExportToXLS.h"
#include "export/DBExportToXML.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace velmar::test {
namespace {

// A writer of the dataset, set up for the case.
using MakeWriter = std::function<std::unique_ptr<TDBExportToCellFile>(TDataSet&)>;

template <class W>
MakeWriter Make(std::function<void(W&)> configure = {}) {
    return [configure](TDataSet& ds) {
        auto w = std::make_unique<W>();
        UseDataSet(*w, ds);
        if (configure) configure(*w);
        return std::unique_ptr<TDBExportToCellFile>(std::move(w));
    };
}

// Five records of a number, a memo and a picture.
std::unique_ptr<ListDataSet> Records() {
    ListDataSet::Rows rows;
    for (int i = 1; i <= 5; ++i) rows.push_back({i, "memo " + std::to_string(i), Value::FromBytes(SmallBmp())});
    return OpenDataSet({{"I", ftInteger}, {"M", ftMemo}, {"P", ftGraphic}}, rows);
}

// Each entry of the folder: a file's name and bytes, or a folder's name and "(folder)".
std::map<std::string, std::string> FolderContent(const TempFolder& dir) {
    std::map<std::string, std::string> content;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        content[entry.path().filename().string()] = entry.is_directory() ? "(folder)" : ReadFile(entry.path());
    return content;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& content) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : content) names.push_back(name);
    return names;
}

// Earlier files under the given names, each holding its own name.
std::map<std::string, std::string> WriteEarlierFiles(const TempFolder& dir, const std::vector<std::string>& names) {
    std::map<std::string, std::string> earlier;
    for (const std::string& name : names) {
        earlier[name] = "earlier " + name;
        WriteFileBytes(dir.File(name), earlier[name]);
    }
    return earlier;
}

// Throws from the cell event in the given record (1-based).
void FailInRecord(TDBExportBaseComponent& w, int record) {
    w.OnGetCellParams = [record, seen = 0](TDBExportBaseComponent&, TField* field, std::string&, TFont&, TAlignment&,
                                           TColor&, TCellType&) mutable {
        if (field && field->FieldName() == "I" && ++seen == record) throw EConvertError("bad value");
    };
}

struct FailureCase {
    const char* name;
    MakeWriter make;
    std::vector<std::string> earlier; // files the run would write; the first is the output file
    int failingRecord = 3; // 0: the data itself fails the run
    std::function<std::unique_ptr<ListDataSet>()> data = Records;
};

class FailedRunTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedRunTest, LeavesEarlierFilesAsTheyWereAndNothingElse) {
    const FailureCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    const auto earlier = WriteEarlierFiles(dir, c.earlier);
    auto ds = c.data();
    auto w = c.make(*ds);
    w->FileName = dir.File(c.earlier[0]);
    if (c.failingRecord > 0) FailInRecord(*w, c.failingRecord);
    w->Execute();
    EXPECT_EQ(w->Statistic.Result, erFailed);
    EXPECT_EQ(FolderContent(dir), earlier);
}

// More records than one XLS file holds.
std::unique_ptr<ListDataSet> OverTheSheetsRows() {
    ListDataSet::Rows rows(16400, {Value(1)});
    return OpenDataSet({{"I", ftInteger}}, rows);
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedRunTest,
                         testing::Values(FailureCase{"Text", Make<TDBExportToText>(), {"out.txt"}},
                                         FailureCase{"TextInItsThirdFile",
                                                     Make<TDBExportToText>([](auto& w) { w.RowsPerFile = 2; }),
                                                     {"out.txt", "out001.txt", "out002.txt"},
                                                     5},
                                         FailureCase{"XLS", Make<TDBExportToXLS>(), {"out.xls"}},
                                         FailureCase{"XLSInTheFileAfterItsRowLimit",
                                                     Make<TDBExportToXLS>(),
                                                     {"out.xls", "out001.xls"},
                                                     16390,
                                                     OverTheSheetsRows},
                                         FailureCase{"DBFWithMemos", Make<TDBExportToDBF>(), {"out.DBF", "out.dbt"}},
                                         FailureCase{"HTMLWithPictures", Make<TDBExportToHTML>(), {"out.htm"}},
                                         FailureCase{"XMLWithItsStylesheet",
                                                     Make<TDBExportToXML>([](auto& w) { w.GenerateXSL = true; }),
                                                     {"out.xml", "out.xsl"}},
                                         FailureCase{"SPSS", Make<TDBExportToSPSS>(), {"out.sav"}},
                                         FailureCase{"Word", Make<TDBExportToWord>(), {"out.doc"}}),
                         [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

struct CancelCase {
    const char* name;
    MakeWriter make;
    std::vector<std::string> replaced; // earlier files the run replaces; the first is the output file
    std::vector<std::string> added; // pictures the first two records add
};

class CancelledRunTest : public testing::TestWithParam<CancelCase> {};

TEST_P(CancelledRunTest, PutsWhatWasWrittenUnderTheFinalNames) {
    const CancelCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    const auto earlier = WriteEarlierFiles(dir, c.replaced);
    auto ds = Records();
    auto w = c.make(*ds);
    w->FileName = dir.File(c.replaced[0]);
    w->OnAfterRecord = [records = 0](TDBExportBaseComponent&, bool& abort) mutable { abort = ++records == 2; };
    w->Execute();
    EXPECT_EQ(w->Statistic.Result, erCanceled);
    const auto written = FolderContent(dir);
    std::vector<std::string> expected = c.replaced;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(written), expected);
    for (const std::string& name : c.replaced) EXPECT_NE(written.at(name), earlier.at(name)) << name;
    for (const std::string& name : c.added) EXPECT_EQ(written.at(name), SmallBmp()) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, CancelledRunTest,
    testing::Values(CancelCase{"Text", Make<TDBExportToText>(), {"out.txt"}, {}},
                    CancelCase{"DBFWithMemos", Make<TDBExportToDBF>(), {"out.DBF", "out.dbt"}, {}},
                    CancelCase{"HTMLWithPictures", Make<TDBExportToHTML>(), {"out.htm"}, {"img1.bmp", "img2.bmp"}},
                    CancelCase{"XMLWithItsStylesheet",
                               Make<TDBExportToXML>([](auto& w) { w.GenerateXSL = true; }),
                               {"out.xml", "out.xsl"},
                               {}},
                    CancelCase{"Word", Make<TDBExportToWord>(), {"out.doc"}, {}}),
    [](const testing::TestParamInfo<CancelCase>& p) { return std::string(p.param.name); });

// A merge that stops still starts with the earlier content: a cancelled one follows it with the records
// written, a failed one leaves it alone.
TEST(RunFilesTest, AMergeThatStopsKeepsTheEarlierContent) {
    const struct {
        const char* name;
        std::function<void(TDBExportBaseComponent&)> configure;
        TSMEResult result;
        const char* expected;
    } cases[] = {
        {"cancelled",
         [](TDBExportBaseComponent& w) {
             w.OnAfterRecord = [records = 0](TDBExportBaseComponent&, bool& abort) mutable { abort = ++records == 2; };
         },
         erCanceled, "old\r\n1\r\n2\r\n"},
        {"failed", [](TDBExportBaseComponent& w) { FailInRecord(w, 2); }, erFailed, "old\r\n"},
    };
    for (const auto& c : cases) {
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenDataSet({{"I", ftInteger}}, {{1}, {2}, {3}});
        TDBExportToText w;
        UseDataSet(w, *ds);
        w.Options.Include(soMergeData);
        w.FileName = dir.File("out.txt");
        WriteFileBytes(w.FileName, "old\r\n");
        c.configure(w);
        w.Execute();
        EXPECT_EQ(w.Statistic.Result, c.result) << c.name;
        EXPECT_EQ(FolderContent(dir), (std::map<std::string, std::string>{{"out.txt", c.expected}})) << c.name;
    }
}

TEST(RunFilesTest, SplitFilesAllArriveEachWithPicturesOfItsOwn) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = Records();
    TDBExportToHTML w;
    UseDataSet(w, *ds);
    UseColumns(w, {{"P", 0}});
    w.RowsPerFile = 2;
    w.FileName = dir.File("out.htm");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    const auto written = FolderContent(dir);
    EXPECT_EQ(Names(written), (std::vector<std::string>{"img1.bmp", "img2.bmp", "img3.bmp", "img4.bmp", "img5.bmp",
                                                        "out.htm", "out001.htm", "out002.htm"}));
    const std::pair<const char*, std::vector<const char*>> pages[] = {
        {"out.htm", {"img1.bmp", "img2.bmp"}}, {"out001.htm", {"img3.bmp", "img4.bmp"}}, {"out002.htm", {"img5.bmp"}}};
    for (const auto& [page, pictures] : pages)
        for (const char* picture : pictures)
            EXPECT_NE(written.at(page).find("<img src=\"" + std::string(picture) + "\""), std::string::npos) << page;
}

// The stylesheet's name is taken by a folder made while the run writes: the output file renamed before it
// is put back.
TEST(RunFilesTest, ACommitThatFailsPutsEarlierFilesBackAndFailsTheRun) {
    FormatSettingsGuard guard;
    TempFolder dir;
    RecordingUserInterface ui;
    const auto earlier = WriteEarlierFiles(dir, {"out.xml"});
    auto ds = Records();
    TDBExportToXML w;
    UseDataSet(w, *ds);
    w.Options.Include(soShowMessage);
    w.GenerateXSL = true;
    w.FileName = dir.File("out.xml");
    w.OnAfterRecord = [&dir](TDBExportBaseComponent&, bool&) {
        std::filesystem::create_directories(dir.File("out.xsl"));
    };
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erFailed);
    EXPECT_EQ(FolderContent(dir),
              (std::map<std::string, std::string>{{"out.xml", earlier.at("out.xml")}, {"out.xsl", "(folder)"}}));
    ASSERT_EQ(ui.Messages.size(), 1u);
    const std::string failure = "Error of data export.: Cannot create file \"" + dir.File("out.xsl") + "\". ";
    EXPECT_TRUE(ui.Messages[0].Text.starts_with(failure)) << ui.Messages[0].Text;
}

TEST(RunFilesTest, FilesKeepTheirPermissionsAndLinks) {
    FormatSettingsGuard guard;
    TempFolder dir;
    TempFolder elsewhere;
    const mode_t savedUmask = ::umask(022);
    auto ds = OpenDataSet({{"I", ftInteger}}, {{1}});
    WriteFileBytes(dir.File("kept.txt"), "earlier");
    ::chmod(dir.File("kept.txt").c_str(), 0604);
    WriteFileBytes(elsewhere.File("target.txt"), "earlier");
    std::filesystem::create_symlink(elsewhere.File("target.txt"), dir.File("link.txt"));
    for (const char* name : {"new.txt", "kept.txt", "link.txt"}) {
        TDBExportToText w;
        UseDataSet(w, *ds);
        w.FileName = dir.File(name);
        w.Execute();
        EXPECT_EQ(w.Statistic.Result, erCompleted) << name;
    }
    ::umask(savedUmask);
    struct stat info;
    ASSERT_EQ(::stat(dir.File("new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(dir.File("kept.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.txt")));
    EXPECT_EQ(ReadFile(elsewhere.File("target.txt")), "1\r\n");
}

struct StreamCase {
    const char* name;
    MakeWriter make;
    int footers; // times the footer line is in the stream
};

class CallersStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(CallersStreamTest, TakesTheWholeRunAndNoFileIsMade) {
    const StreamCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = Records();
    auto w = c.make(*ds);
    w->FileName = dir.File("out");
    w->Footer = {"the footer"};
    TSMEStringStream stream;
    w->ExportRecords(&stream);
    EXPECT_EQ(w->Statistic.Result, erCompleted);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    const std::string& bytes = stream.DataString();
    int footers = 0;
    for (std::size_t at = bytes.find("the footer"); at != std::string::npos; at = bytes.find("the footer", at + 1))
        ++footers;
    EXPECT_EQ(footers, c.footers);
    EXPECT_FALSE(bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Writers, CallersStreamTest,
                         testing::Values(StreamCase{"HTMLWithPictures", Make<TDBExportToHTML>(), 1},
                                         StreamCase{"XMLWithItsStylesheet",
                                                    Make<TDBExportToXML>([](auto& w) { w.GenerateXSL = true; }), 1},
                                         StreamCase{"Word", Make<TDBExportToWord>(), 1}),
                         [](const testing::TestParamInfo<StreamCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace velmar::test

/*
 * Runs the exporters against real folders and compares what is in them before, during and after a
 * run. The cases end a run in different ways, by completion, by an exception from the cell event,
 * by an abort after a record or by a failure while the files are put in place, and then check the
 * result code together with the files. Snapshots of the folder as a map from relative path to
 * content let one comparison catch changed, missing and left-over files alike. Further tests cover
 * files split by rows, folders made for the run, the name a file waits under, pipes and devices,
 * permissions and links, and output into a caller's stream.
 */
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
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace velmar::test {
namespace {

// A writer of the dataset, set up for the case.
using MakeWriter = std::function<std::unique_ptr<TDBExportToCellFile>(TDataSet&)>;

// Returns a factory instead of a writer, because the case tables are built before any dataset
// exists. The set-up function is captured by value, so it lives as long as the factory; it runs
// after UseDataSet and can therefore change what that call has set. Without one, the empty
// std::function is skipped.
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
    // The picture is the same in all five records, so a test can compare any picture file with
    // SmallBmp().
    for (int i = 1; i <= 5; ++i) rows.push_back({i, "memo " + std::to_string(i), Value::FromBytes(SmallBmp())});
    return OpenDataSet({{"I", ftInteger}, {"M", ftMemo}, {"P", ftGraphic}}, rows);
}

// Each entry of the folder and its subfolders by its path in the folder: a file's bytes, "(folder)", a
// link's "-> target", "(special)" for a FIFO or a device, which are not read.
std::map<std::string, std::string> FolderContent(const TempFolder& dir) {
    std::map<std::string, std::string> content;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        // Paths relative to the folder let snapshots be compared with literal names, although the
        // temporary folder has another path in each run.
        std::string& value = content[std::filesystem::relative(entry.path(), dir.Path()).string()];
        // The link test has to come first: is_directory and is_regular_file follow a link and
        // would report its target. Opening a FIFO for reading could block the test, hence the last
        // branch.
        if (entry.is_symlink())
            value = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            value = "(folder)";
        else if (entry.is_regular_file())
            value = ReadFile(entry.path());
        else
            value = "(special)";
    }
    return content;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& content) {
    // The map is ordered, so the names come out sorted by their bytes; lists compared with them
    // must be in that order too.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : content) names.push_back(name);
    return names;
}

// Earlier files under the given names, each holding its own name.
std::map<std::string, std::string> WriteEarlierFiles(const TempFolder& dir, const std::vector<std::string>& names) {
    std::map<std::string, std::string> earlier;
    for (const std::string& name : names) {
        // The name within the text makes the contents differ, so two earlier files that changed
        // places would be noticed.
        earlier[name] = "earlier " + name;
        WriteFileBytes(dir.File(name), earlier[name]);
    }
    return earlier;
}

// Throws from the cell event in the given record (1-based).
void FailInRecord(TDBExportBaseComponent& w, int record) {
    // The count lives in the handler and goes up only for the field "I", so a record counts once
    // however many columns it has; the dataset must have that field. Calls without a field are
    // passed over. With record 3, the calls for the first two records return normally and the
    // third one throws.
    w.OnGetCellParams = [record, seen = 0](TDBExportBaseComponent&, TField* field, std::string&, TFont&, TAlignment&,
                                           TColor&, TCellType&) mutable {
        if (field && field->FieldName() == "I" && ++seen == record) throw EConvertError("bad value");
    };
}

// One writer and the way its run is made to fail. The names in "earlier" are put into the folder
// before the run and must hold the same bytes after it, so they should include the side files and
// later split files that the run would replace.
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
    // The dataset is declared before the writer that uses it and is thus destroyed after it.
    auto ds = c.data();
    auto w = c.make(*ds);
    w->FileName = dir.File(c.earlier[0]);
    if (c.failingRecord > 0) FailInRecord(*w, c.failingRecord);
    w->Execute();
    EXPECT_EQ(w->Statistic.Result, erFailed);
    // Comparing the whole folder covers two things at once: the earlier files kept their bytes,
    // and nothing the run wrote before it failed, such as a waiting file or the pictures of the
    // first records, is left.
    EXPECT_EQ(FolderContent(dir), earlier);
}

// More records than one XLS file holds.
std::unique_ptr<ListDataSet> OverTheSheetsRows() {
    // The failing record of the XLS case, 16390, must lie past what the first file holds and
    // within these 16400 rows; a change to one number has to respect the other.
    ListDataSet::Rows rows(16400, {Value(1)});
    return OpenDataSet({{"I", ftInteger}}, rows);
}

// The split cases fail late on purpose. With two rows per file, records 1 and 2 go to out.txt, 3
// and 4 to out001.txt, and record 5 fails in out002.txt, when two files are already full; even
// those must not have replaced the earlier ones. The HTML case names no pictures as earlier files,
// so a picture left by the first two records would show up as an extra entry.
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

// A run stopped by the user keeps its output, unlike a failed one, so a case lists both the files
// that get new content and those that come in addition.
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
    // The handler sets abort after each record: false after the first, true after the second. The
    // run therefore ends with two of the five records written.
    w->OnAfterRecord = [records = 0](TDBExportBaseComponent&, bool& abort) mutable { abort = ++records == 2; };
    w->Execute();
    EXPECT_EQ(w->Statistic.Result, erCanceled);
    const auto written = FolderContent(dir);
    std::vector<std::string> expected = c.replaced;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    // The snapshot's names are sorted, and the pictures were appended after the replaced files, so
    // the list has to be sorted before the two are compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(written), expected);
    // The earlier text only has to be gone here, since the formats differ in what they write; a
    // picture, by contrast, must arrive byte for byte.
    for (const std::string& name : c.replaced) EXPECT_NE(written.at(name), earlier.at(name)) << name;
    for (const std::string& name : c.added) EXPECT_EQ(written.at(name), SmallBmp()) << name;
}

// Of these writers, HTML alone puts pictures into files of their own: two records before the stop
// give img1.bmp and img2.bmp.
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
    // Both runs get past record 1 before they stop. The cancelled one keeps records 1 and 2 after
    // "old"; the failed one throws in record 2, and record 1 must not stay behind in the file
    // either.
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
        // The earlier content ends with a line break, so the first merged record starts on a line
        // of its own.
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
    // Five records at two per file make three pages with two, two and one pictures. The picture
    // number runs on from page to page; if it started again at 1, the second page would overwrite
    // the pictures of the first.
    w.RowsPerFile = 2;
    w.FileName = dir.File("out.htm");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    const auto written = FolderContent(dir);
    EXPECT_EQ(Names(written), (std::vector<std::string>{"img1.bmp", "img2.bmp", "img3.bmp", "img4.bmp", "img5.bmp",
                                                        "out.htm", "out001.htm", "out002.htm"}));
    const std::pair<const char*, std::vector<const char*>> pages[] = {
        {"out.htm", {"img1.bmp", "img2.bmp"}}, {"out001.htm", {"img3.bmp", "img4.bmp"}}, {"out002.htm", {"img5.bmp"}}};
    // The search stops after the src attribute, so whatever else the tag holds does not matter.
    for (const auto& [page, pictures] : pages)
        for (const char* picture : pictures)
            EXPECT_NE(written.at(page).find("<img src=\"" + std::string(picture) + "\""), std::string::npos) << page;
}

// The stylesheet's name is taken by a folder made while the run writes: the output file renamed before it
// is put back.
TEST(RunFilesTest, ACommitThatFailsPutsEarlierFilesBackAndFailsTheRun) {
    FormatSettingsGuard guard;
    TempFolder dir;
    // Takes the messages the run would show, so that the error text can be read below;
    // soShowMessage makes the run show them.
    RecordingUserInterface ui;
    const auto earlier = WriteEarlierFiles(dir, {"out.xml"});
    auto ds = Records();
    TDBExportToXML w;
    UseDataSet(w, *ds);
    w.Options.Include(soShowMessage);
    w.GenerateXSL = true;
    w.FileName = dir.File("out.xml");
    // The folder appears after the first record, when the run has already started, so a check made
    // before the run could not find it. The later calls do nothing, as create_directories accepts
    // a folder that is there.
    w.OnAfterRecord = [&dir](TDBExportBaseComponent&, bool&) {
        std::filesystem::create_directories(dir.File("out.xsl"));
    };
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erFailed);
    // The old out.xml is back with its bytes, the folder that took the stylesheet's name is
    // untouched, and no waiting file remains.
    EXPECT_EQ(FolderContent(dir),
              (std::map<std::string, std::string>{{"out.xml", earlier.at("out.xml")}, {"out.xsl", "(folder)"}}));
    ASSERT_EQ(ui.Messages.size(), 1u);
    // Only the start of the message is fixed: the general heading and the file that could not be
    // created. What follows is left open.
    const std::string failure = "Error of data export.: Cannot create file \"" + dir.File("out.xsl") + "\". ";
    EXPECT_TRUE(ui.Messages[0].Text.starts_with(failure)) << ui.Messages[0].Text;
}

// Folders made for the run's files go again when the run fails, as far as nothing else has come into them.
TEST(RunFilesTest, AFailedRunTakesAwayTheEmptyFoldersItMade) {
    // In the second case "kept" stays although it is empty, because it was there before the run.
    // In the third, "new/deeper" goes but "new" stays, since it now holds other.txt.
    const struct {
        const char* name;
        std::vector<std::string> folders; // there before the run
        const char* fileName;
        std::string written; // by another program while the run writes
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"new folders", {}, "new/deeper/out.txt", "", {}},
        {"in a folder that was there", {"kept"}, "kept/new/out.txt", "", {{"kept", "(folder)"}}},
        {"a folder that took another file",
         {},
         "new/deeper/out.txt",
         "new/other.txt",
         {{"new", "(folder)"}, {"new/other.txt", "other"}}},
    };
    for (const auto& c : cases) {
        FormatSettingsGuard guard;
        TempFolder dir;
        for (const std::string& folder : c.folders) std::filesystem::create_directories(dir.File(folder));
        auto ds = Records();
        TDBExportToText w;
        UseDataSet(w, *ds);
        w.FileName = dir.File(c.fileName);
        FailInRecord(w, 3);
        // Record 3 fails before its own event, so this runs after records 1 and 2, while the run's
        // folders are in use.
        w.OnAfterRecord = [&](TDBExportBaseComponent&, bool&) {
            if (!c.written.empty()) WriteFileBytes(dir.File(c.written), "other");
        };
        w.Execute();
        EXPECT_EQ(w.Statistic.Result, erFailed) << c.name;
        EXPECT_EQ(FolderContent(dir), c.expected) << c.name;
    }
}

// The file waits under a name that fits wherever its final name fits and says what it is, cut where a
// character starts.
TEST(RunFilesTest, TheLongestNameAFolderTakesIsWrittenAndWaitsUnderAMarkedName) {
    TempFolder dir;
    // The limit belongs to the file system, so it is asked for where the temporary folders are
    // made. pathconf gives -1 on an error or where there is no limit; the check below stops the
    // test then and leaves room for the marker in the lengths worked out later.
    const long nameMax = ::pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 100);
    const auto longest = static_cast<std::size_t>(nameMax);
    const std::string marker = ".unfinished-export-";
    // The single "x" in front shifts the two-byte letters to odd offsets. With a limit of 255 the
    // loop stops at 251 bytes, and ".txt" fills the name up to exactly 255.
    std::string twoByteLetters = "x";
    while (twoByteLetters.size() + 6 <= longest) twoByteLetters += "\xC3\xA9";
    twoByteLetters += ".txt";
    // The marker has 19 bytes and six more characters follow it, so a limit of 255 leaves 230
    // bytes of the final name. In the name of two-byte letters, byte 229 is the first half of a
    // letter, so the cut moves back to 229 bytes. The short name fits whole, with its seven bytes.
    const struct {
        const char* name;
        std::string fileName;
        std::size_t kept; // bytes of the final name before the marker
    } cases[] = {
        {"short", "out.txt", 7},
        {"longest", std::string(longest - 4, 'a') + ".txt", longest - marker.size() - 6},
        // Cut before the second byte of a letter.
        {"two-byte letters", twoByteLetters, longest - marker.size() - 7},
    };
    for (const auto& c : cases) {
        FormatSettingsGuard guard;
        TempFolder folder;
        auto ds = OpenDataSet({{"I", ftInteger}}, {{1}});
        TDBExportToText w;
        UseDataSet(w, *ds);
        w.FileName = folder.File(c.fileName);
        std::vector<std::string> waiting;
        // Looks into the folder while the run is still writing; the single record makes this
        // happen once.
        w.OnAfterRecord = [&](TDBExportBaseComponent&, bool&) { waiting = Names(FolderContent(folder)); };
        w.Execute();
        ASSERT_EQ(w.Statistic.Result, erCompleted) << c.name;
        // One entry means that the final name is not there yet and that nothing but the waiting
        // file is.
        ASSERT_EQ(waiting.size(), 1u) << c.name << ": " << testing::PrintToString(waiting);
        // The last six characters of the waiting name are cut off before comparing; what stands
        // before them must be the kept part of the final name and the marker.
        EXPECT_EQ(waiting[0].substr(0, waiting[0].size() - 6), c.fileName.substr(0, c.kept) + marker) << c.name;
        EXPECT_EQ(FolderContent(folder), (std::map<std::string, std::string>{{c.fileName, "1\r\n"}})) << c.name;
    }
}

// A pipe or a device the user names takes the export as it is written and stays what it is, also when
// the run fails; a link to one stays a link.
TEST(RunFilesTest, APipeOrADeviceIsWrittenInPlace) {
    // A pipe or a device cannot be replaced by renaming a finished file over it without losing
    // what it is, so these runs write straight into it. The cases combine the kind of node with
    // access through a link and with a failing run.
    const struct {
        const char* name;
        bool pipe; // else a device that discards what it is given
        bool link;
        bool fails;
    } cases[] = {
        {"pipe", true, false, false},
        {"link to a pipe", true, true, false},
        {"pipe of a failed run", true, false, true},
        {"device", false, false, false},
        {"link to a device", false, true, false},
        {"device of a failed run", false, false, true},
    };
    for (const auto& c : cases) {
        FormatSettingsGuard guard;
        TempFolder dir;
        const std::string node = dir.File("node.txt");
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
        } else if (::mknod(node.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) {
            // Only a privileged user makes device nodes.
            ASSERT_EQ(errno, EPERM);
            // Without the right to make a device node the case is passed over; any other error has
            // already failed the check above.
            continue;
        }
        if (c.link) std::filesystem::create_symlink(node, dir.File("link.txt"));
        // Taken with the node and the link in place. The same snapshot after the run shows that
        // neither became a regular file and that no waiting file was left beside them.
        const auto before = FolderContent(dir);
        // The reading end is open before the run, so that the run's writes wait for nobody.
        const int reader = c.pipe ? ::open(node.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        auto ds = OpenDataSet({{"I", ftInteger}}, {{1}, {2}});
        TDBExportToText w;
        UseDataSet(w, *ds);
        w.FileName = c.link ? dir.File("link.txt") : node;
        if (c.fails) FailInRecord(w, 2);
        w.Execute();
        EXPECT_EQ(w.Statistic.Result, c.fails ? erFailed : erCompleted) << c.name;
        EXPECT_EQ(FolderContent(dir), before) << c.name;
        if (c.pipe) {
            char buffer[64];
            // The bytes stay in the pipe after the writer has closed it, because the reading end
            // is still open. An empty pipe gives 0 or -1, and both become an empty string.
            const ssize_t count = ::read(reader, buffer, sizeof buffer);
            ::close(reader);
            const std::string received(buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
            // How much a failed run has sent before it stops is left open; for it, the result and
            // the unchanged folder are what counts.
            if (!c.fails) {
                EXPECT_EQ(received, "1\r\n2\r\n") << c.name;
            }
        }
    }
}

TEST(RunFilesTest, FilesKeepTheirPermissionsAndLinks) {
    FormatSettingsGuard guard;
    TempFolder dir;
    TempFolder elsewhere;
    // The umask decides the mode of a new file: 0666 without the bits of 022 is the 0644 expected
    // below. It belongs to the whole process, so it is put back before the first ASSERT that could
    // leave the test early.
    const mode_t savedUmask = ::umask(022);
    auto ds = OpenDataSet({{"I", ftInteger}}, {{1}});
    // Mode 0604 differs from the 0644 a fresh file would get, so a replacement that did not take
    // over the old mode would be seen.
    WriteFileBytes(dir.File("kept.txt"), "earlier");
    ::chmod(dir.File("kept.txt").c_str(), 0604);
    WriteFileBytes(elsewhere.File("target.txt"), "earlier");
    std::filesystem::create_symlink(elsewhere.File("target.txt"), dir.File("link.txt"));
    // The three runs share one dataset, so each has to start from its first record again; the
    // link's target, written last, still gets the row.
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
    // Both checks are needed: a file put in place of the link would leave the target with its
    // earlier text, and a target in another folder shows that the link was followed there.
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
    // The name points into the watched folder although the output goes to the stream, so a file
    // made from it by mistake, a picture or a stylesheet included, would show in the folder.
    w->FileName = dir.File("out");
    w->Footer = {"the footer"};
    TSMEStringStream stream;
    w->ExportRecords(&stream);
    EXPECT_EQ(w->Statistic.Result, erCompleted);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    const std::string& bytes = stream.DataString();
    int footers = 0;
    // Counts the footer instead of just finding it, so that a footer written twice, or lost at the
    // end of the run, is noticed.
    for (std::size_t at = bytes.find("the footer"); at != std::string::npos; at = bytes.find("the footer", at + 1))
        ++footers;
    EXPECT_EQ(footers, c.footers);
    EXPECT_FALSE(bytes.empty());
}

// HTML with pictures and XML with a stylesheet make further files when they export to disk; with a
// stream they have to finish without them.
INSTANTIATE_TEST_SUITE_P(Writers, CallersStreamTest,
                         testing::Values(StreamCase{"HTMLWithPictures", Make<TDBExportToHTML>(), 1},
                                         StreamCase{"XMLWithItsStylesheet",
                                                    Make<TDBExportToXML>([](auto& w) { w.GenerateXSL = true; }), 1},
                                         StreamCase{"Word", Make<TDBExportToWord>(), 1}),
                         [](const testing::TestParamInfo<StreamCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace velmar::test

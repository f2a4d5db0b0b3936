/*
 * Drives the export components over small in-memory datasets and checks what a run leaves behind:
 * the written file, the messages and progress texts, the result code, the columns and the
 * process-wide formats. The run tests share a fixture with one text writer, a dataset, a temporary
 * folder and a recording user interface; a test sets properties and handlers on the writer, calls
 * Execute and then reads what was recorded. Handlers double as probes for state that exists just
 * during a run. Settings stay on a writer from one run to the next, so several looping tests reset
 * the fixture or build new objects per case. Other tests need no run and look at defaults, file
 * extensions and how Assign carries settings between writers.
 */
#include "ExportTestData.h"
#include "export/DBExportToDBF.h"
#include "export/DBExportToHTML.h"
#include "export/DBExportToLDIF.h"
#include "export/DBExportToPDF.h"
#include "export/DBExportToRTF.h"
#include "export/DBExportToSPSS.h"
#include "export/DBExportToSQL.h"
#include "export/DBExportToSYLK.h"
#include "export/DBExportToText.h"
#include "export/DBExportToWKS.h"
#include "export/DBExportToWord.h"
#include "export/DBExportToXLS.h"
#include "export/DBExportToXML.h"
#include "export/SMEMessages.h"
#include "export/SMEWizardDlg.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace velmar::test {
namespace {

// A run over the sample dataset into a temporary folder, with a recording desktop. The datasets have
// fetched every row, so the runs know their number.
class ExportRunTest : public testing::Test {
protected:
    // The body runs after all members are built, so Reset can already use the writer, the folder
    // and the recorder. Counting the records first is what fetches the rows; without it the
    // progress texts would show a total of 0 instead of 9.
    ExportRunTest() : ds_(OpenSampleDataSet()) {
        ds_->RecordCount();
        Reset();
    }
    // Restores the source, file name, options and recorded output, and nothing else. Columns,
    // handlers, AnimatedStatus, CharacterSet and DataFormats keep what the last case gave them, so
    // a looping test has to set or clear those itself.
    void Reset() {
        UseDataSet(w_, *ds_);
        w_.FileName = dir_.File("out.txt");
        // Replaces the writer's whole default option set, so a run reports its end but does none
        // of the other default extras.
        w_.Options = {soShowMessage};
        ui_.Messages.clear();
        ui_.Statuses.clear();
    }
    // Builds one-column rows holding 0 to count - 1, so a record's value equals its zero-based
    // position and a written file shows directly where a run stopped. A count of 0 gives no rows.
    static ListDataSet::Rows Numbers(int count) {
        ListDataSet::Rows rows;
        for (int i = 0; i < count; ++i) rows.push_back({i});
        return rows;
    }
    // Returns an open dataset whose number of rows is already known. The caller owns it and must
    // keep it alive while the writer points at it.
    std::unique_ptr<ListDataSet> Rows(int count) {
        auto ds = OpenDataSet({{"N", ftInteger}}, Numbers(count));
        ds->RecordCount();
        return ds;
    }

    FormatSettingsGuard guard_;
    TempFolder dir_;
    RecordingUserInterface ui_;
    std::unique_ptr<ListDataSet> ds_;
    TDBExportToText w_;
};

// Each source kind is selected with nothing behind it. The run must end as failed with one message
// that names the missing property, still call OnAfterExecute, and create no file.
TEST_F(ExportRunTest, MissingSourceFailsWithTheMessageAndLeavesTheFormats) {
    const struct {
        TColumnSource source;
        const char* word;
    } cases[] = {{csDBGrid, "DBGrid"}, {csDataSet, "Dataset"}, {csDataEngine, "DataEngine"}};
    for (const auto& c : cases) {
        Reset();
        w_.ColumnSource = c.source;
        // Reset has just attached the sample dataset, so it is taken away again; otherwise the
        // csDataSet case would have a source and succeed.
        w_.DataSet = nullptr;
        w_.DataFormats.DecimalSeparator = ",";
        w_.Columns.Add().FieldName = "ID";
        bool afterExecute = false;
        w_.OnAfterExecute = [&](TDBExportBaseComponent&) { afterExecute = true; };
        w_.Execute();
        EXPECT_EQ(w_.Statistic.Result, erFailed) << c.word;
        ASSERT_EQ(ui_.Messages.size(), 1u) << c.word;
        EXPECT_EQ(ui_.Messages[0].Text,
                  std::string("Error of data export.: Property ") + c.word + " is not specified.");
        EXPECT_EQ(ui_.Messages[0].Icon, miInformation);
        // The writer asked for a comma, yet the process-wide separator is still a point after the
        // failure.
        EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ".");
        EXPECT_TRUE(afterExecute);
        EXPECT_EQ(w_.Columns.Count(), 1) << "user columns survive a failed run";
        EXPECT_FALSE(std::filesystem::exists(w_.FileName));
        // Reset leaves columns alone; without this the second case would start with one column,
        // add another and find 2 where 1 is expected.
        w_.Columns.Clear();
    }
}

// A column added by the handler decides what this run writes, and it counts as the user's own: it
// is still there afterwards, unlike columns the run derives from the source.
TEST_F(ExportRunTest, ColumnsSetInOnBeforeExecuteAreTheRunsAndStayTheHosts) {
    w_.Options = {};
    w_.OnBeforeExecute = [](TDBExportBaseComponent& sender) {
        // The check for an empty list keeps the handler from adding ID a second time should the
        // same writer run again.
        if (sender.Columns.Empty()) sender.Columns.Add().FieldName = "ID";
    };
    w_.Execute();
    ASSERT_EQ(w_.Statistic.Result, erCompleted);
    // One line for each of the nine sample records. The second line is empty because that record's
    // ID gives no text; the record itself is not skipped.
    EXPECT_EQ(ReadFile(w_.FileName), "1\r\n\r\n3\r\n4\r\n5\r\n6\r\n7\r\n0\r\n-9\r\n");
    ASSERT_EQ(w_.Columns.Count(), 1);
    EXPECT_EQ(w_.Columns[0].FieldName, "ID");
}

// The end of a run is told in one place: as a message when there is no progress window, or as the
// window's last status when there is one. The status also carries the count of records written
// against the total.
TEST_F(ExportRunTest, EndOfRunMessage) {
    // Built once before the loop; this holds because Reset gives the writer the same path in each
    // case and out.txt already has an extension, so the run does not change the name.
    const std::string done = "The " + w_.FileName + " file was successfully generated with exported data.";
    const std::string partly = "The " + w_.FileName + " file was generated, but 1 values could not be written.";
    // The sample's third record holds a letter the MS-DOS code page lacks (the ANSI page, UTF-8 on the suite's
    // locale, lacks none).
    const struct {
        const char* name;
        bool animated;
        bool cancel;
        bool withLetterTheCodePageLacks;
        std::vector<std::string> messages;
        std::string lastStatus;
        TSMEResult result;
    } cases[] = {
        {"done without window", false, false, false, {done}, "", erCompleted},
        {"done with window", true, false, false, {}, done + " (8/9)", erCompleted},
        {"a value left out, without window", false, false, true, {partly}, "", erCompleted},
        {"a value left out, with window", true, false, true, {}, partly + " (9/9)", erCompleted},
        {"canceled without window", false, true, false, {"Data export was canceled by user."}, "", erCanceled},
        {"canceled with window", true, true, false, {}, "Data export was canceled by user. (1/9)", erCanceled},
    };
    // The counts follow from the nine sample records. Refusing one record gives 8/9; a value that
    // cannot be encoded still leaves its record written, giving 9/9; an abort after the first
    // record gives 1/9.
    for (const auto& c : cases) {
        Reset();
        w_.CharacterSet = csASCII_MSDOS;
        w_.AnimatedStatus = c.animated;
        w_.OnBeforeRecord = [&](TDBExportBaseComponent& sender, bool& accept) {
            // Unless the case wants the unencodable letter, the record with ID 3, which holds it,
            // is refused. The run then has no lost value and ends with the plain success text.
            accept = c.withLetterTheCodePageLacks || sender.GetSourceDataSet()->FieldByName("ID")->AsInteger() != 3;
        };
        w_.OnAfterRecord = [&](TDBExportBaseComponent&, bool& abort) { abort = c.cancel; };
        w_.Execute();
        EXPECT_EQ(w_.Statistic.Result, c.result) << c.name;
        std::vector<std::string> texts;
        for (const auto& m : ui_.Messages) texts.push_back(m.Text);
        // Compares the whole list, so a second message, or a message shown in addition to the
        // window's status, fails the case.
        EXPECT_EQ(texts, c.messages) << c.name;
        EXPECT_EQ(ui_.Statuses.empty() ? "" : ui_.Statuses.back(), c.lastStatus) << c.name;
        EXPECT_FALSE(ui_.WindowOpen) << c.name;
    }
}

// The run writes the completed name back to the writer: "plain" becomes "plain.TXT" in FileName as
// well as on disk, while "data.dat" keeps its foreign extension.
TEST_F(ExportRunTest, FileNameGetsTheExtensionOfItsTypeOnlyWhenItHasNone) {
    const std::pair<std::string, std::string> cases[] = {{"plain", "plain.TXT"}, {"data.dat", "data.dat"}};
    for (const auto& [name, expected] : cases) {
        Reset();
        w_.FileName = dir_.File(name);
        w_.Execute();
        EXPECT_EQ(w_.FileName, dir_.File(expected));
        EXPECT_TRUE(std::filesystem::exists(dir_.File(expected)));
    }
}

// Choosing a type swaps the extension at once, without a run. Types that produce no file of their
// own, the clipboard and ADO, strip it, so "x.old" becomes "x".
TEST(ExportComponentTest, TableTypeSetsTheExtension) {
    const std::pair<TTableTypeExport, std::string> cases[] = {
        {teParadox, "x.DB"}, {teXLS, "x.XLS"},   {teExcel, "x.XLS"}, {teSPSS, "x.SAV"},
        {teLDIF, "x.LDIF"},  {teClipboard, "x"}, {teADO, "x"},       {teText, "x.TXT"}};
    TDBExportToText w;
    for (const auto& [type, expected] : cases) {
        w.FileName = "x.old";
        w.SetTableType(type);
        EXPECT_EQ(w.FileName, expected) << type;
        EXPECT_EQ(w.TableType(), type);
    }
    // An empty name stays empty; a bare ".RTF" would otherwise look like a file name the user had
    // chosen.
    w.FileName.clear();
    w.SetTableType(teRTF);
    EXPECT_EQ(w.FileName, "");
}

// Compares just the last part of the path, because the default name may come with a folder in
// front. The lambda returns a string of its own, so the temporary writers may go away once the
// table is built.
TEST(ExportComponentTest, EveryWriterNamesItsDefaultFileWithItsOwnExtension) {
    const auto name = [](const TDBExportBaseComponent& w) {
        return std::filesystem::path(w.FileName).filename().string();
    };
    const std::pair<std::string, std::string> cases[] = {
        {name(TDBExportToText()), "DBExport.TXT"},    {name(TDBExportToHTML()), "DBExport.HTM"},
        {name(TDBExportToXML()), "DBExport.XML"},     {name(TDBExportToSQL()), "DBExport.SQL"},
        {name(TDBExportToLDIF()), "DBExport.LDIF"},   {name(TDBExportToSYLK()), "DBExport.SLK"},
        {name(TDBExportToXLS()), "DBExport.XLS"},     {name(TDBExportToWKS()), "DBExport.WK1"},
        {name(TDBExportToQuattro()), "DBExport.WQ1"}, {name(TDBExportToDBF()), "DBExport.DBF"},
        {name(TDBExportToSPSS()), "DBExport.SAV"},    {name(TDBExportToRTF()), "DBExport.RTF"},
        {name(TDBExportToPDF()), "DBExport.PDF"},     {name(TDBExportToWord()), "DBExport.DOC"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// Each property is given a value other than its default where the defaults are checked elsewhere,
// so a setting that Assign forgets shows up as the default on the copy.
TEST(ExportComponentTest, AssignCopiesEverySettingAndTheWritersOwn) {
    TDBExportToText source;
    source.FileName = "out.csv";
    source.Separator = ";";
    source.TextQualifier = "'";
    source.Header = {"head"};
    source.Footer = {"foot"};
    source.RowsPerFile = 7;
    source.Layout = elTabularForm;
    source.CharacterSet = csEBCDIC;
    source.DataFormats.DecimalSeparator = ",";
    source.Options = {soFieldMask};
    source.BlankIfZero = true;
    source.TableName = "T";
    source.Columns.Add().FieldName = "A";
    source.TextQualifying = tqAny;
    source.AddCtrlZ = true;
    source.Statistic.UpdateStep = 5;
    int fired = 0;
    // The handler captures the counter by reference; calling the copy's handler and seeing the
    // counter move proves that the handler itself was passed on.
    source.OnBeforeRecord = [&](TDBExportBaseComponent&, bool&) { ++fired; };
    TDBExportToText copy;
    copy.Assign(source);
    EXPECT_EQ(copy.FileName, "out.csv");
    EXPECT_EQ(copy.Separator, ";");
    EXPECT_EQ(copy.TextQualifier, "'");
    EXPECT_EQ(copy.Header, source.Header);
    EXPECT_EQ(copy.Footer, source.Footer);
    EXPECT_EQ(copy.RowsPerFile, 7);
    EXPECT_EQ(copy.Layout, elTabularForm);
    EXPECT_EQ(copy.CharacterSet, csEBCDIC);
    EXPECT_EQ(copy.DataFormats.DecimalSeparator, ",");
    EXPECT_EQ(copy.Options, TSMOptions{soFieldMask});
    EXPECT_TRUE(copy.BlankIfZero);
    EXPECT_EQ(copy.TableName, "T");
    ASSERT_EQ(copy.Columns.Count(), 1);
    EXPECT_EQ(copy.TextQualifying, tqAny);
    EXPECT_TRUE(copy.AddCtrlZ);
    EXPECT_EQ(copy.Statistic.UpdateStep, 5);
    bool accept = true;
    copy.OnBeforeRecord(copy, accept);
    EXPECT_EQ(fired, 1);
    // A writer of another kind accepts the same source and takes over what the common base holds.
    TDBExportToXLS other;
    other.Assign(source);
    EXPECT_EQ(other.Separator, ";") << "settings every target shares pass between writers of different kinds";
}

TEST(ExportComponentTest, NewTextWriterDefaults) {
    TDBExportToText w;
    EXPECT_TRUE(std::filesystem::path(w.FileName).filename() == "DBExport.TXT");
    EXPECT_FALSE(w.Options.Contains(soBlankRowAfterCaptions));
    EXPECT_EQ(w.Options, (TSMOptions{soShowMessage, soWaitCursor, soDisableControls, soColLines, soRowLines}));
    EXPECT_EQ(w.Separator, "\t");
    EXPECT_EQ(w.RecordSeparator, "\r\n");
    EXPECT_EQ(w.TextQualifying, tqStringOnly);
    EXPECT_EQ(w.KeyGenerator, "TAMLO SOFTWARE");
    EXPECT_EQ(w.DataFormats.BooleanTrue, "True");
    // The text type follows Fixed when it is asked for: 2 on a new writer, 1 as soon as Fixed is
    // set, with no run in between.
    EXPECT_EQ(w.GetTextType(), 2);
    w.Fixed = true;
    EXPECT_EQ(w.GetTextType(), 1);
}

// With no columns set, the run makes its own from the source and removes them at the end, so the
// count is back at 0. A column set by the user makes the next run use that one, and it stays.
TEST_F(ExportRunTest, ColumnsFromTheSourceLiveForOneRun) {
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    EXPECT_EQ(w_.Columns.Count(), 0);
    w_.Columns.Add().FieldName = "NAME";
    w_.Execute();
    ASSERT_EQ(w_.Columns.Count(), 1);
    EXPECT_EQ(w_.Columns[0].FieldName, "NAME");
}

// The writer's formats apply inside the run through RunFormats, while DefaultFormatSettings is
// unchanged both during and after it. Code that formats values elsewhere in the process therefore
// sees no difference.
TEST_F(ExportRunTest, RunFormatsAreTheRunsOwnAndTheProcessSettingsStayUntouched) {
    w_.DataFormats.DecimalSeparator = ",";
    w_.DataFormats.ThousandSeparator = " ";
    w_.DataFormats.DateSeparator = ".";
    w_.DataFormats.TimeSeparator = "-";
    w_.DataFormats.CurrencyString = "EUR";
    FormatSettings during;
    FormatSettings processDuring;
    w_.OnBeforeRecord = [&](TDBExportBaseComponent& sender, bool&) {
        // Both settings are copied inside the handler, since the run's own formats have to be
        // looked at while the run is going on.
        during = sender.RunFormats();
        processDuring = DefaultFormatSettings();
    };
    w_.Execute();
    EXPECT_EQ(processDuring.DecimalSeparator, ".") << "a grid repainted during the run keeps its own formats";
    EXPECT_EQ(processDuring.CurrencyString, "$");
    EXPECT_EQ(during.DecimalSeparator, ",");
    EXPECT_EQ(during.ThousandSeparator, " ");
    EXPECT_EQ(during.DateSeparator, ".");
    EXPECT_EQ(during.TimeSeparator, "-");
    EXPECT_EQ(during.CurrencyString, "EUR");
    // The writer was given no short date format, so the run uses the same one as a freshly built
    // FormatSettings.
    EXPECT_EQ(during.ShortDateFormat, FormatSettings{}.ShortDateFormat);
    const FormatSettings& after = DefaultFormatSettings();
    EXPECT_EQ(after.DecimalSeparator, ".");
    EXPECT_EQ(after.ThousandSeparator, ",");
    EXPECT_EQ(after.DateSeparator, "/");
    EXPECT_EQ(after.TimeSeparator, ":");
    EXPECT_EQ(after.CurrencyString, "$");
}

// With UseRegionalSettings on, the process-wide separator replaces the one set on the writer. The
// comma is overwritten by the apostrophe before the first record, and the new value remains in
// DataFormats after the run.
TEST_F(ExportRunTest, RegionalSettingsAreReloadedAtTheStartOfARun) {
    w_.DataFormats.DecimalSeparator = ",";
    w_.DataFormats.UseRegionalSettings = true;
    DefaultFormatSettings().DecimalSeparator = "'";
    std::string during;
    w_.OnBeforeRecord = [&](TDBExportBaseComponent& sender, bool&) { during = sender.RunFormats().DecimalSeparator; };
    w_.Execute();
    EXPECT_EQ(during, "'");
    EXPECT_EQ(w_.DataFormats.DecimalSeparator, "'");
}

// With 250 rows and a step of 100 the window is updated at 0, 100 and 200, then shows the final
// text. The total in the updates depends on whether the row count was known at the start; the
// final text gives 250/250 in each case.
TEST_F(ExportRunTest, ProgressFollowsTheUpdateStep) {
    // A dataset that has not fetched every row does not know their number: the window shows no total, as
    // for a unidirectional one, until the run has counted them.
    const struct {
        const char* name;
        bool fetched;
        bool uniDirectional;
        std::string total;
        std::string done;
    } cases[] = {
        {"every row fetched", true, false, "250", "250/250"},
        {"rows not fetched yet", false, false, "0", "250/250"},
        {"unidirectional", false, true, "0", "250/250"},
    };
    std::string every;
    for (int i = 0; i < 250; ++i) every += std::to_string(i) + "\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand instead of through Rows, which would fetch the rows and so hide the
        // difference between the cases.
        ListDataSet rows({{"N", ftInteger}}, Numbers(250));
        rows.SetUniDirectional(c.uniDirectional);
        rows.Open();
        if (c.fetched) rows.RecordCount();
        // Cleared here because this loop does not call Reset; statuses of the previous case would
        // otherwise stand in front of the expected list.
        ui_.Statuses.clear();
        w_.DataSet = &rows;
        w_.AnimatedStatus = true;
        w_.Statistic.UpdateStep = 100;
        w_.Execute();
        const std::string done =
            "The " + w_.FileName + " file was successfully generated with exported data. (" + c.done + ")";
        EXPECT_EQ(ui_.Statuses, (std::vector<std::string>{"Exporting...", "Exporting... (0/" + c.total + ")",
                                                          "Exporting... (100/" + c.total + ")",
                                                          "Exporting... (200/" + c.total + ")", done}));
        EXPECT_TRUE(ui_.BarVisible);
        EXPECT_EQ(ReadFile(w_.FileName), every);
    }
}

// The interval is cut to 10 ms to keep the test short. 400 records with a pause of at least 250
// microseconds each take at least 100 ms, so some ten intervals pass during the run.
TEST_F(ExportRunTest, ALongRunShowsItsProgressByTimeNotByRecord) {
    // Each record takes a while; the window is shown no more often than the interval allows, yet it is
    // shown along the way, and the last count is exact.
    ui_.Interval = std::chrono::milliseconds(10);
    auto rows = Rows(400);
    w_.DataSet = rows.get();
    w_.AnimatedStatus = true;
    w_.OnAfterRecord = [](TDBExportBaseComponent&, bool&) {
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    };
    const auto start = std::chrono::steady_clock::now();
    w_.Execute();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(w_.Statistic.Result, erCompleted);
    // Whole intervals, rounded down. A run of 105 ms counts 10; timed updates can then fall at the
    // start and after each of the 10, which makes 11, and the opening and final texts bring the
    // limit to 13. Timing the whole Execute call can only loosen this limit, never tighten it.
    const auto intervals = static_cast<std::size_t>(elapsed / ui_.Interval);
    // The opening status and the final message come on top of the timed updates.
    EXPECT_LE(ui_.Statuses.size(), intervals + 3);
    // The opening text, the final text and at least two timed updates: a window refreshed just at
    // its start and end would fail here.
    EXPECT_GE(ui_.Statuses.size(), 4u);
    EXPECT_EQ(ui_.Statuses.back(),
              "The " + w_.FileName + " file was successfully generated with exported data. (400/400)");
    // The qualified call goes straight to the base class, past any override in the recorder, and
    // checks the interval that applies when nobody changes it.
    EXPECT_EQ(ui_.TSMEUserInterface::ProgressInterval(), std::chrono::milliseconds(200));
}

// The window is still created for a source without rows; just the bar is hidden, as there is no
// total to measure progress against.
TEST_F(ExportRunTest, EmptySourceHidesTheBar) {
    auto rows = Rows(0);
    w_.DataSet = rows.get();
    w_.AnimatedStatus = true;
    w_.Execute();
    EXPECT_EQ(ui_.WindowsCreated, 1);
    EXPECT_FALSE(ui_.BarVisible);
}

// Cancel takes effect between records, so a record under way is finished. The values 0, 1 and 2
// are in the file, the status counts 3 of 10, and the record with value 3 is not begun.
TEST_F(ExportRunTest, CancelInTheProgressWindowStopsBeforeTheNextRecord) {
    auto rows = Rows(10);
    w_.DataSet = rows.get();
    w_.AnimatedStatus = true;
    ui_.CancelAfterUpdates = 3; // Cancel is pressed while record 2 is shown; it is still written
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCanceled);
    EXPECT_EQ(ReadFile(w_.FileName), "0\r\n1\r\n2\r\n");
    EXPECT_EQ(ui_.Statuses.back(), "Data export was canceled by user. (3/10)");
}

// Setting abort in the progress handler ends the run as canceled, the same result as Cancel in the
// window or an abort from OnAfterRecord.
TEST_F(ExportRunTest, OnProgressAbortCancels) {
    w_.OnProgress = [](TDBExportBaseComponent&, int current, int, bool& abort) { abort = current == 1; };
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCanceled);
}

// The handler throws when the count reaches the maximum, so the failure comes after the records
// have been handled. The run must still close its window, let go of its engine and leave the
// process formats as they were.
TEST_F(ExportRunTest, AnErrorWhileFinishingFailsTheRunAndStillReleasesIt) {
    w_.AnimatedStatus = true;
    w_.DataFormats.DecimalSeparator = ",";
    w_.OnProgress = [](TDBExportBaseComponent&, int current, int maximum, bool&) {
        if (current == maximum) throw EInvalidOperation("late failure");
    };
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erFailed);
    // A failure is shown as a message even though a progress window is in use, unlike a completed
    // or canceled run, which then reports in the window.
    ASSERT_EQ(ui_.Messages.size(), 1u);
    EXPECT_EQ(ui_.Messages[0].Text, "Error of data export.: late failure");
    EXPECT_FALSE(ui_.WindowOpen);
    EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ".");
    EXPECT_EQ(w_.Engine(), nullptr);
}

// A date-time read with microseconds keeps them as far as its double holds them; every format writes it to
// the millisecond at most and counts what it cuts, a DBF date field the time of day it drops instead. A
// format that writes the value as the run's date text, which shows no milliseconds, counts those too.
TEST(ExportLossTest, EveryWriterCountsTheFractionsOfASecondItDrops) {
    // The first row lies on a whole millisecond, 16:46:03.905. The second adds 0.795 ms, expressed
    // as a fraction of the 86,400,000 ms in a day.
    const double day = EncodeDate(2022, 9, 10) + EncodeTime(16, 46, 3, 905);
    // A format that keeps milliseconds loses nothing of the first row and 0.795 ms of the second,
    // hence one value, first in row 2.
    const char* belowMillisecond = "STAMP: 1 value, fractions of a second dropped (first in row 2)";
    // A format that stops at whole seconds drops the .905 of both rows, hence two values, first in
    // row 1.
    const char* milliseconds = "STAMP: 2 values, fractions of a second dropped (first in row 1)";
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TDBExportBaseComponent>()> Make;
        const char* Loss;
        std::function<void(TDBExportBaseComponent&)> Set = {}; // after the test's own settings
    } cases[] = {
        {"text", [] { return std::make_unique<TDBExportToText>(); }, milliseconds},
        {"html", [] { return std::make_unique<TDBExportToHTML>(); }, milliseconds},
        {"xml", [] { return std::make_unique<TDBExportToXML>(); }, belowMillisecond},
        {"sql", [] { return std::make_unique<TDBExportToSQL>(); }, belowMillisecond},
        {"xls", [] { return std::make_unique<TDBExportToXLS>(); }, belowMillisecond},
        {"sylk", [] { return std::make_unique<TDBExportToSYLK>(); }, milliseconds},
        {"wks", [] { return std::make_unique<TDBExportToWKS>(); }, milliseconds},
        {"wq1", [] { return std::make_unique<TDBExportToQuattro>(); }, milliseconds},
        {"spss", [] { return std::make_unique<TDBExportToSPSS>(); }, belowMillisecond},
        {"rtf", [] { return std::make_unique<TDBExportToRTF>(); }, milliseconds},
        {"doc", [] { return std::make_unique<TDBExportToWord>(); }, milliseconds},
        {"pdf", [] { return std::make_unique<TDBExportToPDF>(); }, milliseconds},
        {"ldif", [] { return std::make_unique<TDBExportToLDIF>(); }, milliseconds},
        {"dbf", [] { return std::make_unique<TDBExportToDBF>(); },
         "STAMP: 2 values, time of day dropped from a date field (first in row 1)"},
        {"foxpro",
         [] {
             // The version is set here and not through Set, because Set receives the base class,
             // which the DBF writer's own property is not reached through. With this version the
             // field keeps its time of day to the millisecond, so the expected loss differs from
             // the plain DBF case.
             auto w = std::make_unique<TDBExportToDBF>();
             w->DBFVersion = VFP3;
             return w;
         },
         belowMillisecond},
        // Every value a text: the XLS cells show what the field's text shows.
        {"xls-mask", [] { return std::make_unique<TDBExportToXLS>(); }, milliseconds,
         [](TDBExportBaseComponent& w) { w.Options.Include(soFieldMask); }},
        // A date format of the user's own that shows milliseconds drops only the part below them.
        {"text-milliseconds", [] { return std::make_unique<TDBExportToText>(); }, belowMillisecond,
         [](TDBExportBaseComponent& w) {
             w.Options.Include(soFieldMask);
             w.DataFormats.CustomDateTimeFormat = "yyyy-mm-dd hh:nn:ss.zzz";
         }},
    };
    // The writer is declared last and so destroyed first, before the dataset it points at and the
    // folder it wrote to.
    for (const auto& c : cases) {
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenDataSet({{"STAMP", ftDateTime}},
                              {{Value::FromDateTime(day)}, {Value::FromDateTime(day + 0.795 / 86'400'000)}});
        const std::unique_ptr<TDBExportBaseComponent> w = c.Make();
        UseDataSet(*w, *ds);
        // An empty Set means the case needs nothing extra; calling an empty std::function would
        // throw.
        if (c.Set) c.Set(*w);
        w->FileName = dir.File(std::string("out.") + c.Name);
        w->Execute();
        EXPECT_EQ(w->Statistic.Result, erCompleted) << c.Name;
        // Compares the complete list, so a loss reported twice, or one of another kind beside it,
        // also fails.
        EXPECT_EQ(ValueLossLines(w->Statistic.Losses.Entries()), std::vector<std::string>{c.Loss}) << c.Name;
    }
}

// The last instant a server keeps, 9999-12-31 23:59:59.9999, stays in its year in every format that writes
// dates as text.
TEST(ExportDateTest, NoWriterCarriesTheLastInstantIntoTheYear10000) {
    // A day has 864,000,000 ten-thousandths of a second, and this is the last of them. Rounding it
    // to the nearest millisecond would give 24:00, which is midnight of January 1 in the year
    // 10000.
    const double last = EncodeDate(9999, 12, 31) + 863'999'999.0 / 864'000'000;
    const std::pair<const char*, std::function<std::unique_ptr<TDBExportBaseComponent>()>> cases[] = {
        {"txt", [] { return std::make_unique<TDBExportToText>(); }},
        {"htm", [] { return std::make_unique<TDBExportToHTML>(); }},
        {"xml", [] { return std::make_unique<TDBExportToXML>(); }},
        {"sql", [] { return std::make_unique<TDBExportToSQL>(); }},
        {"ldif", [] { return std::make_unique<TDBExportToLDIF>(); }},
        {"rtf", [] { return std::make_unique<TDBExportToRTF>(); }},
        {"doc", [] { return std::make_unique<TDBExportToWord>(); }},
    };
    for (const auto& [extension, make] : cases) {
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenDataSet({{"STAMP", ftDateTime}}, {{Value::FromDateTime(last)}});
        const std::unique_ptr<TDBExportBaseComponent> w = make();
        UseDataSet(*w, *ds);
        w->FileName = dir.File(std::string("out.") + extension);
        w->Execute();
        ASSERT_EQ(w->Statistic.Result, erCompleted) << extension;
        const std::string written = ReadFile(w->FileName);
        // Both checks are needed: the first shows that the date was written at all, the second
        // that no rounded-up year stands anywhere in the file, markup included.
        EXPECT_NE(written.find("9999"), std::string::npos) << extension;
        EXPECT_EQ(written.find("10000"), std::string::npos) << extension;
    }
}

// Failing to make the window costs the user the progress display but not the export. The error
// comes first in the list; the test does not fix the number of messages, as others may follow.
TEST_F(ExportRunTest, AWindowThatCannotBeMadeIsReportedAndTheRunGoesOn) {
    w_.AnimatedStatus = true;
    ui_.FailToCreateWindow = true;
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    ASSERT_FALSE(ui_.Messages.empty());
    EXPECT_EQ(ui_.Messages[0].Text, "Can't create a process dialog");
    EXPECT_EQ(ui_.Messages[0].Icon, miError);
}

// The handler may replace texts by their number, including the status texts of a run. The text for
// a window that cannot be created ignores it: the handler offers "changed", yet the built-in
// wording appears.
TEST_F(ExportRunTest, LanguageStringsComeThroughTheHandlerExceptTheWindowError) {
    w_.OnGetLanguageString = [](TDBExportBaseComponent&, int id, std::string& text) {
        if (id == SMsgExporting) text = "Working";
        if (id == SMsgCantCreateProcessDialog) text = "changed";
        if (id == 49) text = "forty-nine";
    };
    EXPECT_EQ(w_.GetLanguageString(49), "forty-nine");
    // Numbers outside 0 to SMEMessageCount - 1 give an empty text instead of an error; -1 and
    // SMEMessageCount are the nearest ones on either side.
    EXPECT_EQ(w_.GetLanguageString(-1), "");
    EXPECT_EQ(w_.GetLanguageString(SMEMessageCount), "");
    w_.AnimatedStatus = true;
    // A step of 0 is accepted, and the opening count 0/9 is still shown.
    w_.Statistic.UpdateStep = 0;
    w_.Execute();
    EXPECT_EQ(ui_.Statuses[0], "Working");
    EXPECT_EQ(ui_.Statuses[1], "Working (0/9)");
    ui_.FailToCreateWindow = true;
    ui_.Messages.clear();
    w_.Execute();
    ASSERT_FALSE(ui_.Messages.empty());
    EXPECT_EQ(ui_.Messages[0].Text, "Can't create a process dialog");
}

// The variables can be read without a run and reflect the current statistics. The names are given
// in lower, upper and mixed case, and an unknown name yields an empty text.
TEST_F(ExportRunTest, SystemVariableNames) {
    w_.KeyGenerator = "Gen";
    w_.Statistic.TotalCount = 12;
    w_.Statistic.CurrentColumn = 3;
    const std::pair<const char*, std::string> cases[] = {
        {"generator", "Gen"}, {"COUNT", "12"}, {"ColNo", "3"}, {"ERRCOUNT", "0"}, {"OTHER", ""}};
    for (const auto& [name, text] : cases) EXPECT_EQ(w_.GetSystemVariable(name).AsString(), text) << name;
}

// Adds substitute desktop programs to the run fixture. They live in its temporary folder, which
// exists by then because base class members are built first; an installed program leaves its
// arguments there, one per line.
class DesktopProgramsTest : public ExportRunTest {
protected:
    FakePrograms programs_{dir_.Path()};
};

TEST_F(DesktopProgramsTest, OpenViewOpensTheFile) {
    programs_.Install("xdg-open");
    w_.ActionAfterExport = aeOpenView;
    w_.Execute();
    // The program runs on its own; wait for it to have recorded its call.
    for (int i = 0; i < 500 && programs_.Arguments("xdg-open").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives up after 500 tries of 10 ms, about 5 seconds; if the program was never
    // started, this comparison fails against an empty text.
    EXPECT_EQ(programs_.Arguments("xdg-open"), w_.FileName + "\n");
}

// System programs are hidden so that a mailer installed on the test machine cannot be found. The
// export itself stays completed: message 0 reports its end and message 1 the mail error.
TEST_F(DesktopProgramsTest, MailWithoutAMailProgramIsReported) {
    programs_.HideSystemPrograms();
    w_.ActionAfterExport = aeEMail;
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    ASSERT_EQ(ui_.Messages.size(), 2u);
    EXPECT_EQ(ui_.Messages[1].Text, "Error sending mail (-1)");
    EXPECT_EQ(ui_.Messages[1].Icon, miError);
}

// The mail program is installed on purpose, so a missing argument file means that the action was
// skipped and not that no program was found.
TEST_F(DesktopProgramsTest, NoActionAfterAFailedRun) {
    programs_.Install("xdg-email");
    w_.ActionAfterExport = aeEMail;
    w_.OnBeforeRecord = [](TDBExportBaseComponent&, bool&) { throw EDatabaseError("gone"); };
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erFailed);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("xdg-email.args")));
    ASSERT_EQ(ui_.Messages.size(), 1u);
    EXPECT_EQ(ui_.Messages[0].Text, "Error of data export.: gone");
}

// A canceled run leaves a usable partial file, so the action still takes place, unlike after a
// failure. The arguments are read without waiting, which requires the mail program to have
// recorded them by the time Execute returns.
TEST_F(DesktopProgramsTest, MailAfterACancelledRunAttachesTheFile) {
    programs_.Install("xdg-email");
    w_.ActionAfterExport = aeEMail;
    w_.SendTo.EMailRecipient = "a@example.org";
    w_.OnAfterRecord = [](TDBExportBaseComponent&, bool& abort) { abort = true; };
    w_.Execute();
    EXPECT_EQ(w_.Statistic.Result, erCanceled);
    EXPECT_EQ(programs_.Arguments("xdg-email"),
              "--utf8\n--subject\nTAMLO SOFTWARE\n--attach\n" + w_.FileName + "\na@example.org\n");
}

// Passes the settings from a text writer to the wizard and on to a second text writer, so what the
// wizard does not hold is lost on the way.
TEST(ExportComponentTest, AssignCopiesSettingsSourceAndHandlers) {
    TDBExportToText from;
    from.FileName = "/tmp/a.dat";
    from.SetTableType(teXML);
    // SetTableType has just changed the extension, so the name is set again. Finding keep.dat
    // together with teXML on the copies shows that Assign carries both over without deriving one
    // from the other.
    from.FileName = "/tmp/keep.dat";
    from.Separator = ";";
    from.TextQualifier = "'";
    from.TextQualifying = tqNoNumber;
    from.AddCtrlZ = true;
    from.Header = {"h"};
    from.Options = {soFieldMask};
    from.DataFormats.DecimalSeparator = ",";
    from.ExportStyle.SetStyle(esRose);
    from.Columns.Add().FieldName = "A";
    from.ColumnSource = csDataEngine;
    from.Statistic.UpdateStep = 50;
    from.Statistic.RowsWritten = 7;
    int fired = 0;
    from.OnBeforeExecute = [&](TDBExportBaseComponent&) { ++fired; };

    TSMEWizardDlg wizard;
    wizard.Assign(from);
    TDBExportToText to;
    to.Assign(wizard);
    // The casts give both pointers the base type, since an initializer list needs a single element
    // type.
    for (const TDBExportBaseComponent* c :
         {static_cast<const TDBExportBaseComponent*>(&wizard), static_cast<const TDBExportBaseComponent*>(&to)}) {
        EXPECT_EQ(c->FileName, "/tmp/keep.dat");
        EXPECT_EQ(c->TableType(), teXML);
        EXPECT_EQ(c->Separator, ";");
        EXPECT_EQ(c->Header, std::vector<std::string>{"h"});
        EXPECT_EQ(c->Options, TSMOptions{soFieldMask});
        EXPECT_EQ(c->DataFormats.DecimalSeparator, ",");
        EXPECT_EQ(c->ExportStyle.Style(), esRose);
        EXPECT_EQ(c->Columns.Count(), 1);
        EXPECT_EQ(c->ColumnSource, csDataEngine);
        EXPECT_EQ(c->Statistic.UpdateStep, 50);
        // Source had 7 rows written, yet the copy starts at 0: UpdateStep is a setting and is
        // copied, while the counters belong to the run that made them.
        EXPECT_EQ(c->Statistic.RowsWritten, 0);
    }
    // The text writer's own settings pass only between text writers.
    EXPECT_EQ(to.TextQualifying, tqStringOnly);
    EXPECT_FALSE(to.AddCtrlZ);
    // Assigned directly, with no wizard between, the text writer's own settings do arrive.
    to.Assign(from);
    EXPECT_EQ(to.TextQualifying, tqNoNumber);
    EXPECT_TRUE(to.AddCtrlZ);
    to.OnBeforeExecute(to);
    EXPECT_EQ(fired, 1);
}

// Checks the settings that the wizard has beyond the common ones. One format is excluded and
// another is still included, so neither a default set nor an emptied one would pass.
TEST(SMEWizardDlgTest, AssignCopiesTheWizardSettings) {
    TSMEWizardDlg from;
    from.Formats.Exclude(teParadox);
    from.UserAccess.Layout = erReadOnly;
    from.Title = "Export";
    TSMEWizardDlg to;
    to.Assign(from);
    EXPECT_FALSE(to.Formats.Contains(teParadox));
    EXPECT_TRUE(to.Formats.Contains(teText));
    EXPECT_EQ(to.UserAccess.Layout, erReadOnly);
    EXPECT_EQ(to.Title, "Export");
}

// A new wizard offers the listed formats and leaves most of the checked settings open to the user,
// but disables the key generator and the Access version. Its initial type, text, agrees with the
// extension of its default file name.
TEST(SMEWizardDlgTest, Defaults) {
    TSMEWizardDlg wizard;
    for (TTableTypeExport t : {teParadox, teText, teClipboard, teADO}) EXPECT_TRUE(wizard.Formats.Contains(t)) << t;
    EXPECT_EQ(wizard.UserAccess.KeyGenerator, erDisabled);
    EXPECT_EQ(wizard.UserAccess.AccessVersion, erDisabled);
    EXPECT_EQ(wizard.UserAccess.TableType, erReadWrite);
    EXPECT_EQ(wizard.UserAccess.PageMargins, erReadWrite);
    EXPECT_TRUE(wizard.UserAccess.Specification);
    EXPECT_EQ(wizard.TableType(), teText);
    EXPECT_EQ(std::filesystem::path(wizard.FileName).extension(), ".TXT");
}

// The wizard can be executed like a writer and ends as completed with a dataset attached, but it
// produces no file; its part is to hold settings that Assign passes on.
TEST(SMEWizardDlgTest, RunWritesNothingAndCompletes) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TSMEWizardDlg wizard;
    UseDataSet(wizard, *ds);
    wizard.FileName = dir.File("never.txt");
    wizard.Execute();
    EXPECT_EQ(wizard.Statistic.Result, erCompleted);
    EXPECT_FALSE(std::filesystem::exists(wizard.FileName));
}

} // namespace
} // namespace velmar::test

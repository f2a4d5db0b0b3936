/*
 * Runs cell-file exports over tiny data sets and checks two things: the order of the template's
 * steps, and what a run leaves in files, streams and the process's format settings.
 * RecordingWriter logs the template's calls as text, so a table of cases compares one whole run
 * with one expected string. The remaining tests use that writer or the text exporter on a
 * temporary folder or a caller's stream, then look at the bytes, the result code and the messages
 * shown.
 */
#include "export/DBExportToCellFile.h"
#include "ExportTestData.h"
#include "export/DBExportToText.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace velmar::test {
namespace {

// Part 0 keeps the name. Higher numbers are padded to three digits and go before the last
// extension, so 12 gives data012.txt while 1234 is not cut. The dot in /a.b/data belongs to a
// folder and must not count as an extension.
TEST(PartFileNameTest, NumberBeforeTheExtension) {
    const struct {
        const char* name;
        int number;
        const char* expected;
    } cases[] = {{"data.txt", 0, "data.txt"},        {"data.txt", 1, "data001.txt"},
                 {"data.txt", 12, "data012.txt"},    {"data.txt", 123, "data123.txt"},
                 {"data.txt", 1234, "data1234.txt"}, {"/tmp/data", 2, "/tmp/data002"},
                 {"/a.b/data", 3, "/a.b/data003"},   {"/x/d.tar.gz", 1, "/x/d.tar001.gz"}};
    for (const auto& c : cases) EXPECT_EQ(PartFileName(c.name, c.number), c.expected) << c.name << " " << c.number;
}

// A writer that logs each step of the template instead of writing a format.
class RecordingWriter : public TDBExportToCellFile {
public:
    RecordingWriter() { SetTableType(teText); }
    bool canAddTitle = true;
    bool canMerge = false;
    // It logs the table's size as the formats that state it before the first row.
    bool needsRecordCount = true;
    std::ostringstream log;

protected:
    // These answers come from public fields, so a test can change them between construction and
    // Execute.
    bool CanAddTitle() const override { return canAddTitle; }
    bool CanMerge() const override { return canMerge; }
    bool NeedsRecordCount() const override { return needsRecordCount; }
    void BeginFile() override {
        TDBExportToCellFile::BeginFile();
        log << "[file]";
    }
    void EndFile() override { log << "[end]"; }
    void BeginTable(int rows, int cols) override { log << "[table " << rows << "x" << cols << "]"; }
    void SetColumnWidth(int col, int width) override { log << "[w" << col << "=" << width << "]"; }
    void BeginRow(bool header) override { log << (header ? "\nH:" : "\nR:"); }
    void WriteCell(const TSMECell& cell) override {
        TDBExportToCellFile::WriteCell(cell);
        // A cell reads as (row,column), "f" if it comes from a field, "t" with the type's number,
        // then the quoted text. The colour follows only when it is not white: (1,0)t3'A'#12632256
        // is a caption, ft1'1' an integer value.
        log << " (" << cell.Row << "," << cell.Col << ")" << (cell.Field ? "f" : "") << "t" << cell.Type << "'"
            << cell.Text << "'";
        if (cell.Color != clWhite) log << "#" << cell.Color;
        // The output gets the bare texts without separators or line ends, so the records 1 and 2
        // leave "12" in the file. MergeAppendsOnlyWhereTheWriterAllows relies on that.
        WriteString(cell.Text);
    }
    void WriteTitleCell(const TSMECell& cell) override {
        log << " band(" << cell.Row << "," << cell.Col << ")x" << cell.Span << "'" << cell.Text << "'"
            << (cell.Alignment == taCenter ? "c" : "");
    }
};

struct TemplateCase {
    const char* name;
    std::function<void(RecordingWriter&)> configure;
    const char* expected;
};

class TemplateStepsTest : public testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateStepsTest, StepsInOrder) {
    const TemplateCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet({{"A", ftInteger}, {"B", ftString, 5}}, {{1, "x"}, {2, "y"}});
    RecordingWriter w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("out.txt");
    for (const char* name : {"A", "B"}) {
        TSMEColumn& column = w.Columns.Add();
        column.FieldName = column.Title.Caption = name;
        column.Width = name[0] == 'A' ? 3 : 6;
    }
    // This has to follow the loop above, because several cases index w.Columns[0] and
    // w.Columns[1], and it may override what was set before it.
    c.configure(w);
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(w.log.str(), c.expected);
}

// The logged column count is one more than the columns used: two columns give 2x3, and the three
// of the reversed layout give 2x4.
const TemplateCase templateCases[] = {
    {"plain", [](RecordingWriter&) {},
     "[file][table 2x3][w0=3][w1=6]\nR: (0,0)ft1'1' (0,1)ft3'x'\nR: (1,0)ft1'2' (1,1)ft3'y'[end]"},
    {"titles_and_header_lines",
     [](RecordingWriter& w) {
         // The stated size is 3 rows, the captions and two records. Header and footer lines are
         // left out of it although they take row numbers, which puts the captions at row 2 and the
         // footer at row 5. Their texts stand in column 1.
         w.AddTitle = true;
         w.Header = {"h0", "h1"};
         w.Footer = {"f0"};
     },
     "[file][table 3x3][w0=3][w1=6]\nH: (0,1)t3'h0'\nH: (1,1)t3'h1'\nH: (2,0)t3'A'#12632256 (2,1)t3'B'#12632256"
     "\nR: (3,0)ft1'1' (3,1)ft3'x'\nR: (4,0)ft1'2' (4,1)ft3'y'\nH: (5,1)t3'f0'[end]"},
    {"no_titles_when_the_writer_cannot",
     [](RecordingWriter& w) {
         w.AddTitle = true;
         w.canAddTitle = false;
     },
     "[file][table 2x3][w0=3][w1=6]\nR: (0,0)ft1'1' (0,1)ft3'x'\nR: (1,0)ft1'2' (1,1)ft3'y'[end]"},
    {"style_colours_by_row",
     [](RecordingWriter& w) {
         // The two colours alternate from the first header line and start again at the first
         // record, not by row number: rows 0 and 3 share a colour. The captions take the second
         // one.
         w.ExportStyle.SetStyle(esBrick);
         w.AddTitle = true;
         w.Header = {"h0", "h1"};
     },
     "[file][table 3x3][w0=3][w1=6]\nH: (0,1)t3'h0'#10534847\nH: (1,1)t3'h1'#13623263"
     "\nH: (2,0)t3'A'#13623263 (2,1)t3'B'#13623263"
     "\nR: (3,0)ft1'1'#10534847 (3,1)ft3'x'#10534847\nR: (4,0)ft1'2'#13623263 (4,1)ft3'y'#13623263[end]"},
    {"band_row_and_blank_row",
     [](RecordingWriter& w) {
         // Two adjoining columns with the same BandIndex become one title cell of span 2. The
         // blank row is made of empty type 0 cells in the caption colour, and the size counts both
         // extra rows: 5.
         w.AddTitle = true;
         w.Options.Include(soExportBands);
         w.Options.Include(soBlankRowAfterCaptions);
         TSMEColumnBand& band = w.Bands.Add();
         band.Caption = "Both";
         band.Alignment = taCenter;
         w.Columns[0].BandIndex = 0;
         w.Columns[1].BandIndex = 0;
     },
     "[file][table 5x3][w0=3][w1=6]\nH: band(0,0)x2'Both'c\nH: (1,0)t3'A'#12632256 (1,1)t3'B'#12632256"
     "\nH: (2,0)t0''#12632256 (2,1)t0''#12632256\nR: (3,0)ft1'1' (3,1)ft3'x'\nR: (4,0)ft1'2' (4,1)ft3'y'[end]"},
    {"band_row_with_a_column_outside_any_band",
     [](RecordingWriter& w) {
         w.AddTitle = true;
         w.Options.Include(soExportBands);
         w.Bands.Add().Caption = "First";
         w.Columns[0].BandIndex = 0;
         // No band has index 5, so this column gets an empty ordinary cell in the band row instead
         // of a title cell.
         w.Columns[1].BandIndex = 5;
     },
     "[file][table 4x3][w0=3][w1=6]\nH: band(0,0)x1'First' (0,1)t0''\nH: (1,0)t3'A'#12632256 (1,1)t3'B'#12632256"
     "\nR: (2,0)ft1'1' (2,1)ft3'x'\nR: (3,0)ft1'2' (3,1)ft3'y'[end]"},
    {"reversed_columnar",
     [](RecordingWriter& w) {
         w.AddTitle = true;
         // BeginRow still comes once for the captions and once for each record, but a cell's Row
         // now follows the field and its Col the record. Record 2 therefore goes to (0,2) and
         // (1,2).
         w.Layout = elReversedColumnar;
     },
     "[file][table 2x4][w0=6][w1=6][w2=6][w3=6]\nH: (0,0)t3'A'#12632256 (1,0)t3'B'#12632256"
     "\nR: (0,1)ft1'1' (1,1)ft3'x'\nR: (0,2)ft1'2' (1,2)ft3'y'[end]"},
    {"tabular_form",
     [](RecordingWriter& w) {
         w.AddTitle = true;
         // Each field takes a row of its own, caption in column 0 and value in column 1, and a
         // record is followed by a blank row. Record 2 starts at row 3, and the size is 2 x 3 = 6
         // rows.
         w.Layout = elTabularForm;
     },
     "[file][table 6x3][w0=6][w1=6]\nR: (0,0)t3'A'#12632256 (0,1)ft1'1'\nR: (1,0)t3'B'#12632256 (1,1)ft3'x'"
     "\nR: (3,0)t3'A'#12632256 (3,1)ft1'2'\nR: (4,0)t3'B'#12632256 (4,1)ft3'y'[end]"},
    {"tabular_titles_pass_the_cell_event",
     [](RecordingWriter& w) {
         w.AddTitle = true;
         w.Layout = elTabularForm;
         w.OnGetCellParams = [](TDBExportBaseComponent&, TField* field, std::string& text, TFont&, TAlignment&, TColor&,
                                TCellType&) {
             // A caption arrives without a field, which is how the event tells it from a value: A
             // becomes [A] while 1 stays as it is.
             if (!field) text = "[" + text + "]";
         };
     },
     "[file][table 6x3][w0=6][w1=6]\nR: (0,0)t3'[A]'#12632256 (0,1)ft1'1'\nR: (1,0)t3'[B]'#12632256 (1,1)ft3'x'"
     "\nR: (3,0)t3'[A]'#12632256 (3,1)ft1'2'\nR: (4,0)t3'[B]'#12632256 (4,1)ft3'y'[end]"},
    {"split_table_size", [](RecordingWriter& w) { w.RowsPerFile = 1; },
     "[file][table 1x3][w0=3][w1=6]\nR: (0,0)ft1'1' (0,1)ft3'x'[end][file][table 1x3][w0=3][w1=6]\nR: (0,0)ft1'2' "
     "(0,1)ft3'y'[end]"},
    {"cell_params_change_text_and_type",
     [](RecordingWriter& w) {
         w.OnGetCellParams = [](TDBExportBaseComponent&, TField* field, std::string& text, TFont&, TAlignment&,
                                TColor& background, TCellType& type) {
             if (field && field->FieldName() == "B") {
                 text = "<" + text + ">";
                 type = ctMEMO;
                 background = clBlack;
             }
         };
     },
     "[file][table 2x3][w0=3][w1=6]\nR: (0,0)ft1'1' (0,1)ft8'<x>'#0\nR: (1,0)ft1'2' (1,1)ft8'<y>'#0[end]"},
    {"table_size_without_the_records_the_source_has_not_counted",
     [](RecordingWriter& w) {
         // Without the need for a count the size states just the caption row, 1x3, although two
         // records follow.
         w.needsRecordCount = false;
         w.AddTitle = true;
     },
     "[file][table 1x3][w0=3][w1=6]\nH: (0,0)t3'A'#12632256 (0,1)t3'B'#12632256"
     "\nR: (1,0)ft1'1' (1,1)ft3'x'\nR: (2,0)ft1'2' (2,1)ft3'y'[end]"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TemplateStepsTest, testing::ValuesIn(templateCases),
                         [](const testing::TestParamInfo<TemplateCase>& param) {
                             return std::string(param.param.name);
                         });

// Members are built in the order they are declared, so guard_ and ui_ are in place before ds_ is
// opened, and ds_ is destroyed before them.
class CellFileTest : public testing::Test {
protected:
    CellFileTest() : ds_(OpenDataSet({{"A", ftInteger}}, {{1}, {2}})) {}
    FormatSettingsGuard guard_;
    TempFolder dir_;
    RecordingUserInterface ui_;
    std::unique_ptr<ListDataSet> ds_;
};

TEST_F(CellFileTest, MergeAppendsOnlyWhereTheWriterAllows) {
    const struct {
        bool merge;
        bool canMerge;
        const char* expected;
    } cases[] = {{true, true, "old12"}, {true, false, "12"}, {false, true, "12"}};
    for (const auto& c : cases) {
        RecordingWriter w;
        UseDataSet(w, *ds_);
        w.FileName = dir_.File("merge.txt");
        // Written anew for each case, so that what an earlier case left in the file cannot pass
        // for merged data.
        WriteFileBytes(w.FileName, "old");
        if (c.merge) w.Options.Include(soMergeData);
        w.canMerge = c.canMerge;
        w.Execute();
        EXPECT_EQ(ReadFile(w.FileName), c.expected);
    }
}

TEST_F(CellFileTest, MissingFoldersAreCreated) {
    TDBExportToText w;
    UseDataSet(w, *ds_);
    w.FileName = dir_.File("a/b/out.txt");
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(ReadFile(w.FileName), "1\r\n2\r\n");
}

TEST_F(CellFileTest, AFileThatCannotBeCreatedFailsTheRun) {
    // A regular file stands where the path needs a folder, so neither the folder nor out.txt can
    // be made.
    WriteFileBytes(dir_.File("plain"), "");
    TDBExportToText w;
    UseDataSet(w, *ds_);
    w.Options = {soShowMessage};
    w.DataFormats.DecimalSeparator = ",";
    w.FileName = dir_.File("plain/out.txt");
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erFailed);
    ASSERT_EQ(ui_.Messages.size(), 1u);
    // Just the start is compared, since the rest of the message is not fixed here. Execute reports
    // the failure as a message and a result, whereas ExportRecords on a caller's stream throws.
    EXPECT_TRUE(ui_.Messages[0].Text.starts_with("Error of data export.: Cannot create file \"" + w.FileName + "\". "))
        << ui_.Messages[0].Text;
    EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ".");
}

TEST_F(CellFileTest, ACallersStreamGetsACompleteRunWithoutSplitting) {
    TDBExportToText w;
    UseDataSet(w, *ds_);
    // Would split a file export after each record. With a caller's stream both records and the
    // footer must still arrive in one piece.
    w.RowsPerFile = 1;
    w.Footer = {"end"};
    w.DataFormats.DecimalSeparator = ",";
    w.FileName = dir_.File("unused.txt");
    int afterExecute = 0;
    w.OnAfterExecute = [&](TDBExportBaseComponent&) { ++afterExecute; };
    TSMEStringStream stream;
    w.ExportRecords(&stream);
    EXPECT_EQ(stream.DataString(), "1\r\n2\r\nend\r\n");
    EXPECT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(afterExecute, 1);
    EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ".");
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

TEST_F(CellFileTest, AFailureWithACallersStreamLeavesTheProcessFormatsAlone) {
    TDBExportToText w;
    UseDataSet(w, *ds_);
    w.DataFormats.DecimalSeparator = ",";
    w.OnBeforeRecord = [](TDBExportBaseComponent&, bool&) { throw EDatabaseError("gone"); };
    TSMEStringStream stream;
    EXPECT_THROW(w.ExportRecords(&stream), EDatabaseError);
    EXPECT_EQ(w.Statistic.Result, erFailed);
    EXPECT_EQ(DefaultFormatSettings().DecimalSeparator, ".");
}

TEST_F(CellFileTest, RowsReachTheFileEvery1025Rows) {
    ListDataSet::Rows rows;
    for (int i = 0; i < 1100; ++i) rows.push_back({i});
    auto ds = OpenDataSet({{"A", ftInteger}}, rows);
    TDBExportToText w;
    UseDataSet(w, *ds);
    w.FileName = dir_.File("big.txt");
    std::vector<std::uintmax_t> sizes;
    // The event fires before a record is written, so RowsWritten is the number of rows already
    // done. At 1024 the file is still empty, at 1025 the first rows have reached it.
    w.OnBeforeRecord = [&](TDBExportBaseComponent&, bool&) {
        // The run writes a file of its own beside big.txt, the folder's only file until the run ends.
        if (w.Statistic.RowsWritten == 1024 || w.Statistic.RowsWritten == 1025)
            sizes.push_back(std::filesystem::directory_iterator(dir_.Path())->file_size());
    };
    w.Execute();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], 0u);
    EXPECT_GT(sizes[1], 0u);
}

} // namespace
} // namespace velmar::test

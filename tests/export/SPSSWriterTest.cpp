/*
 * Checks the SPSS export from two sides. Most tests export a small data set, let pspp and
 * pspp-convert read the result, and compare the CSV they produce with text built from the data set
 * or written out in the case. The byte tests instead parse the system file here and compare its
 * header, variable records and compressed data with expected numbers. The parameterized tests run
 * each row of a case table through one test body, which sets the writer up first, executes it once
 * and only then looks at its statistics and files.
 */
#include "ExportTestData.h"
#include "ReadBack.h"
#include "ReaderRows.h"
#include "export/DBExportToSPSS.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace velmar::test {
namespace {

// Prints each row of a CSV file as its cells' UTF-8 bytes in hex, separated by ",".
constexpr const char* csvHexScript = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f):
        print(','.join(cell.encode('utf-8').hex() for cell in row))
)";

// A number as pspp writes it: the fewest of 15 to 17 significant digits that read back as the value.
std::string Shortest(double v) {
    char text[64];
    // "%g" drops trailing zeros, so 2.5 is "2.5" after the first pass, while the highest double
    // needs all 17 digits. At 17 digits every finite double reads back as itself, so the last pass
    // leaves a right text even without the break. NaN equals nothing, itself included, and simply
    // runs through all three passes.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    return text;
}

// String variables are filled with blanks up to their width, so blanks at the end of a value can't
// be told from the filling and are left out of the expected text. A text of blanks alone becomes
// empty.
std::string TrimTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// What pspp-convert writes for one value: numbers in their shortest form, dates as mm/dd/yyyy, times as
// hh:mm:ss, a system-missing value as one blank, texts whole (the file is in the ANSI page, UTF-8 on the
// suite's locale).
std::string ExpectedCell(const TField& f) {
    const auto dateText = [](TDateTime v) {
        int y = 0, m = 0, d = 0;
        DecodeDate(v, y, m, d);
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
        return std::string(text);
    };
    const auto timeText = [](TDateTime v) {
        int h = 0, n = 0, s = 0, z = 0;
        // The milliseconds in z are left out of the text, which ends at whole seconds; the byte
        // case MillisecondsAreKept covers them.
        DecodeTime(v, h, n, s, z);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, n, s);
        return std::string(text);
    };
    // The kind of the field, not of the stored value, picks the form. A null number, date or time
    // gives one blank, but a null text goes through the default branch like other texts.
    switch (f.DataType()) {
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
        // A 64-bit integer is turned into a double first, because the variable in the file holds a
        // double: an integer past 2^53 loses the same digits here as it does there.
        return f.IsNull() ? " "
                          : Shortest(f.DataType() == ftLargeint ? static_cast<double>(f.AsLargeInt()) : f.AsFloat());
    case ftDate: return f.IsNull() ? " " : dateText(f.AsDateTime());
    case ftTime: return f.IsNull() ? " " : timeText(f.AsDateTime());
    case ftDateTime: return f.IsNull() ? " " : dateText(f.AsDateTime()) + " " + timeText(f.AsDateTime());
    // A graphic has no text or number to compare, so its cell is expected to be missing whether or
    // not the field holds a picture.
    case ftGraphic: return " ";
    default: {
        // pspp-convert writes a line break inside a text as a line feed alone.
        std::string text = TrimTrailingBlanks(f.AsString());
        // Erases the carriage return only, so "a\r\nb" becomes "a\nb". Each search starts again at
        // the front and ends when no pair is left; a carriage return with no line feed after it
        // stays.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
        return text;
    }
    }
}

// Builds the same text that csvHexScript prints for the converted file: one line of lower-case
// field names, then one line per record. Hex keeps commas, quotes and line breaks inside a value
// from being taken for separators. It moves the data set's cursor and leaves it at the end, so
// call it after the export.
std::string ExpectedCsv(TDataSet& ds) {
    std::ostringstream out;
    for (int i = 0; i < ds.FieldCount(); ++i) out << (i ? "," : "") << Hex(LowerCase(ds.Fields()[i]->FieldName()));
    out << "\n";
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const TField& f = *ds.Fields()[i];
            out << (i ? "," : "") << Hex(ExpectedCell(f));
        }
        out << "\n";
    }
    return out.str();
}

// Runs pspp over a system file, whose listing must show no warning or error, and converts it to CSV with
// pspp-convert; answers the CSV file's name.
std::string ReadWithPspp(const TempFolder& dir, const std::string& file) {
    // Both helper files have fixed names in the folder, so a second call with the same folder
    // overwrites the first call's CSV. Use the answer before calling again, as SPSSOptionsTest
    // does when it counts one file after another.
    const std::string syntax = dir.File("read.sps");
    // The stream is a temporary that is closed at the end of this statement, so the syntax file is
    // complete on disk before pspp starts. LIST makes pspp read all the cases; GET FILE and
    // DISPLAY DICTIONARY alone would leave faults in the data unseen.
    std::ofstream(syntax) << "GET FILE='" << file << "'.\nDISPLAY DICTIONARY.\nLIST.\n";
    const CommandResult listed = RunCommand("pspp " + ShellQuote(syntax));
    // EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns void. After
    // a failure the caller therefore still gets the name of the CSV file and goes on to compare
    // it.
    EXPECT_EQ(listed.ExitCode, 0) << listed.Output;
    // LIST and DISPLAY DICTIONARY print the data and the names as well, so a row or field name
    // with "warning" or "error" in it would fail the check here.
    EXPECT_EQ(LowerCase(listed.Output).find("warning"), std::string::npos) << listed.Output;
    EXPECT_EQ(LowerCase(listed.Output).find("error"), std::string::npos) << listed.Output;
    const std::string csv = dir.File("cases.csv");
    const CommandResult converted = RunCommand("pspp-convert " + ShellQuote(file) + " " + ShellQuote(csv));
    EXPECT_EQ(converted.ExitCode, 0) << converted.Output;
    // Any output at all counts as a complaint, even when the exit code is 0.
    EXPECT_EQ(converted.Output, "");
    return csv;
}

// One display width for the NOTE memo. The three widths lie below the memo's longest value, at the
// 255 bytes that one string segment holds, and well past them, where the variable needs several
// segments.
struct ReadBackCase {
    const char* name;
    int memoWidth;
};

class SPSSReadBackTest : public testing::TestWithParam<ReadBackCase> {};

TEST_P(SPSSReadBackTest, PsppReadsEveryValueWithoutWarnings) {
    const ReadBackCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(SampleColumns(), RowsForReaders());
    ds->FieldByName("NOTE")->SetDisplayWidth(c.memoWidth);
    TDBExportToSPSS w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("out.sav");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    // The expected text comes from the data set and knows nothing of the display width, so the
    // same values must come back whole at all three widths.
    EXPECT_EQ(RunPython(csvHexScript, {ReadWithPspp(dir, w.FileName)}).Output, ExpectedCsv(*ds));
}

INSTANTIATE_TEST_SUITE_P(Widths, SPSSReadBackTest,
                         testing::Values(ReadBackCase{"MemoWiderThanItsColumn", 10},
                                         ReadBackCase{"MemoOf255Bytes", 255}, ReadBackCase{"LongStringMemo", 2000}),
                         [](const testing::TestParamInfo<ReadBackCase>& param) {
                             // The case's name becomes part of the gtest name, so it must be
                             // unique in its table and made of letters and digits. The other
                             // tables follow the same rule.
                             return std::string(param.param.name);
                         });

// Exports the rows to the file, which the run must complete; answers how many values it could not write.
int ExportRows(TDataSet& ds, const std::string& file) {
    TDBExportToSPSS w;
    UseDataSet(w, ds);
    w.FileName = file;
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erCompleted);
    return w.Statistic.ValuesNotWritten;
}

// A string variable is as wide as its longest value, over several segments past 255 bytes, up to the
// format's 32767 bytes; a longer value is cut there and counted. pspp reads every value whole.
TEST(SPSSLongStringTest, PsppReadsEveryValueUpToTheFormatsLimit) {
    FormatSettingsGuard guard;
    TempFolder dir;
    // The first memo value is 300 + 3 = 303 bytes and must arrive whole; the second has 40000 and
    // arrives as 32767, which is the one value counted. "abcdefg" is longer than its column's
    // declared 5 and still isn't cut or counted.
    auto ds = OpenDataSet({{"M", ftMemo}, {"S", ftString, 5}},
                          {{std::string(300, 'a') + "end", "ab"}, {std::string(40000, 'b'), "abcdefg"}, {"", ""}});
    const std::string file = dir.File("long.sav");
    EXPECT_EQ(ExportRows(*ds, file), 1);
    // The script prints short alphabetic cells as they are and the length of all others, which
    // keeps a failure message readable. An empty cell is not alphabetic in Python, so the last
    // record prints as "0,0".
    const CommandResult lengths = RunPython(
        "import csv, sys\n"
        "for row in csv.reader(open(sys.argv[1], newline='')):\n"
        "    print(','.join(str(len(cell)) if len(cell) > 9 or not cell.isalpha() else cell for cell in row))\n",
        {ReadWithPspp(dir, file)});
    EXPECT_EQ(lengths.Output, "m,s\n303,ab\n32767,abcdefg\n0,0\n");
}

// A NUL inside a string value becomes "?" and the value is counted: pspp reads the case whole.
TEST(SPSSNulTest, PsppReadsTheValueWithTheNulReplaced) {
    FormatSettingsGuard guard;
    TempFolder dir;
    // The length 3 is given because a string built from the bare literal would end at the NUL and
    // hold only "a".
    auto ds = OpenDataSet({{"S", ftString, 10}, {"I", ftInteger}},
                          {{"before", 1}, {std::string("a\0b", 3), 2}, {"after", 3}});
    const std::string file = dir.File("nul.sav");
    EXPECT_EQ(ExportRows(*ds, file), 1);
    EXPECT_EQ(ReadFile(ReadWithPspp(dir, file)), "s,i\nbefore,1\na?b,2\nafter,3\n");
}

// A text OnGetCellParams gives a field's cell: the field, the text the run made and the text to write.
struct CellEdit {
    const char* field;
    // Compared with the whole text, so it must be spelled as the run writes it: 2.5 is "2,5" in a
    // run with a decimal comma. An empty string matches the text of a null value.
    const char* before;
    const char* after;
};

struct TypedValueCase {
    const char* name;
    const char* decimalSeparator;
    std::vector<CellEdit> edits;
    std::vector<std::vector<std::string>> expected; // the cases as pspp-convert writes them
};

class SPSSTypedValueTest : public testing::TestWithParam<TypedValueCase> {};

// The run's separators are in every text while the process's settings keep a decimal point: a value the
// event leaves alone is written as itself, a text it edits is read with the run's separators.
TEST_P(SPSSTypedValueTest, PsppReadsTheValuesAndTheEditedTexts) {
    const TypedValueCase& c = GetParam();
    FormatSettingsGuard guard;
    DefaultFormatSettings() = FormatSettings::English();
    TempFolder dir;
    // A Currency is given in ten-thousandths, so 125000 is 12.5 and -5000 is -0.5.
    auto ds = OpenDataSet({{"I", ftInteger}, {"F", ftFloat}, {"P", ftCurrency}, {"D", ftDate}, {"S", ftString, 6}},
                          {{1, 1234.75, Currency{125000}, Value::FromDateTime(EncodeDate(2024, 1, 31)), "one"},
                           {2, 2.5, Currency{-5000}, Value::FromDateTime(EncodeDate(2024, 2, 9)), "two"},
                           {300, -0.125, Currency{0}, Value::Null(), "three"}});
    TDBExportToSPSS w;
    UseDataSet(w, *ds);
    w.DataFormats.DecimalSeparator = c.decimalSeparator;
    // The two separators must differ, so a decimal comma takes "." for the thousands and a decimal
    // point takes ",". The literal is wrapped in a std::string so that the characters are compared
    // and not two pointers.
    w.DataFormats.ThousandSeparator = c.decimalSeparator == std::string(",") ? "." : ",";
    // The case is captured by reference, which holds because the parameter outlives the run inside
    // this test body.
    w.OnGetCellParams = [&c](TDBExportBaseComponent&, TField* field, std::string& text, TFont&, TAlignment&, TColor&,
                             TCellType&) {
        // The loop doesn't stop at a match, so a later edit of the same field would also apply to
        // a text that an earlier one has just put in. The tables avoid this by never using one
        // edit's new text as another's old text.
        for (const CellEdit& e : c.edits)
            if (field && field->FieldName() == e.field && text == e.before) text = e.after;
    };
    w.FileName = dir.File("typed.sav");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    // The header line holds the field names in lower case, in the order of the columns above; the
    // rows follow in the same hex form that csvHexScript prints.
    std::string expected = Hex("i") + "," + Hex("f") + "," + Hex("p") + "," + Hex("d") + "," + Hex("s") + "\n";
    for (const auto& row : c.expected) {
        for (std::size_t i = 0; i < row.size(); ++i) expected += (i ? "," : "") + Hex(row[i]);
        expected += "\n";
    }
    EXPECT_EQ(RunPython(csvHexScript, {ReadWithPspp(dir, w.FileName)}).Output, expected);
}

// In the comma run "7,25" must be read as 7.25, while "n/a" and the emptied price hold no number
// and come back as missing. An edit also works the other way: the null date of the third record,
// whose text is empty, becomes 01/02/2000. Untouched cells next to them must keep their own
// values.
INSTANTIATE_TEST_SUITE_P(Cases, SPSSTypedValueTest,
                         testing::Values(TypedValueCase{"ValuesWithADecimalComma",
                                                        ",",
                                                        {},
                                                        {{"1", "1234.75", "12.5", "01/31/2024", "one"},
                                                         {"2", "2.5", "-0.5", "02/09/2024", "two"},
                                                         {"300", "-0.125", "0", " ", "three"}}},
                                         TypedValueCase{"EditedTextsWithADecimalComma",
                                                        ",",
                                                        {{"I", "300", "12"},
                                                         {"I", "2", "n/a"},
                                                         {"F", "2,5", "7,25"},
                                                         {"P", "12,5", ""},
                                                         {"D", "2/9/2024", "2/29/2024"},
                                                         {"D", "", "1/2/2000"},
                                                         {"S", "two", "zwei"}},
                                                        {{"1", "1234.75", " ", "01/31/2024", "one"},
                                                         {" ", "7.25", "-0.5", "02/29/2024", "zwei"},
                                                         {"12", "-0.125", "0", "01/02/2000", "three"}}},
                                         TypedValueCase{"EditedTextsWithADecimalPoint",
                                                        ".",
                                                        {{"F", "2.5", "7.25"}, {"P", "-0.5", "1000000.5"}},
                                                        {{"1", "1234.75", "12.5", "01/31/2024", "one"},
                                                         {"2", "7.25", "1000000.5", "02/09/2024", "two"},
                                                         {"300", "-0.125", "0", " ", "three"}}}),
                         [](const testing::TestParamInfo<TypedValueCase>& param) {
                             return std::string(param.param.name);
                         });

struct EdgeDoubleCase {
    const char* name;
    double value;
    const char* read; // as pspp-convert writes it: one blank for a missing value
    // The expected reasons in the order the run lists them. An empty list means the value must be
    // written with no loss recorded, so a needless entry fails the test as well.
    std::vector<TValueLoss> losses;
};

class SPSSEdgeDoubleTest : public testing::TestWithParam<EdgeDoubleCase> {};

// The format's system-missing value is the lowest double: that double is written as its neighbour and
// counted; every other double, infinities and NaN too, reads back as itself.
TEST_P(SPSSEdgeDoubleTest, PsppReadsTheValueOrTheRunCountsIt) {
    const EdgeDoubleCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet({{"F", ftFloat}}, {{c.value}});
    TDBExportToSPSS w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("edge.sav");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);

    // Row 0 of the CSV is the header, so [1][0] is the single value of the single case.
    EXPECT_EQ(RunPython("import csv, sys\nprint(list(csv.reader(open(sys.argv[1], newline='')))[1][0])",
                        {ReadWithPspp(dir, w.FileName)})
                  .Output,
              std::string(c.read) + "\n");
    std::vector<TValueLoss> losses;
    for (const TValueLossEntry& entry : w.Statistic.Losses.Entries()) losses.push_back(entry.Reason);
    EXPECT_EQ(losses, c.losses);
}

// Only the lowest double is reserved: it ends in ...157e+308 and must come back as ...155e+308,
// the next double toward zero. The highest has the same size but the other sign and passes
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Values, SPSSEdgeDoubleTest,
    testing::Values(EdgeDoubleCase{"Highest", std::numeric_limits<double>::max(), "1.7976931348623157e+308", {}},
                    EdgeDoubleCase{"Lowest",
                                   -std::numeric_limits<double>::max(),
                                   "-1.7976931348623155e+308",
                                   {TValueLoss::NumberRounded}},
                    EdgeDoubleCase{"Infinity", std::numeric_limits<double>::infinity(), "inf", {}},
                    EdgeDoubleCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), "-inf", {}},
                    EdgeDoubleCase{"NaN", std::numeric_limits<double>::quiet_NaN(), "nan", {}}),
    [](const testing::TestParamInfo<EdgeDoubleCase>& param) { return std::string(param.param.name); });

// Counts CSV records and not lines, because a memo with a line break spans several lines, and
// takes one off for the header.
int CasesReadByPspp(const TempFolder& dir, const std::string& file) {
    const CommandResult counted = RunPython(
        "import csv, sys\nprint(len(list(csv.reader(open(sys.argv[1], newline='')))) - 1)", {ReadWithPspp(dir, file)});
    return std::atoi(counted.Output.c_str());
}

// configure runs after the data set and file name are set and just before Execute, so it can
// override them. Only the listed files are opened, and result needs a value only where the run is
// not meant to complete.
struct OptionCase {
    const char* name;
    std::function<void(TDBExportToSPSS&)> configure;
    std::vector<std::pair<std::string, int>> files; // each file written and its cases
    TSMEResult result = erCompleted;
};

class SPSSOptionsTest : public testing::TestWithParam<OptionCase> {};

TEST_P(SPSSOptionsTest, PsppOpensEveryFileWithoutWarnings) {
    const OptionCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToSPSS w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("out.sav");
    c.configure(w);
    w.Execute();
    // EXPECT lets the test go on to the files even if the result is wrong; a canceled run must
    // also leave a file that pspp can open.
    EXPECT_EQ(w.Statistic.Result, c.result);
    for (const auto& [file, cases] : c.files) EXPECT_EQ(CasesReadByPspp(dir, dir.File(file)), cases) << file;
}

// The sample has nine records. Four rows to a file split them into 4, 4 and 1, where the first
// part keeps the plain name and the later ones get 001 and 002. A title or blank row has no place
// among the cases, so those options leave the count at nine.
const OptionCase optionCases[] = {
    {"FieldMaskWritesTexts", [](TDBExportToSPSS& w) { w.Options.Include(soFieldMask); }, {{"out.sav", 9}}},
    {"BlankIfZero", [](TDBExportToSPSS& w) { w.BlankIfZero = true; }, {{"out.sav", 9}}},
    {"TitleAndBlankRow",
     [](TDBExportToSPSS& w) {
         w.AddTitle = true;
         w.Options.Include(soBlankRowAfterCaptions);
     },
     {{"out.sav", 9}}},
    {"SplitIntoParts",
     [](TDBExportToSPSS& w) { w.RowsPerFile = 4; },
     {{"out.sav", 4}, {"out001.sav", 4}, {"out002.sav", 1}}},
    {"EveryRecordSkipped",
     [](TDBExportToSPSS& w) { w.OnBeforeRecord = [](TDBExportBaseComponent&, bool& accept) { accept = false; }; },
     {{"out.sav", 0}}},
    {"OemCharacterSet", [](TDBExportToSPSS& w) { w.CharacterSet = csASCII_MSDOS; }, {{"out.sav", 9}}},
    {"CanceledAfterThreeRecords",
     [](TDBExportToSPSS& w) {
         int records = 0;
         // The counter is copied into the mutable lambda and lives on in the event after configure
         // has returned; a reference to the local would dangle. The event comes after the record
         // is done, so stopping at the third leaves three cases.
         w.OnAfterRecord = [records](TDBExportBaseComponent&, bool& abort) mutable { abort = ++records == 3; };
     },
     {{"out.sav", 3}},
     erCanceled},
    {"FailedInTheFourthRecord",
     [](TDBExportToSPSS& w) {
         int records = 0;
         // Counts the PRICE cells only, so the fourth one throws. The run must turn the exception
         // into erFailed and not let it out of Execute, where it would end the test.
         w.OnGetCellParams = [records](TDBExportBaseComponent&, TField* field, std::string&, TFont&, TAlignment&,
                                       TColor&, TCellType&) mutable {
             if (field && field->FieldName() == "PRICE" && ++records == 4) throw EConvertError("bad price");
         };
     },
     {},
     erFailed},
};

INSTANTIATE_TEST_SUITE_P(Options, SPSSOptionsTest, testing::ValuesIn(optionCases),
                         [](const testing::TestParamInfo<OptionCase>& param) { return std::string(param.param.name); });

// The sample rows with a long-string memo, byte for byte but for the creation date and time.
TEST(SPSSExpectedFileTest, MatchesTheExpectedFile) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    // 300 is past the 255 bytes of one segment, which makes NOTE a long string and brings its
    // extra records into the comparison.
    ds->FieldByName("NOTE")->SetDisplayWidth(300);
    TDBExportToSPSS w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("out.sav");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    std::string bytes = ReadFile(w.FileName);
    // Must stop the test here: replace throws std::out_of_range when the text is shorter than its
    // start position.
    ASSERT_GT(bytes.size(), 176u);
    // Blanks the 9 bytes of the date at 92 and the 8 bytes of the time at 101, since both change
    // from run to run. The expected file must hold blanks in the same 17 places.
    bytes.replace(92, 17, 17, ' ');
    // Found from the path this source was compiled under, so the source tree must still be there
    // when the test runs.
    const auto expected = std::filesystem::path(__FILE__).parent_path() / "expected" / "sav_sample" / "out.sav";
    EXPECT_EQ(Hex(bytes), Hex(ReadFile(expected)));
}

// The parts of a system file the byte tests look at.
struct SystemFile {
    std::string Header; // the first 176 bytes
    // Counted in units of 8 bytes: a number takes one, a string of width 10 takes two.
    std::int32_t CaseSize = 0;
    std::int32_t Cases = 0;
    struct Record {
        // The width in bytes for a string variable and -1 for a continuation record, which stands
        // for a further 8 bytes of the string before it.
        std::int32_t Type;
        // Type, width and decimals packed into one number the way F() packs them.
        std::uint32_t Format;
        std::string Name;
        std::string Label;
    };
    std::vector<Record> Variables; // continuation records included
    std::int32_t CharacterCode = 0;
    std::string Data; // after the end of the dictionary
};

// Builds the number from the highest byte down, so it reads little-endian data on any machine: 02
// 00 00 00 gives 2 and FF FF FF FF gives -1. The cast to unsigned char keeps a byte such as 0xFC
// from being widened to a negative number. s.at throws if the text ends too early.
std::int32_t Int32At(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(v);
}

// Gathers the eight bytes like Int32At and then takes the bits as a double, with no numeric
// conversion.
double DoubleAt(const std::string& s, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + static_cast<std::size_t>(i)));
    return std::bit_cast<double>(v);
}

// Takes the sizes from fixed places in the header, then walks the dictionary record by record from
// byte 176. It knows variable records (2) and extension records (7); any other type is taken as
// the end of the dictionary. A broken length ends in an exception from at or substr and not in a
// read past the text.
SystemFile Parse(const std::string& bytes) {
    SystemFile f;
    f.Header = bytes.substr(0, 176);
    f.CaseSize = Int32At(bytes, 68);
    f.Cases = Int32At(bytes, 80);
    std::size_t at = 176;
    for (;;) {
        const std::int32_t type = Int32At(bytes, at);
        if (type == 2) {
            f.Variables.push_back({Int32At(bytes, at + 4), static_cast<std::uint32_t>(Int32At(bytes, at + 16)),
                                   bytes.substr(at + 24, 8), ""});
            // Read before the position moves on, because the flag lies inside the 32 bytes of the
            // fixed part.
            const bool labelled = Int32At(bytes, at + 8) == 1;
            at += 32;
            if (labelled) {
                const auto length = static_cast<std::size_t>(Int32At(bytes, at));
                f.Variables.back().Label = bytes.substr(at + 4, length);
                // The label is stored with its length in front and filled up to a multiple of 4.
                // For 13 bytes, (13 + 3) / 4 * 4 is 16, so the position moves by 20; without the
                // rounding the next type would be read from the middle of the filling.
                at += 4 + (length + 3) / 4 * 4;
            }
        } else if (type == 7) {
            // Subtype 3 is the record of machine integers; its data starts after 16 bytes, and the
            // character code is the eighth number, 28 bytes further on.
            if (Int32At(bytes, at + 4) == 3) f.CharacterCode = Int32At(bytes, at + 16 + 28);
            // Size times count gives the length of the data, so subtypes that mean nothing here
            // are skipped without being understood.
            at += 16 +
                  static_cast<std::size_t>(Int32At(bytes, at + 8)) * static_cast<std::size_t>(Int32At(bytes, at + 12));
        } else {
            // The end record is 8 bytes long, its type and a filler, and the compressed data
            // follows directly.
            f.Data = bytes.substr(at + 8);
            return f;
        }
    }
}

// Command blocks of the data as text: each command byte, and after a block its raw units as numbers
// ("r5" for a double) or quoted text, e.g. "101 253 254 0 ... | r1.5".
std::string Blocks(const std::string& data, bool unitsAsText) {
    std::ostringstream out;
    // Eight command bytes come first, then the raw units they call for, then the next eight
    // commands. Moving the position at each 253 is what makes the next pass start at a command
    // block. A rest shorter than 8 bytes is not shown.
    for (std::size_t at = 0; at + 8 <= data.size();) {
        const std::string commands = data.substr(at, 8);
        at += 8;
        std::string units;
        for (const char c : commands) {
            out << static_cast<int>(static_cast<unsigned char>(c)) << " ";
            // Plain char may be signed, where 253 would be -3 and never match.
            if (static_cast<unsigned char>(c) == 253) {
                units += unitsAsText ? "'" + data.substr(at, 8) + "'" : "r" + Shortest(DoubleAt(data, at));
                units += " ";
                at += 8;
            }
        }
        // Each unit leaves a blank behind it, so an expected line with units ends in " \n" and one
        // without ends in "|\n".
        out << "|" << (units.empty() ? "" : " " + units) << "\n";
    }
    return out.str();
}

// check gets the writer beside the parsed file, so a case can compare the run's statistics with
// what is on disk.
struct ByteCase {
    const char* name;
    std::vector<ListDataSet::Column> columns;
    ListDataSet::Rows rows;
    std::function<void(TDBExportToSPSS&)> configure;
    std::function<void(const TDBExportToSPSS&, const SystemFile&)> check;
};

class SPSSBytesTest : public testing::TestWithParam<ByteCase> {};

TEST_P(SPSSBytesTest, WritesTheFormatsBytes) {
    const ByteCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(c.columns, c.rows);
    TDBExportToSPSS w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("t.sav");
    c.configure(w);
    w.Execute();
    // The result isn't checked here because one case cancels its run; what holds for all cases is
    // the signature at the front and the end mark at the back.
    const std::string bytes = ReadFile(w.FileName);
    ASSERT_GT(bytes.size(), 176u);
    EXPECT_EQ(bytes.substr(0, 4), "$FL2");
    // The data must close with command 252 filled up with zeros to a whole block. The length 8 is
    // needed because the literal contains NULs.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string("\xFC\0\0\0\0\0\0\0", 8));
    c.check(w, Parse(bytes));
}

// One byte each for width and decimals, with the type above them: F(5, 11, 0) is 5 * 65536 + 11 *
// 256 = 330496. Width and decimals must stay within 0 to 255 or they would run into the part
// above.
constexpr std::uint32_t F(int type, int width, int decimals) {
    return static_cast<std::uint32_t>(type << 16 | width << 8 | decimals);
}

// In the expected blocks a command from 1 to 251 is a whole number plus 100, 252 ends the data,
// 253 announces a raw unit, 254 is eight blanks, 255 is a missing value and 0 fills the rest of a
// block.
const ByteCase byteCases[] = {
    {"IntegersCompressedWithinTheirRange",
     {{"I", ftInteger}},
     {{-99}, {0}, {151}, {152}, {-100}, {Value::Null()}, {27}, {28}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS&, const SystemFile& f) {
         EXPECT_EQ(f.CaseSize, 1);
         EXPECT_EQ(f.Cases, 8);
         EXPECT_EQ(f.Variables.at(0).Format, F(5, 11, 0));
         // -99 gives 1, 0 gives 100 and 151 gives 251, the two ends of the range included; 152 and
         // -100 fall just outside and are raw. The eight values fill the block exactly, so the end
         // mark opens a second one.
         EXPECT_EQ(Blocks(f.Data, false), "1 100 251 253 253 255 127 128 | r152 r-100 \n252 0 0 0 0 0 0 0 |\n");
     }},
    {"DoublesAreRawEvenWhenWhole",
     {{"D", ftFloat}, {"C", ftCurrency}},
     {{5.0, Currency{12345}}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS&, const SystemFile& f) {
         EXPECT_EQ(f.Variables.at(0).Format, F(5, 8, 2));
         // 5 would fit into the single command 105, but values of a float column are expected raw.
         // Currency 12345 is 1.2345.
         EXPECT_EQ(Blocks(f.Data, false), "253 253 0 0 0 0 0 0 | r5 r1.2345 \n252 0 0 0 0 0 0 0 |\n");
     }},
    // Every value of a numeric variable is a double: one with more digits than a double keeps gets the
    // nearest double and is counted, one the double holds is not.
    {"ValuesNoDoubleHoldsAreCounted",
     {{"I", ftLargeint}, {"C", ftCurrency}, {"N", ftFMTBcd}},
     {{std::int64_t{1} << 60, Currency{12345}, Value("0.1")},
      {(std::int64_t{1} << 53) + 1, Currency{INT64_MAX}, Value("123456789012345678901.25")},
      {std::int64_t{-5}, Currency{1}, Value("-1234567.125")}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS& w, const SystemFile& f) {
         EXPECT_EQ(f.Cases, 3);
         // The three are the second record's: 2^53 + 1 lies between two doubles, and the other two
         // have more digits than a double keeps. 2^60 is far larger but a power of two and held
         // exactly, so size alone doesn't count as a loss.
         EXPECT_EQ(w.Statistic.ValuesNotWritten, 3);
     }},
    // A value of another kind than its column's, as SQLite stores it: a fraction in a column of whole numbers
    // is a number the variable holds, which then shows decimals; bytes are no number, whatever their
    // hexadecimal digits spell.
    {"NumbersStoredInAColumnOfAnotherKindAreWrittenBytesAreNot",
     {{"I", ftLargeint}, {"K", ftLargeint}},
     {{std::int64_t{5}, std::int64_t{7}}, {563.52, Value::FromBytes("A")}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS& w, const SystemFile& f) {
         // The fraction widens the format from 20 to 23, for the point and two decimals; K holds
         // no fraction and stays at 20 without decimals.
         EXPECT_EQ(f.Variables.at(0).Format, F(5, 23, 2));
         EXPECT_EQ(f.Variables.at(1).Format, F(5, 20, 0));
         // 5 and 7 become 105 and 107, 563.52 is raw, and the bytes become a missing value, the
         // one that is counted. Read by its hexadecimal digits, "A" would wrongly have become 41.
         EXPECT_EQ(Blocks(f.Data, false), "105 107 253 255 0 0 0 0 | r563.52 \n252 0 0 0 0 0 0 0 |\n");
         EXPECT_EQ(w.Statistic.ValuesNotWritten, 1);
     }},
    {"StringOfWidthTen",
     {{"S", ftString, 10}, {"M", ftMemo}},
     {{"ABC", ""}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS&, const SystemFile& f) {
         // Ten bytes take two units of 8, so the two strings make 4 units and 4 variable records,
         // with M at index 2 behind the continuation of S. The memo has no declared width and also
         // gets 10.
         EXPECT_EQ(f.CaseSize, 4);
         ASSERT_EQ(f.Variables.size(), 4u);
         EXPECT_EQ(f.Variables[0].Type, 10);
         EXPECT_EQ(f.Variables[0].Format, F(1, 10, 0));
         EXPECT_EQ(f.Variables[1].Type, -1);
         EXPECT_EQ(f.Variables[2].Type, 10);
         EXPECT_EQ(f.Variables[2].Name, "M       ");
         // Only the first unit of S holds text; its second unit and both units of the empty memo
         // are eight blanks each and need no raw data.
         EXPECT_EQ(Blocks(f.Data, true), "253 254 254 254 0 0 0 0 | 'ABC     ' \n252 0 0 0 0 0 0 0 |\n");
     }},
    {"WidthZeroIsTenAndALongerValueWidensIt",
     {{"S", ftString, 4}, {"T", ftString, 4}},
     {{"0123456789AB", "xy"}},
     [](TDBExportToSPSS& w) {
         for (const char* name : {"S", "T"}) {
             TSMEColumn& c = w.Columns.Add();
             c.FieldName = name;
             // Width 0 overrides the 4 declared for both columns: T gets the 10 that stands for no
             // width, and S gets 12 from its longest value, so nothing is cut or counted.
             c.Width = 0;
         }
     },
     [](const TDBExportToSPSS& w, const SystemFile& f) {
         EXPECT_EQ(f.CaseSize, 4);
         EXPECT_EQ(f.Variables.at(0).Type, 12);
         EXPECT_EQ(f.Variables.at(2).Type, 10);
         EXPECT_EQ(Blocks(f.Data, true), "253 253 253 254 0 0 0 0 | '01234567' '89AB    ' 'xy      ' \n"
                                         "252 0 0 0 0 0 0 0 |\n");
         EXPECT_EQ(w.Statistic.ValuesNotWritten, 0);
     }},
    {"LabelsAreTheTitlesCutTo255Bytes",
     {{"A", ftInteger}, {"B", ftInteger}, {"C", ftInteger}, {"D", ftInteger}},
     {{1, 2, 3, 4}},
     [](TDBExportToSPSS& w) {
         std::string accented;
         // 150 characters of two bytes each make 300 bytes, over the limit in bytes though not in
         // characters.
         for (int i = 0; i < 150; ++i) accented += "\xC3\xA9";
         const std::string captions[] = {"Amount in \xE2\x82\xAC", std::string(300, 'L'), "", accented};
         for (int i = 0; i < 4; ++i) {
             TSMEColumn& c = w.Columns.Add();
             c.FieldName = std::string(1, static_cast<char>('A' + i));
             c.Title.Caption = captions[i];
         }
     },
     [](const TDBExportToSPSS& w, const SystemFile& f) {
         EXPECT_EQ(f.Variables.at(0).Label, "Amount in \xE2\x82\xAC");
         EXPECT_EQ(f.Variables.at(1).Label, std::string(255, 'L'));
         EXPECT_EQ(f.Variables.at(2).Label, "");
         // A UTF-8 label is cut between two characters, not inside one.
         std::string cut;
         // 255 is odd and would split the 128th character, so the label ends after 127 of them, at
         // 254 bytes.
         for (int i = 0; i < 127; ++i) cut += "\xC3\xA9";
         EXPECT_EQ(f.Variables.at(3).Label, cut);
         // The label of 300 letters and the accented one are cut, and each is counted like a
         // value.
         EXPECT_EQ(w.Statistic.ValuesNotWritten, 2);
     }},
    {"FieldNameAsCaptionLabelsWithTheFieldName",
     {{"AMOUNT_IN_EUROS", ftInteger}},
     {{1}},
     [](TDBExportToSPSS& w) {
         TSMEColumn& c = w.Columns.Add();
         c.FieldName = "AMOUNT_IN_EUROS";
         c.Title.Caption = "Amount";
         w.Options.Include(soUseFieldNameAsCaption);
     },
     [](const TDBExportToSPSS&, const SystemFile& f) {
         // The variable's name is cut to 8 bytes, while the label keeps the whole field name and
         // the column's own caption "Amount" is passed over.
         EXPECT_EQ(f.Variables.at(0).Name, "AMOUNT_I");
         EXPECT_EQ(f.Variables.at(0).Label, "AMOUNT_IN_EUROS");
     }},
    {"DatesCountFromTheGregorianStartTimesDoNot",
     {{"D", ftDate}, {"T", ftTime}, {"S", ftDateTime}},
     {{Value::FromDateTime(EncodeDate(2000, 1, 1)), Value::FromDateTime(EncodeTime(13, 45, 30, 0)),
       Value::FromDateTime(EncodeDate(2000, 1, 1) + EncodeTime(12, 0, 0, 0))},
      {Value::Null(), Value::Null(), Value::Null()}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS&, const SystemFile& f) {
         EXPECT_EQ(f.Variables.at(0).Format, F(20, 11, 0));
         EXPECT_EQ(f.Variables.at(1).Format, F(21, 12, 3));
         EXPECT_EQ(f.Variables.at(2).Format, F(22, 24, 3));
         // A date is its day number moved to the Gregorian start, in seconds: (36526 + 115859) *
         // 86400 = 13166064000. The time of day is not moved: 13:45:30 is 46800 + 2700 + 30 =
         // 49530. The second record is null and gives three missing values.
         EXPECT_EQ(Blocks(f.Data, false), "253 253 253 255 255 255 0 0 | r" + Shortest((36526.0 + 115859) * 86400) +
                                              " r49530 r" + Shortest((36526.5 + 115859) * 86400) +
                                              " \n252 0 0 0 0 0 0 0 |\n");
     }},
    {"MillisecondsAreKept",
     {{"S", ftDateTime}, {"T", ftTime}},
     {{Value::FromDateTime(EncodeDate(2000, 1, 1) + EncodeTime(12, 0, 0, 500)),
       Value::FromDateTime(EncodeTime(0, 0, 0, 1))}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS&, const SystemFile& f) {
         // Noon and half a second is 43200.5 seconds, and one millisecond is 0.001. The texts must
         // agree to the last digit, so a tiny remainder from turning a fraction of a day into
         // seconds would fail here.
         EXPECT_EQ(Blocks(f.Data, false), "253 253 0 0 0 0 0 0 | r" + Shortest((36526.0 + 115859) * 86400 + 43200.5) +
                                              " r0.001 \n252 0 0 0 0 0 0 0 |\n");
     }},
    {"VariableNamesUniqueAndValid",
     {{"CUSTOMER NAME", ftInteger},
      {"CUSTOMER NUMBER", ftInteger},
      {"AMOUNT", ftInteger},
      {"AMOUNT_1", ftInteger},
      {"2nd", ftInteger},
      {"by", ftInteger},
      {"r\xC3\xA9sum\xC3\xA9", ftInteger},
      {"CUSTOME1", ftInteger}},
     {{1, 2, 3, 4, 5, 6, 7, 8}},
     [](TDBExportToSPSS& w) {
         // The columns are listed by hand so that AMOUNT can be exported twice, which a plain run
         // over the fields would not do.
         for (const char* name :
              {"CUSTOMER NAME", "CUSTOMER NUMBER", "AMOUNT", "AMOUNT", "2nd", "by", "r\xC3\xA9sum\xC3\xA9", "CUSTOME1"})
             w.Columns.Add().FieldName = name;
     },
     [](const TDBExportToSPSS&, const SystemFile& f) {
         std::vector<std::string> names;
         for (const auto& v : f.Variables) names.push_back(v.Name);
         // A name is cut to 8 bytes and upper-cased, and a clash replaces its end by a number: the
         // second CUSTOMER becomes CUSTOME1, so the field really called CUSTOME1 has to move on to
         // CUSTOME2. A leading digit gets a V in front, the reserved word BY a "_" behind it, and
         // each of the two bytes of an accented letter becomes "_".
         EXPECT_EQ(names, (std::vector<std::string>{"CUSTOMER", "CUSTOME1", "AMOUNT  ", "AMOUNT1 ", "V2ND    ",
                                                    "BY_     ", "R__SUM__", "CUSTOME2"}));
     }},
    {"FifteenCommandsFillOneBlockAndPadTheNext",
     {{"A", ftFloat}, {"B", ftFloat}, {"C", ftFloat}},
     {{1.5, 2.5, 3.5}, {1.5, 2.5, 3.5}, {1.5, 2.5, 3.5}, {1.5, 2.5, 3.5}, {1.5, 2.5, 3.5}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS&, const SystemFile& f) {
         EXPECT_EQ(f.Cases, 5);
         // Five cases of three values make 15 commands: 8 in the first block, 7 and one filler in
         // the second. Cases don't start on a block boundary, so the third is split after 2.5.
         EXPECT_EQ(Blocks(f.Data, false), "253 253 253 253 253 253 253 253 | r1.5 r2.5 r3.5 r1.5 r2.5 r3.5 r1.5 r2.5 \n"
                                          "253 253 253 253 253 253 253 0 | r3.5 r1.5 r2.5 r3.5 r1.5 r2.5 r3.5 \n"
                                          "252 0 0 0 0 0 0 0 |\n");
     }},
    {"TitleHeaderAndFooterAreNoCases",
     {{"I", ftInteger}},
     {{1}, {2}},
     [](TDBExportToSPSS& w) {
         w.AddTitle = true;
         w.Options.Include(soBlankRowAfterCaptions);
         w.Header = {"head"};
         w.Footer = {"foot"};
     },
     [](const TDBExportToSPSS&, const SystemFile& f) {
         // Both the count in the header and the data must show the two records only; a title or
         // footer taken for a case would be out of step with the variables.
         EXPECT_EQ(f.Cases, 2);
         EXPECT_EQ(Blocks(f.Data, false), "101 102 0 0 0 0 0 0 |\n252 0 0 0 0 0 0 0 |\n");
     }},
    {"CancelKeepsTheCaseCountTrue",
     {{"I", ftInteger}},
     {{1}, {2}, {3}, {4}},
     [](TDBExportToSPSS& w) {
         int records = 0;
         w.OnAfterRecord = [records](TDBExportBaseComponent&, bool& abort) mutable { abort = ++records == 2; };
     },
     [](const TDBExportToSPSS& w, const SystemFile& f) {
         EXPECT_EQ(w.Statistic.Result, erCanceled);
         // The count in the header must be what was written, 2, and not the 4 records of the data
         // set, and the data must still close with its end mark.
         EXPECT_EQ(f.Cases, 2);
         EXPECT_EQ(Blocks(f.Data, false), "101 102 0 0 0 0 0 0 |\n252 0 0 0 0 0 0 0 |\n");
     }},
    {"CreationTimeKeepsItsColons",
     {{"I", ftInteger}},
     {{1}},
     [](TDBExportToSPSS& w) {
         w.DataFormats.TimeSeparator = ".";
         w.KeyGenerator = "KEY";
     },
     [](const TDBExportToSPSS&, const SystemFile& f) {
         // The key generator's text ends the product name, which fills 60 bytes from offset 4.
         EXPECT_EQ(f.Header.substr(4, 60), PadOrCut("@(#) SPSS DATA FILE DBExport KEY", 60));
         // The time in the header has a fixed form hh:mm:ss, so the run's own separator "." must
         // not reach it.
         const std::string time = f.Header.substr(101, 8);
         EXPECT_EQ(time.substr(2, 1) + time.substr(5, 1), "::") << time;
         // After the time come 64 blanks for the file label and 3 NULs, which bring the header to
         // 109 + 67 = 176 bytes.
         EXPECT_EQ(f.Header.substr(109, 67), std::string(64, ' ') + std::string(3, '\0'));
     }},
    {"CharacterCodeIsTheCodePage",
     {{"S", ftString, 8}},
     {{"\xC3\xA9t\xC3\xA9"}},
     [](TDBExportToSPSS&) {},
     [](const TDBExportToSPSS&, const SystemFile& f) {
         EXPECT_EQ(f.CharacterCode, 65001);
         // The text is three characters but five bytes in UTF-8, so three blanks fill the unit;
         // widths count bytes.
         EXPECT_EQ(Blocks(f.Data, true), "253 0 0 0 0 0 0 0 | '\xC3\xA9t\xC3\xA9   ' \n252 0 0 0 0 0 0 0 |\n");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SPSSBytesTest, testing::ValuesIn(byteCases),
                         [](const testing::TestParamInfo<ByteCase>& param) { return std::string(param.param.name); });

struct NameCase {
    const char* name;
    std::vector<std::string> taken;
    const char* expected;
};

class VariableNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(VariableNameTest, MakesAValidUniqueName) {
    const NameCase& c = GetParam();
    EXPECT_EQ(MakeUniqueVariableName(c.name, c.taken), c.expected);
}

// A number already at the end of a taken name is counted up and not added to, so QTY9 gives QTY10.
// When the number grows, the letters give way to keep 8 bytes: ABCDEFG9 becomes ABCDEF10. An empty
// name still needs a letter and gets "V", and a reserved word is found in lower case too.
INSTANTIATE_TEST_SUITE_P(Names, VariableNameTest,
                         testing::Values(NameCase{"QTY9", {"QTY9"}, "QTY10"}, NameCase{"ORDER DATE", {}, "ORDER_DA"},
                                         NameCase{"ORDER DATE", {"ORDER_DA", "ORDER_D1"}, "ORDER_D2"},
                                         NameCase{"", {}, "V"}, NameCase{"with", {}, "WITH_"}, NameCase{"A.", {}, "A_"},
                                         NameCase{"ABCDEFG9", {"ABCDEFG9"}, "ABCDEF10"}));

TEST(SPSSHelpersTest, CreationDateAndPadding) {
    // Nine characters with a two-digit day and year, just what the header's date field holds.
    EXPECT_EQ(FormatSPSSDate(EncodeDate(2024, 1, 5)), "05 JAN 24");
    EXPECT_EQ(FormatSPSSDate(EncodeDate(1999, 12, 31)), "31 DEC 99");
    std::string s = "ABCDEFGHI";
    // Pads its argument in place and answers the number of 8-byte units: 9 bytes grow to 16, which
    // is 2 units.
    EXPECT_EQ(PadToMultiple(s), 2);
    EXPECT_EQ(s, "ABCDEFGHI       ");
    EXPECT_EQ(PadOrCut("ABCDEFGHIJ", 8), "ABCDEFGH");
    EXPECT_EQ(PadOrCut("AB", 4), "AB  ");
}

} // namespace
} // namespace velmar::test

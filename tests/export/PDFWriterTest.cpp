#include "ExportTestData.h"
#include "PDFStreams.h"
#include "ReadBack.h"
#include "export/DBExportToPDF.h"
#include "rtl/DateTime.h"
#include "rtl/Unicode.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>

namespace velmar::test {
namespace {

TEST(PDFWriterTest, ColorOperators) {
    EXPECT_EQ(TDBExportToPDF::ColorOperator(RGB(255, 0, 0), true), "1.000 0.000 0.000 rg");
    EXPECT_EQ(TDBExportToPDF::ColorOperator(RGB(255, 0, 0), false), "1.000 0.000 0.000 RG");
    EXPECT_EQ(TDBExportToPDF::ColorOperator(clSilver, false), "0.753 0.753 0.753 RG");
    EXPECT_EQ(TDBExportToPDF::ColorOperator(clWindowText, true), "0.000 0.000 0.000 rg");
}

TEST(PDFWriterTest, StringsAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a\\b", "a\\\\b"},
        {"f(x) = (y)", "f\\(x\\) = \\(y\\)"},
        {"unbalanced )(", "unbalanced \\)\\("},
        {"two\r\nlines", "two\\r\\nlines"},
        {"\xE9t\xE9", "\xE9t\xE9"},
        {std::string("a\0b\x01\x1F", 5), "a\\000b\\001\\037"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(TDBExportToPDF::PDFString(text), escaped) << text;
}

struct Checked {
    std::string bytes;
    std::string inflated; // the bytes with the streams inflated
    std::string text; // pdftotext -layout
    std::string info; // pdfinfo
    std::string fonts; // pdffonts
    int notWritten = 0; // values the run counted as not written whole
};

bool HaveReaders() {
    return RunCommand("command -v qpdf && command -v pdftotext && command -v pdfinfo && command -v pdffonts")
               .ExitCode == 0;
}

class PDFExportTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveReaders()) GTEST_SKIP() << "qpdf or poppler-utils is not installed";
    }
    // Exports the dataset, then has qpdf check the file (no error, no warning) and the poppler tools read it.
    Checked Export(TDataSet& ds, const std::function<void(TDBExportToPDF&)>& setup = {}) {
        TDBExportToPDF w;
        UseDataSet(w, ds);
        if (setup) setup(w);
        w.FileName = dir_.File("out.pdf");
        w.Execute();
        EXPECT_EQ(w.Statistic.Result, erCompleted);
        const std::string file = ShellQuote(w.FileName);
        const CommandResult check = RunCommand("qpdf --check " + file);
        EXPECT_EQ(check.ExitCode, 0) << check.Output;
        EXPECT_EQ(check.Output.find("WARNING"), std::string::npos) << check.Output;
        EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos) << check.Output;
        Checked c;
        c.bytes = ReadFile(w.FileName);
        c.inflated = InflateStreams(c.bytes);
        c.text = RunCommand("pdftotext -layout " + file + " -").Output;
        c.info = RunCommand("pdfinfo " + file).Output;
        c.fonts = RunCommand("pdffonts " + file).Output;
        c.notWritten = w.Statistic.ValuesNotWritten;
        return c;
    }
    FormatSettingsGuard guard_;
    TempFolder dir_;
};

std::vector<int> ObjectOrder(const std::string& bytes) {
    std::vector<int> order;
    const std::regex object("\r\n([0-9]+) 0 obj\r\n");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), object); it != std::sregex_iterator(); ++it)
        order.push_back(std::stoi((*it)[1]));
    return order;
}

TEST_F(PDFExportTest, EveryValueIsReadBack) {
    auto ds = OpenSampleDataSet();
    const Checked c = Export(*ds, [](TDBExportToPDF& w) {
        w.AddTitle = true;
        w.Options.Include(soUseFieldNameAsCaption);
        w.Options.Include(soColLines);
        w.Options.Include(soRowLines);
        w.Header = {"Report (draft) \\ 50%"};
        w.Footer = {"The end"};
    });
    EXPECT_NE(c.text.find("Report (draft) \\ 50%"), std::string::npos) << c.text;
    EXPECT_NE(c.text.find("The end"), std::string::npos);
    for (const char* value :
         {"ID", "NAME", "9007199254740993", "Alice", "{x}\\y", "[z]\\{w}", "He said \"hi\"", "it's \"quoted\"", "x,y;z",
          "Negative", "-9000000000", "minus", "plain memo", "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m"})
        EXPECT_NE(c.text.find(value), std::string::npos) << value << "\n" << c.text;
    EXPECT_TRUE(std::regex_search(c.info, std::regex("Pages: +1\n"))) << c.info;
    EXPECT_TRUE(std::regex_search(c.info, std::regex("PDF version: +1.2\n"))) << c.info;
    EXPECT_NE(c.fonts.find("Helvetica"), std::string::npos) << c.fonts;
    // A 2 x 2 picture of 24-bit pixels, top row first: blue, green, then red, white.
    const std::size_t image = c.inflated.find("/Subtype /Image\r\n/Name /Im1\r\n/Width 2\r\n/Height 2\r\n");
    ASSERT_NE(image, std::string::npos);
    const std::size_t pixels = c.inflated.find("stream\r\n", image) + 8;
    EXPECT_EQ(Hex(c.inflated.substr(pixels, 14)), "0000ff00ff00ff0000ffffff0d0a");
}

TEST_F(PDFExportTest, ObjectsInFileOrder) {
    auto ds = OpenDataSet({{"NAME", ftString, 10}}, {{"a"}, {"b"}});
    const Checked c = Export(*ds);
    EXPECT_EQ(ObjectOrder(c.bytes), (std::vector<int>{1, 5, 9, 6, 7, 8, 10, 2, 3, 4})) << c.bytes;
    EXPECT_NE(c.bytes.find("3 0 obj\r\n<< /Type /Pages \r\n/Kids [ 4 0 R  ] \r\n/Count 1 >> "), std::string::npos);
    // The content is compressed, and its length object holds the compressed byte count.
    EXPECT_NE(c.bytes.find("6 0 obj\r\n<< /Length 7 0 R /Filter /FlateDecode >> \r\nstream\r\n"), std::string::npos);
    const std::size_t start = c.bytes.find("stream\r\n", c.bytes.find("6 0 obj")) + 8;
    const std::size_t end = c.bytes.find("\r\nendstream", start);
    EXPECT_NE(c.bytes.find("7 0 obj\r\n" + std::to_string(end - start) + "\r\nendobj"), std::string::npos);
    EXPECT_EQ(c.bytes.find("(a) Tj"), std::string::npos);
    EXPECT_NE(c.inflated.find("(a) Tj"), std::string::npos);
}

TEST_F(PDFExportTest, PageWidthGrowsUntilTheColumnsFit) {
    const std::pair<TSMEOrientation, const char*> cases[] = {{emPortrait, "/MediaBox [0 0 1224 792] "},
                                                             {emLandscape, "/MediaBox [0 0 792 612] "},
                                                             {emDefault, "/MediaBox [0 0 1224 792] "}};
    for (const auto& [orientation, box] : cases) {
        auto ds = OpenDataSet({{"A", ftString, 30}, {"B", ftString, 30}, {"C", ftString, 30}}, {{"a", "b", "c"}});
        const Checked c = Export(*ds, [&](TDBExportToPDF& w) { w.PageSetup.Orientation = orientation; });
        EXPECT_NE(c.bytes.find(box), std::string::npos) << orientation;
    }
}

// A table wider than the widest page viewers show goes on pages side by side, each holding the rows of its
// columns; a page is made only for columns with cells on its rows.
TEST_F(PDFExportTest, WideTableIsSplitIntoPagesViewersShow) {
    struct Case {
        const char* name;
        std::vector<ListDataSet::Column> columns;
        ListDataSet::Rows rows;
        TSMELayout layout;
        const char* first; // a value of the first column
        const char* last; // a value of the last column
        const char* everyPage; // what each page shows
        int pages;
    };
    std::vector<ListDataSet::Column> many;
    ListDataSet::Rows manyRows(3);
    for (int col = 0; col < 2000; ++col) {
        char name[16];
        std::snprintf(name, sizeof name, "C%04d", col);
        many.push_back({name, ftString, 10});
        for (int row = 0; row < 3; ++row)
            manyRows[static_cast<std::size_t>(row)].push_back(name + ("r" + std::to_string(row)));
    }
    ListDataSet::Rows records;
    for (int i = 0; i < 400; ++i) records.push_back({"rec" + std::to_string(i)});
    const Case cases[] = {
        // 2,000 columns of 80 points: 175 to a page 14,076 points wide.
        {"ManyColumns", many, manyRows, elColumnar, "C0000r0", "C1999r2", "r2", 12},
        // A column wider than a page is cut at its edge; the next column goes on a page of its own.
        {"ColumnWiderThanAPage",
         {{"WIDE", ftString, 2000}, {"B", ftString, 10}},
         {{"wide0", "b0"}, {"wide1", "b1"}},
         elColumnar,
         "wide0",
         "b1",
         "1",
         2},
        // The reversed layout's records are its columns: 38 to a page of rows, so two pages of 175 records
        // each and one of the last 50, but no page for the groups without records on those rows.
        {"ReversedRecords", {{"N", ftString, 10}}, records, elReversedColumnar, "rec0", "rec399", "rec", 13},
    };
    for (const Case& test : cases) {
        auto ds = OpenDataSet(test.columns, test.rows);
        const Checked c = Export(*ds, [&](TDBExportToPDF& w) {
            w.Layout = test.layout;
            w.Options.Include(soRowLines);
        });
        const std::string file = ShellQuote(dir_.File("out.pdf"));
        const std::string sizes = RunCommand("pdfinfo -f 1 -l 100000 " + file).Output;
        const std::regex size("size: +([0-9.]+) x ([0-9.]+) pts");
        int pages = 0;
        for (auto it = std::sregex_iterator(sizes.begin(), sizes.end(), size); it != std::sregex_iterator();
             ++it, ++pages) {
            EXPECT_LE(std::stod((*it)[1]), TDBExportToPDF::kMaxPageSide) << test.name << (*it)[0];
            EXPECT_LE(std::stod((*it)[2]), TDBExportToPDF::kMaxPageSide) << test.name << (*it)[0];
        }
        EXPECT_EQ(pages, test.pages) << test.name << sizes;
        EXPECT_NE(c.text.find(test.first), std::string::npos) << test.name;
        EXPECT_NE(c.text.find(test.last), std::string::npos) << test.name;
        // pdftotext ends every page with a form feed.
        std::istringstream text(c.text);
        std::string page;
        for (int i = 0; i < pages && std::getline(text, page, '\f'); ++i)
            EXPECT_NE(page.find(test.everyPage), std::string::npos) << test.name << " page " << i + 1 << "\n" << page;
    }
}

// The first page as poppler draws it at 72 dots an inch, so a pixel is a point from the top left.
struct RenderedPage {
    int Width = 0, Height = 0;
    std::string Gray; // a byte per pixel, rows from the top

    // The rows from the top (first, last) that hold a dark pixel between the columns x0 and x1; {-1, -1}
    // when none does.
    std::pair<int, int> DarkRows(int x0, int x1) const {
        std::pair<int, int> rows{-1, -1};
        for (int y = 0; y < Height; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, Width); ++x)
                if (static_cast<unsigned char>(Gray[static_cast<std::size_t>(y * Width + x)]) < 128) {
                    if (rows.first < 0) rows.first = y;
                    rows.second = y;
                }
        return rows;
    }
};

RenderedPage RenderFirstPage(const std::string& file, const std::string& folder) {
    const std::string prefix = folder + "/page";
    const CommandResult drawn =
        RunCommand("pdftoppm -r 72 -gray -f 1 -l 1 -singlefile " + ShellQuote(file) + " " + ShellQuote(prefix));
    // Poppler says when it cannot draw from a font, and draws from a substitute.
    EXPECT_EQ(drawn.ExitCode, 0) << drawn.Output;
    EXPECT_EQ(drawn.Output, "");
    const std::string bytes = ReadFile(prefix + ".pgm");
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    RenderedPage page;
    in >> magic >> page.Width >> page.Height >> maxValue;
    // One blank ends the header.
    page.Gray = bytes.substr(static_cast<std::size_t>(in.tellg()) + 1);
    EXPECT_EQ(magic, "P5");
    EXPECT_EQ(page.Gray.size(), static_cast<std::size_t>(page.Width * page.Height));
    return page;
}

// The top and bottom of a word as pdftotext places it, in points from the page's top.
std::pair<double, double> WordRows(const std::string& file, const std::string& word) {
    const std::string boxes = RunCommand("pdftotext -bbox " + ShellQuote(file) + " -").Output;
    std::smatch m;
    const std::regex box("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">" + word + "</word>");
    if (!std::regex_search(boxes, m, box)) {
        ADD_FAILURE() << word << " not found\n" << boxes;
        return {0, 0};
    }
    return {std::stod(m[1]), std::stod(m[2])};
}

// A word as pdftotext places it on its page, in points from the page's top left.
struct PlacedWord {
    int Page = 0;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    std::string Text;
};

std::vector<PlacedWord> PlacedWords(const std::string& file) {
    const std::string boxes = RunCommand("pdftotext -bbox " + ShellQuote(file) + " -").Output;
    std::vector<PlacedWord> words;
    const std::regex item("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">([^<]*)</word>");
    int page = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), item); it != std::sregex_iterator(); ++it) {
        if ((*it)[1].length() == 0) {
            ++page;
            continue;
        }
        words.push_back(
            {page, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    }
    return words;
}

// A value wider than its column is broken into lines within it, at blanks where it has them and within a
// word longer than the column; its line breaks stay lines and a tab is blanks. A value taller than a page
// holds is cut at the page's bottom and counted, and reading it stops there.
TEST_F(PDFExportTest, WideValueIsWrappedWithinItsColumn) {
    std::string sentence;
    for (int i = 0; sentence.size() < 5403; ++i) sentence += "word" + std::to_string(i) + " ";
    sentence.resize(5403);
    std::string huge(20'000'000, 'x');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> words; // what pdftotext reads, word by word, in order
        int notWritten;
    } cases[] = {
        {"LongWord", "WWWWWWWWWWWWWWWW", {"WWW", "WWW", "WWW", "WWW", "WWW", "W"}, 0},
        {"FortyCharacters",
         "The quick brown fox jumps over lazy dogs",
         {"The", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs"},
         0},
        {"LineBreaks", "Smith; Ltd\nSecond line\r\nthird", {"Smith;", "Ltd", "Second", "line", "third"}, 0},
        {"Tab", "Tab\there", {"Tab", "here"}, 0},
        {"TallerThanAPage", sentence, {"word0", "word1", "word2"}, 1},
        {"Huge", huge, {}, 1},
    };
    for (const auto& c : cases) {
        auto ds = OpenDataSet({{"A", ftString, 4}, {"B", ftString, 4}}, {{c.text, "next"}});
        const Checked out = Export(*ds, [](TDBExportToPDF& w) { w.Options.Include(soColLines); });
        EXPECT_EQ(out.notWritten, c.notWritten) << c.name;
        const std::vector<PlacedWord> words = PlacedWords(dir_.File("out.pdf"));
        ASSERT_FALSE(words.empty()) << c.name;
        // Column A is 32 points wide from x = 10; B starts at 42.
        std::vector<std::string> inA;
        for (const PlacedWord& word : words) {
            if (word.Text == "next") {
                EXPECT_GE(word.XMin, 42) << c.name;
                continue;
            }
            EXPECT_GE(word.XMin, 10) << c.name << " " << word.Text;
            EXPECT_LE(word.XMax, 42) << c.name << " " << word.Text;
            EXPECT_LE(word.YMax, 792 - 10) << c.name << " " << word.Text;
            EXPECT_EQ(word.Page, 1) << c.name;
            inA.push_back(word.Text);
        }
        for (std::size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(i < inA.size() ? inA[i] : "", c.words[i]) << c.name << " word " << i;
        if (c.notWritten == 0) {
            EXPECT_EQ(inA.size(), c.words.size()) << c.name;
        }
        // What fits is drawn: the value fills the page down to its bottom margin.
        if (c.notWritten > 0) {
            EXPECT_GT(words.back().YMax, 792 - 50) << c.name;
        }
    }
}

// Text the 8-bit font encodings cannot hold is drawn from embedded subsets of Unicode faces and reads back
// whole; text they hold keeps the 8-bit fonts; a character no installed face has is drawn as "?" and counted.
TEST_F(PDFExportTest, TextBeyondTheEncodingIsDrawnFromUnicodeFaces) {
    const struct {
        const char* name;
        std::string text;
        bool composite; // drawn from a composite font
        std::string readBack;
        int notWritten;
    } cases[] = {
        {"Latin1", "Zo\u00EB \u00C5ngstr\u00F6m", false, "Zo\u00EB \u00C5ngstr\u00F6m", 0},
        {"Cyrillic", "\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451", true,
         "\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451", 0},
        {"Greek", "\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C8\u03C5\u03C7\u03AE", true,
         "\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C8\u03C5\u03C7\u03AE", 0},
        {"Polish", "Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144", true,
         "Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144", 0},
        {"Chinese", "\u6211\u80FD\u541E\u4E0B\u73BB\u7483", true, "\u6211\u80FD\u541E\u4E0B\u73BB\u7483", 0},
        {"Japanese", "\u3044\u308D\u306F \u30AB\u30BF\u30AB\u30CA \u65E5\u672C\u8A9E", true,
         "\u3044\u308D\u306F \u30AB\u30BF\u30AB\u30CA \u65E5\u672C\u8A9E", 0},
        {"Korean", "\uB2E4\uB78C\uC950 \uD5CC \uCCC7\uBC14\uD034", true, "\uB2E4\uB78C\uC950 \uD5CC \uCCC7\uBC14\uD034",
         0},
        {"ScriptsMixed", "Zo\u00EB \u4E2D\u6587 \u03A9\u03BC\u03AD\u03B3\u03B1", true,
         "Zo\u00EB \u4E2D\u6587 \u03A9\u03BC\u03AD\u03B3\u03B1", 0},
        {"NoFaceHasIt", "a\U0010FFFDb \u0416", true, "a?b \u0416", 1},
        {"MalformedUtf8", "a\xFF \u0416", true, "a\uFFFD \u0416", 1},
    };
    for (const auto& c : cases) {
        auto ds = OpenDataSet({{"TEXT", ftString, 40}}, {{c.text}});
        const Checked out = Export(*ds);
        EXPECT_NE(out.text.find(c.readBack), std::string::npos) << c.name << "\n" << out.text;
        EXPECT_EQ(out.notWritten, c.notWritten) << c.name;
        EXPECT_EQ(out.bytes.find("/Subtype /Type0") != std::string::npos, c.composite) << c.name;
        // An embedded subset of TrueType outlines with a Unicode map, which the reader draws the text from.
        EXPECT_EQ(std::regex_search(out.fonts, std::regex("CID TrueType +Identity-H +yes +yes +yes")), c.composite)
            << c.name << "\n"
            << out.fonts;
        EXPECT_EQ(out.fonts.find("CID") != std::string::npos, c.composite) << c.name;
        // The value's column is 320 points wide from x = 10, and its only text.
        EXPECT_NE(RenderFirstPage(dir_.File("out.pdf"), dir_.Path().string()).DarkRows(11, 330).first, -1) << c.name;
    }
}

// A number keeps one line, since its pieces would read as other numbers: one wider than its cell draws
// nothing over the next column and is counted.
TEST_F(PDFExportTest, WideNumberIsCutAtItsCellsEdge) {
    auto ds = OpenDataSet({{"N", ftFloat}, {"B", ftString, 3}}, {{1.7976931348623157e308, ""}, {1.5, ""}});
    const Checked c = Export(*ds);
    EXPECT_NE(c.text.find("1.5"), std::string::npos) << c.text;
    EXPECT_EQ(c.notWritten, 1);
    // Column N is 80 points wide from x = 10; B starts at 90 and is empty.
    const RenderedPage page = RenderFirstPage(dir_.File("out.pdf"), dir_.Path().string());
    EXPECT_NE(page.DarkRows(11, 89).first, -1);
    EXPECT_EQ(page.DarkRows(91, page.Width), std::make_pair(-1, -1));
}

// A decimal its driver holds as text, having more digits than a double, is a number too: one line, cut at
// its cell's edge and counted.
TEST_F(PDFExportTest, WideDecimalTextIsCutAtItsCellsEdge) {
    auto ds =
        OpenDataSet({{"N", ftFMTBcd}, {"B", ftString, 3}},
                    {{Value(std::string("-123456789012345678901234567890.123456789012345678901234567891")), "b"}});
    const Checked c = Export(*ds);
    EXPECT_EQ(c.notWritten, 1);
    const std::vector<PlacedWord> words = PlacedWords(dir_.File("out.pdf"));
    ASSERT_FALSE(words.empty()) << c.text;
    for (const PlacedWord& word : words) EXPECT_EQ(word.YMin, words.front().YMin) << word.Text << " is on a line below";
}

// The default date and time formats fit their columns: a value stays on one line, clear of the next column.
TEST_F(PDFExportTest, DatesAndTimesFitTheirColumns) {
    const TDateTime moment = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
    auto ds =
        OpenDataSet({{"STAMP", ftDateTime}, {"DAY", ftDate}, {"CLOCK", ftTime}, {"NEXT", ftString, 4}},
                    {{Value::FromDateTime(moment), Value::FromDateTime(moment), Value::FromDateTime(moment), "n"}});
    const Checked c = Export(*ds);
    EXPECT_NE(c.text.find("12/31/1999 11:59:58 PM"), std::string::npos) << c.text;
    const std::vector<PlacedWord> words = PlacedWords(dir_.File("out.pdf"));
    // The row's words in order: the timestamp's three, the date, the time's two, then "n".
    const std::vector<PlacedWord>& row = words;
    ASSERT_EQ(row.size(), 7u) << c.text;
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row[i].YMin, row[0].YMin) << row[i].Text << " is not on the row's line";
        EXPECT_GT(row[i].XMin, row[i - 1].XMax + 1) << row[i].Text << " touches " << row[i - 1].Text;
    }
}

// Moments side by side as wide as their formats make them: the page's text keeps them apart as cells (two
// blanks or more), not as words of one cell.
TEST_F(PDFExportTest, DateColumnsReadAsCellsOfTheirOwn) {
    const TDateTime moment = EncodeDate(2000, 12, 28) + EncodeTime(23, 58, 58, 0);
    auto ds = OpenDataSet({{"A", ftDateTime}, {"B", ftDateTime}, {"C", ftDate}, {"D", ftTime}, {"E", ftString, 4}},
                          {{Value::FromDateTime(moment), Value::FromDateTime(moment), Value::FromDateTime(moment),
                            Value::FromDateTime(moment), "next"}});
    const Checked c = Export(*ds);
    EXPECT_TRUE(std::regex_search(c.text, std::regex("12/28/2000 11:58:58 PM {2,}12/28/2000 11:58:58 PM {2,}"
                                                     "12/28/2000 {2,}11:58:58 PM {2,}next")))
        << c.text;
}

// The characters a page's content draws, in the order drawn, read through the Unicode maps of its faces.
std::string DrawnText(const std::string& inflated) {
    std::map<std::string, std::string> glyphs; // glyph number to UTF-16, both in hexadecimal digits
    const std::regex entry("<([0-9A-F]{4})> <([0-9A-F]{4,8})>\r?\n");
    for (auto it = std::sregex_iterator(inflated.begin(), inflated.end(), entry); it != std::sregex_iterator(); ++it)
        glyphs[(*it)[1]] = (*it)[2];
    std::string drawn;
    const std::regex run("<([0-9A-F]+)> Tj");
    for (auto it = std::sregex_iterator(inflated.begin(), inflated.end(), run); it != std::sregex_iterator(); ++it) {
        const std::string hex = (*it)[1];
        std::u16string units;
        for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
            const std::string& unicode = glyphs[hex.substr(i, 4)];
            for (std::size_t j = 0; j + 4 <= unicode.size(); j += 4)
                units += static_cast<char16_t>(std::stoi(unicode.substr(j, 4), nullptr, 16));
        }
        drawn += Utf16ToUtf8(units);
    }
    return drawn;
}

// Right-to-left text is drawn in reading order, Arabic in its joining forms: a line that starts in Hebrew
// or Arabic runs from the right, so its Latin word stands left of it. Marks over letters, which are drawn
// beside them, are counted.
TEST_F(PDFExportTest, RightToLeftTextIsDrawnInReadingOrder) {
    const struct {
        const char* name;
        std::string text;
        bool joined; // drawn from Arabic presentation forms
        int notWritten;
    } cases[] = {
        {"Hebrew", "\u05E9\u05DC\u05D5\u05DD abc", false, 0},
        {"Arabic", "\u0645\u0631\u062D\u0628\u0627 abc", true, 0},
        {"HebrewPoints", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD abc", false, 1},
    };
    for (const auto& c : cases) {
        auto ds = OpenDataSet({{"TEXT", ftString, 20}}, {{c.text}});
        const Checked out = Export(*ds);
        EXPECT_EQ(out.notWritten, c.notWritten) << c.name;
        const std::string drawn = DrawnText(out.inflated);
        EXPECT_EQ(drawn.rfind("abc ", 0), 0u) << c.name << "\n" << drawn;
        EXPECT_EQ(drawn.find("abc", 1), std::string::npos) << c.name << "\n" << drawn;
        EXPECT_EQ(std::regex_search(out.inflated, std::regex("<[0-9A-F]{4}> <FE[89A-F][0-9A-F]>")), c.joined) << c.name;
    }
}

// Text as pdftotext reads it, without the embedding marks it puts around runs of each direction and the
// directional marks that close runs, which show nothing.
std::string WithoutEmbeddingMarks(std::string text) {
    for (const char* mark : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u200E", "\u200F"})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, 3);
    return text;
}

// Right-to-left text reads back as stored, so a search finds its words and a copy gives its letters: an
// Arabic letter drawn in a joining form reads as the letter, a bracket mirrored in it as the bracket stored,
// and its words and the Latin and numbers among them follow in the order stored. The file stays one that
// readers open without complaint.
TEST_F(PDFExportTest, RightToLeftTextReadsBackAsStored) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Arabic", "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
        {"HebrewBrackets", "\u05E9\u05DC\u05D5\u05DD (\u05E2\u05D5\u05DC\u05DD)"},
        {"ArabicLatinNumber", "\u0627\u0644\u0633\u0639\u0631 abc 123 \u062F\u064A\u0646\u0627\u0631"},
        {"TwoLines", "\u0645\u0631\u062D\u0628\u0627\n\u0633\u0639\u0631 (\u062F\u064A\u0646\u0627\u0631)"},
    };
    for (const auto& c : cases) {
        auto ds = OpenDataSet({{"TEXT", ftString, 40}}, {{c.text}});
        const Checked out = Export(*ds);
        EXPECT_EQ(out.notWritten, 0) << c.name;
        EXPECT_EQ(out.info.find("Error"), std::string::npos) << c.name << "\n" << out.info;
        EXPECT_EQ(out.text.find("Error"), std::string::npos) << c.name << "\n" << out.text;
        // Word by word, as pdftotext places the blanks between runs of each direction where it sees fit.
        const std::string read = WithoutEmbeddingMarks(out.text);
        std::istringstream words(c.text);
        std::size_t at = 0;
        for (std::string word; words >> word && at != std::string::npos;) {
            at = read.find(word, at);
            EXPECT_NE(at, std::string::npos) << c.name << ": " << word << "\n" << out.text;
        }
    }
}

// The lines of pdftotext's reading that hold anything but blanks and form feeds, each without the blanks
// around it.
std::vector<std::string> ReadLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(WithoutEmbeddingMarks(text));
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(" \f");
        if (first != std::string::npos) lines.push_back(line.substr(first, line.find_last_not_of(" \f") - first + 1));
    }
    return lines;
}

// Each line of right-to-left text reads back whole as stored: ligatures as their two letters in order, and the
// runs of a mixed line in their order with the blanks between them where they stood, on a page readers take
// as running from the left (a table whose other texts are Latin) and on a page from the right (the line
// alone, where it has more right-to-left letters than left-to-right ones).
TEST_F(PDFExportTest, RightToLeftLinesReadBackAsStored) {
    const std::string cases[] = {
        "\u0627\u0644\u0633\u0644\u0627\u0645", // lam-alef within a word
        "\u0644\u0627 \u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645",
        "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
        "\u0633\u0644\u0627\u0645 abc",
        "abc \u0633\u0644\u0627\u0645",
        "abc \u05E9\u05DC\u05D5\u05DD def",
        "\u0645\u0631\u062D\u0628\u0627 abc \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
        "\u05E9\u05DC\u05D5\u05DD abc 123",
        "\u0627\u0644\u0633\u0639\u0631 123 \u062F\u064A\u0646\u0627\u0631",
        "\u05E9\u05DC\u05D5\u05DD (\u05E2\u05D5\u05DC\u05DD)",
    };
    ListDataSet::Rows rows;
    for (const std::string& text : cases) rows.push_back({text, "Latin name"});
    auto table = OpenDataSet({{"TEXT", ftString, 40}, {"NAME", ftString, 12}}, rows);
    const Checked c = Export(*table, [](TDBExportToPDF& w) { w.AddTitle = true; });
    EXPECT_EQ(c.notWritten, 0);
    const std::string plain = RunCommand("pdftotext " + ShellQuote(dir_.File("out.pdf")) + " -").Output;
    const std::vector<std::string> lines = ReadLines(plain);
    for (const std::string& text : cases)
        EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << "in a table: " << text << "\n" << plain;

    for (const std::string& text : cases) {
        auto alone = OpenDataSet({{"TEXT", ftString, 40}}, {{text}});
        const Checked one = Export(*alone);
        EXPECT_EQ(ReadLines(one.text), std::vector<std::string>{text}) << "alone: " << text << "\n" << one.text;
    }
}

// A number wider than its cell never shows as another number: the page draws marks across the cell in its
// place, as spreadsheets do, and counts it; the next cell stays apart.
TEST_F(PDFExportTest, WideNumberIsDrawnAsMarks) {
    const struct {
        const char* name;
        Value value;
        TFieldType type;
    } cases[] = {
        {"Exponent", 1.23456789012346e19, ftFloat},
        {"NegativeExponent", -1.23456789012346e-300, ftFloat},
        {"Currency", Currency{-9223372036854775807}, ftCurrency},
    };
    for (const auto& c : cases) {
        auto ds = OpenDataSet({{"N", c.type}, {"B", ftString, 3}}, {{c.value, "b"}});
        const Checked out = Export(*ds);
        EXPECT_EQ(out.notWritten, 1) << c.name;
        EXPECT_TRUE(std::regex_search(out.inflated, std::regex("\\(#{10,}\\) Tj"))) << c.name;
        const std::vector<std::string> lines = ReadLines(out.text);
        ASSERT_EQ(lines.size(), 1u) << c.name << "\n" << out.text;
        EXPECT_TRUE(std::regex_match(lines[0], std::regex("#{10,} {2,}b"))) << c.name << "\n" << out.text;
    }
}

// Rows of a number N and the text "row N".
std::unique_ptr<ListDataSet> NumberedRows(int count) {
    ListDataSet::Rows rows;
    for (int i = 0; i < count; ++i) rows.push_back({i, "row " + std::to_string(i)});
    return OpenDataSet({{"N", ftInteger}, {"TEXT", ftString, 20}}, rows);
}

// Hundreds of pages under nodes of ten: every page is in the tree once, in order, each with the rows that follow
// those of the page before.
TEST_F(PDFExportTest, ManyPagesStayInOrder) {
    constexpr int kRows = 12000;
    auto ds = NumberedRows(kRows);
    const Checked c = Export(*ds);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(c.info, m, std::regex("Pages: +([0-9]+)"))) << c.info;
    const int count = std::stoi(m[1]);
    EXPECT_GT(count, 300);
    // pdftotext ends every page with a form feed.
    std::vector<std::string> pages;
    std::istringstream text(c.text);
    for (std::string page; std::getline(text, page, '\f');) pages.push_back(page);
    ASSERT_EQ(static_cast<int>(pages.size()), count);
    const std::regex row("row ([0-9]+)\n");
    const auto firstRow = [&](const std::string& page) {
        std::smatch found;
        return std::regex_search(page, found, row) ? std::stoi(found[1]) : -1;
    };
    const int perPage = firstRow(pages[1]);
    ASSERT_GT(perPage, 0);
    for (int i = 0; i < count; ++i) EXPECT_EQ(firstRow(pages[static_cast<std::size_t>(i)]), i * perPage) << i;
    const std::string last = std::to_string(count);
    const std::string lastPage =
        RunCommand("pdftotext -layout -f " + last + " -l " + last + " " + ShellQuote(dir_.File("out.pdf")) + " -")
            .Output;
    EXPECT_NE(lastPage.find("row " + std::to_string(kRows - 1) + "\n"), std::string::npos) << lastPage;
    EXPECT_EQ(firstRow(lastPage), (count - 1) * perPage) << lastPage;
}

// With the grid lines on, a page strokes its grid once: a line per row and one per column, joined down
// the page, instead of a rectangle per cell.
TEST_F(PDFExportTest, GridIsOnePathPerPage) {
    auto ds = NumberedRows(30);
    const Checked c = Export(*ds, [](TDBExportToPDF& w) {
        w.Options.Include(soColLines);
        w.Options.Include(soRowLines);
    });
    EXPECT_EQ(c.inflated.find(" re\r\n"), std::string::npos);
    const auto count = [&](const std::regex& pattern) {
        return std::distance(std::sregex_iterator(c.inflated.begin(), c.inflated.end(), pattern),
                             std::sregex_iterator());
    };
    EXPECT_EQ(count(std::regex("\r\nS\r\n")), 1);
    EXPECT_EQ(count(std::regex("\r\n10 (-?[0-9]+) m [0-9]+ \\1 l(?=\r\n)")), 30);
    EXPECT_EQ(count(std::regex("\r\n([0-9]+) -?[0-9]+ m \\1 -?[0-9]+ l(?=\r\n)")), 2);
    EXPECT_EQ(count(std::regex("BT\r\n")), 1);
    for (int i = 0; i < 30; ++i) EXPECT_NE(c.text.find("row " + std::to_string(i) + "\n"), std::string::npos) << i;
}

// A picture taller than the row makes the row grow: it covers neither the row above nor the row below.
TEST_F(PDFExportTest, TallPictureGrowsItsRow) {
    TBitmap tall(4, 60);
    auto ds = OpenDataSet({{"NAME", ftString, 10}, {"PICTURE", ftGraphic}},
                          {{"above", Value::Null()}, {"tall", Value::FromBytes(tall.BMP())}, {"below", Value::Null()}});
    const Checked c = Export(*ds);
    const std::string file = dir_.File("out.pdf");
    // NAME is 80 points wide from x = 10, so the picture stands at x = 91.
    const auto [pictureTop, pictureBottom] = RenderFirstPage(file, dir_.Path().string()).DarkRows(90, 100);
    EXPECT_EQ(pictureBottom - pictureTop + 1, 60);
    EXPECT_GE(pictureTop, WordRows(file, "above").second);
    EXPECT_LE(pictureBottom, WordRows(file, "below").first);
}

// Many rows: page nodes of ten pages, and no text or line below the bottom margin.
TEST_F(PDFExportTest, RowsStayOnThePage) {
    auto ds = NumberedRows(450);
    const Checked c = Export(*ds, [](TDBExportToPDF& w) {
        w.Options.Include(soRowLines);
        w.Options.Include(soColorsFonts);
    });
    const std::regex pages("Pages: +([0-9]+)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(c.info, m, pages)) << c.info;
    const int count = std::stoi(m[1]);
    EXPECT_GT(count, 10);
    EXPECT_NE(c.bytes.find("/Count " + std::to_string(count) + " >> "), std::string::npos);
    EXPECT_NE(c.bytes.find("/Count 10 \r\n/Parent 3 0 R >> "), std::string::npos);
    for (int i = 0; i < 450; ++i) EXPECT_NE(c.text.find("row " + std::to_string(i) + "\n"), std::string::npos) << i;
    const std::vector<PlacedWord> words = PlacedWords(dir_.File("out.pdf"));
    for (const PlacedWord& word : words) EXPECT_LE(word.YMax, 792 - 10) << word.Text;
    // "row N" is two words.
    EXPECT_EQ(words.size(), 3u * 450);
    const std::regex rect("\r\n[0-9]+ (-?[0-9]+) [0-9]+ [0-9]+ re\r\n");
    int rects = 0;
    for (auto it = std::sregex_iterator(c.inflated.begin(), c.inflated.end(), rect); it != std::sregex_iterator();
         ++it, ++rects)
        EXPECT_GE(std::stoi((*it)[1]), 10) << (*it)[0];
    EXPECT_GT(rects, 450);
}

TEST_F(PDFExportTest, ColoursAndFonts) {
    auto ds = OpenDataSet({{"NAME", ftString, 10}}, {{"red"}});
    const Checked c = Export(*ds, [](TDBExportToPDF& w) {
        w.Options.Include(soColorsFonts);
        w.OnGetCellParams = [](TDBExportBaseComponent&, TField*, std::string&, TFont& font, TAlignment&,
                               TColor& background, TCellType&) {
            background = RGB(255, 0, 0);
            font.Name = "Times New Roman";
            font.Style = fsBold;
            font.Color = RGB(0, 0, 255);
            font.Size = 12;
        };
    });
    EXPECT_NE(c.inflated.find("1.000 0.000 0.000 rg\r\n1.000 0.000 0.000 RG\r\n"), std::string::npos) << c.inflated;
    EXPECT_NE(c.inflated.find("0.000 0.000 1.000 rg\r\nBT\r\n"), std::string::npos) << c.inflated;
    EXPECT_NE(c.inflated.find("/F0 12 Tf\r\n(red) Tj"), std::string::npos);
    EXPECT_NE(c.fonts.find("Times-Bold"), std::string::npos) << c.fonts;
    EXPECT_NE(c.text.find("red"), std::string::npos);
}

// Each part file of a split export is a document of its own.
TEST_F(PDFExportTest, EveryPartFileIsComplete) {
    ListDataSet::Rows rows;
    for (int i = 0; i < 7; ++i) rows.push_back({"value " + std::to_string(i)});
    auto ds = OpenDataSet({{"NAME", ftString, 10}}, rows);
    const Checked first = Export(*ds, [](TDBExportToPDF& w) { w.RowsPerFile = 3; });
    EXPECT_NE(first.text.find("value 2"), std::string::npos);
    EXPECT_EQ(first.text.find("value 3"), std::string::npos);
    for (const auto& [part, value] : {std::pair{"out001.pdf", "value 5"}, std::pair{"out002.pdf", "value 6"}}) {
        const std::string file = ShellQuote(dir_.File(part));
        const CommandResult check = RunCommand("qpdf --check " + file);
        EXPECT_EQ(check.ExitCode, 0) << part << check.Output;
        EXPECT_NE(RunCommand("pdftotext -layout " + file + " -").Output.find(value), std::string::npos) << part;
    }
}

class PDFProbe : public TDBExportToPDF {
public:
    using TDBExportToPDF::BeginFile;
    using TDBExportToPDF::BeginPage;
    using TDBExportToPDF::BeginRow;
    using TDBExportToPDF::BeginTable;
    using TDBExportToPDF::EndFile;
    using TDBExportToPDF::EndPage;
    using TDBExportToPDF::EndRow;
    using TDBExportToPDF::SetColumnWidth;
    using TDBExportToPDF::WriteCell;
    using TDBExportToPDF::WriteTitleCell;
};

TEST(PDFWriterTest, BandTitleDrawsNoColumnLine) {
    PDFProbe w;
    w.Options = {soColLines};
    TSMEStringStream stream;
    w.OutputStream = &stream;
    w.BeginFile();
    w.BeginTable(1, 5);
    for (int c = 0; c < 4; ++c) w.SetColumnWidth(c, 10);
    w.BeginPage();
    w.BeginRow(true);
    w.WriteTitleCell(TextCell(ctString, 0, 0, "band", taLeftJustify, nullptr, clWhite, 3));
    w.WriteCell(TextCell(ctString, 0, 3, "next"));
    w.EndRow(true);
    w.EndPage();
    w.OutputStream = nullptr;
    const std::string bytes = InflateStreams(stream.DataString());
    // The only vertical line is the one of the cell after the band, at x = 10 + 3 * 80.
    const std::regex vertical("\r\n([0-9]+) -?[0-9]+ m \\1 -?[0-9]+ l\r\n");
    std::vector<int> lines;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), vertical); it != std::sregex_iterator(); ++it)
        lines.push_back(std::stoi((*it)[1]));
    EXPECT_EQ(lines, std::vector<int>{250}) << bytes;
}

// A picture cell draws its typed value's bitmap unless OnGetCellParams edited its text, and a cell without
// a value draws the bitmap its text holds.
TEST(PDFWriterTest, PictureCellsDrawTheValueUnlessTheTextWasEdited) {
    const struct {
        const char* name;
        Value value;
        std::string text;
        bool edited;
        bool drawn;
    } cases[] = {
        {"Value", Value::FromBytes(SmallBmp()), "(graphic)", false, true},
        {"EditedText", Value::FromBytes(SmallBmp()), "(graphic)", true, false},
        {"TextWithoutValue", Value(), SmallBmp(), false, true},
    };
    for (const auto& c : cases) {
        PDFProbe w;
        TSMEStringStream stream;
        w.OutputStream = &stream;
        w.BeginFile();
        w.BeginTable(1, 2);
        w.SetColumnWidth(0, 10);
        w.BeginPage();
        w.BeginRow(false);
        TSMECell cell = TextCell(ctGraphic, 0, 0, c.text);
        cell.SetValue(c.value);
        cell.TextEdited = c.edited;
        w.WriteCell(cell);
        w.EndRow(false);
        w.EndPage();
        w.OutputStream = nullptr;
        EXPECT_EQ(InflateStreams(stream.DataString()).find("/Im1 Do") != std::string::npos, c.drawn) << c.name;
    }
}

// Past a million objects, numbers of seven digits keep their own entries in the cross-reference table, each
// pointing at its object.
TEST(PDFWriterTest, CrossReferenceReachesObjectsOfSevenDigits) {
    constexpr int kLast = 1000001;
    PDFProbe w;
    TSMEStringStream stream;
    w.OutputStream = &stream;
    w.BeginFile();
    for (int n = 4; n <= kLast; ++n) {
        const std::string number = w.NewObjectNumber();
        ASSERT_EQ(number, std::to_string(n));
        w.RegisterObjectOffset(number);
        w.WritePDFLine(number + " 0 obj");
        w.WritePDFLine("null");
        w.WritePDFLine("endobj");
    }
    w.EndFile();
    w.OutputStream = nullptr;
    const std::string bytes = stream.DataString();
    const std::size_t startxref = bytes.rfind("startxref\r\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(bytes.substr(startxref + 11));
    // The free list's head, the catalogue, the information and the page tree, then the numbers taken here.
    const std::string head = "xref\r\n0 " + std::to_string(kLast + 1) + "\r\n";
    ASSERT_EQ(bytes.compare(xref, head.size(), head), 0) << bytes.substr(xref, 40);
    for (const int n : {1, 3, 4, 999999, 1000000, kLast}) {
        const std::string entry = bytes.substr(xref + head.size() + static_cast<std::size_t>(n) * 20, 20);
        ASSERT_TRUE(std::regex_match(entry, std::regex("[0-9]{10} 00000 n\r\n"))) << n << ": " << entry;
        const std::string object = std::to_string(n) + " 0 obj\r\n";
        EXPECT_EQ(bytes.compare(std::stoul(entry.substr(0, 10)), object.size(), object), 0) << n;
    }
}

} // namespace
} // namespace velmar::test

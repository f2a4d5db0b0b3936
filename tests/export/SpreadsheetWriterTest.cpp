/*
 * Checks, byte for byte, what the XLS, WK1, WQ1 and SYLK writers produce, first one step at a time
 * and then as whole files. For single steps a probe points the writer at a memory stream, runs the
 * step and returns the bytes, which tables of cases compare as hex or, for SYLK, as plain text.
 * Further tests run complete exports through Execute and look at the result, the message shown or
 * the file on disk. Texts are parsed under the process-wide default format settings, so tests that
 * depend on dates or numbers set them to English first, with a guard object already in place.
 */
#include "ExportTestData.h"
#include "export/DBExportToSYLK.h"
#include "export/DBExportToWKS.h"
#include "export/DBExportToXLS.h"
#include "rtl/Exception.h"
#include "rtl/FormatSettings.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmar::test {
namespace {

// Bytes are taken as unsigned char because a plain char of 80 hex or more may be negative and
// would index before the digit table. The byte b1 gives "b1", two bytes are parted by one space,
// and an empty string gives an empty string, which is how a case says that nothing is written.
std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Opens the writers' steps to the tests; every step's bytes go to a fresh stream.
template <class Writer>
class Probe : public Writer {
public:
    using Writer::BeginRow;
    using Writer::BeginTable;
    using Writer::SetColumnWidth;
    using Writer::WriteCell;

    // The bytes one step writes.
    std::string Bytes(const std::function<void()>& step) {
        TSMEStringStream stream;
        // The base class depends on the template parameter, so its member is found only through
        // this->.
        this->OutputStream = &stream;
        step();
        // Detaches the writer before the local stream goes out of scope; the writer itself lives
        // on and may be given another step.
        this->OutputStream = nullptr;
        return stream.DataString();
    }
    // The bytes of one cell at row 1, column 2.
    std::string Cell(TCellType kind, const std::string& text, TAlignment alignment = taLeftJustify, int col = 2,
                     int row = 1) {
        // TextCell takes the row before the column, while the parameters of Cell have the column
        // first so that a case can change it alone.
        return Bytes([&] { WriteCell(TextCell(kind, row, col, text, alignment)); });
    }
};

// One cell and the record expected for it, shared by the XLS, WK1 and WQ1 tables. An empty
// expected string means the writer must put out no bytes at all.
struct CellCase {
    const char* name;
    TCellType kind;
    std::string text;
    std::string expected; // hex bytes
    TAlignment alignment = taLeftJustify;
    // Included on top of the options a new writer starts with, not in place of them.
    std::vector<TSMOption> options = {};
    // The macros for the cell heads have column 2 written into them, so a case with another column
    // must spell out its own head or expect nothing.
    int col = 2;
};

class CellRecordTest : public testing::Test {
protected:
    void SetUp() override {
        // A reference to the shared settings, so the assignment below changes what the writers
        // parse with. English puts the month first, as in 1/31/2024, and uses a point for
        // decimals.
        FormatSettings& fs = DefaultFormatSettings();
        fs = FormatSettings::English();
    }
    // As a member it is constructed before SetUp replaces the settings and destroyed after the
    // test body has run.
    FormatSettingsGuard guard_;
};

// These strings must stay above the case tables that copy them: globals of one source file are
// initialised in the order they are defined. 300 characters is longer than any label the three
// formats below keep.
const std::string long300(300, 'x');
// The WK1 limit: a label there spends one byte on the alignment prefix and one on the closing
// zero, so 253 characters of text remain.
const std::string hex253 = Hex(std::string(253, 'x'));
const std::string hex255 = Hex(std::string(255, 'x'));

// Head of an XLS cell at row 1, column 2: row, column; the XF record, the number format and the
// alignment follow. The XF records run left, centre, right for each of General, 0, 0.00, currency, date,
// time and date-time.
#define XLS_AT "01 00 02 00 "

// A record is a two-byte type, a two-byte body length and the body, low bytes first. "255" has
// length 9: four bytes of position, three of attributes, two of value. Whole numbers from 0 to 255
// and dates up to day 65535 take this short form; others become eight-byte doubles. The first
// attribute byte is three times the format's place plus the alignment, so a right-aligned 0.00 is
// 2 * 3 + 2 = 8. Days count from 1 at 1/1/1900 and skip 60: 2/28/1900 is 59 (3b), 3/1/1900 is 61
// (3d).
const CellCase xlsCases[] = {
    {"IntegerInByteRange", ctInteger, "255", "02 00 09 00 " XLS_AT "03 01 01 ff 00"},
    {"IntegerZero", ctInteger, "0", "02 00 09 00 " XLS_AT "03 01 01 00 00"},
    {"IntegerAboveByteIsNumber", ctInteger, "256", "03 00 0f 00 " XLS_AT "06 02 01 00 00 00 00 00 00 70 40"},
    {"NegativeIntegerIsNumber", ctInteger, "-1", "03 00 0f 00 " XLS_AT "06 02 01 00 00 00 00 00 00 f0 bf"},
    {"LargeIntegerIsNumber", ctInteger, "70000", "03 00 0f 00 " XLS_AT "06 02 01 00 00 00 00 00 17 f1 40"},
    {"IntegerTextWithLettersIsLabel", ctInteger, "12abc", "04 00 0d 00 " XLS_AT "00 00 01 05 " + Hex("12abc")},
    {"IntegerBeyondDoublePrecisionIsLabel", ctInteger, "9007199254740993",
     "04 00 18 00 " XLS_AT "00 00 01 10 " + Hex("9007199254740993")},
    {"Double", ctDouble, "1.5", "03 00 0f 00 " XLS_AT "06 02 01 00 00 00 00 00 00 f8 3f"},
    {"DoubleKeepsEveryBit", ctDouble, "0.30000000000000004", "03 00 0f 00 " XLS_AT "06 02 01 34 33 33 33 33 33 d3 3f"},
    {"UnreadableDoubleIsLabel", ctDouble, "1,5x", "04 00 0c 00 " XLS_AT "00 00 01 04 " + Hex("1,5x")},
    {"Currency", ctCurrency, "12.5", "03 00 0f 00 " XLS_AT "09 07 01 00 00 00 00 00 00 29 40"},
    {"Date", ctDate, "1/31/2024", "02 00 09 00 " XLS_AT "0c 0e 01 0a b1"},
    {"LastSixteenBitDate", ctDate, "6/4/2079", "02 00 09 00 " XLS_AT "0c 0e 01 ff ff"},
    {"LaterDateIsNumber", ctDate, "6/5/2079", "03 00 0f 00 " XLS_AT "0c 0e 01 00 00 00 00 00 00 f0 40"},
    {"FirstDayOf1900IsDayOne", ctDate, "1/1/1900", "02 00 09 00 " XLS_AT "0c 0e 01 01 00"},
    {"LastDayBeforeTheLeapDayThatNeverWas", ctDate, "2/28/1900", "02 00 09 00 " XLS_AT "0c 0e 01 3b 00"},
    {"FirstDayAfterIt", ctDate, "3/1/1900", "02 00 09 00 " XLS_AT "0c 0e 01 3d 00"},
    {"DateBefore1900IsText", ctDate, "12/31/1899", "04 00 12 00 " XLS_AT "00 00 01 0a " + Hex("12/31/1899")},
    {"DateTime", ctDateTime, "1/31/2024 12:00:00 PM", "03 00 0f 00 " XLS_AT "12 16 01 00 00 00 00 50 21 e6 40"},
    {"DateTimeBefore1900IsText", ctDateTime, "12/29/1899 6:00:00 AM",
     "04 00 1d 00 " XLS_AT "00 00 01 15 " + Hex("12/29/1899 6:00:00 AM")},
    {"Time", ctTime, "12:00:00 PM", "03 00 0f 00 " XLS_AT "0f 12 01 00 00 00 00 00 00 e0 3f"},
    {"UnreadableTimeIsLabel", ctTime, "noon", "04 00 0c 00 " XLS_AT "00 00 01 04 " + Hex("noon")},
    {"RightAligned", ctString, "abc", "04 00 0b 00 " XLS_AT "02 00 03 03 " + Hex("abc"), taRightJustify},
    {"Centred", ctString, "abc", "04 00 0b 00 " XLS_AT "01 00 02 03 " + Hex("abc"), taCenter},
    {"RightAlignedNumber", ctDouble, "1.5", "03 00 0f 00 " XLS_AT "08 02 03 00 00 00 00 00 00 f8 3f", taRightJustify},
    {"LongLabelCut", ctString, long300, "04 00 07 01 " XLS_AT "00 00 01 ff " + hex255},
    {"EmptyTextWritesNothing", ctString, "", ""},
    {"EmptyNumberWritesNothing", ctInteger, "", ""},
    {"BlankWithBlankValues", ctString, "", "01 00 07 00 " XLS_AT "00 00 01", taLeftJustify, {soExportBlankValues}},
    {"FieldMaskEmptyIsLabel", ctInteger, "", "04 00 08 00 " XLS_AT "00 00 01 00", taLeftJustify, {soFieldMask}},
    {"FieldMaskNumberIsLabel", ctInteger, "7", "04 00 09 00 " XLS_AT "00 00 01 01 37", taLeftJustify, {soFieldMask}},
    {"GraphicWritesNothing", ctGraphic, "BM", ""},
    {"TextKeepsItsZeroByte", ctMEMO, std::string("ab\0cd", 5), "04 00 0d 00 " XLS_AT "00 00 01 05 61 62 00 63 64"},
    {"Column256WritesNothing", ctString, "abc", "", taLeftJustify, {}, 256},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside the one from CellRecordTest.
class XlsCellTest : public CellRecordTest, public testing::WithParamInterface<CellCase> {};

TEST_P(XlsCellTest, WritesTheRecord) {
    const CellCase& c = GetParam();
    // A new writer for each case, so options included for one cannot affect the next.
    Probe<TDBExportToXLS> w;
    for (TSMOption o : c.options) w.Options.Include(o);
    EXPECT_EQ(Hex(w.Cell(c.kind, c.text, c.alignment, c.col)), c.expected);
}

// The case name becomes part of the test name, so it must be unique within its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cells, XlsCellTest, testing::ValuesIn(xlsCases),
                         [](const testing::TestParamInfo<CellCase>& p) { return std::string(p.param.name); });

// Head of a WK1 or WQ1 cell at row 1, column 2 after its format byte: column, row.
#define WKS_AT " 02 00 01 00"

// Integers fit the two-byte record from -32767 to 32767; -32768 already goes out as a double. A
// label is a prefix for its alignment (27 left, 22 right, 5e centre), the text and a closing zero,
// so "abc" has length 5 + 1 + 3 + 1 = 10, and text with a zero byte inside ends there. Unlike XLS,
// an empty number gives a blank record, and dates are written as labels. The text with a zero byte
// is built with an explicit length, since a plain literal would stop after "ab".
const CellCase wk1Cases[] = {
    {"LargestInteger", ctInteger, "32767", "0d 00 07 00 82" WKS_AT " ff 7f"},
    {"SmallestInteger", ctInteger, "-32767", "0d 00 07 00 82" WKS_AT " 01 80"},
    {"AboveIntegerIsNumber", ctInteger, "32768", "0e 00 0d 00 f1" WKS_AT " 00 00 00 00 00 00 e0 40"},
    {"BelowIntegerIsNumber", ctInteger, "-32768", "0e 00 0d 00 f1" WKS_AT " 00 00 00 00 00 00 e0 c0"},
    {"IntegerTextWithLettersIsLabel", ctInteger, "12abc", "0f 00 0c 00 f1" WKS_AT " 27 " + Hex("12abc") + " 00"},
    {"EmptyIntegerIsBlank", ctInteger, "", "0c 00 05 00 22" WKS_AT},
    {"Double", ctDouble, "1.5", "0e 00 0d 00 f1" WKS_AT " 00 00 00 00 00 00 f8 3f"},
    {"UnreadableCurrencyIsLabel", ctCurrency, "$12", "0f 00 0a 00 f1" WKS_AT " 27 " + Hex("$12") + " 00"},
    {"DateIsLabel", ctDate, "1/31/2024", "0f 00 10 00 f1" WKS_AT " 27 " + Hex("1/31/2024") + " 00"},
    {"Blank", ctBlank, "", "0c 00 05 00 22" WKS_AT},
    {"EmptyString", ctString, "", "0f 00 07 00 f1" WKS_AT " 27 00"},
    {"Label", ctString, "abc", "0f 00 0a 00 f1" WKS_AT " 27 61 62 63 00"},
    {"RightAligned", ctString, "abc", "0f 00 0a 00 f1" WKS_AT " 22 61 62 63 00", taRightJustify},
    {"Centred", ctString, "abc", "0f 00 0a 00 f1" WKS_AT " 5e 61 62 63 00", taCenter},
    {"LongLabelKeepsItsTerminator", ctString, long300, "0f 00 04 01 f1" WKS_AT " 27 " + hex253 + " 00"},
    {"TextEndsAtItsZeroByte", ctMEMO, std::string("ab\0cd", 5), "0f 00 09 00 f1" WKS_AT " 27 61 62 00"},
    {"FieldMaskNumberIsLabel", ctInteger, "7", "0f 00 08 00 f1" WKS_AT " 27 37 00", taLeftJustify, {soFieldMask}},
    {"Column256WritesNothing", ctString, "abc", "", taLeftJustify, {}, 256},
};

// Same record types as WK1, but the format byte is 0 and a label carries a length byte after its
// prefix instead of a closing zero. That lets a zero byte inside the text survive and leaves room
// for 255 characters: 5 + 1 + 1 + 255 = 262, the 06 01 in the cut label's head.
const CellCase wq1Cases[] = {
    {"LargestInteger", ctInteger, "32767", "0d 00 07 00 00" WKS_AT " ff 7f"},
    {"AboveIntegerIsNumber", ctInteger, "32768", "0e 00 0d 00 00" WKS_AT " 00 00 00 00 00 00 e0 40"},
    {"IntegerTextWithLettersIsLabel", ctInteger, "12abc", "0f 00 0c 00 00" WKS_AT " 27 05 " + Hex("12abc")},
    {"Blank", ctBlank, "", "0c 00 05 00 00" WKS_AT},
    {"Label", ctString, "abc", "0f 00 0a 00 00" WKS_AT " 27 03 61 62 63"},
    {"RightAligned", ctString, "abc", "0f 00 0a 00 00" WKS_AT " 22 03 61 62 63", taRightJustify},
    {"Centred", ctString, "abc", "0f 00 0a 00 00" WKS_AT " 5e 03 61 62 63", taCenter},
    {"LongLabelCut", ctString, long300, "0f 00 06 01 00" WKS_AT " 27 ff " + hex255},
    {"TextKeepsItsZeroByte", ctMEMO, std::string("ab\0cd", 5), "0f 00 0c 00 00" WKS_AT " 27 05 61 62 00 63 64"},
    {"Column256WritesNothing", ctString, "abc", "", taLeftJustify, {}, 256},
};

// Holds the check common to both worksheet formats. The aliases below are needed because TEST_P
// builds class names from the fixture name, which cannot contain template brackets.
template <class Writer>
class WorksheetCellTest : public CellRecordTest, public testing::WithParamInterface<CellCase> {
protected:
    void Check() {
        const CellCase& c = GetParam();
        Probe<Writer> w;
        for (TSMOption o : c.options) w.Options.Include(o);
        EXPECT_EQ(Hex(w.Cell(c.kind, c.text, c.alignment, c.col)), c.expected);
    }
};

using Wk1CellTest = WorksheetCellTest<TDBExportToWKS>;
using Wq1CellTest = WorksheetCellTest<TDBExportToQuattro>;
TEST_P(Wk1CellTest, WritesTheRecord) { Check(); }
TEST_P(Wq1CellTest, WritesTheRecord) { Check(); }

// The prefix Cells can be used again because each alias is a separate suite.
INSTANTIATE_TEST_SUITE_P(Cells, Wk1CellTest, testing::ValuesIn(wk1Cases),
                         [](const testing::TestParamInfo<CellCase>& p) { return std::string(p.param.name); });
INSTANTIATE_TEST_SUITE_P(Cells, Wq1CellTest, testing::ValuesIn(wq1Cases),
                         [](const testing::TestParamInfo<CellCase>& p) { return std::string(p.param.name); });

// The steps run while the array is being filled, from top to bottom, on one writer per format, so
// all bytes exist before the first comparison. XLS stores one past the last row and column: 10
// rows and a count of 3 give 0a and 02, and 300 columns are held to 256. The worksheets store the
// last cell itself, held to column 255. A width of 10 comes out as 12 (0c) in XLS and WQ1, while
// 11 and 7 stay as given; width 0 and column 256 write nothing.
TEST(SpreadsheetTableTest, DimensionsRangesAndWidths) {
    Probe<TDBExportToXLS> xls;
    Probe<TDBExportToWKS> wk1;
    Probe<TDBExportToQuattro> wq1;
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"xls dimensions", xls.Bytes([&] { xls.BeginTable(10, 3); }), "00 00 08 00 00 00 0a 00 00 00 02 00"},
        {"xls dimensions of 300 columns", xls.Bytes([&] { xls.BeginTable(10, 300); }),
         "00 00 08 00 00 00 0a 00 00 00 00 01"},
        {"xls width 10", xls.Bytes([&] { xls.SetColumnWidth(4, 10); }), "24 00 04 00 04 04 00 0c"},
        {"xls width 11", xls.Bytes([&] { xls.SetColumnWidth(4, 11); }), "24 00 04 00 04 04 00 0b"},
        {"xls width 0", xls.Bytes([&] { xls.SetColumnWidth(4, 0); }), ""},
        {"xls column 256", xls.Bytes([&] { xls.SetColumnWidth(256, 8); }), ""},
        // Two columns (the count is one more) and ten rows: the last cell is column 1, row 9.
        {"wk1 range", wk1.Bytes([&] { wk1.BeginTable(10, 3); }), "06 00 08 00 00 00 00 00 01 00 09 00"},
        {"wq1 range", wq1.Bytes([&] { wq1.BeginTable(10, 3); }), "06 00 08 00 00 00 00 00 01 00 09 00"},
        {"wk1 range of 300 columns", wk1.Bytes([&] { wk1.BeginTable(10, 301); }),
         "06 00 08 00 00 00 00 00 ff 00 09 00"},
        {"wk1 width", wk1.Bytes([&] { wk1.SetColumnWidth(1, 10); }), ""},
        {"wq1 width 10", wq1.Bytes([&] { wq1.SetColumnWidth(1, 10); }), "08 00 03 00 01 00 0c"},
        {"wq1 width 7", wq1.Bytes([&] { wq1.SetColumnWidth(1, 7); }), "08 00 03 00 01 00 07"},
        {"wq1 width 0", wq1.Bytes([&] { wq1.SetColumnWidth(1, 0); }), ""},
        {"wq1 column 256", wq1.Bytes([&] { wq1.SetColumnWidth(256, 7); }), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(c.bytes), c.expected) << c.what;
}

TEST(XlsFontTest, FourFontsPerFileThenIndexZero) {
    Probe<TDBExportToXLS> w;
    const auto font = [](const char* name, int size, unsigned style) {
        TFont f;
        f.Name = name;
        f.Size = size;
        f.Style = style;
        return f;
    };
    EXPECT_EQ(w.AddFont(nullptr), -1);
    // Neighbours differ in style, size or name alone, which shows that each of the three makes a
    // font distinct. The fifth finds the table full and gets -1.
    const TFont fonts[] = {font("Arial", 8, 0), font("Arial", 8, fsBold), font("Arial", 10, 0), font("Courier", 8, 0),
                           font("Times", 8, 0)};
    const int expected[] = {0, 1, 2, 3, -1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.AddFont(&fonts[i]), expected[i]) << i;
    // Asked after the table is full, so a known font has to be found before the limit is applied.
    EXPECT_EQ(w.AddFont(&fonts[1]), 1) << "a known font keeps its index";
    EXPECT_EQ(w.FontIndex(&fonts[4]), -1);

    // Included only after the fonts were added, so AddFont is shown to work without it.
    w.Options.Include(soColorsFonts);
    // Writes the one-letter cell at row 0, column 0 in the chosen font; the attribute bytes are
    // the seventh to ninth after the record head's start at offset 8.
    const auto label = [&](int fontIndex) {
        return Hex(w.Bytes([&] { w.WriteCell(TextCell(ctString, 0, 0, "a", taLeftJustify, &fonts[fontIndex])); }));
    };
    EXPECT_EQ(label(4), "04 00 09 00 00 00 00 00 00 00 01 01 61") << "a font beyond four falls back to index 0";
    // Each font has 21 XF records, seven formats by three alignments, so font 1 starts at 21 (15
    // hex). The next byte holds the font index in its top two bits: 1 shifted by 6 is 40 hex.
    EXPECT_EQ(label(1), "04 00 09 00 00 00 00 00 15 40 01 01 61") << "font index in the top bits, its own XF";
    // Font 3 starts at 3 * 21 = 63. The cell's six bits then hold 3f, the preceding record carries
    // the full index 63, and the font bits are c0.
    EXPECT_EQ(label(3), "44 00 02 00 3f 00 04 00 09 00 00 00 00 00 3f c0 01 01 61")
        << "an XF beyond 62 goes in an XF index record before the cell";
}

TEST(SylkLineTest, LinesOfEachStep) {
    // One writer serves all the steps. Each cell gives a C line with its value and an F line with
    // its alignment, and rows and columns count from 1, so row 4, column 2 is Y5 and X3.
    // 9007199254740993 has no exact double, hence the quotes that keep it as text. A line break,
    // whether CR LF, LF or CR, turns into a single escape sequence; the space after \x1B also ends
    // the hex escape in the literal.
    Probe<TDBExportToSYLK> w;
    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"empty top-left cell", w.Bytes([&] { w.WriteCell(TextCell(ctString, 0, 0, "")); }),
         "C;Y1;X1;K\"\"\r\nF;FG0L\r\n"},
        {"right-aligned number", w.Bytes([&] { w.WriteCell(TextCell(ctInteger, 4, 2, "12", taRightJustify)); }),
         "C;Y5;X3;K12\r\nF;FG0R\r\n"},
        {"number as the shortest text of its double",
         w.Bytes([&] { w.WriteCell(TextCell(ctDouble, 0, 0, "0.30000000000000004")); }),
         "C;Y1;X1;K0.30000000000000004\r\nF;FG0L\r\n"},
        {"whole number beyond 2^53 as text",
         w.Bytes([&] { w.WriteCell(TextCell(ctInteger, 0, 0, "9007199254740993")); }),
         "C;Y1;X1;K\"9007199254740993\"\r\nF;FG0L\r\n"},
        {"unreadable number as text", w.Bytes([&] { w.WriteCell(TextCell(ctDouble, 0, 0, "n/a")); }),
         "C;Y1;X1;K\"n/a\"\r\nF;FG0L\r\n"},
        {"centred", w.Bytes([&] { w.WriteCell(TextCell(ctString, 0, 0, "a", taCenter)); }),
         "C;Y1;X1;K\"a\"\r\nF;FG0C\r\n"},
        {"semicolons doubled, quotes kept", w.Bytes([&] { w.WriteCell(TextCell(ctString, 0, 0, "a;b \"c\";")); }),
         "C;Y1;X1;K\"a;;b \"c\";;\"\r\nF;FG0L\r\n"},
        {"line breaks escaped", w.Bytes([&] { w.WriteCell(TextCell(ctString, 0, 0, "1\r\n2\n3\r4")); }),
         "C;Y1;X1;K\"1\x1B :2\x1B :3\x1B :4\"\r\nF;FG0L\r\n"},
        {"column width", w.Bytes([&] { w.SetColumnWidth(0, 15); }), "F;W1 1 15\r\n"},
        {"bounds", w.Bytes([&] { w.BeginTable(10, 4); }), "B;Y11;X5\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.what;
}

// A dataset of one integer column with the given number of rows.
std::unique_ptr<ListDataSet> Numbers(int rows) {
    auto ds = std::make_unique<ListDataSet>(std::vector<ListDataSet::Column>{{"N", ftInteger}},
                                            [rows](std::int64_t row, std::vector<Value>& values) {
                                                // Rows count from 0, so Numbers(1) delivers row 0
                                                // and reports the end at row 1.
                                                if (row >= rows) return false;
                                                // Keeps the value between 0 and 999, so the cast to
                                                // int holds for any row number.
                                                values = {Value(static_cast<int>(row % 1000))};
                                                return true;
                                            });
    ds->Open();
    return ds;
}

// A factory rather than a writer, because the test needs a fresh one for each header length. The
// message is only the part that follows the fixed error prefix.
struct RowLimitCase {
    const char* name;
    std::function<std::unique_ptr<TDBExportToCellFile>()> make;
    const char* message;
};

class RowLimitTest : public testing::TestWithParam<RowLimitCase> {};

// Records past a sheet's last row go on in further files, but header lines that leave no row for a record
// stop the run rather than lose it.
TEST_P(RowLimitTest, TheRowAfterTheLastStopsTheRun) {
    const RowLimitCase& c = GetParam();
    FormatSettingsGuard guard;
    RecordingUserInterface ui;
    TempFolder dir;
    // The sheet holds 32767 rows. With 32766 header lines the single record takes the last one and
    // the run completes; with 32767 there is no row left for it.
    for (const int headerLines : {32766, 32767}) {
        // The recorder outlives both passes, so messages from the first must not count in the
        // second.
        ui.Messages.clear();
        auto ds = Numbers(1);
        auto w = c.make();
        UseDataSet(*w, *ds);
        w->Header.assign(static_cast<std::size_t>(headerLines), "line");
        w->Options.Include(soShowMessage);
        w->FileName = dir.File("rows" + std::to_string(headerLines));
        w->Execute();
        if (headerLines == 32766) {
            EXPECT_EQ(w->Statistic.Result, erCompleted) << headerLines;
        } else {
            EXPECT_EQ(w->Statistic.Result, erFailed) << headerLines;
            // Stops the test here when the count is wrong, since the next line reads the first
            // element.
            ASSERT_EQ(ui.Messages.size(), 1u);
            EXPECT_EQ(ui.Messages[0].Text, std::string("Error of data export.: ") + c.message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, RowLimitTest,
                         testing::Values(RowLimitCase{"WK1", [] { return std::make_unique<TDBExportToWKS>(); },
                                                      "Lotus 1-2-3 spreadsheet can not contain more than 32767 rows"},
                                         RowLimitCase{"WQ1", [] { return std::make_unique<TDBExportToQuattro>(); },
                                                      "Quattro Pro spreadsheet can not contain more than 32767 rows"}),
                         [](const testing::TestParamInfo<RowLimitCase>& p) { return std::string(p.param.name); });

// An unreadable date throws, whereas an unreadable number or time is written as a label in the XLS
// cases above.
TEST(XlsDateTest, UnreadableDateFailsTheRun) {
    FormatSettingsGuard guard;
    DefaultFormatSettings() = FormatSettings::English();
    Probe<TDBExportToXLS> w;
    EXPECT_THROW(w.Cell(ctDate, "31 Jan"), EConvertError);
}

} // namespace
} // namespace velmar::test

namespace velmar::test {
namespace {

// Taken from the path of this source file, so the expected files must be reachable at that path
// when the tests run.
const std::filesystem::path expectedDir = std::filesystem::path(__FILE__).parent_path() / "expected";

// The name serves both as the test's name and as the folder of its expected file, so two cases can
// share a file name such as out.xls.
struct FileCase {
    const char* name; // the folder of the expected file
    std::function<std::unique_ptr<TDBExportToCellFile>()> make;
    const char* file;
    // Does nothing by default, so the test can call it without asking whether it is set.
    std::function<void(TDBExportToCellFile&)> configure = [](TDBExportToCellFile&) {};
};

class SpreadsheetFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(SpreadsheetFileTest, WritesTheExpectedBytes) {
    const FileCase& c = GetParam();
    FormatSettingsGuard guard;
    DefaultFormatSettings() = FormatSettings::English();
    TempFolder dir;
    // Declared before the writer, so the dataset is destroyed after the writer that uses it.
    auto ds = OpenSampleDataSet();
    auto w = c.make();
    UseDataSet(*w, *ds);
    // The first pair sets the element type and the bare braces after it follow suit. The order
    // fixes the column indexes that configure functions rely on: 0 is ID and 3 is NAME. Widths 10
    // and 11 exercise both outcomes of the XLS width step.
    for (const auto& [name, width] : {std::pair{"ID", 4}, {"AMOUNT", 10}, {"DAY", 11}, {"NAME", 12}}) {
        TSMEColumn& column = w->Columns.Add();
        column.FieldName = name;
        column.Title.Caption = name;
        column.Width = width;
    }
    w->AddTitle = true;
    w->Header = {"Report"};
    w->Footer = {"end"};
    w->FileName = dir.File(c.file);
    // Has to come after the columns are added, because a case may index them, and before Execute.
    c.configure(*w);
    w->Execute();
    // A run that did not complete ends the test here, before its file is compared.
    ASSERT_EQ(w->Statistic.Result, erCompleted);
    EXPECT_EQ(Hex(ReadFile(w->FileName)), Hex(ReadFile(expectedDir / c.name / c.file)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpreadsheetFileTest,
    testing::Values(
        FileCase{"xls_title_header_footer", [] { return std::make_unique<TDBExportToXLS>(); }, "out.xls"},
        FileCase{"xls_fonts_and_blanks", [] { return std::make_unique<TDBExportToXLS>(); }, "out.xls",
                 [](TDBExportToCellFile& w) {
                     w.Options.Include(soColorsFonts);
                     w.Options.Include(soExportBlankValues);
                     // Makes NAME differ from the other columns in font style, so the file needs
                     // more than one font.
                     w.Columns[3].Font.Style = fsBold;
                     w.Columns[0].Alignment = taRightJustify;
                 }},
        FileCase{"wk1_title_header_footer", [] { return std::make_unique<TDBExportToWKS>(); }, "out.wk1"},
        FileCase{"wq1_title_header_footer", [] { return std::make_unique<TDBExportToQuattro>(); }, "out.wq1"},
        FileCase{"sylk_title_header_footer", [] { return std::make_unique<TDBExportToSYLK>(); }, "out.slk"}),
    [](const testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace velmar::test

/*
 * Exports data sets to DBF tables and checks them from two sides: by offsets into the raw bytes,
 * and by having dbfread or LibreOffice read them back. The Python scripts and the C++ helpers that
 * build the expected text share one notation for values, so most read-back tests end in a
 * comparison of two strings, and a change to one side needs the same change to the other. The
 * parametrized tests open a data set, configure an exporter, run it, and then look at its
 * statistics, the table and the files beside it, such as the memo file. The expected text is made
 * by walking the same data set again after the run.
 */
#include "DocumentReadBack.h"
#include "ExportTestData.h"
#include "ReadBack.h"
#include "ReaderRows.h"
#include "export/Bitmap.h"
#include "export/DBExportToDBF.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace velmar::test {
namespace {

// Prints the field names, then each record's values: "-" for none, T/F, integers, floats with 15
// significant digits, ISO dates, and texts and memos as "s:" and their bytes in hex.
constexpr const char* dbfReaderScript = R"(
import sys, datetime
from dbfread import DBF
from dbfread.memo import DB4MemoFile, DB4MemoHeader

# dbfread takes a dBase IV block's length for the text's; the format counts the 8 header bytes in it.
def db4_memo(self, index):
    if index <= 0:
        return None
    self._seek(index * 512)
    header = DB4MemoHeader.read(self.file)
    return self._read(header.length - 8)
DB4MemoFile.__getitem__ = db4_memo

def show(v):
    if v is None: return '-'
    if isinstance(v, bool): return 'T' if v else 'F'
    if isinstance(v, int): return str(v)
    if isinstance(v, float): return '%.15g' % v
    if isinstance(v, datetime.date): return v.isoformat()
    if isinstance(v, bytes): return 's:' + v.hex()
    return 's:' + v.encode('latin-1').hex()

table = DBF(sys.argv[1], encoding='latin-1', char_decode_errors='strict')
print(','.join(table.field_names))
for record in table:
    print(','.join(show(v) for v in record.values()))
)";

// A failing script does not stop the test here. Its output comes back behind a prefix that no
// table starts with, so the comparison fails and shows the Python error.
std::string ReadWithDbfread(const std::string& file) {
    const CommandResult r = RunPython(dbfReaderScript, {file});
    return r.ExitCode == 0 ? r.Output : "dbfread failed: " + r.Output;
}

// Uses the same 15 significant digits as the script's '%.15g', so equal doubles give equal texts
// on both sides.
std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// A character field has a fixed width and is filled up with blanks, so trailing blanks of the
// source cannot be told from padding. They are cut from the expected text, and leading blanks
// stay.
std::string TrimTrailingBlanks(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// A date-time as dbfread shows a date-time field's value.
std::string IsoDateTime(TDateTime value) {
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, z = 0;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, z);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, h, n, s);
    // Python's isoformat prints six digits of microseconds, and none at all when they are zero.
    // 500 milliseconds therefore become ".500000", and a whole second gets no fraction.
    return z == 0 ? text : text + Format(".%.3d000", {z});
}

// What a reader must see of one value in its DBF field. A spreadsheet holds every number as a double
// and every line break in a text as a line feed. A table with a date-time type keeps the time of day.
// A text in the legacy ANSI page, the page of a table's character fields (and of a spreadsheet's labels).
std::string Utf8ToLegacy(const std::string& text) { return Utf8ToCodePage(text, LegacyAnsiCodePage()); }

std::string ExpectedValue(const TField& f, bool spreadsheet, bool dateTimeType = false) {
    // Decided before the switch, because a date-time in a table without such a type is handled
    // there like a date and loses its time of day.
    if (f.DataType() == ftDateTime && dateTimeType) return f.IsNull() ? "-" : IsoDateTime(f.AsDateTime());
    switch (f.DataType()) {
    case ftInteger:
    case ftLargeint:
        if (f.IsNull()) return "-";
        // The detour through double matters for large integers: a spreadsheet shows them rounded
        // to 15 digits, while dbfread returns each digit.
        return spreadsheet ? Number(static_cast<double>(f.AsLargeInt())) : f.AsString();
    case ftFloat:
    case ftCurrency: return f.IsNull() ? "-" : Number(f.AsFloat());
    case ftBoolean: return f.IsNull() ? "-" : f.AsBoolean() ? "T" : "F";
    case ftDate:
    case ftDateTime: {
        if (f.IsNull()) return "-";
        int y = 0, m = 0, d = 0;
        DecodeDate(f.AsDateTime(), y, m, d);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
        return text;
    }
    case ftMemo: {
        // An empty memo gets no block in the memo file, so a reader cannot tell it from a null
        // one, and both are expected as "-".
        if (f.IsNull() || f.AsString().empty()) return "-";
        std::string text = Utf8ToLegacy(f.AsString());
        // Each pass removes the carriage return of the first pair left, turning "a\r\nb" into
        // "a\nb". The search ends because each removal leaves one pair fewer.
        if (spreadsheet)
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
        return "s:" + Hex(text);
    }
    // The hex is doubled on purpose: the table holds a picture as upper-case hex text, and the
    // notation prints that text in hex again. The byte AB is stored as "AB" and shown as 4142.
    case ftGraphic: return f.IsNull() ? "-" : "s:" + Hex(UpperHex(f.AsBytes()));
    // There is no "-" in this branch, since a character field filled with blanks does not say
    // whether the value was null or empty.
    default: return "s:" + Hex(TrimTrailingBlanks(Utf8ToLegacy(f.AsString())));
    }
}

// The field names, then the records. A spreadsheet leaves out binary values, which it cannot show.
std::string ExpectedTable(TDataSet& ds, bool spreadsheet = false, bool dateTimeType = false) {
    std::ostringstream out;
    std::vector<const TField*> fields;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (!spreadsheet || ds.Fields()[i]->DataType() != ftGraphic) fields.push_back(ds.Fields()[i]);
    for (std::size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << fields[i]->FieldName();
    out << "\n";
    // Moves the data set's cursor and leaves it behind the last record, so this must not run while
    // an export is still reading the same data set.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            out << (i ? "," : "") << ExpectedValue(*fields[i], spreadsheet, dateTimeType);
        out << "\n";
    }
    return out.str();
}

// The lowest address holds the least significant byte: 01 02 00 00 gives 513. The cast keeps bytes
// from 0x80 up from being sign-extended, and at() throws on a file that is too short instead of
// reading past its end.
std::uint32_t LE32At(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s.at(at + static_cast<std::size_t>(i)));
    return v;
}
std::uint32_t LE16At(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s.at(at)) | static_cast<unsigned>(static_cast<unsigned char>(s.at(at + 1))) << 8;
}

// One table variant and what its run must leave behind. versionAfter is the exporter's DBFVersion
// once the run is over, which differs from version where memo fields raise a plain variant to its
// memo form, as dBase3 to dBase3Memo.
struct VariantCase {
    const char* name;
    TDBFVersion version;
    TDBFMemoType memoType;
    const char* memoFile;
    unsigned char versionByte;
    TDBFVersion versionAfter;
};

class DBFReadBackTest : public testing::TestWithParam<VariantCase> {};

TEST_P(DBFReadBackTest, DbfreadReadsEveryValueAndMemo) {
    const VariantCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(SampleColumns(), RowsForReaders());
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    w.Options.Include(soUseFieldNameAsCaption);
    w.FileName = dir.File("out.DBF");
    w.DBFVersion = c.version;
    w.DBFMemoType = c.memoType;
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    // Only Visual FoxPro has a date-time type: the other tables lose every time of day but midnight.
    const bool dateTimeType = c.version == VFP3;
    // Predicts the error count from the data: a fractional part of the date-time is a time of day,
    // and each one that the table cannot hold counts once. The extra 1 in the check below is the
    // letter that has no place in the code page.
    int timesLost = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const TDateTime stamp = ds->FieldByName("STAMP")->AsDateTime();
        if (!dateTimeType && stamp != std::trunc(stamp)) ++timesLost;
    }
    EXPECT_EQ(w.Statistic.TotalErrors, 1 + timesLost) << "the Cyrillic letter the legacy ANSI page lacks";
    EXPECT_EQ(w.DBFVersion, c.versionAfter);
    const std::string dbf = ReadFile(w.FileName);
    ASSERT_GT(dbf.size(), 32u);
    EXPECT_EQ(static_cast<unsigned char>(dbf[0]), c.versionByte);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / c.memoFile));
    EXPECT_EQ(ReadWithDbfread(w.FileName), ExpectedTable(*ds, false, dateTimeType));
}

// The memo type decides the file's extension for the dBase and Visual FoxPro tables, but a FoxPro
// table gets an .fpt file even when dmDBT is asked for. The version byte follows the table variant
// and not the memo type.
INSTANTIATE_TEST_SUITE_P(Variants, DBFReadBackTest,
                         testing::Values(VariantCase{"dBase3", dBase3, dmDBT, "out.dbt", 0x83, dBase3Memo},
                                         VariantCase{"dBase3WithFpt", dBase3, dmFPT, "out.fpt", 0x83, dBase3Memo},
                                         VariantCase{"dBase3Memo", dBase3Memo, dmDBT, "out.dbt", 0x83, dBase3Memo},
                                         VariantCase{"FoxPro", FoxPro, dmDBT, "out.fpt", 0xF5, FoxProMemo},
                                         VariantCase{"FoxProMemo", FoxProMemo, dmFPT, "out.fpt", 0xF5, FoxProMemo},
                                         VariantCase{"dBase4", dBase4, dmDBT, "out.dbt", 0x8B, dBase4Memo},
                                         VariantCase{"dBase4WithFpt", dBase4, dmFPT, "out.fpt", 0x8B, dBase4Memo},
                                         VariantCase{"VFP3", VFP3, dmDBT, "out.dbt", 0x30, VFP3},
                                         VariantCase{"VFP3WithFpt", VFP3, dmFPT, "out.fpt", 0x30, VFP3}),
                         [](const testing::TestParamInfo<VariantCase>& param) {
                             return std::string(param.param.name);
                         });

// Small exports whose bytes are checked where the format's rules bite.
struct ByteCase {
    const char* name;
    std::vector<ListDataSet::Column> columns;
    ListDataSet::Rows rows;
    std::function<void(TDBExportToDBF&)> configure;
    std::function<void(const TDBExportToDBF&, const TempFolder&)> check;
};

class DBFBytesTest : public testing::TestWithParam<ByteCase> {};

TEST_P(DBFBytesTest, WritesTheFormatsBytes) {
    const ByteCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(c.columns, c.rows);
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("t.DBF");
    c.configure(w);
    w.Execute();
    // The result code is left to the case, because one of them expects a cancelled run.
    c.check(w, dir);
}

// The names of the field descriptors.
std::vector<std::string> FieldNames(const std::string& dbf) {
    std::vector<std::string> names;
    for (std::size_t at = 32; at + 32 <= dbf.size() && dbf[at] != '\x0D'; at += 32)
        names.push_back(dbf.substr(at, 11).c_str());
    return names;
}

// The bytes of record i (0-based), deletion flag included.
std::string Record(const std::string& dbf, int i) {
    const std::size_t length = LE16At(dbf, 10);
    return dbf.substr(LE16At(dbf, 8) + length * static_cast<std::size_t>(i), length);
}

const ByteCase byteCases[] = {
    {"NamesStayUniqueAfterTheCut",
     {{"A", ftString, 5},
      {"B", ftString, 5},
      {"C", ftString, 5},
      {"D", ftString, 5},
      {"E", ftString, 5},
      {"F", ftString, 5},
      {"G", ftString, 5}},
     {{"a", "b", "c", "d", "e", "f", "g"}},
     [](TDBExportToDBF& w) {
         // Blanks become underscores and names are cut to 10 characters, so the first three all
         // come out as ORDER_DATE. The later two get a digit in place of their last character. A
         // name already ending in a number counts up instead: the second QTY9 becomes QTY10, the
         // second 7 becomes 8.
         const char* captions[] = {"ORDER DATE", "ORDER DATES", "ORDER DATE X", "QTY9", "QTY9", "7", "7"};
         for (int i = 0; i < 7; ++i) {
             TSMEColumn& c = w.Columns.Add();
             c.FieldName = std::string(1, static_cast<char>('A' + i));
             c.Title.Caption = captions[i];
         }
     },
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         EXPECT_EQ(FieldNames(dbf),
                   (std::vector<std::string>{"ORDER_DATE", "ORDER_DAT1", "ORDER_DAT2", "QTY9", "QTY10", "7", "8"}));
         // The header's 32 bytes, seven descriptors of 32 and one end byte: 257.
         EXPECT_EQ(LE16At(dbf, 8), 32u * 8 + 1);
     }},
    {"HeaderOfThreeColumns",
     {{"A", ftInteger}, {"B", ftFloat}, {"C", ftString, 3}},
     {{1, 2.5, "xyz"}},
     [](TDBExportToDBF&) {},
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         // 32 + 3 x 32 + 1 = 129. Within a descriptor the type stands at byte 11, the field's
         // offset in the record at 12, its width at 16 and its decimals at 17.
         EXPECT_EQ(LE16At(dbf, 8), 129u);
         EXPECT_EQ(dbf[32 + 11], 'N');
         // The first field starts at 1, as byte 0 of a record is the deletion flag.
         EXPECT_EQ(LE32At(dbf, 32 + 12), 1u);
         EXPECT_EQ(dbf[64 + 11], 'N');
         EXPECT_EQ(dbf[96 + 11], 'C');
         EXPECT_EQ(LE16At(dbf, 10),
                   1u + static_cast<unsigned char>(dbf[32 + 16]) + static_cast<unsigned char>(dbf[64 + 16]) + 3);
         EXPECT_EQ(LE32At(dbf, 4), 1u);
         // The file ends with the last record, no further byte follows it. Without a memo column
         // there is no memo file either.
         EXPECT_EQ(dbf.size(), 129u + LE16At(dbf, 10));
         EXPECT_FALSE(std::filesystem::exists(ChangeFileExt(w.FileName, ".dbt")));
     }},
    // A character field is as wide as its string field has characters, not one more.
    {"CharacterFieldOfTheStringsSize",
     {{"S", ftString, 60}, {"T", ftString, 1}},
     {{std::string(60, 'x'), "y"}},
     [](TDBExportToDBF&) {},
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         EXPECT_EQ(dbf[32 + 11], 'C');
         // The plain cast is enough for a width this small. Where char is signed, a width above
         // 127 would need the detour through unsigned char that the header case takes.
         EXPECT_EQ(static_cast<int>(dbf[32 + 16]), 60);
         EXPECT_EQ(static_cast<int>(dbf[64 + 16]), 1);
         EXPECT_EQ(Record(dbf, 0), " " + std::string(60, 'x') + "y");
         EXPECT_EQ(w.Statistic.ValuesNotWritten, 0);
     }},
    // A decimal without a declared scale held as its text, because a double would round it, keeps its
    // digits where they fit and is counted where they do not.
    {"UnscaledDecimalsKeepTheirDigits",
     {{"N", ftFMTBcd}},
     {{-12345.678}, {Value("123456789012345678901.25")}, {Value("-1234567890123456789012345.5")}},
     [](TDBExportToDBF&) {},
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         EXPECT_EQ(dbf[32 + 11], 'N');
         // The field is 24 wide. The second value needs exactly that, 21 digits, the point and 2
         // decimals. The third needs 28 characters with its sign and is replaced by asterisks,
         // which makes the one value not written.
         EXPECT_EQ(static_cast<int>(dbf[32 + 16]), 24);
         EXPECT_EQ(Record(dbf, 0), "   -12345.678000000000000");
         EXPECT_EQ(Record(dbf, 1), " 123456789012345678901.25");
         EXPECT_EQ(Record(dbf, 2), " " + std::string(24, '*'));
         EXPECT_EQ(w.Statistic.ValuesNotWritten, 1);
     }},
    {"DefaultWidthsAndDecimals",
     {{"I", ftInteger}, {"F", ftFloat}},
     {{12, 12.5}},
     [](TDBExportToDBF& w) {
         // A width of 10 does not reach the table: the fields come out 11 and 24 wide, the widths
         // for their types. In the case with a comma separator the widths 8 and 6 are taken as
         // given. Precision does apply, as the 2 decimals show.
         UseColumns(w, {{"I", 10}, {"F", 10}});
         w.Columns[1].Precision = 2;
     },
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         EXPECT_EQ(static_cast<int>(dbf[32 + 16]), 11);
         EXPECT_EQ(static_cast<int>(dbf[64 + 16]), 24);
         EXPECT_EQ(static_cast<int>(dbf[64 + 17]), 2);
         EXPECT_EQ(Record(dbf, 0), "          12" + std::string(19, ' ') + "12.50");
     }},
    {"DecimalsWithACommaSeparator",
     {{"F", ftFloat}, {"G", ftFloat}},
     {{12.5, 3.25}},
     [](TDBExportToDBF& w) {
         // The table keeps a decimal point whatever the run's separators are. G has no precision
         // of its own, and its value is written with four decimals, "3.2500", which fills the 6
         // characters.
         UseColumns(w, {{"F", 8}, {"G", 6}});
         w.Columns[0].Precision = 2;
         w.DataFormats.DecimalSeparator = ",";
         w.DataFormats.ThousandSeparator = ".";
     },
     [](const TDBExportToDBF& w, const TempFolder&) { EXPECT_EQ(Record(ReadFile(w.FileName), 0), "    12.503.2500"); }},
    {"NumberTooWideIsMarkedAndCounted",
     {{"I", ftInteger}, {"F", ftFloat}},
     {{12345, 1.5}, {-12, 123456.75}, {Value::Null(), Value::Null()}},
     [](TDBExportToDBF& w) {
         UseColumns(w, {{"I", 3}, {"F", 6}});
         w.Columns[1].Precision = 1;
     },
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         // 12345 does not fit 3 characters and is marked over the field's full width, while -12
         // fits exactly with its sign. 123456.75 is too wide for 6 even without its decimals.
         // Nulls are left blank and are not errors, so the count stays at 2.
         EXPECT_EQ(Record(dbf, 0), " ***   1.5");
         EXPECT_EQ(Record(dbf, 1), " -12******");
         EXPECT_EQ(Record(dbf, 2), "          ");
         EXPECT_EQ(w.Statistic.TotalErrors, 2);
     }},
    {"BooleansDatesAndBlanks",
     {{"B", ftBoolean}, {"D", ftDate}, {"T", ftTime}},
     {{true, Value::FromDateTime(EncodeDate(2024, 2, 9)), Value::FromDateTime(EncodeTime(9, 5, 0, 0))},
      {Value::Null(), Value::Null(), Value::Null()}},
     [](TDBExportToDBF& w) { w.DataFormats.BooleanTrue = "yes"; },
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         // The logical field holds T although the run's text for true is "yes". The check stops
         // before the time, which takes the remaining 11 of the record's 21 characters. A null
         // boolean or date is blank, not F or zeros.
         EXPECT_EQ(Record(dbf, 0).substr(0, 10), " T20240209");
         EXPECT_EQ(Record(dbf, 1), std::string(21, ' '));
     }},
    {"DBase4MemoOfTwoBlocks",
     {{"M", ftMemo}, {"N", ftMemo}},
     {{std::string(600, 'm'), Value::Null()}, {"", "short"}},
     [](TDBExportToDBF& w) { w.DBFVersion = dBase4Memo; },
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         // Block 0 is the memo file's header, so the first memo starts at block 1. Its 600 bytes
         // and the 8-byte block header take 608, more than one block of 512, and so "short" goes
         // to block 3. Null and empty memos keep a blank pointer.
         EXPECT_EQ(Record(dbf, 0), "          1          ");
         EXPECT_EQ(Record(dbf, 1), "                    3");
         const std::string memo = ReadFile(ChangeFileExt(w.FileName, ".dbt"));
         ASSERT_EQ(memo.size(), 4u * 512);
         // The first number is the next free block, 4, which is also the file's size in blocks.
         // The length in a block counts its own 8 header bytes: 608 for 600 characters, 13 for
         // "short".
         EXPECT_EQ(LE32At(memo, 0), 4u);
         EXPECT_EQ(LE16At(memo, 20), 512u);
         EXPECT_EQ(memo.substr(512, 4), std::string("\xFF\xFF\x08\x00", 4));
         EXPECT_EQ(LE32At(memo, 516), 608u);
         EXPECT_EQ(memo.substr(520, 600), std::string(600, 'm'));
         // The first memo ends at 512 + 608 = 1120, and zeros fill the 416 bytes up to block 3 at
         // 1536.
         EXPECT_EQ(memo.substr(1120, 416), std::string(416, '\0'));
         EXPECT_EQ(LE32At(memo, 1536 + 4), 13u);
     }},
    {"FoxProMemoBlocksAreBigEndian",
     {{"M", ftMemo}},
     {{"abc"}},
     [](TDBExportToDBF& w) { w.DBFVersion = FoxPro; },
     [](const TDBExportToDBF& w, const TempFolder&) {
         EXPECT_EQ(w.DBFVersion, FoxProMemo);
         const std::string memo = ReadFile(ChangeFileExt(w.FileName, ".fpt"));
         ASSERT_EQ(memo.size(), 1024u);
         // The header gives the next free block, 2, and the block size, 0x0200 = 512, high byte
         // first. The explicit length is needed because the literal contains zero bytes.
         EXPECT_EQ(memo.substr(0, 8), std::string("\0\0\0\x02\0\0\x02\0", 8));
         // Here the length, 3, does not count the block's 8 header bytes, unlike in the dBase IV
         // file. The literal is split before "abc" because a hexadecimal escape takes as many hex
         // digits as follow, and would swallow those letters.
         EXPECT_EQ(memo.substr(512, 11), std::string("\0\0\0\x01\0\0\0\x03"
                                                     "abc",
                                                     11));
     }},
    {"DBase3MemoEndsWithTwoMarks",
     {{"M", ftMemo}},
     {{std::string(511, 'x')}},
     [](TDBExportToDBF&) {},
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string memo = ReadFile(ChangeFileExt(w.FileName, ".dbt"));
         // 511 characters leave room for one of the two end marks in block 1, and the second falls
         // into block 2. With the header that makes three blocks, so an error in counting the
         // marks would show in the size.
         ASSERT_EQ(memo.size(), 3u * 512);
         EXPECT_EQ(LE32At(memo, 0), 3u);
         EXPECT_EQ(memo[16], '\x83');
         EXPECT_EQ(memo.substr(512 + 511, 2), "\x1A\x1A");
     }},
    {"VisualFoxProDateTimeIsJulianDayAndMilliseconds",
     {{"S", ftDateTime}},
     {{Value::FromDateTime(EncodeDate(2000, 1, 1) + EncodeTime(12, 0, 0, 500))},
      {Value::FromDateTime(EncodeDate(1899, 12, 29) - EncodeTime(6, 0, 0, 0))},
      {Value::Null()}},
     [](TDBExportToDBF& w) { w.DBFVersion = VFP3; },
     [](const TDBExportToDBF& w, const TempFolder&) {
         const std::string dbf = ReadFile(w.FileName);
         EXPECT_EQ(dbf[32 + 11], 'T');
         EXPECT_EQ(static_cast<int>(dbf[32 + 16]), 8);
         // The value is two 32-bit numbers behind the deletion flag: the day number at 1 and the
         // milliseconds since midnight at 5. Noon and half a second give 43200500.
         EXPECT_EQ(LE32At(Record(dbf, 0), 1), 2451545u);
         EXPECT_EQ(LE32At(Record(dbf, 0), 5), 12u * 3600 * 1000 + 500);
         // Before the zero day 1899-12-30 a date-time's fraction still counts forward from
         // midnight, so -1.25 means 06:00 on 1899-12-29. The day must be 2415018, one less than
         // the zero day's, and the time 6 hours, not 18.
         EXPECT_EQ(LE32At(Record(dbf, 1), 1), 2415018u);
         EXPECT_EQ(LE32At(Record(dbf, 1), 5), 6u * 3600 * 1000);
         // A null date-time is eight zero bytes, not the blanks that null numbers and dates get.
         EXPECT_EQ(Record(dbf, 2), " " + std::string(8, '\0'));
         EXPECT_EQ(w.Statistic.TotalErrors, 0);
     }},
    {"CancelKeepsTheCountTrue",
     {{"I", ftInteger}},
     {{1}, {2}, {3}, {4}},
     [](TDBExportToDBF& w) {
         // The counter is captured by value and lives in the mutable lambda, so it outlasts
         // configure. Abort is set after the second record is written, and that record must stay
         // in the table.
         int records = 0;
         w.OnAfterRecord = [records](TDBExportBaseComponent&, bool& abort) mutable { abort = ++records == 2; };
     },
     [](const TDBExportToDBF& w, const TempFolder&) {
         EXPECT_EQ(w.Statistic.Result, erCanceled);
         const std::string dbf = ReadFile(w.FileName);
         // The header's count must match the records present even though the run stopped early,
         // otherwise a reader would look for records past the end of the file.
         EXPECT_EQ(LE32At(dbf, 4), 2u);
         EXPECT_EQ(dbf.size(), LE16At(dbf, 8) + 2u * LE16At(dbf, 10));
         EXPECT_EQ(ReadWithDbfread(w.FileName), "I\n1\n2\n");
     }},
    {"SkippedRecordsAreNotCounted",
     {{"I", ftInteger}},
     {{1}, {2}, {3}, {4}, {5}},
     [](TDBExportToDBF& w) {
         int seen = 0;
         // Accepts the records seen as number 0, 2 and 4, that is the values 1, 3 and 5. The
         // header must count those 3 and not the 5 records read.
         w.OnBeforeRecord = [seen](TDBExportBaseComponent&, bool& accept) mutable { accept = seen++ % 2 == 0; };
     },
     [](const TDBExportToDBF& w, const TempFolder&) {
         EXPECT_EQ(LE32At(ReadFile(w.FileName), 4), 3u);
         EXPECT_EQ(ReadWithDbfread(w.FileName), "I\n1\n3\n5\n");
     }},
    {"SplitRunGivesEveryPartItsMemoFile",
     {{"I", ftInteger}, {"M", ftMemo}},
     {{1, "one"}, {2, Value::Null()}, {3, "three"}, {4, "four"}, {5, "five"}},
     [](TDBExportToDBF& w) { w.RowsPerFile = 2; },
     [](const TDBExportToDBF& w, const TempFolder& dir) {
         EXPECT_EQ(w.Statistic.Result, erCompleted);
         // Five records at two a part give parts of 2, 2 and 1. Reading each part back with its
         // memos shows that its block pointers fit the memo file of the same name: 6f6e65 is
         // "one", and the null memo stays "-".
         EXPECT_EQ(ReadWithDbfread(dir.File("t.DBF")), "I,M\n1,s:6f6e65\n2,-\n");
         EXPECT_EQ(ReadWithDbfread(dir.File("t001.DBF")), "I,M\n3,s:7468726565\n4,s:666f7572\n");
         EXPECT_EQ(ReadWithDbfread(dir.File("t002.DBF")), "I,M\n5,s:66697665\n");
         EXPECT_TRUE(std::filesystem::exists(dir.File("t001.dbt")));
         EXPECT_TRUE(std::filesystem::exists(dir.File("t002.dbt")));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DBFBytesTest, testing::ValuesIn(byteCases),
                         [](const testing::TestParamInfo<ByteCase>& param) { return std::string(param.param.name); });

// A text OnGetCellParams gives a field's cell: the field, the text the run made and the text to write.
struct CellEdit {
    const char* field;
    const char* before;
    const char* after;
};

struct TypedValueCase {
    const char* name;
    const char* decimalSeparator;
    // Applied in order to the same text, so a later edit also sees the result of an earlier one.
    // "before" has to be spelled as the run formats the value, with the run's separators.
    std::vector<CellEdit> edits;
    const char* expected; // as dbfread reads it
};

class DBFTypedValueTest : public testing::TestWithParam<TypedValueCase> {};

// The run's separators are in every text while the process's settings keep a decimal point: a value the
// event leaves alone is written as itself, a text it edits is read with the run's separators.
TEST_P(DBFTypedValueTest, DbfreadReadsTheValuesAndTheEditedTexts) {
    const TypedValueCase& c = GetParam();
    FormatSettingsGuard guard;
    // Fixes the process's settings to a decimal point, so the cases with a comma prove that edited
    // texts are read with the run's settings and not with these.
    DefaultFormatSettings() = FormatSettings::English();
    TempFolder dir;
    auto ds = OpenDataSet(
        {{"I", ftInteger}, {"F", ftFloat}, {"G", ftFloat}, {"D", ftDate}, {"B", ftBoolean}, {"S", ftString, 6}},
        {{1, 1234.75, 3.25, Value::FromDateTime(EncodeDate(2024, 1, 31)), true, "one"},
         {2, 2.5, -0.5, Value::FromDateTime(EncodeDate(2024, 2, 9)), false, "two"},
         {3, -0.5, 10.0, Value::Null(), true, "three"}});
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    UseColumns(w, {{"I", 4}, {"F", 10}, {"G", 8}, {"D", 10}, {"B", 1}, {"S", 6}});
    w.Columns[1].Precision = 2;
    w.Options.Include(soUseFieldNameAsCaption);
    w.DataFormats.DecimalSeparator = c.decimalSeparator;
    // Keeps the two separators different: a decimal comma goes with a point for thousands, and the
    // other way round.
    w.DataFormats.ThousandSeparator = c.decimalSeparator == std::string(",") ? "." : ",";
    w.DataFormats.BooleanTrue = "yes";
    w.OnGetCellParams = [&c](TDBExportBaseComponent&, TField* field, std::string& text, TFont&, TAlignment&, TColor&,
                             TCellType&) {
        for (const CellEdit& e : c.edits)
            if (field && field->FieldName() == e.field && text == e.before) text = e.after;
    };
    w.FileName = dir.File("typed.DBF");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(w.Statistic.TotalErrors, 0);
    EXPECT_EQ(ReadWithDbfread(w.FileName), c.expected);
}

// Edited dates are read month first, so 2/29/2024 gives 2024-02-29. The null date reaches the
// event as an empty text, and an edit can fill it: "" becomes 2000-01-02. "yes" is the run's text
// for true and turns the field to T.
INSTANTIATE_TEST_SUITE_P(
    Cases, DBFTypedValueTest,
    testing::Values(TypedValueCase{"ValuesWithADecimalComma",
                                   ",",
                                   {},
                                   "I,F,G,D,B,S\n"
                                   "1,1234.75,3.25,2024-01-31,T,s:6f6e65\n"
                                   "2,2.5,-0.5,2024-02-09,F,s:74776f\n"
                                   "3,-0.5,10,-,T,s:7468726565\n"},
                    TypedValueCase{"EditedTextsWithADecimalComma",
                                   ",",
                                   {{"I", "3", "30"},
                                    {"F", "2,5", "7,25"},
                                    {"G", "-0,5", "-1,5"},
                                    {"D", "2/9/2024", "2/29/2024"},
                                    {"D", "", "1/2/2000"},
                                    {"B", "False", "yes"},
                                    {"S", "two", "zwei"}},
                                   "I,F,G,D,B,S\n"
                                   "1,1234.75,3.25,2024-01-31,T,s:6f6e65\n"
                                   "2,7.25,-1.5,2024-02-29,T,s:7a776569\n"
                                   "30,-0.5,10,2000-01-02,T,s:7468726565\n"},
                    TypedValueCase{"EditedTextsWithADecimalPoint",
                                   ".",
                                   {{"F", "2.5", "7.25"}, {"G", "-0.5", "-1.5"}, {"B", "False", "yes"}},
                                   "I,F,G,D,B,S\n"
                                   "1,1234.75,3.25,2024-01-31,T,s:6f6e65\n"
                                   "2,7.25,-1.5,2024-02-09,T,s:74776f\n"
                                   "3,-0.5,10,-,T,s:7468726565\n"}),
    [](const testing::TestParamInfo<TypedValueCase>& param) { return std::string(param.param.name); });

TEST(DBFWriterTest, AssignTakesTheVariantButNoTitle) {
    TDBExportToDBF source;
    source.DBFVersion = FoxPro;
    source.DBFMemoType = dmFPT;
    source.AddTitle = true;
    source.Separator = ";";
    TDBExportToDBF copy;
    copy.Assign(source);
    EXPECT_EQ(copy.DBFVersion, FoxPro);
    EXPECT_EQ(copy.DBFMemoType, dmFPT);
    // The source has AddTitle on, so false here shows that Assign leaves it out. The separator in
    // the next check shows that a general setting does pass.
    EXPECT_FALSE(copy.AddTitle);
    EXPECT_EQ(copy.Separator, ";");
}

TEST(DBFWriterTest, MoreColumnsThanFieldsAreRefusedBeforeAnyFile) {
    TempFolder dir;
    std::vector<ListDataSet::Column> columns;
    for (int i = 0; i < 300; ++i) columns.push_back({"C" + std::to_string(i), ftString, 1});
    // The data set has no records, so the refusal has to come from the number of columns alone.
    auto ds = OpenDataSet(columns, {});
    RecordingUserInterface ui;
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    w.Options.Include(soShowMessage);
    w.FileName = dir.File("t.DBF");
    w.Execute();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_NE(ui.Messages[0].Text.find("A DBF table holds at most 255 fields; this export has 300 columns."),
              std::string::npos);
    EXPECT_EQ(w.Statistic.Result, erFailed);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(DBFWriterTest, ValuesThatDoNotFitAreCountedAndTheEndMessageSaysSo) {
    TempFolder dir;
    auto ds = OpenDataSet({{"I", ftInteger}}, {{12345}, {7}, {-100}});
    RecordingUserInterface ui;
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    UseColumns(w, {{"I", 3}});
    w.AnimatedStatus = false;
    w.Options.Include(soShowMessage);
    w.FileName = dir.File("t.DBF");
    w.Execute();
    EXPECT_EQ(w.Statistic.Result, erCompleted);
    // In 3 characters 12345 and -100, which needs 4 with its sign, do not fit, and 7 does. The run
    // still completes, and the count reaches ERRCOUNT and the closing message.
    EXPECT_EQ(w.Statistic.ValuesNotWritten, 2);
    EXPECT_EQ(w.GetSystemVariable("ERRCOUNT").AsInteger(), 2);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "The " + w.FileName + " file was generated, but 2 values could not be written.");
    w.Execute();
    EXPECT_EQ(w.Statistic.ValuesNotWritten, 2) << "each run counts its own";
}

// A text no conversion takes into its field fails the run with a message naming its column and row. A failed
// run leaves no file, but a stream of the caller's keeps what was written: the record an error cut short is
// completed and marked deleted, so the table stays readable and its count true.
TEST(DBFWriterTest, ErrorInARecordLeavesItDeletedInACallersStream) {
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet({{"I", ftInteger}, {"F", ftFloat}}, {{1, 1.5}, {2, 2.5}, {3, 3.5}});
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    UseColumns(w, {{"I", 0}, {"F", 0}});
    w.Columns[1].Precision = 1;
    w.OnGetCellParams = [](TDBExportBaseComponent&, TField* field, std::string& text, TFont&, TAlignment&, TColor&,
                           TCellType&) {
        if (field && field->FieldName() == "F" && text == "3.5") text = "three";
    };
    TSMEStringStream stream;
    // The error says where it is.
    try {
        w.ExportRecords(&stream);
        ADD_FAILURE() << "the run went on past a text its field cannot take";
    } catch (const EConvertError& e) {
        // rfind with position 0 tests whether the message starts with this text. What follows is
        // the conversion's own wording and is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Column F, row 3: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(w.Statistic.Result, erFailed);
    const std::string& dbf = stream.DataString();
    // The header counts the damaged record too, and the size is that of three whole records.
    // dbfread passes over records flagged with an asterisk, so two come back.
    EXPECT_EQ(LE32At(dbf, 4), 3u);
    EXPECT_EQ(dbf.size(), LE16At(dbf, 8) + 3u * LE16At(dbf, 10));
    EXPECT_EQ(Record(dbf, 2)[0], '*');
    const std::string file = dir.File("t.DBF");
    WriteFileBytes(file, dbf);
    EXPECT_EQ(ReadWithDbfread(file), "I,F\n1,1.5\n2,2.5\n");
}

// Prints the field names, then each record's numbers and dates exactly: whole numbers as "i:" and their
// digits, other numbers as "x:" and their decimal digits, or "f:" and the double's hexadecimal form where
// the field holds an exponent, "*" for an overflow mark; dates and date-times in ISO form.
constexpr const char* exactDbfReaderScript = R"(
import sys, datetime
from decimal import Decimal
from dbfread import DBF, FieldParser

class ExactNumbers(FieldParser):
    def parseN(self, field, data):
        text = data.strip().decode('ascii')
        if text == '': return None
        if set(text) == {'*'}: return '*'
        if '.' not in text and 'e' not in text.lower(): return 'i:' + str(int(text))
        if 'e' in text.lower(): return 'f:' + float(text).hex()
        return 'x:' + format(Decimal(text).normalize(), 'f')

def show(v):
    if v is None: return '-'
    if isinstance(v, str): return v
    return v.isoformat()

table = DBF(sys.argv[1], encoding='latin-1', parserclass=ExactNumbers)
print(','.join(table.field_names))
for record in table:
    print(','.join(show(v) for v in record.values()))
)";

// A number of the adversarial dataset as the exact reader prints it.
std::string ExactNumber(const TField& f) {
    if (f.IsNull()) return "-";
    // Goes by the type of the value held, not by the field's declared type, because a column of
    // one type can hold its numbers in different forms.
    switch (f.Value().Type()) {
    case VarType::Integer:
    case VarType::LargeInt: return "i:" + std::to_string(f.AsLargeInt());
    case VarType::Currency: {
        // A settings object of its own, so the text has a decimal point whatever the process's
        // settings are at that moment.
        FormatSettings point;
        point.DecimalSeparator = ".";
        return "x:" + CurrToStr(f.Value().AsCurrency(), point);
    }
    default: {
        const double v = f.AsFloat();
        // Infinities and NaN cannot be written as digits; the field is filled with asterisks, and
        // the script reports those as "*".
        if (!std::isfinite(v)) return "*";
        const std::string shortest = ExactFloatText(v);
        // The same test as in the script's parseN: a text with an exponent is compared by the
        // double's hexadecimal form, which is exact, and the others by their decimal digits.
        if (shortest.find('e') == std::string::npos) return "x:" + shortest;
        char hex[64];
        std::snprintf(hex, sizeof hex, "%a", v);
        return std::string("f:") + hex;
    }
    }
}

struct ExactCase {
    const char* name;
    TDBFVersion version;
    // 7 for dBase3 and FoxPro but 3 for VFP3: the difference of four is the times of day that only
    // the date-time type keeps.
    int valuesNotWritten;
};

class DBFExactReadBackTest : public testing::TestWithParam<ExactCase> {};

// Every value of every numeric type is read back as itself: no width too narrow for the type, no
// fraction dropped, no double rounded to 15 digits. Infinities have no place in a numeric field and are
// counted with the times of day a date field cannot keep and the Greek letters of the name column.
TEST_P(DBFExactReadBackTest, DbfreadReadsEveryNumberAndDateExactly) {
    const ExactCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenAdversarialDataSet();
    // Hidden fields are not exported. This has to happen before the run, and the names and values
    // expected below cover just the nine fields that remain.
    for (const char* hidden : {"CLOCK", "TEXT", "LONG", "BIN"}) ds->FieldByName(hidden)->SetVisible(false);
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    w.Options.Include(soUseFieldNameAsCaption);
    w.DBFVersion = c.version;
    w.FileName = dir.File("exact.DBF");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(w.Statistic.ValuesNotWritten, c.valuesNotWritten);

    std::ostringstream expected;
    // The last name is what the writer makes of AdversarialColumnName: ten characters, the most a
    // field name can have.
    expected << "ID,SMALL,BIG,REAL,NUM,MONEY,STAMP,DAY,Prix__unit\n";
    for (ds->First(); !ds->Eof(); ds->Next()) {
        for (const char* number : {"ID", "SMALL", "BIG", "REAL", "NUM", "MONEY"})
            expected << ExactNumber(*ds->FieldByName(number)) << ",";
        expected << ExpectedValue(*ds->FieldByName("STAMP"), false, c.version == VFP3) << ","
                 << ExpectedValue(*ds->FieldByName("DAY"), false) << ","
                 << TrimTrailingBlanks(Utf8ToLegacy(ds->FieldByName(AdversarialColumnName)->AsString())) << "\n";
    }
    const CommandResult read = RunPython(exactDbfReaderScript, {w.FileName});
    EXPECT_EQ(read.Output, expected.str());
}

INSTANTIATE_TEST_SUITE_P(Variants, DBFExactReadBackTest,
                         testing::Values(ExactCase{"dBase3", dBase3, 7}, ExactCase{"FoxPro", FoxPro, 7},
                                         ExactCase{"VFP3", VFP3, 3}),
                         [](const testing::TestParamInfo<ExactCase>& param) { return std::string(param.param.name); });

// Memo values go to a file beside the table, which a stream of the caller's does not have: the run fails
// with a message saying so rather than dropping them.
TEST(DBFWriterTest, MemosWithoutAFileNameFailTheRun) {
    TempFolder dir;
    auto ds = OpenDataSet({{"I", ftInteger}, {"M", ftMemo}}, {{1, "kept nowhere"}});
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    // A file name is set, but the run goes to a stream, so it must still fail, and it must not
    // leave a memo file under that name.
    w.FileName = dir.File("t.DBF");
    TSMEStringStream stream;
    try {
        w.ExportRecords(&stream);
        ADD_FAILURE() << "the run went through";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "A DBF table with memo fields needs a file name: its memo values are written to a "
                               "memo file beside the table.");
    }
    EXPECT_EQ(w.Statistic.Result, erFailed);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Found from this source file's own path, so the folder the tests are started in does not matter
// as long as the source tree is still there.
const std::filesystem::path expectedDir = std::filesystem::path(__FILE__).parent_path() / "expected";

struct ExpectedFileCase {
    const char* name; // folder below expected/
    TDBFVersion version;
    TDBFMemoType memoType;
    std::vector<std::string> files;
};

class DBFExpectedFileTest : public testing::TestWithParam<ExpectedFileCase> {};

// The files of the sample rows byte for byte, but for the export date in the table's header.
TEST_P(DBFExpectedFileTest, MatchesTheExpectedFiles) {
    const ExpectedFileCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToDBF w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("out.DBF");
    w.DBFVersion = c.version;
    w.DBFMemoType = c.memoType;
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    for (const std::string& file : c.files) {
        std::string bytes = ReadFile(dir.Path() / file);
        // Bytes 1 to 3 of the table hold the export's date. They are set to zero before the
        // comparison, so the expected tables must have zeros there too.
        if (file == "out.DBF" && bytes.size() > 4) bytes.replace(1, 3, 3, '\0');
        // Compared as hex, so that a difference in binary data can be read in the failure message.
        EXPECT_EQ(Hex(bytes), Hex(ReadFile(expectedDir / c.name / file))) << c.name << "/" << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DBFExpectedFileTest,
                         testing::Values(ExpectedFileCase{"dbf_dbase3", dBase3, dmDBT, {"out.DBF", "out.dbt"}},
                                         ExpectedFileCase{"dbf_dbase4", dBase4, dmDBT, {"out.DBF", "out.dbt"}},
                                         ExpectedFileCase{"dbf_foxpro", FoxPro, dmDBT, {"out.DBF", "out.fpt"}}),
                         [](const testing::TestParamInfo<ExpectedFileCase>& param) {
                             return std::string(param.param.name);
                         });

// Prints each record's NAME as UTF-8, decoded as dbfread decodes it: from the code page the header's
// language driver id names, or from the one given.
constexpr const char* dbfTextScript = R"(
import sys
from dbfread import DBF
table = DBF(sys.argv[1], encoding=sys.argv[2] or None, char_decode_errors='strict')
for record in table:
    sys.stdout.buffer.write(record['NAME'].rstrip().encode('utf-8') + b'\n')
)";

// A table whose texts are in the given code page rather than the process's.
class DBFInCodePage : public TDBExportToDBF {
public:
    explicit DBFInCodePage(int codePage) : codePage_(codePage) {}

protected:
    // With 0 the base class decides. In the first two cases CharacterSet then makes the difference
    // between the driver ids 0x57 and 0x01.
    int CharacterSetCodePage() const override { return codePage_ ? codePage_ : TDBExportToDBF::CharacterSetCodePage(); }

private:
    int codePage_;
};

struct CodePageCase {
    const char* name;
    int codePage; // 0 for the run's own
    TCharacterSet characterSet;
    const char* text;
    // 0 means that the page has no id, and the test then expects the .cpg file. Such a case must
    // give its code page explicitly, because the file's content is compared with that number.
    unsigned char languageDriver;
};

class DBFCodePageTest : public testing::TestWithParam<CodePageCase> {};

// The header names the code page of the texts by its language driver id, from which a reader decodes them
// without being told; a page without an id is named by a .cpg file beside the table.
TEST_P(DBFCodePageTest, ReaderDecodesTheTextsFromTheTable) {
    const CodePageCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet({{"NAME", ftString, 20}}, {{c.text}, {"plain"}});
    DBFInCodePage w(c.codePage);
    UseDataSet(w, *ds);
    w.FileName = dir.File("t.dbf");
    w.CharacterSet = c.characterSet;
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    EXPECT_EQ(w.Statistic.ValuesNotWritten, 0);
    const std::string dbf = ReadFile(w.FileName);
    ASSERT_GT(dbf.size(), 32u);
    // Byte 29 of the header holds the language driver id.
    EXPECT_EQ(static_cast<unsigned char>(dbf[29]), c.languageDriver);
    const std::string cpg = dir.File("t.cpg");
    std::string encoding;
    if (c.languageDriver == 0) {
        ASSERT_TRUE(std::filesystem::exists(cpg));
        EXPECT_EQ(ReadFile(cpg), std::to_string(c.codePage));
        // The list of written files names the .cpg file after the table, so a caller who moves or
        // deletes the export's files can find it.
        EXPECT_EQ(w.WrittenFiles(), (std::vector<std::string>{w.FileName, cpg}));
        encoding = "cp" + ReadFile(cpg);
    } else {
        EXPECT_FALSE(std::filesystem::exists(cpg));
    }
    // With an id in the header, encoding is empty and the script passes None, which makes dbfread
    // choose the page from the header. Without one it gets the name built from the .cpg file, such
    // as cp1257.
    const CommandResult read = RunPython(dbfTextScript, {w.FileName, encoding});
    EXPECT_EQ(read.Output, std::string(c.text) + "\nplain\n");
}

// The texts are given as UTF-8 bytes, and each must be expressible in its page, since the test
// allows no value that could not be written.
INSTANTIATE_TEST_SUITE_P(
    Pages, DBFCodePageTest,
    testing::Values(CodePageCase{"TheRunsOwnPage", 0, csANSI_WINDOWS, "\xC3\x89milie Z\xC3\xBCrich", 0x57},
                    CodePageCase{"TheRunsOemPage", 0, csASCII_MSDOS, "\xC3\x89milie Z\xC3\xBCrich", 0x01},
                    CodePageCase{"CentralEuropean", 1250, csANSI_WINDOWS, "\xC5\x81ucja \xC5\xBB\xC3\xB3\xC5\x82w",
                                 0xC8},
                    CodePageCase{"Cyrillic", 1251, csANSI_WINDOWS,
                                 "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9", 0xC9},
                    CodePageCase{"Greek", 1253, csANSI_WINDOWS, "\xCE\x96\xCF\x89\xCE\xAE", 0xCB},
                    CodePageCase{"Turkish", 1254, csANSI_WINDOWS, "\xC5\x9E\xC3\xBCkr\xC3\xBC", 0xCA},
                    CodePageCase{"Hebrew", 1255, csANSI_WINDOWS, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 0x7D},
                    CodePageCase{"Arabic", 1256, csANSI_WINDOWS, "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", 0x7E},
                    CodePageCase{"Japanese", 932, csANSI_WINDOWS, "\xE7\x94\xB0\xE4\xB8\xAD", 0x7B},
                    CodePageCase{"BalticWithoutAnId", 1257, csANSI_WINDOWS, "\xC4\x84\xC5\xBEuolas", 0}),
    [](const testing::TestParamInfo<CodePageCase>& param) { return std::string(param.param.name); });

// Prints a spreadsheet's CSV of a DBF table in the notation of the dbfread script, leaving out the
// picture column: numbers with 15 significant digits, T/F, ISO dates, texts in hex.
constexpr const char* calcCsvScript = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f))
types = [name.split(',')[1] for name in rows[0]]
keep = [i for i, name in enumerate(rows[0]) if not name.startswith('PICTURE,')]
print(','.join(rows[0][i].split(',')[0] for i in keep))
def show(kind, cell):
    if kind == 'C': return 's:' + cell.encode('cp1252').hex()
    if cell == '': return '-'
    if kind == 'N': return '%.15g' % float(cell)
    if kind == 'L': return {'TRUE': 'T', 'FALSE': 'F'}[cell]
    if kind == 'D':
        m, d, y = cell.split('/')
        return '%s-%s-%s' % (y, m, d)
    return 's:' + cell.encode('cp1252').hex()
for row in rows[1:]:
    print(','.join(show(types[i], row[i]) for i in keep))
)";

// LibreOffice opens the tables of the dBase III, dBase IV and FoxPro variants with their memo files.
TEST(DBFCalcReadBackTest, LibreOfficeReadsEveryTextAndNumber) {
    if (!HaveLibreOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenDataSet(SampleColumns(), RowsForReaders());
    const std::pair<const char*, TDBFVersion> variants[] = {{"d3", dBase3}, {"d4", dBase4}, {"fox", FoxPro}};
    std::string files;
    for (const auto& [name, version] : variants) {
        // A new exporter for each variant, because a run with memo fields changes DBFVersion and
        // would carry that into the next one.
        TDBExportToDBF w;
        UseDataSet(w, *ds);
        w.Options.Include(soUseFieldNameAsCaption);
        w.FileName = dir.File(std::string(name) + ".DBF");
        w.DBFVersion = version;
        w.Execute();
        ASSERT_EQ(w.Statistic.Result, erCompleted);
        files += " " + ShellQuote(w.FileName);
    }
    // The converter writes its .csv files to the current folder, hence the cd. In the filter
    // options 44 and 34 are the codes of the comma and the double quote, and 76 stands for UTF-8,
    // the encoding in which the script opens the result.
    const CommandResult converted =
        RunCommand("cd " + ShellQuote(dir.Path().string()) + " && " + OfficeCommand(dir.Path().string()) +
                   " --infilter=dBase:ANSI --convert-to 'csv:Text - txt - csv "
                   "(StarCalc):44,34,76,1,,0,false,true,false,false'" +
                   files);
    ASSERT_EQ(converted.ExitCode, 0) << converted.Output;
    // One expected text serves all three variants, as the spreadsheet shows the same values for
    // each. Pictures are left out here and by the script, which drops the PICTURE column.
    const std::string expected = ExpectedTable(*ds, true);
    for (const auto& [name, version] : variants) {
        const CommandResult read = RunPython(calcCsvScript, {dir.File(std::string(name) + ".csv")});
        EXPECT_EQ(read.ExitCode, 0) << read.Output;
        EXPECT_EQ(read.Output, expected) << name;
    }
}

} // namespace
} // namespace velmar::test

/*
 * Round-trip test of each listed column type: a case table supplies a value and the text that two
 * independent readers should show for it. The fixture builds the case list for the format under
 * test and writes every case to a table of its own in a new database, which is closed before any
 * external program opens it. Each test then builds the same list again and matches case i with
 * table "T<i>", so the list must come out in the same order on every call. A column type used in a
 * case also needs its row in kTypeNames.
 */
#include "AccessReadBack.h"
#include "export/db/jet/JetDatabase.h"
#include "rtl/DateTime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

using test::JsonString;

// A value of one column type written to a file and what each reader shows for it.
struct TTypeCase {
    // Appears only in the failure trace, to tell which case a failed check belongs to.
    std::string Label;
    TJetColumn Column;
    Value Input;
    // The cell mdb-export prints for the value, or kNotShown, which skips the comparison of rows
    // but not that of the schema.
    std::string MdbTools;
    std::string MdbReader; // the value's JSON
};

// In the cases below size is given for Text and Binary and precision and scale for Decimal; the
// other types leave all three at 0. The name "V" is fixed because both tests look for it in the
// readers' output.
TJetColumn Column(TJetType type, int size = 0, int precision = 0, int scale = 0) {
    TJetColumn column;
    column.Name = "V";
    column.Type = type;
    column.Size = size;
    column.Precision = precision;
    column.Scale = scale;
    return column;
}

Value Bytes(const std::string& bytes) { return Value::FromBytes(bytes); }
Value Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    // The day number counts from 1899-12-30 and is negative before it, while the time of day is a
    // fraction that grows away from zero on both sides. The time is therefore subtracted for a
    // negative day: day -2 at 06:00 is -2.25, and 1899-12-31 06:00 is 1.25. Adding it to a
    // negative day would give -1.75, which reads as day -1 at 18:00.
    return Value::FromDateTime(EncodeDate(y, m, d) + (EncodeDate(y, m, d) < 0 ? -1 : 1) * EncodeTime(hh, mm, ss, 0));
}
std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}
std::string PatternBytes(std::size_t size) {
    std::string out;
    // 7 has no common factor with 256, so any 256 bytes in a row hold every byte value once, zero
    // included. Byte 37 is 259 % 256 = 3. A lost, repeated or shifted stretch shows up unless it
    // is a multiple of 256 bytes.
    for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<char>(i * 7 % 256));
    return out;
}
std::string UpperHex(const std::string& bytes) {
    std::string hex = test::Hex(bytes);
    // The cast to unsigned char keeps the argument within the range std::toupper accepts. The
    // readers differ in case: mdb-export is expected to give upper-case hex, read_mdb.js
    // lower-case.
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

// What MDB Tools cannot show: it prints a zero-length value as NULL, binary columns as C strings, no date
// before 1899-12-30 and no character outside the Basic Multilingual Plane.
const std::string kNotShown = "(not shown by MDB Tools)";

// The cases that both file formats can hold. They avoid Decimal columns and text outside ASCII,
// which the format's own list adds where it supports them.
std::vector<TTypeCase> CommonCases() {
    // The length is passed because the literal starts with a zero byte; without it the string
    // would end there and be empty.
    const std::string zeros("\0\x01\0\xff", 4);
    // 10000 bytes are more than one page in either format (2048 bytes in Jet 3, 4096 in Jet 4), so
    // the value has to be split over several pages, while the 1000-byte case fits on one.
    const std::string longBinary = PatternBytes(10000);
    const std::string guid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    // Currency is a 64-bit count of ten-thousandths, so INT64_MAX reads as 922337203685477.5807
    // and -12345 as -1.2345; the JSON side has it in quotes, as a string. The two Long limits are
    // passed as a 64-bit and a 32-bit integer, so that both widths reach a Long column. The
    // minimum is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    return {
        {"boolean true", Column(TJetType::Boolean), Value(true), "1", "true"},
        {"boolean false", Column(TJetType::Boolean), Value(false), "0", "false"},
        {"byte 255", Column(TJetType::Byte), Value(std::int32_t{255}), "255", "255"},
        {"integer minimum", Column(TJetType::Integer), Value(std::int32_t{-32768}), "-32768", "-32768"},
        {"long maximum", Column(TJetType::Long), Value(std::int64_t{2147483647}), "2147483647", "2147483647"},
        {"long minimum", Column(TJetType::Long), Value(std::int32_t{-2147483647 - 1}), "-2147483648", "-2147483648"},
        {"currency maximum", Column(TJetType::Currency), Value(Currency{INT64_MAX}), "922337203685477.5807",
         "\"922337203685477.5807\""},
        {"currency minimum", Column(TJetType::Currency), Value(Currency{INT64_MIN}), "-922337203685477.5808",
         "\"-922337203685477.5808\""},
        {"currency fraction", Column(TJetType::Currency), Value(Currency{-12345}), "-1.2345", "\"-1.2345\""},
        {"currency from an integer", Column(TJetType::Currency), Value(std::int32_t{7}), "7.0000", "\"7.0000\""},
        {"single", Column(TJetType::Single), Value(1.5), "1.5", "1.5"},
        {"double", Column(TJetType::Double), Value(0.1), "0.1", "0.1"},
        {"double tiny", Column(TJetType::Double), Value(5e-324), "4.940656458412465e-324", "5e-324"},
        {"date before 1900", Column(TJetType::DateTime), Date(1850, 3, 4), kNotShown,
         "{\"date\":\"1850-03-04T00:00:00.000Z\"}"},
        {"date before 1900 with time", Column(TJetType::DateTime), Date(1899, 12, 31, 6, 0, 0), "1899-12-31 06:00:00",
         "{\"date\":\"1899-12-31T06:00:00.000Z\"}"},
        {"date with time", Column(TJetType::DateTime), Date(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59",
         "{\"date\":\"2024-02-29T23:59:59.000Z\"}"},
        {"text empty", Column(TJetType::Text, 10), Value(""), kNotShown, "\"\""},
        {"text 255", Column(TJetType::Text, 255), Value(Repeat("x", 255)), Repeat("x", 255),
         JsonString(Repeat("x", 255))},
        {"binary zero bytes", Column(TJetType::Binary, 10), Bytes(zeros), kNotShown, "{\"hex\":\"000100ff\"}"},
        {"binary 255 bytes", Column(TJetType::Binary, 255), Bytes(PatternBytes(255)), kNotShown,
         "{\"hex\":\"" + test::Hex(PatternBytes(255)) + "\"}"},
        {"memo empty", Column(TJetType::Memo), Value(""), kNotShown, "\"\""},
        {"memo short", Column(TJetType::Memo), Value("short memo"), "short memo", JsonString("short memo")},
        {"long binary inline", Column(TJetType::LongBinary), Bytes(zeros), UpperHex(zeros), "{\"hex\":\"000100ff\"}"},
        {"long binary on one page", Column(TJetType::LongBinary), Bytes(PatternBytes(1000)),
         UpperHex(PatternBytes(1000)), "{\"hex\":\"" + test::Hex(PatternBytes(1000)) + "\"}"},
        {"long binary over a page", Column(TJetType::LongBinary), Bytes(longBinary), UpperHex(longBinary),
         "{\"hex\":\"" + test::Hex(longBinary) + "\"}"},
        // MDB Tools prints the GUID's text, with no dash before the last group, in the binary form asked for.
        {"guid", Column(TJetType::GUID), Value(guid), UpperHex("{6F9619FF-8B86-D011-B42D00C04FC964FF}"),
         "\"6f9619ff-8b86-d011-b42d-00c04fc964ff\""},
    };
}

// Adds what Jet 4 can store beyond the common cases: Unicode text outside a single code page, and
// Decimal columns.
std::vector<TTypeCase> Jet4Cases() {
    std::vector<TTypeCase> cases = CommonCases();
    // 17 characters repeated 4000 times make 68000 characters, 136000 bytes at two bytes each,
    // which takes the memo well past 64 KB.
    const std::string greekMemo = Repeat("Ελληνικά κείμενα ", 4000);
    const std::string asciiMemo = Repeat("0123456789", 100);
    // A Decimal is shown with all the digits of its column's scale, so 0.5 in a column of scale 2
    // is expected as 0.50. Values with more digits than a 64-bit integer holds are passed as text.
    std::vector<TTypeCase> more = {
        {"text greek", Column(TJetType::Text, 20), Value("Ελληνικά"), "Ελληνικά", JsonString("Ελληνικά")},
        {"text cjk", Column(TJetType::Text, 20), Value("中文字符"), "中文字符", JsonString("中文字符")},
        {"text emoji", Column(TJetType::Text, 20), Value("emoji 😀!"), kNotShown, JsonString("emoji 😀!")},
        // Compressed with a switch to two-byte characters and back.
        {"text mixed", Column(TJetType::Text, 40), Value("mostly Latin, Ω once, then Latin"),
         "mostly Latin, Ω once, then Latin", JsonString("mostly Latin, Ω once, then Latin")},
        {"text latin", Column(TJetType::Text, 20), Value("Grüße, Ānna"), "Grüße, Ānna", JsonString("Grüße, Ānna")},
        {"text byte order mark", Column(TJetType::Text, 20),
         Value("\xEF\xBB\xBF"
               "abc"),
         "\xEF\xBB\xBF"
         "abc",
         JsonString("\xEF\xBB\xBF"
                    "abc")},
        {"memo on one page", Column(TJetType::Memo), Value(asciiMemo), asciiMemo, JsonString(asciiMemo)},
        {"memo over 64 KB", Column(TJetType::Memo), Value(greekMemo), greekMemo, JsonString(greekMemo)},
        {"decimal 64-bit maximum", Column(TJetType::Decimal, 0, 19, 0), Value(std::int64_t{INT64_MAX}),
         "9223372036854775807", "\"9223372036854775807\""},
        {"decimal 64-bit minimum", Column(TJetType::Decimal, 0, 19, 0), Value(std::int64_t{INT64_MIN}),
         "-9223372036854775808", "\"-9223372036854775808\""},
        {"decimal 28 digits", Column(TJetType::Decimal, 0, 28, 4), Value("-123456789012345678901234.5678"),
         "-123456789012345678901234.5678", "\"-123456789012345678901234.5678\""},
        {"decimal 28 nines", Column(TJetType::Decimal, 0, 28, 0), Value("9999999999999999999999999999"),
         "9999999999999999999999999999", "\"9999999999999999999999999999\""},
        {"decimal scale", Column(TJetType::Decimal, 0, 10, 2), Value("0.5"), "0.50", "\"0.50\""},
    };
    // The extra cases go behind the common ones, so a common case keeps its index, and thus its
    // table name, in both formats.
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

// Jet 3 text is stored in the database's code page, which Write sets to 1252, so the extra cases
// use only characters that page has, such as the euro sign and ÿ.
std::vector<TTypeCase> Jet3Cases() {
    std::vector<TTypeCase> cases = CommonCases();
    // Eight characters at one byte each in code page 1252, repeated 9000 times, give 72000 bytes,
    // just over 64 KB.
    const std::string memo = Repeat("Grüße € ", 9000);
    std::vector<TTypeCase> more = {
        {"text code page", Column(TJetType::Text, 20), Value("Grüße € ÿ"), "Grüße € ÿ", JsonString("Grüße € ÿ")},
        {"memo over 64 KB", Column(TJetType::Memo), Value(memo), memo, JsonString(memo)},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

// The column type as mdb-schema and mdb-reader name it.
struct TTypeNames {
    TJetType Type;
    std::string MdbTools;
    std::string MdbReader;
};
const TTypeNames kTypeNames[] = {
    {TJetType::Boolean, "Boolean", "boolean"},    {TJetType::Byte, "Byte", "byte"},
    {TJetType::Integer, "Integer", "integer"},    {TJetType::Long, "Long Integer", "long"},
    {TJetType::Currency, "Currency", "currency"}, {TJetType::Single, "Single", "float"},
    {TJetType::Double, "Double", "double"},       {TJetType::DateTime, "DateTime", "datetime"},
    {TJetType::Binary, "Binary", "binary"},       {TJetType::Text, "Text", "text"},
    {TJetType::LongBinary, "OLE", "ole"},         {TJetType::Memo, "Memo/Hyperlink", "memo"},
    {TJetType::GUID, "Replication ID", "repid"},  {TJetType::Decimal, "Numeric", "numeric"},
};
const TTypeNames& NamesOf(TJetType type) {
    for (const TTypeNames& names : kTypeNames)
        if (names.Type == type) return names;
    // A type with no row in kTypeNames fails the test here instead of being compared with an empty
    // name, which any schema text would contain.
    throw std::logic_error("no names");
}

class JetTypesTest : public ::testing::TestWithParam<TJetFormat> {
protected:
    // Builds a new list on every call. Write and the test body each call it and pair the results
    // by index.
    std::vector<TTypeCase> Cases() const { return GetParam() == TJetFormat::Jet4 ? Jet4Cases() : Jet3Cases(); }
    // Every case in a table of its own, "T<index>", of a key and the value: the value's row, then a NULL one.
    std::string Write() const {
        const std::string path = folder_.File("types.mdb");
        // 1252 is the code page for the text; the Jet 3 cases depend on it.
        auto db = TJetDatabase::Create(path, GetParam(), 1252);
        const std::vector<TTypeCase> cases = Cases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            TJetColumn key;
            key.Name = "N";
            key.Type = TJetType::Long;
            const std::string table = "T" + std::to_string(i);
            db->CreateTable(table, {key, cases[i].Column});
            auto rows = db->OpenAppender(table);
            // Key 1 marks the row with the value and key 2 the NULL row, and both tests expect
            // them back in this order. The NULL row also shows that a value does not leak into the
            // row after it.
            rows->Append({Value(std::int32_t{1}), cases[i].Input});
            rows->Append({Value(std::int32_t{2}), Value::Null()});
            rows->Close();
        }
        // The readers are separate programs that open the file by its path, so the database is
        // closed before the path is returned.
        db->Close();
        return path;
    }

    // A member and not a local of Write, so the folder object outlives that call and the test body
    // can still read the file.
    test::TempFolder folder_;
};

TEST_P(JetTypesTest, MdbToolsReadsEveryValue) {
    const std::string path = Write();
    const std::vector<TTypeCase> cases = Cases();
    // Read once for all tables; each case then looks for its own statement in it.
    const std::string schema = test::MdbToolsSchema(path);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Label);
        // Ends at the type's name, so that a size or precision after it, as Text or Numeric
        // columns have, does not matter. The closing bracket after the number keeps T1 from
        // matching T10.
        const std::string table = "CREATE TABLE [T" + std::to_string(i) +
                                  "]\n (\n\t[N]\t\t\tLong Integer, \n\t[V]\t\t\t" +
                                  NamesOf(cases[i].Column.Type).MdbTools;
        EXPECT_NE(schema.find(table), std::string::npos) << schema.substr(0, 2000);
        // The schema has been checked by now; only the rows, the NULL row among them, are left out
        // for such a value.
        if (cases[i].MdbTools == kNotShown) continue;
        // A Boolean column has no NULL: the row written with one reads back as false, which
        // mdb-export prints as 0.
        const std::string null = cases[i].Column.Type == TJetType::Boolean ? "0" : "<NULL>";
        EXPECT_EQ(test::MdbToolsRows(path, "T" + std::to_string(i)),
                  (std::vector<std::vector<std::string>>{{"1", cases[i].MdbTools}, {"2", null}}));
    }
}

TEST_P(JetTypesTest, MdbReaderReadsEveryValue) {
    if (const std::string missing = test::MdbReaderMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const std::string path = Write();
    const std::vector<TTypeCase> cases = Cases();
    const test::CommandResult result = test::MdbReaderLines(path);
    // An assertion, not an expectation: after a failed run the output is an error text and there
    // are no table lines to go through.
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    std::vector<std::string> lines;
    std::istringstream in(result.Output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), cases.size() * 3);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Label);
        const std::string null = cases[i].Column.Type == TJetType::Boolean ? "false" : "null";
        // Looks for a part of the line only, since the column's JSON goes on after its type with
        // details that are not compared.
        EXPECT_NE(lines[3 * i].find("{\"name\":\"V\",\"type\":\"" + NamesOf(cases[i].Column.Type).MdbReader + "\""),
                  std::string::npos)
            << lines[3 * i];
        EXPECT_EQ(lines[3 * i + 1], "[1," + cases[i].MdbReader + "]");
        EXPECT_EQ(lines[3 * i + 2], "[2," + null + "]");
    }
}

// Runs both tests once per format. The generator ends the test names in Jet4 or Jet3, where
// googletest would otherwise use the parameter's index.
INSTANTIATE_TEST_SUITE_P(Formats, JetTypesTest, ::testing::Values(TJetFormat::Jet4, TJetFormat::Jet3),
                         [](const auto& format) { return format.param == TJetFormat::Jet4 ? "Jet4" : "Jet3"; });

} // namespace
} // namespace velmar

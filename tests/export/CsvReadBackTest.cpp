#include "ExportTestData.h"
#include "ReadBack.h"
#include "export/Bitmap.h"
#include "export/DBExportToText.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmar::test {
namespace {

// Reads a delimited file with Python's csv module (Debian's interpreter) and prints each row as its
// cells' bytes in hex, separated by ",".
constexpr const char* readerScript = R"(
import csv, sys
path, delimiter, quote = sys.argv[1], sys.argv[2], sys.argv[3]
with open(path, newline='', encoding='latin-1') as f:
    for row in csv.reader(f, delimiter=delimiter, quotechar=quote, doublequote=True, strict=True):
        print(','.join(cell.encode('latin-1').hex() for cell in row))
)";

std::string ReadBack(const std::string& file, const std::string& delimiter, const std::string& quote) {
    const CommandResult result = RunPython(readerScript, {file, delimiter, quote});
    return result.Output;
}

// The rows a reader must see: the field names, then each record's plain texts whole, the file being in the
// ANSI page, UTF-8 on the suite's locale (binary values as their hexadecimal digits).
std::string ExpectedRows(TDataSet& ds) {
    std::ostringstream out;
    for (int i = 0; i < ds.FieldCount(); ++i) out << (i ? "," : "") << Hex(ds.Fields()[i]->FieldName());
    out << "\n";
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const TField* field = ds.Fields()[i];
            const std::string text = field->DataType() == ftGraphic ? UpperHex(field->AsBytes()) : field->AsString();
            out << (i ? "," : "") << Hex(text);
        }
        out << "\n";
    }
    return out.str();
}

struct DialectCase {
    const char* name;
    const char* separator;
    const char* qualifier;
    TSMETextQualifying qualifying;
};

class CsvReadBackTest : public testing::TestWithParam<DialectCase> {};

TEST_P(CsvReadBackTest, PythonReadsBackEveryCell) {
    const DialectCase& c = GetParam();
    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    TDBExportToText w;
    UseDataSet(w, *ds);
    w.FileName = dir.File("out.csv");
    w.AddTitle = true;
    w.Options.Include(soUseFieldNameAsCaption);
    w.Separator = c.separator;
    w.TextQualifier = c.qualifier;
    w.TextQualifying = c.qualifying;
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    // Without a qualifier of the user's, the texts that need one are between double quotes.
    EXPECT_EQ(ReadBack(w.FileName, c.separator, *c.qualifier ? c.qualifier : "\""), ExpectedRows(*ds));
}

INSTANTIATE_TEST_SUITE_P(Dialects, CsvReadBackTest,
                         testing::Values(DialectCase{"CommaDoubleQuote", ",", "\"", tqStringOnly},
                                         DialectCase{"SemicolonApostropheAny", ";", "'", tqAny},
                                         DialectCase{"TabDoubleQuote", "\t", "\"", tqStringOnly},
                                         DialectCase{"TabWithoutQualifier", "\t", "", tqStringOnly},
                                         DialectCase{"CommaWithoutQualifier", ",", "", tqStringOnly},
                                         DialectCase{"BarNoNumber", "|", "\"", tqNoNumber}),
                         [](const testing::TestParamInfo<DialectCase>& param) {
                             return std::string(param.param.name);
                         });

// A NUL byte ends the text for many readers: it becomes "?", and each value that held one is counted
// once, whether the file is delimited or of fixed width.
TEST(CsvReadBackTest, NulBytesNeverReachTheFile) {
    for (const bool fixed : {false, true}) {
        FormatSettingsGuard guard;
        TempFolder dir;
        auto ds = OpenDataSet({{"A", ftString, 5}, {"B", ftString, 5}},
                              {{std::string("a\0b", 3), "x"}, {std::string("\0\0", 2), "plain"}});
        TDBExportToText w;
        UseDataSet(w, *ds);
        w.FileName = dir.File("out.csv");
        w.Fixed = fixed;
        w.Separator = ",";
        w.Execute();
        ASSERT_EQ(w.Statistic.Result, erCompleted) << fixed;
        EXPECT_EQ(w.Statistic.ValuesNotWritten, 2) << fixed;
        EXPECT_EQ(ReadFile(w.FileName).find('\0'), std::string::npos) << fixed;
        const std::string expected =
            fixed ? Hex("a?b  ") + "," + Hex("x    ") + "\n" + Hex("??   ") + "," + Hex("plain") + "\n"
                  : Hex("a?b") + "," + Hex("x") + "\n" + Hex("??") + "," + Hex("plain") + "\n";
        EXPECT_EQ(ReadBack(w.FileName, ",", "\""), expected) << fixed;
    }
}

} // namespace
} // namespace velmar::test

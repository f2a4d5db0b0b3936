#include "DocumentReadBack.h"
#include "ExportTestData.h"
#include "export/DBExportToSYLK.h"
#include "export/DBExportToWKS.h"
#include "export/DBExportToXLS.h"
#include "rtl/CodePage.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "support/FormatSettingsGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

namespace velmar::test {
namespace {

const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path sheetJs = here.parent_path().parent_path() / ".cache/node/node_modules/xlsx";

enum class Format { XLS, WK1, WQ1, SLK };
enum class Reader { Xlrd, Gnumeric, LibreOffice, SheetJS };

std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Output(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "cannot run " + command;
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

bool HasProgram(const std::string& program) { return Output("command -v " + program + " 2>/dev/null") != ""; }

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// A text as the readers print it: a JSON string with line breaks as \n.
std::string Json(const std::string& utf8) {
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += "\\n";
        } else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

// A date and time as the readers print one: with milliseconds, and a time of day alone without a date.
std::string Moment(TDateTime value, bool timeOfDay) {
    int year, month, day, hour, minute, second, millisecond;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    char text[40];
    if (timeOfDay)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", hour, minute, second, millisecond);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", year, month, day, hour, minute, second,
                      millisecond);
    return text;
}

// Reader lines with every number rounded to 12 significant digits, as the expected lines are.
std::string RoundNumbers(const std::string& lines) {
    std::istringstream in(lines);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t kind = line.find("\tn\t");
        if (kind != std::string::npos) line = line.substr(0, kind + 3) + Number(std::stod(line.substr(kind + 3)));
        out += line + "\n";
    }
    return out;
}

std::string Cell(int row, int col, char kind, const std::string& value) {
    return std::to_string(row) + "\t" + std::to_string(col) + "\t" + kind + "\t" + value + "\n";
}

// The first day of the spreadsheets' 1900 date system, 1900-01-01, as a TDateTime.
constexpr double firstSheetDay = 2;

// What a reader must find: the field names in row 0, then each record's non-empty values, as numbers where
// the format holds a number, XLS dates as dates (or, for a reader that shows none, as their serial
// numbers), and as their texts (through the Western legacy page) elsewhere.
std::string ExpectedCells(Format format, Reader reader, TDataSet& ds, const std::set<std::string>& fields) {
    std::string out;
    int col = 0;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (fields.count(ds.Fields()[i]->FieldName())) out += Cell(0, col++, 's', Json(ds.Fields()[i]->FieldName()));
    int row = 1;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        col = 0;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const TField* field = ds.Fields()[i];
            if (!fields.count(field->FieldName())) continue;
            const int c = col++;
            const std::string text =
                CodePageToUtf8(Utf8ToCodePage(field->AsString(), LegacyAnsiCodePage()), LegacyAnsiCodePage());
            if (field->IsNull() || text.empty()) continue;
            const TFieldType type = field->DataType();
            const bool whole = type == ftInteger || type == ftLargeint;
            const bool number = whole || type == ftFloat || type == ftCurrency;
            const bool date = type == ftDate || type == ftTime || type == ftDateTime;
            const double value = number || date ? field->AsFloat() : 0;
            const bool sheetDate = format == Format::XLS && date && (type == ftTime || value >= firstSheetDay);
            if (whole && std::llabs(std::stoll(text)) > (std::int64_t{1} << 53))
                out += Cell(row, c, 's', Json(text));
            else if (number)
                out += Cell(row, c, 'n', Number(value));
            else if (sheetDate && reader == Reader::SheetJS)
                out += Cell(row, c, 'n', Number(value));
            else if (sheetDate)
                out += Cell(row, c, 'd', Moment(value, type == ftTime));
            else if (type == ftGraphic && format == Format::XLS)
                continue;
            else
                out += Cell(row, c, 's', Json(text));
        }
    }
    return out;
}

struct ReadBackCase {
    const char* name;
    Format format;
    Reader reader;
    // Cells ("row\tcol") this reader cannot give back, for the reader's own reason.
    std::set<std::string> unreadable = {};
    const char* why = "";
};

// Rows of the sample: 3 non-ASCII text, 4 tabs, 7 line breaks; columns 8 NOTE and 9 NAME once the
// picture column is left out.
const std::set<std::string> nonAscii = {"3\t8", "3\t9"};
const std::set<std::string> nonAsciiTabsAndBreaks = {"3\t8", "3\t9", "4\t8", "4\t9", "7\t8", "7\t9"};
const std::set<std::string> lineBreaks = {"7\t8", "7\t9"};

std::unique_ptr<TDBExportToCellFile> MakeWriter(Format format) {
    switch (format) {
    case Format::XLS: return std::make_unique<TDBExportToXLS>();
    case Format::WK1: return std::make_unique<TDBExportToWKS>();
    case Format::WQ1: return std::make_unique<TDBExportToQuattro>();
    case Format::SLK: break;
    }
    return std::make_unique<TDBExportToSYLK>();
}

std::string DropCells(const std::string& lines, const std::set<std::string>& cells) {
    std::istringstream in(lines);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t second = line.find('\t', line.find('\t') + 1);
        if (!cells.count(line.substr(0, second))) out += line + "\n";
    }
    return out;
}

std::set<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

// The lines of a that b lacks, one a line.
std::string Missing(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string out;
    for (const std::string& line : a)
        if (!b.count(line)) out += line + "\n";
    return out;
}

// Why a reader cannot run on this machine; empty when it can.
std::string MissingReader(Reader reader) {
    switch (reader) {
    case Reader::Xlrd:
        if (Output("/usr/bin/python3 -c 'import xlrd' 2>&1") != "") return "python3-xlrd is not installed";
        break;
    case Reader::Gnumeric:
        if (!HasProgram("ssconvert")) return "ssconvert (gnumeric) is not installed";
        break;
    case Reader::LibreOffice:
        if (!HasProgram("soffice")) return "soffice (LibreOffice) is not installed";
        break;
    case Reader::SheetJS:
        if (!HasProgram("node") || !std::filesystem::exists(sheetJs))
            return "node or the xlsx package (scripts/setup installs it in .cache/node) is missing";
        break;
    }
    return "";
}

// The cells a reader finds in a file of the Western legacy page, one a line, as the reader prints them.
std::string ReadCellsAsPrinted(Reader reader, const std::string& fileName, const TempFolder& dir) {
    const std::string python = "/usr/bin/python3 " + ShellQuote((here / "readers/read_spreadsheet.py").string());
    const std::string file = ShellQuote(fileName);
    const std::string work = ShellQuote(dir.Path().string());
    switch (reader) {
    case Reader::Xlrd: return Output(python + " xlrd " + file + " 1252 " + work);
    case Reader::Gnumeric: return Output(python + " gnumeric " + file + " 1252 " + work);
    case Reader::LibreOffice:
        OfficeProfile(dir.Path().string());
        return Output(python + " libreoffice " + file + " 1252 " + work);
    case Reader::SheetJS: break;
    }
    return Output("node " + ShellQuote((here / "readers/read_sheetjs.js").string()) + " " +
                  ShellQuote(sheetJs.string()) + " " + file + " 1252");
}

// The same with numbers rounded as the expected lines of the sample are.
std::string ReadCells(Reader reader, const std::string& fileName, const TempFolder& dir) {
    return RoundNumbers(ReadCellsAsPrinted(reader, fileName, dir));
}

class SpreadsheetReadBackTest : public testing::TestWithParam<ReadBackCase> {};

TEST_P(SpreadsheetReadBackTest, ReaderFindsEveryCell) {
    const ReadBackCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;

    FormatSettingsGuard guard;
    TempFolder dir;
    auto ds = OpenSampleDataSet();
    // Pictures are bytes, not text: the worksheet and SYLK formats would carry them as labels.
    std::set<std::string> fields;
    for (const auto& column : SampleColumns())
        if (c.format == Format::XLS || column.Type != ftGraphic) fields.insert(column.Name);
    auto w = MakeWriter(c.format);
    UseDataSet(*w, *ds);
    for (const auto& column : SampleColumns()) {
        if (!fields.count(column.Name)) continue;
        TSMEColumn& col = w->Columns.Add();
        col.FieldName = column.Name;
        col.Title.Caption = column.Name;
        col.Width = 12;
    }
    w->AddTitle = true;
    w->FileName = dir.File("sample.dat");
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);
    // The picture has no cell in XLS, and the Cyrillic letter no byte in the Western legacy page.
    if (c.format == Format::XLS) {
        EXPECT_EQ(w->Statistic.ValuesNotWritten, 2);
    }

    const std::set<std::string> got = Lines(DropCells(ReadCells(c.reader, w->FileName, dir), c.unreadable));
    const std::set<std::string> expected =
        Lines(DropCells(ExpectedCells(c.format, c.reader, *ds, fields), c.unreadable));
    if (!c.unreadable.empty())
        std::printf("%s leaves %zu cells unchecked: it %s\n", c.name, c.unreadable.size(), c.why);
    EXPECT_EQ(Missing(expected, got), "") << "cells the reader did not find";
    EXPECT_EQ(Missing(got, expected), "") << "cells the reader found instead";
}

INSTANTIATE_TEST_SUITE_P(
    Readers, SpreadsheetReadBackTest,
    testing::Values(ReadBackCase{"XlsXlrd", Format::XLS, Reader::Xlrd},
                    ReadBackCase{"XlsGnumeric", Format::XLS, Reader::Gnumeric},
                    ReadBackCase{"XlsLibreOffice", Format::XLS, Reader::LibreOffice},
                    ReadBackCase{"XlsSheetJS", Format::XLS, Reader::SheetJS},
                    ReadBackCase{"Wk1Gnumeric", Format::WK1, Reader::Gnumeric, nonAscii,
                                 "reads labels in code page 850 whatever it is told"},
                    ReadBackCase{"Wk1LibreOffice", Format::WK1, Reader::LibreOffice, nonAsciiTabsAndBreaks,
                                 "reads labels in code page 850 and drops tabs and line feeds"},
                    ReadBackCase{"Wk1SheetJS", Format::WK1, Reader::SheetJS},
                    ReadBackCase{"Wq1LibreOffice", Format::WQ1, Reader::LibreOffice, nonAsciiTabsAndBreaks,
                                 "reads labels in code page 437 and drops tabs and line feeds"},
                    ReadBackCase{"Wq1SheetJS", Format::WQ1, Reader::SheetJS, nonAscii,
                                 "reads labels as UTF-8 whatever code page it is given"},
                    ReadBackCase{"SylkGnumeric", Format::SLK, Reader::Gnumeric, lineBreaks,
                                 "does not know the line-break escape and keeps its last two characters"},
                    ReadBackCase{"SylkLibreOffice", Format::SLK, Reader::LibreOffice},
                    ReadBackCase{"SylkSheetJS", Format::SLK, Reader::SheetJS}),
    [](const testing::TestParamInfo<ReadBackCase>& p) { return std::string(p.param.name); });

struct TypedValueCase {
    const char* name;
    Format format;
    Reader reader;
};

class SpreadsheetTypedValueTest : public testing::TestWithParam<TypedValueCase> {};

// The run's decimal comma is in every text, the process's settings have a decimal point: the numbers
// are read back as themselves all the same, and the texts OnGetCellParams edits are what the cells hold.
TEST_P(SpreadsheetTypedValueTest, NumbersSurviveTheRunsSeparatorsAndEditsAreWritten) {
    const TypedValueCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    FormatSettingsGuard guard;
    DefaultFormatSettings() = FormatSettings::English();
    TempFolder dir;
    auto ds = OpenDataSet(
        {{"ID", ftInteger}, {"AMOUNT", ftFloat}, {"PRICE", ftCurrency}, {"NAME", ftString, 8}},
        {{1, 1234.75, Currency{125000}, "one"}, {2, 2.5, Currency{-5000}, "two"}, {3, -0.125, Currency{0}, "three"}});
    auto w = MakeWriter(c.format);
    UseDataSet(*w, *ds);
    w->DataFormats.DecimalSeparator = ",";
    w->DataFormats.ThousandSeparator = ".";
    w->OnGetCellParams = [](TDBExportBaseComponent&, TField* field, std::string& text, TFont&, TAlignment&, TColor&,
                            TCellType&) {
        const std::pair<const char*, const char*> edits[] = {
            {"2,5", "7,25"}, {"-0,5", ""}, {"3", "n/a"}, {"two", "zwei"}};
        for (const auto& [before, after] : edits)
            if (field && text == before) text = after;
    };
    w->FileName = dir.File("typed.dat");
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);

    const std::string expected = Cell(0, 0, 'n', "1") + Cell(0, 1, 'n', "1234.75") + Cell(0, 2, 'n', "12.5") +
                                 Cell(0, 3, 's', Json("one")) + Cell(1, 0, 'n', "2") + Cell(1, 1, 'n', "7.25") +
                                 Cell(1, 3, 's', Json("zwei")) + Cell(2, 0, 's', Json("n/a")) +
                                 Cell(2, 1, 'n', "-0.125") + Cell(2, 2, 'n', "0") + Cell(2, 3, 's', Json("three"));
    const std::set<std::string> got = Lines(ReadCells(c.reader, w->FileName, dir));
    EXPECT_EQ(Missing(Lines(expected), got), "") << "cells the reader did not find";
    EXPECT_EQ(Missing(got, Lines(expected)), "") << "cells the reader found instead";
}

INSTANTIATE_TEST_SUITE_P(Readers, SpreadsheetTypedValueTest,
                         testing::Values(TypedValueCase{"XlsXlrd", Format::XLS, Reader::Xlrd},
                                         TypedValueCase{"XlsGnumeric", Format::XLS, Reader::Gnumeric},
                                         TypedValueCase{"Wk1Gnumeric", Format::WK1, Reader::Gnumeric},
                                         TypedValueCase{"Wk1SheetJS", Format::WK1, Reader::SheetJS},
                                         TypedValueCase{"Wq1SheetJS", Format::WQ1, Reader::SheetJS}),
                         [](const testing::TestParamInfo<TypedValueCase>& p) { return std::string(p.param.name); });

// Reader lines with each number as the shortest text of the double it reads as, so that numbers compare
// bit for bit whatever digits a reader prints.
std::string ExactNumbers(const std::string& lines) {
    std::istringstream in(lines);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const std::size_t kind = line.find("\tn\t");
        if (kind != std::string::npos)
            line = line.substr(0, kind + 3) + ExactFloatText(std::strtod(line.c_str() + kind + 3, nullptr));
        out += line + "\n";
    }
    return out;
}

// A currency's scaled integer ("-9223372036854775808") as its decimal text with every digit and no zeros
// ending the fraction ("-922337203685477.5808").
std::string FourDecimalDigits(const std::string& scaled) {
    const bool negative = scaled[0] == '-';
    std::string digits = scaled.substr(negative ? 1 : 0);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - 4) + "." + digits.substr(digits.size() - 4);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return (negative ? "-" : "") + text;
}

// The adversarial dataset's numbers, dates and times as a reader must find them: every number that a
// double holds exactly as that double; whole numbers beyond 2^53 and decimals of more than 15 significant
// digits as their texts, so no digit is lost; infinities as their texts (counted as not written); XLS
// dates from 1900-01-01 on as dates with their milliseconds and earlier ones as texts.
std::string ExpectedAdversarialCells(Format format, TDataSet& ds, const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t c = 0; c < fields.size(); ++c) out += Cell(0, static_cast<int>(c), 's', Json(fields[c]));
    int row = 1;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const TField* field = ds.FieldByName(fields[i]);
            const int c = static_cast<int>(i);
            if (field->IsNull()) continue;
            const std::string text = field->AsString();
            const Value value = field->Value();
            switch (field->DataType()) {
            case ftLargeint:
                if (value.AsLargeInt() > (std::int64_t{1} << 53) || value.AsLargeInt() < -(std::int64_t{1} << 53))
                    out += Cell(row, c, 's', Json(text));
                else
                    out += Cell(row, c, 'n', ExactFloatText(value.AsFloat()));
                break;
            case ftBCD:
            case ftCurrency: {
                const std::string digits = std::to_string(value.AsCurrency().Scaled);
                const std::size_t significant = digits.find_last_not_of('0') + 1 - (digits[0] == '-' ? 1 : 0);
                if (significant > 15)
                    out += Cell(row, c, 's', Json(FourDecimalDigits(digits)));
                else
                    out += Cell(row, c, 'n', ExactFloatText(value.AsFloat()));
                break;
            }
            case ftSmallint:
            case ftInteger:
            case ftFloat:
                if (std::isfinite(value.AsFloat()))
                    out += Cell(row, c, 'n', ExactFloatText(value.AsFloat()));
                else
                    out += Cell(row, c, 's', Json(text));
                break;
            default: {
                const double moment = value.AsDateTime();
                const bool time = field->DataType() == ftTime;
                if (format != Format::XLS || (!time && moment < firstSheetDay))
                    out += Cell(row, c, 's', Json(text));
                else
                    out += Cell(row, c, 'd', Moment(moment, time));
            }
            }
        }
    }
    return out;
}

class SpreadsheetExactValueTest : public testing::TestWithParam<TypedValueCase> {};

TEST_P(SpreadsheetExactValueTest, NumbersDatesAndTimesReadBackExactly) {
    const TypedValueCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    FormatSettingsGuard guard;
    DefaultFormatSettings() = FormatSettings::English();
    TempFolder dir;
    auto ds = OpenAdversarialDataSet();
    const std::vector<std::string> fields = {"ID", "SMALL", "BIG", "REAL", "NUM", "MONEY", "STAMP", "DAY", "CLOCK"};
    auto w = MakeWriter(c.format);
    UseDataSet(*w, *ds);
    for (const std::string& name : fields) {
        TSMEColumn& column = w->Columns.Add();
        column.FieldName = name;
        column.Title.Caption = name;
        column.Width = 12;
    }
    w->AddTitle = true;
    w->FileName = dir.File("exact.dat");
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);
    // The two infinities; where dates and times are written as text, also the milliseconds that text leaves out.
    EXPECT_EQ(w->Statistic.ValuesNotWritten, c.format == Format::XLS ? 2 : 10);

    const std::set<std::string> got = Lines(ExactNumbers(ReadCellsAsPrinted(c.reader, w->FileName, dir)));
    const std::set<std::string> expected = Lines(ExpectedAdversarialCells(c.format, *ds, fields));
    EXPECT_EQ(Missing(expected, got), "") << "cells the reader did not find";
    EXPECT_EQ(Missing(got, expected), "") << "cells the reader found instead";
}

INSTANTIATE_TEST_SUITE_P(Readers, SpreadsheetExactValueTest,
                         testing::Values(TypedValueCase{"XlsXlrd", Format::XLS, Reader::Xlrd},
                                         TypedValueCase{"XlsGnumeric", Format::XLS, Reader::Gnumeric},
                                         TypedValueCase{"Wk1Gnumeric", Format::WK1, Reader::Gnumeric},
                                         TypedValueCase{"Wk1SheetJS", Format::WK1, Reader::SheetJS},
                                         TypedValueCase{"Wq1SheetJS", Format::WQ1, Reader::SheetJS},
                                         TypedValueCase{"SylkGnumeric", Format::SLK, Reader::Gnumeric},
                                         TypedValueCase{"SylkSheetJS", Format::SLK, Reader::SheetJS}),
                         [](const testing::TestParamInfo<TypedValueCase>& p) { return std::string(p.param.name); });

class SpreadsheetUnscaledDecimalTest : public testing::TestWithParam<TypedValueCase> {};

// A decimal column without a declared scale holds doubles where they keep every digit and the decimal text
// elsewhere, as its driver reads them: the doubles are number cells, the texts whole text cells, and
// nothing counts as lost.
TEST_P(SpreadsheetUnscaledDecimalTest, NumbersWhereADoubleKeepsThemElseTheWholeText) {
    const TypedValueCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    FormatSettingsGuard guard;
    DefaultFormatSettings() = FormatSettings::English();
    TempFolder dir;
    const std::string longDecimal = "-12345678901234567890.0123456789";
    auto ds =
        OpenDataSet({{"N", ftFMTBcd}},
                    {{-12345.678}, {Value(longDecimal)}, {Value::Null()}, {0.000123456789012345}, {Value("NaN ")}});
    auto w = MakeWriter(c.format);
    UseDataSet(*w, *ds);
    w->AddTitle = true;
    w->FileName = dir.File("unscaled.dat");
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);
    EXPECT_EQ(w->Statistic.ValuesNotWritten, 0);

    const std::set<std::string> got = Lines(ExactNumbers(ReadCellsAsPrinted(c.reader, w->FileName, dir)));
    const std::set<std::string> expected = Lines(
        Cell(0, 0, 's', Json("N")) + Cell(1, 0, 'n', ExactFloatText(-12345.678)) + Cell(2, 0, 's', Json(longDecimal)) +
        Cell(4, 0, 'n', ExactFloatText(0.000123456789012345)) + Cell(5, 0, 's', Json("NaN ")));
    EXPECT_EQ(Missing(expected, got), "") << "cells the reader did not find";
    EXPECT_EQ(Missing(got, expected), "") << "cells the reader found instead";
}

INSTANTIATE_TEST_SUITE_P(Readers, SpreadsheetUnscaledDecimalTest,
                         testing::Values(TypedValueCase{"XlsXlrd", Format::XLS, Reader::Xlrd},
                                         TypedValueCase{"XlsGnumeric", Format::XLS, Reader::Gnumeric},
                                         TypedValueCase{"Wk1Gnumeric", Format::WK1, Reader::Gnumeric},
                                         TypedValueCase{"SylkGnumeric", Format::SLK, Reader::Gnumeric}),
                         [](const testing::TestParamInfo<TypedValueCase>& p) { return std::string(p.param.name); });

struct ColumnLimitCase {
    const char* name;
    Format format;
    Reader reader;
    int columns; // the columns the format holds
};

class SpreadsheetColumnLimitTest : public testing::TestWithParam<ColumnLimitCase> {};

// A 300-column export: a format of 256 columns keeps the first 256 with their values, and the run counts
// each title and value it left out and says so in its end message; a format without a limit keeps all.
TEST_P(SpreadsheetColumnLimitTest, ColumnsPastTheFormatsLastAreCountedNotWritten) {
    const ColumnLimitCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    FormatSettingsGuard guard;
    RecordingUserInterface ui;
    TempFolder dir;
    const int columns = 300;
    const int records = 2;
    std::vector<ListDataSet::Column> fields;
    for (int col = 0; col < columns; ++col) fields.push_back({"C" + std::to_string(col), ftInteger});
    ListDataSet::Rows rows(records);
    for (int row = 0; row < records; ++row)
        for (int col = 0; col < columns; ++col) rows[row].push_back(Value((row + 1) * 1000 + col));
    auto ds = OpenDataSet(fields, rows);
    auto w = MakeWriter(c.format);
    UseDataSet(*w, *ds);
    w->AddTitle = true;
    w->Options.Include(soShowMessage);
    w->FileName = dir.File("wide.dat");
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);

    const int left = (columns - c.columns) * (records + 1);
    EXPECT_EQ(w->Statistic.ValuesNotWritten, left);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, left == 0
                                       ? "The " + w->FileName + " file was successfully generated with exported data."
                                       : "The " + w->FileName + " file was generated, but " + std::to_string(left) +
                                             " values could not be written.");
    std::string expected;
    for (int col = 0; col < c.columns; ++col) {
        expected += Cell(0, col, 's', Json("C" + std::to_string(col)));
        for (int row = 1; row <= records; ++row) expected += Cell(row, col, 'n', Number(row * 1000 + col));
    }
    const std::set<std::string> got = Lines(ReadCells(c.reader, w->FileName, dir));
    EXPECT_EQ(Missing(Lines(expected), got), "") << "cells the reader did not find";
    EXPECT_EQ(Missing(got, Lines(expected)), "") << "cells the reader found instead";
}

INSTANTIATE_TEST_SUITE_P(Readers, SpreadsheetColumnLimitTest,
                         testing::Values(ColumnLimitCase{"XlsXlrd", Format::XLS, Reader::Xlrd, 256},
                                         ColumnLimitCase{"XlsGnumeric", Format::XLS, Reader::Gnumeric, 256},
                                         ColumnLimitCase{"Wk1Gnumeric", Format::WK1, Reader::Gnumeric, 256},
                                         ColumnLimitCase{"Wk1SheetJS", Format::WK1, Reader::SheetJS, 256},
                                         ColumnLimitCase{"Wq1SheetJS", Format::WQ1, Reader::SheetJS, 256},
                                         // SYLK numbers its columns without a limit; gnumeric keeps only
                                         // the first 256 of any file, LibreOffice and SheetJS all of them.
                                         ColumnLimitCase{"SylkSheetJS", Format::SLK, Reader::SheetJS, 300}),
                         [](const testing::TestParamInfo<ColumnLimitCase>& p) { return std::string(p.param.name); });

// A column N holding 0, 1, 2 and so on.
std::unique_ptr<ListDataSet> CountingRows(int count) {
    ListDataSet::Rows rows;
    for (int i = 0; i < count; ++i) rows.push_back({i});
    return OpenDataSet({{"N", ftInteger}}, rows);
}

// The cell records reach 16,384 rows, and readers show no more: a longer run goes on in further files named
// as RowsPerFile names its parts, each with its title row, and the end message names them all.
TEST(XlsRowLimitTest, RowsPastTheReadersLimitGoOnInFurtherFiles) {
    if (const std::string missing = MissingReader(Reader::Xlrd); !missing.empty()) GTEST_SKIP() << missing;
    FormatSettingsGuard guard;
    RecordingUserInterface ui;
    TempFolder dir;
    const int records = 40000;
    auto ds = CountingRows(records);
    TDBExportToXLS w;
    UseDataSet(w, *ds);
    w.AddTitle = true;
    w.Options.Include(soShowMessage);
    w.FileName = dir.File("rows.xls");
    w.Execute();
    ASSERT_EQ(w.Statistic.Result, erCompleted);
    // The total is the run's, the rows written the last file's.
    EXPECT_EQ(w.Statistic.TotalCount, records + 1);
    EXPECT_EQ(w.Statistic.RowsWritten, records - 2 * 16383 + 1);

    const std::string files[] = {w.FileName, dir.File("rows001.xls"), dir.File("rows002.xls")};
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "The " + files[0] + ", " + files[1] + ", " + files[2] +
                                       " file was successfully generated with exported data.");
    const std::string count =
        "/usr/bin/python3 -c 'import sys, xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
        "print(s.nrows, s.cell_value(0, 0), int(s.cell_value(1, 0)), int(s.cell_value(s.nrows - 1, 0)))' ";
    const int perFile = 16383;
    for (int i = 0; i < 3; ++i) {
        const int first = i * perFile;
        const int last = std::min(first + perFile, records) - 1;
        EXPECT_EQ(Output(count + ShellQuote(files[i]) + " 2>&1"),
                  std::to_string(last - first + 2) + " N " + std::to_string(first) + " " + std::to_string(last) + "\n")
            << files[i];
    }
}

struct RowLimitCase {
    const char* name;
    Format format;
    Reader reader;
};

class WorksheetRowLimitTest : public testing::TestWithParam<RowLimitCase> {};

// Readers of Lotus and Quattro sheets stop before the 16-bit row numbers do: a longer run goes on in further
// files, each with its title row, so that the reader finds every record, in order, and the end message
// names every file.
TEST_P(WorksheetRowLimitTest, EveryRowIsReadBackAcrossTheFiles) {
    const RowLimitCase& c = GetParam();
    if (const std::string missing = MissingReader(c.reader); !missing.empty()) GTEST_SKIP() << missing;
    FormatSettingsGuard guard;
    RecordingUserInterface ui;
    TempFolder dir;
    const int records = 40000;
    auto ds = CountingRows(records);
    auto w = MakeWriter(c.format);
    UseDataSet(*w, *ds);
    w->AddTitle = true;
    w->Options.Include(soShowMessage);
    w->FileName = dir.File(c.format == Format::WK1 ? "rows.wk1" : "rows.wq1");
    w->Execute();
    ASSERT_EQ(w->Statistic.Result, erCompleted);
    EXPECT_EQ(w->Statistic.ValuesNotWritten, 0);

    std::vector<std::string> files;
    for (int part = 0; std::filesystem::exists(PartFileName(w->FileName, part)); ++part)
        files.push_back(PartFileName(w->FileName, part));
    ASSERT_GT(files.size(), 1u);
    std::string names;
    for (const std::string& file : files) names += (names.empty() ? "" : ", ") + file;
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "The " + names + " file was successfully generated with exported data.");

    std::vector<int> read;
    for (const std::string& file : files) {
        std::istringstream cells(ReadCellsAsPrinted(c.reader, file, dir));
        std::string title;
        std::getline(cells, title);
        EXPECT_EQ(title + "\n", Cell(0, 0, 's', Json("N"))) << file;
        int lastRow = 0;
        for (std::string line; std::getline(cells, line);) {
            int row = 0, col = 0;
            char kind = 0;
            double value = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "%d\t%d\t%c\t%lf", &row, &col, &kind, &value), 4)
                << file << ": " << line;
            EXPECT_EQ(row, lastRow + 1) << file << ": " << line;
            lastRow = row;
            read.push_back(static_cast<int>(value));
        }
    }
    ASSERT_EQ(static_cast<int>(read.size()), records);
    for (int i = 0; i < records; ++i)
        if (read[static_cast<std::size_t>(i)] != i)
            FAIL() << "record " << i << " reads " << read[static_cast<std::size_t>(i)];
}

INSTANTIATE_TEST_SUITE_P(Readers, WorksheetRowLimitTest,
                         testing::Values(RowLimitCase{"Wk1LibreOffice", Format::WK1, Reader::LibreOffice},
                                         RowLimitCase{"Wk1Gnumeric", Format::WK1, Reader::Gnumeric},
                                         RowLimitCase{"Wk1SheetJS", Format::WK1, Reader::SheetJS},
                                         RowLimitCase{"Wq1LibreOffice", Format::WQ1, Reader::LibreOffice},
                                         RowLimitCase{"Wq1SheetJS", Format::WQ1, Reader::SheetJS}),
                         [](const testing::TestParamInfo<RowLimitCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace velmar::test

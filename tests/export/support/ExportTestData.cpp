#include "ExportTestData.h"

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace velmar::test {

namespace {

// The process code pages are fixed at their first use: make them those of a Western UTF-8 locale on every
// machine, whose ANSI page is UTF-8 and whose legacy page, for the formats that cannot hold UTF-8, is 1252.
[[maybe_unused]] const bool westernLocale = [] { return ::setenv("LC_ALL", "en_US.UTF-8", 1) == 0; }();

Value Date(int y, int m, int d) { return Value::FromDateTime(EncodeDate(y, m, d)); }
Value Time(int h, int n, int s) { return Value::FromDateTime(EncodeTime(h, n, s, 0)); }
// A plain sum is right only from 1899-12-30 on, which holds for every sample row; AdversarialRows
// has its own helper for earlier days.
Value Stamp(int y, int m, int d, int h, int n, int s) {
    return Value::FromDateTime(EncodeDate(y, m, d) + EncodeTime(h, n, s, 0));
}

// Keeps a reference to the interface that made it, so it must be destroyed first; its destructor
// still writes there.
class FakeProgressWindow : public TSMEProgressWindow {
public:
    explicit FakeProgressWindow(RecordingUserInterface& ui) : ui_(ui) { ui_.WindowOpen = true; }
    ~FakeProgressWindow() override { ui_.WindowOpen = false; }
    void SetCaption(const std::string&) override {}
    // Cancels once the count passes the limit: with CancelAfterUpdates at 2 the third status
    // cancels, with 0 the first. The count is that of the interface's whole list, so statuses from
    // an earlier window on the same object count too.
    void SetStatus(const std::string& status) override {
        ui_.Statuses.push_back(status);
        if (ui_.CancelAfterUpdates >= 0 && static_cast<int>(ui_.Statuses.size()) > ui_.CancelAfterUpdates)
            canceled_ = true;
    }
    void SetCancelCaption(const std::string&) override {}
    void SetRange(int minimum, int maximum) override {
        maximum_ = maximum;
        // A range of 0 to 0 is recorded as no bar; any other range shows one.
        ui_.BarVisible = minimum != 0 || maximum != 0;
    }
    int Maximum() const override { return maximum_; }
    void SetPosition(int) override {}
    void StartAnimation() override {}
    void StopAnimation() override {}
    void Show() override {}
    void Repaint() override {}
    bool Canceled() const override { return canceled_; }
    // Clearing the flag lasts only until the next status, which sets it again if the limit is
    // still passed.
    void SetCanceled(bool canceled) override { canceled_ = canceled; }

private:
    RecordingUserInterface& ui_;
    int maximum_ = 0;
    bool canceled_ = false;
};

} // namespace

// The order is that of the values in SampleRows; a column added or moved here needs the same
// change in each row there.
std::vector<ListDataSet::Column> SampleColumns() {
    return {{"ID", ftInteger},     {"BIG", ftLargeint},    {"AMOUNT", ftFloat},   {"PRICE", ftCurrency},
            {"ACTIVE", ftBoolean}, {"DAY", ftDate},        {"CLOCK", ftTime},     {"STAMP", ftDateTime},
            {"NOTE", ftMemo},      {"PICTURE", ftGraphic}, {"NAME", ftString, 40}};
}

std::string SmallBmp() {
    // File header, info header, then two rows of two blue-green-red pixels padded to 8 bytes.
    const unsigned char bytes[] = {'B',  'M',  70,  0,   0,    0,    0, 0, 0, 0, 54, 0, 0, 0, // file header
                                   40,   0,    0,   0,   2,    0,    0, 0, 2, 0, 0,  0, 1, 0, 24, 0,
                                   0,    0,    0,   0,   16,   0,    0, 0, // info header
                                   0x13, 0x0B, 0,   0,   0x13, 0x0B, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, //
                                   0,    0,    255, 255, 255,  255,  0, 0, // red, white
                                   255,  0,    0,   0,   255,  0,    0, 0}; // blue, green
    // The length is given because the data holds zero bytes, at the first of which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

ListDataSet::Rows SampleRows() {
    const Value null = Value::Null();
    const Value picture = Value::FromBytes(SmallBmp());
    return {
        {1, std::int64_t{9007199254740993}, 1.5, Currency{123400}, true, Date(2024, 1, 31), Time(13, 45, 30),
         Stamp(2024, 1, 31, 13, 45, 30), "plain memo", picture, "Alice"},
        {null, null, null, null, null, null, null, null, null, null, null},
        {3, std::int64_t{3}, 0.25, Currency{10000}, false, Date(1999, 12, 31), Time(0, 0, 1),
         Stamp(1999, 12, 31, 23, 59, 59), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", null, "a\xC3\xA7\xC3\xA3o \xD0\x96"},
        {4, std::int64_t{4}, 2.0, Currency{20000}, true, Date(2000, 2, 29), Time(12, 0, 0),
         Stamp(2000, 2, 29, 12, 0, 0), "a,b;c\td|e", null, "x,y;z\tw|v"},
        {5, std::int64_t{5}, 3.0, Currency{30000}, true, Date(2001, 3, 1), Time(1, 2, 3), Stamp(2001, 3, 1, 1, 2, 3),
         "He said \"hi\"", null, "it's \"quoted\""},
        {6, std::int64_t{6}, 4.0, Currency{40000}, false, Date(2002, 4, 2), Time(2, 3, 4), Stamp(2002, 4, 2, 2, 3, 4),
         "{x}\\y", null, "[z]\\{w}"},
        {7, std::int64_t{7}, 5.0, Currency{50000}, true, Date(2003, 5, 3), Time(3, 4, 5), Stamp(2003, 5, 3, 3, 4, 5),
         "line1\r\nline2\nline3", null, "two\nlines"},
        {0, std::int64_t{0}, 0.0, Currency{0}, false, Date(1899, 12, 30), Time(0, 0, 0), Stamp(2010, 6, 15, 0, 0, 0),
         "", null, ""},
        {-9, std::int64_t{-9000000000}, -1.25, Currency{-12345}, false, Date(2020, 12, 1), Time(23, 59, 59),
         Stamp(2020, 12, 1, 23, 59, 59), "minus", null, "Negative"},
    };
}

// UTF-8 bytes written as escapes, so the name does not depend on the encoding the source is
// compiled with.
const char* const AdversarialColumnName = "Prix \"unit\" l'\xCE\xB1\xCE\xB2";

// Thirteen columns, in the order of the values in AdversarialRows.
std::vector<ListDataSet::Column> AdversarialColumns() {
    return {{"ID", ftInteger},
            {"SMALL", ftSmallint},
            {"BIG", ftLargeint},
            {"REAL", ftFloat},
            {"NUM", ftBCD},
            {"MONEY", ftCurrency},
            {"STAMP", ftDateTime},
            {"DAY", ftDate},
            {"CLOCK", ftTime},
            {"TEXT", ftString, 100},
            {"LONG", ftMemo},
            {"BIN", ftBlob},
            {AdversarialColumnName, ftString, 20}};
}

ListDataSet::Rows AdversarialRows() {
    const Value null = Value::Null();
    const double max = std::numeric_limits<double>::max();
    const double inf = std::numeric_limits<double>::infinity();
    // Adds milliseconds, which Stamp and Time above cannot express. One millisecond into
    // 1899-12-29 is day -1 minus a small fraction, about -1.00000001; adding the fraction would
    // give -0.99999999, which reads as the last millisecond of 1899-12-30. CLOCK values use the
    // day 1899-12-30, which is 0, so only the time of day remains.
    const auto stamp = [](int y, int m, int d, int h, int n, int s, int ms) {
        const TDateTime day = EncodeDate(y, m, d);
        const TDateTime time = EncodeTime(h, n, s, ms);
        // Before 1899-12-30 the day counts down while the time of day still counts up.
        return Value::FromDateTime(day < 0 ? day - time : day + time);
    };
    std::string longText;
    // Each line mixes a two-byte letter and a CR LF pair, so the text also tests encoding and line
    // breaks over its whole length.
    for (int i = 0; longText.size() < 70000; ++i) longText += "line " + std::to_string(i) + " \xCE\xB1\r\n";
    longText.resize(70000);
    // NUM stops at eighteen nines, 99999999999999.9999 with its four decimals, while MONEY goes to
    // the limits of the 64-bit integer. Byte values with a zero in them carry their length, or
    // they would end there. The literal "\x1A" is kept apart from "end" because e is a hexadecimal
    // digit and would be read as part of the escape. The infinities are in two rows, the positive
    // with ID 8 and the negative with ID 11, the latter without dates.
    return {
        {std::numeric_limits<std::int32_t>::max(), std::int16_t{32767}, std::numeric_limits<std::int64_t>::max(), max,
         Currency{999999999999999999}, Currency{std::numeric_limits<std::int64_t>::max()},
         stamp(9999, 12, 31, 23, 59, 59, 999), Date(9999, 12, 31), stamp(1899, 12, 30, 23, 59, 59, 999), "max", "max",
         Value::FromBytes(std::string("\xFF\x00\xFE", 3)), "max"},
        {std::numeric_limits<std::int32_t>::min(), std::int16_t{-32768}, std::numeric_limits<std::int64_t>::min(), -max,
         Currency{-999999999999999999}, Currency{std::numeric_limits<std::int64_t>::min()},
         stamp(1899, 12, 29, 0, 0, 0, 1), Date(1899, 12, 29), stamp(1899, 12, 30, 0, 0, 0, 1), "min", "min",
         Value::FromBytes(std::string("\x00", 1)), "min"},
        {null, null, null, null, null, null, null, null, null, null, null, null, null},
        {0, std::int16_t{0}, std::int64_t{0}, 0.0, Currency{0}, Currency{0}, stamp(1899, 12, 30, 0, 0, 0, 0),
         Date(1899, 12, 30), stamp(1899, 12, 30, 0, 0, 0, 0), "", "", Value::FromBytes(""), ""},
        {5, std::int16_t{5}, std::int64_t{5}, 5.5, Currency{55000}, Currency{55000}, stamp(2024, 2, 29, 12, 0, 0, 500),
         Date(2024, 2, 29), stamp(1899, 12, 30, 12, 0, 0, 500),
         "a,b;c\td|e \"q\" 'a' \\ {x} <y> &z\r\nnext\rcr\x01\x1F\x7F",
         "\x1A"
         "end",
         Value::FromBytes(std::string("\x00\x1A\r\n\t,\"", 7)), "\"'"},
        {6, std::int16_t{6}, std::int64_t{6}, 6.0, Currency{60000}, Currency{60000}, stamp(2000, 1, 1, 0, 0, 0, 0),
         Date(2000, 1, 1), stamp(1899, 12, 30, 6, 0, 0, 0),
         "\xCE\xA9\xCE\xB1 \xD0\x96\xD0\xB8 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 "
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
         "\xF0\x9F\x98\x80", Value::FromBytes("\xCE\xA9"), "\xCE\xB1\xCE\xB2"},
        {7, std::int16_t{7}, std::int64_t{7}, 7.0, Currency{70000}, Currency{70000}, stamp(2001, 1, 1, 0, 0, 0, 0),
         Date(2001, 1, 1), stamp(1899, 12, 30, 7, 0, 0, 0), "long", longText, null, "long"},
        {8, std::int16_t{8}, std::int64_t{8}, inf, Currency{80000}, Currency{80000}, stamp(2002, 1, 1, 0, 0, 0, 0),
         Date(2002, 1, 1), stamp(1899, 12, 30, 8, 0, 0, 0), "inf", "inf", null, "inf"},
        {9, std::int16_t{9}, std::int64_t{9007199254740993}, 0.1 + 0.2, Currency{12345678901234}, Currency{1},
         stamp(2003, 1, 1, 0, 0, 0, 0), Date(2003, 1, 1), stamp(1899, 12, 30, 9, 0, 0, 0), "rounding", "rounding", null,
         "rounding"},
        {10, std::int16_t{10}, std::int64_t{10}, std::numeric_limits<double>::denorm_min(), Currency{-1}, Currency{-1},
         stamp(1900, 3, 1, 0, 0, 0, 1), Date(1900, 2, 28), stamp(1899, 12, 30, 0, 0, 0, 999), "tiny", "tiny", null,
         "tiny"},
        {11, std::int16_t{11}, std::int64_t{11}, -inf, Currency{0}, Currency{0}, null, null, null, "-inf", "-inf", null,
         "-inf"},
    };
}

std::unique_ptr<ListDataSet> OpenAdversarialDataSet() { return OpenDataSet(AdversarialColumns(), AdversarialRows()); }

std::unique_ptr<ListDataSet> OpenDataSet(std::vector<ListDataSet::Column> columns, ListDataSet::Rows rows) {
    auto ds = std::make_unique<ListDataSet>(std::move(columns), std::move(rows));
    ds->Open();
    return ds;
}

std::unique_ptr<ListDataSet> OpenSampleDataSet(bool uniDirectional) {
    auto ds = std::make_unique<ListDataSet>(SampleColumns(), SampleRows());
    // Set while the dataset is still closed, so that it opens in the requested mode.
    ds->SetUniDirectional(uniDirectional);
    ds->Open();
    return ds;
}

// Binary mode keeps line breaks and control bytes as written. A file that cannot be opened gives
// an empty text, not an error, so a test that must tell missing from empty has to check for the
// file itself.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Adds to the columns already there and leaves ColumnSource alone, which UseDataSet sets to
// csDataSet; a test that wants these columns used has to choose the source itself, after that
// call.
void UseColumns(TDBExportBaseComponent& w, std::initializer_list<std::pair<const char*, int>> columns) {
    for (const auto& [name, width] : columns) {
        TSMEColumn& c = w.Columns.Add();
        c.FieldName = name;
        c.Title.Caption = name;
        c.Width = width;
    }
}

// Overwrites options and formats, so a test makes its own changes after this call. The component
// keeps only a pointer, so the dataset must outlive its use.
void UseDataSet(TDBExportBaseComponent& component, TDataSet& dataSet) {
    component.ColumnSource = csDataSet;
    component.DataSet = &dataSet;
    component.AnimatedStatus = false;
    component.Options = {};
    TSMEDataFormats& f = component.DataFormats;
    f.DateOrder = doMDY;
    f.DateSeparator = "/";
    f.TimeSeparator = ":";
    f.FourDigitYear = true;
    f.LeadingZerosInDate = true;
    f.DecimalSeparator = ".";
    f.ThousandSeparator = ",";
    f.CurrencyString = "$";
    f.CustomDateTimeFormat.clear();
    // Goes with the explicit formats above: the tests' expected texts rest on these, not on the
    // machine's regional settings.
    f.UseRegionalSettings = false;
}

FakePrograms::FakePrograms(std::filesystem::path folder)
    : folder_(std::move(folder)), savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
}

FakePrograms::~FakePrograms() { ::setenv("PATH", savedPath_.c_str(), 1); }

void FakePrograms::Install(const std::string& program, int exitCode) {
    const auto script = folder_ / program;
    // For a program p the script writes its arguments to p.args in the folder, replacing those of
    // an earlier run, so only the last call can be examined. The doubled backslash leaves \n for
    // the shell's printf to turn into a line break. The stream is a temporary, closed at the end
    // of the statement, so the script is complete before anything runs it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (folder_ / (program + ".args")).string()
                          << "\"\nexit " << exitCode << "\n";
    // A newly written file is not executable, and without that permission the script could not be
    // started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// Installed scripts still run, as they name /bin/sh by its full path. The destructor brings back
// the saved PATH.
void FakePrograms::HideSystemPrograms() { ::setenv("PATH", folder_.c_str(), 1); }

// Empty when the program has not run; a run without arguments leaves a single line break, so the
// two can be told apart.
std::string FakePrograms::Arguments(const std::string& program) const {
    return ReadFile(folder_ / (program + ".args"));
}

RecordingUserInterface::RecordingUserInterface() { SetSMEUserInterface(this); }
// Registers null, not whatever was set before, so the lives of two such objects must not overlap.
RecordingUserInterface::~RecordingUserInterface() { SetSMEUserInterface(nullptr); }

std::unique_ptr<TSMEProgressWindow> RecordingUserInterface::CreateProgressWindow() {
    // Thrown before the count goes up, so WindowsCreated tells only of windows really made.
    if (FailToCreateWindow) throw Exception("no display");
    ++WindowsCreated;
    return std::make_unique<FakeProgressWindow>(*this);
}

TSMECell TextCell(TCellType type, int row, int col, const std::string& text, TAlignment alignment, const TFont* font,
                  TColor color, int span) {
    TSMECell cell;
    cell.Type = type;
    cell.Row = row;
    cell.Col = col;
    cell.Text = text;
    cell.Alignment = alignment;
    // The font is copied, so the pointer need only be valid during the call. HasFont records
    // whether one was given; without it the cell's Font stays at its default.
    cell.HasFont = font != nullptr;
    if (font) cell.Font = *font;
    cell.Color = color;
    cell.Span = span;
    return cell;
}

} // namespace velmar::test

#include "export/DBExportToSPSS.h"

#include "export/ExactNumberText.h"
#include "export/SpreadsheetRecords.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velmar {

namespace {

constexpr std::uint8_t kEndOfData = 252;
constexpr std::uint8_t kRawUnit = 253;
constexpr std::uint8_t kBlankUnit = 254;
constexpr std::uint8_t kSystemMissing = 255;
// A compressed code is an integer from -99 to 151 plus this bias.
constexpr int kBias = 100;
// Days from 14 October 1582, where the format's dates count from, to 30 December 1899.
constexpr double kGregorianToDateTime = 115859.0;
constexpr double kSecondsPerDay = 86400.0;
// A long string takes one segment variable per 252 bytes of its width; each segment but the last is 255
// bytes wide and holds the next 255 bytes of the text, the last is as wide as the rest of the width.
constexpr int kSegmentBytes = 252;
constexpr int kMaxStringWidth = 32767;
constexpr std::size_t kMaxLabelLength = 255;
// How a value waits in the spool: missing; a compressed code (one byte); a double (eight bytes); a string
// (its 32-bit length and bytes).
constexpr char kSpoolMissing = 0, kSpoolCode = 1, kSpoolNumber = 2, kSpoolString = 3;

constexpr std::uint32_t FormatCode(int type, int width, int decimals) {
    return static_cast<std::uint32_t>(type << 16 | width << 8 | decimals);
}
constexpr int fmtA = 1, fmtF = 5, fmtDate = 20, fmtTime = 21, fmtDateTime = 22;
// The decimals a variable of fractions shows.
constexpr int kShownDecimals = 2;

std::string Int32Bytes(std::int32_t v) {
    std::string s(4, '\0');
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

std::string DoubleBytes(double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '$' || c == '#' || c == '@';
}

bool IsReservedWord(const std::string& name) {
    static const char* const words[] = {"ALL", "AND", "BY",  "EQ", "GE", "GT",  "LE",
                                        "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return name == w; });
}

// Seconds of a date-time's time of day, to the millisecond as the date-time decodes (never rounded up
// into the next day).
double SecondsOfDay(TDateTime value) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(value, hour, minute, second, millisecond);
    return ((hour * 60 + minute) * 60 + second) + millisecond / 1000.0;
}

// Seconds of a date-time value in the format's count from 14 October 1582, to the millisecond.
double GregorianSeconds(TDateTime value, bool wholeDay) {
    const double days = std::trunc(value) + kGregorianToDateTime;
    return days * kSecondsPerDay + (wholeDay ? 0.0 : SecondsOfDay(value));
}

int SegmentCount(int width) { return width <= 255 ? 1 : (width + kSegmentBytes - 1) / kSegmentBytes; }

} // namespace

std::string PadOrCut(const std::string& s, std::size_t length) {
    std::string out = s.substr(0, length);
    out.resize(length, ' ');
    return out;
}

int PadToMultiple(std::string& s) {
    const std::size_t blocks = (s.size() + 7) / 8;
    s.resize(blocks * 8, ' ');
    return static_cast<int>(blocks);
}

int WidthOrDefault(int width) { return width == 0 ? 10 : width; }

std::string FormatSPSSDate(TDateTime date) {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d %s %02d", day, months[month - 1], year % 100);
    return text;
}

std::string MakeUniqueVariableName(const std::string& name, const std::vector<std::string>& taken) {
    std::string base = UpperCase(name);
    for (char& c : base)
        if (!IsNameCharacter(c)) c = '_';
    if (base.empty() || !(base[0] >= 'A' && base[0] <= 'Z')) base = "V" + base;
    if (IsReservedWord(base)) base += "_";
    base.resize(std::min<std::size_t>(base.size(), 8));
    while (base.back() == '.') base.back() = '_';
    std::string result = base;
    while (std::find(taken.begin(), taken.end(), result) != taken.end()) {
        std::size_t digits = result.size();
        while (digits > 1 && result[digits - 1] >= '0' && result[digits - 1] <= '9') --digits;
        const std::string old = result.substr(digits);
        const std::string number = std::to_string((old.empty() ? 0 : std::stoll(old)) + 1);
        result = result.substr(0, std::min(digits, 8 - number.size())) + number;
    }
    return result;
}

TDBExportToSPSS::TDBExportToSPSS() { SetTableType(teSPSS); }

std::size_t TDBExportToSPSS::CutLength(const std::string& text, std::size_t maxBytes) const {
    return CharacterSetCodePage() == kCodePageUtf8 ? Utf8CutLength(text, maxBytes) : std::min(maxBytes, text.size());
}

void TDBExportToSPSS::WriteInt(std::int32_t v) { WriteString(Int32Bytes(v)); }

void TDBExportToSPSS::BeginFile() {
    TDBExportToCellFile::BeginFile();
    tableOpen_ = false;
}

void TDBExportToSPSS::BeginTable(int rowCount, int colCount) {
    TDBExportToCellFile::BeginTable(rowCount, colCount);
    variables_.clear();
    for (int c = 0; c < Columns.Count(); ++c) {
        const TSMEColumn& column = Columns[c];
        if (!column.Visible) continue;
        Variable v;
        const TField* field = column.ColumnKind == ckField ? Engine()->FieldOfColumn(&column) : nullptr;
        v.Kind = Options.Contains(soFieldMask) ? ctString
                 : field                       ? CellTypeOfFieldType(field->DataType())
                                               : column.DataType;
        v.IsString = v.Kind == ctString || v.Kind == ctMEMO;
        v.Name = column.FieldName;
        v.Label = ColumnName(column);
        switch (v.Kind) {
        case ctString:
        case ctMEMO:
            // The column's width is the least; a longer value widens the variable when the file ends.
            v.Width = std::min(WidthOrDefault(column.Width), kMaxStringWidth);
            break;
        case ctInteger: v.Format = FormatCode(fmtF, field && field->DataType() == ftLargeint ? 20 : 11, 0); break;
        case ctDateTime: v.Format = FormatCode(fmtDateTime, 24, 3); break;
        case ctDate: v.Format = FormatCode(fmtDate, 11, 0); break;
        case ctTime: v.Format = FormatCode(fmtTime, 12, 3); break;
        default: v.Format = FormatCode(fmtF, 8, kShownDecimals); break;
        }
        variables_.push_back(std::move(v));
    }
    cases_ = 0;
    nextVariable_ = 0;
    tableOpen_ = true;
}

void TDBExportToSPSS::WriteHeader() {
    int caseSize = 0;
    for (const Variable& v : variables_)
        for (const int width : v.SegmentWidths) caseSize += v.IsString ? (width + 7) / 8 : 1;
    const std::string product = "@(#) SPSS DATA FILE DBExport " + KeyGenerator;
    const TDateTime now = Now();
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(now, hour, minute, second, millisecond);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour, minute, second);
    WriteString("$FL2");
    WriteString(PadOrCut(product, 60));
    WriteInt(2);
    WriteInt(caseSize);
    WriteInt(1);
    WriteInt(0);
    WriteInt(cases_);
    WriteString(DoubleBytes(kBias));
    WriteString(FormatSPSSDate(now));
    WriteString(time);
    WriteString(std::string(64, ' '));
    WriteString(std::string(3, '\0'));
}

void TDBExportToSPSS::WriteVariableRecord(std::int32_t type, std::uint32_t format, const std::string& name,
                                          const std::string* label) {
    WriteInt(2);
    WriteInt(type);
    WriteInt(label ? 1 : 0);
    WriteInt(0);
    WriteInt(static_cast<std::int32_t>(format));
    WriteInt(static_cast<std::int32_t>(format));
    WriteString(PadOrCut(name, 8));
    if (!label) return;
    WriteInt(static_cast<std::int32_t>(label->size()));
    WriteString(*label + std::string((4 - label->size() % 4) % 4, ' '));
}

void TDBExportToSPSS::WriteDictionary() {
    std::vector<std::string> names;
    for (Variable& v : variables_) {
        const int segments = v.IsString ? SegmentCount(v.Width) : 1;
        for (int s = 0; s < segments; ++s) {
            names.push_back(MakeUniqueVariableName(v.Name, names));
            v.SegmentNames.push_back(names.back());
            v.SegmentWidths.push_back(!v.IsString ? 0 : s < segments - 1 ? 255 : v.Width - s * kSegmentBytes);
        }
    }
    WriteHeader();
    std::string veryLong;
    for (const Variable& v : variables_) {
        // The label in the file's characters; the format holds 255 bytes of it.
        TSMECell title;
        title.Text = v.Label;
        ConvertCellText(title);
        std::string label = std::move(title.Text);
        if (label.size() > kMaxLabelLength) {
            label.resize(CutLength(label, kMaxLabelLength));
            ValueNotWritten(TValueLoss::TextCut);
        }
        const std::string* firstLabel = label.empty() ? nullptr : &label;
        for (std::size_t s = 0; s < v.SegmentNames.size(); ++s) {
            if (!v.IsString) {
                WriteVariableRecord(0, v.Format, v.SegmentNames[s], firstLabel);
                continue;
            }
            const int width = v.SegmentWidths[s];
            WriteVariableRecord(width, FormatCode(fmtA, width, 0), v.SegmentNames[s], s == 0 ? firstLabel : nullptr);
            for (int k = 1; k < (width + 7) / 8; ++k) WriteVariableRecord(-1, 0, std::string(8, ' '));
        }
        if (v.IsString && v.Width > 255) {
            char width[16];
            std::snprintf(width, sizeof width, "%05d", v.Width);
            veryLong += v.SegmentNames[0] + "=" + width + std::string(1, '\0') + "\t";
        }
    }
    int codePage = 2;
    if (CharacterSet == csANSI_WINDOWS)
        codePage = AnsiCodePage();
    else if (CharacterSet == csASCII_MSDOS)
        codePage = OemCodePage();
    else if (CharacterSet == csEBCDIC)
        codePage = 1;
    for (const std::int32_t v : {7, 3, 4, 8, 7, 5, 0, 720, 1, 1, 2, codePage}) WriteInt(v);
    if (!veryLong.empty()) {
        for (const std::int32_t v : {7, 14, 1, static_cast<std::int32_t>(veryLong.size())}) WriteInt(v);
        WriteString(veryLong);
    }
    WriteInt(999);
    WriteInt(0);
}

void TDBExportToSPSS::BeginData() {
    TDBExportToCellFile::BeginData();
    spool_ = std::make_unique<TSMESpool>();
}

void TDBExportToSPSS::ResetCaseBuffer() {
    commands_.clear();
    data_.clear();
}

void TDBExportToSPSS::FlushCaseBuffer() {
    if (commands_.empty()) return;
    // Command bytes after the last one used are padding, which readers skip.
    commands_.resize(8, '\0');
    WriteString(commands_);
    WriteString(data_);
    ResetCaseBuffer();
}

void TDBExportToSPSS::AddCommand(std::uint8_t code, const char* unit) {
    commands_ += static_cast<char>(code);
    if (unit) data_.append(unit, 8);
    if (commands_.size() == 8) FlushCaseBuffer();
}

void TDBExportToSPSS::WriteMissing(const Variable& v) {
    if (!v.IsString) {
        AddCommand(kSystemMissing);
        return;
    }
    for (const int width : v.SegmentWidths)
        for (int k = 0; k < (width + 7) / 8; ++k) AddCommand(kBlankUnit);
}

void TDBExportToSPSS::WriteStringCell(const Variable& v, const std::string& text) {
    const std::string value = PadOrCut(text, static_cast<std::size_t>(v.Width));
    for (std::size_t s = 0; s < v.SegmentWidths.size(); ++s) {
        std::string piece = value.substr(std::min(s * 255, value.size()), static_cast<std::size_t>(v.SegmentWidths[s]));
        piece.resize(static_cast<std::size_t>(v.SegmentWidths[s]), ' ');
        const int blocks = PadToMultiple(piece);
        for (int k = 0; k < blocks; ++k) {
            const char* unit = piece.data() + 8 * k;
            if (std::string_view(unit, 8) == "        ")
                AddCommand(kBlankUnit);
            else
                AddCommand(kRawUnit, unit);
        }
    }
}

void TDBExportToSPSS::SpoolMissing() { spool_->Write(std::string(1, kSpoolMissing)); }

void TDBExportToSPSS::SpoolNumberCell(Variable& v, const TSMECell& cell) {
    const std::string t = Trim(cell.Text);
    // A stored number of another kind than its column's is a number to a variable of numbers, which holds
    // any double; to a date or time variable it would be a moment it never was, and bytes are no number,
    // whatever their hexadecimal digits read as. A stored text of blanks is no number either.
    const bool storedNumber = cell.OtherKind && cell.Value().IsNumeric();
    const bool numbers = v.Kind == ctInteger || v.Kind == ctDouble || v.Kind == ctCurrency;
    if ((!cell.WritesText() && cell.Value().IsEmptyOrNull()) || t.empty() ||
        (cell.OtherKind && (cell.Binary || (storedNumber && !numbers)))) {
        if (cell.OtherKind) ValueNotWritten(TValueLoss::WrongKind);
        SpoolMissing();
        return;
    }
    double value = 0;
    bool known = true;
    // Every value of a numeric variable is a double: one that cannot hold the value's digits gets the
    // nearest it can, and the value is counted as not written whole.
    bool exact = true;
    const bool typed = HasTypedNumber(cell) || storedNumber;
    // A fraction stored in a column of whole numbers is written whole, and the variable shows decimals.
    const bool fraction = v.Kind == ctInteger && typed && !cell.Value().IsOrdinal();
    switch (fraction ? ctDouble : v.Kind) {
    case ctInteger: {
        std::int64_t i = 0;
        if (typed)
            i = cell.Value().AsLargeInt();
        else if (!TryStrToInt64(t, i))
            known = false;
        if (known && i >= -99 && i <= 151) {
            spool_->Write(std::string{kSpoolCode, static_cast<char>(static_cast<std::uint8_t>(i + kBias))});
            return;
        }
        value = static_cast<double>(i);
        exact = std::fabs(value) < 0x1p63 && static_cast<std::int64_t>(value) == i;
        break;
    }
    case ctDouble:
    case ctCurrency:
        if (typed) {
            value = cell.Value().AsFloat();
            if (cell.Value().IsOrdinal())
                exact = std::fabs(value) < 0x1p63 && static_cast<std::int64_t>(value) == cell.Value().AsLargeInt();
            else if (cell.Value().Type() == VarType::Currency)
                exact = !HasMoreDigitsThanDouble(cell.Value().AsCurrency());
            if (fraction && value != std::trunc(value) && (v.Format & 0xFF) == 0)
                v.Format =
                    FormatCode(fmtF, static_cast<int>(v.Format >> 8 & 0xFF) + 1 + kShownDecimals, kShownDecimals);
        } else if (!cell.WritesText() && cell.Value().Type() == VarType::String &&
                   t.find_first_not_of("-0123456789.") == std::string::npos) {
            // A decimal its driver holds as text because a double would round it: its digits are the value.
            known = std::from_chars(t.data(), t.data() + t.size(), value).ec == std::errc{};
            exact = DoubleKeepsDecimalText(t, value);
        } else {
            known = TryStrToFloat(t, value, RunFormats());
        }
        break;
    case ctDateTime:
    case ctDate:
    case ctTime: {
        TDateTime dt = 0;
        if (typed) {
            dt = cell.Value().AsDateTime();
        } else {
            const FormatSettings& fs = RunFormats();
            try {
                dt = v.Kind == ctDate ? StrToDate(t, fs) : v.Kind == ctTime ? StrToTime(t, fs) : StrToDateTime(t, fs);
            } catch (const EConvertError&) {
                known = false;
            }
        }
        // A time of day is a duration in seconds, not a point in the calendar.
        try {
            if (known) value = v.Kind == ctTime ? SecondsOfDay(dt) : GregorianSeconds(dt, v.Kind == ctDate);
        } catch (const EConvertError&) {
            known = false; // a value outside the calendar
        }
        // The count starts at 14 October 1582, the eve of the Gregorian calendar: readers show an earlier
        // date, and that eve itself, as blank. The seconds stay in the file for readers that go further back.
        if (known && v.Kind != ctTime && value < kSecondsPerDay) ValueNotWritten(TValueLoss::DateBeforeCalendar);
        break;
    }
    default: known = false; break;
    }
    if (!known) {
        // A text that is no value of the variable's kind has no place in it.
        ValueNotWritten(TValueLoss::WrongKind);
        SpoolMissing();
        return;
    }
    // The lowest double is the format's system-missing value: the value is written as its neighbour.
    if (value == -std::numeric_limits<double>::max()) {
        value = std::nextafter(value, 0.0);
        exact = false;
    }
    if (!exact) ValueNotWritten(TValueLoss::NumberRounded);
    spool_->Write(std::string(1, kSpoolNumber) + DoubleBytes(value));
}

void TDBExportToSPSS::WriteCell(const TSMECell& cell) {
    TDBExportToCellFile::WriteCell(cell);
    if (!InDataArea || cell.Col < nextVariable_ || cell.Col >= static_cast<int>(variables_.size())) return;
    // Cells the run left out are missing values, so every case keeps its place.
    while (nextVariable_ < cell.Col) {
        SpoolMissing();
        ++nextVariable_;
    }
    Variable& v = variables_[static_cast<std::size_t>(cell.Col)];
    nextVariable_ = cell.Col + 1;
    if (!v.IsString) {
        SpoolNumberCell(v, cell);
        return;
    }
    std::string text = cell.Text;
    if (text.size() > static_cast<std::size_t>(kMaxStringWidth)) {
        text.resize(CutLength(text, static_cast<std::size_t>(kMaxStringWidth)));
        ValueNotWritten(TValueLoss::TextCut);
    }
    // Trailing blanks are the padding of every string value.
    text.erase(text.find_last_not_of(' ') + 1);
    v.Width = std::max(v.Width, static_cast<int>(text.size()));
    spool_->Write(std::string(1, kSpoolString) + Int32Bytes(static_cast<std::int32_t>(text.size())) + text);
}

void TDBExportToSPSS::FinishCase() {
    while (nextVariable_ < static_cast<int>(variables_.size())) {
        SpoolMissing();
        ++nextVariable_;
    }
    nextVariable_ = 0;
    ++cases_;
}

void TDBExportToSPSS::EndRow(bool headerRow) {
    TDBExportToCellFile::EndRow(headerRow);
    if (InDataArea) FinishCase();
}

void TDBExportToSPSS::WriteFooterLines() {
    EndData();
    EndFile();
}

void TDBExportToSPSS::WriteCases() {
    spool_->Rewind();
    ResetCaseBuffer();
    for (std::int32_t c = 0; c < cases_; ++c) {
        for (const Variable& v : variables_) {
            const char kind = spool_->Read(1)[0];
            if (kind == kSpoolMissing) {
                WriteMissing(v);
            } else if (kind == kSpoolCode) {
                AddCommand(static_cast<std::uint8_t>(spool_->Read(1)[0]));
            } else if (kind == kSpoolNumber) {
                AddCommand(kRawUnit, spool_->Read(8).data());
            } else {
                const std::string length = spool_->Read(4);
                std::uint32_t size = 0;
                for (auto i = length.rbegin(); i != length.rend(); ++i)
                    size = size << 8 | static_cast<unsigned char>(*i);
                WriteStringCell(v, spool_->Read(size));
            }
        }
    }
    FlushCaseBuffer();
}

void TDBExportToSPSS::EndFile() {
    if (!OutputStream || !tableOpen_) return;
    tableOpen_ = false;
    // A case cut short by an error is completed with missing values.
    if (nextVariable_ > 0) FinishCase();
    WriteDictionary();
    if (spool_) WriteCases();
    spool_.reset();
    WriteString(std::string(1, static_cast<char>(kEndOfData)) + std::string(7, '\0'));
    TDBExportToCellFile::EndFile();
}

} // namespace velmar

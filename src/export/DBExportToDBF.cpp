#include "export/DBExportToDBF.h"

#include "export/ExactNumberText.h"
#include "export/SpreadsheetRecords.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmar {

namespace {

constexpr std::size_t kBlockSize = 512;
// A currency amount: sign, 15 digits, point and 4 decimals.
constexpr int kCurrencyWidth = 21;
// The longest shortest text of a double, "-2.2250738585072014e-308", with room for 15 decimals where the
// value has no more.
constexpr int kDoubleWidth = 24;
constexpr int kDoubleDecimals = 15;

void PutLE32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutLE16(std::string& s, std::size_t at, std::uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutBE32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

std::string LE32(std::uint32_t v) {
    std::string s(4, '\0');
    PutLE32(s, 0, v);
    return s;
}

// Types whose values live in the memo file.
bool IsMemoFieldType(TFieldType type) {
    return type == ftVarBytes || (type >= ftBlob && type <= ftCursor) || type == ftOraBlob || type == ftOraClob ||
           type == ftWideMemo;
}

std::string RightAligned(const std::string& s, int width) {
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string LeftAligned(std::string s, int width) {
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

TDBFVersion MemoVariant(TDBFVersion v) {
    switch (v) {
    case dBase3: return dBase3Memo;
    case FoxPro: return FoxProMemo;
    case dBase4: return dBase4Memo;
    default: return v;
    }
}

// Days from the start of the Julian day count to 30 December 1899, where TDateTime counts from.
constexpr std::int64_t kJulianDayOfDateTimeZero = 2415019;
constexpr std::int64_t kMillisecondsPerDay = 86400000;

// The Julian day and the milliseconds since midnight of a date-time, as a date-time field stores them.
std::string DateTimeFieldBytes(TDateTime value) {
    // Before 30 December 1899 the day counts down while the time of day still counts up.
    std::int64_t day = static_cast<std::int64_t>(std::trunc(value));
    const double timeOfDay = std::fabs(value - std::trunc(value));
    auto milliseconds = static_cast<std::int64_t>(std::llround(timeOfDay * kMillisecondsPerDay));
    if (milliseconds >= kMillisecondsPerDay) {
        milliseconds -= kMillisecondsPerDay;
        ++day;
    }
    std::string bytes(8, '\0');
    PutLE32(bytes, 0, static_cast<std::uint32_t>(day + kJulianDayOfDateTimeZero));
    PutLE32(bytes, 4, static_cast<std::uint32_t>(milliseconds));
    return bytes;
}

// The text in a numeric field of the given width and decimals: the exact text with its fraction filled
// with zeros to the declared decimals, or as it is where those do not fit; empty when it does not fit.
std::string NumberInField(const std::string& exact, int width, int decimals) {
    const bool plain = exact.find_first_not_of("-0123456789.") == std::string::npos;
    if (plain && decimals > 0) {
        const std::size_t point = exact.find('.');
        const int places = point == std::string::npos ? 0 : static_cast<int>(exact.size() - point - 1);
        if (places < decimals) {
            const std::string zeros(static_cast<std::size_t>(decimals - places), '0');
            const std::string filled = exact + (point == std::string::npos ? "." : "") + zeros;
            if (static_cast<int>(filled.size()) <= width) return filled;
        }
    }
    if (!plain && exact.find_first_of("0123456789") == std::string::npos) return {}; // no infinities in a number field
    return static_cast<int>(exact.size()) <= width ? exact : std::string();
}

// A field name of the characters every DBF reader takes: ASCII letters, digits and underscores, with
// one underscore for each other character of the UTF-8 name.
std::string FieldNameCharacters(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!continuation) out += allowed ? c : '_';
    }
    return out;
}

// The language driver id a table's header names its code page by, as dBase, FoxPro and the readers that
// follow them know it; 0 for a page that has none.
std::uint8_t LanguageDriverOf(int codePage) {
    switch (codePage) {
    case 437: return 0x01;
    case 850: return 0x02;
    case 863: return 0x1C;
    case 860: return 0x24;
    case 852: return 0x64;
    case 866: return 0x65;
    case 865: return 0x66;
    case 861: return 0x67;
    case 737: return 0x6A;
    case 857: return 0x6B;
    case 1252: return 0x57;
    case 950: return 0x78;
    case 949: return 0x79;
    case 936: return 0x7A;
    case 932: return 0x7B;
    case 874: return 0x7C;
    case 1255: return 0x7D;
    case 1256: return 0x7E;
    case 1250: return 0xC8;
    case 1251: return 0xC9;
    case 1254: return 0xCA;
    case 1253: return 0xCB;
    default: return 0;
    }
}

void CheckFieldCount(int fields) {
    if (fields > TDBExportToDBF::MaxFields)
        throw EInvalidOperation(Format("A DBF table holds at most %d fields; this export has %d columns.",
                                       {TDBExportToDBF::MaxFields, fields}));
}

} // namespace

TDBExportToDBF::TDBExportToDBF() { SetTableType(teDBase); }

void TDBExportToDBF::Assign(const TDBExportBaseComponent& source) {
    TDBExportToCellFile::Assign(source);
    if (const auto* dbf = dynamic_cast<const TDBExportToDBF*>(&source)) {
        DBFVersion = dbf->DBFVersion;
        DBFMemoType = dbf->DBFMemoType;
    }
    AddTitle = false;
}

void TDBExportToDBF::Prepare() {
    TDBExportToCellFile::Prepare();
    Header.clear();
    Footer.clear();
    AddTitle = false;
    // Refused before any file is made.
    if (Layout == elColumnar) CheckFieldCount(VisibleColumnCount);
}

std::uint8_t TDBExportToDBF::VersionByte() const {
    static constexpr std::uint8_t bytes[] = {0x03, 0x83, 0x05, 0xF5, 0x03, 0x8B, 0x30};
    return bytes[DBFVersion];
}

void TDBExportToDBF::CreateFileStream(const std::string& fileName) {
    TDBExportToCellFile::CreateFileStream(fileName);
    position_ = 0;
    records_ = 0;
    headerWritten_ = false;
    inRecord_ = false;
    memoFileName_.clear();
    if (WritesToCallersStream() || fileName.empty()) return;
    const bool foxPro = DBFVersion == FoxPro || DBFVersion == FoxProMemo;
    const bool fpt = foxPro || DBFMemoType == dmFPT;
    if (fpt)
        memoLayout_ = mlFoxPro;
    else if (DBFVersion == dBase4 || DBFVersion == dBase4Memo || DBFVersion == VFP3)
        memoLayout_ = mlDBase4;
    else
        memoLayout_ = mlDBase3;
    memoTerminator_ = DBFVersion == dBase3 || DBFVersion == dBase3Memo || DBFVersion == VFP3;
    // Each file of a split run has its own memo file, named after it.
    memoFileName_ = ChangeFileExt(fileName, fpt ? ".fpt" : ".dbt");
    nextBlock_ = 1;
    // A page without a language driver id is named the way readers of shapefiles and GIS tables look for
    // it: in a code page file beside the table, the page's number or "UTF-8".
    if (const int page = TableCodePage(); page != 0 && LanguageDriverOf(page) == 0) {
        TSMEFileStream cpg(RunFiles().Add(ChangeFileExt(fileName, ".cpg"), false), TSMEFileStream::fmCreate);
        cpg.Write(page == kCodePageUtf8 ? "UTF-8" : std::to_string(page));
        cpg.Flush();
    }
}

int TDBExportToDBF::TableCodePage() const {
    // EBCDIC bytes are of no code page a DBF reader knows.
    return CharacterSet == csEBCDIC ? 0 : CharacterSetCodePage();
}

std::string TDBExportToDBF::MemoHeader() const {
    std::string h(kBlockSize, '\0');
    if (memoLayout_ == mlFoxPro) {
        PutBE32(h, 0, nextBlock_);
        h[6] = static_cast<char>(kBlockSize >> 8);
        h[7] = static_cast<char>(kBlockSize & 0xFF);
    } else {
        PutLE32(h, 0, nextBlock_);
        h[16] = static_cast<char>(VersionByte());
        PutLE16(h, 20, kBlockSize);
    }
    return h;
}

void TDBExportToDBF::WriteString(std::string_view s) {
    TDBExportToCellFile::WriteString(s);
    position_ += s.size();
}

const TSMEColumn* TDBExportToDBF::VisibleColumn(int index) const {
    for (int c = 0, k = 0; c < Columns.Count(); ++c) {
        if (!Columns[c].Visible) continue;
        if (k++ == index) return &Columns[c];
    }
    return nullptr;
}

void TDBExportToDBF::BeginTable(int, int colCount) {
    CheckFieldCount(colCount - 1);
    fields_.assign(static_cast<std::size_t>(std::max(colCount - 1, 0)), FieldDescriptor{});
}

std::string TDBExportToDBF::FieldName(const TSMEColumn& column, int col) const {
    std::string name = ColumnName(column);
    name = FieldNameCharacters(name);
    if (name.size() > 10) name.resize(10);
    if (name.empty()) name = "FIELD" + std::to_string(col + 1);
    const auto taken = [&](const std::string& candidate) {
        for (int i = 0; i < col; ++i)
            if (fields_[static_cast<std::size_t>(i)].Name == candidate) return true;
        return false;
    };
    while (taken(name)) {
        std::size_t digits = name.size();
        while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
        const std::string old = name.substr(digits);
        const std::string number = std::to_string((old.empty() ? 0 : std::stoll(old.substr(0, 17))) + 1);
        name = name.substr(0, std::min(digits, 10 - std::min<std::size_t>(number.size(), 10))) + number;
        if (name.size() > 10) name = name.substr(name.size() - 10);
    }
    return name;
}

void TDBExportToDBF::FillDescriptor(FieldDescriptor& d, const TSMEColumn& column, int width) const {
    const TField* field = column.ColumnKind == ckField ? Engine()->FieldOfColumn(&column) : nullptr;
    const TFieldType type = field ? field->DataType() : Engine()->GetFieldType(column);
    d.Type = 'C';
    d.Width = width;
    d.Decimals = 0;
    // Memo columns stay memos with soFieldMask: their text does not fit a character field.
    if (IsMemoFieldType(type) || column.DataType == ctMEMO || column.DataType == ctGraphic) {
        d.Type = 'M';
        d.Width = 10;
        return;
    }
    if (Options.Contains(soFieldMask)) return;
    // A width of 10 is the default every field class gives: a numeric field then gets the width that
    // holds every value of its type, sign included, or of its declared precision and scale.
    const bool defaultWidth = width == 10 && column.ColumnKind == ckField;
    const auto numeric = [&](int widthOfType, int decimals) {
        d.Type = 'N';
        d.Width = defaultWidth ? widthOfType : width;
        d.Decimals = decimals;
    };
    const int precision = field ? field->Precision() : 0;
    const int scale = field ? field->Size() : 0;
    switch (type) {
    case ftSmallint: numeric(6, 0); break;
    case ftWord: numeric(5, 0); break;
    case ftInteger:
    case ftAutoInc: numeric(11, 0); break;
    case ftLargeint: numeric(20, 0); break;
    case ftBCD:
    case ftFMTBcd:
        // Sign and digits, and the point and a leading zero where there are decimals.
        if (precision > 0)
            numeric(1 + precision + (scale > 0 ? 1 : 0) + (scale >= precision ? 1 : 0), scale);
        else if (type == ftBCD)
            numeric(kCurrencyWidth, 4);
        else
            numeric(kDoubleWidth, kDoubleDecimals);
        break;
    case ftCurrency: numeric(kCurrencyWidth, column.Precision > 0 ? column.Precision : 4); break;
    case ftFloat: numeric(kDoubleWidth, column.Precision > 0 ? column.Precision : kDoubleDecimals); break;
    case ftBoolean:
        d.Type = 'L';
        d.Width = 1;
        break;
    case ftDateTime:
        if (DBFVersion == VFP3) {
            d.Type = 'T';
            d.Width = 8;
            break;
        }
        [[fallthrough]];
    case ftDate:
        d.Type = 'D';
        d.Width = 8;
        break;
    case ftTime: d.Width = 11; break;
    default: break;
    }
}

bool TDBExportToDBF::KeepsTimeOfDay(const TSMEColumn& column) const {
    FieldDescriptor d;
    FillDescriptor(d, column, column.Width);
    return d.Type != 'D';
}

void TDBExportToDBF::SetColumnWidth(int col, int width) {
    if (col < 0 || static_cast<std::size_t>(col) >= fields_.size()) return;
    FieldDescriptor& d = fields_[static_cast<std::size_t>(col)];
    width = width == 0 ? 10 : std::min(width, 255);
    const TSMEColumn* column = Layout == elColumnar ? VisibleColumn(col) : nullptr;
    if (column) {
        d.Name = FieldName(*column, col);
        FillDescriptor(d, *column, width);
    } else {
        TSMEColumn standIn;
        standIn.Title.Caption = standIn.FieldName = "FIELD" + std::to_string(col + 1);
        d.Name = FieldName(standIn, col);
        d.Type = 'C';
        d.Width = width;
    }
    d.Decimals = std::clamp(d.Decimals, 0, std::max(d.Width - 2, 0));
    d.Offset =
        col == 0 ? 1
                 : fields_[static_cast<std::size_t>(col) - 1].Offset + fields_[static_cast<std::size_t>(col) - 1].Width;
}

void TDBExportToDBF::BeginData() {
    TDBExportToCellFile::BeginData();
    if (std::any_of(fields_.begin(), fields_.end(), [](const FieldDescriptor& d) { return d.Type == 'M'; })) {
        // Memo values live in a file named after the table's; without a file name they would be lost.
        if (memoFileName_.empty())
            throw EInvalidOperation("A DBF table with memo fields needs a file name: its memo values are written to "
                                    "a memo file beside the table.");
        DBFVersion = MemoVariant(DBFVersion);
        memo_ = std::make_unique<TSMEFileStream>(RunFiles().Add(memoFileName_, false), TSMEFileStream::fmCreate);
        memo_->Write(MemoHeader());
    }
    int day = 0, month = 0, year = 0;
    DecodeDate(Date(), year, month, day);
    int recordLength = 1;
    for (const FieldDescriptor& d : fields_) recordLength += d.Width;
    std::string h(32, '\0');
    h[0] = static_cast<char>(VersionByte());
    h[1] = static_cast<char>(year - 1900);
    h[2] = static_cast<char>(month);
    h[3] = static_cast<char>(day);
    PutLE32(h, 4, 0);
    PutLE16(h, 8, static_cast<std::uint32_t>(32 * (fields_.size() + 1) + 1));
    PutLE16(h, 10, static_cast<std::uint32_t>(recordLength));
    h[29] = static_cast<char>(LanguageDriverOf(TableCodePage()));
    for (const FieldDescriptor& d : fields_) {
        std::string f(32, '\0');
        f.replace(0, d.Name.size(), d.Name);
        f[11] = d.Type;
        PutLE32(f, 12, static_cast<std::uint32_t>(d.Offset));
        f[16] = static_cast<char>(d.Width);
        f[17] = static_cast<char>(d.Decimals);
        h += f;
    }
    h += '\x0D';
    WriteString(h);
    headerWritten_ = true;
}

void TDBExportToDBF::BeginRow(bool) {
    recordStart_ = position_;
    inRecord_ = true;
    WriteString(" ");
}

void TDBExportToDBF::EndRow(bool headerRow) {
    TDBExportToCellFile::EndRow(headerRow);
    inRecord_ = false;
    ++records_;
}

void TDBExportToDBF::EndFile() {
    if (!OutputStream || !headerWritten_) return;
    if (inRecord_) {
        // A record cut short by an error is completed with blanks and marked deleted, so the file stays
        // readable and its count stays true.
        std::size_t length = 1;
        for (const FieldDescriptor& d : fields_) length += static_cast<std::size_t>(d.Width);
        WriteString(std::string(recordStart_ + length - position_, ' '));
        OutputStream->WriteAt(recordStart_, "*");
        inRecord_ = false;
        ++records_;
    }
    OutputStream->WriteAt(4, LE32(records_));
}

std::string TDBExportToDBF::FormatValue(const FieldDescriptor& d, const TSMECell& cell) {
    const std::string& text = cell.Text;
    // An empty text or bytes stored in a column of another kind are no value of a date, Boolean or number
    // field, whatever the bytes' hexadecimal digits would read as: the field is left blank as for a NULL.
    if (cell.OtherKind && (text.empty() || cell.Binary) && d.Type != 'C') {
        ValueNotWritten(TValueLoss::WrongKind);
        return std::string(static_cast<std::size_t>(d.Width), d.Type == 'T' ? '\0' : ' ');
    }
    switch (d.Type) {
    case 'D':
    case 'T': {
        const std::string empty(static_cast<std::size_t>(d.Width), d.Type == 'T' ? '\0' : ' ');
        if (text.empty()) return empty;
        TDateTime value = 0;
        try {
            value = HasTypedNumber(cell) ? cell.Value().AsDateTime() : StrToDateTime(text, RunFormats());
        } catch (const EConvertError&) {
            // A stored value of another kind is counted; a text an event wrote that is no date fails the run.
            if (!cell.OtherKind) throw;
            ValueNotWritten(TValueLoss::WrongKind);
            return empty;
        }
        if (d.Type == 'T') return DateTimeFieldBytes(value);
        // A date field has no time of day to keep.
        if (value != std::trunc(value)) ValueNotWritten(TValueLoss::TimeDropped);
        int year = 0, month = 0, day = 0;
        DecodeDate(value, year, month, day);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d%02d%02d", year, month, day);
        return LeftAligned(digits, 8);
    }
    case 'L':
        // A Boolean value is written as itself, whatever texts the run gives true and false.
        if (!cell.WritesText() && cell.Value().Type() == VarType::Boolean) return cell.Value().AsBoolean() ? "T" : "F";
        if (text == DataFormats.BooleanTrue) return "T";
        if (text == DataFormats.BooleanFalse) return "F";
        if (cell.OtherKind && !text.empty()) ValueNotWritten(TValueLoss::WrongKind);
        return " ";
    case 'N': {
        const std::string t = Trim(text);
        // A missing number stays blank, which readers take as no value.
        if (t.empty()) return std::string(static_cast<std::size_t>(d.Width), ' ');
        double number = 0;
        std::string exact;
        // A number stored in a column of another kind is that number.
        const bool typed = !cell.WritesText() || (cell.OtherKind && cell.Value().IsNumeric());
        if (typed && cell.Value().IsNumeric()) {
            number = cell.Value().AsFloat();
            exact = ExactNumberText(cell.Value());
        } else if (typed && cell.Value().Type() == VarType::String &&
                   t.find_first_not_of("-0123456789.") == std::string::npos) {
            // A decimal its driver holds as text because a double would round it: its digits are the value.
            exact = t;
            std::from_chars(t.data(), t.data() + t.size(), number);
        } else if (std::int64_t whole = 0; TryStrToInt64(t, whole)) {
            number = static_cast<double>(whole);
            exact = std::to_string(whole);
        } else if (!cell.OtherKind) {
            number = StrToFloat(t, RunFormats());
            exact = ExactFloatText(number);
        } else if (TryStrToFloat(t, number, RunFormats())) {
            exact = ExactFloatText(number);
        } else {
            ValueNotWritten(TValueLoss::WrongKind);
            return std::string(static_cast<std::size_t>(d.Width), ' ');
        }
        if (std::string fitting = NumberInField(exact, d.Width, d.Decimals); !fitting.empty())
            return RightAligned(fitting, d.Width);
        // A value of another kind than the field's is written whole or not at all: rounded to the field's
        // decimals it would be another number.
        if (cell.OtherKind) {
            ValueNotWritten(TValueLoss::WrongKind);
            return std::string(static_cast<std::size_t>(d.Width), ' ');
        }
        // What does not fit whole is counted: rounded to the declared decimals where that fits, else
        // marked as an overflow the way dBase marks one.
        ValueNotWritten(TValueLoss::NumberRounded);
        if (std::isfinite(number)) {
            FormatSettings point = RunFormats();
            point.DecimalSeparator = ".";
            const std::string pattern =
                d.Decimals > 0 ? "0." + std::string(static_cast<std::size_t>(d.Decimals), '0') : "0";
            if (std::string rounded = FormatFloat(pattern, number, point); static_cast<int>(rounded.size()) <= d.Width)
                return RightAligned(rounded, d.Width);
        }
        return std::string(static_cast<std::size_t>(d.Width), '*');
    }
    default:
        if (cell.Type == ctBlank) return std::string(static_cast<std::size_t>(d.Width), ' ');
        // Trailing blanks are the field's padding in every reader; anything else cut off is lost.
        if (text.size() > static_cast<std::size_t>(d.Width) &&
            text.find_first_not_of(' ', static_cast<std::size_t>(d.Width)) != std::string::npos)
            ValueNotWritten(TValueLoss::TextCut);
        return LeftAligned(text.substr(0, static_cast<std::size_t>(d.Width)), d.Width);
    }
}

void TDBExportToDBF::WriteCell(const TSMECell& cell) {
    TDBExportToCellFile::WriteCell(cell);
    if (!InDataArea || cell.Col < 0 || static_cast<std::size_t>(cell.Col) >= fields_.size()) return;
    const FieldDescriptor& d = fields_[static_cast<std::size_t>(cell.Col)];
    if (d.Type == 'M') {
        if ((!cell.WritesText() && cell.Value().IsEmptyOrNull()) || cell.Text.empty()) {
            WriteString(std::string(10, ' '));
            return;
        }
        WriteString(RightAligned(std::to_string(nextBlock_), 10));
        AppendMemo(cell.Text);
        return;
    }
    WriteString(FormatValue(d, cell));
}

void TDBExportToDBF::AppendMemo(const std::string& text) {
    std::string block;
    switch (memoLayout_) {
    case mlDBase4:
        block = "\xFF\xFF\x08";
        block += '\0';
        block += LE32(static_cast<std::uint32_t>(text.size() + 8));
        break;
    case mlFoxPro:
        block.assign(8, '\0');
        PutBE32(block, 0, 1);
        PutBE32(block, 4, static_cast<std::uint32_t>(text.size()));
        break;
    case mlDBase3: break;
    }
    block += text;
    if (memoTerminator_) block += "\x1A\x1A";
    const std::size_t blocks = (block.size() + kBlockSize - 1) / kBlockSize;
    block.resize(blocks * kBlockSize, '\0');
    memo_->Write(block);
    nextBlock_ += static_cast<std::uint32_t>(blocks);
}

void TDBExportToDBF::CloseMemoFile() {
    if (!memo_) return;
    std::unique_ptr<TSMEFileStream> memo = std::move(memo_);
    memo->WriteAt(0, MemoHeader());
    memo->Flush();
}

void TDBExportToDBF::CloseFile() {
    try {
        TDBExportToCellFile::CloseFile();
    } catch (...) {
        memo_.reset();
        throw;
    }
    CloseMemoFile();
}

} // namespace velmar

#include "export/db/jet/JetIndexKey.h"

#include "export/db/jet/JetFieldCodec.h"
#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

namespace {

constexpr char kAscendingValue = 0x7F;
constexpr char kAscendingNull = 0x00;
constexpr int kGeneralSortOrder = 0x409;

// The General sort order's codes of the characters this program places; letters of either case share one.
// Each code was checked against keys Access wrote (see the tests' files); 0 marks a letter no file showed,
// which is refused rather than guessed.
struct TTextCodes {
    unsigned char Digits[10];
    unsigned char Letters[26];
    const char* End; // what closes a text value
    std::size_t EndSize;
};

constexpr TTextCodes kJet3Codes{{0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F},
                                {0x60, 0x61, 0x62, 0x64, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F,
                                 0x70, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E},
                                "\x00",
                                1};

constexpr TTextCodes kJet4Codes{{0x36, 0x38, 0x3A, 0x3C, 0x3E, 0x40, 0x42, 0x44, 0x46, 0x48},
                                {0x4A, 0x4C, 0x4D, 0x4F, 0x51, 0x53, 0x55, 0x57, 0x59, 0x5B, 0,    0x5E, 0x60,
                                 0x62, 0x64, 0x66, 0x68, 0x69, 0x6B, 0x6D, 0x6F, 0x71, 0x73, 0x75, 0x76, 0},
                                "\x01\x00",
                                2};

const TJetColumnDef* ColumnNumbered(const TJetTableDef& def, int number, std::size_t& position) {
    for (std::size_t i = 0; i < def.Columns.size(); ++i)
        if (def.Columns[i].Number == number) {
            position = i;
            return &def.Columns[i];
        }
    return nullptr;
}

// The types whose keys this program makes. Numbers, dates and binary values key in the same way in both
// formats, text by each format's codes; a Boolean and a replication id, whose keys only Jet 3 files showed,
// are left out of Jet 4's indexes, and decimal and memo columns, whose keys no file showed, out of both.
bool Placed(TJetType type, bool jet4) {
    switch (type) {
    case TJetType::Byte:
    case TJetType::Integer:
    case TJetType::Long:
    case TJetType::Currency:
    case TJetType::Single:
    case TJetType::Double:
    case TJetType::DateTime:
    case TJetType::Binary:
    case TJetType::Text: return true;
    case TJetType::Boolean:
    case TJetType::GUID: return !jet4;
    default: return false;
    }
}

std::string BigEndianOf(std::string_view stored) { return std::string(stored.rbegin(), stored.rend()); }

// A replication id in the order it is written out: its first three parts, stored low byte first, turned round.
std::string GuidOrderOf(std::string_view stored) {
    std::string bytes(stored);
    if (bytes.size() < 8) return bytes;
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
    return bytes;
}

// Bytes in runs of eight, the last padded with zeros; a run is followed by 9 when another follows, the last
// by the count of its bytes. A descending key complements the runs and the last count but keeps the 9s.
std::string RunsOf(std::string_view bytes, bool ascending) {
    constexpr std::size_t kRun = 8;
    constexpr char kMore = 9;
    std::string key;
    for (std::size_t at = 0; at < bytes.size(); at += kRun) {
        const std::size_t size = std::min(kRun, bytes.size() - at);
        std::string run(bytes.substr(at, size));
        run.resize(kRun, '\0');
        const bool last = at + kRun >= bytes.size();
        run.push_back(last ? static_cast<char>(size) : kMore);
        if (!ascending)
            for (std::size_t i = 0; i < run.size() - (last ? 0 : 1); ++i) run[i] = static_cast<char>(~run[i]);
        key += run;
    }
    return key;
}

} // namespace

std::size_t TJetIndexKey::NullColumns(const TJetTableDef& def, const TJetRealIndex& index,
                                      const std::vector<TJetField>& fields) {
    return std::count_if(index.Columns.begin(), index.Columns.end(), [&](const TJetIndexColumn& key) {
        std::size_t position = 0;
        const TJetColumnDef* col = ColumnNumbered(def, key.Number, position);
        // A Boolean without its bit is false, not NULL.
        return !col || (fields[position].Null && col->Column.Type != TJetType::Boolean);
    });
}

std::string TJetIndexKey::TextCodes(const TJetColumnDef& col, std::string_view stored,
                                    const std::string& indexName) const {
    if (col.SortOrder != kGeneralSortOrder)
        throw EJetError("The index " + indexName + " covers the column \"" + col.Column.Name +
                        "\", whose sort order is one this program does not place text in.");
    const TTextCodes& codes = layout_->Jet4() ? kJet4Codes : kJet3Codes;
    const std::u16string text = Utf8ToUtf16(TJetFieldCodec(*layout_).DecodeText(col, stored));
    std::string bytes;
    for (char16_t c : text) {
        unsigned char code = 0;
        if (c >= u'0' && c <= u'9')
            code = codes.Digits[c - u'0'];
        else if (c >= u'a' && c <= u'z')
            code = codes.Letters[c - u'a'];
        else if (c >= u'A' && c <= u'Z')
            code = codes.Letters[c - u'A'];
        if (code != 0) {
            bytes.push_back(static_cast<char>(code));
            continue;
        }
        throw EJetError("The index " + indexName + " covers the column \"" + col.Column.Name +
                        "\", whose text holds the character \"" + Utf16ToUtf8(std::u16string(1, c)) +
                        "\", which this program does not place in the index's order.");
    }
    bytes.append(codes.End, codes.EndSize);
    return bytes;
}

std::string TJetIndexKey::Of(const TJetTableDef& def, const TJetRealIndex& index, const std::vector<TJetField>& fields,
                             const std::string& indexName) const {
    std::string key;
    for (const TJetIndexColumn& keyColumn : index.Columns) {
        std::size_t position = 0;
        const TJetColumnDef* col = ColumnNumbered(def, keyColumn.Number, position);
        if (!col) throw EJetError("The index " + indexName + " names a column the table does not have.");
        const TJetField& field = fields[position];
        if (!Placed(col->Column.Type, layout_->Jet4()))
            throw EJetError("The index " + indexName + " covers the column \"" + col->Column.Name +
                            "\", of a type this program does not keep in indexes.");
        std::string value;
        char flag = kAscendingValue;
        bool directed = false; // whether value already has the index's direction
        if (field.Null && col->Column.Type != TJetType::Boolean) {
            flag = kAscendingNull;
        } else {
            switch (col->Column.Type) {
            // True (stored as a set bit) sorts before false, as -1 before 0.
            case TJetType::Boolean: value.assign(1, field.Null ? '\xFF' : '\x00'); break;
            case TJetType::Byte: value = field.Bytes; break;
            case TJetType::Integer:
            case TJetType::Long:
            case TJetType::Currency:
                value = BigEndianOf(field.Bytes);
                value[0] = static_cast<char>(value[0] ^ 0x80);
                break;
            case TJetType::Single:
            case TJetType::Double:
            case TJetType::DateTime:
                value = BigEndianOf(field.Bytes);
                if (value[0] & 0x80)
                    for (char& b : value) b = static_cast<char>(~b);
                else
                    value[0] = static_cast<char>(value[0] ^ 0x80);
                break;
            case TJetType::Binary:
            case TJetType::GUID:
                if (field.Bytes.empty())
                    throw EJetError("The index " + indexName + " covers the column \"" + col->Column.Name +
                                    "\", whose value is empty, which this program does not place in the index's "
                                    "order.");
                value = RunsOf(col->Column.Type == TJetType::GUID ? GuidOrderOf(field.Bytes) : field.Bytes,
                               keyColumn.Ascending);
                directed = true;
                break;
            default: value = TextCodes(*col, field.Bytes, indexName); break;
            }
        }
        if (!keyColumn.Ascending) {
            flag = static_cast<char>(~flag);
            if (!directed)
                for (char& b : value) b = static_cast<char>(~b);
        }
        key.push_back(flag);
        key += value;
    }
    return key;
}

} // namespace velmar

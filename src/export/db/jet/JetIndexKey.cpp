#include "export/db/jet/JetIndexKey.h"

#include "export/db/jet/JetFieldCodec.h"
#include "export/db/jet/JetGeneralSortOrder.h"
#include "rtl/CodePage.h"
#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

namespace {

constexpr char kAscendingValue = 0x7F;
constexpr char kAscendingNull = 0x00;
constexpr int kGeneralSortOrder = 0x409;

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

// Jet 3 text as the sort order sees it. Windows reads the five bytes code page 1252 leaves undefined as the
// characters of the same number, and the order has codes for them; an undefined byte of another code page
// becomes U+FFFF, which the order does not place.
std::u16string Jet3Text(const TJetColumnDef& col, std::string_view stored) {
    std::u16string text = Utf8ToUtf16(CodePageToUtf8(stored, col.CodePage));
    if (text.size() != stored.size()) return text;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'?' && stored[i] != '?')
            text[i] = col.CodePage == 1252 ? static_cast<char16_t>(static_cast<unsigned char>(stored[i])) : u'\xFFFF';
    return text;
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

std::string TJetIndexKey::TextCodes(const TJetColumnDef& col, std::string_view stored, bool ascending,
                                    const std::string& indexName) const {
    if (col.SortOrder != kGeneralSortOrder)
        throw EJetError("The index " + indexName + " covers the column \"" + col.Column.Name +
                        "\", whose sort order is one this program does not place text in.");
    const std::u16string text = layout_->Jet4() ? JetUncompressText(stored) : Jet3Text(col, stored);
    const TJetGeneralSortOrder order(layout_->Jet4());
    if (const std::size_t at = order.Unplaced(text); at != std::u16string::npos) {
        // A character outside the Basic Multilingual Plane is named whole.
        const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] < 0xDC00 && text[at + 1] >= 0xDC00 &&
                          text[at + 1] < 0xE000;
        throw EJetError("The index " + indexName + " covers the column \"" + col.Column.Name +
                        "\", whose text holds the character \"" + Utf16ToUtf8(text.substr(at, pair ? 2 : 1)) +
                        "\", which this program does not place in the index's order.");
    }
    return order.Codes(text, ascending);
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
            default:
                value = TextCodes(*col, field.Bytes, keyColumn.Ascending, indexName);
                directed = true;
                break;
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

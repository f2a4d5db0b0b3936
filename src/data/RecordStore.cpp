#include "data/RecordStore.h"

#include "rtl/Unicode.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string_view>

namespace velmar {

namespace {

// How a packed value starts. A text shorter than kShortTextLimit has its length in the tag itself.
enum Tag : unsigned char {
    kEmpty,
    kNull,
    kFalse,
    kTrue,
    kInteger, // zigzag variable-length integer
    kLargeInt, // zigzag variable-length integer
    kFloat, // eight bytes
    kWholeFloat, // a float without fraction, as a zigzag variable-length integer
    kCurrency, // the scaled integer, zigzag variable-length
    kDateTime, // eight bytes
    kWholeDate, // a date-time without time of day, its day as a zigzag variable-length integer
    kBytes, // length, then the bytes
    kString, // length, then the text
    kShortText, // kShortText + length, then the text
};
constexpr std::size_t kShortTextLimit = 256 - kShortText;

// Blocks grow from kFirstBlock to kLargestBlock, so that a dataset of a few rows stays small.
constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kLargestBlock = kHugePageSize;
// A row larger than this gets a block of its own.
constexpr std::size_t kLargeRow = kLargestBlock / 4;

// Values are packed at `out`, which has room for them (see PackedSizeBound), and `out` moves past them.
constexpr std::size_t kLongestVarint = 10;

void PutVarint(char*& out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<char>(value);
}

std::uint64_t GetVarint(const char*& in) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*in++);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return value;
    }
}

void PutSigned(char*& out, std::int64_t value) {
    PutVarint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

std::int64_t GetSigned(const char*& in) {
    const std::uint64_t zigzag = GetVarint(in);
    return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
}

void PutDouble(char*& out, double value) {
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

double GetDouble(const char*& in) {
    double value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

// A double that an integer of at most 53 bits gives back exactly (not -0, which has a sign of its own).
bool IsWhole(double value) {
    return value == std::trunc(value) && std::fabs(value) < 9007199254740992.0 && !(value == 0 && std::signbit(value));
}

void PutTag(char*& out, Tag tag) { *out++ = static_cast<char>(tag); }

void PutText(char*& out, Tag tag, std::string_view text) {
    if (tag == kString && text.size() < kShortTextLimit) {
        *out++ = static_cast<char>(kShortText + text.size());
    } else {
        PutTag(out, tag);
        PutVarint(out, text.size());
    }
    std::memcpy(out, text.data(), text.size());
    out += text.size();
}

// Room enough for a packed row: its id and count, and each value's tag, number and text.
std::size_t PackedSizeBound(const std::vector<Value>& row) {
    std::size_t bound = 2 * kLongestVarint;
    for (const Value& value : row) bound += 1 + kLongestVarint + value.Text().size();
    return bound;
}

void PackValue(char*& out, const Value& value) {
    switch (value.Type()) {
    case VarType::Empty: PutTag(out, kEmpty); break;
    case VarType::Null: PutTag(out, kNull); break;
    case VarType::Boolean: PutTag(out, value.AsBoolean() ? kTrue : kFalse); break;
    case VarType::Integer:
        PutTag(out, kInteger);
        PutSigned(out, value.AsLargeInt());
        break;
    case VarType::LargeInt:
        PutTag(out, kLargeInt);
        PutSigned(out, value.AsLargeInt());
        break;
    case VarType::Float:
    case VarType::DateTime: {
        const bool date = value.Type() == VarType::DateTime;
        const double number = value.AsFloat();
        if (IsWhole(number)) {
            PutTag(out, date ? kWholeDate : kWholeFloat);
            PutSigned(out, static_cast<std::int64_t>(number));
        } else {
            PutTag(out, date ? kDateTime : kFloat);
            PutDouble(out, number);
        }
        break;
    }
    case VarType::Currency:
        PutTag(out, kCurrency);
        PutSigned(out, value.AsCurrency().Scaled);
        break;
    case VarType::String: PutText(out, kString, value.Text()); break;
    case VarType::Bytes: PutText(out, kBytes, value.Text()); break;
    }
}

// Sets `value` in place from the packed bytes at `in` and moves past them.
void UnpackValue(const char*& in, Value& value) {
    const auto tag = static_cast<unsigned char>(*in++);
    if (tag >= kShortText) {
        const std::size_t length = tag - kShortText;
        value.SetString({in, length});
        in += length;
        return;
    }
    switch (static_cast<Tag>(tag)) {
    case kEmpty: value = Value(); break;
    case kNull: value.SetNull(); break;
    case kFalse: value = Value(false); break;
    case kTrue: value = Value(true); break;
    case kInteger: value = Value(static_cast<std::int32_t>(GetSigned(in))); break;
    case kLargeInt: value.SetLargeInt(GetSigned(in)); break;
    case kFloat: value.SetFloat(GetDouble(in)); break;
    case kWholeFloat: value.SetFloat(static_cast<double>(GetSigned(in))); break;
    case kCurrency: value = Value(Currency{GetSigned(in)}); break;
    case kDateTime: value.SetDateTime(GetDouble(in)); break;
    case kWholeDate: value.SetDateTime(static_cast<double>(GetSigned(in))); break;
    case kBytes:
    case kString: {
        const std::size_t length = GetVarint(in);
        if (tag == kBytes)
            value.SetBytes({in, length});
        else
            value.SetString({in, length});
        in += length;
        break;
    }
    case kShortText: break;
    }
}

// A packed row starts with its id and its number of values.
std::uint64_t PackedId(const char* packed) { return GetVarint(packed); }

void UnpackRow(const char* in, std::vector<Value>& row) {
    GetVarint(in);
    row.resize(GetVarint(in));
    for (Value& value : row) UnpackValue(in, value);
}

// Texts sort as a reader expects a list of names: without regard to case first ("apple" before
// "Banana"), then by case; other values by the variant comparison.
int CompareKeys(const Value& a, const Value& b) {
    if (a.Type() == VarType::String && b.Type() == VarType::String) {
        const std::string textA = a.AsString();
        const std::string textB = b.AsString();
        const int order = AnsiCompareText(textA, textB);
        return order != 0 ? order : AnsiCompareStr(textA, textB);
    }
    const auto order = a.Compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

void RecordStore::Clear() {
    rows_.Clear();
    packed_.clear();
    packed_.shrink_to_fit();
    view_.clear();
    blocks_.clear();
    blockSize_ = 0;
    blockFree_ = 0;
    idsAscending_ = true;
}

void RecordStore::OpenBlock(std::size_t size) {
    std::size_t blockSize = blockSize_ == 0 ? kFirstBlock : std::min(2 * blockSize_, kLargestBlock);
    while (blockSize < size) blockSize *= 2;
    blocks_.push_back(MakePaged<char>(blockSize));
    blockSize_ = blockSize;
    blockFree_ = blockSize;
}

const char* RecordStore::Keep(std::uint64_t id, const std::vector<Value>& row) {
    const auto pack = [&](char* out) {
        char* const start = out;
        PutVarint(out, id);
        PutVarint(out, row.size());
        for (const Value& value : row) PackValue(out, value);
        return static_cast<std::size_t>(out - start);
    };
    const std::size_t bound = PackedSizeBound(row);
    // Most rows are packed straight into the last block; the others through packed_.
    if (bound <= blockFree_) {
        char* at = blocks_.back().get() + (blockSize_ - blockFree_);
        blockFree_ -= pack(at);
        return at;
    }
    if (packed_.size() < bound) packed_.resize(bound);
    const std::size_t size = pack(packed_.data());
    char* at = nullptr;
    if (size > kLargeRow) {
        // A large row gets a block of its own, placed before the last block so that block stays open.
        PagedMemory<char> block = MakePaged<char>(size);
        at = block.get();
        blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
    } else {
        if (size > blockFree_) OpenBlock(size);
        at = blocks_.back().get() + (blockSize_ - blockFree_);
        blockFree_ -= size;
    }
    std::memcpy(at, packed_.data(), size);
    return at;
}

std::size_t RecordStore::Physical(std::size_t position) const {
    assert(position < rows_.Size());
    assert(sortColumn_ < 0 || view_.size() == rows_.Size());
    return sortColumn_ >= 0 ? view_[position] : position;
}

std::vector<Value> RecordStore::Row(std::size_t position) const {
    std::vector<Value> row;
    ReadRow(position, row);
    return row;
}

void RecordStore::ReadRow(std::size_t position, std::vector<Value>& row) const {
    UnpackRow(rows_[Physical(position)], row);
}

std::uint64_t RecordStore::IdAt(std::size_t position) const { return PackedId(rows_[Physical(position)]); }

bool RecordStore::Find(std::uint64_t id, std::size_t& position) const {
    if (idsAscending_ && sortColumn_ < 0) {
        std::size_t low = 0;
        std::size_t high = rows_.Size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (PackedId(rows_[middle]) < id)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == rows_.Size() || PackedId(rows_[low]) != id) return false;
        position = low;
        return true;
    }
    for (std::size_t i = 0; i < rows_.Size(); ++i) {
        if (IdAt(i) == id) {
            position = i;
            return true;
        }
    }
    return false;
}

Value RecordStore::SortKey(std::size_t physical) const {
    std::vector<Value> row;
    UnpackRow(rows_[physical], row);
    return row[static_cast<std::size_t>(sortColumn_)];
}

std::size_t RecordStore::PlaceInView(std::size_t physical) {
    if (sortColumn_ < 0) return physical;
    const Value key = SortKey(physical);
    const auto at = std::upper_bound(view_.begin(), view_.end(), physical, [&](std::size_t a, std::size_t b) {
        const int order = CompareKeys(a == physical ? key : SortKey(a), b == physical ? key : SortKey(b));
        return order < 0 || (order == 0 && a < b);
    });
    const auto placed = static_cast<std::size_t>(view_.insert(at, physical) - view_.begin());
    assert(view_.size() == rows_.Size());
    return placed;
}

void RecordStore::RemoveFromView(std::size_t physical) {
    if (sortColumn_ >= 0) view_.erase(std::find(view_.begin(), view_.end(), physical));
}

std::size_t RecordStore::Append(const std::vector<Value>& row) {
    rows_.PushBack(Keep(nextId_++, row));
    return PlaceInView(rows_.Size() - 1);
}

std::size_t RecordStore::InsertBefore(std::size_t position, const std::vector<Value>& row) {
    if (position >= rows_.Size()) return Append(row);
    const std::size_t physical = Physical(position);
    rows_.Insert(physical, Keep(nextId_++, row));
    idsAscending_ = false;
    for (std::size_t& index : view_) {
        if (index >= physical) ++index;
    }
    return PlaceInView(physical);
}

std::size_t RecordStore::Update(std::size_t position, const std::vector<Value>& row) {
    const std::size_t physical = Physical(position);
    rows_[physical] = Keep(PackedId(rows_[physical]), row);
    RemoveFromView(physical);
    return PlaceInView(physical);
}

void RecordStore::Erase(std::size_t position) {
    const std::size_t physical = Physical(position);
    RemoveFromView(physical);
    rows_.Erase(physical);
    for (std::size_t& index : view_) {
        if (index > physical) --index;
    }
}

void RecordStore::SetSortColumn(int column) {
    sortColumn_ = column;
    view_.clear();
    if (column < 0) return;
    std::vector<Value> keys;
    keys.reserve(rows_.Size());
    for (std::size_t i = 0; i < rows_.Size(); ++i) {
        keys.push_back(SortKey(i));
        view_.push_back(i);
    }
    std::stable_sort(view_.begin(), view_.end(),
                     [&](std::size_t a, std::size_t b) { return CompareKeys(keys[a], keys[b]) < 0; });
}

} // namespace velmar

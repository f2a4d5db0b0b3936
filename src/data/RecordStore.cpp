#include "data/RecordStore.h"

#include "rtl/Unicode.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace velmar {

namespace {

template <typename T> void PutRaw(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

constexpr std::size_t kBlockSize = 256 * 1024;

template <typename T> T GetRaw(std::string_view in, std::size_t& pos) {
    T value;
    std::memcpy(&value, in.data() + pos, sizeof(T));
    pos += sizeof(T);
    return value;
}

void PutLength(std::string& out, std::size_t length) {
    while (length >= 0x80) {
        out.push_back(static_cast<char>((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<char>(length));
}

std::size_t GetLength(std::string_view in, std::size_t& pos) {
    std::size_t length = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(in[pos++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return length;
        shift += 7;
    }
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

std::string RecordStore::Pack(const std::vector<Value>& row) {
    std::string out;
    for (const Value& value : row) {
        const VarType type = value.Type();
        out.push_back(static_cast<char>(type));
        switch (type) {
        case VarType::Empty:
        case VarType::Null:
            break;
        case VarType::Boolean:
            out.push_back(value.AsBoolean() ? 1 : 0);
            break;
        case VarType::Integer:
            PutRaw(out, value.AsInteger());
            break;
        case VarType::LargeInt:
            PutRaw(out, value.AsLargeInt());
            break;
        case VarType::Float:
            PutRaw(out, value.AsFloat());
            break;
        case VarType::Currency:
            PutRaw(out, value.AsCurrency().Scaled);
            break;
        case VarType::DateTime:
            PutRaw(out, value.AsDateTime());
            break;
        case VarType::String:
        case VarType::Bytes: {
            const std::string text = type == VarType::String ? value.AsString() : value.AsBytes();
            PutLength(out, text.size());
            out += text;
            break;
        }
        }
    }
    return out;
}

std::vector<Value> RecordStore::Unpack(std::string_view packed) {
    std::vector<Value> row;
    std::size_t pos = 0;
    while (pos < packed.size()) {
        const auto type = static_cast<VarType>(packed[pos++]);
        switch (type) {
        case VarType::Empty:
            row.emplace_back();
            break;
        case VarType::Null:
            row.push_back(Value::Null());
            break;
        case VarType::Boolean:
            row.emplace_back(packed[pos++] != 0);
            break;
        case VarType::Integer:
            row.emplace_back(GetRaw<std::int32_t>(packed, pos));
            break;
        case VarType::LargeInt:
            row.emplace_back(GetRaw<std::int64_t>(packed, pos));
            break;
        case VarType::Float:
            row.emplace_back(GetRaw<double>(packed, pos));
            break;
        case VarType::Currency:
            row.emplace_back(Currency{GetRaw<std::int64_t>(packed, pos)});
            break;
        case VarType::DateTime:
            row.push_back(Value::FromDateTime(GetRaw<double>(packed, pos)));
            break;
        case VarType::String:
        case VarType::Bytes: {
            const std::size_t length = GetLength(packed, pos);
            std::string text(packed.substr(pos, length));
            pos += length;
            row.push_back(type == VarType::String ? Value(std::move(text)) : Value::FromBytes(std::move(text)));
            break;
        }
        }
    }
    return row;
}

void RecordStore::Clear() {
    rows_.clear();
    rows_.shrink_to_fit();
    view_.clear();
    blocks_.clear();
    blockFree_ = 0;
    idsAscending_ = true;
}

RecordStore::Entry RecordStore::Keep(std::uint64_t id, const std::vector<Value>& row) {
    const std::string packed = Pack(row);
    char* at = nullptr;
    if (packed.size() > kBlockSize / 4) {
        // A large row gets a block of its own, placed before the last block so that block stays open.
        auto block = std::make_unique<char[]>(packed.size());
        at = block.get();
        blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
    } else {
        if (packed.size() > blockFree_) {
            blocks_.push_back(std::make_unique<char[]>(kBlockSize));
            blockFree_ = kBlockSize;
        }
        at = blocks_.back().get() + (kBlockSize - blockFree_);
        blockFree_ -= packed.size();
    }
    std::memcpy(at, packed.data(), packed.size());
    return {id, at, packed.size()};
}

std::size_t RecordStore::Physical(std::size_t position) const {
    assert(position < rows_.size());
    assert(sortColumn_ < 0 || view_.size() == rows_.size());
    return sortColumn_ >= 0 ? view_[position] : position;
}

std::vector<Value> RecordStore::Row(std::size_t position) const {
    return Unpack(rows_[Physical(position)].Packed());
}

std::uint64_t RecordStore::IdAt(std::size_t position) const {
    return rows_[Physical(position)].Id;
}

bool RecordStore::Find(std::uint64_t id, std::size_t& position) const {
    if (idsAscending_ && sortColumn_ < 0) {
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), id,
                                         [](const Entry& entry, std::uint64_t wanted) { return entry.Id < wanted; });
        if (at == rows_.end() || at->Id != id)
            return false;
        position = static_cast<std::size_t>(at - rows_.begin());
        return true;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (IdAt(i) == id) {
            position = i;
            return true;
        }
    }
    return false;
}

Value RecordStore::SortKey(std::size_t physical) const {
    std::vector<Value> row = Unpack(rows_[physical].Packed());
    return row[static_cast<std::size_t>(sortColumn_)];
}

std::size_t RecordStore::PlaceInView(std::size_t physical) {
    if (sortColumn_ < 0)
        return physical;
    const Value key = SortKey(physical);
    const auto at = std::upper_bound(view_.begin(), view_.end(), physical, [&](std::size_t a, std::size_t b) {
        const int order = CompareKeys(a == physical ? key : SortKey(a), b == physical ? key : SortKey(b));
        return order < 0 || (order == 0 && a < b);
    });
    const auto placed = static_cast<std::size_t>(view_.insert(at, physical) - view_.begin());
    assert(view_.size() == rows_.size());
    return placed;
}

void RecordStore::RemoveFromView(std::size_t physical) {
    if (sortColumn_ >= 0)
        view_.erase(std::find(view_.begin(), view_.end(), physical));
}

std::size_t RecordStore::Append(const std::vector<Value>& row) {
    rows_.push_back(Keep(nextId_++, row));
    return PlaceInView(rows_.size() - 1);
}

std::size_t RecordStore::InsertBefore(std::size_t position, const std::vector<Value>& row) {
    if (position >= rows_.size())
        return Append(row);
    const std::size_t physical = Physical(position);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(physical), Keep(nextId_++, row));
    idsAscending_ = false;
    for (std::size_t& index : view_) {
        if (index >= physical)
            ++index;
    }
    return PlaceInView(physical);
}

std::size_t RecordStore::Update(std::size_t position, const std::vector<Value>& row) {
    const std::size_t physical = Physical(position);
    rows_[physical] = Keep(rows_[physical].Id, row);
    RemoveFromView(physical);
    return PlaceInView(physical);
}

void RecordStore::Erase(std::size_t position) {
    const std::size_t physical = Physical(position);
    RemoveFromView(physical);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(physical));
    for (std::size_t& index : view_) {
        if (index > physical)
            --index;
    }
}

void RecordStore::SetSortColumn(int column) {
    sortColumn_ = column;
    view_.clear();
    if (column < 0)
        return;
    std::vector<Value> keys;
    keys.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        keys.push_back(SortKey(i));
        view_.push_back(i);
    }
    std::stable_sort(view_.begin(), view_.end(),
                     [&](std::size_t a, std::size_t b) { return CompareKeys(keys[a], keys[b]) < 0; });
}

} // namespace velmar

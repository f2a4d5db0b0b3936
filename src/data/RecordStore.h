#pragma once

#include "data/PagedMemory.h"
#include "data/RowIndex.h"
#include "rtl/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

// The rows a dataset keeps, each packed into a run of bytes in shared blocks, in insertion order,
// with an optional view sorted by one column. Every row has an id that stays the same while the row exists;
// bookmarks are these ids. A packed row is its id and its number of values, then each value as a tag and
// as few bytes as give it back exactly: whole numbers, whole days and whole floats as variable-length
// integers, short texts with their length in the tag.
class RecordStore {
public:
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    std::size_t Count() const { return rows_.Size(); }
    void Clear();

    // Positions are view positions: sorted when a sort column is set, else insertion order.
    std::vector<Value> Row(std::size_t position) const;
    // The row into `row`, whose values keep their text buffers.
    void ReadRow(std::size_t position, std::vector<Value>& row) const;
    std::uint64_t IdAt(std::size_t position) const;
    // The id of the row appended or inserted last; 0 before the first.
    std::uint64_t NewestId() const { return nextId_ - 1; }
    // The view position of the row with that id; false when no row has it.
    bool Find(std::uint64_t id, std::size_t& position) const;

    // Each returns the row's view position afterwards.
    std::size_t Append(const std::vector<Value>& row);
    std::size_t InsertBefore(std::size_t position, const std::vector<Value>& row);
    std::size_t Update(std::size_t position, const std::vector<Value>& row);
    void Erase(std::size_t position);

    // Sorts the view by the value of one column (stable: equal values keep insertion order); texts
    // compare without regard to case first, then by case. -1 returns to insertion order.
    void SetSortColumn(int column);

private:
    // A packed row placed in the blocks. Space of replaced or erased rows is given back only by Clear.
    const char* Keep(std::uint64_t id, const std::vector<Value>& row);
    // A new last block with room for at least `size` bytes.
    void OpenBlock(std::size_t size);
    std::size_t Physical(std::size_t position) const;
    std::size_t PlaceInView(std::size_t physical);
    void RemoveFromView(std::size_t physical);
    Value SortKey(std::size_t physical) const;

    RowIndex rows_;
    std::vector<PagedMemory<char>> blocks_;
    std::size_t blockSize_ = 0; // of the last block
    std::size_t blockFree_ = 0; // bytes left at the end of the last block
    std::string packed_; // the row being packed, reused
    bool idsAscending_ = true; // rows_ in id order, so Find can search by halves
    std::vector<std::size_t> view_; // physical indexes in sorted order; used when sortColumn_ >= 0
    int sortColumn_ = -1;
    std::uint64_t nextId_ = 1;
};

} // namespace velmar

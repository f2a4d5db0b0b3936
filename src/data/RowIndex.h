#pragma once

#include "data/PagedMemory.h"

#include <cstddef>
#include <vector>

namespace velmar {

// Where each packed row of a store starts, by physical position. The entries live in segments that
// double in size: the index grows without moving what it holds, so a store of many rows never holds its
// index twice, and its large segments take huge pages.
class RowIndex {
public:
    std::size_t Size() const { return size_; }
    const char* operator[](std::size_t position) const { return *Locate(position); }
    const char*& operator[](std::size_t position) { return *Locate(position); }

    void PushBack(const char* row);
    // Later entries move up one position.
    void Insert(std::size_t position, const char* row);
    // Later entries move down one position.
    void Erase(std::size_t position);
    // Gives back every segment.
    void Clear();

private:
    // Segment k holds kFirstSegment << k entries, from position kFirstSegment * (2^k - 1).
    static constexpr std::size_t kFirstSegment = 1024;

    const char** Locate(std::size_t position) const;

    std::vector<PagedMemory<const char*>> segments_;
    std::size_t size_ = 0;
};

} // namespace velmar

/*
 * Finds the entry for a position by arithmetic alone, so growing adds a segment and moves nothing,
 * while Insert and Erase shift the later entries one by one.
 */
#include "data/RowIndex.h"

#include <bit>
#include <cassert>

namespace velmar {

const char** RowIndex::Locate(std::size_t position) const {
    assert(position < size_);
    // Position 1023 gives bit_width(1) - 1 = segment 0; position 3072 gives bit_width(4) - 1 =
    // segment 2, offset 0.
    const std::size_t segment = static_cast<std::size_t>(std::bit_width(position / kFirstSegment + 1)) - 1;
    return segments_[segment].get() + (position - kFirstSegment * ((std::size_t{1} << segment) - 1));
}

void RowIndex::PushBack(const char* row) {
    // Erase keeps its segments, so one is added only when those held are full: at 0, 1024, 3072
    // entries.
    if (size_ == kFirstSegment * ((std::size_t{1} << segments_.size()) - 1))
        segments_.push_back(MakePaged<const char*>(kFirstSegment << segments_.size()));
    ++size_;
    (*this)[size_ - 1] = row;
}

void RowIndex::Insert(std::size_t position, const char* row) {
    assert(position <= size_);
    if (position == size_) {
        PushBack(row);
        return;
    }
    PushBack((*this)[size_ - 1]);
    for (std::size_t i = size_ - 2; i > position; --i) (*this)[i] = (*this)[i - 1];
    (*this)[position] = row;
}

void RowIndex::Erase(std::size_t position) {
    assert(position < size_);
    for (std::size_t i = position + 1; i < size_; ++i) (*this)[i - 1] = (*this)[i];
    --size_;
}

void RowIndex::Clear() {
    segments_.clear();
    segments_.shrink_to_fit();
    size_ = 0;
}

} // namespace velmar

#include "sql/engine/ParseRecords.h"

namespace velmar {

namespace {

// The array of the last records freed on this thread, handed to the next parse. One larger than this (32 MB,
// reserved for a statement of some hundred thousand tokens) is freed instead, so that a very long statement
// does not hold the thread's memory once its records are gone.
constexpr std::size_t kKeptCells = std::size_t{1} << 23;
thread_local std::vector<std::int32_t> tSpareCells;

} // namespace

TacParseRecords::TacParseRecords() {
    cells_.swap(tSpareCells);
    cells_.clear();
}

TacParseRecords::~TacParseRecords() {
    if (cells_.capacity() >= tSpareCells.capacity() && cells_.capacity() <= kKeptCells) cells_.swap(tSpareCells);
}

} // namespace velmar

#include "sql/ParseRecords.h"

#include <algorithm>

namespace velmar {

namespace {

// The array of the last records freed on this thread, handed to the next parse. One up to this size (32 MB, a
// statement of some hundred thousand tokens) is kept always, and a larger one where its own replay reserved that
// room: the same long statement parsed again finds its array mapped, and a shorter one frees the long one's.
constexpr std::size_t kKeptCells = std::size_t{1} << 23;
thread_local std::vector<std::int32_t> tSpareCells;

} // namespace

TacParseRecords::TacParseRecords() {
    cells_.swap(tSpareCells);
    cells_.clear();
}

TacParseRecords::~TacParseRecords() {
    if (cells_.capacity() >= tSpareCells.capacity() && cells_.capacity() <= std::max(kKeptCells, 2 * room_))
        cells_.swap(tSpareCells);
}

} // namespace velmar

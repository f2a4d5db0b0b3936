#include "sql/ParseRecords.h"

namespace velmar {

namespace {

// The array of the last records freed on this thread, handed to the next parse.
thread_local std::vector<std::int32_t> tSpareCells;

} // namespace

TacParseRecords::TacParseRecords() {
    cells_.swap(tSpareCells);
    cells_.clear();
}

TacParseRecords::~TacParseRecords() {
    if (cells_.capacity() >= tSpareCells.capacity()) cells_.swap(tSpareCells);
}

} // namespace velmar

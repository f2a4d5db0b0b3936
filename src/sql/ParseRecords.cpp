#include "sql/ParseRecords.h"

namespace velmar {

namespace {

// The arrays of the last records freed on this thread, handed to the next parse.
thread_local std::vector<TacRecord> tSpareRecords;
thread_local std::vector<std::int32_t> tSpareItems;

} // namespace

TacParseRecords::TacParseRecords() {
    records_.swap(tSpareRecords);
    items_.swap(tSpareItems);
    records_.clear();
    items_.clear();
}

TacParseRecords::~TacParseRecords() {
    if (items_.capacity() >= tSpareItems.capacity()) {
        records_.swap(tSpareRecords);
        items_.swap(tSpareItems);
    }
}

} // namespace velmar

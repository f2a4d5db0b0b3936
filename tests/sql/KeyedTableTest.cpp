#include "sql/engine/KeyedTable.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmar::test {
namespace {

// Keys that differ only above the bits a small table looks at, as memo keys that differ in their flags do,
// land in one run of slots; each keeps its own value through the growth of the table and after a clear.
TEST(KeyedTableTest, KeepsEachKeyThroughGrowthAndClear) {
    TacKeyedTable<int> table;
    const std::uint64_t keys[] = {0, 1, std::uint64_t{1} << 48, std::uint64_t{1} << 63, 0x0001000700000003u};
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < 5; ++k) table[keys[k]] = k + 1;
        for (std::uint64_t n = 0; n < 200; ++n) table[(n << 32) | 5] = static_cast<int>(n);
        table[keys[4]] = 50;
        EXPECT_EQ(table.size(), 205u);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(table.at(keys[k]), k + 1) << k;
        EXPECT_EQ(table.at(keys[4]), 50);
        for (std::uint64_t n = 0; n < 200; ++n) EXPECT_EQ(table.at((n << 32) | 5), static_cast<int>(n)) << n;
        table.clear();
        EXPECT_EQ(table.size(), 0u);
        EXPECT_EQ(table[keys[1]], 0);
        table.Release();
    }
}

} // namespace
} // namespace velmar::test

#include "data/RecordStore.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

std::vector<Value> RowOf(std::int64_t n, std::string text)
{
    return {Value(n), Value(std::move(text)), Value::Null(), Value::FromBytes(std::string("\0\x01", 2))};
}

TEST(RecordStore, RowsRoundTripAcrossBlocksIncludingOneLargerThanABlock)
{
    RecordStore store;
    const std::string large(1 << 20, 'x');
    for (std::int64_t i = 0; i < 20000; ++i) store.Append(RowOf(i, i == 7000 ? large : "row " + std::to_string(i)));
    ASSERT_EQ(store.Count(), 20000u);
    for (std::size_t i : {0u, 6999u, 7000u, 7001u, 19999u}) {
        SCOPED_TRACE(i);
        const std::vector<Value> row = store.Row(i);
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0].AsLargeInt(), static_cast<std::int64_t>(i));
        EXPECT_EQ(row[1].AsString(), i == 7000 ? large : "row " + std::to_string(i));
        EXPECT_TRUE(row[2].IsNull());
        EXPECT_EQ(row[3].AsBytes(), std::string("\0\x01", 2));
    }
}

TEST(RecordStore, IdsFindTheirRowsAfterInsertUpdateEraseAndSort)
{
    RecordStore store;
    for (std::int64_t i = 0; i < 5; ++i) store.Append(RowOf(i, "r" + std::to_string(i)));
    const std::uint64_t third = store.IdAt(2);
    const std::uint64_t last = store.IdAt(4);

    store.InsertBefore(1, RowOf(100, "inserted"));
    const std::uint64_t inserted = store.IdAt(1);
    store.Update(3, RowOf(2, "changed"));
    store.Erase(0);

    struct Case {
        std::uint64_t id;
        std::size_t position;
        const char* text;
    };
    const Case cases[] = {{inserted, 0, "inserted"}, {third, 2, "changed"}, {last, 4, "r4"}};
    for (const Case& c : cases) {
        std::size_t position = 99;
        ASSERT_TRUE(store.Find(c.id, position)) << c.text;
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(store.Row(position)[1].AsString(), c.text);
    }
    std::size_t ignored = 0;
    EXPECT_FALSE(store.Find(store.IdAt(0) + 1000, ignored));

    store.SetSortColumn(1);
    std::size_t position = 99;
    ASSERT_TRUE(store.Find(third, position));
    EXPECT_EQ(store.Row(position)[1].AsString(), "changed");
    EXPECT_EQ(store.Row(0)[1].AsString(), "changed");
}

} // namespace
} // namespace velmar

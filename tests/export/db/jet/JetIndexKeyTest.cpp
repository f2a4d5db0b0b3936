#include "export/db/jet/JetIndexKey.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmar {
namespace {

using test::RaisedBy;

// A table of one column and an index over it.
struct TOneColumn {
    TOneColumn(TJetFormat format, TJetColumn column, bool ascending)
        : Layout(TJetLayout::Of(format)), Def(TJetTableDef::For(Layout, {std::move(column)}, 1252)) {
        Index.Columns = {{Def.Columns.front().Number, ascending}};
    }
    std::string Key(const TJetField& field) const { return TJetIndexKey(Layout).Of(Def, Index, {field}, "\"Ix\""); }

    const TJetLayout& Layout;
    TJetTableDef Def;
    TJetRealIndex Index;
};

// Binary keys go in runs of eight bytes, so values that share a run, end at its edge or run on past it are
// where the order can break: ascending keys follow the values' byte order, descending keys the reverse.
TEST(JetIndexKeyTest, BinaryKeysSortAsTheirBytes) {
    const std::vector<std::string> values = {std::string(1, '\0'),
                                             std::string(2, '\0'),
                                             "a",
                                             std::string("a\0", 2),
                                             "abcdefg",
                                             "abcdefgh",
                                             std::string("abcdefgh\0", 9),
                                             "abcdefgha",
                                             "abcdefghabcdefgh",
                                             "abcdefghabcdefgha",
                                             "abcdefgi",
                                             "b",
                                             std::string(17, '\xFF')};
    ASSERT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (TJetFormat format : {TJetFormat::Jet3, TJetFormat::Jet4})
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(std::string(format == TJetFormat::Jet4 ? "Jet 4" : "Jet 3") +
                         (ascending ? " ascending" : " descending"));
            const TOneColumn table(format, {.Name = "Data", .Type = TJetType::Binary, .Size = 50}, ascending);
            const std::string null = table.Key({});
            std::string previous;
            for (const std::string& value : values) {
                const std::string key = table.Key({false, value});
                if (!previous.empty()) {
                    EXPECT_TRUE(ascending ? previous < key : key < previous) << value.size();
                }
                // NULL sorts first ascending, last descending.
                EXPECT_TRUE(ascending ? null < key : key < null);
                previous = key;
            }
        }
}

// Key columns of the types whose keys no file Access wrote showed are refused rather than guessed, naming the
// index and the column; so is an empty binary value.
TEST(JetIndexKeyTest, KeysNotConfirmedByAccessAreRefused) {
    struct TCase {
        TJetFormat Format;
        TJetColumn Column;
        TJetField Field;
        std::string Refusal;
    };
    const std::string type = "The index \"Ix\" covers the column \"Data\", of a type this program does not keep "
                             "in indexes.";
    const std::vector<TCase> cases = {
        {TJetFormat::Jet4, {.Name = "Data", .Type = TJetType::Boolean}, {false, ""}, type},
        {TJetFormat::Jet4, {.Name = "Data", .Type = TJetType::GUID}, {false, std::string(16, 'g')}, type},
        {TJetFormat::Jet4,
         {.Name = "Data", .Type = TJetType::Decimal, .Precision = 10, .Scale = 2},
         {false, std::string(17, '\0')},
         type},
        {TJetFormat::Jet4, {.Name = "Data", .Type = TJetType::Memo}, {false, std::string(12, '\0')}, type},
        {TJetFormat::Jet3, {.Name = "Data", .Type = TJetType::Memo}, {false, std::string(12, '\0')}, type},
        {TJetFormat::Jet3, {.Name = "Data", .Type = TJetType::LongBinary}, {false, std::string(12, '\0')}, type},
        {TJetFormat::Jet3,
         {.Name = "Data", .Type = TJetType::Binary, .Size = 10},
         {false, ""},
         "The index \"Ix\" covers the column \"Data\", whose value is empty, which this program does not place in "
         "the index's order."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Column.Type));
        const TOneColumn table(c.Format, c.Column, true);
        EXPECT_EQ(RaisedBy<EJetError>([&] { table.Key(c.Field); }), c.Refusal);
        // A NULL is refused too: the index still could not hold the column's other values.
        EXPECT_EQ(RaisedBy<EJetError>([&] { table.Key({}); }),
                  c.Column.Type == TJetType::Binary ? "no error" : c.Refusal);
    }
}

} // namespace
} // namespace velmar

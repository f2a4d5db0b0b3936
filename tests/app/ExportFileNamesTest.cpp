/*
 * Checks how tables get the names of their export files. A TExportFileNames is built from the
 * whole table list and then asked for one name per table in list order, because each name depends
 * on the schemas in the list and on the names already given out. The static Join and FileNameOf
 * are checked without such an object.
 */
#include "app/ExportFileNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

struct NamesCase {
    const char* name;
    std::vector<TTableListRow> tables;
    std::vector<std::string> expected;
};

class ExportFileNamesTest : public testing::TestWithParam<NamesCase> {};

TEST_P(ExportFileNamesTest, OneFileNamePerTable) {
    // The constructor needs the full list: with two schemas in it each name gets its schema in
    // front, even "x.y", which no other table shares.
    TExportFileNames names(GetParam().tables);
    std::vector<std::string> got;
    for (const TTableListRow& table : GetParam().tables) got.push_back(names.Next(table));
    EXPECT_EQ(got, GetParam().expected);
}

// In ASuffixTakenAlready, "t.2" maps to the taken "t_2" and becomes "t_2_2"; the second "t" finds
// both "t" and "t_2" taken and becomes "t_3".
INSTANTIATE_TEST_SUITE_P(
    Tables, ExportFileNamesTest,
    testing::Values(NamesCase{"Plain", {{"", "orders"}, {"", "my table"}}, {"orders", "my table"}},
                    NamesCase{"DotsAndPathCharacters",
                              {{"", "dbo.orders"}, {"", "../up"}, {"", "a/b\\c:d*e?f\"g<h>i|j"}, {"", "tab\tname"}},
                              {"dbo_orders", "___up", "a_b_c_d_e_f_g_h_i_j", "tab_name"}},
                    NamesCase{"SameAfterMapping", {{"", "a.b"}, {"", "a_b"}, {"", "a/b"}}, {"a_b", "a_b_2", "a_b_3"}},
                    NamesCase{"LetterCaseAside", {{"", "Orders"}, {"", "orders"}}, {"Orders", "orders_2"}},
                    NamesCase{"ASuffixTakenAlready",
                              {{"", "t_2"}, {"", "t"}, {"", "t.2"}, {"", "t"}},
                              {"t_2", "t", "t_2_2", "t_3"}},
                    NamesCase{"OneSchema", {{"public", "t"}, {"public", "u"}}, {"t", "u"}},
                    NamesCase{"TwoSchemas",
                              {{"public", "customers"}, {"sales", "customers"}, {"sales", "x.y"}},
                              {"public_customers", "sales_customers", "sales_x_y"}},
                    NamesCase{"NonAsciiKept", {{"", "Zo\xC3\xAB"}}, {"Zo\xC3\xAB"}}),
    [](const testing::TestParamInfo<NamesCase>& param) { return std::string(param.param.name); });

TEST(ExportFileNamesJoinTest, OneSeparator) {
    EXPECT_EQ(TExportFileNames::Join("/data/out", "t"), "/data/out/t");
    EXPECT_EQ(TExportFileNames::Join("/data/out/", "t"), "/data/out/t");
    EXPECT_EQ(TExportFileNames::Join("/", "t"), "/t");
    EXPECT_EQ(TExportFileNames::Join("", "t"), "t");
}

// A name longer than a file name may be is cut, never inside a character; the cut names stay apart.
TEST(ExportFileNamesLengthTest, LongNamesAreCutAtACharacter) {
    // One byte and 150 two-byte characters make 301 bytes. The cut keeps "x" and 99 whole
    // characters, 199 bytes; a 200th byte would be half a character.
    std::string twoByteName = "x";
    for (int i = 0; i < 150; ++i) twoByteName += "\xC3\xA9";
    const std::string cut = TExportFileNames::FileNameOf(twoByteName);
    EXPECT_EQ(cut.size(), 199u);
    EXPECT_EQ(cut, twoByteName.substr(0, 199));
    // Both names share their first 199 bytes, so they collide only after the cut. The suffix is
    // added to the cut name, which makes the second one 201 bytes long.
    TExportFileNames names({{"", twoByteName}, {"", twoByteName + "y"}});
    EXPECT_EQ(names.Next({"", twoByteName}), cut);
    EXPECT_EQ(names.Next({"", twoByteName + "y"}), cut + "_2");
}

} // namespace
} // namespace velmar

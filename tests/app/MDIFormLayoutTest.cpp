/*
 * Checks the control sizes computed for a given screen width against a table of expected values.
 * Each table row becomes a test of its own, which asks for the layout of one width and compares
 * the result field by field. The widths 799, 800 and 801 pin both sides of the switch between
 * small and large sizes.
 */
#include "app/MDIFormLayout.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmar {
namespace {

using Size = std::optional<ControlSize>;

// An empty optional is itself an expectation: it equals only an empty optional, so the row fails
// if the layout sets that size at all.
struct LayoutCase {
    int ScreenWidth;
    Size Grid;
    Size QueryBuilder;
    Size EditSQL;
    Size PanelGrid;
    Size DBGrid1;
    std::optional<int> DBGrid1FirstColumn;
};

class MDIFormLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(MDIFormLayoutTest, SizesFollowTheScreenWidth) {
    const LayoutCase& c = GetParam();
    const TMDIFormLayout layout = TMDIFormLayout::ForScreenWidth(c.ScreenWidth);
    EXPECT_EQ(layout.Grid, c.Grid);
    EXPECT_EQ(layout.QueryBuilder, c.QueryBuilder);
    EXPECT_EQ(layout.EditSQL, c.EditSQL);
    EXPECT_EQ(layout.PanelGrid, c.PanelGrid);
    EXPECT_EQ(layout.DBGrid1, c.DBGrid1);
    EXPECT_EQ(layout.DBGrid1FirstColumnWidth, c.DBGrid1FirstColumn);
}

constexpr ControlSize Small{740, 350};
// Grid and DBGrid1 expect this height, 30 less than the other small controls.
constexpr ControlSize SmallGrid{740, 320};

// The width forms the test's name, such as Width800, so two rows may not share a width: GoogleTest
// needs unique names.
INSTANTIATE_TEST_SUITE_P(Widths, MDIFormLayoutTest,
                         testing::Values(
                             // Narrow: only the small block.
                             LayoutCase{640, SmallGrid, Small, Small, Small, SmallGrid, 680},
                             LayoutCase{799, SmallGrid, Small, Small, Small, SmallGrid, 680},
                             // Exactly 800: both blocks, the small one last.
                             LayoutCase{800, SmallGrid, Small, Small, Small, SmallGrid, 680},
                             // Wide: only the large block; the editor and the table list keep their own sizes.
                             LayoutCase{801, ControlSize{1000, 500}, ControlSize{990, 500}, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt},
                             LayoutCase{1024, ControlSize{1000, 500}, ControlSize{990, 500}, std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt}),
                         [](const auto& test) { return "Width" + std::to_string(test.param.ScreenWidth); });

} // namespace
} // namespace velmar

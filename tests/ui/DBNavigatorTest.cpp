/*
 * Checks the navigator's buttons by triggering their actions and reading back where the dataset
 * stands. One fixture works on a small table of names and compares the enabled flags after each
 * step. The other puts a paged grid over the same data source and runs once for each moving
 * button. In both, the navigator's error handler appends to the fixture's errors list, so a test
 * can require that it stays empty or holds one message.
 */
#include "ui/DBNavigator.h"

#include "ui/NameTable.h"
#include "ui/PagedGrid.h"

#include <QAction>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmar {
namespace {

class DBNavigatorTest : public testing::Test, protected test::NameTableFixture {
protected:
    // The base fixture is built before the navigator member, so the table is already open on "a"
    // when the source is set. On the way out the navigator goes first, while the source still
    // exists.
    DBNavigatorTest() : NameTableFixture({"a", "b", "c"}, false), navigator(RecordErrors()) {
        navigator.SetDataSource(&source);
    }

    // The enabled state of first, prior, next, last, post, cancel, refresh as a string of 0 and 1.
    std::string Enabled() const {
        std::string flags;
        for (int b = DBNavigator::nbFirst; b <= DBNavigator::nbRefresh; ++b)
            flags += navigator.ButtonAction(static_cast<DBNavigator::Button>(b))->isEnabled() ? '1' : '0';
        return flags;
    }

    DBNavigator navigator;
};

TEST_F(DBNavigatorTest, ButtonsFollowThePositionAndState) {
    EXPECT_EQ(Enabled(), "0011000");
    navigator.ButtonAction(DBNavigator::nbNext)->trigger();
    EXPECT_EQ(table.FieldByName("name")->AsString(), "b");
    EXPECT_EQ(Enabled(), "1111000");
    navigator.ButtonAction(DBNavigator::nbLast)->trigger();
    // The extra press on the last row must leave the cursor on "c".
    navigator.ButtonAction(DBNavigator::nbNext)->trigger();
    EXPECT_EQ(table.FieldByName("name")->AsString(), "c");
    EXPECT_EQ(Enabled(), "1100000");
    table.Edit();
    EXPECT_EQ(Enabled(), "1100110");
    navigator.ButtonAction(DBNavigator::nbCancel)->trigger();
    EXPECT_EQ(table.State(), dsBrowse);
    navigator.ButtonAction(DBNavigator::nbFirst)->trigger();
    EXPECT_EQ(table.FieldByName("name")->AsString(), "a");
    table.Close();
    EXPECT_EQ(Enabled(), "0000000");
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBNavigatorTest, PostErrorsReachTheErrorHandler) {
    table.Close();
    // The definitions are cleared because FillNameTable adds "name" again, this time as required.
    // The appended row leaves it empty, which makes the post fail.
    table.FieldDefs().Clear();
    test::FillNameTable(table, {}, true);
    table.Append();
    navigator.ButtonAction(DBNavigator::nbPost)->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Field 'name' must have a value");
}

// Each moving button, pressed after a click on a row of a grid over the same result, makes the row it names
// current in the dataset and the grid, selected and in sight, whatever the rows the grid has read so far.
struct ButtonCase {
    DBNavigator::Button Button;
    int Row; // 0-based, of 599
};

class DBNavigatorGridTest : public testing::TestWithParam<ButtonCase>, protected test::PagedGridFixture {
protected:
    DBNavigatorGridTest()
        : PagedGridFixture(599), navigator([this](const std::exception& error) { errors.push_back(error.what()); }) {
        navigator.SetDataSource(&source);
    }

    DBNavigator navigator;
};

TEST_P(DBNavigatorGridTest, TheButtonShowsTheRowItNames) {
    ClickRow(3);
    // An assertion, because the expected rows only hold when starting from row 3: prior gives 2
    // and next gives 4.
    ASSERT_EQ(Shown(), Expected(3));
    navigator.ButtonAction(GetParam().Button)->trigger();
    EXPECT_EQ(Shown(), Expected(GetParam().Row));
    EXPECT_TRUE(errors.empty());
}

const char* ButtonName(DBNavigator::Button button) {
    static constexpr const char* names[] = {"First", "Prior", "Next", "Last"};
    // The enumerator is the index, so this serves only the four moving buttons, with values 0 to
    // 3.
    return names[button];
}

// GoogleTest finds this by argument-dependent lookup and prints the button's name instead of the
// raw bytes of the case.
void PrintTo(const ButtonCase& button, std::ostream* out) { *out << ButtonName(button.Button); }

INSTANTIATE_TEST_SUITE_P(Buttons, DBNavigatorGridTest,
                         testing::Values(ButtonCase{DBNavigator::nbFirst, 0}, ButtonCase{DBNavigator::nbPrior, 2},
                                         ButtonCase{DBNavigator::nbNext, 4}, ButtonCase{DBNavigator::nbLast, 598}),
                         [](const testing::TestParamInfo<ButtonCase>& tested) {
                             return ButtonName(tested.param.Button);
                         });

} // namespace
} // namespace velmar

#include "ui/DBNavigator.h"

#include "ui/NameTable.h"

#include <QAction>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

class DBNavigatorTest : public testing::Test, protected test::NameTableFixture {
protected:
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
    table.FieldDefs().Clear();
    test::FillNameTable(table, {}, true);
    table.Append();
    navigator.ButtonAction(DBNavigator::nbPost)->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Field 'name' must have a value");
}

} // namespace
} // namespace velmar

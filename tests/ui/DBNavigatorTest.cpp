#include "ui/DBNavigator.h"

#include "data/ClientDataSet.h"
#include "data/Field.h"
#include "ui/TestApplication.h"

#include <QAction>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

class DBNavigatorTest : public testing::Test {
protected:
    DBNavigatorTest() : navigator([this](const std::exception& error) { errors.push_back(error.what()); })
    {
        table.FieldDefs().Add("name", ftString, 20);
        table.CreateDataSet();
        for (const char* name : {"a", "b", "c"}) {
            table.Append();
            table.FieldByName("name")->SetAsString(name);
            table.Post();
        }
        table.First();
        source.SetDataSet(&table);
        navigator.SetDataSource(&source);
    }

    // The enabled state of first, prior, next, last, post, cancel, refresh as a string of 0 and 1.
    std::string Enabled() const
    {
        std::string flags;
        for (int b = DBNavigator::nbFirst; b <= DBNavigator::nbRefresh; ++b)
            flags += navigator.ButtonAction(static_cast<DBNavigator::Button>(b))->isEnabled() ? '1' : '0';
        return flags;
    }

    QApplication& app = test::TestApplication();
    TClientDataSet table;
    TDataSource source;
    std::vector<std::string> errors;
    DBNavigator navigator;
};

TEST_F(DBNavigatorTest, ButtonsFollowThePositionAndState)
{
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

TEST_F(DBNavigatorTest, PostErrorsReachTheErrorHandler)
{
    table.Close();
    table.FieldDefs().Clear();
    table.FieldDefs().Add("name", ftString, 20, true);
    table.CreateDataSet();
    table.Append();
    navigator.ButtonAction(DBNavigator::nbPost)->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Field 'name' must have a value");
}

} // namespace
} // namespace velmar

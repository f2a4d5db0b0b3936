// A driver that names a statement's columns only once it has run (the MDB Tools driver): the query runs the
// statement to learn its fields, and that run is read by the open that follows, and by no later one.
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "support/ScriptedDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmar {
namespace {

using test::ScriptedRead;

std::vector<int> ReadAll(TZQuery& query) {
    std::vector<int> values;
    for (; !query.Eof(); query.Next()) values.push_back(query.Fields()[0]->AsInteger());
    return values;
}

class ZQueryDescribedAfterRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        script.Rows = 3;
        script.DescribedAfterRun = true;
        test::ConnectScripted(connection, script);
        query.SetSQL("select n from t");
    }

    ScriptedRead script;
    TZConnection connection;
    TZQuery query{&connection};
};

TEST_F(ZQueryDescribedAfterRunTest, AnOpenRunsTheStatementOnceAndReadsEveryRow) {
    query.Open();
    ASSERT_EQ(query.FieldDefs().Count(), 1);
    EXPECT_EQ(query.FieldDefs()[0].Name(), "N");
    EXPECT_EQ(ReadAll(query), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(script.Seen->Runs, 1);
}

// The fields listed before the open (as the metadata reader lists them) came from a run the open does not
// reuse: it may be long past, with other parameters.
TEST_F(ZQueryDescribedAfterRunTest, FieldsListedBeforeTheOpenLeaveTheOpenItsOwnRun) {
    query.FieldDefs().Update();
    ASSERT_EQ(query.FieldDefs().Count(), 1);
    EXPECT_EQ(script.Seen->Runs, 1);
    query.Open();
    EXPECT_EQ(script.Seen->Runs, 2);
    EXPECT_EQ(ReadAll(query), (std::vector<int>{1, 2, 3}));
    query.Close();
    query.Open();
    EXPECT_EQ(script.Seen->Runs, 3);
    EXPECT_EQ(ReadAll(query), (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace velmar

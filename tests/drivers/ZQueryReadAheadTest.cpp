#include "DriverTestSupport.h"
#include "SampleDatabase.h"

#include "data/FetchWait.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "support/RaisedBy.h"
#include "support/ScriptedDriver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>
#include <vector>

namespace velmar {
namespace {

using test::ScriptedRead;
using ::testing::HasSubstr;

// A wait that counts its calls and answers what the test says.
class CountingWait : public TFetchWait {
public:
    bool KeepWaiting() override {
        ++Calls;
        return !Cancel || !Cancel();
    }
    int Calls = 0;
    std::function<bool()> Cancel;
};

// The values read until the end or an error, and the error's message ("" at a clean end).
struct ReadOutcome {
    std::vector<int> Values;
    std::string Error;
};

ReadOutcome ReadAll(TZQuery& query) {
    ReadOutcome outcome;
    outcome.Error = test::ErrorOf([&] {
        query.Open();
        for (; !query.Eof(); query.Next()) outcome.Values.push_back(query.Fields()[0]->AsInteger());
    });
    if (outcome.Error == "no error") outcome.Error.clear();
    return outcome;
}

std::vector<int> OneTo(int count) {
    std::vector<int> values;
    for (int i = 1; i <= count; ++i) values.push_back(i);
    return values;
}

class ZQueryReadAheadTest : public ::testing::TestWithParam<bool> {};

// Rows and a driver error keep their order through the read-ahead, around and across its batches, for a
// query that keeps its rows and one that does not.
TEST_P(ZQueryReadAheadTest, RowsAndTheDriversErrorArriveInOrder) {
    const struct {
        int Rows;
        ScriptedRead::Ending End;
    } cases[] = {
        {0, ScriptedRead::Ending::Finish},   {1, ScriptedRead::Ending::Finish},   {511, ScriptedRead::Ending::Finish},
        {512, ScriptedRead::Ending::Finish}, {513, ScriptedRead::Ending::Finish}, {5000, ScriptedRead::Ending::Finish},
        {0, ScriptedRead::Ending::Fail},     {3, ScriptedRead::Ending::Fail},     {1024, ScriptedRead::Ending::Fail},
        {5000, ScriptedRead::Ending::Fail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Rows) + (c.End == ScriptedRead::Ending::Fail ? " rows, then an error" : " rows"));
        ScriptedRead script{.Rows = c.Rows, .End = c.End};
        TZConnection connection;
        test::ConnectScripted(connection, script);
        TZReadOnlyQuery query(&connection);
        query.SetUniDirectional(GetParam());
        query.SetSQL("select n from t");
        CountingWait wait;
        TFetchWaitScope scope(wait);
        const ReadOutcome outcome = ReadAll(query);
        EXPECT_EQ(outcome.Values, OneTo(c.Rows));
        EXPECT_EQ(outcome.Error, c.End == ScriptedRead::Ending::Fail ? script.Error : "");
        EXPECT_TRUE(script.Seen->FetchedOnAnotherThread);
        query.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(UniDirectional, ZQueryReadAheadTest, ::testing::Bool());

TEST(ZQueryReadAhead, WithoutAWaitTheQueryReadsOnItsOwnThread) {
    ScriptedRead script{.Rows = 700};
    TZConnection connection;
    test::ConnectScripted(connection, script);
    TZReadOnlyQuery query(&connection);
    query.SetSQL("select n from t");
    EXPECT_EQ(ReadAll(query).Values, OneTo(700));
    EXPECT_FALSE(script.Seen->FetchedOnAnotherThread);
}

// A server that sends nothing: the wait keeps being called, and after the connection's limit (its own
// setting, or a property line over it) the read fails naming the server and the driver is interrupted.
TEST(ZQueryReadAhead, AStalledReadFailsNamingTheServerAfterTheLimit) {
    const struct {
        int Setting;
        const char* Property;
    } cases[] = {{1, nullptr}, {300, "no_data_timeout=1"}};
    for (const auto& c : cases) {
        ScriptedRead script{.Rows = 3, .End = ScriptedRead::Ending::Stall};
        TZConnection connection;
        connection.NoDataTimeout = c.Setting;
        if (c.Property) connection.Properties.push_back(c.Property);
        test::ConnectScripted(connection, script);
        TZReadOnlyQuery query(&connection);
        query.SetSQL("select n from t");
        CountingWait wait;
        TFetchWaitScope scope(wait);
        const ReadOutcome outcome = ReadAll(query);
        EXPECT_EQ(outcome.Values, OneTo(3));
        EXPECT_EQ(outcome.Error, "The server db.example:5432 / sales sent no data for 1 seconds");
        EXPECT_GE(wait.Calls, 5);
        EXPECT_GE(script.Seen->Interrupts, 1);
        // The rest of the rows is not there to read, and the query closes and opens again.
        EXPECT_THAT(test::ErrorOf([&] { query.Next(); }), HasSubstr("not read"));
        query.Close();
        script.Seen->Stalled = false;
        EXPECT_EQ(ReadAll(query).Values, OneTo(3));
    }
}

TEST(ZQueryReadAhead, AWaitThatGivesUpStopsTheBlockedRead) {
    ScriptedRead script{.Rows = 2, .End = ScriptedRead::Ending::Stall};
    TZConnection connection;
    test::ConnectScripted(connection, script);
    TZReadOnlyQuery query(&connection);
    query.SetSQL("select n from t");
    CountingWait wait;
    wait.Cancel = [&] { return script.Seen->Stalled.load(); };
    TFetchWaitScope scope(wait);
    std::vector<int> values;
    const std::string error = test::RaisedBy<EFetchCanceled>([&] {
        query.Open();
        for (; !query.Eof(); query.Next()) values.push_back(query.Fields()[0]->AsInteger());
    });
    EXPECT_EQ(values, OneTo(2));
    EXPECT_EQ(error, "The read of the rows was canceled");
    EXPECT_GE(script.Seen->Interrupts, 1);
}

// SQLite's interrupt ends a statement that computes for ever after its first row; the message names the file.
// The driver steps to the next row before it hands one over, so the first row waits with the second.
TEST(ZQueryReadAhead, SQLiteInterruptsAStatementThatNeverAnswers) {
    test::SampleDatabase sample;
    TZConnection connection;
    connection.Protocol = "sqlite";
    connection.Database = sample.FileName();
    connection.NoDataTimeout = 1;
    TZReadOnlyQuery query(&connection);
    query.SetSQL("select 1 union all select count(*) from (with recursive c(x) as (select 1 union all select x + 1 "
                 "from c) select x from c)");
    CountingWait wait;
    TFetchWaitScope scope(wait);
    const ReadOutcome outcome = ReadAll(query);
    EXPECT_EQ(outcome.Values, OneTo(0));
    EXPECT_EQ(outcome.Error, "The database file " + sample.FileName() + " sent no data for 1 seconds");
    query.Close();
    query.SetSQL("select count(*) from customers");
    EXPECT_EQ(ReadAll(query).Values, std::vector<int>{6});
}

// A PostgreSQL backend paused in the middle of a read: the read fails after the limit naming the server, the
// interrupt (which has to break the connection) gets the reader out, and the next query connects anew.
TEST(ZQueryReadAhead, APausedPostgreSQLBackendFailsTheReadAndTheNextQueryConnectsAnew) {
    const auto server = test::ServerSettings("PG", "postgresql-7");
    if (!server) GTEST_SKIP() << test::NoTestServer("PG");
    TZConnection connection;
    static_cast<ZConnectionSettings&>(connection) = *server;
    connection.NoDataTimeout = 2;
    TZReadOnlyQuery backend(&connection);
    backend.SetSQL("select pg_backend_pid()");
    backend.Open();
    const auto paused = static_cast<pid_t>(backend.Fields()[0]->AsInteger());
    backend.Close();

    TZReadOnlyQuery query(&connection);
    query.SetUniDirectional(true);
    query.SetSQL("select g from generate_series(1, 20000000) g");
    std::string error;
    {
        CountingWait wait;
        TFetchWaitScope scope(wait);
        query.Open();
        ASSERT_EQ(::kill(paused, SIGSTOP), 0);
        struct Resume {
            pid_t Pid;
            ~Resume() { ::kill(Pid, SIGCONT); }
        } resume{paused};
        error = test::ErrorOf([&] {
            while (!query.Eof()) query.Next();
        });
        query.Close();
    }
    EXPECT_THAT(error, HasSubstr(connection.HostName));
    EXPECT_THAT(error, HasSubstr(" / " + connection.Database + " sent no data for 2 seconds"));
    EXPECT_TRUE(connection.Lost());
    backend.Open();
    EXPECT_NE(backend.Fields()[0]->AsInteger(), paused);
    EXPECT_EQ(connection.Sessions(), 2u);
}

} // namespace
} // namespace velmar

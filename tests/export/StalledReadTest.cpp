#include "ExportTestData.h"
#include "drivers/ZConnection.h"
#include "drivers/ZQuery.h"
#include "export/DBExportToText.h"
#include "support/ScriptedDriver.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace velmar::test {
namespace {

// A desktop that runs the test's action whenever the run lets it handle input.
class PumpedUserInterface : public RecordingUserInterface {
public:
    void ProcessMessages() override {
        ++Pumps;
        if (OnPump) OnPump();
    }
    int Pumps = 0;
    std::function<void()> OnPump;
};

// A text export of a scripted server's query, with a desktop, as the program runs it.
class StalledReadTest : public testing::Test {
protected:
    void Run(const ScriptedRead& script, bool window = true) {
        connection_.NoDataTimeout = 1;
        ConnectScripted(connection_, script);
        query_.SetSQL("select n from t");
        query_.Open();
        UseDataSet(w_, query_);
        w_.FileName = dir_.File("out.txt");
        w_.Options = {soShowMessage};
        w_.AnimatedStatus = window;
        w_.Execute();
    }

    TempFolder dir_;
    PumpedUserInterface ui_;
    TZConnection connection_;
    TZReadOnlyQuery query_{&connection_};
    TDBExportToText w_;
};

// With its window up the run serves the desktop while it waits; without one (the rest of the program is not
// disabled then) it does not. Either way the limit ends it.
TEST_F(StalledReadTest, AServerThatSendsNothingFailsTheRunWithAMessageNamingIt) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "with the window" : "without a window");
        ScriptedRead script{.Rows = 3, .End = ScriptedRead::Ending::Stall};
        ui_.Messages.clear();
        ui_.Pumps = 0;
        query_.Close();
        Run(script, window);
        EXPECT_EQ(w_.Statistic.Result, erFailed);
        ASSERT_EQ(ui_.Messages.size(), 1u);
        EXPECT_EQ(ui_.Messages[0].Text,
                  "Error of data export.: The server db.example:5432 / sales sent no data for 1 seconds");
        if (window)
            EXPECT_GE(ui_.Pumps, 5);
        else
            EXPECT_EQ(ui_.Pumps, 0);
        EXPECT_GE(script.Seen->Interrupts, 1);
        EXPECT_FALSE(std::filesystem::exists(w_.FileName));
    }
}

TEST_F(StalledReadTest, CancelDuringABlockedReadKeepsTheRowsWritten) {
    ScriptedRead script{.Rows = 3, .End = ScriptedRead::Ending::Stall};
    connection_.NoDataTimeout = 300;
    // The window's updates before each record pump too: cancel once the third record is out and the read
    // after it waits.
    int records = 0;
    w_.OnBeforeRecord = [&](TDBExportBaseComponent&, bool&) { ++records; };
    ui_.OnPump = [&] {
        if (records == 3 && script.Seen->Stalled) w_.SetCanceled(true);
    };
    Run(script);
    EXPECT_EQ(w_.Statistic.Result, erCanceled);
    EXPECT_GE(script.Seen->Interrupts, 1);
    EXPECT_EQ(ReadFile(w_.FileName), "1\r\n2\r\n3\r\n");
    EXPECT_TRUE(ui_.Messages.empty());
}

// A server that stops answering once the rows are read leaves the close of the statement waiting: after the
// no-data limit the close gives up, says the server does not answer and closes the connection.
TEST_F(StalledReadTest, AServerThatDoesNotAnswerTheCloseLosesItsConnectionAfterTheLimit) {
    ScriptedRead script{.Rows = 3, .StallClose = true};
    Run(script);
    EXPECT_EQ(w_.Statistic.Result, erCompleted);
    EXPECT_EQ(ReadFile(w_.FileName), "1\r\n2\r\n3\r\n");
    std::string error;
    try {
        query_.Close();
    } catch (const EDatabaseError& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "The server db.example:5432 / sales does not answer: closing a statement waited 1 seconds for "
                     "it, and the connection to it is closed");
    EXPECT_TRUE(script.Seen->CloseStalled);
    EXPECT_GE(script.Seen->Interrupts, 1);
    EXPECT_FALSE(query_.Active());
    EXPECT_FALSE(connection_.Connected());
}

TEST_F(StalledReadTest, ADriverErrorAfterManyRowsFailsTheRunAfterThem) {
    ScriptedRead script{.Rows = 1500, .End = ScriptedRead::Ending::Fail, .Error = "row 1501 is broken"};
    int records = 0;
    w_.OnBeforeRecord = [&](TDBExportBaseComponent&, bool&) { ++records; };
    Run(script);
    EXPECT_EQ(w_.Statistic.Result, erFailed);
    EXPECT_EQ(records, 1500);
    ASSERT_EQ(ui_.Messages.size(), 1u);
    EXPECT_EQ(ui_.Messages[0].Text, "Error of data export.: row 1501 is broken");
}

} // namespace
} // namespace velmar::test

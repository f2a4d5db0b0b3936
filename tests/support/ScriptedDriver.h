#pragma once

#include "drivers/ZConnection.h"
#include "rtl/Exception.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace velmar::test {

// A driver whose one-column query delivers the integers 1 to Rows and then does what End says: finishes,
// raises the driver error Error, or waits for a server that never answers until the statement is
// interrupted. With DescribedAfterRun the statement names its column only once it has run, as the MDB Tools
// driver does; with StallClose its close waits for a server that never answers until it is interrupted (ten
// seconds at most, so that a test whose close is never interrupted fails rather than hangs). Header-only, for
// the suites that link the drivers.
struct ScriptedRead {
    enum class Ending { Finish, Fail, Stall };
    int Rows = 0;
    Ending End = Ending::Finish;
    std::string Error = "row after the last is broken";
    bool DescribedAfterRun = false;
    bool StallClose = false;

    // What the test watches, shared with the driver's statements.
    struct Watch {
        std::atomic<bool> Stalled = false;
        std::atomic<bool> CloseStalled = false;
        std::atomic<int> Interrupts = 0;
        std::atomic<bool> FetchedOnAnotherThread = false;
        std::atomic<int> Runs = 0;
        std::mutex Mutex;
        std::condition_variable Changed;
    };
    std::shared_ptr<Watch> Seen = std::make_shared<Watch>();
};

class ScriptedStatement final : public ZStatement {
public:
    explicit ScriptedStatement(ScriptedRead script) : script_(std::move(script)) {}
    ~ScriptedStatement() override { Close(); }
    ScriptedStatement(const ScriptedStatement&) = delete;
    ScriptedStatement& operator=(const ScriptedStatement&) = delete;

    std::vector<ZColumnInfo> Describe() override {
        if (script_.DescribedAfterRun && script_.Seen->Runs == 0) return {};
        return {{.Name = "N", .DataType = ftInteger}};
    }
    void Execute(const std::vector<ZParamValue>&) override {
        ++script_.Seen->Runs;
        next_ = 1;
    }
    bool Fetch(std::vector<Value>& row) override {
        if (std::this_thread::get_id() != owner_) script_.Seen->FetchedOnAnotherThread = true;
        if (next_ <= script_.Rows) {
            row.assign(1, Value(next_++));
            return true;
        }
        switch (script_.End) {
        case ScriptedRead::Ending::Finish: return false;
        case ScriptedRead::Ending::Fail: throw EDatabaseError(script_.Error);
        case ScriptedRead::Ending::Stall: break;
        }
        ScriptedRead::Watch& seen = *script_.Seen;
        std::unique_lock lock(seen.Mutex);
        seen.Stalled = true;
        seen.Changed.wait(lock, [&] { return seen.Interrupts > 0; });
        throw EDatabaseError("server closed the connection unexpectedly");
    }
    std::int64_t RowsAffected() const override { return 0; }
    void Interrupt() override {
        ScriptedRead::Watch& seen = *script_.Seen;
        std::lock_guard lock(seen.Mutex);
        ++seen.Interrupts;
        seen.Changed.notify_all();
    }
    void Close() override {
        if (!script_.StallClose || closed_) return;
        closed_ = true;
        ScriptedRead::Watch& seen = *script_.Seen;
        std::unique_lock lock(seen.Mutex);
        seen.CloseStalled = true;
        seen.Changed.wait_for(lock, std::chrono::seconds(10), [&] { return seen.Interrupts > 0; });
    }

private:
    ScriptedRead script_;
    bool closed_ = false;
    std::thread::id owner_ = std::this_thread::get_id();
    int next_ = 1;
};

class ScriptedDriver final : public ZDriverConnection {
public:
    explicit ScriptedDriver(ScriptedRead script) : script_(std::move(script)) {}

    std::unique_ptr<ZStatement> Prepare(const std::string&, const std::vector<std::size_t>&) override {
        return std::make_unique<ScriptedStatement>(script_);
    }
    std::vector<ZTableInfo> GetTables(const std::string&, const std::string&, const std::string&,
                                      const std::vector<std::string>&) override {
        return {};
    }

private:
    ScriptedRead script_;
};

// A connection to a scripted server that messages name "db.example:5432 / sales".
inline void ConnectScripted(TZConnection& connection, const ScriptedRead& script) {
    connection.HostName = "db.example";
    connection.Port = 5432;
    connection.Database = "sales";
    connection.Connect(std::make_unique<ScriptedDriver>(script));
}

} // namespace velmar::test

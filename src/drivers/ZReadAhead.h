#pragma once

#include "drivers/ZDriver.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmar {

// Reads a statement's rows on a worker thread a few hundred rows ahead of their reader, so that the reader
// can wait for a slow server in short slices (keeping its own thread responsive) and give up. From the
// constructor until Stop returns only the worker touches the statement. The rows are handed over one at a
// time under a lock the reader takes only when it has used up the rows it took last, which keeps the
// handoff as cheap as the driver's own fetch.
class ZReadAhead {
public:
    using Clock = std::chrono::steady_clock;
    // Between slices of a wait, with how long the server has sent nothing; false gives up the wait.
    using WaitHook = std::function<bool(Clock::duration silence)>;
    enum class Outcome { Row, End, GaveUp };

    static constexpr std::size_t BatchRows = 512;
    // The rows that wake a waiting reader before its slice ends.
    static constexpr std::size_t WakeRows = 64;
    static constexpr Clock::duration Slice = std::chrono::milliseconds(100);
    // How long a fetch may take to return after Interrupt before the statement is interrupted again.
    static constexpr Clock::duration InterruptGrace = std::chrono::milliseconds(1500);

    ZReadAhead(ZStatement& statement, std::size_t columns);
    ~ZReadAhead();
    ZReadAhead(const ZReadAhead&) = delete;
    ZReadAhead& operator=(const ZReadAhead&) = delete;

    // The next row, exchanged with row. Raises the statement's error at the row where it happened. Waits in
    // slices, calling hook between them when one is given.
    Outcome Next(std::vector<Value>& row, const WaitHook& hook);
    // Ends the worker: a fetch that does not return by itself within a slice is interrupted (again and
    // again while it still blocks). pump runs between slices. Rows not yet taken are dropped.
    void Stop(const std::function<void()>& pump);
    bool Stopped() const { return !worker_.joinable(); }

private:
    void Work(std::size_t columns);
    bool WaitForRows(std::unique_lock<std::mutex>& lock, const WaitHook& hook);

    ZStatement& statement_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_: the rows the worker has read and the reader has not taken, and how the read ended.
    std::vector<std::vector<Value>> filled_;
    std::size_t filledCount_ = 0;
    bool done_ = false;
    bool stop_ = false;
    bool readerWaiting_ = false;
    bool workerWaiting_ = false;
    std::exception_ptr error_;
    // The reader's own: the rows it took.
    std::vector<std::vector<Value>> taken_;
    std::size_t takenCount_ = 0;
    std::size_t position_ = 0;
    std::thread worker_;
};

} // namespace velmar

#include "drivers/ZReadAhead.h"

#include <utility>

namespace velmar {

ZReadAhead::ZReadAhead(ZStatement& statement, std::size_t columns)
    : statement_(statement), worker_([this, columns] { Work(columns); }) {}

ZReadAhead::~ZReadAhead() {
    Stop([] {});
}

void ZReadAhead::Work(std::size_t columns) {
    std::vector<Value> row(columns);
    for (;;) {
        row.resize(columns);
        for (Value& value : row) value.SetNull();
        bool fetched = false;
        std::exception_ptr error;
        try {
            fetched = statement_.Fetch(row);
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        if (!fetched || stop_) {
            error_ = error;
            done_ = true;
            changed_.notify_all();
            return;
        }
        // Two batches ahead at most: the one the reader took and this one.
        while (filledCount_ >= BatchRows && !stop_) {
            workerWaiting_ = true;
            changed_.wait(lock);
            workerWaiting_ = false;
        }
        if (stop_) {
            done_ = true;
            changed_.notify_all();
            return;
        }
        // The vectors swapped out were the reader's: their values keep their buffers for the next rows.
        if (filledCount_ < filled_.size())
            filled_[filledCount_].swap(row);
        else
            filled_.push_back(std::exchange(row, std::vector<Value>(columns)));
        ++filledCount_;
        // Waking the reader for every row would cost more than the rows; a few rows the server sends before
        // it stops are found when the reader's slice ends.
        if (readerWaiting_ && filledCount_ >= WakeRows) changed_.notify_all();
    }
}

ZReadAhead::Outcome ZReadAhead::Next(std::vector<Value>& row, const WaitHook& hook) {
    if (position_ == takenCount_) {
        std::unique_lock lock(mutex_);
        if (!WaitForRows(lock, hook)) return Outcome::GaveUp;
        if (filledCount_ == 0) {
            if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
            return Outcome::End;
        }
        taken_.swap(filled_);
        takenCount_ = std::exchange(filledCount_, 0);
        position_ = 0;
        if (workerWaiting_) changed_.notify_all();
    }
    row.swap(taken_[position_++]);
    return Outcome::Row;
}

bool ZReadAhead::WaitForRows(std::unique_lock<std::mutex>& lock, const WaitHook& hook) {
    const Clock::time_point waitingSince = Clock::now();
    while (filledCount_ == 0 && !done_) {
        readerWaiting_ = true;
        changed_.wait_for(lock, Slice);
        readerWaiting_ = false;
        if (filledCount_ != 0 || done_ || !hook) continue;
        // Counted from when the reader ran out of rows: the worker may have waited for room before it went
        // back to the server, and a silence a little longer than the limit does no harm.
        const Clock::duration silence = Clock::now() - waitingSince;
        lock.unlock();
        const bool keep = hook(silence);
        lock.lock();
        if (!keep) return false;
    }
    return true;
}

void ZReadAhead::Stop(const std::function<void()>& pump) {
    if (!worker_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        stop_ = true;
        changed_.notify_all();
        // A fetch that is on its way back is left to finish: an interrupt of a statement that is not
        // running can hit the next one.
        Clock::duration patience = Slice;
        while (!done_) {
            readerWaiting_ = true;
            const bool returned = changed_.wait_for(lock, patience, [this] { return done_; });
            readerWaiting_ = false;
            if (returned) break;
            lock.unlock();
            statement_.Interrupt();
            const Clock::time_point interrupted = Clock::now();
            while (Clock::now() - interrupted < InterruptGrace) {
                pump();
                lock.lock();
                readerWaiting_ = true;
                const bool ended = changed_.wait_for(lock, Slice, [this] { return done_; });
                readerWaiting_ = false;
                lock.unlock();
                if (ended) break;
            }
            lock.lock();
            patience = Clock::duration::zero();
        }
    }
    worker_.join();
    filledCount_ = 0;
    takenCount_ = position_ = 0;
    error_ = nullptr;
}

} // namespace velmar

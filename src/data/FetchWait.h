#pragma once

#include "rtl/Exception.h"

namespace velmar {

// What a row source does while a row it reads does not come back at once. A program that must stay
// responsive installs one on the thread that reads the rows; a row source that can wait for its server
// in slices then calls it a few times a second. Without one installed, reads simply block.
class TFetchWait {
public:
    virtual ~TFetchWait() = default;
    // Between slices of a wait; false stops the read, which then raises EFetchCanceled.
    virtual bool KeepWaiting() = 0;
};

// A read stopped because the installed wait answered false.
VELMAR_EXCEPTION_CLASS(EFetchCanceled, EDatabaseError);

// The wait installed on the calling thread, or nullptr.
TFetchWait* CurrentFetchWait();

// Installs a wait on the calling thread for its lifetime; the one installed before comes back after it.
class TFetchWaitScope {
public:
    explicit TFetchWaitScope(TFetchWait& wait);
    ~TFetchWaitScope();
    TFetchWaitScope(const TFetchWaitScope&) = delete;
    TFetchWaitScope& operator=(const TFetchWaitScope&) = delete;

private:
    TFetchWait* previous_;
};

} // namespace velmar

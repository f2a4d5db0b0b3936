#pragma once

#include "export/SMEUserInterface.h"

#include <chrono>
#include <memory>
#include <string>

namespace velmar {

// The progress window of an export run and its cancel flag. The flag outlives the window: a run reads it
// after the window is gone. Without an installed user interface there is no window, and only
// SetCanceled cancels.
class TSMEProgress {
public:
    // Every updateStep-th record is shown unless forced (0 or less: every record), and no more often than
    // the user interface's progress interval.
    explicit TSMEProgress(const int& updateStep) : updateStep_(updateStep) {}

    // Opens a new window (closing an open one); false when there is no user interface or it failed.
    bool ShowProgress(const std::string& caption, const std::string& status, const std::string& cancelCaption,
                      int minimum, int maximum, int position);
    // The status line and bar for record number; a forced update is always shown.
    bool UpdateProgress(const std::string& text, int number, bool force = false);
    // The bar's end, for a run that learns its number of records as it goes.
    void SetMaximum(int maximum);
    bool CloseProgress();
    bool Shown() const { return window_ != nullptr; }
    bool IsCanceled() const;
    void SetCanceled(bool value);

private:
    const int& updateStep_;
    std::unique_ptr<TSMEProgressWindow> window_;
    std::chrono::milliseconds interval_{0};
    std::chrono::steady_clock::time_point nextUpdate_;
    bool canceled_ = false;
};

} // namespace velmar

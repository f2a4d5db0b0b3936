#pragma once

#include "export/SMEUserInterface.h"

#include <memory>
#include <string>

namespace velmar {

// The progress window of an export run and its cancel flag. The flag outlives the window: a run reads it
// after the window is gone. Without an installed user interface there is no window, and only
// SetCanceled cancels.
class TSMEProgress {
public:
    // Every updateStep-th record is shown unless forced; 0 or less shows every record.
    explicit TSMEProgress(const int& updateStep) : updateStep_(updateStep) {}

    // Opens a new window (closing an open one); false when there is no user interface or it failed.
    bool ShowProgress(const std::string& caption, const std::string& status, const std::string& cancelCaption,
                      int minimum, int maximum, int position);
    // The status line and bar for record number.
    bool UpdateProgress(const std::string& text, int number, bool force = false);
    bool CloseProgress();
    bool Shown() const { return window_ != nullptr; }
    bool IsCanceled() const;
    void SetCanceled(bool value);

private:
    const int& updateStep_;
    std::unique_ptr<TSMEProgressWindow> window_;
    bool canceled_ = false;
};

} // namespace velmar

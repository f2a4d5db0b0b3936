#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace velmar {

// The progress window of an export run as the engine drives it: a status line, a bar, an animation and a
// Cancel button (Esc and closing the window count as Cancel). It is shown without being modal.
class TSMEProgressWindow {
public:
    virtual ~TSMEProgressWindow() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetStatus(const std::string& status) = 0;
    virtual void SetCancelCaption(const std::string& caption) = 0;
    // The bar is shown only when minimum or maximum is not 0.
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual int Maximum() const = 0;
    virtual void SetPosition(int position) = 0;
    virtual void StartAnimation() = 0;
    virtual void StopAnimation() = 0;
    virtual void Show() = 0;
    virtual void Repaint() = 0;
    virtual bool Canceled() const = 0;
    virtual void SetCanceled(bool canceled) = 0;
};

enum TSMEMessageIcon { miInformation, miError };

// What an export run needs of the desktop. Without one installed a run shows nothing and has no window.
class TSMEUserInterface {
public:
    virtual ~TSMEUserInterface() = default;
    virtual std::unique_ptr<TSMEProgressWindow> CreateProgressWindow() = 0;
    // Lets pending user input run (this is where a click on Cancel arrives).
    virtual void ProcessMessages() = 0;
    virtual void ShowMessage(const std::string& text, TSMEMessageIcon icon) = 0;
    virtual void SetWaitCursor(bool wait) = 0;
    // The least time between two updates of a run's progress window, and between two chances for pending
    // input to run: a window repainted for every record would cost the run far more than its writing.
    virtual std::chrono::milliseconds ProgressInterval() const { return std::chrono::milliseconds(200); }
};

// The process-wide desktop of export runs; nullptr (the default) for none. The caller keeps ownership.
TSMEUserInterface* SMEUserInterface();
void SetSMEUserInterface(TSMEUserInterface* ui);

} // namespace velmar

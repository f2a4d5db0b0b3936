#include "ui/HandlerGuard.h"

#include "rtl/Exception.h"

#include <cstdio>

namespace velmar {

void ReportError(const ErrorReport& report, const std::exception& error) noexcept {
    // The report is the window's message box or status line; should that fail as well, the error is
    // written where a terminal shows it rather than lost in a crash.
    try {
        if (report) {
            report(error);
            return;
        }
    } catch (...) {}
    std::fprintf(stderr, "%s\n", error.what());
}

void RunGuarded(const std::function<void()>& handler, const ErrorReport& report) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ReportError(report, error);
    } catch (...) {
        ReportError(report, Exception("An unexpected error ended the action."));
    }
}

} // namespace velmar

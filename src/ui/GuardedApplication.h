#pragma once

#include "ui/HandlerGuard.h"

#include <QApplication>

namespace velmar {

// The application object, with a last net under every event handler: an error that a handler let through
// is caught where Qt hands the event over, shown through the report once the event is done, and the
// program goes on. Handlers catch their own errors first; this net keeps a missed one from ending the
// program and the user's work with it.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Where errors caught by the net go; without a report they are written to the standard error.
    void SetErrorReport(ErrorReport report) { report_ = std::move(report); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorReport report_;
};

} // namespace velmar

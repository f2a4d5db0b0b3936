#include "ui/GuardedApplication.h"

#include "rtl/Exception.h"

#include <QMetaObject>

#include <optional>
#include <string>

namespace velmar {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    std::optional<std::string> message;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); },
               [&message](const std::exception& error) { message = error.what(); });
    if (!message) return handled;
    // The event may be a paint or a layout in progress: the message box waits until it is over.
    QMetaObject::invokeMethod(
        this, [this, text = *message] { ReportError(report_, Exception(text)); }, Qt::QueuedConnection);
    return false;
}

} // namespace velmar

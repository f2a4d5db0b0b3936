#pragma once

#include "export/SMEUserInterface.h"

#include <QPointer>
#include <QWidget>

namespace velmar {

class UserDialogs;

// The export runs' desktop in the Qt program: the progress window over the main window, message boxes
// through the user dialogs, the wait cursor and the event loop. The progress window stays on top, so it
// steps aside while a message is shown: the message would be hidden behind it.
class QtExportUserInterface : public TSMEUserInterface {
public:
    QtExportUserInterface(UserDialogs& dialogs, QWidget* mainWindow) : dialogs_(dialogs), mainWindow_(mainWindow) {}

    std::unique_ptr<TSMEProgressWindow> CreateProgressWindow() override;
    void ProcessMessages() override;
    void ShowMessage(const std::string& text, TSMEMessageIcon icon) override;
    void SetWaitCursor(bool wait) override;

private:
    UserDialogs& dialogs_;
    QWidget* mainWindow_;
    QPointer<QWidget> progressWindow_;
};

} // namespace velmar

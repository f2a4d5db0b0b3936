#include "ui/QtExportUserInterface.h"

#include "ui/Application.h"
#include "ui/ExportProgressForm.h"
#include "ui/UserDialogs.h"

#include <QApplication>
#include <QCursor>

namespace velmar {

std::unique_ptr<TSMEProgressWindow> QtExportUserInterface::CreateProgressWindow() {
    return std::make_unique<TfrmSMEProcess>(mainWindow_);
}

void QtExportUserInterface::ProcessMessages() { QCoreApplication::processEvents(); }

void QtExportUserInterface::ShowMessage(const std::string& text, TSMEMessageIcon icon) {
    dialogs_.MessageBox(text, ApplicationTitle, icon == miError ? MessageIcon::Error : MessageIcon::Information);
}

void QtExportUserInterface::SetWaitCursor(bool wait) {
    if (wait)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

} // namespace velmar

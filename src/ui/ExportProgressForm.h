#pragma once

#include "export/SMEUserInterface.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmar {

// The progress window of an export run: a busy animation, the status line, the bar and Cancel. It stays
// on top without being modal. While it exists the main window is disabled and cannot be closed, so
// nothing can close the dataset the run reads. Cancel, Esc and closing the window only raise the cancel
// flag; the run closes the window.
class TfrmSMEProcess : public QWidget, public TSMEProgressWindow {
public:
    explicit TfrmSMEProcess(QWidget* mainWindow);
    ~TfrmSMEProcess() override;

    void SetCaption(const std::string& caption) override;
    void SetStatus(const std::string& status) override;
    void SetCancelCaption(const std::string& caption) override;
    void SetRange(int minimum, int maximum) override;
    int Maximum() const override;
    void SetPosition(int position) override;
    void StartAnimation() override;
    void StopAnimation() override;
    void Show() override;
    void Repaint() override;
    bool Canceled() const override { return canceled_; }
    void SetCanceled(bool canceled) override { canceled_ = canceled; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnCancelClick();

    QWidget* mainWindow_;
    bool mainWindowWasEnabled_ = true;
    QProgressBar* animate_;
    QLabel* lblStatus_;
    QProgressBar* progressBar_;
    QPushButton* btnCancel_;
    bool canceled_ = false;
};

} // namespace velmar

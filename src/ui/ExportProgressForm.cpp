/*
 * Shows how far an export has come and collects the user's wish to stop it. The caption, status,
 * range and position calls go straight to child widgets laid out at fixed pixel positions. The
 * button, Esc and a close request all end in the same flag, canceled_, and none of them hides the
 * window. The constructor locks the main window and the destructor unlocks it, so the lock lasts
 * exactly as long as this object.
 */
#include "ui/ExportProgressForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace velmar {

TfrmSMEProcess::TfrmSMEProcess(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
    setObjectName("frmSMEProcess");
    setFixedSize(442, 87);

    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel");
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setGeometry(0, 0, 442, 87);

    // The busy bar stands in for the copy-files animation.
    animate_ = new QProgressBar(this);
    animate_->setObjectName("Animate");
    animate_->setGeometry(8, 4, 427, 45);
    animate_->setTextVisible(false);
    StopAnimation();

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setGeometry(8, 56, 339, 13);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setGeometry(10, 70, 337, 10);
    progressBar_->setTextVisible(false);

    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName("btnCancel");
    btnCancel_->setGeometry(355, 55, 75, 25);
    btnCancel_->setCursor(Qt::ArrowCursor);
    connect(btnCancel_, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    if (mainWindow_) {
        // The earlier state is kept so that a main window that was already disabled is not enabled
        // by the destructor.
        mainWindowWasEnabled_ = mainWindow_->isEnabled();
        mainWindow_->setEnabled(false);
        // Disabling stops mouse and keyboard input, but a close event can still arrive;
        // eventFilter swallows it.
        mainWindow_->installEventFilter(this);
    }
}

TfrmSMEProcess::~TfrmSMEProcess() {
    if (mainWindow_) {
        mainWindow_->removeEventFilter(this);
        mainWindow_->setEnabled(mainWindowWasEnabled_);
    }
}

void TfrmSMEProcess::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TfrmSMEProcess::SetStatus(const std::string& status) { lblStatus_->setText(QString::fromStdString(status)); }

void TfrmSMEProcess::SetCancelCaption(const std::string& caption) {
    btnCancel_->setText(QString::fromStdString(caption));
}

void TfrmSMEProcess::SetRange(int minimum, int maximum) {
    progressBar_->setRange(minimum, maximum);
    // A bar with the range 0 to 0 would run as a busy indicator, so it is hidden; 0 to 200 shows
    // it again.
    progressBar_->setVisible(minimum != 0 || maximum != 0);
}

int TfrmSMEProcess::Maximum() const { return progressBar_->maximum(); }

void TfrmSMEProcess::SetPosition(int position) { progressBar_->setValue(position); }

// Qt draws a bar whose minimum and maximum are both 0 as a moving busy indicator.
void TfrmSMEProcess::StartAnimation() { animate_->setRange(0, 0); }

void TfrmSMEProcess::StopAnimation() {
    // Any range other than 0 to 0 ends the busy state; value 0 leaves the bar empty.
    animate_->setRange(0, 1);
    animate_->setValue(0);
}

void TfrmSMEProcess::Show() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

// repaint() draws at once, while update() would wait for the event loop.
void TfrmSMEProcess::Repaint() { repaint(); }

void TfrmSMEProcess::btnCancelClick() { canceled_ = true; }

void TfrmSMEProcess::closeEvent(QCloseEvent* event) {
    canceled_ = true;
    event->ignore();
}

void TfrmSMEProcess::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        canceled_ = true;
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmSMEProcess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainWindow_ && event->type() == QEvent::Close) {
        // Events arrive accepted, so ignore() is what tells the sender that the close was refused;
        // returning true keeps the event from the main window.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmar

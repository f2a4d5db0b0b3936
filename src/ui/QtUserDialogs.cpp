#include "ui/QtUserDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace velmar {

namespace {

QString DisplayText(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageResult QtUserDialogs::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                        MessageButtons buttons, MessageResult defaultButton) {
    QMessageBox box(ToQtIcon(icon), DisplayText(caption), DisplayText(text), QMessageBox::NoButton, parent_);
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return MessageResult::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(defaultButton == MessageResult::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
}

bool QtUserDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    bool confirmed = false;
    const QString text = QInputDialog::getText(parent_, DisplayText(caption), DisplayText(prompt), QLineEdit::Normal,
                                               QString::fromStdString(value), &confirmed);
    if (confirmed) value = text.toStdString();
    return confirmed;
}

} // namespace velmar

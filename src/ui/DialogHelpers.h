#pragma once

#include "sql/QBPropertiesForm.h"
#include "ui/UserDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include <exception>
#include <utility>

namespace velmar {

// A new widget of class W with the object name that tests and the localizer find it by.
template <class W, class... Args>
W* Named(const char* name, Args&&... args) {
    auto* widget = new W(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

// The panel pButtons with bOk "OK" (the default button) and bCancel "Cancel", closing the dialog.
inline QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
    auto* pButtons = Named<QDialogButtonBox>("pButtons");
    QPushButton* bOk = pButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    bOk->setObjectName("bOk");
    bOk->setDefault(true);
    pButtons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("bCancel");
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return pButtons;
}

// What a properties dialog asks its model before it closes with OK: true to close; a refusal is shown and
// the dialog stays open.
inline bool AcceptedByModel(TacQBPropertiesForm& form, UserDialogs& dialogs) {
    try {
        form.ValidateOnCloseQuery(TModalResult::mrOk);
        return true;
    } catch (const std::exception& error) {
        dialogs.ShowException(error);
        return false;
    }
}

} // namespace velmar

#pragma once

#include "ui/DialogHelpers.h"
#include "ui/QBLocalizerForm.h"
#include "ui/UserDialogs.h"

#include <QDialog>

#include <string>
#include <utility>

namespace velmar {

// A properties dialog over its model Form (a TacQBPropertiesForm): it shows the model's controls when it opens,
// reads them back before an OK close and asks the model; a refused OK shows the error and keeps the dialog
// open. Its texts come from the language file's section named after the form class.
template <class Form>
class TacPropertiesDialog : public QDialog, public Form {
public:
    TacPropertiesDialog(UserDialogs& dialogs, std::u16string formClassName, QWidget* parent)
        : QDialog(parent), dialogs_(dialogs), localizer_(*this, std::move(formClassName)) {}

    TacQBLocalizerForm& Localizer() { return localizer_; }

    void done(int result) override {
        if (result == QDialog::Accepted) {
            // Controls that cannot be read back keep the dialog open, as a refusal of the model does.
            bool read = false;
            RunGuarded(
                [&] {
                    ReadControls();
                    read = true;
                },
                dialogs_.ExceptionReport());
            if (!read || !AcceptedByModel(*this, dialogs_)) return;
        }
        QDialog::done(result);
    }

protected:
    // A handler of one of the dialog's controls, for connect(): an error ends it and is shown.
    template <class Handler>
    auto GuardedSlot(Handler handler) {
        return Guarded(dialogs_.ExceptionReport(), std::move(handler));
    }

    TModalResult ShowModal() override {
        ShowModel();
        return exec() == QDialog::Accepted ? TModalResult::mrOk : TModalResult::mrCancel;
    }
    virtual void ShowModel() = 0;
    virtual void ReadControls() = 0;

private:
    UserDialogs& dialogs_;
    TacQBLocalizerForm localizer_;
};

} // namespace velmar

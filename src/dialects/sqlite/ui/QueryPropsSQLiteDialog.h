#pragma once

#include "querybuilder/QueryPropsSQLiteForm.h"
#include "ui/QBLocalizerForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace velmar {

class UserDialogs;

// The "Query Properties" dialog of the SQLite dialect over its model: it shows the model's controls, passes
// every edit to it and asks it before an OK close; a refused OK shows the error and keeps the dialog open.
class TacQueryPropsSQLiteDialog : public QDialog, public TacQueryPropsSQLiteForm {
public:
    TacQueryPropsSQLiteDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

    TacQBLocalizerForm& Localizer() { return localizer_; }

    void done(int result) override;

protected:
    TModalResult ShowModal() override;

private:
    void cbLimitClick();
    void cbOffsetClick();
    void ShowModel();
    void ReadControls();

    UserDialogs& dialogs_;
    TacQBLocalizerForm localizer_;
    QRadioButton* rbNone_;
    QRadioButton* rbDistinct_;
    QRadioButton* rbAll_;
    QCheckBox* cbLimit_;
    QLineEdit* eLimit_;
    QCheckBox* cbOffset_;
    QLineEdit* eOffset_;
};

} // namespace velmar

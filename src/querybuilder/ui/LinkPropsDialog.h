#pragma once

#include "querybuilder/LinkPropsForm.h"
#include "ui/PropertiesDialog.h"

class QCheckBox;
class QLineEdit;

namespace velmar {

class UserDialogs;

// The "Link Properties" dialog over its model: the two ends side by side, each with its "Select All From"
// box, and the join expression below; a refused OK shows the error and keeps the dialog open.
class TacLinkPropsDialog : public TacPropertiesDialog<TacLinkPropsForm> {
public:
    TacLinkPropsDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    QLineEdit* eLeftObj_;
    QLineEdit* eRightObj_;
    QCheckBox* cbAllFromLeft_;
    QCheckBox* cbAllFromRight_;
    QLineEdit* eExpression_;
};

} // namespace velmar

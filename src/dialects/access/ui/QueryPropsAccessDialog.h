#pragma once

#include "dialects/access/QueryPropsAccessForm.h"
#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace velmar {
class UserDialogs;
} // namespace velmar

namespace velmar::access {

// The "Query Properties" dialog of the Access dialect over its model: the select type with DISTINCTROW, TOP
// with PERCENT, INTO and the buttons, each panel at its design height, so that the client area is 262 pixels
// high, 210 while the provider denies INTO and the INTO panel is hidden. A refused OK shows the error and keeps
// the dialog open.
class TacQueryPropsAccessDialog : public TacPropertiesDialog<TacQueryPropsAccessForm> {
public:
    TacQueryPropsAccessDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    void cbTopClick();
    void cbIntoClick();

    TSelectTypeBox selectType_;
    QRadioButton* rbDistinctRow_;
    QCheckBox* cbTop_;
    QLineEdit* eTop_;
    QCheckBox* cbTopPercent_;
    QWidget* pInto_;
    QCheckBox* cbInto_;
    QLineEdit* eInto_;
};

// Registers the dialog under the form name the Access provider answers for a union sub-query; its refusals are
// shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsAccessDialog(UserDialogs& dialogs);
void UnregisterQueryPropsAccessDialog();

} // namespace velmar::access

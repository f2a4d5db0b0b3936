#pragma once

#include "dialects/oracle/QueryPropsOracleForm.h"
#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

class QRadioButton;

namespace velmar {
class UserDialogs;
} // namespace velmar

namespace velmar::oracle {

// The "Query Properties" dialog of the Oracle dialect over its model: the shared select-type box with UNIQUE
// added and the buttons, nothing more.
class TacQueryPropsOracleDialog : public TacPropertiesDialog<TacQueryPropsOracleForm> {
public:
    TacQueryPropsOracleDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    TSelectTypeBox selectType_;
    QRadioButton* rbUnique_;
};

// Registers the dialog under the form name the Oracle provider answers for a union sub-query; dialogs must
// outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsOracleDialog(UserDialogs& dialogs);
void UnregisterQueryPropsOracleDialog();

} // namespace velmar::oracle

#pragma once

#include "dialects/mssql/QueryPropsMSForm.h"
#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velmar {
class UserDialogs;
} // namespace velmar

namespace velmar::mssql {

// The "Query Properties" dialog of the SQL Server dialect over its model: it shows the model's controls, passes
// every edit to it and asks it before an OK close; a refused OK shows the error and keeps the dialog open. The
// INTO panel is hidden while the provider denies INTO.
class TacQueryPropsMSDialog : public TacPropertiesDialog<TacQueryPropsMSForm> {
public:
    TacQueryPropsMSDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    void cbTopClick();
    void cbIntoClick();

    TSelectTypeBox selectType_;
    QCheckBox* cbTop_;
    QLineEdit* eTop_;
    QCheckBox* cbTopPercent_;
    QCheckBox* cbTopWithTies_;
    QWidget* pInto_;
    QCheckBox* cbInto_;
    QLineEdit* eInto_;
    QCheckBox* cbGroupByAll_;
    QComboBox* cbGroupByWith_;
};

// Registers the dialog under the form name the SQL Server provider answers for a union sub-query; its refusals
// are shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsMSDialog(UserDialogs& dialogs);
void UnregisterQueryPropsMSDialog();

} // namespace velmar::mssql

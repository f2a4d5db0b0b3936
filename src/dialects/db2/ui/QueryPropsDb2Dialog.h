#pragma once

#include "dialects/db2/QueryPropsDb2Form.h"
#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

class QCheckBox;
class QLineEdit;

namespace velmar {
class UserDialogs;
} // namespace velmar

namespace velmar::db2 {

// The "Query Properties" dialog of the DB2 dialect over its model: the select mode above the FETCH FIRST row
// limit, in panels of their designed heights, so that the dialog is as tall as its three panels. A refused OK shows
// the error and keeps the dialog open.
class TacQueryPropsDb2Dialog : public TacPropertiesDialog<TacQueryPropsDb2Form> {
public:
    TacQueryPropsDb2Dialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    // The count's entry is enabled exactly while FETCH FIRST is ticked.
    void cbFirstClick();

    TSelectTypeBox selectType_;
    QCheckBox* cbFirst_;
    QLineEdit* eFirst_;
};

// Registers the dialog under the form name the DB2 provider answers for a union sub-query; its refusals are shown
// through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsDb2Dialog(UserDialogs& dialogs);
void UnregisterQueryPropsDb2Dialog();

} // namespace velmar::db2

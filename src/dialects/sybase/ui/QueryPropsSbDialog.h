#pragma once

#include "dialects/sybase/QueryPropsSbForm.h"
#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace velmar {
class UserDialogs;
} // namespace velmar

namespace velmar::sybase {

// The "Query Properties" dialog of the Sybase dialect over its model: the select mode above the FETCH choice
// (All records, FIRST Record, TOP n with STARTING AT m). A refused OK shows the error and keeps the dialog open.
class TacQueryPropsSbDialog : public TacPropertiesDialog<TacQueryPropsSbForm> {
public:
    TacQueryPropsSbDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    // Enables the entries that belong to the FETCH choice.
    void rbTopClick();

    TSelectTypeBox selectType_;
    QRadioButton* rbAllRecords_;
    QRadioButton* rbFirst_;
    QRadioButton* rbTop_;
    QLineEdit* eTop_;
    QCheckBox* cbStartingAt_;
    QLineEdit* eStartingAt_;
};

// Registers the dialog under the form name the Sybase provider answers for a union sub-query; its refusals are
// shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsSbDialog(UserDialogs& dialogs);
void UnregisterQueryPropsSbDialog();

} // namespace velmar::sybase

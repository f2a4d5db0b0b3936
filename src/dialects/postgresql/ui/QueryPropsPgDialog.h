#pragma once

#include "dialects/postgresql/QueryPropsPgForm.h"
#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velmar {

class UserDialogs;

// The "Query Properties" dialog of the PostgreSQL dialect over its model: it shows the model's controls,
// passes every edit to it and asks it before an OK close; a refused OK shows the error and keeps the dialog
// open. The INTO panel is hidden while the provider denies INTO.
class TacQueryPropsPgDialog : public TacPropertiesDialog<TacQueryPropsPgForm> {
public:
    TacQueryPropsPgDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    void cbLimitClick();
    void cbOffsetClick();
    void checkIntoClauseClick();

    TSelectTypeBox selectType_;
    TLimitOffsetRow limitOffset_;
    QWidget* pInto_;
    QCheckBox* checkIntoClause_;
    QCheckBox* checkTemporary_;
    QLabel* lblTable_;
    QLineEdit* editTableName_;
};

// Registers the dialog under the form name the PostgreSQL provider answers for a union sub-query; its refusals
// are shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsPgDialog(UserDialogs& dialogs);
void UnregisterQueryPropsPgDialog();

} // namespace velmar

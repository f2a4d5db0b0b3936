#pragma once

#include "dialects/sqlite/QueryPropsSQLiteForm.h"
#include "ui/PropertiesDialog.h"
#include "ui/QueryPropsPanels.h"

namespace velmar {

class UserDialogs;

// The "Query Properties" dialog of the SQLite dialect over its model: it shows the model's controls, passes
// every edit to it and asks it before an OK close; a refused OK shows the error and keeps the dialog open.
class TacQueryPropsSQLiteDialog : public TacPropertiesDialog<TacQueryPropsSQLiteForm> {
public:
    TacQueryPropsSQLiteDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    void cbLimitClick();
    void cbOffsetClick();

    TSelectTypeBox selectType_;
    TLimitOffsetRow limitOffset_;
};

// Registers the dialog under the form name the SQLite provider answers for a union sub-query; its refusals
// are shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsSQLiteDialog(UserDialogs& dialogs);
void UnregisterQueryPropsSQLiteDialog();

} // namespace velmar

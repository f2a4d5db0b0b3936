#pragma once

#include "dialects/firebird/QueryPropsFbForm.h"
#include "ui/QueryPropsFirstSkipDialog.h"

namespace velmar {

class UserDialogs;

// The "Query Properties" dialog of the Firebird dialect: the FIRST/SKIP row above the "SELECT Type" box.
class TacQueryPropsFbDialog : public TacQueryPropsFirstSkipDialog<TacQueryPropsFbForm> {
public:
    explicit TacQueryPropsFbDialog(UserDialogs& dialogs, QWidget* parent = nullptr);
};

// Registers the dialog under the form name the Firebird provider answers for a union sub-query; its refusals
// are shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsFbDialog(UserDialogs& dialogs);
void UnregisterQueryPropsFbDialog();

} // namespace velmar

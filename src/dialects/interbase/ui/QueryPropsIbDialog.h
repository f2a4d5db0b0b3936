#pragma once

#include "dialects/interbase/QueryPropsIbForm.h"
#include "ui/QueryPropsFirstSkipDialog.h"

namespace velmar {

class UserDialogs;

// The "Query Properties" dialog of the InterBase dialect: the "SELECT" box above the FIRST/SKIP row.
class TacQueryPropsIbDialog : public TacQueryPropsFirstSkipDialog<TacQueryPropsIbForm> {
public:
    explicit TacQueryPropsIbDialog(UserDialogs& dialogs, QWidget* parent = nullptr);
};

// Registers the dialog under the form name the InterBase provider answers for a union sub-query; its refusals
// are shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsIbDialog(UserDialogs& dialogs);
void UnregisterQueryPropsIbDialog();

} // namespace velmar

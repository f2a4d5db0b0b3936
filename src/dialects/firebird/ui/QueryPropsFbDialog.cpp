/*
 * Puts the Firebird query-properties dialog into the form registry, with a factory that creates it
 * on request.
 */
#include "dialects/firebird/ui/QueryPropsFbDialog.h"

#include "sql/PropertiesFormRegistry.h"

namespace velmar {

namespace {

// Not owned, and null outside a registration; MakeDialog dereferences it without a check.
UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsFbDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsFbDialog::TacQueryPropsFbDialog(UserDialogs& dialogs, QWidget* parent)
    : TacQueryPropsFirstSkipDialog(dialogs, std::u16string(kQueryPropsFbForm), "SELECT Type",
                                   TSelectTypePlace::BelowFirstSkip, parent) {}

void RegisterQueryPropsFbDialog(UserDialogs& dialogs) {
    // Set before the factory can be reached through the registry, and cleared only after it has
    // been removed.
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsFbForm, &TacQueryPropsFbForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsFbDialog() {
    TacPropertiesFormRegistry::Unregister(kQueryPropsFbForm);
    registeredDialogs = nullptr;
}

} // namespace velmar

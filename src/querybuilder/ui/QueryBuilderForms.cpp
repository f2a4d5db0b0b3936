/*
 * Connects the properties dialogs to the form registry, whose factories build a dialog on request
 * with the UserDialogs stored at registration.
 */
#include "querybuilder/ui/QueryBuilderForms.h"

#include "querybuilder/ui/DatasourcePropsDialog.h"
#include "querybuilder/ui/LinkPropsDialog.h"
#include "sql/PropertiesFormRegistry.h"

#include <memory>

namespace velmar {

namespace {

// Kept at file level because the factories are plain functions and cannot capture it.
UserDialogs* registeredDialogs = nullptr;

template <class Dialog>
std::unique_ptr<TacQBPropertiesForm> Make(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<Dialog>(*registeredDialogs);
}

} // namespace

void RegisterQueryBuilderForms(UserDialogs& dialogs) {
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kLinkPropsForm, &TacLinkPropsForm::Edits, &Make<TacLinkPropsDialog>);
    TacPropertiesFormRegistry::Register(kDatasourcePropsForm, &TacDatasourcePropsForm::Edits,
                                        &Make<TacDatasourcePropsDialog>);
}

void UnregisterQueryBuilderForms() {
    // Both forms leave the registry before the pointer is cleared, since their factories
    // dereference it.
    TacPropertiesFormRegistry::Unregister(kLinkPropsForm);
    TacPropertiesFormRegistry::Unregister(kDatasourcePropsForm);
    registeredDialogs = nullptr;
}

} // namespace velmar

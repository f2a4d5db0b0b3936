/*
 * Runs one edit of a properties dialog; the object and context are stored before LoadProperties so
 * that the overrides can already reach them.
 */
#include "sql/QBPropertiesForm.h"

namespace velmar {

bool TacQBPropertiesForm::Execute(TacQueryBuilderControlOwner& editedObject, TacBaseSQLContext& context) {
    editedObject_ = &editedObject;
    sqlContext_ = &context;
    LoadProperties();
    if (ShowModal() != TModalResult::mrOk) return false;
    SaveProperties();
    return true;
}

void TacQBPropertiesForm::ValidateOnCloseQuery(TModalResult result) {
    if (result != TModalResult::mrCancel) ValidateProperties();
}

} // namespace velmar

#include "sql/QBPropertiesForm.h"

#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"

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

std::int32_t TacQBPropertiesForm::NonNegativeEntry(const std::string& text, const char* clause) {
    const std::int32_t value = StrToInt(text);
    if (value < 0) throw EConvertError(std::string(clause) + " must not be negative");
    return value;
}

} // namespace velmar

#include "querybuilder/ui/QueryBuilderDialogViews.h"

#include "querybuilder/ui/AddObjectDialog.h"
#include "querybuilder/ui/ProcedureParamsDialog.h"

namespace velmar {

TacQueryBuilderDialogViews::TacQueryBuilderDialogViews(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* window)
    : builder_(builder), dialogs_(dialogs), window_(window) {}

TacQueryBuilderDialogViews::~TacQueryBuilderDialogViews() = default;

void TacQueryBuilderDialogViews::ShowAddObjectDialog() {
    if (!addObjectDialog_) addObjectDialog_ = std::make_unique<TacAddObjectDialog>(builder_, dialogs_, window_);
    addObjectDialog_->ShowModal();
}

std::unique_ptr<TacProcedureParams> TacQueryBuilderDialogViews::CreateProcedureParams() {
    return std::make_unique<TacProcedureParamsDialog>(window_);
}

} // namespace velmar

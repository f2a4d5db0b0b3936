#include "querybuilder/ui/QueryBuilderDialogViews.h"

#include "querybuilder/ui/ProcedureParamsDialog.h"

namespace velmar {

TacQueryBuilderDialogViews::TacQueryBuilderDialogViews(TacQueryBuilder& builder, QWidget* window)
    : builder_(builder), window_(window) {}

std::unique_ptr<TacProcedureParams> TacQueryBuilderDialogViews::CreateProcedureParams() {
    return std::make_unique<TacProcedureParamsDialog>(window_);
}

} // namespace velmar

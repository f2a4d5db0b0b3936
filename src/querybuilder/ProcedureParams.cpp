/*
 * Resets the dialog for one procedure, then runs it modally.
 */
#include "querybuilder/ProcedureParams.h"

namespace velmar {

TModalResult TacProcedureParams::Execute(const std::u16string& procName) {
    lProcName = procName + u"(";
    eParams.clear();
    return ShowModal();
}

} // namespace velmar

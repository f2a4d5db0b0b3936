#pragma once

#include "sql/QBPropertiesForm.h"

#include <string>

namespace velmar {

// The model of the "Edit Procedure Parameter Values" dialog: the argument text of a stored procedure being
// added to FROM, and the call text made from it. The view shows lProcName, eParams and lProcBracket on one
// line, passes the entry back and implements ShowModal.
class TacProcedureParams {
public:
    TacProcedureParams() = default;
    virtual ~TacProcedureParams() = default;
    TacProcedureParams(const TacProcedureParams&) = delete;
    TacProcedureParams& operator=(const TacProcedureParams&) = delete;

    std::u16string lProcName;
    std::u16string eParams;
    const std::u16string lProcBracket = u")";

    // Shows the dialog for the procedure named in SQL, with an empty entry.
    TModalResult Execute(const std::u16string& procName);
    // The procedure name, "(", the entered arguments and ")".
    std::u16string GetCallText() const { return lProcName + eParams + lProcBracket; }

protected:
    virtual TModalResult ShowModal() = 0;
};

} // namespace velmar

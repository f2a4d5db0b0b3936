#pragma once

#include "rtl/Exception.h"
#include "sql/QBPropertiesForm.h"

#include <functional>
#include <string>
#include <vector>

namespace velmar::test {

// The user's part in a properties dialog: enters what Enter says (nothing keeps the loaded controls) and
// presses OK; a refused OK is recorded and the user then cancels.
template <class Form>
class ScriptedForm : public Form {
public:
    std::function<void(Form&)> Enter;
    std::vector<std::string> Shown;

protected:
    TModalResult ShowModal() override {
        if (Enter) Enter(*this);
        try {
            this->ValidateOnCloseQuery(TModalResult::mrOk);
            return TModalResult::mrOk;
        } catch (const Exception& error) {
            Shown.push_back(error.Message());
            return TModalResult::mrCancel;
        }
    }
};

} // namespace velmar::test

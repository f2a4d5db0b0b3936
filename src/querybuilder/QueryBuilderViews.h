#pragma once

#include "querybuilder/ProcedureParams.h"

#include <memory>
#include <string>

namespace velmar {

class TControl;
class TacQueryBuilderControlOwner;

// What the views of a query builder do for its model: make the controls of a model object, and run the
// builder's posted work on a later turn of their event loop. Without views the model works alone and the
// posted work waits for TacQueryBuilder::ProcessPostedMessages.
class IacQueryBuilderViews {
public:
    virtual ~IacQueryBuilderViews() = default;
    // Control number index of the object; every index below the object's GetControlCount gets one.
    virtual std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int index) = 0;
    // The builder posted work; call its ProcessPostedMessages on a later turn.
    virtual void MessagesPosted() = 0;
    // The add-object dialog over the builder's metadata.
    virtual void ShowAddObjectDialog() {}
    // The procedure-parameter dialog; views that show none answer null, and the procedure is not added.
    virtual std::unique_ptr<TacProcedureParams> CreateProcedureParams() { return nullptr; }
    // A warning message box with one OK button.
    virtual void ShowWarning(const std::u16string& /*text*/) {}
    // A confirmation box with the buttons Yes and Cancel; true for Yes. Views that show none answer Cancel.
    virtual bool ConfirmYesCancel(const std::u16string& /*text*/) { return false; }
    // An input box showing value first; false when cancelled, else value holds the answer.
    virtual bool InputQuery(const std::u16string& /*caption*/, const std::u16string& /*prompt*/,
                            std::u16string& /*value*/) {
        return false;
    }
    // The client width of the builder's window; 0 when it has none.
    virtual int ClientWidth() { return 0; }
};

} // namespace velmar

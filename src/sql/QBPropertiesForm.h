#pragma once

namespace velmar {

class TacBaseSQLContext;
class TacQueryBuilderControlOwner;

// How a modal dialog was closed.
enum class TModalResult { mrNone, mrOk, mrCancel };

// The model of a builder object's properties dialog: load the object into the controls, let the user edit,
// validate before an OK close, write the controls back. A dialog derives its model from this class and its
// view shows it; neither owns the object or the context.
class TacQBPropertiesForm {
public:
    TacQBPropertiesForm() = default;
    virtual ~TacQBPropertiesForm() = default;
    TacQBPropertiesForm(const TacQBPropertiesForm&) = delete;
    TacQBPropertiesForm& operator=(const TacQBPropertiesForm&) = delete;

    // Loads, shows the dialog until it closes and saves when it closed with OK; true for OK. Cancel leaves
    // the object as it was.
    bool Execute(TacQueryBuilderControlOwner& editedObject, TacBaseSQLContext& context);
    // What the view asks before the dialog closes with the result: validation runs unless the user cancels,
    // and its error passes on, to be shown while the dialog stays open.
    void ValidateOnCloseQuery(TModalResult result);

    TacQueryBuilderControlOwner* EditedObject() const { return editedObject_; }
    TacBaseSQLContext* SQLContext() const { return sqlContext_; }

protected:
    virtual void LoadProperties() {}
    virtual void SaveProperties() {}
    // Raises to refuse an OK close.
    virtual void ValidateProperties() {}
    // Shows the dialog modally; the view asks ValidateOnCloseQuery before it closes and answers the result.
    virtual TModalResult ShowModal() = 0;

private:
    TacQueryBuilderControlOwner* editedObject_ = nullptr;
    TacBaseSQLContext* sqlContext_ = nullptr;
};

} // namespace velmar

#pragma once

#include "querybuilder/QueryBuilderViews.h"

class QWidget;

namespace velmar {

class TacAddObjectDialog;
class TacQueryBuilder;
class UserDialogs;

// The dialogs that the builder's Qt views show for the model: the procedure-parameter dialog and the
// add-object dialog. The views of the diagram, the grid and the trees derive from it.
class TacQueryBuilderDialogViews : public IacQueryBuilderViews {
public:
    // The dialogs show their errors through dialogs and stand over window.
    TacQueryBuilderDialogViews(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* window);
    ~TacQueryBuilderDialogViews() override;

    // Made on first use and kept, so that its page and filter stay chosen between openings.
    void ShowAddObjectDialog() override;
    TacAddObjectDialog* AddObjectDialog() const { return addObjectDialog_.get(); }
    std::unique_ptr<TacProcedureParams> CreateProcedureParams() override;
    void ShowWarning(const std::u16string& text) override;
    bool ConfirmYesCancel(const std::u16string& text) override;
    bool InputQuery(const std::u16string& caption, const std::u16string& prompt, std::u16string& value) override;
    // Frees the dialogs kept between openings.
    void CloseDialogs();

protected:
    TacQueryBuilder& Builder() const { return builder_; }
    QWidget* Window() const { return window_; }
    UserDialogs& Dialogs() const { return dialogs_; }

private:
    TacQueryBuilder& builder_;
    UserDialogs& dialogs_;
    QWidget* window_;
    std::unique_ptr<TacAddObjectDialog> addObjectDialog_;
};

} // namespace velmar

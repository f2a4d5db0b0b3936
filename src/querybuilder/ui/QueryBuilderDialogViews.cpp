/*
 * Carries the model's requests for dialogs, warnings and questions to the user. Text crosses from
 * the model's UTF-16 to the UTF-8 of the dialog service and back. The add-object dialog stays here
 * between openings, while a procedure-parameter dialog belongs to the caller who asked for it.
 */
#include "querybuilder/ui/QueryBuilderDialogViews.h"

#include "querybuilder/ui/AddObjectDialog.h"
#include "querybuilder/ui/ProcedureParamsDialog.h"
#include "rtl/Unicode.h"
#include "ui/UserDialogs.h"

namespace velmar {

TacQueryBuilderDialogViews::TacQueryBuilderDialogViews(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* window)
    : builder_(builder), dialogs_(dialogs), window_(window) {}

// Defined here because the unique_ptr member needs the full type of the add-object dialog to
// delete it.
TacQueryBuilderDialogViews::~TacQueryBuilderDialogViews() = default;

void TacQueryBuilderDialogViews::ShowAddObjectDialog() {
    if (!addObjectDialog_) addObjectDialog_ = std::make_unique<TacAddObjectDialog>(builder_, dialogs_, window_);
    addObjectDialog_->ShowModal();
}

std::unique_ptr<TacProcedureParams> TacQueryBuilderDialogViews::CreateProcedureParams() {
    return std::make_unique<TacProcedureParamsDialog>(window_);
}

void TacQueryBuilderDialogViews::ShowWarning(const std::u16string& text) {
    dialogs_.MessageBox(Utf16ToUtf8(text), "Warning", MessageIcon::Exclamation);
}

bool TacQueryBuilderDialogViews::ConfirmYesCancel(const std::u16string& text) {
    // Only Yes confirms; every other answer counts as a refusal.
    return dialogs_.MessageBox(Utf16ToUtf8(text), "Confirm", MessageIcon::Question, MessageButtons::YesNo,
                               MessageResult::No) == MessageResult::Yes;
}

bool TacQueryBuilderDialogViews::InputQuery(const std::u16string& caption, const std::u16string& prompt,
                                            std::u16string& value) {
    // The user edits a copy, so value keeps its old text when the input is cancelled.
    std::string answer = Utf16ToUtf8(value);
    if (!dialogs_.InputQuery(Utf16ToUtf8(caption), Utf16ToUtf8(prompt), answer)) return false;
    value = Utf8ToUtf16(answer);
    return true;
}

// The next ShowAddObjectDialog builds a new dialog.
void TacQueryBuilderDialogViews::CloseDialogs() { addObjectDialog_.reset(); }

} // namespace velmar

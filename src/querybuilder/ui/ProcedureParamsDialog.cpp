/*
 * Asks for a procedure's arguments on one line between its name and the closing bracket. ShowModal
 * loads the widgets from the inherited model fields and runs the dialog; done writes the entered
 * text back when the dialog is accepted.
 */
#include "querybuilder/ui/ProcedureParamsDialog.h"

#include "ui/DialogHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmar {

namespace {

// The name and the bracket are bold so that they stand apart from the arguments typed between
// them.
QLabel* BoldLabel(const char* name, const QString& text = {}) {
    auto* label = Named<QLabel>(name, text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TacProcedureParamsDialog::TacProcedureParamsDialog(QWidget* parent)
    : QDialog(parent), localizer_(*this, u"TacProcedureParams") {
    setWindowTitle("Edit Procedure Parameter Values");

    lProcName_ = BoldLabel("lProcName");
    eParams_ = Named<QLineEdit>("eParams");
    eParams_->setMinimumWidth(209);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(4);
    entry->addWidget(lProcName_);
    // The stretch gives spare width to the entry, while the labels keep their own size.
    entry->addWidget(eParams_, 1);
    entry->addWidget(BoldLabel("lProcBracket", QString::fromStdU16String(lProcBracket)));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Named<QLabel>("lPrompt", "Edit parameter values for selected procedure:"));
    layout->addLayout(entry);
    layout->addWidget(OkCancelButtons(*this));

    for (const char* path : {"Caption", "lPrompt.Caption", "bOk.Caption", "bCancel.Caption"})
        localizer_.Properties().Add(path);
    localizer_.Loaded();
}

TModalResult TacProcedureParamsDialog::ShowModal() {
    lProcName_->setText(QString::fromStdU16String(lProcName));
    eParams_->setText(QString::fromStdU16String(eParams));
    eParams_->setFocus();
    // The name's length differs from call to call, so the size is fitted again after the text is
    // set.
    adjustSize();
    return exec() == QDialog::Accepted ? TModalResult::mrOk : TModalResult::mrCancel;
}

// Both accepting and rejecting a QDialog end here, so the text is taken in one place. It is stored
// before the base call ends the dialog, and a cancelled dialog leaves the model's arguments as
// they were.
void TacProcedureParamsDialog::done(int result) {
    if (result == QDialog::Accepted) eParams = eParams_->text().toStdU16String();
    QDialog::done(result);
}

} // namespace velmar

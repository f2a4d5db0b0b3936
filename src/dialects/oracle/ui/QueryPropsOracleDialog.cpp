/*
 * Puts the select-type choice on screen and ties the dialog to the form registry. ShowModel
 * carries SelectType to the radio buttons and ReadControls carries it back. Registration stores
 * the dialogs object in a file-wide pointer, because the registry's factory function gets only the
 * edited object.
 */
#include "dialects/oracle/ui/QueryPropsOracleDialog.h"

#include "dialects/oracle/OracleSyntaxProvider.h"
#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmar::oracle {

namespace {

UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsOracleDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsOracleDialog::TacQueryPropsOracleDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, std::u16string(kQueryPropsOracleForm), parent),
      rbUnique_(Named<QRadioButton>("rbUnique", "UNIQUE")) {
    setWindowTitle("Query Properties");
    auto* gbSelectType = selectType_.pSelectType->findChild<QGroupBox*>("gbSelectType");
    gbSelectType->setTitle("SELECT");
    // The layout makes the group box the button's parent, and Qt lets only one radio button of a
    // parent be checked.
    gbSelectType->layout()->addWidget(rbUnique_);

    QDialogButtonBox* pButtons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectType_.pSelectType);
    layout->addWidget(pButtons);

    // The other captions are SQL words and stay as they are.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"}) {
        Localizer().Properties().Add(path);
    }
    Localizer().Loaded();
}

void TacQueryPropsOracleDialog::ShowModel() {
    // The cast passes 0, 1 or 2 for none, DISTINCT and ALL; UNIQUE would be 3, which belongs to
    // the button added here.
    if (SelectType == TSelectType::rbUnique)
        rbUnique_->setChecked(true);
    else
        selectType_.SetChoice(static_cast<int>(SelectType));
    // Only the group box and the buttons show.
    adjustSize();
}

void TacQueryPropsOracleDialog::ReadControls() {
    SelectType = rbUnique_->isChecked() ? TSelectType::rbUnique : static_cast<TSelectType>(selectType_.Choice());
}

void RegisterQueryPropsOracleDialog(UserDialogs& dialogs) {
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsOracleForm, &TacQueryPropsOracleForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsOracleDialog() {
    // The factory goes first, as MakeDialog dereferences the pointer cleared next.
    TacPropertiesFormRegistry::Unregister(kQueryPropsOracleForm);
    registeredDialogs = nullptr;
}

} // namespace velmar::oracle

/*
 * Puts the SQLite query-properties model on screen as a select-type box, a limit and offset row
 * and the OK and Cancel buttons. ShowModel copies the model into the controls and ReadControls
 * copies them back, while the two click handlers keep the flags and the enabled fields in step
 * with the check boxes.
 */
#include "dialects/sqlite/ui/QueryPropsSQLiteDialog.h"

#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmar {

namespace {

// MakeDialog is a plain function and can capture nothing, so it finds the dialogs object here; it
// has to be set before the form is registered.
UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsSQLiteDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsSQLiteDialog::TacQueryPropsSQLiteDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, u"TacQueryPropsSQLiteForm", parent) {
    setWindowTitle("Query Properties");

    QDialogButtonBox* pButtons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectType_.pSelectType);
    layout->addWidget(limitOffset_.pTop);
    layout->addWidget(pButtons);

    connect(limitOffset_.cbLimit, &QCheckBox::toggled, this, GuardedSlot([this] { cbLimitClick(); }));
    connect(limitOffset_.cbOffset, &QCheckBox::toggled, this, GuardedSlot([this] { cbOffsetClick(); }));

    // The other captions are SQL words and stay as they are.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"}) {
        Localizer().Properties().Add(path);
    }
    Localizer().Loaded();
}

void TacQueryPropsSQLiteDialog::cbLimitClick() {
    cbLimit = limitOffset_.cbLimit->isChecked();
    limitOffset_.eLimit->setEnabled(eLimitEnabled());
    limitOffset_.cbOffset->setEnabled(cbOffsetEnabled());
    // Runs the offset handler too, so that one call refreshes the whole row; ShowModel counts on
    // this.
    cbOffsetClick();
}

void TacQueryPropsSQLiteDialog::cbOffsetClick() {
    cbOffset = limitOffset_.cbOffset->isChecked();
    limitOffset_.eOffset->setEnabled(eOffsetEnabled());
}

void TacQueryPropsSQLiteDialog::ShowModel() {
    // The enum's value serves as the choice number here and in ReadControls, so the box and
    // TSelectType must keep the same order.
    selectType_.SetChoice(static_cast<int>(SelectType));
    limitOffset_.Show(cbLimit, eLimit, cbOffset, eOffset);
    // A check box that already has the model's state emits no toggled signal, so the enabled
    // states are refreshed by hand.
    cbLimitClick();
}

void TacQueryPropsSQLiteDialog::ReadControls() {
    SelectType = static_cast<TSelectType>(selectType_.Choice());
    limitOffset_.Read(cbLimit, eLimit, cbOffset, eOffset);
}

void RegisterQueryPropsSQLiteDialog(UserDialogs& dialogs) {
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsSQLiteForm, &TacQueryPropsSQLiteForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsSQLiteDialog() {
    TacPropertiesFormRegistry::Unregister(kQueryPropsSQLiteForm);
    // Cleared only after the form is unregistered, since MakeDialog dereferences the pointer.
    registeredDialogs = nullptr;
}

} // namespace velmar

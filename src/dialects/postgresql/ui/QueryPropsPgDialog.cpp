/*
 * Shows the PostgreSQL query-properties model in Qt controls and reads the user's entries back
 * into it. The constructor builds the controls and connects the three tick boxes; ShowModel copies
 * the model to the controls and ReadControls copies them back. A click handler updates its model
 * flag at once, because the enabled state of the dependent controls is computed from the model.
 * The file also registers a factory, which reads the dialogs pointer that registration stores.
 */
#include "dialects/postgresql/ui/QueryPropsPgDialog.h"

#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velmar {

namespace {

// The factory is a plain function and cannot carry this pointer itself. It is set from
// registration until unregistration, and MakeDialog dereferences it without a check.
UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsPgDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsPgDialog::TacQueryPropsPgDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, u"TacQueryPropsPgForm", parent) {
    setWindowTitle("Query Properties");

    // The outer widget holds the whole INTO group, so ShowModel can hide everything in it with one
    // call.
    pInto_ = Named<QWidget>("pInto");
    auto* gbIntoClause = Named<QGroupBox>("gbIntoClause");
    (new QVBoxLayout(pInto_))->addWidget(gbIntoClause);
    auto* intoLayout = new QHBoxLayout(gbIntoClause);
    checkIntoClause_ = Named<QCheckBox>("checkIntoClause", "INTO");
    checkTemporary_ = Named<QCheckBox>("checkTemporary", "TEMPORARY");
    lblTable_ = Named<QLabel>("lblTable", "TABLE");
    editTableName_ = Named<QLineEdit>("editTableName");
    for (QWidget* control :
         std::initializer_list<QWidget*>{checkIntoClause_, checkTemporary_, lblTable_, editTableName_})
        intoLayout->addWidget(control);

    QDialogButtonBox* pButtons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectType_.pSelectType);
    layout->addWidget(limitOffset_.pTop);
    layout->addWidget(pInto_);
    layout->addWidget(pButtons);

    // toggled also fires when code changes a tick, so these handlers run during ShowModel as well
    // as on user clicks.
    connect(limitOffset_.cbLimit, &QCheckBox::toggled, this, GuardedSlot([this] { cbLimitClick(); }));
    connect(limitOffset_.cbOffset, &QCheckBox::toggled, this, GuardedSlot([this] { cbOffsetClick(); }));
    connect(checkIntoClause_, &QCheckBox::toggled, this, GuardedSlot([this] { checkIntoClauseClick(); }));

    // The other captions are SQL words and stay as they are.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"}) {
        Localizer().Properties().Add(path);
    }
    Localizer().Loaded();
}

// The flag must be copied first, since eLimitEnabled answers from cbLimit and would otherwise give
// the state before the click.
void TacQueryPropsPgDialog::cbLimitClick() {
    cbLimit = limitOffset_.cbLimit->isChecked();
    limitOffset_.eLimit->setEnabled(eLimitEnabled());
}

void TacQueryPropsPgDialog::cbOffsetClick() {
    cbOffset = limitOffset_.cbOffset->isChecked();
    limitOffset_.eOffset->setEnabled(eOffsetEnabled());
}

// The tick box itself stays enabled, so that the user can turn INTO on again.
void TacQueryPropsPgDialog::checkIntoClauseClick() {
    checkIntoClause = checkIntoClause_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{checkTemporary_, lblTable_, editTableName_})
        control->setEnabled(IntoControlsEnabled());
}

void TacQueryPropsPgDialog::ShowModel() {
    // The box's choice numbers are the values of TSelectType, here and in ReadControls; reordering
    // one side alone would select the wrong mode.
    selectType_.SetChoice(static_cast<int>(SelectType));
    limitOffset_.Show(cbLimit, eLimit, cbOffset, eOffset);
    pInto_->setVisible(pIntoVisible);
    checkIntoClause_->setChecked(checkIntoClause);
    checkTemporary_->setChecked(checkTemporary);
    editTableName_->setText(QString::fromStdU16String(editTableName));
    // setChecked emits toggled only when the tick changes. A box that is already unticked and gets
    // false emits nothing, so the handlers are called here to set the enabled states in that case
    // too.
    cbLimitClick();
    cbOffsetClick();
    checkIntoClauseClick();
    // Comes after the INTO panel is shown or hidden, so that the size fits what is visible.
    adjustSize();
}

void TacQueryPropsPgDialog::ReadControls() {
    SelectType = static_cast<TSelectType>(selectType_.Choice());
    limitOffset_.Read(cbLimit, eLimit, cbOffset, eOffset);
    checkIntoClause = checkIntoClause_->isChecked();
    checkTemporary = checkTemporary_->isChecked();
    editTableName = editTableName_->text().toStdU16String();
}

void RegisterQueryPropsPgDialog(UserDialogs& dialogs) {
    // Stored before the factory is registered, so that a dialog made through the registry finds it
    // set.
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsPgForm, &TacQueryPropsPgForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsPgDialog() {
    // The reverse order of registration: the factory is withdrawn before its pointer is cleared.
    TacPropertiesFormRegistry::Unregister(kQueryPropsPgForm);
    registeredDialogs = nullptr;
}

} // namespace velmar

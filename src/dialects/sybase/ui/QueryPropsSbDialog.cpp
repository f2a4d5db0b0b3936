/*
 * Shows and edits a query's select mode and FETCH options. The constructor builds the controls,
 * ShowModel copies the inherited model fields into them, and ReadControls copies them back. In
 * between, toggling a FETCH control runs rbTopClick, which updates the model's choices and the
 * enabled entries. A registered factory builds the dialog through a file-wide pointer, so it may
 * run only between registration and unregistration.
 */
#include "dialects/sybase/ui/QueryPropsSbDialog.h"

#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmar::sybase {

namespace {

// The factory's signature carries no UserDialogs, so MakeDialog takes it from here and
// dereferences it without a null test.
UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsSbDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsSbDialog::TacQueryPropsSbDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, std::u16string(kQueryPropsSbForm), parent) {
    setWindowTitle("Query Properties");
    selectType_.pSelectType->findChild<QGroupBox*>("gbSelectType")->setTitle("SELECT");

    rbAllRecords_ = Named<QRadioButton>("rbAllRecords", "All records");
    rbFirst_ = Named<QRadioButton>("rbFirst", "FIRST Record");
    rbTop_ = Named<QRadioButton>("rbTop", "TOP");
    eTop_ = Named<QLineEdit>("eTop", "0");
    cbStartingAt_ = Named<QCheckBox>("cbStartingAt", "STARTING AT");
    eStartingAt_ = Named<QLineEdit>("eStartingAt", "0");

    auto* pTop = Named<QWidget>("pTop");
    auto* fetch = Named<QGroupBox>("GroupBox1", "FETCH");
    (new QVBoxLayout(pTop))->addWidget(fetch);
    auto* grid = new QGridLayout(fetch);
    grid->addWidget(rbAllRecords_, 0, 0, 1, 4);
    grid->addWidget(rbFirst_, 1, 0, 1, 4);
    grid->addWidget(rbTop_, 2, 0);
    grid->addWidget(eTop_, 2, 1);
    grid->addWidget(cbStartingAt_, 2, 2);
    grid->addWidget(eStartingAt_, 2, 3);
    grid->setColumnStretch(4, 1);

    QDialogButtonBox* pButtons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectType_.pSelectType);
    layout->addWidget(pTop);
    layout->addStretch();
    layout->addWidget(pButtons);

    // Moving from one choice to another toggles two buttons, so the slot runs twice; it recomputes
    // everything from the controls, and a repeat gives the same result.
    for (QRadioButton* choice : {rbAllRecords_, rbFirst_, rbTop_})
        connect(choice, &QRadioButton::toggled, this, GuardedSlot([this] { rbTopClick(); }));
    connect(cbStartingAt_, &QCheckBox::toggled, this, GuardedSlot([this] { rbTopClick(); }));

    // The other captions are SQL words and stay as they are.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"}) {
        Localizer().Properties().Add(path);
    }
    Localizer().Loaded();
}

void TacQueryPropsSbDialog::rbTopClick() {
    // With no button ticked the choice falls through to rbAllRecords.
    Fetch = rbTop_->isChecked() ? rbTop : rbFirst_->isChecked() ? rbFirst : rbAllRecords;
    cbStartingAt = cbStartingAt_->isChecked();
    eTop_->setEnabled(eTopEnabled());
    cbStartingAt_->setEnabled(cbStartingAtEnabled());
    eStartingAt_->setEnabled(eStartingAtEnabled());
}

void TacQueryPropsSbDialog::ShowModel() {
    // Each tick runs rbTopClick, which reads the controls into the model: the model's values are taken first.
    const TFetch fetch = Fetch;
    // If the model holds true and the box is unticked, ticking a fetch choice below sets
    // cbStartingAt to false; this copy still ticks the box.
    const bool startingAt = cbStartingAt;
    selectType_.SetChoice(static_cast<int>(SelectType));
    // Indexed by Fetch, so the order must match the TFetch values.
    QRadioButton* choices[] = {rbAllRecords_, rbFirst_, rbTop_};
    choices[fetch]->setChecked(true);
    eTop_->setText(QString::fromStdU16String(eTop));
    cbStartingAt_->setChecked(startingAt);
    eStartingAt_->setText(QString::fromStdU16String(eStartingAt));
    // Qt emits toggled only on a real change, so controls that already hold these values would not
    // refresh the enabled states.
    rbTopClick();
    adjustSize();
}

void TacQueryPropsSbDialog::ReadControls() {
    SelectType = static_cast<TSelectType>(selectType_.Choice());
    Fetch = rbTop_->isChecked() ? rbTop : rbFirst_->isChecked() ? rbFirst : rbAllRecords;
    // The text is taken as typed, even from a disabled entry, and is not checked here.
    eTop = eTop_->text().toStdU16String();
    cbStartingAt = cbStartingAt_->isChecked();
    eStartingAt = eStartingAt_->text().toStdU16String();
}

void RegisterQueryPropsSbDialog(UserDialogs& dialogs) {
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsSbForm, &TacQueryPropsSbForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsSbDialog() {
    // The factory is withdrawn before the pointer it dereferences is cleared.
    TacPropertiesFormRegistry::Unregister(kQueryPropsSbForm);
    registeredDialogs = nullptr;
}

} // namespace velmar::sybase

/*
 * Shows the Access query properties in a Qt dialog and reads the user's entries back. The
 * constructor stacks the panels and connects the tick boxes, ShowModel fills the controls from the
 * inherited model fields, and ReadControls copies them back. The tick handlers update the model at
 * once, because the enabled state of the edits is worked out from it. Registration stores the
 * UserDialogs pointer that the factory needs for each dialog it makes.
 */
#include "dialects/access/ui/QueryPropsAccessDialog.h"

#include "dialects/access/AccessSyntaxProvider.h"
#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace velmar::access {

namespace {

// The factory's signature has no room for the UserDialogs, so they are kept here; null while the
// dialog is not registered.
UserDialogs* registeredDialogs = nullptr;

// Dereferences registeredDialogs, so it may run only between registration and unregistration.
std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsAccessDialog>(*registeredDialogs);
}

// The design heights of the panels, top to bottom.
constexpr int kSelectTypeHeight = 124;
constexpr int kTopHeight = 52;
constexpr int kIntoHeight = 52;
constexpr int kButtonsHeight = 34;

} // namespace

TacQueryPropsAccessDialog::TacQueryPropsAccessDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, std::u16string(kQueryPropsAccessForm), parent),
      rbDistinctRow_(Named<QRadioButton>("rbDistinctRow", "DISTINCTROW")) {
    setWindowTitle("Query Properties");
    // The shared select-type panel is searched by object name, and its group box must have a
    // QBoxLayout for the insertion by index below.
    auto* gbSelectType = selectType_.pSelectType->findChild<QGroupBox*>("gbSelectType");
    gbSelectType->setTitle("SELECT");
    // DISTINCTROW stands between DISTINCT and ALL.
    static_cast<QBoxLayout*>(gbSelectType->layout())->insertWidget(2, rbDistinctRow_);

    cbTop_ = Named<QCheckBox>("cbTop", "TOP");
    eTop_ = Named<QLineEdit>("eTop", "0");
    cbTopPercent_ = Named<QCheckBox>("cbTopPercent", "PERCENT");
    QWidget* pTop = RowPanel("pTop", "Bevel1", {cbTop_, eTop_, cbTopPercent_});

    cbInto_ = Named<QCheckBox>("cbInto", "INTO");
    eInto_ = Named<QLineEdit>("eInto");
    pInto_ = RowPanel("pInto", "Bevel2", {cbInto_, eInto_});
    static_cast<QBoxLayout*>(pInto_->findChild<QGroupBox*>("Bevel2")->layout())->setStretchFactor(eInto_, 1);

    QDialogButtonBox* pButtons = OkCancelButtons(*this);

    selectType_.pSelectType->setFixedHeight(kSelectTypeHeight);
    pTop->setFixedHeight(kTopHeight);
    pInto_->setFixedHeight(kIntoHeight);
    pButtons->setFixedHeight(kButtonsHeight);
    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing the client height is the plain sum of the panels: 124 + 52 + 52 +
    // 34 = 262. A margin added here would change that total.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* panel : {selectType_.pSelectType, pTop, pInto_, static_cast<QWidget*>(pButtons)})
        layout->addWidget(panel);

    connect(cbTop_, &QCheckBox::toggled, this, GuardedSlot([this] { cbTopClick(); }));
    connect(cbInto_, &QCheckBox::toggled, this, GuardedSlot([this] { cbIntoClick(); }));

    // The other captions are SQL words and stay as they are.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"}) {
        Localizer().Properties().Add(path);
    }
    Localizer().Loaded();
    cbTop_->setFocus();
}

// The model field is set first, since TopControlsEnabled reads it and not the check box.
void TacQueryPropsAccessDialog::cbTopClick() {
    cbTop = cbTop_->isChecked();
    eTop_->setEnabled(TopControlsEnabled());
    cbTopPercent_->setEnabled(TopControlsEnabled());
}

void TacQueryPropsAccessDialog::cbIntoClick() {
    cbInto = cbInto_->isChecked();
    eInto_->setEnabled(eIntoEnabled());
}

// SetChoice counts only the shared buttons, 0 for none, 1 for DISTINCT and 2 for ALL, although
// DISTINCTROW now stands between the last two on screen.
void TacQueryPropsAccessDialog::ShowModel() {
    if (SelectType == TSelectType::rbDistinctRow)
        rbDistinctRow_->setChecked(true);
    else
        selectType_.SetChoice(SelectType == TSelectType::rbDistinct ? 1 : SelectType == TSelectType::rbAll ? 2 : 0);
    cbTop_->setChecked(cbTop);
    eTop_->setText(QString::fromStdU16String(eTop));
    cbTopPercent_->setChecked(cbTopPercent);
    pInto_->setVisible(pIntoVisible);
    cbInto_->setChecked(cbInto);
    eInto_->setText(QString::fromStdU16String(eInto));
    // Qt emits toggled only when a box changes its state, so a box that was already unticked would
    // leave its edits enabled. The direct calls set them in either case.
    cbTopClick();
    cbIntoClick();
    adjustSize();
}

// DISTINCTROW is tested before Choice is used, because Choice has no number for it and an unknown
// number ends as rbNone.
void TacQueryPropsAccessDialog::ReadControls() {
    const int choice = selectType_.Choice();
    SelectType = rbDistinctRow_->isChecked() ? TSelectType::rbDistinctRow
                 : choice == 1               ? TSelectType::rbDistinct
                 : choice == 2               ? TSelectType::rbAll
                                             : TSelectType::rbNone;
    cbTop = cbTop_->isChecked();
    eTop = eTop_->text().toStdU16String();
    cbTopPercent = cbTopPercent_->isChecked();
    cbInto = cbInto_->isChecked();
    eInto = eInto_->text().toStdU16String();
}

void RegisterQueryPropsAccessDialog(UserDialogs& dialogs) {
    // Set before the factory is registered, so that a dialog asked for from then on finds it;
    // unregistering goes the other way round.
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsAccessForm, &TacQueryPropsAccessForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsAccessDialog() {
    TacPropertiesFormRegistry::Unregister(kQueryPropsAccessForm);
    registeredDialogs = nullptr;
}

} // namespace velmar::access

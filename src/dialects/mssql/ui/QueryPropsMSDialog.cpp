/*
 * Builds the Qt controls for the SQL Server query properties and copies values between them and
 * the model fields the dialog inherits. ShowModel fills the controls from the fields and
 * ReadControls does the reverse, while the two click handlers keep the dependent controls enabled
 * or disabled during editing. The registration functions at the end tie the dialog to its form
 * name, with one file-level pointer handing the message service to the factory.
 */
#include "dialects/mssql/ui/QueryPropsMSDialog.h"

#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <initializer_list>

namespace velmar::mssql {

namespace {

// MakeDialog is registered as a plain function and can capture nothing, so it takes the service
// from here and dereferences it unchecked.
UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsMSDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsMSDialog::TacQueryPropsMSDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, std::u16string(kQueryPropsMSForm), parent) {
    setWindowTitle("Query Properties");
    selectType_.pSelectType->findChild<QGroupBox*>("gbSelectType")->setTitle("SELECT");

    cbTop_ = Named<QCheckBox>("cbTop", "TOP");
    eTop_ = Named<QLineEdit>("eTop", "0");
    cbTopPercent_ = Named<QCheckBox>("cbTopPercent", "PERCENT");
    cbTopWithTies_ = Named<QCheckBox>("cbTopWithTies", "WITH TIES");
    QWidget* pTop = RowPanel("pTop", "Bevel1", {cbTop_, eTop_, cbTopPercent_, cbTopWithTies_});

    cbInto_ = Named<QCheckBox>("cbInto", "INTO");
    eInto_ = Named<QLineEdit>("eInto");
    pInto_ = RowPanel("pInto", "Bevel3", {cbInto_, eInto_});

    cbGroupByAll_ = Named<QCheckBox>("cbGroupByAll", "ALL");
    cbGroupByWith_ = Named<QComboBox>("cbGroupByWith");
    // The items follow the order of TGroupByWith, because ShowModel and ReadControls exchange the
    // bare index: 1 is gwCube, 2 is gwRollup.
    cbGroupByWith_->addItems({"(none)", "WITH CUBE", "WITH ROLLUP"});
    QWidget* pGroupBy =
        RowPanel("pGrpoupBy", "Bevel2", {Named<QLabel>("lGroupBy", "GROUP BY"), cbGroupByAll_, cbGroupByWith_});

    QDialogButtonBox* pButtons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* panel : {selectType_.pSelectType, pTop, pInto_, pGroupBy}) layout->addWidget(panel);
    layout->addStretch();
    layout->addWidget(pButtons);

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

void TacQueryPropsMSDialog::cbTopClick() {
    // The field is updated first, since TopControlsEnabled answers from it.
    cbTop = cbTop_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{eTop_, cbTopPercent_, cbTopWithTies_})
        control->setEnabled(TopControlsEnabled());
}

void TacQueryPropsMSDialog::cbIntoClick() {
    cbInto = cbInto_->isChecked();
    eInto_->setEnabled(eIntoEnabled());
}

void TacQueryPropsMSDialog::ShowModel() {
    selectType_.SetChoice(static_cast<int>(SelectType));
    cbTop_->setChecked(cbTop);
    eTop_->setText(QString::fromStdU16String(eTop));
    cbTopPercent_->setChecked(cbTopPercent);
    cbTopWithTies_->setChecked(cbTopWithTies);
    pInto_->setVisible(pIntoVisible);
    cbInto_->setChecked(cbInto);
    eInto_->setText(QString::fromStdU16String(eInto));
    cbGroupByAll_->setChecked(cbGroupByAll);
    cbGroupByWith_->setCurrentIndex(cbGroupByWith);
    // setChecked emits toggled only on a change: a new box that stays unticked sends nothing, and
    // its dependent controls would remain enabled without these direct calls.
    cbTopClick();
    cbIntoClick();
    // Comes last, so that the size fits the panels left after INTO is shown or hidden.
    adjustSize();
}

void TacQueryPropsMSDialog::ReadControls() {
    SelectType = static_cast<TSelectType>(selectType_.Choice());
    cbTop = cbTop_->isChecked();
    eTop = eTop_->text().toStdU16String();
    cbTopPercent = cbTopPercent_->isChecked();
    cbTopWithTies = cbTopWithTies_->isChecked();
    cbInto = cbInto_->isChecked();
    eInto = eInto_->text().toStdU16String();
    cbGroupByAll = cbGroupByAll_->isChecked();
    cbGroupByWith = cbGroupByWith_->currentIndex();
}

void RegisterQueryPropsMSDialog(UserDialogs& dialogs) {
    // Set before the registration, so that the factory cannot run while the pointer is null.
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsMSForm, &TacQueryPropsMSForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsMSDialog() {
    // The reverse order of registering: the factory is withdrawn before its pointer is cleared.
    TacPropertiesFormRegistry::Unregister(kQueryPropsMSForm);
    registeredDialogs = nullptr;
}

} // namespace velmar::mssql

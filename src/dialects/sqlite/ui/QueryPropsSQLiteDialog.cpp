#include "dialects/sqlite/ui/QueryPropsSQLiteDialog.h"

#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace velmar {

namespace {

UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsSQLiteDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsSQLiteDialog::TacQueryPropsSQLiteDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, u"TacQueryPropsSQLiteForm", parent) {
    setWindowTitle("Query Properties");

    auto* pSelectType = Named<QWidget>("pSelectType");
    auto* gbSelectType = Named<QGroupBox>("gbSelectType", "SELECT Type");
    (new QVBoxLayout(pSelectType))->addWidget(gbSelectType);
    auto* selectLayout = new QVBoxLayout(gbSelectType);
    rbNone_ = Named<QRadioButton>("rbNone", "Default");
    rbDistinct_ = Named<QRadioButton>("rbDistinct", "DISTINCT");
    rbAll_ = Named<QRadioButton>("rbAll", "ALL");
    for (QRadioButton* button : {rbNone_, rbDistinct_, rbAll_}) selectLayout->addWidget(button);

    auto* pTop = Named<QWidget>("pTop");
    auto* gbTop = new QGroupBox;
    (new QVBoxLayout(pTop))->addWidget(gbTop);
    auto* topLayout = new QHBoxLayout(gbTop);
    cbLimit_ = Named<QCheckBox>("cbLimit", "LIMIT");
    eLimit_ = Named<QLineEdit>("eLimit", "0");
    cbOffset_ = Named<QCheckBox>("cbOffset", "OFFSET");
    eOffset_ = Named<QLineEdit>("eOffset", "0");
    topLayout->addWidget(cbLimit_);
    topLayout->addWidget(eLimit_);
    topLayout->addWidget(cbOffset_);
    topLayout->addWidget(eOffset_);

    QDialogButtonBox* pButtons = OkCancelButtons(*this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pSelectType);
    layout->addWidget(pTop);
    layout->addWidget(pButtons);

    connect(cbLimit_, &QCheckBox::toggled, this, [this] { cbLimitClick(); });
    connect(cbOffset_, &QCheckBox::toggled, this, [this] { cbOffsetClick(); });

    // The other captions are SQL words and stay as they are.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"}) {
        Localizer().Properties().Add(path);
    }
    Localizer().Loaded();
}

void TacQueryPropsSQLiteDialog::cbLimitClick() {
    cbLimit = cbLimit_->isChecked();
    eLimit_->setEnabled(eLimitEnabled());
    cbOffset_->setEnabled(cbOffsetEnabled());
    cbOffsetClick();
}

void TacQueryPropsSQLiteDialog::cbOffsetClick() {
    cbOffset = cbOffset_->isChecked();
    eOffset_->setEnabled(eOffsetEnabled());
}

void TacQueryPropsSQLiteDialog::ShowModel() {
    QRadioButton* mode = SelectType == TSelectType::rbDistinct ? rbDistinct_
                         : SelectType == TSelectType::rbAll    ? rbAll_
                                                               : rbNone_;
    mode->setChecked(true);
    eLimit_->setText(QString::fromStdString(eLimit));
    eOffset_->setText(QString::fromStdString(eOffset));
    {
        // Each tick would otherwise pass the other box's old state to the model.
        const QSignalBlocker limitBlocker(cbLimit_);
        const QSignalBlocker offsetBlocker(cbOffset_);
        cbLimit_->setChecked(cbLimit);
        cbOffset_->setChecked(cbOffset);
    }
    cbLimitClick();
}

void TacQueryPropsSQLiteDialog::ReadControls() {
    SelectType = rbDistinct_->isChecked() ? TSelectType::rbDistinct
                 : rbAll_->isChecked()    ? TSelectType::rbAll
                                          : TSelectType::rbNone;
    cbLimit = cbLimit_->isChecked();
    eLimit = eLimit_->text().toStdString();
    cbOffset = cbOffset_->isChecked();
    eOffset = eOffset_->text().toStdString();
}

void RegisterQueryPropsSQLiteDialog(UserDialogs& dialogs) {
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsSQLiteForm, &TacQueryPropsSQLiteForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsSQLiteDialog() {
    TacPropertiesFormRegistry::Unregister(kQueryPropsSQLiteForm);
    registeredDialogs = nullptr;
}

} // namespace velmar

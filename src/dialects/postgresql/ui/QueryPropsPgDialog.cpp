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
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmar {

namespace {

UserDialogs* registeredDialogs = nullptr;

std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsPgDialog>(*registeredDialogs);
}

} // namespace

TacQueryPropsPgDialog::TacQueryPropsPgDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, u"TacQueryPropsPgForm", parent) {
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
    for (QWidget* control : std::initializer_list<QWidget*>{cbLimit_, eLimit_, cbOffset_, eOffset_})
        topLayout->addWidget(control);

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
    layout->addWidget(pSelectType);
    layout->addWidget(pTop);
    layout->addWidget(pInto_);
    layout->addWidget(pButtons);

    connect(cbLimit_, &QCheckBox::toggled, this, [this] { cbLimitClick(); });
    connect(cbOffset_, &QCheckBox::toggled, this, [this] { cbOffsetClick(); });
    connect(checkIntoClause_, &QCheckBox::toggled, this, [this] { checkIntoClauseClick(); });

    // The other captions are SQL words and stay as they are.
    for (const char* path :
         {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption", "pSelectType.gbSelectType.rbNone.Caption"}) {
        Localizer().Properties().Add(path);
    }
    Localizer().Loaded();
}

void TacQueryPropsPgDialog::cbLimitClick() {
    cbLimit = cbLimit_->isChecked();
    eLimit_->setEnabled(eLimitEnabled());
}

void TacQueryPropsPgDialog::cbOffsetClick() {
    cbOffset = cbOffset_->isChecked();
    eOffset_->setEnabled(eOffsetEnabled());
}

void TacQueryPropsPgDialog::checkIntoClauseClick() {
    checkIntoClause = checkIntoClause_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{checkTemporary_, lblTable_, editTableName_})
        control->setEnabled(IntoControlsEnabled());
}

void TacQueryPropsPgDialog::ShowModel() {
    QRadioButton* mode = SelectType == TSelectType::rbDistinct ? rbDistinct_
                         : SelectType == TSelectType::rbAll    ? rbAll_
                                                               : rbNone_;
    mode->setChecked(true);
    cbLimit_->setChecked(cbLimit);
    eLimit_->setText(QString::fromStdString(eLimit));
    cbOffset_->setChecked(cbOffset);
    eOffset_->setText(QString::fromStdString(eOffset));
    pInto_->setVisible(pIntoVisible);
    checkIntoClause_->setChecked(checkIntoClause);
    checkTemporary_->setChecked(checkTemporary);
    editTableName_->setText(QString::fromStdU16String(editTableName));
    cbLimitClick();
    cbOffsetClick();
    checkIntoClauseClick();
    adjustSize();
}

void TacQueryPropsPgDialog::ReadControls() {
    SelectType = rbDistinct_->isChecked() ? TSelectType::rbDistinct
                 : rbAll_->isChecked()    ? TSelectType::rbAll
                                          : TSelectType::rbNone;
    cbLimit = cbLimit_->isChecked();
    eLimit = eLimit_->text().toStdString();
    cbOffset = cbOffset_->isChecked();
    eOffset = eOffset_->text().toStdString();
    checkIntoClause = checkIntoClause_->isChecked();
    checkTemporary = checkTemporary_->isChecked();
    editTableName = editTableName_->text().toStdU16String();
}

void RegisterQueryPropsPgDialog(UserDialogs& dialogs) {
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsPgForm, &TacQueryPropsPgForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsPgDialog() {
    TacPropertiesFormRegistry::Unregister(kQueryPropsPgForm);
    registeredDialogs = nullptr;
}

} // namespace velmar

/*
 * Builds the controls of the MySQL query-properties dialog, ties them to the fields of the form it
 * derives from and registers a factory for it. Check and Edit record each control beside a pointer
 * to its field; ShowModel copies fields to controls and ReadControls copies them back through the
 * same two lists, while the radio buttons are mapped by hand. A toggled check box or radio button
 * runs ControlClick, which reads the controls first and then sets what is enabled from the model's
 * answers.
 */
#include "dialects/mysql/ui/QueryPropsMYDialog.h"

#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "sql/PropertiesFormRegistry.h"
#include "ui/DialogHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmar {

namespace {

// Not owned. MakeDialog dereferences it, so it has to be set for as long as the registry can call
// the factory.
UserDialogs* registeredDialogs = nullptr;

// The object is not used: what the dialog shows comes from the model's fields when ShowModel runs.
std::unique_ptr<TacQBPropertiesForm> MakeDialog(TacQueryBuilderControlOwner& /*object*/) {
    return std::make_unique<TacQueryPropsMYDialog>(*registeredDialogs);
}

// A group box holding the widgets in one row.
QGroupBox* Row(const char* title, std::initializer_list<QWidget*> widgets) {
    // A null title gives a box without a heading. The layout makes the widgets children of the
    // group, and Qt makes radio buttons with the same parent exclusive, so the alternatives of one
    // choice must share a Row and separate choices must not.
    auto* group = new QGroupBox(title);
    auto* layout = new QHBoxLayout(group);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    return group;
}

} // namespace

TacQueryPropsMYDialog::TacQueryPropsMYDialog(UserDialogs& dialogs, QWidget* parent)
    : TacPropertiesDialog(dialogs, u"TacQueryPropsMYForm", parent), pcMain_(Named<QTabWidget>("pcMain")) {
    setWindowTitle("Query Properties");
    pcMain_->addTab(GeneralPage(), "General");
    pcMain_->addTab(IntoPage(), "INTO Clause");
    pcMain_->addTab(OptionsPage(), "Options");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain_);
    layout->addWidget(OkCancelButtons(*this));
    // These paths are added once the pages and the buttons exist, and before Loaded is called;
    // keep that order when adding a control or a path.
    for (const char* path : {"Caption", "pButtons.bOk.Caption", "pButtons.bCancel.Caption"})
        Localizer().Properties().Add(path);
    Localizer().Loaded();
}

// The field pointer is kept with the box, so a new check box needs no code of its own in ShowModel
// or ReadControls. Its enabling rule, if it has one, still goes into ControlClick.
QCheckBox* TacQueryPropsMYDialog::Check(const char* name, const char* caption, bool TacQueryPropsMYForm::*field) {
    auto* box = Named<QCheckBox>(name, caption);
    checks_.emplace_back(box, field);
    connect(box, &QCheckBox::toggled, this, GuardedSlot([this] { ControlClick(); }));
    return box;
}

// No signal is connected here: typed text reaches the model with the next ReadControls, not at
// each key press. Text passes unchanged in both directions, so the default of eFTerm is shown as a
// backslash and a t, not as a tab.
QLineEdit* TacQueryPropsMYDialog::Edit(const char* name, std::string TacQueryPropsMYForm::*field) {
    auto* edit = Named<QLineEdit>(name, QString::fromStdString(this->*field));
    edits_.emplace_back(edit, field);
    return edit;
}

// Has no field pointer, because several buttons stand for one enum value; a new button must be
// added to ShowModel and ReadControls. Switching a choice toggles two buttons, so ControlClick
// runs twice, each time working everything out afresh.
QRadioButton* TacQueryPropsMYDialog::Radio(const char* name, const char* caption) {
    auto* button = Named<QRadioButton>(name, caption);
    connect(button, &QRadioButton::toggled, this, GuardedSlot([this] { ControlClick(); }));
    return button;
}

QWidget* TacQueryPropsMYDialog::GeneralPage() {
    auto* page = Named<QWidget>("tsOptions");
    auto* layout = new QVBoxLayout(page);
    rbNone_ = Radio("rbNone", "Default");
    rbDistinct_ = Radio("rbDistinct", "DISTINCT");
    rbAll_ = Radio("rbAll", "ALL");
    QGroupBox* gbSelectType = Row("SELECT", {rbNone_, rbDistinct_, rbAll_});
    // Row leaves the group unnamed, so the object name is set here.
    gbSelectType->setObjectName("gbSelectType");
    layout->addWidget(gbSelectType);
    layout->addWidget(
        Row("GROUP BY", {Check("cbGroupByWithRollup", "WITH ROLLUP", &TacQueryPropsMYForm::cbGroupByWithRollup)}));
    // The LIMIT and OFFSET fields come from a base class of the form; a pointer to a base member
    // converts to a pointer to a member of the derived class.
    layout->addWidget(Row(nullptr, {Check("cbLimit", "LIMIT", &TacQueryPropsMYForm::cbLimit),
                                    Edit("eLimit", &TacQueryPropsMYForm::eLimit),
                                    Check("cbOffset", "OFFSET", &TacQueryPropsMYForm::cbOffset),
                                    Edit("eOffset", &TacQueryPropsMYForm::eOffset)}));
    rbLockForUpdate_ = Radio("rbLockForUpdate", "FOR UPDATE");
    rbLockInShareMode_ = Radio("rbLockInShareMode", "IN SHARE MODE");
    layout->addWidget(
        Row(nullptr, {Check("cbLock", "LOCK", &TacQueryPropsMYForm::cbLock), rbLockForUpdate_, rbLockInShareMode_}));
    layout->addStretch();
    return page;
}

QWidget* TacQueryPropsMYDialog::IntoPage() {
    // The page is kept in a member because ShowModel takes it out of the tabs and puts it back.
    tsSelectInto_ = Named<QWidget>("tsSelectInto");
    auto* layout = new QVBoxLayout(tsSelectInto_);
    rbDumpFile_ = Radio("rbDumpFile", "DUMPFILE");
    rbOutFile_ = Radio("rbOutFile", "OUTFILE");
    layout->addWidget(Row(nullptr, {Check("cbInto", "INTO", &TacQueryPropsMYForm::cbInto),
                                    Edit("eFileName", &TacQueryPropsMYForm::eFileName), rbDumpFile_, rbOutFile_}));
    auto* fields = new QGroupBox("FIELDS");
    auto* fieldsLayout = new QGridLayout(fields);
    fieldsLayout->addWidget(Check("cbFTerminated", "TERMINATED BY", &TacQueryPropsMYForm::cbFTerminated), 0, 0);
    fieldsLayout->addWidget(Edit("eFTerm", &TacQueryPropsMYForm::eFTerm), 0, 1);
    fieldsLayout->addWidget(Check("cbFEnclosed", "ENCLOSED BY", &TacQueryPropsMYForm::cbFEnclosed), 1, 0);
    fieldsLayout->addWidget(Edit("eFEnc", &TacQueryPropsMYForm::eFEnc), 1, 1);
    fieldsLayout->addWidget(Check("cbFEnclosedOpt", "OPTIONALLY", &TacQueryPropsMYForm::cbFEnclosedOpt), 1, 2);
    fieldsLayout->addWidget(Check("cbFEscaped", "ESCAPED BY", &TacQueryPropsMYForm::cbFEscaped), 2, 0);
    fieldsLayout->addWidget(Edit("eFEsc", &TacQueryPropsMYForm::eFEsc), 2, 1);
    layout->addWidget(fields);
    layout->addWidget(Row("LINES", {Check("cbRStarting", "STARTING BY", &TacQueryPropsMYForm::cbRStarting),
                                    Edit("eRStart", &TacQueryPropsMYForm::eRStart),
                                    Check("cbRTerminated", "TERMINATED BY", &TacQueryPropsMYForm::cbRTerminated),
                                    Edit("eRTerm", &TacQueryPropsMYForm::eRTerm)}));
    layout->addStretch();
    return tsSelectInto_;
}

QWidget* TacQueryPropsMYDialog::OptionsPage() {
    auto* page = Named<QWidget>("tsLock");
    auto* layout = new QVBoxLayout(page);
    auto* options = new QGroupBox("Options");
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(Check("cbHighPriority", "HIGH_PRIORITY", &TacQueryPropsMYForm::cbHighPriority));
    optionsLayout->addWidget(Check("cbStraightJoin", "STRAIGHT_JOIN", &TacQueryPropsMYForm::cbStraightJoin));
    optionsLayout->addWidget(Check("cbBigResult", "SQL_BIG_RESULT", &TacQueryPropsMYForm::cbBigResult));
    optionsLayout->addWidget(Check("cbBufferResult", "SQL_BUFFER_RESULT", &TacQueryPropsMYForm::cbBufferResult));
    optionsLayout->addWidget(Check("cbSmallResult", "SQL_SMALL_RESULT", &TacQueryPropsMYForm::cbSmallResult));
    optionsLayout->addWidget(Check("cbCalcFoundRows", "SQL_CALC_FOUND_ROWS", &TacQueryPropsMYForm::cbCalcFoundRows));
    layout->addWidget(options);
    rbCache_ = Radio("rbCache", "SQL_CACHE");
    rbNoCache_ = Radio("rbNoCache", "SQL_NO_CACHE");
    layout->addWidget(
        Row(nullptr, {Check("cbCacheOp", "Cache Option:", &TacQueryPropsMYForm::cbCacheOp), rbCache_, rbNoCache_}));
    layout->addStretch();
    return page;
}

void TacQueryPropsMYDialog::ControlClick() {
    // The Enabled answers are worked out from the model's fields, so the fields must be current
    // first. Ticking only LIMIT, for example, sets cbLimit, which enables eLimit and cbOffset,
    // while eOffset waits until cbOffset is ticked too.
    ReadControls();
    const auto enable = [this](const char* name, bool enabled) {
        // The lookup goes by object name, so a name here must match the one given when the control
        // was made; a name that is not found is passed over silently.
        if (auto* widget = findChild<QWidget*>(name)) widget->setEnabled(enabled);
    };
    enable("eLimit", eLimitEnabled());
    enable("cbOffset", cbOffsetEnabled());
    enable("eOffset", eOffsetEnabled());
    rbLockForUpdate_->setEnabled(LockTypeEnabled());
    rbLockInShareMode_->setEnabled(LockTypeEnabled());
    rbCache_->setEnabled(CacheTypeEnabled());
    rbNoCache_->setEnabled(CacheTypeEnabled());
    rbOutFile_->setEnabled(IntoTypeEnabled());
    rbDumpFile_->setEnabled(IntoTypeEnabled());
    enable("eFileName", eFileNameEnabled());
    // These boxes follow INTO and OUTFILE together: choosing DUMPFILE disables them but leaves
    // their ticks as they are. The entries below also need their own box ticked.
    for (const char* box : {"cbFTerminated", "cbFEnclosed", "cbFEscaped", "cbRStarting", "cbRTerminated"})
        enable(box, OutfileOptionsEnabled());
    enable("eFTerm", eFTermEnabled());
    enable("eFEnc", eFEncEnabled());
    enable("cbFEnclosedOpt", cbFEnclosedOptEnabled());
    enable("eFEsc", eFEscEnabled());
    enable("eRStart", eRStartEnabled());
    enable("eRTerm", eRTermEnabled());
    // Depends on no control: the answer is a flag held by the model.
    enable("cbCalcFoundRows", cbCalcFoundRowsEnabled());
}

void TacQueryPropsMYDialog::ShowModel() {
    // removeTab does not delete the page, so the controls recorded in checks_ and edits_ stay
    // valid while it is hidden. The indexOf tests make repeated calls harmless.
    if (!tsSelectIntoShown && pcMain_->indexOf(tsSelectInto_) >= 0) pcMain_->removeTab(pcMain_->indexOf(tsSelectInto_));
    // Index 1 puts the page back between General and Options.
    if (tsSelectIntoShown && pcMain_->indexOf(tsSelectInto_) < 0) pcMain_->insertTab(1, tsSelectInto_, "INTO Clause");
    {
        // Each control would otherwise pass the others' old states to the model.
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        for (QObject* control : findChildren<QObject*>()) blockers.push_back(std::make_unique<QSignalBlocker>(control));
        for (const auto& [box, field] : checks_) box->setChecked(this->*field);
        for (const auto& [edit, field] : edits_) edit->setText(QString::fromStdString(this->*field));
        (SelectType == TSelectType::rbDistinct ? rbDistinct_
         : SelectType == TSelectType::rbAll    ? rbAll_
                                               : rbNone_)
            ->setChecked(true);
        (LockType == TLockType::rbLockInShareMode ? rbLockInShareMode_ : rbLockForUpdate_)->setChecked(true);
        (IntoType == TIntoType::rbDumpFile ? rbDumpFile_ : rbOutFile_)->setChecked(true);
        (CacheType == TCacheType::rbNoCache ? rbNoCache_ : rbCache_)->setChecked(true);
    }
    // The blockers are gone with the block above, and no toggle reached ControlClick while they
    // lived, so the enabled states are brought up to date here once.
    ControlClick();
    pcMain_->setCurrentIndex(0);
}

void TacQueryPropsMYDialog::ReadControls() {
    // Disabled controls are read as well, so an entry keeps its text while its box is unticked;
    // whoever uses the model must test the box, not the text.
    for (const auto& [box, field] : checks_) this->*field = box->isChecked();
    for (const auto& [edit, field] : edits_) this->*field = edit->text().toStdString();
    // With neither DISTINCT nor ALL checked the result is rbNone. The three choices below fall
    // back in the same way, to FOR UPDATE, OUTFILE and SQL_CACHE.
    SelectType = rbDistinct_->isChecked() ? TSelectType::rbDistinct
                 : rbAll_->isChecked()    ? TSelectType::rbAll
                                          : TSelectType::rbNone;
    LockType = rbLockInShareMode_->isChecked() ? TLockType::rbLockInShareMode : TLockType::rbLockForUpdate;
    IntoType = rbDumpFile_->isChecked() ? TIntoType::rbDumpFile : TIntoType::rbOutFile;
    CacheType = rbNoCache_->isChecked() ? TCacheType::rbNoCache : TCacheType::rbCache;
}

void RegisterQueryPropsMYDialog(UserDialogs& dialogs) {
    // Set before the factory is registered; unregistering goes the other way round, so the factory
    // is never registered while the pointer is null.
    registeredDialogs = &dialogs;
    TacPropertiesFormRegistry::Register(kQueryPropsMYForm, &TacQueryPropsMYForm::Edits, &MakeDialog);
}

void UnregisterQueryPropsMYDialog() {
    TacPropertiesFormRegistry::Unregister(kQueryPropsMYForm);
    registeredDialogs = nullptr;
}

} // namespace velmar

#pragma once

#include "dialects/mysql/QueryPropsMYForm.h"
#include "ui/PropertiesDialog.h"

#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace velmar {

class UserDialogs;

// The "Query Properties" dialog of the MySQL dialect over its model: three pages (General, INTO Clause,
// Options) whose controls pass every edit to the model, which answers what is enabled; a refused OK shows the
// error and keeps the dialog open.
class TacQueryPropsMYDialog : public TacPropertiesDialog<TacQueryPropsMYForm> {
public:
    TacQueryPropsMYDialog(UserDialogs& dialogs, QWidget* parent = nullptr);

protected:
    void ShowModel() override;
    void ReadControls() override;

private:
    QCheckBox* Check(const char* name, const char* caption, bool TacQueryPropsMYForm::*field);
    QLineEdit* Edit(const char* name, std::string TacQueryPropsMYForm::*field);
    QRadioButton* Radio(const char* name, const char* caption);
    QWidget* GeneralPage();
    QWidget* IntoPage();
    QWidget* OptionsPage();
    // Reads the controls into the model, then enables what it allows.
    void ControlClick();

    std::vector<std::pair<QCheckBox*, bool TacQueryPropsMYForm::*>> checks_;
    std::vector<std::pair<QLineEdit*, std::string TacQueryPropsMYForm::*>> edits_;
    QTabWidget* pcMain_;
    QWidget* tsSelectInto_ = nullptr;
    QRadioButton* rbNone_ = nullptr;
    QRadioButton* rbDistinct_ = nullptr;
    QRadioButton* rbAll_ = nullptr;
    QRadioButton* rbLockForUpdate_ = nullptr;
    QRadioButton* rbLockInShareMode_ = nullptr;
    QRadioButton* rbDumpFile_ = nullptr;
    QRadioButton* rbOutFile_ = nullptr;
    QRadioButton* rbCache_ = nullptr;
    QRadioButton* rbNoCache_ = nullptr;
};

// Registers the dialog under the form name the MySQL provider answers for a union sub-query; its refusals
// are shown through dialogs, which must outlive the registration. The program registers it once at start-up.
void RegisterQueryPropsMYDialog(UserDialogs& dialogs);
void UnregisterQueryPropsMYDialog();

} // namespace velmar

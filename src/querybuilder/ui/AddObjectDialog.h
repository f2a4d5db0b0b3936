#pragma once

#include "querybuilder/AddObjectForm.h"
#include "querybuilder/AddObjectFormOptions.h"
#include "ui/QBLocalizerForm.h"

#include <QDialog>

#include <array>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace velmar {

class UserDialogs;

// The "Add new object" dialog over its model: the schema filter on top, a list of objects on each visible
// page and the "Add Object" button, enabled while the list of the page shown has a selection. It stays
// open after Add; an error while adding is shown and ends that Add.
class TacAddObjectDialog : public QDialog, public TacAddObjectForm {
public:
    // The dialog applies the builder's add-object options again whenever they change.
    TacAddObjectDialog(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TacAddObjectDialog() override;

    TacQBLocalizerForm& Localizer() { return localizer_; }

    // Refills the filter and the lists from the container, then shows the dialog until it is closed.
    void ShowModal();

private:
    void ApplyOptions();
    void ShowFilter();
    void ShowLists();
    void UpdateAddButton();
    void bAddClick();
    void cbSchemasChange(int index);

    UserDialogs& dialogs_;
    TacQBLocalizerForm localizer_;
    QComboBox* cbSchemas_;
    QTabWidget* pcObjects_;
    std::array<QWidget*, kPageCount> pages_{};
    std::array<QTreeWidget*, kPageCount> lists_{};
    QPushButton* bAdd_;
    TacAddObjectFormOptions& options_;
    EventToken optionsToken_ = 0;
};

} // namespace velmar

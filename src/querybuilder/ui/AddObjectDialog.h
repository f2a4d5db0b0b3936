#pragma once

#include "querybuilder/AddObjectForm.h"
#include "querybuilder/AddObjectFormOptions.h"
#include "ui/QBLocalizerForm.h"

#include <QDialog>

#include <array>

class QComboBox;
class QListView;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace velmar {

class UserDialogs;

// The "Add new object" dialog over its model: the schema filter on top, a list of objects on each visible
// page and the "Add Object" button, enabled while the list of the page shown has a selection. It stays
// open after Add; an error while adding is shown and ends that Add. A page shows its objects in the view
// style of the options: as a report with name and description columns, or in a view of their names that
// lists them in columns, in rows with small images, or as large images; both views share the items and
// their selection. The options' constraints bound its size.
class TacAddObjectDialog : public QDialog, public TacAddObjectForm {
public:
    // The dialog applies the builder's add-object options again whenever they change.
    TacAddObjectDialog(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TacAddObjectDialog() override;

    TacQBLocalizerForm& Localizer() { return localizer_; }

    // Refills the filter and the lists from the container, then shows the dialog until it is closed.
    void ShowModal();

protected:
    // The dialog's size is kept in the options for its next making.
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyOptions();
    // The page's view style on its views and the options' images on its tab and its items.
    void ApplyViewStyle(TPage page);
    void ApplyImages(TPage page);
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
    std::array<QListView*, kPageCount> iconViews_{};
    QPushButton* bAdd_;
    TacAddObjectFormOptions& options_;
    EventToken optionsToken_ = 0;
};

} // namespace velmar

/*
 * Puts Qt widgets over the add-object form model and carries state both ways: the model's items
 * and schema filter fill the widgets, and the selected rows and the filter index go back to the
 * model. The constructor builds each page once and stores it in arrays indexed by page number,
 * while ApplyOptions decides which pages sit on tabs. ShowModal refreshes filter, options and
 * lists before it runs the dialog; a new schema refills the lists, and changed options restyle the
 * items already there. Widgets are refilled under signal blockers, so that a refill is not taken
 * for user input.
 */
#include "querybuilder/ui/AddObjectDialog.h"

#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/ui/DisplaySettings.h"
#include "ui/DialogHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace velmar {

namespace {

// The object names of a page's widget, of its report list and of its icon view, and the caption
// the page starts with.
struct PageSetting {
    const char* Page;
    const char* List;
    const char* IconView;
    const char* Caption;
};

// The order has to follow the TPage values, because the page number indexes this table as well as
// pages_, lists_ and iconViews_.
constexpr std::array<PageSetting, TacAddObjectForm::kPageCount> kPages = {
    {{"tsTables", "lTables", "lTablesIcons", "Tables"},
     {"tsViews", "lViews", "lViewsIcons", "Views"},
     {"tsProcedures", "lProcedures", "lProceduresIcons", "Procedures"},
     {"tsSynonyms", "lSynonyms", "lSynonymsIcons", "Synonyms"}}};

constexpr int kSmallImageSize = 16;
constexpr int kLargeImageSize = 32;

} // namespace

TacAddObjectDialog::TacAddObjectDialog(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), TacAddObjectForm(builder), dialogs_(dialogs), localizer_(*this, u"TacAddObjectForm"),
      options_(builder.AddObjectFormOptions()) {
    setWindowTitle("Add new object");

    auto* pTop = Named<QWidget>("pTop");
    auto* topLayout = new QVBoxLayout(pTop);
    auto* lInstruction = Named<QLabel>(
        "lInstruction", "Select an object and press the \"Add Object\" button to add new object to the query");
    lInstruction->setWordWrap(true);
    topLayout->addWidget(lInstruction);
    auto* filterLine = new QHBoxLayout;
    filterLine->addWidget(Named<QLabel>("lFilterBySchema", "Filter objects by Schema name:"));
    cbSchemas_ = Named<QComboBox>("cbSchemas");
    filterLine->addWidget(cbSchemas_, 1);
    topLayout->addLayout(filterLine);

    pcObjects_ = Named<QTabWidget>("pcObjects");
    for (int page = 0; page < kPageCount; ++page) {
        const PageSetting& setting = kPages[static_cast<std::size_t>(page)];
        auto* widget = Named<QWidget>(setting.Page);
        widget->setWindowTitle(setting.Caption);
        auto* list = Named<QTreeWidget>(setting.List);
        list->setRootIsDecorated(false);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setHeaderLabels({"Name", "Description"});
        list->header()->resizeSection(0, 200);
        list->setSelectionMode(page == tsTables || page == tsViews ? QAbstractItemView::ExtendedSelection
                                                                   : QAbstractItemView::SingleSelection);
        auto* iconView = Named<QListView>(setting.IconView);
        // With the model and the selection model shared, a row selected in one view is selected in
        // the other, so bAddClick can read the list alone. The selection model goes in second,
        // because setModel gives the view a new one.
        iconView->setModel(list->model());
        iconView->setSelectionModel(list->selectionModel());
        iconView->setSelectionMode(list->selectionMode());
        iconView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        iconView->setResizeMode(QListView::Adjust);
        iconView->setWrapping(true);
        auto* pageLayout = new QVBoxLayout(widget);
        pageLayout->addWidget(list);
        pageLayout->addWidget(iconView);
        // Selections made in the icon view arrive here too, through the shared selection model.
        connect(list, &QTreeWidget::itemSelectionChanged, this,
                Guarded(dialogs_.ExceptionReport(), [this] { UpdateAddButton(); }));
        connect(list, &QTreeWidget::itemDoubleClicked, this,
                Guarded(dialogs_.ExceptionReport(), [this] { bAddClick(); }));
        connect(iconView, &QListView::doubleClicked, this,
                Guarded(dialogs_.ExceptionReport(), [this] { bAddClick(); }));
        pages_[static_cast<std::size_t>(page)] = widget;
        lists_[static_cast<std::size_t>(page)] = list;
        iconViews_[static_cast<std::size_t>(page)] = iconView;
    }

    auto* pBottom = Named<QWidget>("pBottom");
    auto* bottomLayout = new QHBoxLayout(pBottom);
    bAdd_ = Named<QPushButton>("bAdd", "&Add Object");
    bAdd_->setMinimumWidth(120);
    bAdd_->setEnabled(false);
    // Without auto-default here, and with Close as the default button, the Enter key goes to Close
    // and does not add objects.
    bAdd_->setAutoDefault(false);
    auto* bClose = Named<QPushButton>("bClose", "Close");
    bClose->setDefault(true);
    bottomLayout->addWidget(bAdd_);
    bottomLayout->addStretch();
    bottomLayout->addWidget(bClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pTop);
    layout->addWidget(pcObjects_, 1);
    layout->addWidget(pBottom);

    connect(bAdd_, &QPushButton::clicked, this, Guarded(dialogs_.ExceptionReport(), [this] { bAddClick(); }));
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(pcObjects_, &QTabWidget::currentChanged, this,
            Guarded(dialogs_.ExceptionReport(), [this] { UpdateAddButton(); }));
    connect(cbSchemas_, &QComboBox::currentIndexChanged, this,
            Guarded(dialogs_.ExceptionReport(), [this](int index) { cbSchemasChange(index); }));

    // The parts of these paths repeat the object names given to Named above, so a renamed widget
    // needs its path changed as well.
    for (const char* path :
         {"Caption", "pcObjects.tsTables.Caption", "pcObjects.tsViews.Caption", "pcObjects.tsProcedures.Caption",
          "pcObjects.tsSynonyms.Caption", "pTop.lInstruction.Caption", "pTop.lFilterBySchema.Caption",
          "pBottom.bAdd.Caption", "pBottom.bClose.Caption"}) {
        localizer_.Properties().Add(path);
    }
    // The column headings have no path in the list above. They come from menu captions and are set
    // on the lists of all pages, including pages that are off the tabs.
    localizer_.AddLocalizeHandler([this](TacQBLocalizerBase*) {
        const QString name = QString::fromStdU16String(MenuCaption(acQBName));
        const QString description = QString::fromStdU16String(MenuCaption(acQBDescription));
        for (QTreeWidget* list : lists_) list->setHeaderLabels({name, description});
    });
    // The size limits are set before the first resize, so that Qt bounds the stored size by them.
    ApplyOptions();
    // The options' size is the dialog's first size; afterwards the dialog keeps the size the user gives it.
    resize(options_.Width(), options_.Height());
    localizer_.Loaded();
    optionsToken_ = options_.AddChangeHandler([this](TacUpdatablePersistent*) { ApplyOptions(); });
}

// The options are only referenced here and their change handler captures this dialog, so the
// handler must be gone before the dialog is.
TacAddObjectDialog::~TacAddObjectDialog() { options_.RemoveChangeHandler(optionsToken_); }

// FillFilterEntries and FillLists load the model, and ShowFilter and ShowLists copy it into the
// widgets, so each fill has to come before its show.
void TacAddObjectDialog::ShowModal() {
    FillFilterEntries();
    ShowFilter();
    ApplyOptions();
    FillLists();
    ShowLists();
    exec();
}

// Closing the dialog by button, by key or by its frame hides it, so the size is saved here and not
// in the button handlers.
void TacAddObjectDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    options_.WithinUpdate([this] {
        options_.SetWidth(width());
        options_.SetHeight(height());
    });
}

// Rebuilds the tabs from the options and stays on the page the user was on if it is still visible;
// otherwise it goes to the first tab.
void TacAddObjectDialog::ApplyOptions() {
    const TacAddObjectSizeConstraints& limits = options_.Constraints();
    setMinimumSize(limits.MinWidth(), limits.MinHeight());
    // A maximum of 0 or less means no limit: 0 becomes QWIDGETSIZE_MAX, while 800 is used as it
    // is.
    setMaximumSize(limits.MaxWidth() > 0 ? limits.MaxWidth() : QWIDGETSIZE_MAX,
                   limits.MaxHeight() > 0 ? limits.MaxHeight() : QWIDGETSIZE_MAX);
    QWidget* shown = pcObjects_->currentWidget();
    // Clearing and adding tabs changes the current tab along the way, and each change would
    // otherwise run UpdateAddButton.
    const QSignalBlocker blocker(pcObjects_);
    // The pages keep their translated captions while they are off the tabs.
    for (int tab = 0; tab < pcObjects_->count(); ++tab)
        pcObjects_->widget(tab)->setWindowTitle(pcObjects_->tabText(tab));
    // QTabWidget does not delete pages it clears, so the pointers in pages_ stay valid and hidden
    // pages can return later.
    pcObjects_->clear();
    for (int page = 0; page < kPageCount; ++page) {
        if (!PageVisible(static_cast<TPage>(page))) continue;
        QWidget* widget = pages_[static_cast<std::size_t>(page)];
        pcObjects_->addTab(widget, widget->windowTitle());
        ApplyViewStyle(static_cast<TPage>(page));
        ApplyImages(static_cast<TPage>(page));
    }
    // Gives -1 when the former page is now hidden, and also on the first call, when no page was
    // shown yet.
    const int index = pcObjects_->indexOf(shown);
    pcObjects_->setCurrentIndex(index >= 0 ? index : 0);
}

// The tree widget serves the report style and the icon view serves the others. Both are set up
// each time, so a change of style needs only this call and new images.
void TacAddObjectDialog::ApplyViewStyle(TPage page) {
    QTreeWidget* list = lists_[static_cast<std::size_t>(page)];
    QListView* iconView = iconViews_[static_cast<std::size_t>(page)];
    const TViewStyle style = options_.ListViewStyle();
    list->setVisible(style == TViewStyle::vsReport);
    iconView->setVisible(style != TViewStyle::vsReport);
    iconView->setViewMode(style == TViewStyle::vsIcon ? QListView::IconMode : QListView::ListMode);
    // A list runs down in columns; small and large images run across in rows.
    iconView->setFlow(style == TViewStyle::vsList ? QListView::TopToBottom : QListView::LeftToRight);
    iconView->setWrapping(true);
    const int side = style == TViewStyle::vsIcon ? kLargeImageSize : kSmallImageSize;
    iconView->setIconSize(QSize(side, side));
    list->setIconSize(QSize(kSmallImageSize, kSmallImageSize));
}

// The tab takes the small image whatever the style is, while the items take the large one in the
// vsIcon style. Without an image the icon is null, which clears the one set before.
void TacAddObjectDialog::ApplyImages(TPage page) {
    const int imageIndex = PageImageIndex(page);
    const std::string* small = ImageAt(options_.ImageListSmall(), imageIndex);
    const std::string* large = ImageAt(options_.ImageListLarge(), imageIndex);
    const QIcon smallIcon = small != nullptr ? QueryBuilderImage(*small, *style()) : QIcon();
    const QIcon largeIcon = large != nullptr ? QueryBuilderImage(*large, *style()) : QIcon();
    const QIcon itemIcon = options_.ListViewStyle() == TViewStyle::vsIcon ? largeIcon : smallIcon;
    const int tab = pcObjects_->indexOf(pages_[static_cast<std::size_t>(page)]);
    if (tab >= 0) pcObjects_->setTabIcon(tab, smallIcon);
    QTreeWidget* list = lists_[static_cast<std::size_t>(page)];
    // This silences only the tree widget's own signals. The shared model still reports the new
    // icons, so the icon view repaints.
    const QSignalBlocker blocker(list);
    for (int row = 0; row < list->topLevelItemCount(); ++row) list->topLevelItem(row)->setIcon(0, itemIcon);
}

void TacAddObjectDialog::ShowFilter() {
    // Without the blocker, clear and addItem would run cbSchemasChange and overwrite
    // cbSchemasIndex with -1 or 0 before the last line reads it.
    const QSignalBlocker blocker(cbSchemas_);
    cbSchemas_->clear();
    for (const std::u16string& item : cbSchemasItems) cbSchemas_->addItem(QString::fromStdU16String(item));
    cbSchemas_->setEnabled(cbSchemasEnabled);
    cbSchemas_->setCurrentIndex(cbSchemasIndex);
}

// Adds the rows in the order of the model's items, so row n stands for item n. bAddClick relies on
// this when it passes row numbers to Add, so the lists must not be sorted on their own.
void TacAddObjectDialog::ShowLists() {
    for (int page = 0; page < kPageCount; ++page) {
        QTreeWidget* list = lists_[static_cast<std::size_t>(page)];
        const QSignalBlocker blocker(list);
        list->clear();
        for (const TItem& item : Items(static_cast<TPage>(page)))
            list->addTopLevelItem(new QTreeWidgetItem(
                {QString::fromStdU16String(item.Caption), QString::fromStdU16String(item.Description)}));
        // Comes after the rows exist, since new items have no icon of their own.
        ApplyImages(static_cast<TPage>(page));
    }
    UpdateAddButton();
}

// Looks the page up by its widget, because tab numbers shift when pages are hidden: with tables
// off the tabs, tab 0 is page 1, the views. With no current page the search ends at kPageCount and
// the button is disabled.
void TacAddObjectDialog::UpdateAddButton() {
    const int page =
        static_cast<int>(std::find(pages_.begin(), pages_.end(), pcObjects_->currentWidget()) - pages_.begin());
    bAdd_->setEnabled(page < kPageCount && !lists_[static_cast<std::size_t>(page)]->selectedItems().isEmpty());
}

void TacAddObjectDialog::cbSchemasChange(int index) {
    // The model gets the new index before its lists are filled again. The old selection goes with
    // the old items, and ShowLists then updates the button.
    cbSchemasIndex = index;
    FillLists();
    ShowLists();
}

// Runs for the button and for a double click in either view.
void TacAddObjectDialog::bAddClick() {
    const auto at = std::find(pages_.begin(), pages_.end(), pcObjects_->currentWidget());
    if (at == pages_.end()) return;
    const auto page = static_cast<std::size_t>(at - pages_.begin());
    QTreeWidget* list = lists_[page];
    std::vector<int> selected;
    // Walking the rows from the top gives Add ascending numbers whatever the order of the clicks:
    // choosing row 4 and then row 1 passes 1, 4.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->isSelected()) selected.push_back(row);
    Add(static_cast<TPage>(page), selected);
}

} // namespace velmar

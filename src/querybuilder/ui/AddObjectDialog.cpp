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
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace velmar {

namespace {

struct PageSetting {
    const char* Page;
    const char* List;
    const char* Caption;
};

constexpr std::array<PageSetting, TacAddObjectForm::kPageCount> kPages = {
    {{"tsTables", "lTables", "Tables"},
     {"tsViews", "lViews", "Views"},
     {"tsProcedures", "lProcedures", "Procedures"},
     {"tsSynonyms", "lSynonyms", "Synonyms"}}};

} // namespace

TacAddObjectDialog::TacAddObjectDialog(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), TacAddObjectForm(builder), dialogs_(dialogs), localizer_(*this, u"TacAddObjectForm"),
      options_(builder.AddObjectFormOptions()) {
    setWindowTitle("Add new object");
    resize(420, 394);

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
        (new QVBoxLayout(widget))->addWidget(list);
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateAddButton(); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { bAddClick(); });
        pages_[static_cast<std::size_t>(page)] = widget;
        lists_[static_cast<std::size_t>(page)] = list;
    }

    auto* pBottom = Named<QWidget>("pBottom");
    auto* bottomLayout = new QHBoxLayout(pBottom);
    bAdd_ = Named<QPushButton>("bAdd", "&Add Object");
    bAdd_->setMinimumWidth(120);
    bAdd_->setEnabled(false);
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

    connect(bAdd_, &QPushButton::clicked, this, [this] { bAddClick(); });
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(pcObjects_, &QTabWidget::currentChanged, this, [this] { UpdateAddButton(); });
    connect(cbSchemas_, &QComboBox::currentIndexChanged, this, [this](int index) { cbSchemasChange(index); });

    for (const char* path :
         {"Caption", "pcObjects.tsTables.Caption", "pcObjects.tsViews.Caption", "pcObjects.tsProcedures.Caption",
          "pcObjects.tsSynonyms.Caption", "pTop.lInstruction.Caption", "pTop.lFilterBySchema.Caption",
          "pBottom.bAdd.Caption", "pBottom.bClose.Caption"}) {
        localizer_.Properties().Add(path);
    }
    localizer_.AddLocalizeHandler([this](TacQBLocalizerBase*) {
        const QString name = QString::fromStdU16String(MenuCaption(acQBName));
        const QString description = QString::fromStdU16String(MenuCaption(acQBDescription));
        for (QTreeWidget* list : lists_) list->setHeaderLabels({name, description});
    });
    ApplyOptions();
    localizer_.Loaded();
    optionsToken_ = options_.AddChangeHandler([this](TacUpdatablePersistent*) { ApplyOptions(); });
}

TacAddObjectDialog::~TacAddObjectDialog() { options_.RemoveChangeHandler(optionsToken_); }

void TacAddObjectDialog::ShowModal() {
    FillFilterEntries();
    ShowFilter();
    ApplyOptions();
    FillLists();
    ShowLists();
    exec();
}

void TacAddObjectDialog::ApplyOptions() {
    QWidget* shown = pcObjects_->currentWidget();
    const QSignalBlocker blocker(pcObjects_);
    // The pages keep their translated captions while they are off the tabs.
    for (int tab = 0; tab < pcObjects_->count(); ++tab)
        pcObjects_->widget(tab)->setWindowTitle(pcObjects_->tabText(tab));
    pcObjects_->clear();
    for (int page = 0; page < kPageCount; ++page) {
        if (!PageVisible(static_cast<TPage>(page))) continue;
        QWidget* widget = pages_[static_cast<std::size_t>(page)];
        pcObjects_->addTab(widget, widget->windowTitle());
    }
    const int index = pcObjects_->indexOf(shown);
    pcObjects_->setCurrentIndex(index >= 0 ? index : 0);
}

void TacAddObjectDialog::ShowFilter() {
    const QSignalBlocker blocker(cbSchemas_);
    cbSchemas_->clear();
    for (const std::u16string& item : cbSchemasItems) cbSchemas_->addItem(QString::fromStdU16String(item));
    cbSchemas_->setEnabled(cbSchemasEnabled);
    cbSchemas_->setCurrentIndex(cbSchemasIndex);
}

void TacAddObjectDialog::ShowLists() {
    for (int page = 0; page < kPageCount; ++page) {
        QTreeWidget* list = lists_[static_cast<std::size_t>(page)];
        const QSignalBlocker blocker(list);
        list->clear();
        for (const TItem& item : Items(static_cast<TPage>(page))) {
            auto* row = new QTreeWidgetItem(
                {QString::fromStdU16String(item.Caption), QString::fromStdU16String(item.Description)});
            if (const std::string* image = ImageAt(options_.ImageListSmall(), item.ImageIndex))
                row->setIcon(0, QueryBuilderImage(*image, *style()));
            list->addTopLevelItem(row);
        }
    }
    UpdateAddButton();
}

void TacAddObjectDialog::UpdateAddButton() {
    const int page =
        static_cast<int>(std::find(pages_.begin(), pages_.end(), pcObjects_->currentWidget()) - pages_.begin());
    bAdd_->setEnabled(page < kPageCount && !lists_[static_cast<std::size_t>(page)]->selectedItems().isEmpty());
}

void TacAddObjectDialog::cbSchemasChange(int index) {
    cbSchemasIndex = index;
    FillLists();
    ShowLists();
}

void TacAddObjectDialog::bAddClick() {
    const auto at = std::find(pages_.begin(), pages_.end(), pcObjects_->currentWidget());
    if (at == pages_.end()) return;
    const auto page = static_cast<std::size_t>(at - pages_.begin());
    QTreeWidget* list = lists_[page];
    std::vector<int> selected;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->isSelected()) selected.push_back(row);
    try {
        Add(static_cast<TPage>(page), selected);
    } catch (const std::exception& error) {
        dialogs_.ShowException(error);
    }
}

} // namespace velmar

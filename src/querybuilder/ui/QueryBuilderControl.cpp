/*
 * Hosts the query builder's window: a structure tree, a page control and a metadata tree, with a
 * splitter beside each tree. The first show creates the child controls, connects the views to the
 * builder and subscribes to both tree option groups; DestroyControls undoes this in a set order.
 * Display settings reach the window through the builder's SettingsApplied event, while a change in
 * one option group updates just its own pane. The controlsCreated_ flag guards these paths,
 * because the pane pointers are null outside that span.
 */
#include "querybuilder/ui/QueryBuilderControl.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/ui/DisplaySettings.h"
#include "querybuilder/ui/Panel.h"
#include "querybuilder/ui/QueryBuilderControlViews.h"
#include "querybuilder/ui/QueryBuilderPageControl.h"
#include "querybuilder/ui/Splitter.h"
#include "querybuilder/ui/TreeViewMetadata.h"
#include "querybuilder/ui/TreeViewQueryStructure.h"
#include "ui/UserDialogs.h"

#include <QHBoxLayout>

#include <algorithm>

namespace velmar {

namespace {

constexpr int kMetadataPaneWidth = 150;
// Applies to both trees: as the panes' maximum width and as the cap on a width taken from the
// options.
constexpr int kTreePaneMaxWidth = 300;

void Fire(const TacQueryBuilder::TNotifyEvent& event, TacQueryBuilder& builder) {
    if (event) event(builder);
}

} // namespace

TacQueryBuilderControl::TacQueryBuilderControl(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), builder_(builder), dialogs_(dialogs),
      views_(std::make_unique<TacQueryBuilderControlViews>(*this, dialogs)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Subscribed before any child control exists, so SettingsApplied must cope with being called
    // early.
    settingsToken_ = builder_.SettingsApplied.Add([this] { SettingsApplied(); });
}

TacQueryBuilderControl::~TacQueryBuilderControl() {
    // Unsubscribed first, so that settings applied during the teardown no longer call into this
    // window.
    builder_.SettingsApplied.Remove(settingsToken_);
    DestroyControls();
}

void TacQueryBuilderControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again after each hide, but CreateControls returns at once when the controls
    // exist. The guard keeps an exception from escaping into Qt's event handling.
    RunGuarded([this] { CreateControls(); }, dialogs_.ExceptionReport());
}

// Nests two panels around the tree: the outer one carries the border width, the inner one the
// border line. Adding the tree to the inner layout makes it a child of the inner panel, so
// deleting the returned pane frees all three.
TacPanel* TacQueryBuilderControl::MakeTreePane(TacPanel*& inner, TacTreeView* tree) {
    auto* pane = new TacPanel(this);
    pane->setMaximumWidth(kTreePaneMaxWidth);
    inner = new TacPanel(pane);
    auto* paneLayout = new QHBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(inner);
    auto* innerLayout = new QHBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    tree->setFrameShape(QFrame::NoFrame);
    innerLayout->addWidget(tree);
    return pane;
}

void TacQueryBuilderControl::CreateControls() {
    if (controlsCreated_) return;
    Fire(builder_.OnBeforeCreateControls, builder_);
    // Set only after the before-create handler has returned: if that handler throws, the next show
    // tries again. It is set before the building starts, so a nested call does not create a second
    // set.
    controlsCreated_ = true;
    // Relies on the constructor having installed a QHBoxLayout; another layout type would make
    // this cast invalid.
    auto* layout = static_cast<QHBoxLayout*>(this->layout());

    structureTree_ = new TacTreeViewQueryStructure(builder_, dialogs_);
    structurePane_ = MakeTreePane(structureInner_, structureTree_);
    structurePane_->setObjectName(QStringLiteral("StructureTreePane"));
    structurePane_->SetRightBorder(false);
    structureSplitter_ = new TacSplitter(this);
    structureSplitter_->AttachLeft(structurePane_);
    structureSplitter_->SetThickness(builder_.SplitterHeight());
    structureSplitter_->SetPanelSize(builder_.TreeOptions().TreeWidth());
    // Connected after the starting size is set, so that size cannot be written back into the
    // options.
    structureSplitter_->OnPanelResized = [this](int width) { KeepTreeWidth(builder_.TreeOptions(), width); };
    structureTree_->Rebuild();

    metadataTree_ = new TacTreeViewMetadata(builder_, dialogs_);
    metadataPane_ = MakeTreePane(metadataInner_, metadataTree_);
    metadataPane_->setObjectName(QStringLiteral("MetadataTreePane"));
    metadataPane_->SetLeftBorder(false);
    metadataSplitter_ = new TacSplitter(this);
    metadataSplitter_->AttachRight(metadataPane_);
    metadataSplitter_->SetThickness(builder_.SplitterHeight());
    metadataSplitter_->SetPanelSize(kMetadataPaneWidth);
    // The order matters more here: the starting width is a constant, not the option's value, and
    // must not replace the stored one.
    metadataSplitter_->OnPanelResized = [this](int width) { KeepTreeWidth(builder_.TreeOptionsMetadata(), width); };
    metadataTree_->Rebuild(true);

    pageControl_ = new TacQueryBuilderPageControl(builder_, this);
    layout->addWidget(structurePane_);
    layout->addWidget(structureSplitter_);
    layout->addWidget(pageControl_, 1);
    layout->addWidget(metadataSplitter_);
    layout->addWidget(metadataPane_);

    // The views have to be in place before the builder creates its controls, since the model asks
    // them for those. The page control the sheets belong to already exists by now.
    builder_.SetViews(views_.get());
    builder_.CreateControls();
    // Brings the active sub-query's page to the front. Nothing happens without an active sub-query
    // or when its first control is not a sheet.
    if (TacSubQuery* active = builder_.ActiveSubQuery())
        if (auto* sheet = dynamic_cast<IacSubQueryControl*>(active->GetControl(0))) sheet->Activate();
    // Added once the panes exist; the tokens are kept so that DestroyControls can remove both
    // handlers.
    structureOptionsToken_ =
        builder_.TreeOptions().AddChangeHandler([this](TacUpdatablePersistent*) { UpdateStructureTreePane(); });
    metadataOptionsToken_ =
        builder_.TreeOptionsMetadata().AddChangeHandler([this](TacUpdatablePersistent*) { UpdateMetadataTreePane(); });
    // Comes after both panes, the splitters and the pages are made, as SettingsApplied uses all of
    // them.
    ApplySettings();
    Fire(builder_.OnAfterCreateControls, builder_);
}

void TacQueryBuilderControl::DestroyControls() {
    if (!controlsCreated_) return;
    // Cleared before anything is freed, so that an update arriving during the teardown returns
    // early instead of touching deleted panes.
    controlsCreated_ = false;
    Fire(builder_.OnBeforeDestroyControls, builder_);
    // The option groups belong to the builder, which outlives this window, so handlers left there
    // would call a dead object.
    builder_.TreeOptions().RemoveChangeHandler(structureOptionsToken_);
    builder_.TreeOptionsMetadata().RemoveChangeHandler(metadataOptionsToken_);
    // The model's controls stand on the pages: they go first, freed at once rather than on a later turn.
    builder_.SetViews(nullptr);
    builder_.ProcessPostedMessages();
    views_->CloseDialogs();
    delete pageControl_;
    delete metadataSplitter_;
    delete metadataPane_;
    delete structureSplitter_;
    // Each pane takes its inner panel and tree with it, which is why those are only set to null
    // below.
    delete structurePane_;
    pageControl_ = nullptr;
    metadataSplitter_ = nullptr;
    metadataTree_ = nullptr;
    metadataInner_ = nullptr;
    metadataPane_ = nullptr;
    structureSplitter_ = nullptr;
    structureTree_ = nullptr;
    structureInner_ = nullptr;
    structurePane_ = nullptr;
    Fire(builder_.OnAfterDestroyControls, builder_);
}

void TacQueryBuilderControl::ApplySettings() { builder_.ApplySettings(); }

void TacQueryBuilderControl::SettingsApplied() {
    // The direction is applied even before the child controls exist; with no mode set, the window
    // goes back to inheriting it.
    if (const std::optional<std::uint8_t> order = builder_.BiDiMode())
        setLayoutDirection(*order == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    else
        unsetLayoutDirection();
    if (!controlsCreated_) return;
    pageControl_->setDocumentMode(builder_.TabStyle() != TacTabStyle::tsTabs);
    // An unset colour becomes an invalid QColor, which the page control takes as the style's own.
    pageControl_->SetTabColor(ToQColor(builder_.SubqueriesTabColor(), QColor()));
    UpdateStructureTreePane();
    UpdateMetadataTreePane();
}

void TacQueryBuilderControl::UpdateStructureTreePane() {
    if (!controlsCreated_) return;
    UpdateTreePane(builder_.TreeOptions(), *structurePane_, *structureInner_, *structureSplitter_, *structureTree_);
    structureTree_->Rebuild();
}

void TacQueryBuilderControl::UpdateMetadataTreePane() {
    if (!controlsCreated_) return;
    UpdateTreePane(builder_.TreeOptionsMetadata(), *metadataPane_, *metadataInner_, *metadataSplitter_, *metadataTree_);
    metadataTree_->Rebuild(false);
}

// Brings one pane in line with its option group and the builder's shared display settings. Both
// trees use it, and the callers rebuild the tree afterwards. A hidden pane returns early with its
// old look, which is brought up to date when it is next made visible.
void TacQueryBuilderControl::UpdateTreePane(TacTreePaneOptions& options, TacPanel& pane, TacPanel& inner,
                                            TacSplitter& splitter, TacTreeView& tree) {
    if (!options.TreeVisible()) {
        pane.hide();
        splitter.hide();
        return;
    }
    // Zero means the pane is collapsed but its splitter still shown. Other widths are capped: 450
    // gives a pane of 300.
    if (options.TreeWidth() != 0) {
        splitter.RestorePanel();
        splitter.SetPanelSize(std::min(options.TreeWidth(), kTreePaneMaxWidth));
    } else {
        splitter.CollapsePanel();
    }
    ApplyFontAndColor(tree, builder_.TreeFont(), options.TreeColor());
    tree.SetImageList(options.ImageList());
    pane.show();
    splitter.show();
    // With a builder border width of 2 the pane's border is 4 + 2 = 6 pixels, which keeps the tree
    // level with the pages.
    pane.SetBorderWidth(TacPageControlBase::GetContentMargin() + builder_.BorderWidth());
    // The larger value wins, so the splitter is never thinner than the border: widths 3 and 5 give
    // 5.
    splitter.SetThickness(std::max(builder_.TreeSplitterWidth(), builder_.BorderWidth()));
    inner.ApplyBorderStyle(builder_.BorderStyle(), builder_.BorderColor());
}

void TacQueryBuilderControl::KeepTreeWidth(TacTreePaneOptions& options, int width) {
    // While the group is being updated its own values are in charge, and a resize that results
    // from them must not overwrite them.
    if (!options.IsUpdating()) options.SetTreeWidth(width);
}

void TacQueryBuilderControl::ShowAddObjectDialog() { views_->ShowAddObjectDialog(); }

// Walks up from the pressed widget, itself included, to the nearest builder window and stops there
// even if that one cannot take the focus. A widget outside any builder leaves the focus alone.
void TacQueryBuilderControl::FocusBuilderOf(QWidget& pressed) {
    for (QWidget* widget = &pressed; widget != nullptr; widget = widget->parentWidget()) {
        auto* window = dynamic_cast<TacQueryBuilderControl*>(widget);
        if (window == nullptr) continue;
        if (window->isEnabled() && window->focusPolicy() != Qt::NoFocus) window->setFocus(Qt::MouseFocusReason);
        return;
    }
}

} // namespace velmar

#pragma once

#include "rtl/Event.h"

#include <QWidget>

#include <memory>

namespace velmar {

class TacPanel;
class TacQueryBuilder;
class TacQueryBuilderControlViews;
class TacQueryBuilderPageControl;
class TacSplitter;
class TacTreePaneOptions;
class TacTreeView;
class TacTreeViewMetadata;
class TacTreeViewQueryStructure;
class UserDialogs;

// The query builder's window. It shows the builder's model: the query-structure tree on the left, the
// metadata tree on the right, and between them a page for each sub-query with the diagram, the criteria grid
// and the union bar of its SELECT blocks. The child controls exist from the first time the window is shown
// until it is destroyed; the model's own controls are made by the window's views as the model asks for them.
// The builder must outlive the window.
class TacQueryBuilderControl : public QWidget {
public:
    TacQueryBuilderControl(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TacQueryBuilderControl() override;

    TacQueryBuilder& QueryBuilder() const { return builder_; }
    TacQueryBuilderControlViews& Views() const { return *views_; }

    bool ControlsCreated() const { return controlsCreated_; }
    void CreateControls();
    void DestroyControls();
    // Brings the panes, splitters, tabs and the model's controls in line with the builder's display settings
    // and option groups.
    void ApplySettings();
    void ShowAddObjectDialog();
    // A press on a control of the builder gives the focus to the builder's window first, when the window takes
    // the focus, so that the builder is entered before the pressed control takes the focus.
    static void FocusBuilderOf(QWidget& pressed);

    TacPanel* StructurePane() const { return structurePane_; }
    TacSplitter* StructureSplitter() const { return structureSplitter_; }
    TacTreeViewQueryStructure* StructureTree() const { return structureTree_; }
    TacPanel* MetadataPane() const { return metadataPane_; }
    TacSplitter* MetadataSplitter() const { return metadataSplitter_; }
    TacTreeViewMetadata* MetadataTree() const { return metadataTree_; }
    TacQueryBuilderPageControl* PageControl() const { return pageControl_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateStructureTreePane();
    void UpdateMetadataTreePane();
    void UpdateTreePane(TacTreePaneOptions& options, TacPanel& pane, TacPanel& inner, TacSplitter& splitter,
                        TacTreeView& tree);
    // The panes and pages follow the builder's display settings.
    void SettingsApplied();
    TacPanel* MakeTreePane(TacPanel*& inner, TacTreeView* tree);
    // A pane resized by its splitter keeps its width in its option group, unless the group is being updated.
    static void KeepTreeWidth(TacTreePaneOptions& options, int width);

    TacQueryBuilder& builder_;
    UserDialogs& dialogs_;
    std::unique_ptr<TacQueryBuilderControlViews> views_;
    bool controlsCreated_ = false;
    EventToken settingsToken_ = 0;
    EventToken structureOptionsToken_ = 0;
    EventToken metadataOptionsToken_ = 0;
    TacPanel* structurePane_ = nullptr;
    TacPanel* structureInner_ = nullptr;
    TacSplitter* structureSplitter_ = nullptr;
    TacTreeViewQueryStructure* structureTree_ = nullptr;
    TacPanel* metadataPane_ = nullptr;
    TacPanel* metadataInner_ = nullptr;
    TacSplitter* metadataSplitter_ = nullptr;
    TacTreeViewMetadata* metadataTree_ = nullptr;
    TacQueryBuilderPageControl* pageControl_ = nullptr;
};

} // namespace velmar

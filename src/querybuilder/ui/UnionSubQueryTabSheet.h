#pragma once

#include "querybuilder/Controls.h"
#include "querybuilder/ui/Panel.h"

namespace velmar {

class TacQueryBuilderWorkArea;
class TacQueryTabSheet;
class TacSplitter;
class TacUnionSubQuery;

// The panel of one SELECT block on its sub-query's page: the diagram work area above, the columns pane with
// the criteria grid below, and a splitter between them. Only the active block's panel is shown.
class TacUnionSubQueryTabSheet : public TacPanel, public TControl, public IacControl, public IacUnionSubQueryControl {
public:
    // The builder's window is builderHeight high; the columns pane takes a share of it.
    TacUnionSubQueryTabSheet(TacUnionSubQuery& unionSubQuery, TacQueryTabSheet& page, int builderHeight);

    TacUnionSubQuery& UnionSubQuery() const { return unionSubQuery_; }
    TacPanel& WorkAreaPanel() const { return *workAreaPanel_; }
    TacQueryBuilderWorkArea& WorkArea() const { return *workArea_; }
    // Where the datasource windows and link lines stand.
    QWidget& Canvas() const;
    TacPanel& ColumnsPane() const { return *columnsPane_; }
    TacSplitter& Splitter() const { return *splitter_; }
    // Puts the criteria grid into the columns pane.
    void SetGrid(QWidget& grid);
    // The work area's client rectangle in the coordinates of widget, leaving room for both scroll bars whether
    // they show or not.
    QRect GetWorkAreaRect(const QWidget& widget) const;

    void SetVisible(bool visible) override;
    void RemoveFromParent() override { setParent(nullptr); }
    void MarkDestroying() override { destroying_ = true; }
    void UpdateControl(TacQueryBuilderControlOwner& object) override;
    int WorkAreaClientWidth() override;
    int ClientWidth() override { return width(); }
    TacDiagramRect CoveredArea() override;

private:
    TacQueryTabSheet* Page() const;

    TacUnionSubQuery& unionSubQuery_;
    TacPanel* workAreaPanel_;
    TacQueryBuilderWorkArea* workArea_;
    TacSplitter* splitter_;
    TacPanel* columnsPane_;
    bool destroying_ = false;
};

} // namespace velmar

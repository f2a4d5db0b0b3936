#pragma once

#include "querybuilder/Controls.h"

#include <QWidget>

namespace velmar {

class TacQueryBuilderPageControl;
class TacSubQuery;
class TacUnionNavBar;
class TacUnionSubQueryTabSheet;

// The page of a sub-query: the panels of its union sub-queries fill it, the active one in front, and its
// union bar stands in a corner of the active panel's work area.
class TacQueryTabSheet : public QWidget, public TControl, public IacControl, public IacSubQueryControl {
public:
    TacQueryTabSheet(TacSubQuery& subQuery, TacQueryBuilderPageControl& pages);

    TacSubQuery& SubQuery() const { return subQuery_; }
    TacUnionNavBar& UnionNavBar() const { return *bar_; }
    bool IsDestroying() const { return destroying_; }
    // The panel of the sub-query's active union sub-query; null when it has none.
    TacUnionSubQueryTabSheet* ActiveUnionSheet() const;

    void SetVisible(bool) override {}
    void RemoveFromParent() override;
    void MarkDestroying() override { destroying_ = true; }
    void UpdateControl(TacQueryBuilderControlOwner& object) override;
    void RealignUnionBar() override;
    void Activate() override;
    void SetCaption(const std::u16string& caption) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TacSubQuery& subQuery_;
    TacQueryBuilderPageControl* pages_;
    TacUnionNavBar* bar_;
    bool destroying_ = false;
};

} // namespace velmar

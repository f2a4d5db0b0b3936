#pragma once

#include "querybuilder/UnionBarDragDrop.h"
#include "querybuilder/ui/Panel.h"

#include <QMimeData>

#include <vector>

class QDropEvent;

namespace velmar {

class TacSubQuery;
class TacUnionGroup;

// What a drag on a union bar carries: the place dragged.
class TacUnionBarMimeData : public QMimeData {
public:
    explicit TacUnionBarMimeData(const TacUnionBarPlace& place) : Place(place) {}
    TacUnionBarPlace Place;
};

// The union bar of a sub-query's tab: the chain of its union items from left to right, each item's set-operator
// glyph before its button (a union sub-query) or its brackets around its own items (a bracket group). Buttons
// and brackets are dragged onto each other to reorder and regroup the chain.
class TacUnionNavBar : public TacPanel {
public:
    static constexpr int BarHeight = 24;

    TacUnionNavBar(TacSubQuery& subQuery, QWidget* parent);

    TacSubQuery& SubQuery() const { return subQuery_; }
    // The controls of the chain's items in bar order, shown or not.
    std::vector<QWidget*> ControlsInOrder() const;
    // 3 pixels and the widths of the shown controls.
    int NeededWidth() const;
    // Refreshes every item's operator glyph, then lays the shown controls out from the left; nothing while a
    // drop is being made.
    void Realign();
    // Realigns on the next turn of the event loop, once for any number of requests.
    void RequestRealign();

    // What the bar's buttons and brackets do with a drag.
    void StartDrag(QWidget& control, const TacUnionBarPlace& place);
    void DragMove(QDropEvent& event, const TacUnionBarPlace& target) const;
    void DropEvent(QDropEvent& event, const TacUnionBarPlace& target);
    // Regroups the chain as dropping the source on the target does, then realigns the bar once.
    void Drop(const TacUnionBarPlace& source, const TacUnionBarPlace& target);

private:
    void AddControls(const TacUnionGroup& group, std::vector<QWidget*>& controls) const;
    static const TacUnionBarPlace* DraggedPlace(const QDropEvent& event);

    TacSubQuery& subQuery_;
    int dropping_ = 0;
    bool realignRequested_ = false;
};

} // namespace velmar

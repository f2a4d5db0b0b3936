#pragma once

#include "querybuilder/ui/UnionBarControl.h"

#include <QToolButton>

namespace velmar {

class TacUnionNavBar;
class TacUnionSubQuery;

// The button of a union sub-query on its sub-query's union bar. It is down while its union sub-query is the
// active one; pressing it makes it active, a double click opens its properties, and its menu is the union
// sub-query's.
class TacUnionButton : public QToolButton, public TacUnionBarControl, public IacControl, public IacUnionButtonControl {
public:
    TacUnionButton(TacUnionSubQuery& unionSubQuery, TacUnionNavBar& bar);

    TacUnionSubQuery& UnionSubQuery() const { return unionSubQuery_; }
    // Reads the caption again: the language may have changed.
    void UpdateControl(TacQueryBuilderControlOwner&) override;
    void SetDown(bool down) override { setChecked(down); }
    // What a press of the left button does: the union sub-query becomes its sub-query's active one.
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TacUnionSubQuery& unionSubQuery_;
};

} // namespace velmar

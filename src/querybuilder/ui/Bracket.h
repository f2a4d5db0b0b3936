#pragma once

#include "querybuilder/ui/UnionBarControl.h"

#include <QLabel>

namespace velmar {

class TacUnionGroup;
class TacUnionNavBar;

// A bracket of a bracket group on the union bar, "(" before its items or ")" after them. Dragging it onto
// another button or bracket moves the group's edge; its menu is the group's bracket menu.
class TacBracket : public QLabel, public TacUnionBarControl {
public:
    static constexpr int BracketWidth = 10;

    TacBracket(TacUnionGroup& group, bool left, TacUnionNavBar& bar);

    TacUnionGroup& Group() const { return group_; }
    bool IsLeft() const { return Place().Kind == TacUnionBarPlace::TKind::LeftBracket; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TacUnionGroup& group_;
};

class TacLeftBracket : public TacBracket {
public:
    TacLeftBracket(TacUnionGroup& group, TacUnionNavBar& bar) : TacBracket(group, true, bar) {}
};

class TacRightBracket : public TacBracket {
public:
    TacRightBracket(TacUnionGroup& group, TacUnionNavBar& bar) : TacBracket(group, false, bar) {}
};

} // namespace velmar

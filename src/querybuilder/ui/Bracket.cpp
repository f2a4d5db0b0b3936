/*
 * Shows one bracket of a union group and turns its Qt events into actions on the bar. Mouse
 * presses, moves and releases go to the drag helpers of TacUnionBarControl, drags and drops over
 * the bracket go to the bar together with this bracket's place, and the group supplies the context
 * menu.
 */
#include "querybuilder/ui/Bracket.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/UnionGroup.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/UnionNavBar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace velmar {

// The side is kept only as the kind of the place, which IsLeft reads back.
TacBracket::TacBracket(TacUnionGroup& group, bool left, TacUnionNavBar& bar)
    : QLabel(left ? QStringLiteral("(") : QStringLiteral(")"), &bar),
      TacUnionBarControl(*this,
                         {left ? TacUnionBarPlace::TKind::LeftBracket : TacUnionBarPlace::TKind::RightBracket, &group}),
      group_(group) {
    setObjectName(left ? QStringLiteral("LeftBracket") : QStringLiteral("RightBracket"));
    setAlignment(Qt::AlignCenter);
    QFont bold(QStringLiteral("Arial"), 13);
    bold.setBold(true);
    setFont(bold);
    resize(BracketWidth, TacUnionNavBar::BarHeight);
    hide();
}

void TacBracket::mousePressEvent(QMouseEvent* event) { RememberPress(*event); }

void TacBracket::mouseMoveEvent(QMouseEvent* event) { DragOnMove(*event); }

void TacBracket::mouseReleaseEvent(QMouseEvent*) { ForgetPress(); }

void TacBracket::contextMenuEvent(QContextMenuEvent* event) {
    if (IsDestroying()) return;
    TacPopupMenu* menu = IsLeft() ? group_.GetLeftBracketPopupMenu(this) : group_.GetRightBracketPopupMenu(this);
    PopupModelMenu(group_.QueryBuilder(), menu, this, event->globalPos());
}

// Entering is judged like a move, because Qt sends no move events after an enter event that was
// not accepted.
void TacBracket::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TacBracket::dragMoveEvent(QDragMoveEvent* event) {
    if (TacUnionNavBar* bar = Bar()) bar->DragMove(*event, Place());
}

void TacBracket::dropEvent(QDropEvent* event) {
    if (TacUnionNavBar* bar = Bar()) bar->DropEvent(*event, Place());
}

} // namespace velmar

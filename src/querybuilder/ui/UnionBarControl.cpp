/*
 * Shared behaviour of the union bar's draggable controls, working on the widget passed in rather
 * than being one. A remembered left press turns into a drag once the mouse has moved far enough,
 * and the bar, found through the widget's parent, then runs it. Once the widget has left its
 * parent, Bar() is null and bar requests are skipped.
 */
#include "querybuilder/ui/UnionBarControl.h"

#include "querybuilder/ui/UnionNavBar.h"

#include <QMouseEvent>

#include <cstdlib>

namespace velmar {

TacUnionBarControl::TacUnionBarControl(QWidget& widget, TacUnionBarPlace place) : widget_(widget), place_(place) {
    widget_.setAcceptDrops(true);
}

TacUnionNavBar* TacUnionBarControl::Bar() const { return dynamic_cast<TacUnionNavBar*>(widget_.parentWidget()); }

void TacUnionBarControl::SetVisible(bool visible) {
    // isHidden() is the widget's own flag, so a hidden page does not make its controls count as
    // changed.
    if (visible == !widget_.isHidden()) return;
    widget_.setVisible(visible);
    if (TacUnionNavBar* bar = Bar()) bar->RequestRealign();
}

void TacUnionBarControl::RemoveFromParent() { widget_.setParent(nullptr); }

void TacUnionBarControl::RememberPress(const QMouseEvent& event) {
    if (event.button() == Qt::LeftButton) pressed_ = event.position().toPoint();
}

bool TacUnionBarControl::DragOnMove(const QMouseEvent& event) {
    if (!pressed_ || !(event.buttons() & Qt::LeftButton) || destroying_) return false;
    const QPoint moved = event.position().toPoint() - *pressed_;
    // Exactly 4 pixels is still a click: from (10, 10), a move to (14, 6) does nothing and one to
    // (15, 10) drags.
    if (std::abs(moved.x()) <= 4 && std::abs(moved.y()) <= 4) return false;
    // Cleared before the drag, which swallows the release that would otherwise call ForgetPress.
    pressed_.reset();
    if (TacUnionNavBar* bar = Bar()) bar->StartDrag(widget_, place_);
    return true;
}

} // namespace velmar

/*
 * Shows one union sub-query as a checkable button and turns mouse input into calls on it. A left
 * press first activates the union sub-query and then remembers the point, so that later moves can
 * become a drag. Drags over the button and drops on it go to the bar together with this button's
 * place, and the bar decides what they mean. Once destruction has been marked, clicks, double
 * clicks and menus do nothing.
 */
#include "querybuilder/ui/UnionButton.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/UnionNavBar.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

namespace velmar {

TacUnionButton::TacUnionButton(TacUnionSubQuery& unionSubQuery, TacUnionNavBar& bar)
    : QToolButton(&bar), TacUnionBarControl(*this, {TacUnionBarPlace::TKind::Button, &unionSubQuery}),
      unionSubQuery_(unionSubQuery) {
    setObjectName(QStringLiteral("UnionButton"));
    setCheckable(true);
    setAutoRaise(true);
    QFont bold(QStringLiteral("Arial"), 13);
    bold.setBold(true);
    setFont(bold);
    UpdateControl(unionSubQuery);
    resize(TacUnionNavBar::BarHeight, TacUnionNavBar::BarHeight);
    // A button made for the union sub-query that is already active starts down; a union sub-query
    // without a parent starts up.
    setChecked(unionSubQuery.ParentSubQuery() != nullptr &&
               unionSubQuery.ParentSubQuery()->ActiveUnionSubQuery() == &unionSubQuery);
    hide();
}

void TacUnionButton::UpdateControl(TacQueryBuilderControlOwner&) {
    setText(QString::fromStdString(QBMessageText(acQBUnionButtonCaption)));
}

void TacUnionButton::Click() {
    // Either side may be going away first, so both flags are checked before the model is touched.
    if (IsDestroying() || unionSubQuery_.IsDestroying()) return;
    // The press handler does not call QToolButton's, so nothing toggles the button by itself:
    // pressing the active one again leaves it down.
    setChecked(true);
    unionSubQuery_.QueryBuilder().RunReportingErrors(
        [this] { unionSubQuery_.ParentSubQuery()->SetActiveUnionSubQuery(&unionSubQuery_); });
}

void TacUnionButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Click();
    RememberPress(*event);
}

void TacUnionButton::mouseMoveEvent(QMouseEvent* event) { DragOnMove(*event); }

void TacUnionButton::mouseReleaseEvent(QMouseEvent*) { ForgetPress(); }

void TacUnionButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press of the double click has already activated the union sub-query. No press
    // point is remembered here, so moving on after a double click starts no drag.
    if (event->button() != Qt::LeftButton || IsDestroying()) return;
    unionSubQuery_.QueryBuilder().RunReportingErrors([this] { unionSubQuery_.ShowPropertiesDialog(); });
}

void TacUnionButton::contextMenuEvent(QContextMenuEvent* event) {
    if (IsDestroying()) return;
    PopupModelMenu(unionSubQuery_.QueryBuilder(), unionSubQuery_.GetPopupMenu(this), this, event->globalPos());
}

// Qt sends move and drop events only to a widget that accepted the enter event, so entering is
// judged by the same test as moving.
void TacUnionButton::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TacUnionButton::dragMoveEvent(QDragMoveEvent* event) {
    if (TacUnionNavBar* bar = Bar()) bar->DragMove(*event, Place());
}

void TacUnionButton::dropEvent(QDropEvent* event) {
    if (TacUnionNavBar* bar = Bar()) bar->DropEvent(*event, Place());
}

} // namespace velmar

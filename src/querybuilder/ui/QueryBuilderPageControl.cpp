/*
 * Keeps the builder's active sub-query in step with the page the user picks, and opens a
 * sub-query's menu from its tab. A change of the current page runs ActivePageChanged, which hands
 * that page's sub-query to the builder. Right clicks on the tab bar are caught in eventFilter
 * before the bar sees them: the press selects the tab, and so may change the page, and the release
 * then shows the menu.
 */
#include "querybuilder/ui/QueryBuilderPageControl.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/QueryTabSheet.h"

#include <QMouseEvent>
#include <QTabBar>

namespace velmar {

TacQueryBuilderPageControl::TacQueryBuilderPageControl(TacQueryBuilder& builder, QWidget* parent)
    : TacPageControlBase(parent), builder_(builder) {
    setObjectName(QStringLiteral("PageControl"));
    connect(this, &QTabWidget::currentChanged, this, [this] { ActivePageChanged(); });
    tabBar()->installEventFilter(this);
}

// Null for index -1, where widget() finds no page, and for a page of another type; callers test
// for it.
TacQueryTabSheet* TacQueryBuilderPageControl::Sheet(int index) const {
    return dynamic_cast<TacQueryTabSheet*>(widget(index));
}

void TacQueryBuilderPageControl::ActivePageChanged() {
    TacQueryTabSheet* sheet = Sheet(currentIndex());
    // Pages leaving with their query are no longer anybody's to activate.
    if (sheet == nullptr || sheet->IsDestroying() || sheet->SubQuery().IsDestroying()) return;
    builder_.RunReportingErrors([&] { builder_.SetActiveSubQuery(&sheet->SubQuery()); });
}

void TacQueryBuilderPageControl::ShowTabMenu(const QPoint& point) {
    TacQueryTabSheet* sheet = Sheet(IndexOfTabAt(point));
    if (sheet == nullptr || sheet->IsDestroying()) return;
    PopupModelMenu(builder_, sheet->SubQuery().GetPopupMenu(sheet), sheet, mapToGlobal(point));
}

bool TacQueryBuilderPageControl::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == tabBar() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint point = tabBar()->mapTo(this, mouse->position().toPoint());
            if (type == QEvent::MouseButtonPress) {
                if (const int index = IndexOfTabAt(point); index >= 0) setCurrentIndex(index);
            } else {
                ShowTabMenu(point);
            }
            // Both right-button events stop here, so the tab bar never handles them itself.
            return true;
        }
    }
    return TacPageControlBase::eventFilter(watched, event);
}

} // namespace velmar

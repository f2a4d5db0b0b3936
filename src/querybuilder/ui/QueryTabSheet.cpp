/*
 * Lays out the page of one sub-query: its panels are stretched over the whole page and the union
 * bar is placed on top of them, in the corner the builder's settings name. Both a resize and an
 * update of the sub-query end in RealignUnionBar. The tab's caption and activation go through
 * pages_, which is null once the sheet has left the page control, and those calls then do nothing.
 */
#include "querybuilder/ui/QueryTabSheet.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQueryBase.h"
#include "querybuilder/ui/QueryBuilderPageControl.h"
#include "querybuilder/ui/UnionNavBar.h"
#include "querybuilder/ui/UnionSubQueryTabSheet.h"

namespace velmar {

// The bar is a child of the sheet and is deleted with it. addTab gives the sheet itself to the
// page control.
TacQueryTabSheet::TacQueryTabSheet(TacSubQuery& subQuery, TacQueryBuilderPageControl& pages)
    : subQuery_(subQuery), pages_(&pages), bar_(new TacUnionNavBar(subQuery, this)) {
    setObjectName(QStringLiteral("QueryTabSheet"));
    pages.addTab(this, QString::fromStdU16String(subQuery.GetCaption()));
}

TacUnionSubQueryTabSheet* TacQueryTabSheet::ActiveUnionSheet() const {
    TacUnionSubQueryBase* active = subQuery_.ActiveUnionSubQuery();
    // Also null when the control is not such a panel, so callers must test the result.
    return active == nullptr ? nullptr : dynamic_cast<TacUnionSubQueryTabSheet*>(active->GetControl(0));
}

void TacQueryTabSheet::RemoveFromParent() {
    if (pages_ != nullptr) {
        if (const int index = pages_->indexOf(this); index >= 0) pages_->removeTab(index);
        pages_ = nullptr;
    }
    // removeTab does not delete the page, and without a parent Qt no longer deletes it either.
    setParent(nullptr);
}

void TacQueryTabSheet::UpdateControl(TacQueryBuilderControlOwner&) {
    SetCaption(subQuery_.GetCaption());
    RealignUnionBar();
}

void TacQueryTabSheet::Activate() {
    if (pages_ != nullptr) pages_->setCurrentWidget(this);
}

void TacQueryTabSheet::SetCaption(const std::u16string& caption) {
    if (pages_ == nullptr) return;
    if (const int index = pages_->indexOf(this); index >= 0)
        pages_->setTabText(index, QString::fromStdU16String(caption));
}

void TacQueryTabSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QObject* child : children())
        if (auto* sheet = dynamic_cast<TacUnionSubQueryTabSheet*>(child)) sheet->setGeometry(rect());
    // Comes after the panels have their new size, since the bar's place is read from the active
    // one.
    RealignUnionBar();
}

void TacQueryTabSheet::RealignUnionBar() {
    if (destroying_) return;
    bar_->Realign();
    const TacUnionSubQueryTabSheet* active = ActiveUnionSheet();
    const QRect area = active != nullptr ? active->GetWorkAreaRect(*this) : rect();
    const QSize size(bar_->NeededWidth(), TacUnionNavBar::BarHeight);
    QPoint corner;
    switch (subQuery_.QueryBuilder().UnionNavBarPos()) {
    // With an area from x 0 to right() 399 and a bar 120 wide, the bar starts at 399 + 1 - 120 =
    // 280 and ends flush with the edge.
    case TacUnionNavBarPosition::unbTopRight: corner = QPoint(area.right() + 1 - size.width(), area.top()); break;
    case TacUnionNavBarPosition::unbTopLeft: corner = area.topLeft(); break;
    case TacUnionNavBarPosition::unbBottomRight:
        corner = QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height());
        break;
    case TacUnionNavBarPosition::unbBottomLeft: corner = QPoint(area.left(), area.bottom() + 1 - size.height()); break;
    }
    bar_->setGeometry(QRect(corner, size));
    // The panels are siblings of the bar and would otherwise cover it.
    bar_->raise();
}

} // namespace velmar

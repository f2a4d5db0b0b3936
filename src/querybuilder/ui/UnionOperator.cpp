/*
 * Draws the set operator of one union item as two overlapping circles and offers the menu to
 * change it. Setting the operator or its ALL part rebuilds the caption and hint, asks the bar to
 * realign and schedules a repaint. Painting does not use those stored texts: it asks the item for
 * its operator again and lets the syntax provider name the picture.
 */
#include "querybuilder/ui/UnionOperator.h"

#include "querybuilder/QueryBase.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/UnionNavBar.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <string_view>

namespace velmar {

TacUnionOperator::TacUnionOperator(TacQueryBase& item, TacUnionNavBar& bar) : QWidget(&bar), item_(item) {
    setObjectName(QStringLiteral("UnionOperator"));
    setFixedSize(GlyphSize, GlyphSize);
    // The glyph starts hidden and takes no room on the bar until SetVisible shows it.
    hide();
    TextsChanged();
}

void TacUnionOperator::SetVisible(bool visible) {
    if (visible == !isHidden()) return;
    setVisible(visible);
    if (auto* bar = dynamic_cast<TacUnionNavBar*>(parentWidget())) bar->RequestRealign();
}

void TacUnionOperator::SetOperatorText(const std::u16string& text) {
    // An empty text stands for the plain union, so the caption has a first letter.
    operatorText_ = text.empty() ? u"union" : text;
    TextsChanged();
}

void TacUnionOperator::SetAll(bool all) {
    all_ = all;
    TextsChanged();
}

void TacUnionOperator::TextsChanged() {
    const std::u16string lower = WideLowerCase(operatorText_);
    // "UNION" with ALL set gives the caption "ua" and the hint "union all".
    caption_ = QString::fromStdU16String(lower.substr(0, 1)) + (all_ ? QStringLiteral("a") : QString());
    setToolTip(QString::fromStdU16String(lower) + (all_ ? QStringLiteral(" all") : QString()));
    if (auto* bar = dynamic_cast<TacUnionNavBar*>(parentWidget())) bar->RequestRealign();
    update();
}

void TacUnionOperator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TacBaseSyntaxProvider* provider = item_.SQLContext().SyntaxProvider();
    // The name is only compared by its start and end; no bitmap is loaded. Without a syntax
    // provider it stays empty.
    const std::string_view picture =
        provider == nullptr ? std::string_view() : TacBaseSyntaxProvider::GetSetOperatorBitmap(item_.GetOperatorText());
    if (picture.empty()) {
        // An outline reaches one pixel past its rectangle on the right and bottom, so it is shrunk
        // to stay inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath left;
    // The circles span x 1 to 10 and 6 to 15, so they overlap from 6 to 10, and both end at y 12,
    // which leaves room below for the bar of ALL.
    left.addEllipse(QRectF(1, 3, 9, 9));
    QPainterPath right;
    right.addEllipse(QRectF(6, 3, 9, 9));
    // Union fills both circles, except only the left one's own part, and every other name the
    // overlap.
    QPainterPath covered;
    if (picture.starts_with("ACQB_UNION"))
        covered = left.united(right);
    else if (picture.starts_with("ACQB_EXCEPT"))
        covered = left.subtracted(right);
    else
        covered = left.intersected(right);
    // Filled before the outlines are drawn, so that both circles stay visible over the colour.
    painter.fillPath(covered, palette().highlight());
    painter.setPen(QPen(palette().windowText().color(), 1));
    painter.drawPath(left);
    painter.drawPath(right);
    // ALL keeps the duplicates: a bar under the circles.
    if (picture.ends_with("ALL")) painter.drawLine(QPointF(3, 14.5), QPointF(13, 14.5));
}

void TacUnionOperator::ShowMenu(const QPoint& position) {
    // A late click must not ask an item that is going away for its menu.
    if (destroying_) return;
    PopupModelMenu(item_.QueryBuilder(), item_.GetOperatorPopupMenu(this), this, position);
}

void TacUnionOperator::mouseReleaseEvent(QMouseEvent* event) {
    // Opens on release, and only without modifier keys.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
        ShowMenu(event->globalPosition().toPoint());
}

} // namespace velmar

/*
 * Places, draws and handles the line that joins two field rows. Recalculate reads the rows'
 * positions from the two datasource windows, picks the window edges to join, sizes the control
 * around the line and cuts its mask to the line's shape. Painting then hands the same four points
 * to the builder's painter. User actions such as the menu, a double click or the Delete key act on
 * the link itself, which can take the control away with it, so the destroying flag is checked
 * before the link is used.
 */
#include "querybuilder/ui/QueryBuilderLinkControl.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/Link.h"
#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/ui/LinkCanvas.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cstdlib>

namespace velmar {

namespace {

// The length of the horizontal piece at each end of the line, and how far a loop reaches beyond
// the windows.
constexpr int kStub = 16;
constexpr int kHitDistance = 6;

// A field row widened to its window, in parent coordinates; right and bottom lie just past the row.
struct TRowEdges {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

// Right and Bottom are built from width and height because QRect::bottom() is one less. A row with
// top 20 and height 18 in a window at y 100 gives Top 120 and Bottom 138.
TRowEdges RowEdges(const TacQueryBuilderDataSourceControl& window, TSQLQualifiedName* field) {
    const QRect row = window.GetFieldRect(field);
    return {window.x(), window.y() + row.top(), window.x() + window.width(), window.y() + row.top() + row.height()};
}

// Only the first placeholder is replaced; a text without one comes back unchanged.
std::u16string ReplaceFirst(std::u16string text, const std::u16string& value) {
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, value);
    return text;
}

} // namespace

TacQueryBuilderLinkControl::TacQueryBuilderLinkControl(TacLink& link, QWidget* parent) : QWidget(parent), link_(link) {
    // The control needs the focus to receive the Delete key.
    setFocusPolicy(Qt::ClickFocus);
    setVisible(false);
}

// Gives null as soon as one condition fails, and Recalculate then leaves the line's geometry as it
// was.
TacQueryBuilderDataSourceControl* TacQueryBuilderLinkControl::WindowOf(TacQueryBuilderControlOwner* datasource) const {
    if (datasource == nullptr || datasource->IsDestroying()) return nullptr;
    auto* window = dynamic_cast<TacQueryBuilderDataSourceControl*>(datasource->GetControl(0));
    // The rows of a window have their places only once it is shown; showing it recomputes its links.
    if (window == nullptr || window->IsDestroying() || window->parentWidget() != parentWidget() || !window->isVisible())
        return nullptr;
    return window;
}

void TacQueryBuilderLinkControl::Recalculate() {
    if (destroying_) return;
    const TacQueryBuilderDataSourceControl* leftWindow = WindowOf(link_.LeftDatasource());
    const TacQueryBuilderDataSourceControl* rightWindow = WindowOf(link_.RightDatasource());
    if (leftWindow == nullptr || rightWindow == nullptr) return;
    const TRowEdges l = RowEdges(*leftWindow, link_.LeftField());
    const TRowEdges r = RowEdges(*rightWindow, link_.RightField());
    int x = 0;
    int w = 0;
    // A gap lies between the windows, so the line joins the facing edges. With the left window at
    // 100 to 200 and the right one at 300 to 400, x is 200 and w is 100.
    if (r.Left > l.Right) {
        leftEndOnRight_ = true;
        rightEndOnRight_ = false;
        x = l.Right;
        w = r.Left - l.Right;
    } else if (l.Left > r.Right) {
        leftEndOnRight_ = false;
        rightEndOnRight_ = true;
        x = r.Right;
        w = l.Left - r.Right;
    } else if (std::abs(l.Left - r.Left) <= std::abs(l.Right - r.Right)) {
        // The windows overlap horizontally, so both ends leave on the side where the edges are
        // closer together. For 100 to 200 and 120 to 260 the left edges differ by 20 and the right
        // ones by 60, so the line loops on the left, with x 84 and w 36.
        leftEndOnRight_ = rightEndOnRight_ = false;
        x = std::min(l.Left, r.Left) - kStub;
        w = std::max(l.Left, r.Left) - x;
    } else {
        // The loop goes out to the right of both windows, so the box reaches past the larger right edge.
        leftEndOnRight_ = rightEndOnRight_ = true;
        // For 100 to 200 and 40 to 190 the right edges are closer, giving x 190 and w 26, which
        // ends at 216, one stub past the larger edge.
        x = std::min(l.Right, r.Right);
        w = std::max(l.Right, r.Right) + kStub - x;
    }
    const int top = std::min(l.Top, r.Top);
    const int h = std::max(l.Bottom, r.Bottom) - top;
    // In a gap narrower than a stub the two stubs pass each other, and the box must hold both.
    // Edges at 110 and 116 give x 110 and w 6, which become x 100 and w 26: the stubs end at 126
    // and 100.
    if (w < kStub) {
        x = x + w - kStub;
        w = 2 * kStub - w;
    }
    // The 20 pixels above leave room for the cardinality glyphs, and the 4 on the other sides for
    // the marks at the line's ends.
    const QPoint origin(x - 4, top - 20);
    setGeometry(origin.x(), origin.y(), w + 8, h + 24);
    const auto ends = [&](const TRowEdges& row, bool onRight, QPoint& edge, QPoint& outward) {
        const int middle = (row.Top + row.Bottom) / 2 - origin.y();
        const int edgeX = (onRight ? row.Right : row.Left) - origin.x();
        edge = QPoint(edgeX, middle);
        outward = QPoint(edgeX + (onRight ? kStub : -kStub), middle);
    };
    // The right end is stored in reverse, edge last, so that the four points form one continuous
    // line from left edge to right edge.
    ends(l, leftEndOnRight_, points_[0], points_[1]);
    ends(r, rightEndOnRight_, points_[3], points_[2]);
    // The mask is built from points_, so it has to come after them. It clips the drawing as well
    // as the mouse, so whatever a painter draws must lie within HitRegion.
    setMask(HitRegion());
    update();
}

QRegion TacQueryBuilderLinkControl::HitRegion() const {
    QRegion region;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const QPoint a = points_[i];
        const QPoint b = points_[i + 1];
        // The stubs are horizontal, so only the middle segment can be slanted and need the stroker
        // below. A straight segment is simply a rectangle grown on all sides.
        if (a.x() == b.x() || a.y() == b.y()) {
            region += QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                          .adjusted(-kHitDistance, -kHitDistance, kHitDistance, kHitDistance);
            continue;
        }
        QPainterPath segment(a);
        segment.lineTo(b);
        QPainterPathStroker stroker;
        // The stroke is centred on the segment, so its width is twice the distance allowed on
        // either side.
        stroker.setWidth(2 * kHitDistance);
        stroker.setCapStyle(Qt::FlatCap);
        region += QRegion(stroker.createStroke(segment).toFillPolygon().toPolygon(), Qt::WindingFill);
    }
    // The marks at the ends and in the middle, and the cardinality glyphs above the stubs.
    for (const QPoint end : {points_[0], points_[3]}) region += QRect(end.x() - 10, end.y() - 10, 21, 21);
    // The same midpoint at which the painters centre their diamond; the diamond reaches 7 pixels
    // from it and the square 9.
    const QPoint middle((points_[1].x() + points_[2].x()) / 2, (points_[1].y() + points_[2].y()) / 2);
    region += QRect(middle.x() - 9, middle.y() - 9, 19, 19);
    // This square starts 20 pixels above the stub, as the painter's glyph does; the two must
    // change together.
    const auto glyph = [&](QPoint edge, QPoint outward, TacRelationCardinality cardinality) {
        if (cardinality != TacRelationCardinality::rcNone)
            region += QRect((edge.x() + outward.x()) / 2 - 8, edge.y() - 20, 17, 17);
    };
    glyph(points_[0], points_[1], link_.LeftCardinality());
    glyph(points_[3], points_[2], link_.RightCardinality());
    return region;
}

const TacQueryBuilderLinkPainter& TacQueryBuilderLinkControl::Painter() const {
    const TacQueryBuilderLinkPainter* painter = link_.QueryBuilder().LinkPainter();
    return painter != nullptr ? *painter : DefaultLinkPainter();
}

void TacQueryBuilderLinkControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TacLinkCanvas canvas(painter);
    const TacQueryBuilderPointArray points{FromQPoint(points_[0]), FromQPoint(points_[1]), FromQPoint(points_[2]),
                                           FromQPoint(points_[3])};
    Painter().Paint(canvas, points, hasFocus(), leftEndOnRight_, rightEndOnRight_, link_);
}

// The builder has one popup menu for all, so it is emptied first. The entries capture this control
// and must not run after it is gone. Validation comes last and sees the finished menu.
TacPopupMenu* TacQueryBuilderLinkControl::GetPopupMenu() {
    TacQueryBuilder& builder = link_.QueryBuilder();
    builder.ClearPopupMenu();
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBRemove), true, false, false, [this] { link_.Free(); });
    builder.AddPopupMenuItem(nullptr, u"-", true, false, false, nullptr);
    const TacBaseSyntaxProvider* provider = link_.SQLContext().SyntaxProvider();
    const bool outerMarks =
        provider != nullptr && (provider->SupportsPlusOuterJoin() || provider->SupportsStarEqualOuterJoin());
    // A link in the WHERE clause can be an outer join only through the dialect's own marks, so
    // without them the two entries are left out. Without a syntax provider no marks are assumed.
    if (!link_.InWhereClause() || outerMarks) {
        const std::u16string text = MenuCaption(acQBSelectAllRowsFrom);
        const auto caption = [&](const TacDatasource* datasource) {
            return ReplaceFirst(text, datasource != nullptr ? datasource->Caption() : std::u16string());
        };
        builder.AddPopupMenuItem(nullptr, caption(link_.LeftDatasource()), true, link_.LeftOuter(), false,
                                 [this] { ToggleLeftOuter(); });
        builder.AddPopupMenuItem(nullptr, caption(link_.RightDatasource()), true, link_.RightOuter(), false,
                                 [this] { ToggleRightOuter(); });
        builder.AddPopupMenuItem(nullptr, u"-", true, false, false, nullptr);
    }
    builder.AddPopupMenuItem(nullptr, MenuCaption(acQBEdit), true, false, true,
                             [this] { link_.ShowPropertiesDialog(); });
    builder.DoValidatePopupMenu(link_, this);
    return &builder.PopupMenu();
}

void TacQueryBuilderLinkControl::ShowPopupMenu(const QPoint& position) {
    PopupModelMenu(link_.QueryBuilder(), GetPopupMenu(), this, position);
}

void TacQueryBuilderLinkControl::ToggleLeftOuter() { link_.SetLeftOuter(!link_.LeftOuter()); }

void TacQueryBuilderLinkControl::ToggleRightOuter() { link_.SetRightOuter(!link_.RightOuter()); }

void TacQueryBuilderLinkControl::SetVisible(bool visible) {
    setVisible(visible);
    // Goes beneath its siblings so that the datasource windows stay above the line.
    if (visible) lower();
}

// Without a parent the widget is hidden, and the former parent no longer deletes it.
void TacQueryBuilderLinkControl::RemoveFromParent() { setParent(nullptr); }

void TacQueryBuilderLinkControl::MarkDestroying() { destroying_ = true; }

// A changed cardinality alters the mask, hence the full recalculation. The extra update repaints
// the line even when Recalculate returns early for want of a window.
void TacQueryBuilderLinkControl::UpdateControl(TacQueryBuilderControlOwner&) {
    Recalculate();
    update();
}

void TacQueryBuilderLinkControl::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// A link that has no condition once the dialog closes is freed.
void TacQueryBuilderLinkControl::mouseDoubleClickEvent(QMouseEvent*) {
    if (destroying_) return;
    link_.QueryBuilder().RunReportingErrors([this] {
        link_.ShowPropertiesDialog();
        // The dialog may have rebuilt the model, which let this control go with its link.
        if (!destroying_ && link_.GetCondition() == nullptr) link_.Free();
    });
}

void TacQueryBuilderLinkControl::contextMenuEvent(QContextMenuEvent* event) {
    if (!destroying_) ShowPopupMenu(event->globalPos());
}

// Other keys, and Delete with a modifier, go to the base class, which passes them on to the
// parent. Nothing here touches the control after Free, as it may go with its link.
void TacQueryBuilderLinkControl::keyPressEvent(QKeyEvent* event) {
    if (IsPlainDeleteKey(*event) && !destroying_) {
        link_.QueryBuilder().RunReportingErrors([this] { link_.Free(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// The painter draws a focused line differently, so gaining or losing the focus needs a repaint.
void TacQueryBuilderLinkControl::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TacQueryBuilderLinkControl::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace velmar

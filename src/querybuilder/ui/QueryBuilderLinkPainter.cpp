/*
 * Draws a link's line and marks in one of three styles and creates the painter for a given class
 * name. Each Paint draws the four-point line first and sets its own pen and brush afterwards,
 * because drawing the line changes both. Points 0 and 1 are the edge and stub end on the left
 * datasource's side, points 3 and 2 those on the right one's. The marks show which side keeps all
 * its rows, at the line's ends or as a diamond in its middle.
 */
#include "querybuilder/ui/QueryBuilderLinkPainter.h"

#include "querybuilder/Link.h"

#include <QPainter>
#include <QPolygon>

namespace velmar {

namespace {

// The link control's mask leaves room for a glyph of this size, so a larger one would be clipped.
constexpr int kGlyphSize = 16;

// Points with equal x count as running to the left.
int Direction(QPoint from, QPoint to) { return to.x() > from.x() ? 1 : -1; }

// Outward from the window edge: to the right of a right edge, to the left of a left edge.
int Outward(bool onRight) { return onRight ? 1 : -1; }

QPoint Middle(QPoint a, QPoint b) { return QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2); }

// The glyph of a cardinality, "1" or the infinity sign, centred over the stub from edge to outward.
void DrawCardinality(QPainter& painter, QPoint edge, QPoint outward, TacRelationCardinality cardinality,
                     const QColor& colour) {
    // Draws the stub again, 2 pixels wide, under the glyph.
    painter.setPen(QPen(colour, 2));
    painter.drawLine(edge, outward);
    const QPoint middle = Middle(edge, outward);
    // For a stub at y 100 from x 110 to 126 the middle is 118, so the glyph fills x 110 to 126 and
    // y 80 to 96, leaving 4 pixels above the line.
    const QRect glyph(middle.x() - kGlyphSize / 2, middle.y() - kGlyphSize - 4, kGlyphSize, kGlyphSize);
    painter.setPen(colour);
    // Every value but rcOne gives the infinity sign, so callers must leave out rcNone first.
    painter.drawText(glyph, Qt::AlignCenter,
                     cardinality == TacRelationCardinality::rcOne ? QStringLiteral("1") : QStringLiteral("\u221E"));
}

} // namespace

void TacQueryBuilderLinkPainter::DrawPolyline(QPainter& painter, const TacQueryBuilderPointArray& points,
                                              const QColor& colour, bool focused) {
    // The focus shows only in the width; the colour stays the same.
    painter.setPen(QPen(colour, focused ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

// An outer side gets a box behind its half of the diamond, which squares off that half; a full
// outer join therefore shows a whole square. The boxes come first so that the diamond is drawn
// over them.
void TacQueryBuilderLinkPainter::DrawJoinDiamond(QPainter& painter, QPoint middle, int direction, const TacLink& link) {
    const int x = middle.x();
    const int y = middle.y();
    const auto box = [&](int towards) {
        // The box lies against the direction given. With x 50 and direction 1, the left side's box
        // covers 43 to 50 and the right side's 50 to 57.
        const int from = x - 7 * towards;
        painter.drawRect(std::min(from, x), y - 7, 7, 14);
    };
    if (link.LeftOuter()) box(direction);
    if (link.RightOuter()) box(-direction);
    painter.drawPolygon(QPolygon({QPoint(x, y - 7), QPoint(x + 7, y), QPoint(x, y + 7), QPoint(x - 7, y)}));
}

void TacQueryBuilderLinkPainterSimple::Paint(QPainter& painter, const TacQueryBuilderPointArray& points, bool focused,
                                             bool leftEndOnRight, bool rightEndOnRight, const TacLink& link) const {
    DrawPolyline(painter, points, LinkColor, focused);
    painter.setBrush(LinkShapesColor);
    painter.setPen(QPen(LinkColor, 1));
    // A side that keeps all its rows gets a triangle with its tip on the window edge, any other
    // side a circle. Both extend away from the window: at a right edge of 110 the circle covers
    // 110 to 118, at a left edge of 200 it covers 192 to 200.
    const auto mark = [&](QPoint edge, bool keepsAll, bool onRight) {
        const int out = Outward(onRight);
        if (keepsAll)
            painter.drawPolygon(
                QPolygon({edge, QPoint(edge.x() + 8 * out, edge.y() - 4), QPoint(edge.x() + 8 * out, edge.y() + 4)}));
        else
            painter.drawEllipse(QRect(onRight ? edge.x() : edge.x() - 8, edge.y() - 4, 8, 8));
    };
    mark(points[0], link.LeftOuter(), leftEndOnRight);
    mark(points[3], link.RightOuter(), rightEndOnRight);
}

void TacQueryBuilderLinkPainterMSSQL::Paint(QPainter& painter, const TacQueryBuilderPointArray& points, bool focused,
                                            bool, bool, const TacLink& link) const {
    DrawPolyline(painter, points, LinkColor, focused);
    painter.setBrush(LinkColorFocused);
    painter.setPen(QPen(LinkBorderColor, 1));
    // The direction comes from the window edges, so it stays the same when the stubs pass each
    // other in a narrow gap.
    DrawJoinDiamond(painter, Middle(points[1], points[2]), Direction(points[0], points[3]), link);
}

void TacQueryBuilderLinkPainterAccess::Paint(QPainter& painter, const TacQueryBuilderPointArray& points, bool focused,
                                             bool leftEndOnRight, bool rightEndOnRight, const TacLink& link) const {
    DrawPolyline(painter, points, LinkColor, focused);
    const bool leftGlyph = link.LeftCardinality() != TacRelationCardinality::rcNone;
    const bool rightGlyph = link.RightCardinality() != TacRelationCardinality::rcNone;
    if (leftGlyph) DrawCardinality(painter, points[0], points[1], link.LeftCardinality(), LinkColor);
    if (rightGlyph) DrawCardinality(painter, points[3], points[2], link.RightCardinality(), LinkColor);
    // In this style the diamond replaces the marks at the ends, while the cardinality glyphs
    // remain.
    if (MarkStyle == TacMarkStyle::msEnterpriseManager) {
        painter.setBrush(focused ? MarkColorFocused : MarkColor);
        painter.setPen(QPen(LinkColor, 1));
        // The direction here follows the middle segment, on which the diamond sits.
        DrawJoinDiamond(painter, Middle(points[1], points[2]), Direction(points[1], points[2]), link);
        return;
    }
    painter.setBrush(LinkColor);
    painter.setPen(QPen(LinkColor, 1));
    // The arrowhead points into the window whose rows are not all kept.
    const auto mark = [&](QPoint edge, bool arrow, bool onRight) {
        const int out = Outward(onRight);
        if (arrow)
            painter.drawPolygon(
                QPolygon({edge, QPoint(edge.x() + 4 * out, edge.y() - 4), QPoint(edge.x() + 4 * out, edge.y() + 4)}));
        else
            painter.drawRect(onRight ? edge.x() : edge.x() - 4, edge.y() - 2, 4, 4);
    };
    // The flags are crossed: a right outer join puts the arrow at the left end. A cardinality
    // glyph takes the place of the small square but not of the arrow, so with a glyph and no outer
    // join that end gets no further mark.
    if (!leftGlyph || link.RightOuter()) mark(points[0], link.RightOuter(), leftEndOnRight);
    if (!rightGlyph || link.LeftOuter()) mark(points[3], link.LeftOuter(), rightEndOnRight);
}

// Names are not checked for duplicates; CreatePainter takes the first match, so a later entry of
// the same name is not reached.
void TacQueryBuilderLinkPainters::Add(std::string className, TFactory factory) {
    entries_.push_back({std::move(className), std::move(factory)});
}

std::unique_ptr<TacQueryBuilderLinkPainter>
TacQueryBuilderLinkPainters::CreatePainter(const std::string& className) const {
    for (const TEntry& entry : entries_)
        if (entry.ClassName == className) return entry.Factory();
    // An unknown or empty name falls back to the Access style instead of giving null.
    return std::make_unique<TacQueryBuilderLinkPainterAccess>();
}

const TacQueryBuilderLinkPainters& LinkPainters() {
    // Filled once, on the first call, and constant from then on.
    static const TacQueryBuilderLinkPainters painters = [] {
        TacQueryBuilderLinkPainters made;
        made.Add("TacQueryBuilderLinkPainterSimple",
                 [] { return std::make_unique<TacQueryBuilderLinkPainterSimple>(); });
        made.Add("TacQueryBuilderLinkPainterMSSQL", [] { return std::make_unique<TacQueryBuilderLinkPainterMSSQL>(); });
        made.Add("TacQueryBuilderLinkPainterAccess",
                 [] { return std::make_unique<TacQueryBuilderLinkPainterAccess>(); });
        return made;
    }();
    return painters;
}

} // namespace velmar

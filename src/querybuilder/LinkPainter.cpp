/*
 * Draws a link as a line through four points, of which 0 and 3 lie on the window edges, and adds
 * marks for outer joins and cardinalities in one of three styles. Each Paint strokes the line
 * first and sets pen and brush again before the marks, so the marks lie on top of it. A registry
 * maps class names to factories, and the Access style serves as the fallback for unknown names and
 * as the default.
 */
#include "querybuilder/LinkPainter.h"

#include "querybuilder/Link.h"
#include "querybuilder/QueryBuilder.h"

#include <algorithm>

namespace velmar {

namespace {

constexpr int kGlyphSize = 16;

// Points with equal X count as running to the left.
int Direction(TacPoint from, TacPoint to) { return to.X > from.X ? 1 : -1; }

// Outward from the window edge: to the right of a right edge, to the left of a left edge.
int Outward(bool onRight) { return onRight ? 1 : -1; }

TacPoint Middle(TacPoint a, TacPoint b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

// The glyph of a cardinality, "1" or the infinity sign, centred over the stub from edge to outward.
void DrawCardinality(IacLinkCanvas& canvas, TacPoint edge, TacPoint outward, TacRelationCardinality cardinality,
                     TacColor colour) {
    canvas.SetPen(colour, 2);
    canvas.Polyline({edge, outward});
    // For a stub whose middle is at 100, 50 the box starts at 92, 30 and ends at Y 46, which
    // leaves 4 units between glyph and line. Every value but rcOne draws the infinity sign, so
    // callers must leave out rcNone.
    const TacPoint middle = Middle(edge, outward);
    canvas.SetPen(colour, 1);
    canvas.Text(middle.X - kGlyphSize / 2, middle.Y - kGlyphSize - 4, kGlyphSize, kGlyphSize,
                cardinality == TacRelationCardinality::rcOne ? u"1" : u"\u221E");
}

} // namespace

// A painter may have no builder, as the default one has none, and before the controls exist there
// is nothing to refresh.
void TacQueryBuilderLinkPainter::Changed() {
    if (builder_ != nullptr && builder_->ControlsCreated()) builder_->ApplySettings();
}

void TacQueryBuilderLinkPainter::DrawPolyline(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points,
                                              TacColor colour, bool focused) {
    canvas.SetPen(colour, focused ? 2 : 1);
    canvas.SetBrush(std::nullopt);
    canvas.Polyline(std::vector<TacPoint>(points.begin(), points.end()));
}

void TacQueryBuilderLinkPainter::DrawJoinDiamond(IacLinkCanvas& canvas, TacPoint middle, int direction,
                                                 const TacLink& link) {
    const int x = middle.X;
    const int y = middle.Y;
    // Fills the half of the diamond's square that faces away from the given direction. With the
    // middle at X 100 and the link running right, left outer gives the box from 93 to 100 and
    // right outer the one from 100 to 107, so each box lies towards the end that keeps all its
    // rows. The diamond is drawn last, over the boxes.
    const auto box = [&](int towards) {
        const int from = x - 7 * towards;
        canvas.Rectangle(std::min(from, x), y - 7, 7, 14);
    };
    if (link.LeftOuter()) box(direction);
    if (link.RightOuter()) box(-direction);
    canvas.Polygon({{x, y - 7}, {x + 7, y}, {x, y + 7}, {x - 7, y}});
}

void TacQueryBuilderLinkPainterSimple::Paint(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points,
                                             bool focused, bool leftEndOnRight, bool rightEndOnRight,
                                             const TacLink& link) const {
    DrawPolyline(canvas, points, linkColor_, focused);
    canvas.SetBrush(linkShapesColor_);
    canvas.SetPen(linkColor_, 1);
    // An end that keeps all its rows gets a triangle with its tip on the window edge, the other a
    // circle. Both reach 8 units outward; the circle is given by its left corner, so at a left
    // edge with X 200 it starts at 192.
    const auto mark = [&](TacPoint edge, bool keepsAll, bool onRight) {
        const int out = Outward(onRight);
        if (keepsAll)
            canvas.Polygon({edge, {edge.X + 8 * out, edge.Y - 4}, {edge.X + 8 * out, edge.Y + 4}});
        else
            canvas.Ellipse(onRight ? edge.X : edge.X - 8, edge.Y - 4, 8, 8);
    };
    mark(points[0], link.LeftOuter(), leftEndOnRight);
    mark(points[3], link.RightOuter(), rightEndOnRight);
}

void TacQueryBuilderLinkPainterMSSQL::Paint(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points,
                                            bool focused, bool, bool, const TacLink& link) const {
    DrawPolyline(canvas, points, linkColor_, focused);
    canvas.SetBrush(linkColorFocused_);
    canvas.SetPen(linkBorderColor_, 1);
    // The direction comes from the two outer ends, so the boxes follow the position of the windows
    // even if the middle stretch is vertical.
    DrawJoinDiamond(canvas, Middle(points[1], points[2]), Direction(points[0], points[3]), link);
}

void TacQueryBuilderLinkPainterAccess::Paint(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points,
                                             bool focused, bool leftEndOnRight, bool rightEndOnRight,
                                             const TacLink& link) const {
    DrawPolyline(canvas, points, linkColor_, focused);
    // Cardinality glyphs are drawn in both mark styles. They change the pen, which is why it is
    // set again before the marks.
    const bool leftGlyph = link.LeftCardinality() != TacRelationCardinality::rcNone;
    const bool rightGlyph = link.RightCardinality() != TacRelationCardinality::rcNone;
    if (leftGlyph) DrawCardinality(canvas, points[0], points[1], link.LeftCardinality(), linkColor_);
    if (rightGlyph) DrawCardinality(canvas, points[3], points[2], link.RightCardinality(), linkColor_);
    // In this style the diamond in the middle replaces the marks at the window edges.
    if (markStyle_ == TacMarkStyle::msEnterpriseManager) {
        canvas.SetBrush(focused ? MarkColorFocused() : MarkColor());
        canvas.SetPen(linkColor_, 1);
        DrawJoinDiamond(canvas, Middle(points[1], points[2]), Direction(points[1], points[2]), link);
        return;
    }
    canvas.SetBrush(linkColor_);
    canvas.SetPen(linkColor_, 1);
    // The arrowhead points into the window whose rows are not all kept.
    const auto mark = [&](TacPoint edge, bool arrow, bool onRight) {
        const int out = Outward(onRight);
        if (arrow)
            canvas.Polygon({edge, {edge.X + 4 * out, edge.Y - 4}, {edge.X + 4 * out, edge.Y + 4}});
        else
            canvas.Rectangle(onRight ? edge.X : edge.X - 4, edge.Y - 2, 4, 4);
    };
    // A plain square gives way to a cardinality glyph, an arrowhead doesn't. A left outer link
    // without cardinalities gets a square at point 0 and an arrow at point 3; with both glyphs
    // present only the arrow remains.
    if (!leftGlyph || link.RightOuter()) mark(points[0], link.RightOuter(), leftEndOnRight);
    if (!rightGlyph || link.LeftOuter()) mark(points[3], link.LeftOuter(), rightEndOnRight);
}

void TacQueryBuilderLinkPainters::Add(std::string className, TFactory factory) {
    entries_.push_back({std::move(className), std::move(factory)});
}

// Entries are searched in the order they were added, so the first of two equal names wins. An
// unknown name yields the Access painter instead of null.
std::unique_ptr<TacQueryBuilderLinkPainter> TacQueryBuilderLinkPainters::CreatePainter(const std::string& className,
                                                                                       TacQueryBuilder* builder) const {
    for (const TEntry& entry : entries_)
        if (entry.ClassName == className) return entry.Factory(builder);
    return std::make_unique<TacQueryBuilderLinkPainterAccess>(builder);
}

// The registry is filled on the first call and shared from then on. The reference is not const, so
// further styles can be added to it.
TacQueryBuilderLinkPainters& LinkPainters() {
    static TacQueryBuilderLinkPainters painters = [] {
        TacQueryBuilderLinkPainters made;
        made.Add("TacQueryBuilderLinkPainterSimple",
                 [](TacQueryBuilder* builder) { return std::make_unique<TacQueryBuilderLinkPainterSimple>(builder); });
        made.Add("TacQueryBuilderLinkPainterMSSQL",
                 [](TacQueryBuilder* builder) { return std::make_unique<TacQueryBuilderLinkPainterMSSQL>(builder); });
        made.Add("TacQueryBuilderLinkPainterAccess",
                 [](TacQueryBuilder* builder) { return std::make_unique<TacQueryBuilderLinkPainterAccess>(builder); });
        return made;
    }();
    return painters;
}

// One shared painter without a builder, so a change to it refreshes no controls.
const TacQueryBuilderLinkPainter& DefaultLinkPainter() {
    static const TacQueryBuilderLinkPainterAccess painter(nullptr);
    return painter;
}

} // namespace velmar

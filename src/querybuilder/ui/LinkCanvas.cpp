/*
 * Carries out a link painter's drawing calls on a QPainter, converting points, colours and text on
 * the way. Pen and brush stay in the painter between calls, so SetPen and SetBrush affect the
 * shapes drawn after them.
 */
#include "querybuilder/ui/LinkCanvas.h"

#include "querybuilder/ui/DisplaySettings.h"

#include <QPainter>
#include <QPolygon>

namespace velmar {

namespace {

QPolygon ToQPolygon(const std::vector<TacPoint>& points) {
    QPolygon polygon;
    for (const TacPoint point : points) polygon << ToQPoint(point);
    return polygon;
}

} // namespace

void TacLinkCanvas::SetPen(TacColor colour, int width) { painter_.setPen(QPen(ToQColor(colour, Qt::black), width)); }

void TacLinkCanvas::SetBrush(TacColor colour) {
    // Without a colour the shapes are left unfilled, whereas SetPen falls back to black, so an
    // outline is still drawn.
    if (colour)
        painter_.setBrush(ToQColor(colour, Qt::black));
    else
        painter_.setBrush(Qt::NoBrush);
}

void TacLinkCanvas::Polyline(const std::vector<TacPoint>& points) { painter_.drawPolyline(ToQPolygon(points)); }

void TacLinkCanvas::Polygon(const std::vector<TacPoint>& points) { painter_.drawPolygon(ToQPolygon(points)); }

void TacLinkCanvas::Rectangle(int x, int y, int width, int height) { painter_.drawRect(x, y, width, height); }

void TacLinkCanvas::Ellipse(int x, int y, int width, int height) { painter_.drawEllipse(x, y, width, height); }

void TacLinkCanvas::Text(int x, int y, int width, int height, const std::u16string& text) {
    // The text is centred both ways in the rectangle and takes its colour from the current pen.
    painter_.drawText(QRect(x, y, width, height), Qt::AlignCenter, QString::fromStdU16String(text));
}

} // namespace velmar

/*
 * Adapts a QPainter to the drawing interface used by link painters, and converts points between
 * the builder's type and Qt's in both directions.
 */
#pragma once

#include "querybuilder/LinkPainter.h"

#include <QPoint>

class QPainter;

namespace velmar {

inline QPoint ToQPoint(TacPoint point) { return {point.X, point.Y}; }
inline TacPoint FromQPoint(QPoint point) { return {point.x(), point.y()}; }

// A link painter's drawing on a Qt painter.
class TacLinkCanvas : public IacLinkCanvas {
public:
    explicit TacLinkCanvas(QPainter& painter) : painter_(painter) {}

    void SetPen(TacColor colour, int width) override;
    void SetBrush(TacColor colour) override;
    void Polyline(const std::vector<TacPoint>& points) override;
    void Polygon(const std::vector<TacPoint>& points) override;
    void Rectangle(int x, int y, int width, int height) override;
    void Ellipse(int x, int y, int width, int height) override;
    void Text(int x, int y, int width, int height, const std::u16string& text) override;

private:
    // Held by reference and not owned: the painter must outlive the canvas and be active on a
    // device while anything is drawn.
    QPainter& painter_;
};

} // namespace velmar

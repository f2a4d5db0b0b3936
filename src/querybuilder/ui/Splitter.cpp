/*
 * Turns dragging a thin bar into a fixed width or height for the panel beside it. The panel's size
 * is kept in the panel's own minimum size, which SetPanelSize sets and PanelSize reads back, so a
 * new size counts before the layout has run. A drag lasts from press to release, with dragSize_ at
 * 0 or more.
 */
#include "querybuilder/ui/Splitter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace velmar {

TacSplitterBase::TacSplitterBase(QWidget* parent) : QWidget(parent) { SetThickness(3); }

void TacSplitterBase::Attach(QWidget* panel, TAlign align) {
    // Read before align_ changes, because Thickness looks at the width or the height depending on
    // it: a bar 3 wide has a minimum height of 0.
    const int thickness = Thickness();
    panel_ = panel;
    align_ = align;
    setCursor(IsVertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
    SetThickness(thickness);
}

void TacSplitterBase::SetThickness(int value) {
    value = std::max(value, 0);
    if (IsVertical()) {
        // Both directions are set, so that a bar attached anew loses the limit it had in the other
        // one.
        setMinimumSize(value, 0);
        setMaximumSize(value, QWIDGETSIZE_MAX);
    } else {
        setMinimumSize(0, value);
        setMaximumSize(QWIDGETSIZE_MAX, value);
    }
}

int TacSplitterBase::Thickness() const { return IsVertical() ? minimumWidth() : minimumHeight(); }

int TacSplitterBase::PanelSize() const {
    if (panel_ == nullptr) return 0;
    return IsVertical() ? panel_->minimumWidth() : panel_->minimumHeight();
}

void TacSplitterBase::SetPanelSize(int value) {
    if (panel_ == nullptr) return;
    value = std::max(value, 0);
    if (IsVertical())
        panel_->setFixedWidth(value);
    else
        panel_->setFixedHeight(value);
}

void TacSplitterBase::CollapsePanel() {
    if (panel_ == nullptr || PanelSize() == 0) return;
    savedSize_ = PanelSize();
    SetPanelSize(0);
}

void TacSplitterBase::RestorePanel() {
    if (panel_ == nullptr || PanelSize() != 0) return;
    SetPanelSize(savedSize_ != 0 ? savedSize_ : 30);
}

void TacSplitterBase::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
}

void TacSplitterBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || panel_ == nullptr) return;
    dragStart_ = event->globalPosition().toPoint();
    dragSize_ = PanelSize();
}

void TacSplitterBase::mouseMoveEvent(QMouseEvent* event) {
    if (dragSize_ < 0) return;
    // Global positions, because the bar itself moves along with the panel's edge during the drag.
    const QPoint delta = event->globalPosition().toPoint() - dragStart_;
    int size = dragSize_;
    switch (align_) {
    case TAlign::Left: size += delta.x(); break;
    // A panel right of the bar shrinks as the bar moves right: from 200, a move of 30 gives 170,
    // where a left panel would get 230.
    case TAlign::Right: size -= delta.x(); break;
    case TAlign::Top: size += delta.y(); break;
    case TAlign::Bottom: size -= delta.y(); break;
    }
    // The panel cannot grow past what its parent leaves beside the splitter.
    if (QWidget* parent = parentWidget()) {
        const int room = IsVertical() ? parent->width() : parent->height();
        // In a parent 400 wide with a bar of 3, the panel gets at most 394.
        size = std::min(size, std::max(room - 2 * Thickness(), 0));
    }
    SetPanelSize(size);
}

void TacSplitterBase::mouseReleaseEvent(QMouseEvent*) {
    if (dragSize_ < 0) return;
    const bool resized = PanelSize() != dragSize_;
    // Ends the drag before the callback runs; a click that left the size unchanged reports
    // nothing.
    dragSize_ = -1;
    if (resized && OnPanelResized) OnPanelResized(PanelSize());
}

} // namespace velmar

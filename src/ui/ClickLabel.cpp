/*
 * Turns a left-button release within the label's bounds into a call of the stored action, if one
 * is set.
 */
#include "ui/ClickLabel.h"

#include <QMouseEvent>

namespace velmar {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

} // namespace velmar

#pragma once

#include "querybuilder/ui/Splitter.h"

#include <QApplication>
#include <QMouseEvent>

namespace velmar::test {

// Drags the splitter by dx pixels to the right with the left mouse button: press, move, release.
inline void DragSplitter(TacSplitter& splitter, int dx) {
    const QPointF from(1, 10);
    const QPointF to = from + QPointF(dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, splitter.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&splitter, &press);
    QMouseEvent move(QEvent::MouseMove, to, splitter.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&splitter, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, splitter.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&splitter, &release);
}

} // namespace velmar::test

#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

namespace velmar::test {

// A drag of the data into, over and onto the widget at the point, as the window system sends it; whether the
// widget accepted the drag before the drop. A drag started offscreen never reaches another widget, so tests
// send its events themselves.
inline bool SendDragAndDrop(QWidget& target, const QMimeData& data, QPoint point) {
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    const bool accepted = enter.isAccepted() && move.isAccepted();
    QDropEvent drop(point, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    QApplication::processEvents();
    return accepted;
}

} // namespace velmar::test

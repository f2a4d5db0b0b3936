#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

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

// The same drag sent as the window system sends it: to the widget under the point, or its nearest parent that
// accepts drops; the point is in the coordinates of the window.
inline bool SendDragAndDropOver(QWidget& window, const QMimeData& data, QPoint point) {
    QWidget* target = window.childAt(point);
    if (target == nullptr) target = &window;
    while (!target->acceptDrops() && target != &window) target = target->parentWidget();
    return SendDragAndDrop(*target, data, target->mapFrom(&window, point));
}

// Presses the left button at the point of the view's viewport and moves the mouse away with it held, as a
// user starts a drag. A drag the view starts is handed to started and cancelled as it runs.
inline void MouseDrag(QAbstractScrollArea& view, QPoint start, const std::function<void(QDrag&)>& started) {
    QWidget& viewport = *view.viewport();
    QTest::mousePress(&viewport, Qt::LeftButton, {}, start);
    QTimer::singleShot(0, &view, [&] {
        if (auto* drag = view.findChild<QDrag*>()) started(*drag);
        QDrag::cancel();
    });
    // The first move arms the drag, the next one starts it.
    for (const QPoint& to : {start + QPoint(20, 20), start + QPoint(40, 40)}) {
        QMouseEvent move(QEvent::MouseMove, to, viewport.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&viewport, &move);
    }
    QTest::mouseRelease(&viewport, Qt::LeftButton, {}, start);
    QCoreApplication::processEvents();
}

} // namespace velmar::test

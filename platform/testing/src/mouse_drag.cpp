// Drags delivered as the desktop delivers them (mouse_drag.h).
#include "platform/testing/mouse_drag.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform::testing {

QWidget* DragInWindow(QWidget* top, QPoint from, std::initializer_list<QPoint> through) {
  QWidget* pressed = top->childAt(from);
  if (!pressed) pressed = top;
  // Sent to the pressed window as a captured mouse reaches it, at points
  // mapped when sent (it may have moved with the drag). Sent directly: a
  // test's press may fall on the window's own origin, which QTest would
  // take for "no point" and move to the window's centre.
  const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(pressed->mapFrom(top, point)), QPointF(top->mapToGlobal(point)),
                      button, held, Qt::NoModifier);
    QApplication::sendEvent(pressed, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  QPoint last = from;
  for (const QPoint& point : through) {
    send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    last = point;
  }
  send(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
  return pressed;
}

}  // namespace platform::testing

// A drag with the left button as the desktop delivers it, for tests of
// windows whose parts move while they are dragged (a split bar): the press
// goes to the window under the point, and the moves and the release to the
// window that took the press, each at the point given in the top-level
// window's coordinates, wherever the pressed window has moved meanwhile.
#pragma once
#include <QPoint>
#include <QWidget>
#include <initializer_list>

namespace platform::testing {

// Presses at from, moves through the points and releases at the last one
// (at from when there are none); all in top's coordinates. Returns the
// window that took the press (top when no child lies under from).
QWidget* DragInWindow(QWidget* top, QPoint from, std::initializer_list<QPoint> through);

}  // namespace platform::testing

// The chart view as the view tests show it: a window of its own at a
// place on the screen, its refresh timer stopped (the tests send what it
// would ask for), an item opened on a page; its paints run as the screen
// runs them, and its pixels read as the screen keeps them.
#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/types.h"
#include "zeb/views/stock/stock_view.h"

namespace stock_view_test {

// Opens the item on the view's page of `mode`; what SetCurItem answered.
inline int OpenChartItem(CStockView& view, SCodeInfo code, int mode) {
  SCurItem item;
  item.page = kPageChart;
  item.mode = mode;
  item.code = code;
  return view.SetCurItem(&item);
}

// Shows the view at `place` with the item on the page of `mode`; what
// SetCurItem answered.
inline int ShowChartView(CStockView& view, const RECT& place, SCodeInfo code, int mode) {
  view.Create(nullptr, CRect(place.left, place.top, place.right, place.bottom), 0,
              WS_POPUP | WS_VISIBLE);
  view.OnInitialUpdate();
  view.KillTimer(kChartRefreshTimer);
  return OpenChartItem(view, code, mode);
}

// What the program does once the input or the packets it was handling are
// done, before it paints: the messages they posted are handled, so the
// view has taken its parts' changes (it takes them once a burst is over).
inline void EndOfBurst() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

// The paints asked for so far: only what was asked for reaches the
// window's kept pixels.
inline void RunPaints() {
  // A paint may ask for more (what it found changed): those run too.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// The window's pixels as the screen keeps them.
inline QImage WindowPixels(CStockView& view) {
  QWidget* w = view.GetWidget();
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  return w->screen()
      ->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace stock_view_test

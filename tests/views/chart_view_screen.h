// What a chart view shows on screen, and what a whole repaint of the same
// state shows: the view's paints go only where it asked for them (the
// window's pending update region, as the platform hands it out), into the
// window's backing store, which is read back as the screen. A view whose
// partial repaints miss a change shows a different picture than after a
// repaint of everything; the tests compare the two pixel for pixel.
#pragma once
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "zeb/views/stock/stock_view.h"

namespace views_test {

// The view's window as the screen shows it once its pending paints are done.
inline QImage ScreenOf(CStockView& view) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QWidget* widget = view.GetWidget();
  return widget->screen()->grabWindow(widget->winId()).toImage();
}

// The same view repainted whole (its state unchanged).
inline QImage WholeOf(CStockView& view) {
  view.Repaint();
  return ScreenOf(view);
}

// The number of pixels where two pictures of the same size differ.
inline int Differing(const QImage& got, const QImage& want) {
  if (got.size() != want.size()) return got.width() * got.height() + 1;
  int differing = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) differing += got.pixel(x, y) != want.pixel(x, y);
  return differing;
}

// What shows now differs from a whole repaint of it in this many pixels
// (and the whole repaint then shows).
inline int DifferingFromWhole(CStockView& view) {
  const QImage shown = ScreenOf(view);
  return Differing(shown, WholeOf(view));
}

}  // namespace views_test

// What a chart view shows on screen, and what a whole repaint of the same
// state shows: the view's paints go only where it asked for them (the
// window's pending update region, as the platform hands it out), into the
// window's backing store, which is read back as the screen. A view whose
// partial repaints miss a change shows a different picture than after a
// repaint of everything; the tests compare the two pixel for pixel.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/testing/app.h"
#include "zeb/views/stock/stock_view.h"

namespace views_test {

// A base made before a fixture's others: the widgets' application exists
// before any window does.
struct WidgetApplicationFirst {
  WidgetApplicationFirst() { platform::testing::EnsureApplication(); }
};

// The view's window as the screen shows it once its pending paints are done.
inline QImage ScreenOf(CStockView& view) {
  // The pointer put somewhere brings a mouse move the platform delivers
  // later, whose change is painted later still.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  QWidget* widget = view.GetWidget();
  return widget->screen()->grabWindow(widget->winId()).toImage();
}

// The same view repainted whole (its state unchanged).
inline QImage WholeOf(CStockView& view) {
  view.Repaint();
  return ScreenOf(view);
}

// The number of pixels where two pictures of the same size differ in
// colour. Rows alike as a whole are passed over at once.
inline int Differing(const QImage& got, const QImage& want) {
  if (got.size() != want.size()) return got.width() * got.height() + 1;
  const QImage g = got.convertToFormat(QImage::Format_RGB32);
  const QImage w = want.convertToFormat(QImage::Format_RGB32);
  const size_t bytes = size_t(w.width()) * sizeof(QRgb);
  int differing = 0;
  for (int y = 0; y < w.height(); ++y) {
    const auto* gr = reinterpret_cast<const QRgb*>(g.constScanLine(y));
    const auto* wr = reinterpret_cast<const QRgb*>(w.constScanLine(y));
    if (std::memcmp(gr, wr, bytes) == 0) continue;
    for (int x = 0; x < w.width(); ++x)
      differing += qRgb(qRed(gr[x]), qGreen(gr[x]), qBlue(gr[x])) !=
                   qRgb(qRed(wr[x]), qGreen(wr[x]), qBlue(wr[x]));
  }
  return differing;
}

// What shows now differs from a whole repaint of it in this many pixels
// (and the whole repaint then shows). With ZEB_REPAINT_PNG_DIR set, the
// two pictures of a difference are saved there as shown.png and whole.png,
// and the whole one with the differing pixels in magenta as differing.png.
inline int DifferingFromWhole(CStockView& view) {
  const QImage shown = ScreenOf(view);
  const QImage whole = WholeOf(view);
  const int differing = Differing(shown, whole);
  if (const char* dir = std::getenv("ZEB_REPAINT_PNG_DIR"); dir && differing != 0) {
    shown.save(QString(dir) + "/shown.png", "PNG");
    whole.save(QString(dir) + "/whole.png", "PNG");
    QImage marked = whole.convertToFormat(QImage::Format_RGB32);
    QRect where;
    for (int y = 0; y < marked.height() && y < shown.height(); ++y)
      for (int x = 0; x < marked.width() && x < shown.width(); ++x)
        if (shown.pixel(x, y) != whole.pixel(x, y)) {
          marked.setPixel(x, y, qRgb(255, 0, 255));
          where |= QRect(x, y, 1, 1);
        }
    marked.save(QString(dir) + "/differing.png", "PNG");
    std::fprintf(stderr, "%d pixels differ in (%d,%d)-(%d,%d)\n", differing, where.left(),
                 where.top(), where.right(), where.bottom());
  }
  return differing;
}

}  // namespace views_test

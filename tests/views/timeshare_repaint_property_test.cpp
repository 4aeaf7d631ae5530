// The time-share page repaints only what changed (the newest points'
// columns, the cursor's lines, the floating box, the panel's rows): this
// searches random sequences of what reaches the view (mouse moves in and
// out of the chart, clicks, keys, pushed ticks, minute replies, resizes,
// colour-scheme changes) for one after which the window shows anything
// else than a whole repaint of the same state would, pixel for pixel. The
// window is painted as the screen paints it: only what the view asked for
// reaches its kept pixels.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstring>

#include "platform/testing/app.h"
#include "tables/chart_packet_bytes.h"
#include "tables/tables_test_support.h"
#include "views/timeshare_view_events.h"
#include "views/stock_view_support.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/views/stock/stock_view.h"

using namespace tables_test;
using view_events::EKind;
using view_events::SEvent;

namespace {

constexpr uint16_t kMarket = 4114;
constexpr int32_t kCode = 602001;
constexpr uint32_t kPreClose = 12340;
constexpr int kWidth = 760, kHeight = 460;
// Where the view lies on the screen: the pointer's place there (0, 0)
// is outside it, as after the mouse left.
constexpr int kLeft = 40, kTop = 40;

struct WidgetApplicationFirst {
  WidgetApplicationFirst() { platform::testing::EnsureApplication(); }
};

class TimeSharePage : public WidgetApplicationFirst, public TablesTest {
 protected:
  TimeSharePage() {
    LoadMarket({{kMarket, {Item(kCode, "A", kPreClose, 100, 50000)}}});
    savedColours = *CSysStyle::GetInstance()->GetColorList();
    stock_view_test::ShowChartView(view, RECT{kLeft, kTop, kLeft + kWidth, kTop + kHeight},
                                   SCodeInfo{kMarket, kCode}, 0x10);
    Apply(SEvent{EKind::kMinutes, 0, 0, 0, 30, 1});
  }
  ~TimeSharePage() override {
    view.DestroyWindow();
    *CSysStyle::GetInstance()->GetColorList() = savedColours;
  }
  void Feed(const std::string& body) { view.OnData(body.data(), static_cast<int>(body.size())); }

  void Apply(const SEvent& e) {
    const CPoint at(e.x, e.y);
    switch (e.kind) {
      case EKind::kMouseMove: view.OnMouseMove(0, at); break;
      case EKind::kMouseLeave: view.SendMessage(WM_MOUSELEAVE, 0, 0); break;
      case EKind::kClick:
        view.OnLButtonDown(MK_LBUTTON, at);
        view.OnLButtonUp(0, at);
        break;
      case EKind::kKey: view.OnKey(e.key, 0x100, 0xFFFF0000); break;
      case EKind::kTick: {
        TickBytes t;
        t.time = static_cast<uint16_t>(570 + e.a);
        t.last = static_cast<uint32_t>(int(kPreClose) + 10 * e.b);
        t.open = kPreClose;
        t.high = std::max(t.last, kPreClose);
        t.low = std::min(t.last, kPreClose);
        t.average = t.last;
        volume += 7;
        t.volume = volume;
        t.curVolume = 7;
        t.levels = TenLevels(t.last, t.last + 10);
        Feed(PushBody({t}));
        break;
      }
      case EKind::kMinutes: {
        TickBytes quote;
        quote.time = static_cast<uint16_t>(570 + e.a - 1);
        quote.last = kPreClose;
        volume = 90;
        quote.volume = volume;
        quote.levels = TenLevels(kPreClose, kPreClose + 10);
        std::vector<PointBytes> points;
        for (int i = 0; i < e.a; ++i)
          points.push_back({static_cast<uint16_t>(i),
                            static_cast<uint32_t>(int(kPreClose) + 10 * e.b * (i % 7)), 3,
                            kPreClose});
        Feed(TraceBody(quote, {}, -1, points));
        break;
      }
      case EKind::kResize: view.MoveWindow(kLeft, kTop, e.x, e.y); break;
      case EKind::kScheme:
        for (SColorEntry& c : *CSysStyle::GetInstance()->GetColorList())
          if (c.id == e.a) c.color = static_cast<COLORREF>(e.b);
        view.OnSchemeChanged();
        break;
    }
    // The window paints what the view asked for, as the screen does.
    stock_view_test::RunPaints();
  }

  // The window's pixels, as the screen keeps them.
  QImage Shown() { return stock_view_test::WindowPixels(view); }
  // The same state painted whole, the view's buffers left alone.
  QImage Whole() {
    QWidget* w = view.GetWidget();
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(w->width(), w->height());
    dc.SelectObject(&bitmap);
    view.DrawWhole(&dc);
    return dc.GetImage()->convertToFormat(QImage::Format_RGB32);
  }
  static int Differing(const QImage& got, const QImage& want) {
    if (got.size() != want.size()) return -1;
    int differing = 0;
    const size_t bytes = static_cast<size_t>(want.width()) * 4;
    for (int y = 0; y < want.height(); ++y) {
      const auto* g = reinterpret_cast<const QRgb*>(got.constScanLine(y));
      const auto* w = reinterpret_cast<const QRgb*>(want.constScanLine(y));
      if (std::memcmp(g, w, bytes) == 0) continue;
      for (int x = 0; x < want.width(); ++x)
        differing +=
            qRed(g[x]) != qRed(w[x]) || qGreen(g[x]) != qGreen(w[x]) || qBlue(g[x]) != qBlue(w[x]);
    }
    return differing;
  }

  std::vector<SColorEntry> savedColours;
  CStockView view{&store};
  uint32_t volume = 90;
};

view_events::SEventSpace TimeShareEvents() {
  view_events::SEventSpace s;
  s.width = kWidth;
  s.height = kHeight;
  s.minWidth = 300;
  s.minHeight = 200;
  // Left, Right, Home, End, Escape; Up and Down, which the panel scrolls.
  s.keys = {0x25, 0x27, 0x24, 0x23, 0x1B, 0x26, 0x28};
  // The background, the grid, the price and average lines, rise and fall.
  s.colours = {19, 6, 7, 8, 2, 4};
  s.lastMinute = 60;
  return s;
}

}  // namespace

RC_GTEST_FIXTURE_PROP(TimeSharePage, EveryPaintShowsWhatAWholeRepaintShows, ()) {
  const std::vector<SEvent> events = *view_events::Events(TimeShareEvents(), 24);
  RC_ASSERT(Differing(Shown(), Whole()) == 0);
  for (size_t i = 0; i < events.size(); ++i) {
    Apply(events[i]);
    const int differing = Differing(Shown(), Whole());
    RC_LOG() << "after " << events[i] << ": " << differing << " pixels differ\n";
    RC_ASSERT(differing == 0);
  }
}

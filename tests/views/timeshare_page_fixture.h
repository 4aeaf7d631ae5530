// The chart view on its time-share page over one item, for the page's
// repaint properties: the view where the screen shows it, the day's
// minutes given, and the driver that turns the events of
// chart_view_events.h a time-share page takes into the view's handlers and
// packets (points placed against the chart's layout of the moment, ticks
// minutes apart, the day's minutes anew, sizes across its range, scheme
// colours). It compares what the window shows with the same state drawn
// whole, and gives the scheme back as it found it.
#pragma once
#include <QImage>
#include <algorithm>
#include <vector>

#include "tables/chart_packet_bytes.h"
#include "tables/tables_test_support.h"
#include "views/chart_view_events.h"
#include "views/chart_view_input.h"
#include "views/chart_view_screen.h"
#include "views/stock_view_support.h"
#include "zeb/charts/timeshare/price_vol_obj.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/views/stock/stock_view.h"

namespace views_test {
namespace timeshare_page {

using namespace tables_test;

constexpr uint16_t kMarket = 4114;
constexpr int32_t kCode = 602001;
constexpr uint32_t kPreClose = 12340;
// The view's sizes range from the smallest to the largest.
constexpr int kWidth = 760, kHeight = 460, kMinWidth = 300, kMinHeight = 200;
// Where the view lies on the screen: the pointer's place there (0, 0)
// is outside it, as after the mouse left.
constexpr int kLeft = 40, kTop = 40;
// The background, the grid, the price and average lines, rise and fall.
constexpr int kSchemeIds[kSchemeColours] = {19, 6, 7, 8, 2, 4};

class TimeSharePage : public WidgetApplicationFirst, public TablesTest {
 public:
  TimeSharePage() {
    LoadMarket({{kMarket, {Item(kCode, "A", kPreClose, 100, 50000)}}});
    savedColours = *CSysStyle::GetInstance()->GetColorList();
    stock_view_test::ShowChartView(view, RECT{kLeft, kTop, kLeft + kWidth, kTop + kHeight},
                                   SCodeInfo{kMarket, kCode}, 0x10);
    Minutes(30, 1);
    stock_view_test::RunPaints();
  }
  ~TimeSharePage() override {
    view.DestroyWindow();
    *CSysStyle::GetInstance()->GetColorList() = savedColours;
  }

  CPriceVolObj& Chart() { return view.Analysis().PriceVol(); }

  void Apply(const SViewEvent& e) {
    using K = SViewEvent::EKind;
    ApplyUsersOwn(view, e, [this](const SViewEvent& at) { return PointOf(at); });
    switch (e.kind) {
      case K::kTick: Tick(e.x, e.y); break;
      case K::kHistory: Minutes(e.x, e.y); break;
      case K::kResize:
        view.MoveWindow(kLeft, kTop, kMinWidth + (kWidth - kMinWidth) * e.x / 999,
                        kMinHeight + (kHeight - kMinHeight) * e.y / 999);
        break;
      case K::kScheme: Recolour(view, kSchemeIds[e.x], kSchemeValuesOf[e.y]); break;
      default: break;  // the user's own, above; or not a time-share page's
    }
  }

  // The window paints what the view asked for, as the screen does.
  void Paint() { stock_view_test::RunPaints(); }
  // Where the window, its pending paints done, differs from the same state
  // painted whole (the view's buffers left alone).
  int DifferingPixels() {
    Paint();
    return Differing(Shown(), Whole());
  }

  // Where a pointer event's point lies now (client coordinates): an even
  // pane is the price picture, an odd one the volume picture; the value
  // axis is the left one for panes 0-1 (4-5, 8) and the right one for 2-3
  // (6-7).
  POINT PointOf(const SViewEvent& e) {
    CPriceVolObj& chart = Chart();
    const RECT whole = chart.GetRect();
    const RECT plot = e.pane % 2 == 0 ? chart.PriceRect() : chart.VolumeRect();
    RECT in = plot;
    switch (e.spot) {
      case ESpot::kPlot: break;
      case ESpot::kTitleRow: in = chart.TitleRect(); break;
      case ESpot::kValueAxis:
        in = e.pane / 2 % 2 == 0 ? RECT{whole.left, plot.top, plot.left, plot.bottom}
                                 : RECT{plot.right, plot.top, whole.right, plot.bottom};
        break;
      case ESpot::kDateAxis: in = chart.AxisRect(); break;
      case ESpot::kPanel: in = view.Panel().GetRect(); break;
      case ESpot::kView: in = ClientOf(view); break;
    }
    return Across(in, e.x, e.y);
  }

  // A tick minutes after the one before (the day's first kReplyMinutes
  // minutes at most), its price step tens from the previous close.
  void Tick(int step, int minutes) {
    minute = std::min(kReplyMinutes, minute + minutes);
    TickBytes t;
    t.time = static_cast<uint16_t>(570 + minute);
    t.last = static_cast<uint32_t>(int(kPreClose) + 10 * step);
    t.open = kPreClose;
    t.high = std::max(t.last, kPreClose);
    t.low = std::min(t.last, kPreClose);
    t.average = t.last;
    volume += 7;
    t.volume = volume;
    t.curVolume = 7;
    t.levels = TenLevels(t.last, t.last + 10);
    Feed(PushBody({t}));
  }

  // The day's first `count` minutes, their prices `step` tens apart.
  void Minutes(int count, int step) {
    TickBytes quote;
    minute = count - 1;
    quote.time = static_cast<uint16_t>(570 + minute);
    quote.last = kPreClose;
    volume = 90;
    quote.volume = volume;
    quote.levels = TenLevels(kPreClose, kPreClose + 10);
    std::vector<PointBytes> points;
    for (int i = 0; i < count; ++i)
      points.push_back({static_cast<uint16_t>(i),
                        static_cast<uint32_t>(int(kPreClose) + 10 * step * (i % 7)), 3, kPreClose});
    Feed(TraceBody(quote, {}, -1, points));
  }

  void Feed(const std::string& body) { view.OnData(body.data(), static_cast<int>(body.size())); }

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

  std::vector<SColorEntry> savedColours;
  CStockView view{&store};
  uint32_t volume = 90;
  int minute = 0;  // of the newest tick or minute given, from the open
};

}  // namespace timeshare_page

using timeshare_page::TimeSharePage;

}  // namespace views_test

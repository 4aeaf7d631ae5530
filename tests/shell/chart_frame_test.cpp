// The chart view inside the real main frame, where the K-line chart's chip
// notices go up to the frame and come back to the view: a pushed tick
// repaints a small part of the chart (the last bar's column, the titles,
// the date axis) and of the panel (the board's rows it moved, the tick
// list), never the whole view, and leaves the very pixels a repaint of
// everything gives; with the panel on its chip page the notices repaint
// the panel (and the chart what it recorded itself); the crosshair moves
// over the view's kept picture. The picture tool's scrolled-back K-line
// reaches past a year.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/input.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "tables/chart_packet_bytes.h"
#include "tools/screenshot/chart_frame_run.h"
#include "tools/screenshot/long_history_pictures.h"
#include "tools/screenshot/year_end_pictures.h"
#include "views/stock_view_support.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/views/stock/stock_view.h"

namespace {

using stock_view_test::EndOfBurst;
using tables_test::PacketBytes;
using tables_test::PushBody;
using tables_test::TickBytes;

constexpr int kBars = 300;

// Day bars with a peak in the middle: the last bar holds no extreme.
std::string History() {
  PacketBytes b;
  b.U16(0, 0x0500 + 61).U16(2, 1).U16(4, 1).U16(10, CChartFrameRun::kMarket);
  b.U32(12, uint32_t(CChartFrameRun::kCode)).U16(16, kBars);
  for (int i = 0; i < kBars; ++i) {
    const size_t at = 22 + 28 * size_t(i);
    const uint32_t close = 10000 + 20 * uint32_t(std::min(i, kBars - 1 - i));
    const uint32_t date = 20200000 + 10000 * uint32_t(i / 200) + 100 * uint32_t(1 + i / 20 % 10) +
                          uint32_t(1 + i % 20);
    b.U32(at, date).U32(at + 4, close - 50).U32(at + 8, close + 80).U32(at + 12, close - 90);
    b.U32(at + 16, close).U32(at + 20, 1000).U32(at + 24, 100000);
  }
  return b.Bytes();
}

std::string Tick(uint32_t price, uint32_t volume = 1000) {
  TickBytes t;
  t.market = CChartFrameRun::kMarket;
  t.code = CChartFrameRun::kCode;
  t.open = 10000, t.high = std::max(10100u, price), t.low = 9950, t.last = price, t.volume = volume;
  return PushBody({t});
}

QRect Q(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// What the window shows of a widget: its pixels as the paints left them
// (a grab would paint the widget anew).
QImage WindowPixels(QWidget* w) {
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  return w->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

class ChartFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.ShowKLine(History()));
    // A first tick, painted.
    run.Deliver(Tick(10020));
    run.PaintPending();
  }
  // What a paint covered of a part of the view.
  static int64_t AreaIn(const QRegion& painted, const RECT& part) {
    return RegionArea(painted.intersected(Q(part)));
  }
  static int64_t Area(const RECT& r) { return int64_t(r.right - r.left) * (r.bottom - r.top); }
  // Pixels of two pictures of one size that are not the same.
  static int PixelsDiffering(const QImage& got, const QImage& want) {
    int differing = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) differing += got.pixel(x, y) != want.pixel(x, y);
    return differing;
  }

  CChartFrameRun run{1280, 800};
};

TEST_F(ChartFrameTest, APushedTickRepaintsLessThanAThirdOfTheChart) {
  const RECT chart = run.Chart().GetRect();
  const RECT panel = run.View().Panel().GetRect();
  const std::vector<int>& x = run.Chart().XPositions();
  ASSERT_FALSE(x.empty());
  const RECT lastBar{x.back(), chart.top, x.back() + run.Chart().CandleWidth(), chart.bottom};
  // Below the history's volumes: the volume pane keeps its range.
  uint32_t volume = 900;
  for (uint32_t price : {10050u, 10000u, 10080u}) {
    // A deal: the board's price and volume rows and the tick list move.
    run.Deliver(Tick(price, volume += 7));
    EndOfBurst();
    ASSERT_TRUE(run.View().IsPartialRepaintPending()) << price;
    // The paint of the tick, then the same picture painted whole, as the
    // window shows them.
    const QRegion painted = run.PaintPending();
    const QImage got = WindowPixels(run.View().GetWidget());
    EXPECT_LT(AreaIn(painted, chart) * 3, Area(chart)) << price;
    EXPECT_GT(AreaIn(painted, lastBar), 0) << price;
    // The panel's rows the tick moved, not the whole panel.
    EXPECT_GT(AreaIn(painted, panel), 0) << price;
    EXPECT_LT(AreaIn(painted, panel), Area(panel)) << price;
    run.View().Repaint();
    run.PaintPending();
    const QImage want = WindowPixels(run.View().GetWidget());
    ASSERT_EQ(got.size(), want.size());
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(PixelsDiffering(got, want), 0) << price;
  }
}

TEST_F(ChartFrameTest, ChipNoticesRepaintThePanelAloneWhileItShowsTheChips) {
  CStockView& view = run.View();
  view.SetPanelPage(3);  // the chip page
  run.PaintPending();
  ASSERT_EQ(view.Panel().GetPage(), kPanelChips);
  const RECT chart = run.Chart().GetRect();
  const RECT panel = view.Panel().GetRect();
  // A change of the page's bars (the chart recomputed for a reason of its
  // own) reaches the chips through the frame; the view takes the chart's
  // own change with the notice.
  run.Chart().Recompute();
  QRegion painted = run.PaintPending();
  EXPECT_EQ(AreaIn(painted, chart), Area(chart));
  EXPECT_EQ(AreaIn(painted, panel), Area(panel));
  // Another panel page takes no chip repaint.
  view.SetPanelPage(0);
  run.PaintPending();
  run.Chart().Recompute();
  painted = run.PaintPending();
  EXPECT_EQ(AreaIn(painted, panel), 0);
  EXPECT_EQ(AreaIn(painted, chart), Area(chart));
}

// With a cursor shown, the crosshair follows the mouse over the kept
// picture of the chart: a move repaints a few narrow areas (the old and the
// new crosshair, the titles, the cursor box), and the window then shows the
// very pixels a repaint of everything gives, in lower panes too, and when
// the mouse leaves the chart.
TEST_F(ChartFrameTest, TheCrosshairMovesOverTheKeptPictureWithTheSamePixels) {
  CStockView& view = run.View();
  CHisTechObj& chart = run.Chart();
  const RECT price = chart.Pane(0).GetPic()->GetPlotRect();
  // The crosshair follows the mouse over the first three panes.
  const RECT lower = chart.Pane(std::min(2, chart.GetPaneCount() - 1)).GetPic()->GetPlotRect();
  const auto at = [](const RECT& r, int fx, int fy) {
    return POINT{r.left + (r.right - r.left) * fx / 100, r.top + (r.bottom - r.top) * fy / 100};
  };
  const POINT first = at(price, 40, 50);
  run.Click(first);
  run.PaintPending();
  ASSERT_TRUE(chart.IsCursorShown());
  const RECT area = chart.GetRect();
  const POINT moves[] = {at(price, 41, 50), at(price, 41, 30),
                         at(price, 70, 80), at(lower, 20, 50),
                         at(lower, 21, 10), POINT{view.Panel().GetRect().left + 20, first.y}};
  for (const POINT& to : moves) {
    run.MouseTo(to);
    EndOfBurst();
    ASSERT_TRUE(view.IsPartialRepaintPending()) << to.x << "," << to.y;
    // The paint of the move (which asks for nothing more: it did not fall
    // back to a repaint of everything), then the same picture painted whole.
    const QImage got = view.GetWidget()->grab().toImage();
    EXPECT_LT(AreaIn(run.PaintPending(), area) * 4, Area(area)) << to.x << "," << to.y;
    view.Repaint();
    const QImage want = view.GetWidget()->grab().toImage();
    run.PaintPending();
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(PixelsDiffering(got, want), 0) << to.x << "," << to.y;
  }
  // What a move asks to repaint: a small part of the chart.
  const POINT to = at(price, 60, 40);
  run.MouseTo(to);
  const QRegion painted = run.PaintPending();
  EXPECT_GT(AreaIn(painted, area), 0);
  EXPECT_LT(AreaIn(painted, area) * 4, Area(area));
}

// The keys that step the cursor repaint what a mouse move repaints: the
// crosshair where it was and is, the titles and the cursor box, never the
// whole chart; the window then shows the very pixels of a repaint of
// everything.
TEST_F(ChartFrameTest, KeysSteppingTheCursorRepaintTheCrosshairAlone) {
  CStockView& view = run.View();
  CHisTechObj& chart = run.Chart();
  const RECT price = chart.Pane(0).GetPic()->GetPlotRect();
  run.Click(POINT{(price.left + price.right) / 2, (price.top + price.bottom) / 2});
  run.PaintPending();
  ASSERT_TRUE(chart.IsCursorShown());
  const RECT area = chart.GetRect();
  for (UINT key : {UINT(VK_LEFT), UINT(VK_LEFT), UINT(VK_RIGHT), UINT(VK_END), UINT(VK_HOME)}) {
    const int before = chart.CursorOffset();
    run.Key(key);
    EXPECT_NE(chart.CursorOffset(), before) << key;
    EndOfBurst();
    ASSERT_TRUE(view.IsPartialRepaintPending()) << key;
    const QRegion painted = run.PaintPending();
    const QImage got = WindowPixels(view.GetWidget());
    EXPECT_GT(AreaIn(painted, area), 0) << key;
    EXPECT_LT(AreaIn(painted, area) * 4, Area(area)) << key;
    view.Repaint();
    run.PaintPending();
    const QImage want = WindowPixels(view.GetWidget());
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(PixelsDiffering(got, want), 0) << key;
  }
}

// The crosshair follows the view's own mouse moves, with no timer asking
// where the pointer is, and goes when the mouse leaves the view.
TEST_F(ChartFrameTest, TheCrosshairGoesWhenTheMouseLeavesTheView) {
  CStockView& view = run.View();
  CHisTechObj& chart = run.Chart();
  const RECT price = chart.Pane(0).GetPic()->GetPlotRect();
  run.Click(POINT{(price.left + price.right) / 2, (price.top + price.bottom) / 2});
  run.PaintPending();
  ASSERT_TRUE(chart.IsInfoTableShown());
  // The pointer goes right of the view; the view hears the mouse leave.
  RECT client{};
  view.GetClientRect(&client);
  POINT out{client.right + 5, client.top + 5};
  view.ClientToScreen(&out);
  ::SetCursorPos(out.x, out.y);
  view.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(chart.IsInfoTableShown());
  const QRegion painted = run.PaintPending();
  EXPECT_GT(AreaIn(painted, chart.GetRect()), 0);
}

// The picture tool's 60-minute K-line is zoomed out with Down after the
// year-end pictures pressed Ctrl+Down: it must scroll back past a year by
// asking for older bars, not stretch the price axis.
TEST(LongHistoryPictureTest, ZoomsOutPastAYearAfterTheYearEndPictures) {
  const KeepPicture none = [](const std::string&, QWidget*) {};
  SYearEndPictures yearEnd;
  PictureKLineYearEnd(none, &yearEnd);
  // Its history spans the year's end, whatever days the calendar closes,
  // and the interval it marks across it counts every bar marked.
  EXPECT_TRUE(yearEnd.crossesYear);
  EXPECT_EQ(yearEnd.intervalBars, yearEnd.expectedBars);
  SLongHistoryPictures seen;
  PictureKLineLongHistory(none, &seen);
  EXPECT_GT(seen.requests, 0);
  EXPECT_FALSE(seen.serverEnded);
  // yyyymmddhhmm keys: more than a year from the oldest bar to the newest.
  EXPECT_GT(seen.newest - seen.oldest, 100000000) << seen.oldest << " - " << seen.newest;
}

}  // namespace

// The K-line across 1 January (year_end_pictures.h).
#include "tools/screenshot/year_end_pictures.h"

#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "link/quote_protocol.h"
#include "platform/testing/app.h"
#include "platform/window.h"
#include "sim/market/market_table_builder.h"
#include "sim/quote-server/kline_replies.h"
#include "tools/screenshot/chart_frame_run.h"
#include "tools/screenshot/interval_pictures.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/views/stock/stock_view.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;
// The third trading day after the New Year's closing: the five days the
// bars span run back into December with the year's end in their middle.
constexpr uint32_t kTradeDate = 20260108;
constexpr int kBars = 240;  // the last five days the simulator trades

// The simulator's 5-minute history of the run's item, as the chart asks it.
std::string History() {
  sim::MarketWalk walk(7);
  walk.Load(
      sim::BuildOneItemMarketTable(CChartFrameRun::kMarket, CChartFrameRun::kCode, "chart", 20000));
  walk.Step();
  const sim::KLineReplies replies(walk, kTradeDate);
  uint8_t r[30] = {};
  quotelink::WriteU16(r, 0x0505);
  quotelink::WriteU16(r + 2, CChartFrameRun::kMarket);
  quotelink::WriteU16(r + 4, 1);
  quotelink::WriteU16(r + 6, 3);
  quotelink::WriteU16(r + 12, CChartFrameRun::kMarket);
  quotelink::WriteU32(r + 14, uint32_t(CChartFrameRun::kCode));
  quotelink::WriteU32(r + 26, kBars);
  return replies.History(std::string(reinterpret_cast<const char*>(r), sizeof r));
}

// The mouse on the view: moved there (with the left button held or not),
// then the button pressed or released when asked.
void Mouse(CStockView& view, POINT at, UINT buttons, UINT message = WM_MOUSEMOVE) {
  POINT screen = at;
  view.ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  view.SendMessage(WM_MOUSEMOVE, buttons, MAKELPARAM(at.x, at.y));
  if (message != WM_MOUSEMOVE)
    view.SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(at.x, at.y));
}

// Where a shown bar stands; a bar beyond those shown stands at the nearer
// end, so a history that shifted with the calendar still gives a picture.
POINT BarPoint(CHisTechObj& chart, int bar, int y) {
  const std::vector<int>& xs = chart.XPositions();
  if (xs.empty()) return POINT{chart.GetRect().left, y};
  const size_t at = size_t(std::clamp(bar, 0, int(xs.size()) - 1));
  return POINT{xs[at] + chart.CandleWidth() / 2, y};
}

}  // namespace

void PictureKLineYearEnd(const KeepPicture& keep, SYearEndPictures* seen) {
  CChartFrameRun run(kWidth, kHeight);
  if (!run.ok()) return;
  CHisTechObj& chart = run.Chart();
  CStockView& view = run.View();
  chart.OnCommand(kline_cmd::kFirstPeriod);  // 5-minute bars
  if (!run.ShowKLine(History())) return;
  const std::vector<SHistoryUnit>& raw = chart.Raw();
  seen->bars = chart.End() - chart.First();
  // The year's first bar: where the month and day fall back.
  int newYear = 0;
  for (size_t i = 1; i < raw.size(); ++i)
    if (raw[i].nDate / 10000 < raw[i - 1].nDate / 10000) newYear = int(i);
  seen->crossesYear = newYear > 0;
  if (!seen->crossesYear) return;
  const RECT plot = chart.Pane(0).GetPic()->GetPlotRect();
  const int mid = (plot.top + plot.bottom) / 2;

  // An interval from a December bar to a January bar, marked as a user
  // marks it.
  const int from = std::max(0, newYear - 30), to = std::min(seen->bars - 1, newYear + 60);
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->ExecuteCommand(kline_cmd::kIntervalStat);
  for (int bar : {from, to}) {
    Mouse(view, BarPoint(chart, bar, mid), 0, WM_LBUTTONDOWN);
    Mouse(view, BarPoint(chart, bar, mid), 0, WM_LBUTTONUP);
  }
  seen->expectedBars = to - from + 1;
  if (chart.IntervalState() == 2)
    seen->intervalBars = IntervalTableBars(view.Analysis().IntervalTable());
  // The pointer leaves the chart: no crosshair over the marks.
  const RECT area = chart.GetRect();
  Mouse(view, POINT{area.right + 40, mid}, 0);
  view.Invalidate(FALSE);
  run.PaintPending();
  keep("17-kline-year-end-interval.png", run.Frame().GetWidget());
  router->ExecuteCommand(kline_cmd::kIntervalStat);

  // The price axis stretched three times (Ctrl+Down), then a line drawn
  // with the mouse from a December bar to a January bar.
  for (int i = 0; i < 3; ++i) QTest::keyClick(view.GetWidget(), Qt::Key_Down, Qt::ControlModifier);
  seen->verticalScale = chart.Pane(0).GetPic()->GetVerticalScale();
  router->ExecuteCommand(kline_cmd::kFirstTool + 1);
  const POINT a = BarPoint(chart, newYear - 25, plot.top + (plot.bottom - plot.top) / 3);
  const POINT b = BarPoint(chart, newYear + 40, plot.bottom - (plot.bottom - plot.top) / 4);
  Mouse(view, a, 0, WM_LBUTTONDOWN);
  Mouse(view, POINT{(a.x + b.x) / 2, (a.y + b.y) / 2}, MK_LBUTTON);
  Mouse(view, b, MK_LBUTTON, WM_LBUTTONUP);
  const std::vector<CDrawLineTool>& tools = chart.Pane(0).Tools().Tools();
  if (!tools.empty())
    seen->figureOffRows = std::max(std::abs(tools.back().ScreenPoint(0).y - a.y),
                                   std::abs(tools.back().ScreenPoint(1).y - b.y));
  view.Invalidate(FALSE);
  run.PaintPending();
  keep("17-kline-stretched-figure.png", run.Frame().GetWidget());
}

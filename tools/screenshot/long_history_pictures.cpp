// A 60-minute K-line scrolled back past a year (long_history_pictures.h).
#include "tools/screenshot/long_history_pictures.h"

#include <QTest>
#include <QWidget>
#include <string>

#include "link/quote_protocol.h"
#include "sim/market/market_clock.h"
#include "sim/market/market_table_builder.h"
#include "sim/quote-server/kline_replies.h"
#include "tools/screenshot/chart_frame_run.h"
#include "zeb/charts/bars/bar_order.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/store/public_store.h"
#include "zeb/views/stock/stock_view.h"

namespace {

constexpr int kPastYearWidth = 1280, kPastYearHeight = 800;
constexpr int kPastYearPeriod = 60;
constexpr int kPastYearPresses = 80;

// A history request as the chart sends it: the bars before the first
// start counted back from the newest, as many as wanted.
std::string PastYearRequest(bool more, uint32_t start, uint32_t wanted) {
  uint8_t r[30] = {};
  quotelink::WriteU16(r, uint16_t((more ? 0x0600 : 0x0500) + kPastYearPeriod));
  quotelink::WriteU16(r + 2, CChartFrameRun::kMarket);
  quotelink::WriteU16(r + 4, uint16_t(CPublic::GetRequestTag()));
  quotelink::WriteU16(r + 6, 3);
  quotelink::WriteU16(r + 12, CChartFrameRun::kMarket);
  quotelink::WriteU32(r + 14, uint32_t(CChartFrameRun::kCode));
  quotelink::WriteU32(r + 20, start);
  quotelink::WriteU32(r + 26, wanted);
  return std::string(reinterpret_cast<const char*>(r), sizeof r);
}

// A minute bar's key is its yyyymmddhhmm: a year apart, keys differ by this.
constexpr BarKey kPastYearKeys = 100000000;

}  // namespace

void PictureKLineLongHistory(const KeepPicture& keep, SLongHistoryPictures* seen) {
  CChartFrameRun run(kPastYearWidth, kPastYearHeight);
  if (!run.ok()) return;
  CHisTechObj& chart = run.Chart();
  sim::MarketWalk walk(7);
  walk.Load(
      sim::BuildOneItemMarketTable(CChartFrameRun::kMarket, CChartFrameRun::kCode, "chart", 20000));
  walk.Step();
  // The run's market day, as the simulators started beside it have it.
  const int32_t tradeDate = sim::MarketClock::OnMachineDay().Date();
  const sim::KLineReplies replies(walk, uint32_t(tradeDate));
  chart.OnCommand(kline_cmd::kFirstPeriod + 3);  // 60-minute bars
  if (!run.ShowKLine(replies.History(PastYearRequest(false, 0, uint32_t(chart.BarsWanted())))))
    return;
  std::vector<BarKey> keys;
  for (int press = 0; press < kPastYearPresses; ++press) {
    keys = BarKeysOf(chart.Raw().data(), int(chart.Raw().size()), tradeDate);
    // More than a year from the oldest bar to the newest.
    if (keys.back() - keys.front() > kPastYearKeys || chart.HistoryState() == 3) break;
    // A key as the keyboard sends it, modifiers and all: a Ctrl left
    // pressed by an earlier picture would stretch the price axis instead.
    QTest::keyClick(run.View().GetWidget(), Qt::Key_Down);
    if (!chart.IsRequestPending()) continue;
    run.Deliver(replies.History(
        PastYearRequest(true, uint32_t(chart.Raw().size()), uint32_t(chart.BarsWanted()))));
    ++seen->requests;
  }
  keys = BarKeysOf(chart.Raw().data(), int(chart.Raw().size()), tradeDate);
  seen->bars = int(chart.Raw().size());
  seen->oldest = keys.front();
  seen->newest = keys.back();
  seen->serverEnded = chart.HistoryState() == 3;
  run.PaintPending();
  keep("18-kline-60-minutes-past-a-year.png", run.Frame().GetWidget());
}

// Speed of the chart view in the running program: the real main frame
// (offscreen) with the chart view on its K-line page of 2,000 bars and the
// VOL, MACD and KDJ panes, or on its time-share page of a day's minutes,
// 1920 x 1080. Each iteration is what the user waits for: a pushed tick
// delivered through the frame's packet message and the paints it asked
// for; a mouse move of the crosshair and its paints; the cursor stepped by
// a key and its paints; a repaint of the whole page. Each row runs beside
// the same events repainted whole ("whole:1"), in one run. Counters: the
// share of the chart view's area the paints covered, per iteration.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <chrono>
#include <memory>

#include "bench/common/kline_bodies.h"
#include "formula/face/FormulaAccess.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "sim/market/market_walk.h"
#include "sim/quote-server/chart_replies.h"
#include "tools/screenshot/chart_frame_run.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/views/stock/stock_view.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kBars = 2000;
// The time-share page's day: deals up to 10:59, the ticks at 11:00.
constexpr uint16_t kTickMinute = 660;

// The item as the quote server pushes it.
sim::WalkItem PushedItem() {
  sim::WalkItem item;
  item.market = CChartFrameRun::kMarket;
  item.code = CChartFrameRun::kCode;
  item.preClose = item.open = item.high = item.low = item.price = 20000;
  item.high = 20050;
  item.low = 19950;
  item.bid = 19990;
  item.ask = 20000;
  item.bidVolume = item.askVolume = 100;
  item.volume = 1000;
  item.lastDeal = 1;
  return item;
}

std::unique_ptr<CChartFrameRun> KLinePage(benchmark::State& state) {
  auto run = std::make_unique<CChartFrameRun>(kWidth, kHeight);
  if (!run->ok() || !run->ShowKLine(kline_bodies::History(CChartFrameRun::kMarket,
                                                          CChartFrameRun::kCode, kBars))) {
    state.SkipWithError("the chart view did not show the K-line page of 2,000 bars");
    return nullptr;
  }
  // Without the program folder's formula store the panes compute nothing,
  // and the figures would be those of a page without indicators.
  if (!FormulaAccess().Calc(0, "MACD", nullptr, 0)) {
    state.SkipWithError("no standard indicators in the program folder (build zeb_run first)");
    return nullptr;
  }
  return run;
}

// The page of the row's first argument: 0 the K-line, 1 the time-share
// chart with 90 minutes of deals swinging inside the day's range.
std::unique_ptr<CChartFrameRun> Page(benchmark::State& state) {
  auto run = KLinePage(state);
  if (!run || state.range(0) == 0) return run;
  run->View().SetAnalysisKind(0);
  sim::WalkItem item = PushedItem();
  std::vector<sim::WalkDeal> deals;
  for (uint16_t minute = 0; minute < 90; ++minute)
    deals.push_back(sim::WalkDeal{minute, 20000u + (minute % 9) * 5u, 10, 19990, 20000});
  run->Deliver(sim::BuildMinuteTrace(1, item, deals, kTickMinute));
  run->PaintPending();
  if (run->View().Analysis().PriceVol().GetDataCount() < 90) {
    state.SkipWithError("the time-share page did not take the day's minutes");
    return nullptr;
  }
  return run;
}

// The plot the crosshair and the cursor move over.
RECT Plot(CChartFrameRun& run, benchmark::State& state) {
  if (state.range(0) == 0) return run.Chart().Pane(0).GetPic()->GetPlotRect();
  return run.View().Analysis().PriceVol().PriceRect();
}

// The paints the events asked for, or, on the whole-repaint rows, the view
// repainted whole after them.
QRegion Paint(CChartFrameRun& run, benchmark::State& state) {
  if (state.range(1)) run.View().Repaint();
  return run.PaintPending();
}

void PageArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"timeshare", "whole"});
  for (int page : {0, 1})
    for (int whole : {0, 1}) b->Args({page, whole});
}

double ViewArea(CChartFrameRun& run) {
  const QWidget* w = run.View().GetWidget();
  return double(w->width()) * w->height();
}

void BM_FrameTickRepaint(benchmark::State& state) {
  auto run = Page(state);
  if (!run) return;
  // A deal of one more hand each time, at one of two prices.
  sim::WalkItem item = PushedItem();
  using Clock = std::chrono::steady_clock;
  double taking = 0, painting = 0;  // seconds
  const auto push = [&] {
    ++item.volume;
    item.price = item.price == 20000 ? 20010 : 20000;
    const std::string body = sim::BuildPushTicks({item}, kTickMinute);
    const Clock::time_point start = Clock::now();
    run->Deliver(body);
    const Clock::time_point taken = Clock::now();
    const int64_t area = RegionArea(Paint(*run, state));
    taking += std::chrono::duration<double>(taken - start).count();
    painting += std::chrono::duration<double>(Clock::now() - taken).count();
    return area;
  };
  // A first tick, painted, outside the measure.
  push();
  taking = painting = 0;
  double painted = 0;
  for (auto _ : state) painted += double(push());
  const double n = double(state.iterations());
  state.counters["painted_share"] = painted / n / ViewArea(*run);
  // Of the time: the packet taken by the view's parts, and the paint.
  state.counters["take_ms"] = taking / n * 1e3;
  state.counters["paint_ms"] = painting / n * 1e3;
}
BENCHMARK(BM_FrameTickRepaint)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_FrameCrosshairMove(benchmark::State& state) {
  auto run = Page(state);
  if (!run) return;
  const RECT plot = Plot(*run, state);
  const int y = (plot.top + plot.bottom) / 2;
  // A click shows the cursor; the mouse then moves between two bars.
  const POINT at[] = {{plot.left + (plot.right - plot.left) * 3 / 5, y},
                      {plot.left + (plot.right - plot.left) * 3 / 5 + 7, y + 11}};
  run->Click(at[0]);
  run->PaintPending();
  if (state.range(0) == 0 ? !run->Chart().IsCursorShown()
                          : !run->View().Analysis().PriceVol().IsCrosshairOn()) {
    state.SkipWithError("the click showed no cursor");
    return;
  }
  double painted = 0;
  int next = 1;
  for (auto _ : state) {
    run->MouseTo(at[next]);
    painted += double(RegionArea(Paint(*run, state)));
    next ^= 1;
  }
  state.counters["painted_share"] = painted / double(state.iterations()) / ViewArea(*run);
}
BENCHMARK(BM_FrameCrosshairMove)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The cursor stepped a bar by the keys, as the user does it: Left and Right
// in turn, each through the main frame, with the paints it asked for.
void BM_FrameCursorKey(benchmark::State& state) {
  auto run = Page(state);
  if (!run) return;
  const RECT plot = Plot(*run, state);
  run->Click(POINT{plot.left + (plot.right - plot.left) * 3 / 5, (plot.top + plot.bottom) / 2});
  run->PaintPending();
  // The first key parks the pointer on the chart's corner.
  run->Key(VK_LEFT);
  run->PaintPending();
  const auto cursor = [&] {
    return state.range(0) == 0 ? run->Chart().CursorOffset()
                               : run->View().Analysis().PriceVol().GetCursorIndex();
  };
  if ((state.range(0) == 0 && !run->Chart().IsCursorShown()) || cursor() <= 0) {
    state.SkipWithError("the keys moved no cursor");
    return;
  }
  double painted = 0;
  int64_t moved = 0;
  UINT next = VK_RIGHT;
  for (auto _ : state) {
    const int before = cursor();
    run->Key(next);
    painted += double(RegionArea(Paint(*run, state)));
    moved += cursor() != before;
    next = next == VK_RIGHT ? VK_LEFT : VK_RIGHT;
  }
  state.SetItemsProcessed(moved);
  state.counters["painted_share"] = painted / double(state.iterations()) / ViewArea(*run);
}
BENCHMARK(BM_FrameCursorKey)->Apply(PageArgs)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_FrameFullPage(benchmark::State& state) {
  auto run = Page(state);
  if (!run) return;
  for (auto _ : state) {
    run->View().Repaint();
    run->PaintPending();
  }
}
BENCHMARK(BM_FrameFullPage)
    ->ArgNames({"timeshare"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();

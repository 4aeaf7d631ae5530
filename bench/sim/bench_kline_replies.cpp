// How fast the quote simulator answers a chart's K-line requests, an
// index's (000001, every good of the market its member) beside a good's
// (602002): the first reply and older pages at the program's page sizes
// (its first request asks the panes' need and 100 more, a page left the
// bars the screen shows, zoomed out thousands), once the index's past is
// kept; and the making of every index's past, as the simulator does when
// it starts. Ratios are the index's time over the good's.
#include <benchmark/benchmark.h>

#include <string>

#include "common/side_by_side.h"
#include "common/smoke.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_walk.h"
#include "sim/quote-server/index_pasts.h"
#include "sim/quote-server/kline_replies.h"
#include "sim/kline_history_bytes.h"

namespace {

using sim_test::HistoryRequest;

constexpr int32_t kDay = 20261210;
constexpr int32_t kGood = 602002;
// The whole market's index; in the smoke run a themed one of a few goods,
// whose past is made in a moment.
int32_t IndexCode() { return bench_smoke::Scaled(1, 100105); }

// The demo market at 11:00 and its K-line replies, the index's past kept.
struct Market {
  sim::MarketWalk walk{1};
  sim::KLineReplies replies{walk, kDay};
  sim::WalkItem index, good;
  Market() {
    walk.Load(BuildDemoMarketTable(kDay));
    index = walk.Find({IndexCode()}).at(0);
    good = walk.Find({kGood}).at(0);
    replies.History(HistoryRequest(index, 5, 0, 1));
  }
};

Market& Setup() {
  static Market* market = new Market();
  return *market;
}

// A request of a page: its period, the bars held and the bars wanted.
void BM_IndexBesideGood(benchmark::State& state, int period, uint32_t held, uint32_t wanted) {
  Market& m = Setup();
  const std::string ofIndex = HistoryRequest(m.index, period, held, wanted);
  const std::string ofGood = HistoryRequest(m.good, period, held, wanted);
  size_t indexBytes = 0, goodBytes = 0;
  // A request answered, the size of its reply kept.
  const auto answer = [&m](const std::string& request, size_t& bytes) {
    return [&m, &request, &bytes] {
      const std::string reply = m.replies.History(request);
      bytes = reply.size();
      benchmark::DoNotOptimize(reply.data());
    };
  };
  side_by_side::RunBatches(state, {"index_ns", 2, 1, "good_ns", 2, 1}, answer(ofIndex, indexBytes),
                           answer(ofGood, goodBytes));
  // Both answered the whole stretch asked.
  if (indexBytes != goodBytes)
    state.SkipWithError("the index and the good got different stretches");
  state.counters["bars"] = double(indexBytes - 22) / 28;
}

BENCHMARK_CAPTURE(BM_IndexBesideGood, first_5min, 5, 0, 126)
    ->Unit(benchmark::kMillisecond)
    ->Apply(side_by_side::Repetitions);
BENCHMARK_CAPTURE(BM_IndexBesideGood, older_page_5min, 5, 126, 160)
    ->Unit(benchmark::kMillisecond)
    ->Apply(side_by_side::Repetitions);
BENCHMARK_CAPTURE(BM_IndexBesideGood, first_day, 61, 0, 126)
    ->Unit(benchmark::kMillisecond)
    ->Apply(side_by_side::Repetitions);
BENCHMARK_CAPTURE(BM_IndexBesideGood, older_page_day, 61, 126, 160)
    ->Unit(benchmark::kMillisecond)
    ->Apply(side_by_side::Repetitions);
BENCHMARK_CAPTURE(BM_IndexBesideGood, zoomed_out_60min, 60, 160, 3001)
    ->Unit(benchmark::kMillisecond)
    ->Apply(side_by_side::Repetitions);
BENCHMARK_CAPTURE(BM_IndexBesideGood, zoomed_out_5min, 5, 1000, 9394)
    ->Unit(benchmark::kMillisecond)
    ->Apply(side_by_side::Repetitions);

// Every index's past made on threads of their own, as at the simulator's
// start (the smoke run makes one small index's), and what is kept.
void BM_IndexPastsMade(benchmark::State& state) {
  sim::MarketWalk walk(1);
  walk.Load(BuildDemoMarketTable(kDay));
  size_t kept = 0;
  for (auto _ : state) {
    sim::IndexPasts pasts(walk, kDay);
    if (!bench_smoke::On()) pasts.BuildAllInBackground();
    if (!pasts.Of(IndexCode())) state.SkipWithError("no past made");
    kept = pasts.KeptBytes();
  }
  state.counters["kept_MB"] = double(kept) / 1e6;
}
BENCHMARK(BM_IndexPastsMade)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

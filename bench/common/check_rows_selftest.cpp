// A benchmark program with rows the smoke run's checker (check_rows.py)
// must refuse, beside one it must accept: a row that times nothing, a row
// that counts no work, and a row that does real work. The tests in this
// folder's CMakeLists.txt run the checker on it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Real work: sums that the compiler must keep.
int64_t Sum(const std::vector<int64_t>& values) {
  int64_t sum = 0;
  for (int64_t v : values) sum += v;
  return sum;
}

// Times nothing whatever the machine's load: a row that measured its
// clock around no work would, on a busy machine, time the preemptions of
// its few iterations.
void BM_TimesNothing(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(state.iterations());
    state.SetIterationTime(0);
  }
}
BENCHMARK(BM_TimesNothing)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_CountsNoWork(benchmark::State& state) {
  const std::vector<int64_t> values(20000, 3);
  for (auto _ : state) benchmark::DoNotOptimize(Sum(values));
  state.SetItemsProcessed(0);
}
BENCHMARK(BM_CountsNoWork)->Unit(benchmark::kMicrosecond);

void BM_DoesWork(benchmark::State& state) {
  const std::vector<int64_t> values(20000, 3);
  for (auto _ : state) benchmark::DoNotOptimize(Sum(values));
  state.SetItemsProcessed(state.iterations() * int64_t(values.size()));
}
BENCHMARK(BM_DoesWork)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

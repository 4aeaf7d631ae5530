// The indexes of the simulated market and their members (market_indexes.h).
#include "sim/market/market_indexes.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>
#include <utility>

#include "sim/market/demo_history.h"

namespace sim {

namespace {

constexpr int32_t kConstituentIndex = 399001;
constexpr int32_t kStampIndex = 100001;
constexpr int32_t kStampMarketCodes = 602;
// The themed indexes and the goods of a series: the n-th of a series has
// code base + 100 + n, its animal n % 12 and its theme n / 12 % 3.
constexpr int32_t kSeriesFirst = 100;
constexpr int32_t kSeriesThemes = 36;
// The constituents: the named goods and the first twelve of each series.
constexpr int32_t kConstituentsBelow = kSeriesFirst + 12;

bool IsSeries(int32_t code) { return code % 1000 >= kSeriesFirst; }
int32_t SeriesTheme(int32_t code) { return (code % 1000 - kSeriesFirst) % kSeriesThemes; }

// Whether a good belongs to an index; an index of another code is made of
// every good.
bool IsMember(int32_t index, int32_t good) {
  if (index == kConstituentIndex) return good % 1000 < kConstituentsBelow;
  if (index == kStampIndex) return good / 1000 == kStampMarketCodes;
  if (index / 1000 == kStampIndex / 1000 && IsSeries(index))
    return IsSeries(good) && SeriesTheme(good) == SeriesTheme(index);
  return true;
}

bool EquallyWeighted(int32_t index) {
  return index / 1000 == kStampIndex / 1000 && IsSeries(index);
}

}  // namespace

bool IsIndexMarket(uint16_t market) {
  // The program's rule: an index market's id has the low four bits 1.
  return (market & 0xF) == 1;
}

static std::vector<IndexComposition> ComposeIndexesAnew(const std::vector<IndexedItem>& items,
                                                        int32_t marketDate) {
  const std::vector<ExRightsEvent> events = DemoExRights(marketDate);
  IndexComposition shape;
  for (const ExRightsEvent& e : events)
    if (e.shares > 0) {
      shape.bonusDate = e.date;
      shape.bonusFactor = 1.0 + e.shares / 1000.0 / 10.0;
    }
  // Each good's price on the base day, found once.
  std::vector<double> base(items.size(), 0);
  std::vector<IndexComposition> out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!IsIndexMarket(items[i].market)) continue;
    IndexComposition index = shape;
    index.item = i;
    for (size_t g = 0; g < items.size(); ++g) {
      if (IsIndexMarket(items[g].market) || !IsMember(items[i].code, items[g].code)) continue;
      if (base[g] == 0) {
        const std::vector<SimBar> days =
            PastDays(items[g].code, items[g].preClose, marketDate, kHistoryDays);
        base[g] = days.empty() ? items[g].preClose : days.front().close;
      }
      index.members.push_back(g);
    }
    // Capitalisation on the base day: the pieces then, at the prices then
    // (a good whose pieces the table does not give counts as one piece).
    const auto pieces = [&](size_t g) { return std::max(items[g].circulating, 1); };
    double baseCap = 0;
    for (size_t g : index.members) baseCap += base[g] * pieces(g) / shape.bonusFactor;
    for (size_t g : index.members) {
      const double cap = base[g] * pieces(g) / shape.bonusFactor;
      const double share =
          EquallyWeighted(items[i].code) ? 1.0 / double(index.members.size()) / cap : 1.0 / baseCap;
      index.weights.push_back(kIndexBaseValue * share * pieces(g));
    }
    out.push_back(std::move(index));
  }
  return out;
}

std::vector<IndexComposition> ComposeIndexes(const std::vector<IndexedItem>& items,
                                             int32_t marketDate) {
  // Composing reads three years of every good's history: a process that
  // loads the same market again (the tests, the fuzzers, a restarted
  // walk) takes the composition it made, for the few markets it keeps.
  std::string key(reinterpret_cast<const char*>(&marketDate), sizeof marketDate);
  for (const IndexedItem& item : items) {
    key.append(reinterpret_cast<const char*>(&item.market), sizeof item.market);
    key.append(reinterpret_cast<const char*>(&item.code), sizeof item.code);
    key.append(reinterpret_cast<const char*>(&item.preClose), sizeof item.preClose);
    key.append(reinterpret_cast<const char*>(&item.circulating), sizeof item.circulating);
  }
  static std::mutex mutex;
  static std::deque<std::pair<std::string, std::vector<IndexComposition>>> kept;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [k, composition] : kept)
      if (k == key) return composition;
  }
  std::vector<IndexComposition> made = ComposeIndexesAnew(items, marketDate);
  std::lock_guard<std::mutex> lock(mutex);
  constexpr size_t kKeptMarkets = 8;
  if (kept.size() == kKeptMarkets) kept.pop_front();
  kept.emplace_back(std::move(key), made);
  return made;
}

}  // namespace sim

// The indexes of the simulated market and their members (market_indexes.h).
#include "sim/market/market_indexes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <utility>

#include "sim/market/deal_model.h"
#include "sim/market/demo_history.h"
#include "sim/market/market_calendar.h"

namespace sim {

namespace {

// The words the goods are named by (GBK).
const std::vector<std::string> kAnimals = {
    "\xCA\xF3", "\xC5\xA3", "\xBB\xA2", "\xCD\xC3", "\xC1\xFA", "\xC9\xDF",   // 鼠牛虎兔龙蛇
    "\xC2\xED", "\xD1\xF2", "\xBA\xEF", "\xBC\xA6", "\xB9\xB7", "\xD6\xED"};  // 马羊猴鸡狗猪
const std::vector<std::string> kThemes = {"\xBE\xAB\xC6\xB7", "\xD5\xE4\xB2\xD8",  // 精品 珍藏
                                          "\xBC\xCD\xC4\xEE"};                     // 纪念
const std::vector<std::string> kKinds = {"\xC6\xB1", "\xB1\xD2", "\xBF\xA8",       // 票 币 卡
                                         "\xB7\xE2"};                              // 封
const std::string kIndexWord = "\xD6\xB8\xCA\xFD";                                 // 指数
const std::string kZodiacWord = "\xC9\xFA\xD0\xA4";                                // 生肖

constexpr int32_t kConstituentIndex = 399001;
constexpr int32_t kStampIndex = 100001;
constexpr int32_t kStampMarketCodes = 602;
// The goods of a series and the themed indexes: the n-th of a series has
// code base + 100 + n.
constexpr int32_t kSeriesFirst = 100;
// The constituents: the named goods and the first twelve of each series.
constexpr int32_t kConstituentsBelow = kSeriesFirst + 12;

bool IsThemed(int32_t index) {
  return index / 1000 == kStampIndex / 1000 && index % 1000 >= kSeriesFirst;
}

// GBK: a character of two bytes starts with a byte of 0x81 and above.
bool HasWord(const std::string& name, const std::string& word) {
  for (size_t at = 0; at + word.size() <= name.size();
       at += (unsigned char)name[at] >= 0x81 && at + 1 < name.size() ? 2 : 1)
    if (name.compare(at, word.size(), word) == 0) return true;
  return false;
}

// Whether a good belongs to an index; an index of another code is made of
// every good. A themed index holds the goods whose names have every word
// of the goods' vocabulary its own name has.
bool IsMember(const IndexedItem& index, const IndexedItem& good) {
  if (index.code == kConstituentIndex) return good.code % 1000 < kConstituentsBelow;
  if (index.code == kStampIndex) return good.code / 1000 == kStampMarketCodes;
  if (!IsThemed(index.code)) return true;
  for (const std::vector<std::string>* words : {&kAnimals, &kThemes, &kKinds})
    for (const std::string& word : *words)
      if (HasWord(index.name, word) && !HasWord(good.name, word)) return false;
  return true;
}

}  // namespace

bool IsIndexMarket(uint16_t market) {
  // The program's rule: an index market's id has the low four bits 1.
  return (market & 0xF) == 1;
}

const std::string& SeriesAnimal(int n) { return kAnimals[size_t(n) % kAnimals.size()]; }
const std::string& SeriesTheme(int n) { return kThemes[size_t(n) / 12 % kThemes.size()]; }

std::vector<ThemedIndex> ThemedIndexes() {
  std::vector<ThemedIndex> out;
  const auto add = [&](const std::string& words) {
    out.push_back(
        {kStampIndex / 1000 * 1000 + kSeriesFirst + int32_t(out.size()), words + kIndexWord});
  };
  for (const std::string& animal : kAnimals) add(kZodiacWord + animal);
  for (const std::string& theme : kThemes) add(theme);
  for (const std::string& kind : kKinds)
    for (const std::string& theme : kThemes) add(theme + kind);
  return out;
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
      if (IsIndexMarket(items[g].market) || !IsMember(items[i], items[g])) continue;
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
          IsThemed(items[i].code) ? 1.0 / double(index.members.size()) / cap : 1.0 / baseCap;
      index.weights.push_back(kIndexBaseValue * share * pieces(g));
    }
    out.push_back(std::move(index));
  }
  return out;
}

std::vector<uint32_t> IndexMinuteUnits(int32_t code, uint32_t date, uint32_t units) {
  std::mt19937 rng((uint32_t(code) ^ date) * 2246822519u + 3);
  std::uniform_real_distribution<double> draw(0.5, 1.5);
  std::vector<double> weights(kDayMinutes);
  double sum = 0;
  for (int m = 0; m < kDayMinutes; ++m) {
    weights[size_t(m)] = draw(rng) * MinuteBusyness(m);
    sum += weights[size_t(m)];
  }
  // Each minute the units the running share has reached, so they add up.
  std::vector<uint32_t> out(kDayMinutes);
  double running = 0;
  uint64_t given = 0;
  for (size_t m = 0; m < out.size(); ++m) {
    running += weights[m];
    const uint64_t upTo = m + 1 == out.size() ? units : uint64_t(double(units) * running / sum);
    out[m] = uint32_t(std::max(upTo, given) - given);
    given = std::max(upTo, given);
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
    key.append(item.name).push_back('\0');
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

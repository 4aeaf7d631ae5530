// The demo market is sized so that every figure its records carry is true:
// the composite index carries the whole market's money, which a quote or
// tick record holds in 32-bit thousandths (a day) and a K-line bar in
// 32-bit hundredths (a month of days). On the busiest day the model can
// produce (every good's own deals at their day's cap at its limit-up price,
// the day's big lots at their most, every past day at the history's most)
// the figures fit; on walked days the composite index's record and bars
// carry their true sums, none held at a field's limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "sim/market/deal_model.h"
#include "sim/market/demo_history.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"
#include "sim/market/market_table_builder.h"
#include "sim/market/market_walk.h"
#include "sim/quote-server/kline_replies.h"

namespace {

// A record's amount (u32 thousandths) and a bar's (i32 hundredths), in
// thousandths.
constexpr uint64_t kRecordMost = UINT32_MAX;
constexpr uint64_t kBarMost = uint64_t{INT32_MAX} * 10;
// A month has at most this many trading days; all but today's come from
// the history.
constexpr uint64_t kMonthDays = 23;

// The goods of the demo market of a day.
std::vector<sim::MarketTableItem> Goods(int32_t date) {
  std::vector<sim::MarketTableItem> goods;
  for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks(date))
    if (!sim::IsIndexMarket(block.market))
      for (const sim::MarketTableItem& item : block.items) goods.push_back(item);
  return goods;
}

TEST(MarketSizing, TheBusiestDayTheModelCanProduceFitsEveryRecord) {
  for (int32_t date : {sim::kDemoTradeDate, int32_t{20250102}, int32_t{20270104}}) {
    SCOPED_TRACE(date);
    std::vector<uint32_t> preCloses;
    uint64_t past = 0;
    for (const sim::MarketTableItem& good : Goods(date)) {
      preCloses.push_back(good.preClose);
      const uint64_t most = sim::MostPastDayAmount(good.preClose);
      past += most;
      // The history never trades more than the model's most.
      for (const sim::SimBar& day :
           sim::PastDays(good.code, good.preClose, date, sim::kHistoryDays))
        ASSERT_LE(uint64_t(day.amount) * 10, most) << good.code << " on " << day.date;
    }
    const uint64_t live = sim::MostLiveDayAmount(preCloses);
    std::printf(
        "%d: the busiest live day %.2f, past day %.2f; a month %.2f (records %.2f, bars %.2f)\n",
        date, live / 1000.0, past / 1000.0, ((kMonthDays - 1) * past + live) / 1000.0,
        kRecordMost / 1000.0, kBarMost / 1000.0);
    // Today's record and bar, and a month bar of the history alone or
    // ending today: the composite index's units are worth at most its
    // members' money.
    EXPECT_LE(live, kRecordMost);
    EXPECT_LE(kMonthDays * past, kBarMost);
    EXPECT_LE((kMonthDays - 1) * past + live, kBarMost);
  }
}

// What the market's own flow dealt in a walked day, checked against the
// premises of the busiest day: each good's own takers (the opening deal's
// and the ordinary ones, whatever resting orders they met) dealt at most
// its DayFlowCap; the big lots, kBigDealPiecesMin to kBigDealPiecesMax
// pieces of goods up to kBigDealPrice each, number at most
// kMostBigDealsADay; the market's money at most MostLiveDayAmount. The
// count of big lots returned.
size_t CheckTheDayAgainstItsMost(const sim::MarketWalk& walk) {
  std::map<int32_t, uint64_t> big;  // pieces of big lots, per good
  size_t lots = 0;
  for (const sim::WalkBigDeal& deal : walk.BigDeals(0x3000, sim::kBigDealPieces, 0)) {
    EXPECT_GE(deal.deal.volume, sim::kBigDealPiecesMin) << deal.code;
    EXPECT_LE(deal.deal.volume, sim::kBigDealPiecesMax) << deal.code;
    big[deal.code] += deal.deal.volume;
    ++lots;
  }
  EXPECT_LE(lots, size_t(sim::kMostBigDealsADay));
  std::vector<uint32_t> preCloses;
  uint64_t money = 0;
  for (const sim::WalkItem& item : walk.Snapshot()) {
    if (sim::IsIndexMarket(item.market)) continue;
    preCloses.push_back(item.preClose);
    money += item.amount;
    if (big.count(item.code)) EXPECT_LE(item.preClose, sim::kBigDealPrice) << item.code;
    EXPECT_LE(item.volume - big[item.code], sim::DayFlowCap(item.preClose)) << item.code;
  }
  EXPECT_LE(money, sim::MostLiveDayAmount(preCloses));
  return lots;
}

TEST(MarketSizing, TheWalkDealsNoMoreThanTheBusiestDayAllows) {
  // The demo market's day.
  for (uint32_t seed : {3u, 4u}) {
    SCOPED_TRACE(seed);
    sim::MarketWalk walk(seed);
    ASSERT_TRUE(walk.Load(BuildDemoMarketTable(sim::kDemoTradeDate), sim::kDayEndSecond));
    EXPECT_GT(CheckTheDayAgainstItsMost(walk), 0u);
  }
  // A market of more cheap goods than the demo's, whose big lots would
  // come more often than the day allows: they stop at its most.
  sim::MarketTableBlock crowded{4114, {}};
  for (int i = 0; i < 700; ++i) {
    sim::MarketTableItem good;
    good.code = 702000 + i;
    good.preClose = 1000 + uint32_t(i % 120) * 10;
    good.limitUp = sim::LimitUp(good.preClose);
    good.limitDown = sim::LimitDown(good.preClose);
    good.circulating = 100000;
    crowded.items.push_back(good);
  }
  sim::MarketWalk walk(5);
  ASSERT_TRUE(
      walk.Load(sim::BuildMarketTable(sim::kDemoTradeDate, 1, sim::DemoMarketPhases(), {crowded}),
                sim::kDayEndSecond));
  EXPECT_EQ(CheckTheDayAgainstItsMost(walk), size_t(sim::kMostBigDealsADay));
}

// Walked days: the composite index's record carries its members' money
// less what falls short of a unit, and each K-line bar of an index (days,
// weeks, months; the stamps' index, a quarter of the market) the sum of
// its days, no figure at a field's limit.
TEST(MarketSizing, TheCompositeIndexCarriesItsTrueFigures) {
  const std::string table = BuildDemoMarketTable(sim::kDemoTradeDate);
  for (uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    sim::MarketWalk walk(seed);
    ASSERT_TRUE(walk.Load(table, sim::kDayEndSecond));
    uint64_t money = 0;
    for (const sim::WalkItem& item : walk.Snapshot())
      if (!sim::IsIndexMarket(item.market)) money += item.amount;
    const sim::WalkItem composite = walk.Find({1}).at(0);
    EXPECT_LE(money, kRecordMost);
    EXPECT_LE(composite.amount, money);
    EXPECT_GT(composite.amount + composite.high, money);
    EXPECT_EQ(sim::RecordAmount(composite.amount), composite.amount);
    if (seed != 1) continue;
    sim::KLineReplies replies(walk, uint32_t(sim::kDemoTradeDate));
    const sim::WalkItem stamps = walk.Find({100001}).at(0);
    const std::vector<sim::SimBar> days = replies.Bars(stamps, 61);
    ASSERT_EQ(days.size(), size_t(sim::kHistoryDays) + 1);
    for (int period : {62, 63}) {
      size_t day = 0;
      for (const sim::SimBar& bar : replies.Bars(stamps, period)) {
        int64_t sum = 0;
        for (; day < days.size() && days[day].date <= bar.date; ++day) sum += days[day].amount;
        ASSERT_EQ(bar.amount, sum) << period << " " << bar.date;
        ASSERT_LT(bar.amount, INT32_MAX) << period << " " << bar.date;
      }
      EXPECT_EQ(day, days.size());
    }
  }
}

}  // namespace

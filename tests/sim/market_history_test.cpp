// Prices a market can have, in the simulators' past and present: limits
// are the previous close plus and less 10% to the cent and the walk reaches
// them and stops there; past days open with gaps, trade at an average
// between their low and high that is rarely the close, and keep inside
// their limits; a past day's minutes open at its open, close at its close,
// reach its high and low and add up to its volume and amount; and minute
// bars are served as far back as the day bars, a stretch at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/market/deal_model.h"
#include "sim/market/demo_history.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_indexes.h"
#include "sim/quote-server/kline_replies.h"
#include "kline_history_bytes.h"

namespace {

constexpr int32_t kDay = 20261210;

TEST(MarketPrices, LimitsAreTenPercentToTheCentAndTheWalkReachesThem) {
  for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks(kDay))
    for (const sim::MarketTableItem& item : block.items) {
      if (sim::IsIndexMarket(block.market)) continue;
      EXPECT_EQ(item.limitUp, uint32_t(std::lround(item.preClose * 1.1 / 10)) * 10) << item.code;
      EXPECT_EQ(item.limitDown, uint32_t(std::lround(item.preClose * 0.9 / 10)) * 10) << item.code;
    }
  // Cheap items move a whole tenth in a few cents: a day takes them to
  // their limits, which they reach and do not pass.
  bool up = false, down = false;
  for (uint32_t preClose : {150u, 160u, 250u})
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      sim::MarketWalk walk(seed);
      ASSERT_TRUE(walk.Load(sim::BuildOneItemMarketTable(4114, 602001, "x", preClose)));
      walk.AdvanceTo(sim::kDayEndSecond);
      const sim::WalkItem item = walk.Find({602001}).at(0);
      ASSERT_LE(item.high, sim::LimitUp(preClose));
      ASSERT_GE(item.low, sim::LimitDown(preClose));
      up |= item.high == sim::LimitUp(preClose);
      down |= item.low == sim::LimitDown(preClose);
    }
  EXPECT_TRUE(up);
  EXPECT_TRUE(down);
}

TEST(MarketPrices, PastDaysGapTradeInsideTheirRangeAndKeepTheirLimits) {
  for (int32_t code : {602001, 602002, 701001, 605001}) {
    SCOPED_TRACE(code);
    const sim::MarketTableItem* item = nullptr;
    const std::vector<sim::MarketTableBlock> blocks = sim::DemoMarketBlocks(kDay);
    for (const sim::MarketTableBlock& block : blocks)
      for (const sim::MarketTableItem& i : block.items)
        if (i.code == code) item = &i;
    ASSERT_NE(item, nullptr);
    const std::vector<sim::SimBar> days =
        sim::PastDays(code, item->preClose, kDay, sim::kHistoryDays);
    std::vector<int32_t> exDates;
    for (const sim::ExRightsEvent& e : sim::DemoExRights(kDay)) exDates.push_back(e.date);
    size_t gaps = 0, atClose = 0;
    for (size_t d = 1; d < days.size(); ++d) {
      const sim::SimBar& b = days[d];
      const double average = double(b.amount) * 10 / b.volume;  // thousandths
      ASSERT_GE(average, b.low - 5.0) << b.date;
      ASSERT_LE(average, b.high + 5.0) << b.date;
      atClose += std::abs(average - b.close) < 0.5;
      if (std::find(exDates.begin(), exDates.end(), int32_t(b.date)) != exDates.end()) continue;
      gaps += b.open != days[d - 1].close;
      ASSERT_LE(b.high, sim::LimitUp(days[d - 1].close)) << b.date;
      ASSERT_GE(b.low, sim::LimitDown(days[d - 1].close)) << b.date;
    }
    EXPECT_GT(gaps, days.size() / 2);
    EXPECT_LT(atClose, days.size() / 10);
  }
}

// Goods and indexes alike, as the K-line replies serve them: an index's
// day reaches no high or low its minutes did not.
TEST(MarketPrices, APastDaysMinutesMakeTheDay) {
  sim::MarketWalk walk(1);
  ASSERT_TRUE(walk.Load(BuildDemoMarketTable(kDay)));
  const sim::KLineReplies replies(walk, kDay);
  // Every day of two goods; every seventh of two indexes, whose minutes are
  // made of all their members' (a day's fault shows on most days).
  const struct {
    int32_t code;
    size_t everyNthDay;
  } kItems[] = {{602002, 1}, {903001, 1}, {100001, 7}, {100105, 7}};
  for (const auto [code, everyNthDay] : kItems) {
    const sim::WalkItem item = walk.Find({code}).at(0);
    std::vector<sim::SimBar> days = replies.Bars(item, 61);
    days.pop_back();  // today's
    ASSERT_EQ(days.size(), size_t(sim::kHistoryDays));
    for (size_t d = 0; d < days.size(); d += everyNthDay) {
      const sim::SimBar& day = days[d];
      SCOPED_TRACE(std::to_string(code) + " on " + std::to_string(day.date));
      const std::vector<sim::SimBar> minutes = replies.Minutes(item, day.date);
      ASSERT_EQ(minutes.size(), 240u);
      uint64_t volume = 0;
      int64_t amount = 0;
      uint32_t high = 0, low = UINT32_MAX;
      for (const sim::SimBar& m : minutes) {
        ASSERT_LE(m.low, std::min(m.open, m.close));
        ASSERT_GE(m.high, std::max(m.open, m.close));
        volume += m.volume;
        amount += m.amount;
        high = std::max(high, m.high);
        low = std::min(low, m.low);
      }
      ASSERT_EQ(minutes.front().open, day.open);
      ASSERT_EQ(minutes.back().close, day.close);
      ASSERT_EQ(high, day.high);
      ASSERT_EQ(low, day.low);
      ASSERT_EQ(volume, day.volume);
      // A whole index's day can be worth more than the bar's field holds.
      ASSERT_EQ(std::min<int64_t>(amount, INT32_MAX), day.amount);
    }
  }
}

// A 60-minute line scrolled back past a year, and 5-minute bars further
// still: each stretch is served, every hour of a past day folds back into
// that day's bar, and the same request gets the same bytes.
TEST(MarketPrices, MinuteHistoryReachesAsFarBackAsTheDays) {
  sim::MarketWalk walk(1);
  ASSERT_TRUE(walk.Load(BuildDemoMarketTable(kDay)));
  sim::KLineReplies replies(walk, kDay);
  const sim::WalkItem item = walk.Find({602002}).at(0);
  const std::vector<sim::SimBar> days = replies.Bars(item, 61);
  const size_t todays = 2;  // 10:30 and the bar under way at 11:00
  for (uint32_t held : {1202u, 1602u}) {
    const std::string request = sim_test::HistoryRequest(item, 60, held, 1140);
    const std::string reply = replies.History(request);
    EXPECT_EQ(reply, replies.History(request));
    const std::vector<sim::SimBar> hours = sim_test::ReplyBars(reply);
    ASSERT_EQ(hours.size(), 1140u) << held;
    // The newest bar of the stretch is the one before the held bars.
    const size_t lastDay = days.size() - 1 - (held - todays) / 4;
    ASSERT_EQ((held - todays) % 4, 0u);
    for (size_t k = 0; k < hours.size() / 4; ++k) {
      const sim::SimBar& day = days[lastDay - 1 - k];
      const sim::SimBar* h = &hours[hours.size() - 4 * (k + 1)];
      SCOPED_TRACE(day.date);
      ASSERT_EQ(h[0].date / 10000, day.date % 10000);
      EXPECT_EQ(h[0].open, day.open);
      EXPECT_EQ(h[3].close, day.close);
      EXPECT_EQ(std::max({h[0].high, h[1].high, h[2].high, h[3].high}), day.high);
      EXPECT_EQ(std::min({h[0].low, h[1].low, h[2].low, h[3].low}), day.low);
      EXPECT_EQ(uint64_t(h[0].volume) + h[1].volume + h[2].volume + h[3].volume, day.volume);
      EXPECT_EQ(int64_t(h[0].amount) + h[1].amount + h[2].amount + h[3].amount, day.amount);
    }
    EXPECT_LT(days[lastDay - hours.size() / 4].date, uint32_t(kDay - 10000));  // a year back
  }
  // 5-minute bars of two years ago, and the start of history.
  EXPECT_EQ(
      sim_test::ReplyBars(replies.History(sim_test::HistoryRequest(item, 5, 48 * 500, 384))).size(),
      384u);
  const size_t all = 48 * (days.size() - 1) + 18;
  EXPECT_EQ(sim_test::ReplyBars(
                replies.History(sim_test::HistoryRequest(item, 5, uint32_t(all - 7), 384)))
                .size(),
            7u);
}

}  // namespace

// The moving market's tape as a collector checks it against the boards:
// every deal of the market's own flow is at a price the book offered the
// moment before it (a buy at the best ask, a sell at the best bid, a larger
// order level by level), never of more pieces than the level held, and it
// carries the best bid and ask of that moment; and each item's book is
// about as deep as what the item trades, a dear thin item's thin.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/market/deal_model.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_book.h"
#include "sim/market/market_table_builder.h"
#include "sim/market/market_walk.h"

namespace {

constexpr int32_t kDay = 20261210;

// One side of a board, best first, as deals take it.
struct BoardSide {
  std::vector<sim::BookLevel> levels;
  bool deeper = false;  // five levels were shown: more may lie beyond
  uint32_t Best() const { return levels.empty() ? 0 : levels.front().price; }
};

// The item's board: its asks and bids, best first.
void ReadBoard(const sim::WalkItem& item, BoardSide* asks, BoardSide* bids) {
  sim::BookLevel levels[2 * sim::kBookDepth];
  sim::BookLevels(item, levels);
  asks->levels.clear();
  bids->levels.clear();
  for (int i = 0; i < sim::kBookDepth; ++i) {
    if (levels[sim::kBookDepth - 1 - i].volume)
      asks->levels.push_back(levels[sim::kBookDepth - 1 - i]);
    if (levels[sim::kBookDepth + i].volume) bids->levels.push_back(levels[sim::kBookDepth + i]);
  }
  asks->deeper = asks->levels.size() == size_t(sim::kBookDepth);
  bids->deeper = bids->levels.size() == size_t(sim::kBookDepth);
}

// The deals an item made since its board was read, taken against that
// board one after another: each at the best price of the side it took,
// at most what that level held, with the best bid and ask of its moment.
// Past the fifth level the board does not say what stood: a deal there
// must lie beyond the fifth, and that side is not followed further.
::testing::AssertionResult DealsTookTheBoard(const sim::WalkItem& before,
                                             const std::vector<sim::WalkDeal>& deals) {
  BoardSide asks, bids;
  ReadBoard(before, &asks, &bids);
  bool asksKnown = true, bidsKnown = true;
  uint32_t lastAsk = 0, lastBid = 0;  // the fifth levels, once passed
  for (const sim::WalkDeal& d : deals) {
    const bool buy = d.price == d.ask;
    if (!buy && d.price != d.bid)
      return ::testing::AssertionFailure()
             << d.volume << " at " << d.price << " is neither the bid " << d.bid << " nor the ask "
             << d.ask << " of its moment";
    BoardSide& taken = buy ? asks : bids;
    bool& known = buy ? asksKnown : bidsKnown;
    if (!known) {
      const uint32_t fifth = buy ? lastAsk : lastBid;
      if (buy ? d.price <= fifth : d.price >= fifth)
        return ::testing::AssertionFailure()
               << "a deal at " << d.price << " within the five levels it had taken";
      continue;
    }
    if (asksKnown && d.ask != asks.Best())
      return ::testing::AssertionFailure() << "a deal at " << d.price << " records the ask "
                                           << d.ask << " where " << asks.Best() << " stood";
    if (bidsKnown && d.bid != bids.Best())
      return ::testing::AssertionFailure() << "a deal at " << d.price << " records the bid "
                                           << d.bid << " where " << bids.Best() << " stood";
    if (taken.levels.empty())
      return ::testing::AssertionFailure() << "a deal at " << d.price << " on an empty side";
    sim::BookLevel& level = taken.levels.front();
    if (d.volume > level.volume)
      return ::testing::AssertionFailure()
             << d.volume << " pieces at " << d.price << " where the level held " << level.volume;
    level.volume -= d.volume;
    if (level.volume > 0) continue;
    const uint32_t gone = level.price;
    taken.levels.erase(taken.levels.begin());
    if (taken.levels.empty() && taken.deeper) {
      known = false;
      (buy ? lastAsk : lastBid) = gone;
    }
  }
  return ::testing::AssertionSuccess();
}

// Walks a market second by second from one time to another and checks
// every item's deals of each second against its board of the second
// before; the deals checked.
size_t CheckTapeAgainstBoards(sim::MarketWalk& walk, int64_t from, int64_t to) {
  walk.AdvanceTo(from);
  std::vector<sim::WalkItem> before = walk.Snapshot();
  size_t checked = 0;
  for (int64_t second = from; second < to; ++second) {
    walk.AdvanceTo(second + 1);
    const std::vector<sim::WalkItem> after = walk.Snapshot();
    for (size_t i = 0; i < after.size(); ++i) {
      if (after[i].volume == before[i].volume || sim::IsIndexMarket(after[i].market)) continue;
      std::vector<sim::WalkDeal> day;
      walk.Day(after[i].code, nullptr, &day);
      // This second's deals: the last ones, adding up to what it traded.
      uint64_t traded = after[i].volume - before[i].volume;
      size_t first = day.size();
      while (traded > 0 && first > 0) traded -= std::min<uint64_t>(traded, day[--first].volume);
      const std::vector<sim::WalkDeal> deals(day.begin() + long(first), day.end());
      EXPECT_TRUE(DealsTookTheBoard(before[i], deals))
          << after[i].code << " at " << sim::TimeText(second);
      checked += deals.size();
    }
    before = after;
  }
  return checked;
}

TEST(MarketTape, EveryDealIsAtAPriceTheBookOfferedTheMomentBefore) {
  // The demo market for ten minutes of the morning.
  sim::MarketWalk demo(1);
  ASSERT_TRUE(demo.Load(BuildDemoMarketTable(kDay), 10 * 3600));
  EXPECT_GT(CheckTapeAgainstBoards(demo, 10 * 3600, 10 * 3600 + 10 * 60), 2000u);
  // A cheap item, a cent a tenth of its limits' span, over a whole day:
  // it reaches its limits, where one side of the book is empty.
  sim::MarketWalk cheap(2);
  ASSERT_TRUE(cheap.Load(sim::BuildOneItemMarketTable(4114, 602001, "x", 160),
                         int64_t{sim::kMorningOpen} * 60 + 1));
  // Its takers, one in TradeOdds seconds, each of a deal or more.
  EXPECT_GT(CheckTapeAgainstBoards(cheap, int64_t{sim::kMorningOpen} * 60 + 1, sim::kDayEndSecond),
            size_t(0.8 * sim::kTradingSeconds / sim::TradeOdds(160)));
}

// What the ten levels of each good hold, against what it is expected to
// trade in a day: a few percent for every good, dear and thin or cheap
// and busy alike, through the day; a good that trades so few pieces that
// one ordinary deal at each of the ten levels is more than that holds no
// more than that.
TEST(MarketTape, EachItemsBookIsAsDeepAsWhatItTrades) {
  sim::MarketWalk walk(3);
  ASSERT_TRUE(walk.Load(BuildDemoMarketTable(kDay), 9 * 3600 + 35 * 60));
  size_t goods = 0;
  for (int64_t second : {9 * 3600 + 35 * 60, 9 * 3600 + 50 * 60, 10 * 3600 + 5 * 60}) {
    walk.AdvanceTo(second);
    for (const sim::WalkItem& item : walk.Snapshot()) {
      if (sim::IsIndexMarket(item.market)) continue;
      sim::BookLevel levels[2 * sim::kBookDepth];
      sim::BookLevels(item, levels);
      uint64_t board = 0;
      for (const sim::BookLevel& level : levels) board += level.volume;
      const double day = sim::ExpectedDayVolume(item.preClose);
      const double share = double(board) / day;
      const double ordinaries =
          2 * sim::kBookDepth * sim::DealPieces((sim::kDealLots + 1) / 2, item.preClose);
      EXPECT_GT(share, 0.01) << item.code << " at " << sim::TimeText(second) << ": " << board;
      EXPECT_LT(double(board), std::max(0.12 * day, ordinaries))
          << item.code << " at " << sim::TimeText(second) << ": " << share;
      ++goods;
    }
  }
  EXPECT_GT(goods, 700u);
}

}  // namespace

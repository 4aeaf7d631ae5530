// The indexes of the simulated market are made of their members: at every
// minute of the walk an index is its members' capitalisation (or their
// capitalisation relatives, equally weighted) against its base day, in
// whole cents, and its volume the units of itself its members' money
// bought, its amount what they cost (the money less what falls short of a
// unit); it has no book, no limits, no pieces of its own and no ex-rights
// events; its past days and minutes are its members' the same way. Each
// figure is checked against the formula worked from the members' own
// figures, not against the simulator's weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "sim/market/demo_history.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_indexes.h"
#include "sim/quote-server/chart_replies.h"
#include "sim/quote-server/kline_replies.h"

namespace {

constexpr int32_t kDay = 20261210;
constexpr int32_t kWholeMarket = 1, kConstituents = 399001, kStamps = 100001;
constexpr int32_t kThemed = 100105;  // equally weighted

class MarketIndexes : public ::testing::Test {
 protected:
  MarketIndexes() {
    walk.Load(BuildDemoMarketTable(kDay), int64_t{sim::kMorningOpen} * 60);
    for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks(kDay))
      for (const sim::MarketTableItem& item : block.items) table[item.code] = item;
    for (const sim::ExRightsEvent& e : sim::DemoExRights(kDay))
      if (e.shares) bonus = e;
  }
  std::vector<sim::WalkItem> Members(int32_t index) const {
    std::vector<sim::WalkItem> members;
    EXPECT_TRUE(walk.IndexOf(index, nullptr, &members)) << index;
    return members;
  }
  // The pieces of a member on a day: fewer before the bonus issue.
  double Pieces(int32_t code, int32_t date) const {
    const double now = table.at(code).circulating;
    return date < bonus.date ? now / (1.0 + bonus.shares / 1000 / 10.0) : now;
  }
  // A member's close on the base day, the first of the history.
  const sim::SimBar& BaseDay(const sim::WalkItem& member) {
    auto it = baseDays.find(member.code);
    if (it == baseDays.end())
      it =
          baseDays
              .emplace(member.code,
                       sim::PastDays(member.code, member.preClose, kDay, sim::kHistoryDays).front())
              .first;
    return it->second;
  }
  // What an index is worth with its members at these prices on a day.
  double Formula(int32_t index, const std::vector<sim::WalkItem>& members,
                 const std::vector<uint32_t>& prices, int32_t date) {
    double now = 0, then = 0, relatives = 0;
    for (size_t i = 0; i < members.size(); ++i) {
      const sim::SimBar& base = BaseDay(members[i]);
      const double b = base.close * Pieces(members[i].code, int32_t(base.date));
      now += prices[i] * Pieces(members[i].code, date);
      then += b;
      relatives += prices[i] * Pieces(members[i].code, date) / b;
    }
    return sim::kIndexBaseValue *
           (index == kThemed ? relatives / double(members.size()) : now / then);
  }

  sim::MarketWalk walk{5};
  sim::KLineReplies replies{walk, kDay};
  std::map<int32_t, sim::MarketTableItem> table;
  sim::ExRightsEvent bonus;
  std::map<int32_t, sim::SimBar> baseDays;
};

TEST_F(MarketIndexes, MembersAreTheGoodsOfEachIndex) {
  size_t goods = 0, stamps = 0;
  for (const auto& [code, item] : table) {
    goods += !sim::IsIndexMarket(walk.Find({code}).at(0).market);
    stamps += code / 1000 == 602;
  }
  EXPECT_EQ(Members(kWholeMarket).size(), goods);
  EXPECT_EQ(Members(kStamps).size(), stamps);
  for (const sim::WalkItem& m : Members(kStamps)) EXPECT_EQ(m.code / 1000, 602);
  EXPECT_GT(Members(kConstituents).size(), 40u);
  EXPECT_LT(Members(kConstituents).size(), goods);
}

// No two indexes hold the same goods, and a themed index's name says which
// it holds: the goods whose names have each zodiac animal, theme and kind
// its own name has.
TEST_F(MarketIndexes, EveryIndexHoldsGoodsOfItsOwnAndItsNameSaysWhich) {
  const std::vector<std::string> words = {"鼠",   "牛", "虎", "兔", "龙", "蛇",   "马",
                                          "羊",   "猴", "鸡", "狗", "猪", "精品", "珍藏",
                                          "纪念", "票", "币", "卡", "封"};
  std::map<std::vector<int32_t>, int32_t> holders;
  size_t themed = 0;
  for (const auto& [code, item] : table) {
    if (!walk.IndexOf(code, nullptr, nullptr)) continue;
    SCOPED_TRACE(std::to_string(code) + " " + platform::GbkToUtf8(item.name));
    std::vector<int32_t> members;
    for (const sim::WalkItem& m : Members(code)) members.push_back(m.code);
    std::sort(members.begin(), members.end());
    ASSERT_FALSE(members.empty());
    const auto [held, fresh] = holders.emplace(members, code);
    EXPECT_TRUE(fresh) << "the goods of " << held->second;
    if (code / 1000 != 100 || code % 1000 < 100) continue;
    ++themed;
    const std::string name = platform::GbkToUtf8(item.name);
    std::vector<std::string> says;
    for (const std::string& w : words)
      if (name.find(w) != std::string::npos) says.push_back(w);
    EXPECT_FALSE(says.empty());
    std::vector<int32_t> named;
    for (const auto& [good, info] : table) {
      if (walk.IndexOf(good, nullptr, nullptr)) continue;
      const std::string goodName = platform::GbkToUtf8(info.name);
      if (std::all_of(says.begin(), says.end(),
                      [&](const std::string& w) { return goodName.find(w) != std::string::npos; }))
        named.push_back(good);
    }
    EXPECT_EQ(members, named);
  }
  EXPECT_GE(themed, 20u);
}

TEST_F(MarketIndexes, AnIndexIsItsMembersFormulaAtEveryMinute) {
  for (int64_t minute = sim::kMorningOpen; minute <= sim::kAfternoonClose; ++minute) {
    if (minute >= sim::kMorningClose && minute < sim::kAfternoonOpen) continue;
    walk.AdvanceTo(minute * 60 + 59);
    for (int32_t code : {kWholeMarket, kConstituents, kStamps, kThemed}) {
      SCOPED_TRACE(std::to_string(code) + " at " + sim::TimeText(minute * 60 + 59));
      const sim::WalkItem index = walk.Find({code}).at(0);
      const std::vector<sim::WalkItem> members = Members(code);
      std::vector<uint32_t> prices;
      uint64_t money = 0;
      for (const sim::WalkItem& m : members) {
        prices.push_back(m.price);
        money += m.amount;
      }
      ASSERT_NEAR(index.price, Formula(code, members, prices, kDay), 5.01);
      ASSERT_EQ(index.price % 10, 0u);
      // Units bought at values it had; short of the money by less than one.
      ASSERT_GE(index.amount, index.volume * index.low);
      ASSERT_LE(index.amount, index.volume * index.high);
      ASSERT_LE(index.amount, money);
      ASSERT_LT(money - index.amount, index.high);
      ASSERT_LE(index.low, index.price);
      ASSERT_GE(index.high, index.price);
      // No book, no order ratio.
      ASSERT_EQ(index.bid + index.ask + index.bidVolume + index.askVolume, 0u);
      ASSERT_EQ(index.orderRatio, 0);
    }
  }
  // Its minutes close where it stood and add up to its day.
  const sim::WalkItem index = walk.Find({kStamps}).at(0);
  std::vector<sim::WalkMinute> minutes;
  ASSERT_TRUE(walk.Minutes(kStamps, nullptr, &minutes));
  uint64_t volume = 0, amount = 0;
  uint32_t close = 0;
  for (const sim::WalkMinute& m : minutes) {
    volume += m.volume;
    amount += m.amount;
    if (m.open) close = m.close;
  }
  EXPECT_GT(volume, 0u);
  EXPECT_EQ(volume, index.volume);
  EXPECT_EQ(amount, index.amount);
  EXPECT_EQ(close, index.price);
}

TEST_F(MarketIndexes, NoBookLimitsPiecesOrExRightsEvents) {
  for (int32_t code : {kWholeMarket, kConstituents, kStamps, kThemed}) {
    SCOPED_TRACE(code);
    const sim::MarketTableItem& item = table.at(code);
    EXPECT_EQ(item.limitUp + item.limitDown, 0u);
    EXPECT_EQ(item.circulating, 0);
    const std::vector<sim::WalkItem> members = Members(code);
    std::vector<uint32_t> closes;
    for (const sim::WalkItem& m : members) closes.push_back(m.preClose);
    EXPECT_NEAR(item.preClose, Formula(code, members, closes, kDay), 5.01);
    std::string request(30, '\0');
    request[14] = char(code & 0xFF), request[15] = char(code >> 8 & 0xFF),
    request[16] = char(code >> 16 & 0xFF);
    const std::string events = replies.ExRights(request);
    ASSERT_GE(events.size(), 6u);
    EXPECT_EQ(events[4] | events[5], 0);  // no records
  }
  // Its information text gives its value to the nearest cent.
  walk.AdvanceTo(10 * 3600);
  for (int32_t code : {kWholeMarket, kStamps, kThemed}) {
    const sim::WalkItem index = walk.Find({code}).at(0);
    char value[32];
    std::snprintf(value, sizeof value, " %.2f\r\n", std::round(index.price / 10.0) / 100);
    EXPECT_NE(sim::BuildInfoText(1, index, kDay).find(value), std::string::npos) << value;
  }
}

// Past days: each bar opens and closes at the formula of its members' bars
// of that day, the base day at the base value, through the bonus issue; a
// past day's minutes are the formula of its members' minutes and add up to
// the day.
TEST_F(MarketIndexes, PastDaysAndMinutesAreTheMembersToo) {
  for (int32_t code : {kStamps, kThemed}) {
    SCOPED_TRACE(code);
    const sim::WalkItem index = walk.Find({code}).at(0);
    const std::vector<sim::WalkItem> members = Members(code);
    const std::vector<sim::SimBar> days = replies.Bars(index, 61);
    ASSERT_EQ(days.size(), size_t(sim::kHistoryDays) + 1);
    EXPECT_NEAR(days.front().close, sim::kIndexBaseValue, 5.01);
    std::vector<std::vector<sim::SimBar>> memberDays;
    for (const sim::WalkItem& m : members)
      memberDays.push_back(sim::PastDays(m.code, m.preClose, kDay, sim::kHistoryDays));
    for (size_t d = 0; d + 1 < days.size(); d += 7) {
      std::vector<uint32_t> closes, opens;
      int64_t money = 0;  // hundredths
      for (const auto& m : memberDays) {
        closes.push_back(m[d].close);
        opens.push_back(m[d].open);
        money += m[d].amount;
      }
      const int32_t date = int32_t(days[d].date);
      ASSERT_NEAR(days[d].close, Formula(code, members, closes, date), 5.01) << date;
      ASSERT_NEAR(days[d].open, Formula(code, members, opens, date), 5.01) << date;
      // The units the money bought at the value halfway between the open
      // and the close (in whole cents), each dealt at a value of the day.
      const int64_t between = (int64_t{days[d].open} + days[d].close + 10) / 20 * 10;
      ASSERT_EQ(days[d].volume, money * 10 / between) << date;
      ASSERT_GE(int64_t{days[d].amount} * 10, int64_t{days[d].low} * days[d].volume) << date;
      ASSERT_LE(int64_t{days[d].amount} * 10, int64_t{days[d].high} * days[d].volume) << date;
    }
    const sim::SimBar& day = days[days.size() - 30];
    const std::vector<sim::SimBar> minutes = replies.Minutes(index, day.date);
    ASSERT_EQ(minutes.size(), 240u);
    uint64_t volume = 0;
    int64_t amount = 0;
    for (const sim::SimBar& m : minutes) {
      volume += m.volume;
      amount += m.amount;
      // A minute's units at its close.
      ASSERT_EQ(int64_t{m.amount} * 10, int64_t{m.close} * m.volume);
    }
    EXPECT_GT(volume, 0u);
    EXPECT_EQ(volume, day.volume);
    EXPECT_EQ(amount, day.amount);
    EXPECT_EQ(minutes.front().open, day.open);
    EXPECT_EQ(minutes.back().close, day.close);
    // Every minute, the index at its ends, where its members' opens and
    // closes are (their highs and lows fall at different moments).
    std::vector<std::vector<sim::SimBar>> memberMinutes;
    for (const sim::WalkItem& m : members) memberMinutes.push_back(replies.Minutes(m, day.date));
    for (size_t i = 0; i < minutes.size(); ++i) {
      std::vector<uint32_t> opens, closes;
      for (const auto& m : memberMinutes) {
        opens.push_back(m.at(i).open);
        closes.push_back(m.at(i).close);
      }
      ASSERT_NEAR(minutes[i].open, Formula(code, members, opens, int32_t(day.date)), 5.01) << i;
      ASSERT_NEAR(minutes[i].close, Formula(code, members, closes, int32_t(day.date)), 5.01) << i;
      ASSERT_EQ(minutes[i].high, std::max(minutes[i].open, minutes[i].close)) << i;
      ASSERT_EQ(minutes[i].low, std::min(minutes[i].open, minutes[i].close)) << i;
    }
  }
}

}  // namespace

// A table that gives its goods no pieces still values its index: each good
// then counts as one piece, the index as their prices make it.
TEST(MarketIndexesOfAnyTable, GoodsWithoutPiecesStillMakeTheirIndex) {
  sim::MarketTableItem index, a, b;
  index.code = 1;
  index.preClose = 1000000;
  a.code = 602001;
  a.preClose = 10000;
  b.code = 602002;
  b.preClose = 20000;
  sim::MarketWalk walk(2);
  ASSERT_TRUE(walk.Load(
      sim::BuildMarketTable(kDay, 1, {{570, 690}, {780, 900}}, {{4097, {index}}, {4114, {a, b}}})));
  walk.AdvanceTo(11 * 3600);
  const std::vector<sim::WalkItem> items = walk.Find({1, 602001, 602002});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_GT(items[0].price, 0u);
  // Its members' money in units of it, short by less than one.
  const uint64_t money = items[1].amount + items[2].amount;
  EXPECT_GT(items[0].volume, 0u);
  EXPECT_LE(items[0].amount, money);
  EXPECT_LT(money - items[0].amount, items[0].high);
  // Price-weighted: the index moves by the members' price sum, a piece
  // on the base day being 1.2 pieces since the bonus issue.
  const double sum = 1.2 * (items[1].price + items[2].price);
  const std::vector<sim::SimBar> days0 = sim::PastDays(602001, 10000, kDay, sim::kHistoryDays);
  const std::vector<sim::SimBar> days1 = sim::PastDays(602002, 20000, kDay, sim::kHistoryDays);
  const double base = days0.front().close + days1.front().close;
  EXPECT_NEAR(items[0].price, sim::kIndexBaseValue * sum / base, 5.01);
}

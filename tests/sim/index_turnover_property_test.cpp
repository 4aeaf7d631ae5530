// Properties of what an index deals, kept as its members deal: its units
// are bought at values it had (so its amount over its volume, the average
// price every list and record shows, lies between its lowest and highest
// value), and its amount falls short of its members' money by less than
// one unit's value. Checked on any sequence of deals, and on the walked
// demo market at any second of any seed against its members' own figures,
// the from-scratch sums. A failure shrinks to the smallest sequence, seed
// and second that shows it.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/market/demo_market.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"
#include "sim/market/market_walk.h"

namespace {

RC_GTEST_PROP(IndexTurnoverProperties, UnitsCostValuesItHadAndFallShortByLessThanOne, ()) {
  // Members' money (thousandths) with the index at a value in whole cents.
  const auto deals = *rc::gen::container<std::vector<std::pair<uint64_t, uint32_t>>>(
      rc::gen::pair(rc::gen::inRange<uint64_t>(0, 5000000),
                    rc::gen::map(rc::gen::inRange<uint32_t>(1, 30000),
                                 [](uint32_t cents) { return cents * 10; })));
  sim::IndexTurnover turnover;
  uint64_t money = 0, units = 0;
  uint32_t lowest = UINT32_MAX, highest = 0;
  for (const auto& [dealt, value] : deals) {
    const uint64_t made = turnover.Deal(dealt, value);
    money += dealt;
    units += made;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    RC_ASSERT(turnover.units == units);
    RC_ASSERT(turnover.amount <= money);
    RC_ASSERT(money - turnover.amount < value);
    RC_ASSERT(turnover.amount >= turnover.units * lowest);
    RC_ASSERT(turnover.amount <= turnover.units * highest);
  }
}

RC_GTEST_PROP(IndexTurnoverProperties, AWalkedIndexIsItsMembersMoneyInUnits, ()) {
  static const std::string table = BuildDemoMarketTable(sim::kDemoTradeDate);
  const uint32_t seed = *rc::gen::inRange<uint32_t>(1, 100000);
  const int64_t second =
      *rc::gen::inRange<int64_t>(int64_t{sim::kMorningOpen} * 60, sim::kDayEndSecond + 1);
  sim::MarketWalk walk(seed);
  RC_ASSERT(walk.Load(table, second));
  for (const sim::WalkItem& item : walk.Snapshot()) {
    std::vector<sim::WalkItem> members;
    if (!walk.IndexOf(item.code, nullptr, &members)) continue;
    uint64_t money = 0;
    for (const sim::WalkItem& m : members) money += m.amount;
    RC_ASSERT(item.amount <= money);
    RC_ASSERT(money - item.amount < std::max(item.high, 1u));
    RC_ASSERT(item.amount >= item.volume * item.low);
    RC_ASSERT(item.amount <= item.volume * item.high);
    // Its minutes hold its units and what they cost.
    std::vector<sim::WalkMinute> minutes;
    RC_ASSERT(walk.Minutes(item.code, nullptr, &minutes));
    uint64_t volume = 0, amount = 0;
    for (const sim::WalkMinute& m : minutes) {
      volume += m.volume;
      amount += m.amount;
      if (m.volume) RC_ASSERT(m.amount >= m.volume * m.low && m.amount <= m.volume * m.high);
    }
    RC_ASSERT(volume == item.volume);
    RC_ASSERT(amount == item.amount);
  }
}

}  // namespace

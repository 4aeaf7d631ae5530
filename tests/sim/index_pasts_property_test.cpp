// The indexes' kept pasts answer exactly as the indexes' minutes made
// afresh from their members' do: for any small market of goods and
// indexes, any market day and clock, and any run of K-line requests (any
// item, period, bars held and bars wanted), with every index's past made
// on its first request or all of them at once while the requests come,
// each reply holds the bars that folding each day's minutes, made from
// scratch, gives for the stretch asked (as many as asked, fewer only at
// the start of the history).
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "sim/market/demo_history.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_table_builder.h"
#include "sim/market/market_walk.h"
#include "sim/quote-server/kline_replies.h"
#include "sim/quote-server/minute_bars.h"
#include "kline_history_bytes.h"

namespace {

// The whole market's index in 4097, the constituents' and the stamps'
// in 4113.
constexpr int32_t kIndexCodes[] = {1, 399001, 100001};
constexpr uint16_t kIndexMarkets[] = {4097, 4113, 4113};

struct Request {
  size_t item = 0;  // of the market's items, indexes first
  int period = 5;
  uint32_t held = 0, wanted = 0;
};

struct Case {
  std::vector<std::tuple<int32_t, uint32_t, int32_t>> goods;  // code, previous close, pieces
  int32_t date = 0;
  int64_t second = 0;  // the market's clock
  bool allAtOnce = false;
  std::vector<Request> requests;
};

// A few goods of the demo's markets, a market day and clock, whether the
// indexes' pasts are all made at once, and a few requests.
Case AnyCase() {
  using Four = std::tuple<int, int, int, int>;
  const auto good = rc::gen::tuple(
      rc::gen::element(602000, 602100, 602112, 701000, 701100, 903000, 605100),
      rc::gen::inRange(1, 12), rc::gen::inRange(100, 40000), rc::gen::inRange(1000, 900000));
  const auto request = rc::gen::tuple(rc::gen::inRange(0, 10), rc::gen::element(5, 15, 30, 60, 61),
                                      rc::gen::inRange(0, 40000), rc::gen::inRange(1, 6000));
  Case c;
  std::map<int32_t, bool> seen;
  for (const auto& [base, n, cents, pieces] :
       *rc::gen::resize(5, rc::gen::nonEmpty(rc::gen::container<std::vector<Four>>(good)))) {
    const int32_t code = base + n;
    if (seen[code]) continue;
    seen[code] = true;
    c.goods.emplace_back(code, uint32_t(cents) * 10, pieces);
  }
  c.date = sim::TradingDayOnOrBefore(
      sim::DateOfDays(sim::DaysOfDate(20240301) + *rc::gen::inRange(0, 4 * 365)));
  c.second = *rc::gen::inRange(9 * 3600, 16 * 3600);
  c.allAtOnce = *rc::gen::arbitrary<bool>();
  for (const auto& [item, period, held, wanted] :
       *rc::gen::resize(5, rc::gen::nonEmpty(rc::gen::container<std::vector<Four>>(request))))
    c.requests.push_back({size_t(item), period, uint32_t(held), uint32_t(wanted)});
  return c;
}

std::string Table(const Case& c) {
  std::vector<sim::MarketTableBlock> blocks;
  for (size_t i = 0; i < std::size(kIndexCodes); ++i) {
    sim::MarketTableItem index;
    index.code = kIndexCodes[i];
    index.preClose = 1000000;
    if (blocks.empty() || blocks.back().market != kIndexMarkets[i])
      blocks.push_back({kIndexMarkets[i], {}});
    blocks.back().items.push_back(index);
  }
  std::map<uint16_t, std::vector<sim::MarketTableItem>> goods;
  for (const auto& [code, preClose, pieces] : c.goods) {
    sim::MarketTableItem item;
    item.code = code;
    item.preClose = preClose;
    item.limitUp = sim::LimitUp(preClose);
    item.limitDown = sim::LimitDown(preClose);
    item.circulating = pieces;
    goods[code / 1000 == 602   ? 4114
          : code / 1000 == 701 ? 4117
          : code / 1000 == 903 ? 4115
                               : 4119]
        .push_back(item);
  }
  for (auto& [market, items] : goods) blocks.push_back({market, items});
  return sim::BuildMarketTable(c.date, 1, {{570, 690}, {780, 900}}, blocks);
}

// A day bar from a day's minutes: their open, high, low, close and sums.
sim::SimBar DayOf(const std::vector<sim::SimBar>& minutes, uint32_t date) {
  sim::SimBar day = minutes.front();
  day.date = date;
  day.volume = 0;
  day.amount = 0;
  for (const sim::SimBar& m : minutes) {
    day.high = std::max(day.high, m.high);
    day.low = std::min(day.low, m.low);
    day.close = m.close;
    day.volume += m.volume;
    day.amount += m.amount;
  }
  return day;
}

bool Same(const sim::SimBar& a, const sim::SimBar& b) {
  return a.date == b.date && a.open == b.open && a.high == b.high && a.low == b.low &&
         a.close == b.close && a.volume == b.volume && a.amount == b.amount;
}

RC_GTEST_PROP(IndexPastProperties, KeptPastsAnswerAsMinutesMadeAfresh, ()) {
  const Case c = AnyCase();
  sim::MarketWalk walk(3);
  RC_ASSERT(walk.Load(Table(c), c.second));
  sim::KLineReplies replies(walk, uint32_t(c.date));
  if (c.allAtOnce) replies.BuildIndexPastsInBackground();
  const std::vector<sim::WalkItem> items = walk.Snapshot();
  // Every good's days are the same trading days.
  const auto& [firstCode, firstClose, firstPieces] = c.goods.front();
  const std::vector<sim::SimBar> days =
      sim::PastDays(firstCode, firstClose, c.date, sim::kHistoryDays);
  for (const Request& r : c.requests) {
    const sim::WalkItem& item = items[r.item % items.size()];
    RC_TAG(r.period);
    // An index none of the case's goods belongs to has no past.
    sim::IndexComposition index;
    const bool pastless = walk.IndexOf(item.code, &index, nullptr) && index.members.empty();
    const size_t pastDays = pastless ? 0 : days.size();
    // The bars of a day from its minutes made afresh (a past day's from
    // its members' for an index), today's last.
    const auto minutesOf = [&](size_t day) {
      const uint32_t date = day < pastDays ? days[day].date : uint32_t(c.date);
      return std::make_pair(replies.Minutes(item, date), date);
    };
    const auto barsOf = [&](size_t day) {
      const auto [minutes, date] = minutesOf(day);
      if (r.period == 61) return std::vector<sim::SimBar>{};  // not asked here
      return sim::FoldMinutes(minutes, date, r.period);
    };
    std::vector<sim::SimBar> expected;
    if (r.period == 61) {
      // The day bars: past ones from their minutes; today's is the walk's.
      const size_t total = pastDays + 1;
      const size_t end = total - std::min<size_t>(r.held, total);
      const size_t begin = end > r.wanted ? end - r.wanted : 0;
      for (size_t d = begin; d < end && d < pastDays; ++d) {
        const auto [minutes, date] = minutesOf(d);
        expected.push_back(DayOf(minutes, date));
      }
      std::vector<sim::SimBar> got = sim_test::ReplyBars(
          replies.History(sim_test::HistoryRequest(item, r.period, r.held, r.wanted)));
      RC_ASSERT(got.size() == end - begin);
      if (end == total) got.pop_back();  // today's
      RC_ASSERT(got.size() == expected.size());
      for (size_t i = 0; i < got.size(); ++i) RC_ASSERT(Same(got[i], expected[i]));
      continue;
    }
    const size_t perDay = size_t(240 / r.period);
    const size_t todays = barsOf(pastDays).size();
    const size_t total = pastDays * perDay + todays;
    const size_t end = total - std::min<size_t>(r.held, total);
    const size_t begin = end > r.wanted ? end - r.wanted : 0;
    for (size_t day = begin / perDay; day * perDay < end; ++day) {
      const std::vector<sim::SimBar> bars = barsOf(day);
      for (size_t k = 0; k < bars.size(); ++k)
        if (day * perDay + k >= begin && day * perDay + k < end) expected.push_back(bars[k]);
    }
    const std::vector<sim::SimBar> got = sim_test::ReplyBars(
        replies.History(sim_test::HistoryRequest(item, r.period, r.held, r.wanted)));
    RC_ASSERT(got.size() == expected.size());
    for (size_t i = 0; i < got.size(); ++i) RC_ASSERT(Same(got[i], expected[i]));
  }
}

}  // namespace

// Properties of the simulated past for any good, price and market day the
// demo can be run on: the days end at the previous close, each opens and
// closes inside its limits, trades at an average inside its range, and a
// past day's minutes open at its open, close at its close, reach its high
// and its low and add up to its volume and amount; and each minute is one
// a market could have: without deals it stands at the price before it,
// with deals it shows no more prices than it dealt pieces and is worth an
// average inside its low and high, and the day reaches its high and its
// low in a few minutes, not in a run held against them. A failure shrinks
// to the smallest item, price and day that shows it.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "sim/market/deal_model.h"
#include "sim/market/demo_history.h"
#include "sim/market/market_calendar.h"

namespace {

// A good of the demo's markets, its previous close and a market day.
struct PastCase {
  int32_t code = 0;
  uint32_t preClose = 0;  // thousandths, whole cents
  int32_t marketDate = 0;
};

void showValue(const PastCase& c, std::ostream& os) {
  os << "code " << c.code << ", previous close " << c.preClose << ", market day " << c.marketDate;
}

rc::Gen<PastCase> PastCases() {
  return rc::gen::map(
      rc::gen::tuple(rc::gen::element(602000, 605000, 701000, 903000), rc::gen::inRange(0, 1000),
                     rc::gen::inRange(1, 50000), rc::gen::inRange(0, 5 * 365)),
      [](const std::tuple<int32_t, int32_t, int32_t, int32_t>& t) {
        PastCase c;
        c.code = std::get<0>(t) + std::get<1>(t);
        c.preClose = uint32_t(std::get<2>(t)) * 10;
        c.marketDate =
            sim::TradingDayOnOrBefore(sim::DateOfDays(sim::DaysOfDate(20230301) + std::get<3>(t)));
        return c;
      });
}

RC_GTEST_PROP(PastProperties, DaysKeepTheirLimitsAndMinutesMakeTheirDay, ()) {
  const PastCase c = *PastCases();
  RC_TAG(c.code);
  const std::vector<sim::SimBar> days = sim::PastDays(c.code, c.preClose, c.marketDate, 40);
  RC_ASSERT(days.back().close == std::max(c.preClose, 10u));
  std::vector<int32_t> exDates;
  for (const sim::ExRightsEvent& e : sim::DemoExRights(c.marketDate)) exDates.push_back(e.date);
  for (size_t d = 0; d < days.size(); ++d) {
    const sim::SimBar& b = days[d];
    RC_ASSERT(sim::IsTradingDay(int32_t(b.date)));
    RC_ASSERT(b.low <= std::min(b.open, b.close));
    RC_ASSERT(b.high >= std::max(b.open, b.close));
    RC_ASSERT(uint64_t(b.amount) * 10 >= uint64_t(b.low) * b.volume - 5 * uint64_t(b.volume));
    RC_ASSERT(uint64_t(b.amount) * 10 <= uint64_t(b.high) * b.volume + 5 * uint64_t(b.volume));
    const bool exDate = std::find(exDates.begin(), exDates.end(), int32_t(b.date)) != exDates.end();
    if (d > 0 && !exDate) {
      RC_ASSERT(b.high <= sim::LimitUp(days[d - 1].close));
      RC_ASSERT(b.low >= sim::LimitDown(days[d - 1].close));
    }
  }
  for (const sim::SimBar& day : days) {
    RC_TAG(day.date);
    const std::vector<sim::SimBar> minutes = sim::PastMinutes(c.code, day);
    RC_ASSERT(minutes.size() == 240u);
    uint64_t volume = 0;
    int64_t amount = 0;
    uint32_t high = 0, low = UINT32_MAX, before = day.open;
    size_t atHigh = 0, atLow = 0;
    for (const sim::SimBar& m : minutes) {
      RC_ASSERT(m.low <= std::min(m.open, m.close));
      RC_ASSERT(m.high >= std::max(m.open, m.close));
      if (m.volume == 0) {
        RC_ASSERT(m.open == before && m.high == before && m.low == before && m.close == before);
        RC_ASSERT(m.amount == 0);
      } else {
        // A piece at least at each of its prices.
        std::vector<uint32_t> distinct = {m.open, m.high, m.low, m.close};
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        RC_ASSERT(distinct.size() <= size_t(m.volume));
        // Hundredths against thousandths: whole cents make it exact.
        RC_ASSERT(int64_t(m.amount) * 10 >= int64_t(m.low) * m.volume);
        RC_ASSERT(int64_t(m.amount) * 10 <= int64_t(m.high) * m.volume);
      }
      before = m.close;
      volume += m.volume;
      amount += m.amount;
      high = std::max(high, m.high);
      low = std::min(low, m.low);
      atHigh += m.high == day.high;
      atLow += m.low == day.low;
    }
    // Reached where the path turns there and in the minute after, and in
    // the first two and the last minutes when the day opens or closes there.
    if (day.high - day.low >= 50) {
      RC_ASSERT(atHigh <= 5u);
      RC_ASSERT(atLow <= 5u);
      size_t barsAtHigh = 0, barsAtLow = 0;
      for (size_t bar = 0; bar + 1 < 48; ++bar) {
        barsAtHigh += minutes[5 * bar + 4].close == day.high;
        barsAtLow += minutes[5 * bar + 4].close == day.low;
      }
      RC_ASSERT(barsAtHigh <= 1u);
      RC_ASSERT(barsAtLow <= 1u);
    }
    RC_ASSERT(minutes.front().open == day.open);
    RC_ASSERT(minutes.back().close == day.close);
    RC_ASSERT(high == day.high);
    RC_ASSERT(low == day.low);
    RC_ASSERT(volume == uint64_t(day.volume));
    RC_ASSERT(amount == int64_t(day.amount));
  }
}

}  // namespace

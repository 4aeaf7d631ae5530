// Properties of the simulated past for any good, price and market day the
// demo can be run on: the days end at the previous close, each opens and
// closes inside its limits, trades at an average inside its range, and a
// past day's minutes open at its open, close at its close, reach its high
// and its low and add up to its volume and amount. A failure shrinks to the
// smallest item, price and day that shows it.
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
    const std::vector<sim::SimBar> minutes = sim::PastMinutes(c.code, day);
    RC_ASSERT(minutes.size() == 240u);
    uint64_t volume = 0;
    int64_t amount = 0;
    uint32_t high = 0, low = UINT32_MAX;
    for (const sim::SimBar& m : minutes) {
      RC_ASSERT(m.low <= std::min(m.open, m.close));
      RC_ASSERT(m.high >= std::max(m.open, m.close));
      volume += m.volume;
      amount += m.amount;
      high = std::max(high, m.high);
      low = std::min(low, m.low);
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

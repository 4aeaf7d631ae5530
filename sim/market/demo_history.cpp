// The demo market's seeded past (demo_history.h).
#include "sim/market/demo_history.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "sim/market/deal_model.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_walk.h"

namespace sim {

namespace {

// About how many trading days before the market day the events lie.
constexpr int kBonusDaysBack = 380;
constexpr int kDividendDaysBack = 170;
// A bonus issue's open lies on a multiple of this many currency units, so
// the close before it (the open times the bonus) is whole cents.
constexpr double kBonusOpenStep = 0.05;

uint32_t Thousandths(double price) {
  return uint32_t(std::lround(std::max(price, 0.01) * 100.0) * 10);
}

double Cents(double price) { return std::round(price * 100.0) / 100.0; }

const ExRightsEvent* EventOn(const std::vector<ExRightsEvent>& events, int32_t date) {
  for (const ExRightsEvent& e : events)
    if (e.date == date) return &e;
  return nullptr;
}

// The close of the day before an ex-date from the ex-date's open: the
// price the event took off put back.
double CloseBefore(const ExRightsEvent& e, double open) {
  return open * (1.0 + e.shares / 1000 / 10.0) + e.dividend / 10000.0;
}

// The ex-date of an event about daysBack trading days before the market
// day: the nearest Monday on or before that opens a month, so a week's or
// a month's bar lies wholly on one side of it and adjusts as the days do.
int32_t ExDateAbout(int32_t marketDate, int daysBack) {
  int32_t day = ShiftTradingDays(marketDate, -daysBack);
  for (;;) {
    const int32_t before = ShiftTradingDays(day, -1);
    const bool monday = DaysOfDate(day) - DaysOfDate(before) == 3;
    if (monday && before / 100 != day / 100) return day;
    day = before;
  }
}

}  // namespace

std::vector<ExRightsEvent> DemoExRights(int32_t marketDate) {
  ExRightsEvent bonus, dividend;
  bonus.date = ExDateAbout(marketDate, kBonusDaysBack);
  bonus.shares = 2000;
  dividend.date = ExDateAbout(marketDate, kDividendDaysBack);
  dividend.dividend = 400;
  dividend.flag = 1;
  return {bonus, dividend};
}

std::vector<SimBar> PastDays(int32_t code, uint32_t preClose, int32_t marketDate, int count) {
  // Walk back from the previous close: the history ends exactly there.
  std::mt19937 rng(uint32_t(code) * 2654435761u);
  std::normal_distribution<double> move(0.0003, 0.018);
  std::normal_distribution<double> gap(0.0, 0.006);
  std::uniform_real_distribution<double> spread(0.002, 0.02);
  std::uniform_real_distribution<double> busy(0.6, 1.4);
  const std::vector<ExRightsEvent> events = DemoExRights(marketDate);
  const double dayVolume = ExpectedDayVolume(preClose);
  const double lastClose = std::max(preClose, 10u) / 1000.0;
  std::vector<SimBar> bars(size_t(std::max(count, 0)));
  double close = lastClose;
  int32_t day = marketDate;
  for (int i = count - 1; i >= 0; --i) {
    day = ShiftTradingDays(day, -1);
    const double r = std::clamp(move(rng), -0.09, 0.09);
    const ExRightsEvent* event = EventOn(events, day);
    double open = Cents(close / (1.0 + r));
    if (event && event->shares > 0)
      open = std::max(kBonusOpenStep, std::round(open / kBonusOpenStep) * kBonusOpenStep);
    // The close before: the event's reference price on an ex-date, else
    // where the open gapped from, near enough for the close to lie within
    // the day's limits.
    const double before = event
                              ? CloseBefore(*event, open)
                              : std::clamp(Cents(open / (1.0 + std::clamp(gap(rng), -0.03, 0.03))),
                                           Cents(close / 1.095), Cents(close / 0.905));
    SimBar& b = bars[size_t(i)];
    b.date = uint32_t(day);
    b.open = Thousandths(open);
    b.close = Thousandths(close);
    b.high = std::max(b.open, b.close) + Thousandths(close * spread(rng)) - 10;
    b.low = std::min(b.open, b.close) - std::min<uint32_t>(std::min(b.open, b.close) / 2,
                                                           Thousandths(close * spread(rng)) - 10);
    if (!event) {
      b.high = std::min(b.high, std::max({LimitUp(Thousandths(before)), b.open, b.close}));
      b.low = std::max(b.low, std::min({LimitDown(Thousandths(before)), b.open, b.close}));
    }
    // Dearer days trade fewer pieces of about the same amount, at an
    // average price about the middle of the day's range; a day deals a
    // piece at least at each of its prices (its open, high, low and
    // close), and one of no more pieces than that is worth just those.
    uint32_t prices[] = {b.open, b.high, b.low, b.close};
    std::sort(std::begin(prices), std::end(prices));
    const auto distinct = std::unique(std::begin(prices), std::end(prices));
    const uint32_t least = uint32_t(distinct - std::begin(prices));
    b.volume = std::max(least, uint32_t(dayVolume * busy(rng) * lastClose / close));
    uint64_t each = 0;
    for (auto p = std::begin(prices); p != distinct; ++p) each += *p;
    b.amount = b.volume == least
                   ? BarAmount(each)
                   : BarAmountOf((b.open + b.high + b.low + b.close + 2) / 4, b.volume);
    close = before;
  }
  return bars;
}

uint64_t FiveDayVolume(int32_t code, uint32_t preClose, int32_t marketDate) {
  uint64_t sum = 0;
  for (const SimBar& b : PastDays(code, preClose, marketDate, kReferenceDays)) sum += b.volume;
  return sum;
}

uint32_t ReferenceVolume(int32_t code, uint32_t preClose, int32_t marketDate) {
  return uint32_t(RoundedQuotient(FiveDayVolume(code, preClose, marketDate), kReferenceDays));
}

}  // namespace sim

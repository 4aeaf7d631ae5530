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

// Minutes of the day of a day's minute 1..240 (09:31 .. 11:30, 13:01 .. 15:00).
int TimeOfMinute(int m) { return m <= 120 ? kMorningOpen + m : kAfternoonOpen + (m - 120); }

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
    // average price about the middle of the day's range.
    b.volume = std::max<uint32_t>(1, uint32_t(dayVolume * busy(rng) * lastClose / close));
    b.amount = BarAmountOf((b.open + b.high + b.low + b.close + 2) / 4, b.volume);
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

namespace {

// Normal draws for the past minutes. The standard library's distributions
// work out the engine's range with a long-double logarithm at every draw,
// most of the cost of a day's minutes, and an index's past needs every
// minute of every member's three years: Box-Muller on the engine's words.
class MinuteDraws {
 public:
  explicit MinuteDraws(uint32_t seed) : rng_(seed) {}
  std::mt19937& Engine() { return rng_; }
  // Above 0, below 1.
  double Uniform() { return (double(rng_()) + 0.5) / 4294967296.0; }
  double Normal(double sd) {
    if (saved_) {
      saved_ = false;
      return spare_ * sd;
    }
    const double r = std::sqrt(-2.0 * std::log(Uniform())), a = 2.0 * kPi * Uniform();
    spare_ = r * std::sin(a);
    saved_ = true;
    return r * std::cos(a) * sd;
  }

 private:
  static constexpr double kPi = 3.14159265358979323846;
  std::mt19937 rng_;
  double spare_ = 0;
  bool saved_ = false;
};

// A past day's prices lie on whole cents within its range.
uint32_t InDay(const SimBar& day, double p) {
  return std::clamp<uint32_t>(uint32_t(std::lround(std::max(p, 0.0) / 10.0) * 10), day.low,
                              day.high);
}

double WanderOf(const SimBar& day) { return std::max<double>(day.high - day.low, 10.0) / 12.0; }

}  // namespace

std::vector<uint32_t> PastMinuteCloses(int32_t code, const SimBar& day) {
  // A path from the open to the close that touches the day's high and low,
  // each minute wandering about it within the day's range.
  MinuteDraws draws(uint32_t(code) ^ day.date);
  std::uniform_int_distribution<int> at(20, 220);
  const int highAt = at(draws.Engine());
  int lowAt = at(draws.Engine());
  while (lowAt == highAt) lowAt = at(draws.Engine());  // both reached
  const double wander = WanderOf(day);
  auto anchor = [&](int m) -> std::pair<int, uint32_t> {
    if (m <= std::min(highAt, lowAt))
      return {std::min(highAt, lowAt), highAt < lowAt ? day.high : day.low};
    if (m <= std::max(highAt, lowAt))
      return {std::max(highAt, lowAt), highAt < lowAt ? day.low : day.high};
    return {240, day.close};
  };
  std::vector<uint32_t> closes(240);
  double path = day.open;
  int from = 0;
  for (int m = 1; m <= 240; ++m) {
    const auto [to, target] = anchor(m);
    const double f = double(m - from) / double(std::max(1, to - from));
    const double p = path + (double(target) - path) * std::min(1.0, f);
    closes[size_t(m - 1)] = m == to ? target : InDay(day, p + draws.Normal(wander));
    if (m == to) {
      path = target;
      from = m;
    }
  }
  return closes;
}

std::vector<SimBar> PastMinutes(int32_t code, const SimBar& day) {
  const std::vector<uint32_t> closes = PastMinuteCloses(code, day);
  // Each minute's high and low a little beyond its open and close, and its
  // share of the day's volume: drawn apart from the path.
  MinuteDraws draws((uint32_t(code) ^ day.date) * 2654435761u + 1);
  const double wander = WanderOf(day);
  std::vector<SimBar> out(240);
  std::vector<double> weights(240);
  double weightSum = 0;
  uint32_t previous = day.open;
  for (int m = 1; m <= 240; ++m) {
    SimBar& b = out[size_t(m - 1)];
    b.date =
        (day.date % 10000) * 10000 + uint32_t(TimeOfMinute(m) / 60 * 100 + TimeOfMinute(m) % 60);
    b.open = previous;
    b.close = closes[size_t(m - 1)];
    b.high = std::max({b.open, b.close,
                       InDay(day, std::max(b.open, b.close) + std::abs(draws.Normal(wander)) / 2)});
    b.low = std::min({b.open, b.close,
                      InDay(day, std::min(b.open, b.close) - std::abs(draws.Normal(wander)) / 2)});
    previous = b.close;
    // Busier at the open and towards the close, as a market is.
    const int fromEdge = std::min(m - 1, 240 - m);
    weights[size_t(m - 1)] = (0.5 + draws.Uniform()) * (1.0 + 2.0 * std::exp(-fromEdge / 15.0));
    weightSum += weights[size_t(m - 1)];
  }
  uint64_t given = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const uint64_t volume = i + 1 == out.size()
                                ? day.volume - given
                                : uint64_t(double(day.volume) * weights[i] / weightSum);
    out[i].volume = uint32_t(volume);
    given += volume;
  }
  // The day's amount shared by each minute's volume at its middle price,
  // rounded where the running sum is, so the minutes add up to the day.
  std::vector<double> worth(out.size());
  double worthSum = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    worth[i] = double(out[i].volume) * (out[i].open + out[i].high + out[i].low + out[i].close);
    worthSum += worth[i];
  }
  double running = 0;
  int64_t shared = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    running += worth[i];
    const int64_t upTo = i + 1 == out.size() || worthSum <= 0
                             ? (i + 1 == out.size() ? day.amount : 0)
                             : std::llround(double(day.amount) * running / worthSum);
    out[i].amount = int32_t(std::max<int64_t>(upTo - shared, 0));
    shared += out[i].amount;
  }
  return out;
}

}  // namespace sim

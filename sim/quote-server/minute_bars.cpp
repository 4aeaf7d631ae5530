// Folding minutes into bars, and an index's minutes (minute_bars.h).
#include "sim/quote-server/minute_bars.h"

#include <algorithm>

#include "sim/market/market_calendar.h"
#include "sim/market/market_walk.h"

namespace sim {

namespace {

// The trading minute of a minute of the day (dated by the minute its
// deals were made in), counted from 09:30 (0) as the program groups its
// own live bars: the first afternoon minute counts with the one after it
// (its opening deal), so a session's first bar also holds its first
// minute.
int TradingMinuteOf(int minuteOfDay) {
  const int morning = kMorningClose - kMorningOpen;
  if (minuteOfDay <= kMorningClose) return std::max(minuteOfDay - kMorningOpen, 0);
  return morning + std::clamp(minuteOfDay - kAfternoonOpen, 1, kAfternoonClose - kAfternoonOpen);
}

// The minute of the day that ends the given count of trading minutes.
int EndOfTraded(int traded) {
  const int morning = kMorningClose - kMorningOpen;
  return traded <= morning ? kMorningOpen + traded : kAfternoonOpen + traded - morning;
}

// Volume and amount summed, each held to its field's range.
void AddFigures(SimBar& into, uint64_t volume, int32_t amount) {
  into.volume = uint32_t(std::min<uint64_t>(uint64_t(into.volume) + volume, UINT32_MAX));
  into.amount = AddBarAmounts(into.amount, amount);
}

}  // namespace

uint32_t BarDate(uint32_t date, int tradedMinutes) {
  const int end = EndOfTraded(tradedMinutes);
  return date % 10000 * 10000 + uint32_t(end / 60 * 100 + end % 60);
}

std::vector<SimBar> FoldMinutes(const std::vector<SimBar>& minutes, uint32_t date, int period) {
  std::vector<SimBar> out;
  int current = -1;
  for (const SimBar& m : minutes) {
    const int minuteOfDay = int(m.date % 10000 / 100 * 60 + m.date % 100);
    const int bar = (std::max(TradingMinuteOf(minuteOfDay), 1) - 1) / period;
    if (bar != current) {
      current = bar;
      out.push_back(m);
      out.back().date = BarDate(date, std::min((bar + 1) * period, kDayMinutes));
      continue;
    }
    SimBar& into = out.back();
    into.high = std::max(into.high, m.high);
    into.low = std::min(into.low, m.low);
    into.close = m.close;
    AddFigures(into, m.volume, m.amount);
  }
  return out;
}

std::vector<SimBar> IndexMinutes(const IndexComposition& index, int32_t date,
                                 const std::vector<const std::vector<SimBar>*>& members) {
  std::vector<SimBar> out(members.empty() ? 0 : members[0]->size());
  for (size_t i = 0; i < out.size(); ++i) {
    SimBar& b = out[i];
    b.date = (*members[0])[i].date;
    b.open = IndexValue(index, date, [&](size_t m) { return (*members[m])[i].open; });
    b.close = IndexValue(index, date, [&](size_t m) { return (*members[m])[i].close; });
    b.high = std::max(b.open, b.close);
    b.low = std::min(b.open, b.close);
    uint64_t volume = 0;
    for (const std::vector<SimBar>* member : members) {
      volume += (*member)[i].volume;
      b.amount = AddBarAmounts(b.amount, (*member)[i].amount);
    }
    b.volume = uint32_t(std::min<uint64_t>(volume, UINT32_MAX));
  }
  return out;
}

SimBar IndexDay(const std::vector<SimBar>& minutes, uint32_t date,
                const std::vector<const SimBar*>& memberDays) {
  SimBar out;
  out.date = date;
  if (minutes.empty()) return out;
  out.open = minutes.front().open;
  out.close = minutes.back().close;
  out.high = out.low = out.open;
  for (const SimBar& m : minutes) {
    out.high = std::max(out.high, m.high);
    out.low = std::min(out.low, m.low);
  }
  uint64_t volume = 0;
  for (const SimBar* day : memberDays) {
    volume += day->volume;
    out.amount = AddBarAmounts(out.amount, day->amount);
  }
  out.volume = uint32_t(std::min<uint64_t>(volume, UINT32_MAX));
  return out;
}

}  // namespace sim

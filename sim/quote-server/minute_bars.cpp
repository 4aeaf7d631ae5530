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
  return MinuteBarDate(date, EndOfTraded(tradedMinutes));
}

std::vector<SimBar> FoldMinutes(const std::vector<SimBar>& minutes, uint32_t date, int period) {
  std::vector<SimBar> out;
  int current = -1;
  bool barMoved = false;  // the bar holds a minute that dealt or moved
  for (size_t i = 0; i < minutes.size(); ++i) {
    const SimBar& m = minutes[i];
    const uint32_t before = i > 0 ? minutes[i - 1].close : m.open;
    const bool stands = m.volume == 0 && m.open == before && m.high == before && m.low == before &&
                        m.close == before;
    const int minuteOfDay = int(m.date % 10000 / 100 * 60 + m.date % 100);
    const int bar = (std::max(TradingMinuteOf(minuteOfDay), 1) - 1) / period;
    if (bar != current) {
      current = bar;
      barMoved = !stands;
      out.push_back(m);
      out.back().date = BarDate(date, std::min((bar + 1) * period, kDayMinutes));
      continue;
    }
    if (stands) continue;
    SimBar& into = out.back();
    if (!barMoved) {
      barMoved = true;
      into.open = into.high = into.low = m.open;
    }
    into.high = std::max(into.high, m.high);
    into.low = std::min(into.low, m.low);
    into.close = m.close;
    AddFigures(into, m.volume, m.amount);
  }
  return out;
}

std::vector<SimBar> IndexMinutes(int32_t code, const IndexComposition& index, int32_t date,
                                 const std::vector<const std::vector<SimBar>*>& members,
                                 const std::vector<const SimBar*>& memberDays) {
  std::vector<SimBar> out(members.empty() ? 0 : members[0]->size());
  if (out.empty()) return out;
  const IndexPastDay day =
      IndexPastDayOf(index, date, [&](size_t m) -> const SimBar& { return *memberDays[m]; });
  const std::vector<uint32_t> units = IndexMinuteUnits(code, uint32_t(date), day.units);
  for (size_t i = 0; i < out.size(); ++i) {
    SimBar& b = out[i];
    b.date = (*members[0])[i].date;
    b.open = IndexValue(index, date, [&](size_t m) { return (*members[m])[i].open; });
    b.close = IndexValue(index, date, [&](size_t m) { return (*members[m])[i].close; });
    b.high = std::max(b.open, b.close);
    b.low = std::min(b.open, b.close);
    b.volume = i < units.size() ? units[i] : 0;
    b.amount = BarAmountOf(b.close, b.volume);
  }
  return out;
}

SimBar IndexDay(const std::vector<SimBar>& minutes, uint32_t date) {
  SimBar out;
  out.date = date;
  if (minutes.empty()) return out;
  out.open = minutes.front().open;
  out.close = minutes.back().close;
  out.high = out.low = out.open;
  for (const SimBar& m : minutes) {
    out.high = std::max(out.high, m.high);
    out.low = std::min(out.low, m.low);
    AddFigures(out, m.volume, m.amount);
  }
  return out;
}

}  // namespace sim

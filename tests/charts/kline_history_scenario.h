// A random history for the K-line property tests: its period, the days the
// chart is first given (back from its newest day, which lies near a year's
// end), the days the server has before them, and what the days traded.
#pragma once
#include <rapidcheck.h>

#include <chrono>
#include <ostream>
#include <utility>

#include "kline_history_server.h"

namespace charts_test {

struct Scenario {
  int period = kPeriodDay;
  int heldDays = 0;
  int olderDays = 0;
  int newestShift = 0;  // days from 1 January 2026
  HistoryDeals deals = HistoryDeals::kOwn;
};

inline std::ostream& operator<<(std::ostream& os, const Scenario& s) {
  return os << "period " << s.period << ", " << s.heldDays << " days held, " << s.olderDays
            << " older, newest day 2026-01-01 + " << s.newestShift << ", " << NameOf(s.deals);
}

// Every period.
inline rc::Gen<int> Periods() {
  return rc::gen::element(kPeriod5, kPeriod15, kPeriod30, kPeriod60, kPeriodDay, kPeriodWeek,
                          kPeriodMonth);
}

// Histories of the periods, of up to so many held and older days.
inline rc::Gen<Scenario> Scenarios(int mostHeldDays, int mostOlderDays,
                                   rc::Gen<int> periods = Periods()) {
  return rc::gen::build<Scenario>(
      rc::gen::set(&Scenario::period, std::move(periods)),
      rc::gen::set(&Scenario::heldDays, rc::gen::inRange(0, mostHeldDays + 1)),
      // A third end their history a day or two on: a short last page.
      rc::gen::set(&Scenario::olderDays,
                   rc::gen::weightedOneOf<int>(
                       {{1, rc::gen::inRange(1, 4)}, {2, rc::gen::inRange(0, mostOlderDays + 1)}})),
      rc::gen::set(&Scenario::newestShift, rc::gen::inRange(-20, 20)),
      rc::gen::set(&Scenario::deals,
                   rc::gen::element(HistoryDeals::kOwn, HistoryDeals::kSomeQuiet,
                                    HistoryDeals::kQuiet, HistoryDeals::kOneVolume)));
}

// The last day of a history: a trading day near 1 January 2026.
inline std::chrono::sys_days NewestDay(int shift) {
  using namespace std::chrono;
  sys_days d = sys_days{year{2026} / January / 1} + days{shift};
  while (!IsTradingDay(d)) d -= days{1};
  return d;
}

}  // namespace charts_test

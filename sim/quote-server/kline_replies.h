// The quote simulator's K-line data: for every item of the market its
// seeded history of about three years of daily bars ending at its previous
// close (demo_history.h, its ex-rights events applied), today's bar taken
// from the moving market (so the last bar is the live price the quote list
// shows), and intraday minutes for the last days from which the 5- to
// 60-minute bars are made: the past days' seeded minutes, and today's
// minute bars of the moving market up to its current minute (the bar under
// way last, dated by its end as a finished bar is, so the live pushes
// extend it). It answers the K-line history
// requests (0x0500/0x0600 + period, the stretch asked counted back from the
// newest bar, fewer bars at the start of history), the day trace (0x0400),
// the ex-rights records (0x1300, the one layout the chart and the chip
// distribution read) and the information titles (0x1E00, the entries of
// the information window). A first history request (0x0500) is answered
// with the history, then the ex-rights records and the titles.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/market/demo_history.h"
#include "sim/market/market_walk.h"

namespace sim {

class QuoteServer;

class KLineReplies {
 public:
  // tradeDate yyyymmdd: today; history ends on the weekday before it.
  KLineReplies(const MarketWalk& walk, uint32_t tradeDate);

  // Bars of the item and period (5, 15, 30, 60, 61, 62, 63), oldest first.
  std::vector<SimBar> Bars(const WalkItem& item, int period) const;
  // The minutes of a day: a past day's 240 (09:31 .. 15:00), today's
  // minute bars of the moving market (09:30 .. its current minute, a
  // minute without deals at the price before it).
  std::vector<SimBar> Minutes(const WalkItem& item, uint32_t date) const;

  // Reply bodies; empty for a request that is too short or names no item.
  std::string History(const std::string& request) const;
  std::string DayTrace(const std::string& request) const;
  std::string ExRights(const std::string& request) const;
  std::string InfoTitles(const std::string& request) const;

  static constexpr int kHistoryDays = 750;  // about three years of weekdays
  static constexpr int kMinuteDays = 20;    // days with intraday minutes

 private:
  bool FindItem(const std::string& request, WalkItem* out) const;
  std::vector<SimBar> Daily(const WalkItem& item) const;
  std::vector<SimBar> Today(const WalkItem& item) const;
  std::vector<SimBar> MinuteBars(const WalkItem& item, const std::vector<SimBar>& daily,
                                 int period) const;

  const MarketWalk& walk_;
  uint32_t tradeDate_;
};

// Answers the history, day-trace, ex-rights and title requests on the server.
void RegisterKLineReplies(QuoteServer& server, uint32_t tradeDate);

}  // namespace sim

// The quote simulator's K-line data: for every item of the market its
// seeded history of about three years of daily bars ending at its previous
// close (demo_history.h, its ex-rights events applied), today's bar taken
// from the moving market (so the last bar is the live price the quote list
// shows), and intraday minutes for every day of it from which the 5- to
// 60-minute bars are made, each past day's made from its day bar when a
// request reaches it (nothing of them is kept): the past days' seeded
// minutes, and today's
// minute bars of the moving market up to its current minute (the bar under
// way last, dated by its end as a finished bar is, so the live pushes
// extend it). It answers the K-line history
// requests (0x0500/0x0600 + period, the stretch asked counted back from the
// newest bar, fewer bars at the start of history), the day trace (0x0400),
// the ex-rights records (0x1300, the one layout the chart and the chip
// distribution read) and the information titles (0x1E00, the entries of
// the information window). A first history request (0x0500) is answered
// with the history, then the ex-rights records and the titles. An index's
// minutes are its value from its members' (market_indexes.h), its past
// days' open, high, low and close those of its minutes, their volume the
// units of itself its members' money made (IndexPastDayOf) shared over its
// minutes, each minute's units at its close; it has no ex-rights events.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/market/demo_history.h"
#include "sim/market/market_indexes.h"
#include "sim/market/market_walk.h"

namespace sim {

class QuoteServer;
struct ItemPast;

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

  static constexpr int kHistoryDays = sim::kHistoryDays;
  // Days with intraday minutes, today's among them: every day of the
  // history, each made when a request reaches it.
  static constexpr int kMinuteDays = kHistoryDays + 1;

  // The bars of a minute period a request for the stretch of wanted bars
  // before the newest held ones gets, oldest first: only the days the
  // stretch reaches are made.
  std::vector<SimBar> MinuteStretch(const WalkItem& item, int period, size_t held,
                                    size_t wanted) const;

 private:
  bool FindItem(const std::string& request, WalkItem* out) const;
  std::shared_ptr<const ItemPast> PastOf(const WalkItem& item) const;
  std::vector<SimBar> Daily(const WalkItem& item) const;
  // Today's minutes; dealt (when given) tells which of them dealt (or, for
  // an index, moved).
  std::vector<SimBar> Today(const WalkItem& item, std::vector<uint8_t>* dealt = nullptr) const;

  const MarketWalk& walk_;
  uint32_t tradeDate_;
  // An index's past days are made of its members' minutes over the whole
  // history, too much to make again for every request: each is made once.
  mutable std::mutex indexPastsMutex_;
  mutable std::map<int32_t, std::shared_ptr<const ItemPast>> indexPasts_;
};

// Answers the history, day-trace, ex-rights and title requests on the server.
void RegisterKLineReplies(QuoteServer& server, uint32_t tradeDate);

}  // namespace sim

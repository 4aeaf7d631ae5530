// The quote simulator's K-line data: for every item of the market its
// seeded history of about three years of daily bars ending at its previous
// close (demo_history.h, its ex-rights events applied), today's bar taken
// from the moving market (so the last bar is the live price the quote list
// shows), and minutes for every day of it, from which the 5- to 60-minute
// bars are made by one rule for today and past days (minute_bars.h): a
// good's past days' minutes when a request reaches them (nothing of them
// is kept), an index's from its kept past (index_pasts.h), and today's
// minute bars of the moving market up to its current minute (the bar under
// way last, dated by its end as a finished bar is, so the live pushes
// extend it). It answers the K-line history requests (0x0500/0x0600 +
// period, the stretch asked counted back from the newest bar, as many bars
// as asked up to the start of the history), the day trace (0x0400, the
// points of the time-share day), the ex-rights records (0x1300, the one
// layout the chart and the chip distribution read) and the information
// titles (0x1E00, the entries of the information window). A first history
// request (0x0500) is answered with the history, then the ex-rights
// records and the titles. An index's minutes are its value from its
// members' (market_indexes.h), their volume the units of itself its
// members' money made (IndexPastDayOf) shared over its minutes, each
// minute's units at its close; its past days' open, high, low and close
// those of its minutes, their volume and amount its minutes' sums; it has
// no ex-rights events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/market/demo_history.h"
#include "sim/market/market_indexes.h"
#include "sim/market/market_walk.h"
#include "sim/quote-server/index_pasts.h"

namespace sim {

class QuoteServer;

class KLineReplies {
 public:
  // tradeDate yyyymmdd: today; history ends on the weekday before it.
  KLineReplies(const MarketWalk& walk, uint32_t tradeDate);

  // Makes every index's past on threads of their own (the simulator's
  // start), so that no request waits for it later.
  void BuildIndexPastsInBackground();

  // Bars of the item and period (5, 15, 30, 60, 61, 62, 63), oldest first.
  std::vector<SimBar> Bars(const WalkItem& item, int period) const;
  // The minutes of a day: a past day's 240 (09:30 .. 11:29, 13:00 ..
  // 14:59), today's of the moving market, one per point of the day up to
  // its current minute (a minute without deals at the price before it).
  std::vector<SimBar> Minutes(const WalkItem& item, uint32_t date) const;

  // Reply bodies; empty for a request that is too short or names no item.
  std::string History(const std::string& request) const;
  std::string DayTrace(const std::string& request) const;
  std::string ExRights(const std::string& request) const;
  std::string InfoTitles(const std::string& request) const;

  static constexpr int kHistoryDays = sim::kHistoryDays;
  // Days with minutes, today's among them: every day of the history.
  static constexpr int kMinuteDays = kHistoryDays + 1;
  // The history reply counts its bars in 16 bits; the longest history,
  // every day's five-minute bars, fits (about 1.0 MB of reply, far inside
  // the link's frame limit).
  static constexpr size_t kMaxReplyBars = 0xFFFF;
  static_assert(size_t(kMinuteDays) * kFivesPerDay <= kMaxReplyBars);

  // The bars of a minute period a request for the stretch of wanted bars
  // before the newest held ones gets, oldest first: only the days the
  // stretch reaches are made.
  std::vector<SimBar> MinuteStretch(const WalkItem& item, int period, size_t held,
                                    size_t wanted) const;

 private:
  bool FindItem(const std::string& request, WalkItem* out) const;
  bool IsIndex(const WalkItem& item) const;
  // The item's past days, oldest first (an index's kept).
  std::vector<SimBar> PastDaysOf(const WalkItem& item) const;
  std::vector<SimBar> Daily(const WalkItem& item) const;
  // Today's minutes: one a point of the day; one in which the item
  // neither dealt nor (an index) moved stands at the price before it.
  std::vector<SimBar> Today(const WalkItem& item) const;

  const MarketWalk& walk_;
  uint32_t tradeDate_;
  mutable IndexPasts indexPasts_;
};

// Answers the history, day-trace, ex-rights and title requests on the server.
void RegisterKLineReplies(QuoteServer& server, uint32_t tradeDate);

}  // namespace sim

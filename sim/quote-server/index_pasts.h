// The indexes' past days and their five-minute bars, made once and kept,
// so that an index's K-line is answered as a good's is. An index's past
// is made of every member's minutes of every day of the history, far too
// much to make again for each request: it is made once, for every index
// at once on threads of their own when the simulator starts
// (BuildAllInBackground; each member's minutes serve every index holding
// it), or for one index when it is first asked for. What is kept is
// bounded by the market, not by the requests: per index its day bars and
// 48 five-minute bars of 24 bytes a day (about 0.9 MB over the 750 days),
// and the members' day bars. The 15-, 30- and 60-minute bars fold from
// the five-minute ones; a day's single minutes (the day trace) are made
// when asked, from the members' minutes of that day.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"
#include "sim/market/market_walk.h"
#include "sim/market/sim_bar.h"

namespace sim {

// A five-minute bar as kept: its date follows from its day and place.
struct KeptBar {
  uint32_t open = 0, high = 0, low = 0, close = 0;
  uint32_t volume = 0;
  int32_t amount = 0;
};

constexpr int kFivesPerDay = kDayMinutes / 5;

// One index's past: its day bars, oldest first, and kFivesPerDay
// five-minute bars a day, day for day.
struct IndexPast {
  std::vector<SimBar> days;
  std::vector<KeptBar> fives;
  // The five-minute bars of the day at this position, dated.
  std::vector<SimBar> FivesOf(size_t day) const;
};

class IndexPasts {
 public:
  // The indexes are those of the walk's market; the walk is read once,
  // when the first past is asked for or built, and not after.
  IndexPasts(const MarketWalk& walk, int32_t marketDate);
  // Stops a build under way.
  ~IndexPasts();
  IndexPasts(const IndexPasts&) = delete;
  IndexPasts& operator=(const IndexPasts&) = delete;

  // Builds every index's past on threads of their own; asked for meanwhile,
  // an index waits for them.
  void BuildAllInBackground();
  // The kept past of an index, made now when nothing made it and nothing
  // is making it; nullptr for a code that is no index of the market.
  std::shared_ptr<const IndexPast> Of(int32_t code);
  // The index's 240 minutes of a past day (yyyymmdd), made from its
  // members' minutes of that day; none for a day outside the history.
  std::vector<SimBar> MinutesOn(int32_t code, uint32_t date);
  // The bytes the kept pasts take.
  size_t KeptBytes();

 private:
  struct Makeup {
    int32_t code = 0;
    IndexComposition composition;
    std::vector<size_t> members;  // positions in goods_
  };
  struct Good {
    int32_t code = 0;
    uint32_t preClose = 0;
    std::vector<SimBar> days;  // made once, by MakeDays
  };
  // Reads the walk's indexes and their members, once (under the mutex).
  void LoadLocked();
  // Makes every member's past days, once.
  void MakeDays();
  const Makeup* MakeupOf(int32_t code) const;
  // The pasts of these indexes, made on a few threads over the days.
  std::map<int32_t, std::shared_ptr<const IndexPast>> Build(
      const std::vector<const Makeup*>& which);

  const MarketWalk& walk_;
  const int32_t marketDate_;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable made_;
  bool loaded_ = false;
  std::vector<Makeup> makeups_;  // fixed once loaded
  std::vector<Good> goods_;      // fixed once loaded, their days once made
  std::once_flag daysMade_;
  std::map<int32_t, std::shared_ptr<const IndexPast>> kept_;
  std::set<int32_t> making_;
  bool makingAll_ = false;
  std::thread builder_;
};

}  // namespace sim

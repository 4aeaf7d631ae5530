// What the simulator serves the chart view, per connection: the deal list
// (0x0100), the time-share reply (0x0300) of an item, whose code it then
// keeps as shown, the traced codes of 0x0900 (each answered with its day so
// far in the time-share reply's layout, type 0x0900, and kept as shown), an
// item's information text of a date (0x1100) and the recent big orders of
// a market above a threshold (0x1C00, the latest first), whose market and
// threshold it keeps. After each walk step it pushes the records of the
// shown items that dealt or moved since their last record (an index moves
// with its members before their money makes a unit of it) to the
// connection (0x0B00, at the market's minute, the volume dealt since as
// the record's increment) and, when the market has made a big order since the last list
// or push, the recent big orders again (0x1D00, the latest first, as the
// list): the program shows the last packet's rows. Every reply carries its
// request's tag. Everything comes from the one moving market, so lists,
// ticks and pushes agree. What it keeps per connection is bounded
// (kMaxShown codes).
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/market/market_walk.h"

namespace sim {

constexpr size_t kMaxShown = 64;
// A big-order list or push holds the market's latest big deals, as a
// server's "recent big deals" does.
constexpr size_t kRecentBigOrders = 50;

class ChartFeeds {
 public:
  explicit ChartFeeds(const MarketWalk& walk) : walk_(walk) {}

  // Whether the type is one of these requests.
  static bool Serves(uint16_t type);
  // The replies to a request of a connection, in order; none for a short
  // body or an unknown code.
  std::vector<std::string> Answer(int connection, const std::string& request);
  // After a walk step: (connection, body) pairs to send.
  std::vector<std::pair<int, std::string>> Pushes();
  void Forget(int connection);

 private:
  struct Feed {
    std::vector<int32_t> shown;  // codes whose records are pushed
    struct Sent {
      uint64_t volume = 0;
      uint32_t price = 0;
    };
    std::map<int32_t, Sent> sent;  // of each shown code, as last sent
    uint16_t bigMarket = 0;        // 0: no big-order list shown
    uint32_t threshold = 0;
    uint64_t bigSeen = 0;  // serial of the latest big order sent
  };
  void Show(Feed& feed, const WalkItem& item);
  // The market's latest big deals of at least the threshold (at most
  // kRecentBigOrders), oldest first.
  std::vector<WalkBigDeal> RecentBigDeals(uint16_t market, uint32_t threshold) const;

  const MarketWalk& walk_;
  std::mutex mutex_;
  std::map<int, Feed> feeds_;
};

}  // namespace sim

// A walked copy of the demo market's last prices (followed_prices.h).
#include "sim/market/followed_prices.h"

#include <memory>
#include <mutex>

#include "sim/market/demo_market.h"
#include "sim/market/market_walk.h"

namespace sim {

namespace {

struct Followed {
  Followed(uint32_t seed, MarketClock c) : clock(std::move(c)), walk(seed) {}
  MarketClock clock;
  std::mutex mutex;
  MarketWalk walk;
  bool loaded = false;
};

}  // namespace

std::function<uint32_t(int32_t code)> FollowedPrices(uint32_t seed, MarketClock clock) {
  auto followed = std::make_shared<Followed>(seed, std::move(clock));
  return [followed](int32_t code) -> uint32_t {
    std::lock_guard<std::mutex> lock(followed->mutex);
    // Up to the clock's second, as the quote simulator walks it.
    const int64_t now = followed->clock.Second() + 1;
    if (!followed->loaded) {
      followed->walk.Load(BuildDemoMarketTable(followed->clock.Date()), now);
      followed->loaded = true;
    }
    followed->walk.AdvanceTo(now);
    const std::vector<WalkItem> found = followed->walk.Find({code});
    return found.empty() ? 0 : found.front().price;
  };
}

}  // namespace sim

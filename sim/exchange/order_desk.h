// The quote simulator's order desk: the user's orders in the simulated
// market. Each order goes into the item's book in the market (MarketWalk::
// PlaceOutside), where it deals at once at the levels' prices and volumes
// up to its price, and the rest rests among the market's own orders in
// price-time priority; the market's flow fills it there as it reaches it,
// each fill with the second of its deal, and the desk hands those fills to
// whoever takes them. Bounded: at most kMaxResting resting orders and
// kKeptFills fills not yet taken (the oldest go). Thread-safe.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "sim/exchange/exchange.h"
#include "sim/market/market_walk.h"

namespace sim {

class OrderDesk : public Exchange {
 public:
  static constexpr size_t kMaxResting = 10000;
  static constexpr size_t kKeptFills = 10000;

  explicit OrderDesk(MarketWalk& market) : market_(market) {}

  bool Place(const ExchangeOrder& order, ExchangePlaced* placed, std::string* reason) override;
  bool Withdraw(const std::string& ref, uint32_t* left) override;
  std::vector<ExchangeFill> TakeFills(const std::string& prefix) override;
  uint32_t LastPrice(int32_t code) override;

  // Orders resting in the market.
  size_t Resting();

 private:
  struct RestingOrder {
    std::string ref;
    int32_t code = 0;
    uint32_t left = 0;
  };
  // The market's fills of the resting orders since the last look join the
  // fills not yet taken; filled orders rest no more.
  void CollectLocked();
  void KeepFillLocked(ExchangeFill fill);

  MarketWalk& market_;
  std::mutex mutex_;
  BookOwner nextId_ = 1;
  std::map<BookOwner, RestingOrder> resting_;  // by the id the book knows them by
  std::deque<ExchangeFill> fills_;             // of resting orders, not yet taken
};

}  // namespace sim

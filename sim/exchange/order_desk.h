// The quote simulator's order desk: the user's orders in the simulated
// market. An order is taken against the item's five-level book as the
// quote records show it (BookLevels), level by level at the levels' prices
// and volumes up to its limit; what it takes is dealt in the market (the
// item's deal list, minute, day's volume and amount) and leaves the book
// moved. What the book does not fill rests at its limit and fills, the
// same way, once the market trades through that price (MatchResting,
// called after each move of the market). Bounded: at most kMaxResting
// resting orders and kKeptFills fills not yet taken (the oldest go).
// Thread-safe.
#pragma once
#include <deque>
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

  bool Place(const ExchangeOrder& order, std::vector<ExchangeFill>* fills,
             std::string* reason) override;
  bool Withdraw(const std::string& ref, uint32_t* left) override;
  std::vector<ExchangeFill> TakeFills(const std::string& prefix) override;
  uint32_t LastPrice(int32_t code) override;

  // Fills the resting orders the market has reached.
  void MatchResting();
  size_t Resting() const;

 private:
  // Takes up to the order's volume from the item's book; what it took.
  std::vector<ExchangeFill> Take(const ExchangeOrder& order, bool* listed);

  MarketWalk& market_;
  mutable std::mutex mutex_;
  std::vector<ExchangeOrder> resting_;  // volume: what is left
  std::deque<ExchangeFill> fills_;      // of resting orders, not yet taken
};

}  // namespace sim

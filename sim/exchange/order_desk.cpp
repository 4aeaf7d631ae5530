// The user's orders in the simulated market (order_desk.h).
#include "sim/exchange/order_desk.h"

#include <algorithm>

namespace sim {

// Fills are collected first, so orders that filled meanwhile stop counting against kMaxResting,
// and their refs can be placed again.
bool OrderDesk::Place(const ExchangeOrder& order, ExchangePlaced* placed, std::string* reason) {
  *placed = {};
  std::lock_guard<std::mutex> lock(mutex_);
  CollectLocked();
  const bool known = std::any_of(resting_.begin(), resting_.end(),
                                 [&](const auto& r) { return r.second.ref == order.ref; });
  if (known) {
    *reason = "the order " + order.ref + " rests already";
    return false;
  }
  if (resting_.size() >= kMaxResting) {
    *reason = "the desk holds as many resting orders as it takes";
    return false;
  }
  // The id is used up even when the market refuses the order.
  const BookOwner id = nextId_++;
  OutsidePlaced taken;
  if (!market_.PlaceOutside({id, order.code, order.buy, order.kind, order.limit, order.volume},
                            &taken, reason))
    return false;
  placed->price = taken.price;
  placed->resting = taken.resting;
  // Immediate fills go only to the caller; fills_ holds only those of the resting part.
  for (const OutsideFill& fill : taken.fills)
    placed->fills.push_back({order.ref, fill.price, fill.volume, fill.second});
  // A fully dealt order, or one the market withdrew, is never tracked.
  if (taken.resting > 0) resting_[id] = {order.ref, order.code, taken.resting};
  return true;
}

// Always true here, and an unknown or already filled ref gives a left of 0.
bool OrderDesk::Withdraw(const std::string& ref, uint32_t* left) {
  std::lock_guard<std::mutex> lock(mutex_);
  *left = 0;
  auto it = std::find_if(resting_.begin(), resting_.end(),
                         [&](const auto& r) { return r.second.ref == ref; });
  if (it == resting_.end()) return true;
  // Out of the book first: whatever it dealt until then is among the
  // market's fills, and is kept.
  *left = market_.WithdrawOutside(it->second.code, it->first);
  // Collecting after the withdrawal keeps the fills dealt before it.
  CollectLocked();
  resting_.erase(it->first);
  return true;
}

// Fills for ids no longer in resting_, such as those of withdrawn orders, are dropped.
void OrderDesk::CollectLocked() {
  for (const OutsideFill& fill : market_.TakeOutsideFills()) {
    auto it = resting_.find(fill.id);
    if (it == resting_.end()) continue;
    KeepFillLocked({it->second.ref, fill.price, fill.volume, fill.second});
    // std::min keeps left from wrapping below zero if a fill is larger than what was recorded.
    it->second.left -= std::min(it->second.left, fill.volume);
    if (it->second.left == 0) resting_.erase(it);
  }
}

void OrderDesk::KeepFillLocked(ExchangeFill fill) {
  // When full, the oldest fill is dropped to make room.
  if (fills_.size() >= kKeptFills) fills_.pop_front();
  fills_.push_back(std::move(fill));
}

// An empty prefix takes every fill; the rest stay in their order.
std::vector<ExchangeFill> OrderDesk::TakeFills(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(mutex_);
  CollectLocked();
  std::vector<ExchangeFill> taken;
  std::deque<ExchangeFill> kept;
  for (ExchangeFill& fill : fills_) {
    if (fill.ref.rfind(prefix, 0) == 0) taken.push_back(fill);
    else kept.push_back(fill);
  }
  fills_.swap(kept);
  return taken;
}

uint32_t OrderDesk::LastPrice(int32_t code) {
  // Reads only the market, without the desk's mutex; 0 when Find returns nothing.
  const std::vector<WalkItem> found = market_.Find({code});
  return found.empty() ? 0 : found.front().price;
}

size_t OrderDesk::Resting() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Collecting first keeps orders that filled since the last look out of the count.
  CollectLocked();
  return resting_.size();
}

}  // namespace sim

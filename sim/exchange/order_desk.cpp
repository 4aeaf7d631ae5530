// The user's orders in the simulated market (order_desk.h).
#include "sim/exchange/order_desk.h"

#include <algorithm>

#include "sim/market/market_book.h"

namespace sim {

namespace {

// The book's level k (0 the best) on the side an order takes: the asks
// for a buy, the bids for a sell.
const BookLevel& TakenLevel(const BookLevel (&levels)[2 * kBookDepth], bool buy, int k) {
  return levels[buy ? kBookDepth - 1 - k : kBookDepth + k];
}

bool Reaches(const ExchangeOrder& order, uint32_t price) {
  return order.limit == 0 || (order.buy ? price <= order.limit : price >= order.limit);
}

}  // namespace

std::vector<ExchangeFill> OrderDesk::Take(const ExchangeOrder& order, bool* listed) {
  std::vector<ExchangeFill> fills;
  *listed = market_.DealOutside(order.code, [&](WalkItem& item) {
    BookLevel levels[2 * kBookDepth];
    BookLevels(item, levels);
    const uint32_t spread = BookSpread(item.preClose);
    std::vector<OutsideDeal> deals;
    uint32_t wanted = order.volume;
    int level = 0;
    uint32_t leftAtLevel = 0;
    for (; level < kBookDepth && wanted > 0; ++level) {
      const BookLevel& at = TakenLevel(levels, order.buy, level);
      if (at.price == 0 || at.volume == 0 || !Reaches(order, at.price)) break;
      const uint32_t taken = std::min(wanted, at.volume);
      deals.push_back({at.price, taken, order.buy});
      fills.push_back({order.ref, at.price, taken});
      wanted -= taken;
      leftAtLevel = at.volume - taken;
    }
    if (deals.empty()) return deals;
    // The book moves: the side taken starts where the order stopped (the
    // last level taken while it holds some, else the next one out, a
    // spread beyond the last where the book shows none), the other side
    // one spread behind it, as the market's own book stands; a side beyond
    // the day's limits stays empty (StandBook).
    const uint32_t last = deals.back().price;
    BookLevel next{last, leftAtLevel};
    if (leftAtLevel == 0) {
      next = level < kBookDepth ? TakenLevel(levels, order.buy, level) : BookLevel{};
      if (next.volume == 0)
        next = {order.buy ? last + spread : (last > spread ? last - spread : 0),
                TakenLevel(levels, order.buy, kBookDepth - 1).volume};
    }
    if (order.buy)
      StandBook(item, next.price > spread ? next.price - spread : 0,
                item.bidVolume ? item.bidVolume : next.volume, next.price, next.volume);
    else
      StandBook(item, next.price, next.volume, next.price + spread,
                item.askVolume ? item.askVolume : next.volume);
    return deals;
  });
  return fills;
}

bool OrderDesk::Place(const ExchangeOrder& order, std::vector<ExchangeFill>* fills,
                      std::string* reason) {
  fills->clear();
  std::lock_guard<std::mutex> lock(mutex_);
  if (order.volume == 0) {
    *reason = "an order of no pieces";
    return false;
  }
  const bool known = std::any_of(resting_.begin(), resting_.end(),
                                 [&](const ExchangeOrder& o) { return o.ref == order.ref; });
  if (known) {
    *reason = "the order " + order.ref + " rests already";
    return false;
  }
  if (order.rest && resting_.size() >= kMaxResting) {
    *reason = "the desk holds as many resting orders as it takes";
    return false;
  }
  bool listed = false;
  *fills = Take(order, &listed);
  if (!listed) {
    *reason = "the market does not list " + std::to_string(order.code);
    return false;
  }
  uint32_t left = order.volume;
  for (const ExchangeFill& fill : *fills) left -= fill.volume;
  if (left > 0 && order.rest && order.limit > 0) {
    ExchangeOrder resting = order;
    resting.volume = left;
    resting_.push_back(resting);
  }
  return true;
}

bool OrderDesk::Withdraw(const std::string& ref, uint32_t* left) {
  std::lock_guard<std::mutex> lock(mutex_);
  *left = 0;
  auto it = std::find_if(resting_.begin(), resting_.end(),
                         [&](const ExchangeOrder& o) { return o.ref == ref; });
  if (it != resting_.end()) {
    *left = it->volume;
    resting_.erase(it);
  }
  return true;
}

void OrderDesk::MatchResting() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (ExchangeOrder& order : resting_) {
    bool listed = false;
    for (const ExchangeFill& fill : Take(order, &listed)) {
      order.volume -= fill.volume;
      if (fills_.size() >= kKeptFills) fills_.pop_front();
      fills_.push_back(fill);
    }
  }
  resting_.erase(std::remove_if(resting_.begin(), resting_.end(),
                                [](const ExchangeOrder& o) { return o.volume == 0; }),
                 resting_.end());
}

std::vector<ExchangeFill> OrderDesk::TakeFills(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(mutex_);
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
  const std::vector<WalkItem> found = market_.Find({code});
  return found.empty() ? 0 : found.front().price;
}

size_t OrderDesk::Resting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return resting_.size();
}

}  // namespace sim

// The order book of a walked item (market_book.h).
#include "sim/market/market_book.h"

#include <algorithm>

#include "sim/market/deal_model.h"
#include "sim/market/market_walk.h"

namespace sim {

namespace {

// Whether a resting price a deals before b on its side.
bool Better(bool bids, uint32_t a, uint32_t b) { return bids ? a > b : a < b; }

}  // namespace

// Works level by level from the back of the other side, which holds its best price and, at that
// price, its earliest order. For example, a buy of 7 with limit 1010 against asks of 1000 x3, then
// 1000 x2 for owner 5, then 1010 x10 yields the deals {1000, 5} and {1010, 2}, a fill of 2 for
// owner 5, and returns 0.
uint32_t OrderBook::Take(bool buy, uint32_t limit, uint32_t volume, std::vector<BookDeal>* deals,
                         std::vector<BookFill>* fills) {
  std::vector<BookEntry>& other = Side(!buy);
  uint64_t& depth = buy ? askDepth_ : bidDepth_;
  while (volume > 0 && !other.empty()) {
    const uint32_t price = other.back().price;
    if (buy ? price > limit : price < limit) break;
    // The best bid and ask are read before any piece at this level is taken, so the deal reports
    // the book as it stood before it.
    BookDeal deal{price, 0, Best(true), Best(false)};
    while (volume > 0 && !other.empty() && other.back().price == price) {
      BookEntry& first = other.back();
      const uint32_t taken = std::min(volume, first.volume);
      // Only outside owners get fills; the market's own flow is reported by the deals alone.
      if (first.owner != kMarketOwner && fills) fills->push_back({first.owner, price, taken});
      first.volume -= taken;
      depth -= taken;
      deal.volume += taken;
      volume -= taken;
      // A fully taken entry is dropped at once so the next one at this price becomes the back.
      if (first.volume == 0) other.pop_back();
    }
    if (deals) deals->push_back(deal);
  }
  return volume;
}

bool OrderBook::Rest(bool buy, uint32_t price, uint32_t volume, BookOwner owner) {
  const std::vector<BookEntry>& other = Side(!buy);
  // The cross check comes before the zero-volume check, so an empty order at a crossing price
  // still returns false.
  if (!other.empty() && (buy ? price >= other.back().price : price <= other.back().price))
    return false;
  if (volume == 0) return true;
  std::vector<BookEntry>& side = Side(buy);
  // Before every order of its price (they came earlier) and after every
  // worse price.
  const auto at = std::find_if(side.begin(), side.end(), [&](const BookEntry& e) {
    // The search runs from the worst end, so the order goes after every worse price and in front
    // of the earlier orders at its own price, where it deals last.
    return e.price == price || Better(buy, e.price, price);
  });
  // `at` is the latest entry at this price, so merging the market's volume into it keeps the queue
  // order unchanged.
  if (owner == kMarketOwner && at != side.end() && at->price == price && at->owner == kMarketOwner)
    at->volume += volume;  // the market's orders next in the queue are as one
  else side.insert(at, BookEntry{price, volume, owner});
  (buy ? bidDepth_ : askDepth_) += volume;
  return true;
}

uint32_t OrderBook::Cancel(BookOwner owner) {
  // The market's own orders are never cancelled one by one; CancelWorst withdraws them.
  if (owner == kMarketOwner) return 0;
  for (bool bids : {true, false}) {
    std::vector<BookEntry>& side = Side(bids);
    const auto it = std::find_if(side.begin(), side.end(),
                                 [&](const BookEntry& e) { return e.owner == owner; });
    if (it == side.end()) continue;
    const uint32_t left = it->volume;
    (bids ? bidDepth_ : askDepth_) -= left;
    // The erased order is the owner's first on the bid side, or on the ask side if it has no bid.
    const auto after = side.erase(it);
    // The market's orders it stood between, now next in the queue, are as
    // one again.
    if (after != side.begin() && after != side.end()) {
      BookEntry& before = *(after - 1);
      if (before.owner == kMarketOwner && after->owner == kMarketOwner &&
          before.price == after->price) {
        before.volume += after->volume;
        side.erase(after);
      }
    }
    return left;
  }
  return 0;
}

uint32_t OrderBook::CancelWorst(bool bids) {
  std::vector<BookEntry>& side = Side(bids);
  if (side.empty()) return 0;
  // The front holds the worst price; only the market's entries there are withdrawn, and outside
  // orders at that price keep their place.
  const uint32_t worst = side.front().price;
  uint32_t withdrawn = 0;
  const auto end =
      std::find_if(side.begin(), side.end(), [&](const BookEntry& e) { return e.price != worst; });
  const auto kept = std::remove_if(side.begin(), end, [&](const BookEntry& e) {
    if (e.owner != kMarketOwner) return false;
    withdrawn += e.volume;
    return true;
  });
  side.erase(kept, end);
  (bids ? bidDepth_ : askDepth_) -= withdrawn;
  return withdrawn;
}

void OrderBook::Clear() {
  bids_.clear();
  asks_.clear();
  bidDepth_ = askDepth_ = 0;
}

uint32_t OrderBook::Best(bool bids) const {
  const std::vector<BookEntry>& side = Side(bids);
  return side.empty() ? 0 : side.back().price;
}

uint32_t OrderBook::Worst(bool bids) const {
  const std::vector<BookEntry>& side = Side(bids);
  return side.empty() ? 0 : side.front().price;
}

void OrderBook::Levels(BookLevel (&levels)[2 * kBookDepth]) const {
  for (BookLevel& level : levels) level = {};
  for (bool bids : {true, false}) {
    const auto slot = [&](int level) -> BookLevel& {
      // Asks fill the slots backwards, with the best ask in slot 4 and the fifth in slot 0, and
      // bids fill slots 5 to 9 from the best.
      return levels[bids ? kBookDepth + level : kBookDepth - 1 - level];
    };
    const std::vector<BookEntry>& side = Side(bids);
    int level = -1;
    for (auto it = side.rbegin(); it != side.rend(); ++it) {
      if (level < 0 || it->price != slot(level).price) {
        // A sixth distinct price ends the side; entries at the same price add to one level.
        if (++level == kBookDepth) break;
        slot(level).price = it->price;
      }
      slot(level).volume += it->volume;
    }
  }
}

std::vector<BookEntry> OrderBook::Entries(bool bids) const {
  const std::vector<BookEntry>& side = Side(bids);
  return std::vector<BookEntry>(side.rbegin(), side.rend());
}

uint32_t QuoteStep(uint32_t preClose) {
  // 0.2% of the previous close, rounded down to whole cents: 12340 gives 24, which becomes 20;
  // 3210 gives 6, which becomes 0 and is raised to 10.
  return std::max<uint32_t>(preClose / 500 / kPriceCent * kPriceCent, kPriceCent);
}

const char* RefusedPrice(uint32_t preClose, uint32_t price) {
  // Checks run in this order, so an off-cent price beyond a limit gets the off-cent reason.
  if (price % kPriceCent != 0) return kOffCentRefusal;
  if (price > LimitUp(preClose)) return "委托价格高于涨停价";
  if (price < LimitDown(preClose)) return "委托价格低于跌停价";
  return nullptr;
}

void BookLevels(const WalkItem& item, BookLevel (&levels)[2 * kBookDepth]) {
  std::copy(std::begin(item.levels), std::end(item.levels), levels);
}

int32_t OrderRatio(const BookLevel (&levels)[2 * kBookDepth]) {
  int64_t asks = 0, bids = 0;
  for (int i = 0; i < kBookDepth; ++i) {
    // Slots 0 to 4 hold the asks and 5 to 9 the bids, in the order Levels fills them.
    asks += levels[i].volume;
    bids += levels[kBookDepth + i].volume;
  }
  const int64_t sum = asks + bids;
  if (sum == 0) return 0;
  // For example, bids of 300 against asks of 100 give (300 - 100) x 100 / 400, a percentage of 50
  // before HundredthsAsPrinted.
  return static_cast<int32_t>(HundredthsAsPrinted(double(bids - asks) * 100.0 / double(sum)));
}

}  // namespace sim

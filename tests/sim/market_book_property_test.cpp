// Property: the order book (market_book.h), which keeps each side sorted
// and the market's orders at one price merged as they come, deals, rests,
// withdraws and shows its levels exactly as a book worked out from scratch
// does: every order kept apart in the order it came, an incoming order
// matched by looking, before each piece, for the best price and at it the
// earliest order. Random orders of any size and price, the market's and
// outside owners', resting and taking, withdrawals of both kinds.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "sim/market/market_book.h"

namespace {

// One thing done to the book.
struct BookStep {
  enum Kind { kTake, kRest, kCancel, kCancelWorst } kind = kRest;
  bool buy = true;
  uint32_t price = 0;  // thousandths, whole cents
  uint32_t volume = 0;
  uint64_t owner = 0;  // 0: the market's own
};

void showValue(const BookStep& s, std::ostream& out) {
  static const char* const kKinds[] = {"take", "rest", "cancel", "cancel worst"};
  out << kKinds[s.kind] << (s.buy ? " buy " : " sell ") << s.volume << " at " << s.price
      << " owner " << s.owner;
}

rc::Gen<BookStep> BookSteps() {
  return rc::gen::apply(
      [](int kind, bool buy, int cents, int volume, int owner) {
        BookStep s;
        s.kind = static_cast<BookStep::Kind>(kind);
        s.buy = buy;
        s.price = uint32_t(cents) * sim::kPriceCent;
        s.volume = uint32_t(volume);
        s.owner = uint64_t(owner);
        return s;
      },
      rc::gen::inRange(0, 4), rc::gen::arbitrary<bool>(), rc::gen::inRange(990, 1011),
      rc::gen::inRange(0, 400), rc::gen::inRange(0, 6));
}

// The book from scratch: every order apart, in the order it came.
struct PlainBook {
  struct Order {
    bool buy;
    uint32_t price, volume;
    uint64_t owner;
  };
  std::vector<Order> orders;

  uint32_t Best(bool bids) const {
    uint32_t best = 0;
    for (const Order& o : orders)
      if (o.buy == bids && (best == 0 || (bids ? o.price > best : o.price < best))) best = o.price;
    return best;
  }
  uint32_t Take(bool buy, uint32_t limit, uint32_t volume, std::vector<sim::BookDeal>* deals,
                std::vector<sim::BookFill>* fills) {
    while (volume > 0) {
      const uint32_t price = Best(!buy);
      if (price == 0 || (buy ? price > limit : price < limit)) break;
      sim::BookDeal deal{price, 0, Best(true), Best(false)};
      for (auto it = orders.begin(); it != orders.end() && volume > 0;) {
        if (it->buy == buy || it->price != price) {
          ++it;
          continue;
        }
        const uint32_t taken = std::min(volume, it->volume);
        if (it->owner) fills->push_back({it->owner, price, taken});
        deal.volume += taken;
        volume -= taken;
        it->volume -= taken;
        it = it->volume == 0 ? orders.erase(it) : it + 1;
      }
      deals->push_back(deal);
    }
    return volume;
  }
  bool Rest(bool buy, uint32_t price, uint32_t volume, uint64_t owner) {
    const uint32_t other = Best(!buy);
    if (other && (buy ? price >= other : price <= other)) return false;
    if (volume > 0) orders.push_back({buy, price, volume, owner});
    return true;
  }
  uint32_t Cancel(uint64_t owner) {
    for (auto it = orders.begin(); it != orders.end(); ++it)
      if (owner && it->owner == owner) {
        const uint32_t left = it->volume;
        orders.erase(it);
        return left;
      }
    return 0;
  }
  uint32_t CancelWorst(bool bids) {
    uint32_t worst = 0;
    for (const Order& o : orders)
      if (o.buy == bids && (worst == 0 || (bids ? o.price < worst : o.price > worst)))
        worst = o.price;
    uint32_t withdrawn = 0;
    orders.erase(std::remove_if(orders.begin(), orders.end(),
                                [&](const Order& o) {
                                  if (o.buy != bids || o.price != worst || o.owner) return false;
                                  withdrawn += o.volume;
                                  return true;
                                }),
                 orders.end());
    return withdrawn;
  }
  // A side in priority order, the market's orders next to each other at
  // one price taken as one.
  std::vector<sim::BookEntry> Entries(bool bids) const {
    std::vector<Order> side;
    for (const Order& o : orders)
      if (o.buy == bids) side.push_back(o);
    std::stable_sort(side.begin(), side.end(), [&](const Order& a, const Order& b) {
      return bids ? a.price > b.price : a.price < b.price;
    });
    std::vector<sim::BookEntry> entries;
    for (const Order& o : side) {
      if (!entries.empty() && o.owner == 0 && entries.back().owner == 0 &&
          entries.back().price == o.price)
        entries.back().volume += o.volume;
      else entries.push_back({o.price, o.volume, o.owner});
    }
    return entries;
  }
};

bool SameEntries(const std::vector<sim::BookEntry>& a, const std::vector<sim::BookEntry>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
           return x.price == y.price && x.volume == y.volume && x.owner == y.owner;
         });
}

RC_GTEST_PROP(OrderBookProperty, DealsAndRestsAsABookWorkedOutFromScratch, ()) {
  const auto steps = *rc::gen::container<std::vector<BookStep>>(BookSteps());
  sim::OrderBook book;
  PlainBook plain;
  for (const BookStep& s : steps) {
    switch (s.kind) {
      case BookStep::kTake: {
        std::vector<sim::BookDeal> deals, plainDeals;
        std::vector<sim::BookFill> fills, plainFills;
        const uint32_t left = book.Take(s.buy, s.price, s.volume, &deals, &fills);
        RC_ASSERT(left == plain.Take(s.buy, s.price, s.volume, &plainDeals, &plainFills));
        RC_ASSERT(deals.size() == plainDeals.size());
        for (size_t i = 0; i < deals.size(); ++i) {
          RC_ASSERT(deals[i].price == plainDeals[i].price);
          RC_ASSERT(deals[i].volume == plainDeals[i].volume);
          RC_ASSERT(deals[i].bid == plainDeals[i].bid);
          RC_ASSERT(deals[i].ask == plainDeals[i].ask);
        }
        RC_ASSERT(fills.size() == plainFills.size());
        for (size_t i = 0; i < fills.size(); ++i) {
          RC_ASSERT(fills[i].owner == plainFills[i].owner);
          RC_ASSERT(fills[i].price == plainFills[i].price);
          RC_ASSERT(fills[i].volume == plainFills[i].volume);
        }
        break;
      }
      case BookStep::kRest:
        // An owner rests one order at a time.
        if (s.owner && plain.Cancel(s.owner) != book.Cancel(s.owner)) RC_FAIL("withdrawn apart");
        RC_ASSERT(book.Rest(s.buy, s.price, s.volume, s.owner) ==
                  plain.Rest(s.buy, s.price, s.volume, s.owner));
        break;
      case BookStep::kCancel: RC_ASSERT(book.Cancel(s.owner) == plain.Cancel(s.owner)); break;
      case BookStep::kCancelWorst:
        RC_ASSERT(book.CancelWorst(s.buy) == plain.CancelWorst(s.buy));
        break;
    }
    for (bool bids : {true, false}) {
      RC_ASSERT(SameEntries(book.Entries(bids), plain.Entries(bids)));
      RC_ASSERT(book.Best(bids) == plain.Best(bids));
      uint64_t depth = 0;
      for (const sim::BookEntry& e : plain.Entries(bids)) depth += e.volume;
      RC_ASSERT(book.Depth(bids) == depth);
    }
    // Never crossed.
    RC_ASSERT(!book.Best(true) || !book.Best(false) || book.Best(true) < book.Best(false));
    // The ten levels are the five best prices of each side with all they hold.
    sim::BookLevel levels[2 * sim::kBookDepth];
    book.Levels(levels);
    for (bool bids : {true, false}) {
      std::vector<sim::BookLevel> expected;
      for (const sim::BookEntry& e : plain.Entries(bids)) {
        if (expected.empty() || expected.back().price != e.price) expected.push_back({e.price, 0});
        expected.back().volume += e.volume;
      }
      for (int k = 0; k < sim::kBookDepth; ++k) {
        const sim::BookLevel& shown = levels[bids ? sim::kBookDepth + k : sim::kBookDepth - 1 - k];
        const sim::BookLevel want =
            size_t(k) < expected.size() ? expected[size_t(k)] : sim::BookLevel{};
        RC_ASSERT(shown.price == want.price);
        RC_ASSERT(shown.volume == want.volume);
      }
    }
  }
}

}  // namespace

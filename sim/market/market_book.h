// The order book of an item of the moving market, in one place: every deal
// of the item comes from it, whoever trades (the market's own flow and the
// user's orders alike). Orders rest in price-time priority: the best price
// first, at one price the earliest first. An incoming order deals against
// the other side while that side's prices reach its limit, level by level
// at the levels' prices, and each deal carries the best bid and ask as
// they stood the moment before it; nothing deals through a resting order.
// The book never crosses: an order rests only where it deals with nothing.
// The levels the boards show (the trading window's quote, the tick
// records) and the order ratio the quote record carries are both taken
// from it, so the list's 委比 and the panel's (which sums the five levels
// it shows) are one figure, and the user's resting orders count in both.
// No price outside the day's limits rests or deals: the walk and the desk
// refuse such prices before they reach the book (RefusedPrice).
#pragma once
#include <cstdint>
#include <vector>

namespace sim {

struct WalkItem;

constexpr int kBookDepth = 5;
// Prices are whole cents (thousandths of the currency unit).
constexpr uint32_t kPriceCent = 10;

struct BookLevel {
  uint32_t price = 0;
  uint32_t volume = 0;
};

// Who placed a resting order: the market's own flow, or an order from
// outside the walk by its number.
using BookOwner = uint64_t;
constexpr BookOwner kMarketOwner = 0;

// How an order is priced: at its limit, at the best price of its own side
// (本方最优) or at the best price of the other side (对手方最优) as the book
// stands when it comes; a best-price order finding that side empty is
// withdrawn at once.
enum class OrderKind { kLimit, kOwnBest, kCounterBest };

// A resting order (the market's own at one price may be kept as one).
struct BookEntry {
  uint32_t price = 0;
  uint32_t volume = 0;
  BookOwner owner = kMarketOwner;
};

// A deal of an incoming order at one price level: the price, the pieces,
// and the best bid and ask the moment before it (0: that side was empty).
struct BookDeal {
  uint32_t price = 0;
  uint32_t volume = 0;
  uint32_t bid = 0;
  uint32_t ask = 0;
};

// What a resting order from outside got of a deal.
struct BookFill {
  BookOwner owner = kMarketOwner;
  uint32_t price = 0;
  uint32_t volume = 0;
};

class OrderBook {
 public:
  // Deals an order against the other side (the asks for a buy) in
  // price-time priority while their prices reach limit, at most volume
  // pieces: one deal per price level in deals, what outside owners' resting
  // orders got in fills. Returns the pieces left undealt.
  uint32_t Take(bool buy, uint32_t limit, uint32_t volume, std::vector<BookDeal>* deals,
                std::vector<BookFill>* fills);
  // Rests an order at the back of its price's queue. Its price must deal
  // with nothing (below the best ask for a buy, above the best bid for a
  // sell): an order that would cross is not rested and false is returned.
  bool Rest(bool buy, uint32_t price, uint32_t volume, BookOwner owner);
  // Withdraws an outside owner's resting order: the pieces it had left (0
  // when none rests).
  uint32_t Cancel(BookOwner owner);
  // Withdraws the market's own orders at the side's worst price: the
  // pieces withdrawn (0 when none rests there).
  uint32_t CancelWorst(bool bids);
  void Clear();

  // The best price of a side, 0 when it is empty.
  uint32_t Best(bool bids) const;
  // The worst price of a side, 0 when it is empty.
  uint32_t Worst(bool bids) const;
  // Pieces resting on a side.
  uint64_t Depth(bool bids) const { return bids ? bidDepth_ : askDepth_; }
  // The ten levels in display order: asks from the fifth to the best, then
  // bids from the best to the fifth; a level the book does not have is 0.
  void Levels(BookLevel (&levels)[2 * kBookDepth]) const;
  // A side's resting orders in priority order (the first deals first).
  std::vector<BookEntry> Entries(bool bids) const;

 private:
  // Each side sorted so that its back deals first: the bids by rising
  // price, the asks by falling price, at one price the latest first.
  std::vector<BookEntry>& Side(bool bids) { return bids ? bids_ : asks_; }
  const std::vector<BookEntry>& Side(bool bids) const { return bids ? bids_ : asks_; }

  std::vector<BookEntry> bids_, asks_;
  uint64_t bidDepth_ = 0, askDepth_ = 0;
};

// The step between the prices the market's own orders are quoted at: 0.2%
// of the previous close in whole cents, at least a cent.
uint32_t QuoteStep(uint32_t preClose);
// Why the exchange refuses an order priced off the cent (UTF-8).
constexpr const char* kOffCentRefusal = "委托价格须为0.01元的整数倍";
// Why the exchange refuses an order at this price on a day of this
// previous close (UTF-8), or nullptr when it takes it: a price that is no
// whole cent, or lies above the limit-up or below the limit-down.
const char* RefusedPrice(uint32_t preClose, uint32_t price);
// The item's ten levels as its boards show them (BookLevel order above).
void BookLevels(const WalkItem& item, BookLevel (&levels)[2 * kBookDepth]);
// (bid volume - ask volume) / (bid + ask volume) over the five levels of
// each side, in hundredths of a percent, rounded as a two-decimal print of
// the percentage rounds it (HundredthsAsPrinted); 0 without a book.
int32_t OrderRatio(const BookLevel (&levels)[2 * kBookDepth]);

}  // namespace sim

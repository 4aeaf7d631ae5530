// The simulated moving market: every item of a market table trades through
// its order book (market_book.h), second by second of the market's clock,
// only inside the sessions. The market's own flow is orders against that
// book: each item leans to a price of its own that takes a seeded random
// walk around its previous close, and now and then (deal_model.h says how
// often and how much) an order comes that takes the book towards it, while
// makers quote on both sides around it, refilling what was taken at a
// pace of their own and withdrawing what the price has left behind; so
// prices move because the book is taken, and each item's book is about as
// deep as what it trades. The user's orders come from outside (the order
// desk) into the same book and deal, rest and are withdrawn there. The
// walk keeps the figures a quote record carries (open, high, low, last,
// volume, last deal, amount, the book's five levels a side with the best
// bid and ask and the order ratio), each item's deals of the day, its
// minute bars (open, high, low, close, volume and amount of each minute)
// and the big deals of the whole market in order for the big-order lists.
// Loading a table walks the day from the open to the start time the same
// way the live steps go on, so the market at a given second is the same
// whenever the walk started: a second walk of the same seed, table and
// time (the trade simulator's) knows the same prices, as long as no order
// came from outside. The items of the index markets do not walk: each
// takes its members' value (market_indexes.h) after every second, deals
// the units of itself their money makes (its volume and amount), and has
// no book.
// Thread-safe: the walk thread steps it while clients are answered.
#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "sim/market/deal_model.h"
#include "sim/market/market_book.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_clock.h"
#include "sim/market/market_indexes.h"

namespace sim {

struct WalkItem {
  uint16_t market = 0;
  int32_t code = 0;
  std::string name;       // GBK
  uint32_t preClose = 0;  // thousandths
  uint32_t open = 0;
  uint32_t price = 0;  // last
  uint32_t high = 0;
  uint32_t low = 0;
  uint64_t volume = 0;
  uint32_t lastDeal = 0;  // volume of the last deal
  uint64_t amount = 0;    // thousandths of the currency unit
  uint32_t bid = 0;
  uint32_t ask = 0;
  uint32_t bidVolume = 0;
  uint32_t askVolume = 0;
  int32_t orderRatio = 0;  // hundredths of a percent, of the levels below (OrderRatio)
  BookLevel levels[2 * kBookDepth] = {};  // as the boards show them (market_book.h)
  int32_t circulating = 0;                // shares, from the market table
  uint64_t activeBuy = 0;                 // volume dealt at the ask
  uint64_t activeSell = 0;                // volume dealt at the bid
};

// The units the fields carry amounts in. Quote and tick records: u32
// thousandths of the currency unit; K-line bars and the time-share reply's
// minute records: i32 hundredths, rounded to the nearest. A figure too large
// for its field goes out as the field's largest value, never wrapped.
uint32_t RecordAmount(uint64_t thousandths);
int32_t BarAmount(uint64_t thousandths);
// Hundredths of price x volume (thousandths x pieces), saturated.
int32_t BarAmountOf(uint32_t price, uint64_t volume);
// a + b in hundredths, saturated.
int32_t AddBarAmounts(int32_t a, int32_t b);
// A figure rounded to two decimals the way a two-decimal print of it
// rounds (to the nearest, an exact tie to even), in hundredths: a figure
// the simulator derives then reads the same as the program's own print of
// the quotient it comes from.
int64_t HundredthsAsPrinted(double value);
// The average price of a volume dealt for an amount (both in thousandths),
// rounded to the nearest cent as prices are (the print of amount / volume
// in currency units), in thousandths; 0 without volume.
uint32_t AveragePrice(uint64_t amount, uint64_t volume);

// One deal of an item's day.
struct WalkDeal {
  uint16_t minute = 0;  // its point of the 242-point day (MinuteIndexOf)
  uint32_t price = 0;
  uint32_t volume = 0;
  uint32_t bid = 0;  // the best bid and ask the moment before the deal
  uint32_t ask = 0;
  int32_t second = 0;  // of the day
};

// A deal of at least kBigDealPieces, with its item.
struct WalkBigDeal {
  uint16_t market = 0;
  int32_t code = 0;
  WalkDeal deal;
  uint64_t serial = 0;  // increasing over the whole market
};

// An order from outside the walk (the user's, through the order desk).
struct OutsideOrder {
  BookOwner id = 0;  // the placer's number for it: above 0, unique
  int32_t code = 0;
  bool buy = true;
  OrderKind kind = OrderKind::kLimit;
  uint32_t limit = 0;  // of a limit order
  uint32_t volume = 0;
};

// What an order from outside got of a deal, and the market's second of it.
struct OutsideFill {
  BookOwner id = 0;
  uint32_t price = 0;
  uint32_t volume = 0;
  int32_t second = 0;
};

// An order from outside as the book took it.
struct OutsidePlaced {
  uint32_t price = 0;              // its price: the limit, or the best price it was given
  uint32_t resting = 0;            // pieces left resting in the book
  std::vector<OutsideFill> fills;  // dealt at once
};

// The deals of one minute of an item (open 0: none yet; an index moves in
// a minute without units as well).
struct WalkMinute {
  uint32_t open = 0, high = 0, low = 0, close = 0;  // thousandths
  uint64_t volume = 0;
  uint64_t amount = 0;  // thousandths of the currency unit
};

// The deals kept per item (the oldest go first).
constexpr size_t kKeptDeals = 4000;
// Fills of outside orders resting in the book kept until they are taken
// (the oldest go first).
constexpr size_t kKeptOutsideFills = 10000;
// The end of the trading day, in seconds.
constexpr int64_t kDayEndSecond = int64_t{kAfternoonClose} * 60;

class MarketWalk {
 public:
  explicit MarketWalk(uint32_t seed) : seed_(seed), rng_(seed), dealRng_(seed ^ 0x9E3779B9u) {}
  // Takes the items of a 0x1000 reply body and walks the day from the
  // open to the given second; false when the body is malformed.
  bool Load(const std::string& marketTable, int64_t startSecond = kDemoStartSecond);
  // One second of the market passes: inside a session each item may meet
  // an order of the market's own flow (about one in forty seconds a taker,
  // dear items fewer, see TradeOdds, none once its takers of the day have
  // dealt DayFlowCap; more often a maker's quote or its withdrawal); at
  // 09:30:00 every item's book is stood and makes its opening deal;
  // outside the sessions nothing moves.
  void Step();
  // Steps until the market's second is the one given (none when it is
  // there already); the seconds outside the sessions pass at once.
  void AdvanceTo(int64_t second);
  // The second of the day the next step walks: every second before it
  // has dealt.
  int64_t Second() const;
  // The market's minute: the point of the 242-point day of the last second
  // walked, where its latest deals lie.
  uint16_t ClockMinute() const;

  std::vector<WalkItem> Snapshot() const;
  size_t Size() const;
  // The items with these codes, in the order asked, leaving out codes the
  // market does not list (the first item of a code, as the store finds it).
  std::vector<WalkItem> Find(const std::vector<int32_t>& codes) const;
  // Items of a market; 0x1000 and 0x3000 count every item.
  size_t CountMarket(uint16_t market) const;
  // The item of a code (first in market order) and its deals of the day,
  // taken together; false when the market does not list the code.
  bool Day(int32_t code, WalkItem* item, std::vector<WalkDeal>* deals) const;
  // The item's minute bars from 09:30 to the market's minute (one per
  // point of the 242-point day), and the item with them; false for a code
  // the market does not list.
  bool Minutes(int32_t code, WalkItem* item, std::vector<WalkMinute>* minutes) const;
  // The index of a code and its members at their current figures, in the
  // order of its composition; false for a code that is no index.
  bool IndexOf(int32_t code, IndexComposition* index, std::vector<WalkItem>* members) const;
  // The market day of the table the walk loaded.
  int32_t Date() const;
  // Deals of a market's items of at least minVolume with a serial above
  // after, oldest first (0x1000 and 0x3000: every market).
  std::vector<WalkBigDeal> BigDeals(uint16_t market, uint32_t minVolume, uint64_t after) const;
  uint64_t LastSerial() const;
  uint32_t Seed() const { return seed_; }
  // An order from outside into the item's book at the market's second:
  // it deals at once as far as the book allows (each deal booked as the
  // walk books its own: the deal list, the minute, the day's figures, the
  // active side, the big deals) and the rest rests. False with the reason
  // (UTF-8) when the market does not take it: a code it does not list, an
  // index, no pieces, a price it refuses (RefusedPrice), an id resting
  // already.
  bool PlaceOutside(const OutsideOrder& order, OutsidePlaced* placed, std::string* reason);
  // Withdraws an outside order resting in an item's book: what was left of
  // it (0 for one that is not resting).
  uint32_t WithdrawOutside(int32_t code, BookOwner id);
  // What the outside orders resting in the books got of the deals since
  // the last call, oldest first.
  std::vector<OutsideFill> TakeOutsideFills();
  // An item's resting orders, each side in priority order; false for a
  // code the market does not list.
  bool BookOf(int32_t code, std::vector<BookEntry>* bids, std::vector<BookEntry>* asks) const;

 private:
  static constexpr size_t kPoints = kLastMinuteIndex + 1;
  void StepLocked();
  uint16_t ClockMinuteLocked() const;
  void AdvanceLocked(int64_t second);
  // How the market's own flow trades an item.
  struct ItemFlow {
    int64_t lean = 0;      // the price its flow leans to, whole cents
    uint32_t depth = 0;    // pieces its makers keep on each side
    double orderSize = 1;  // a maker's order, on average (at least a piece is quoted)
    uint32_t step = 0;     // between the prices makers quote (QuoteStep)
    int odds = 1;          // one taker in this many seconds (TradeOdds)
    // A big order resting for a big taker to come, on the taker's side.
    uint32_t bigPieces = 0;
    uint32_t bigPrice = 0;
    bool bigBuy = false;
  };
  size_t IndexOfLocked(int32_t code) const;
  // The item's lean takes a step of the walk (within the day's limits).
  void MoveLeanLocked(size_t index);
  // 09:30:00: the book stood around the opening price and the opening
  // deal of this many lots made at it.
  void OpenItem(size_t index, uint16_t minute, uint32_t lots);
  // A taker of the market's flow, and the big order it may bring.
  void TakeItem(size_t index, uint16_t minute);
  // The big taker of the big order resting since the second before.
  void TakeBigLocked(size_t index, uint16_t minute);
  // A maker's quote of the market's flow, or its withdrawal.
  void QuoteItem(size_t index);
  // An order of owner deals against the item's book while the prices reach
  // limit; the deals booked, the outside fills noted. The pieces left.
  uint32_t DealLocked(size_t index, uint16_t minute, bool buy, uint32_t limit, uint32_t volume,
                      BookOwner owner, std::vector<OutsideFill>* ownerFills);
  // A quote of the market's flow this many quote steps off the lean (or
  // off the other side where the lean lies beyond it), if the day's limits
  // allow it.
  void QuoteLocked(size_t index, bool buy, int steps, uint32_t volume);
  // The item's levels and best bid and ask from its book.
  void RefreshBookLocked(size_t index);
  // An item as it is read, with the order ratio of its levels: worked out
  // when read rather than at every change of the book, which comes far
  // more often.
  static WalkItem Quoted(const WalkItem& item);
  // The pieces the takers of the item's own flow (the opening deal's and
  // the ordinary ones, not the big lots nor the outside orders) may still
  // deal today: DayFlowCap less what they dealt.
  uint32_t FlowLeftLocked(size_t index) const;
  // The indexes whose members dealt take their new value and deal the
  // units their members' money makes (IndexTurnover); an index's deals of
  // a minute are one record of the minute's units at its last value.
  void ValueIndexes(uint16_t minute);
  // The item's last price is price: the day's open, high and low follow.
  void SetLastLocked(WalkItem& item, uint32_t price);
  // The item's last deal (its price and lastDeal) joins the day's figures,
  // the minute, the deal list and the big deals.
  void BookLastDealLocked(size_t index, uint16_t minute, bool atAsk, uint32_t bid, uint32_t ask);
  // The second of the day the latest deals are made at.
  int32_t DealSecondLocked() const;

  mutable std::mutex mutex_;
  uint32_t seed_;
  std::mt19937 rng_;
  std::mt19937 dealRng_;  // deal sizes apart from the price moves
  std::vector<WalkItem> items_;
  std::vector<std::vector<WalkDeal>> deals_;              // per item, oldest first
  std::vector<std::array<WalkMinute, kPoints>> minutes_;  // per item
  std::vector<OrderBook> books_;                          // per item (an index's empty)
  std::vector<ItemFlow> flows_;                           // per item
  std::vector<OutsideFill> outsideFills_;                 // not yet taken, oldest first
  std::vector<WalkBigDeal> bigDeals_;                     // the latest, oldest first
  std::vector<IndexComposition> indexes_;
  std::vector<std::vector<size_t>> indexesOf_;  // per item: the indexes holding it
  // Per index: its members' day figures summed as they deal, those when
  // the index was last valued, what it dealt of them, and whether one dealt
  // since the index was valued.
  struct MemberSums {
    uint64_t amount = 0, activeBuy = 0, activeSell = 0;
    uint64_t amountValued = 0, buyValued = 0, sellValued = 0;
    IndexTurnover turnover;
    bool moved = false, valued = false;
  };
  std::vector<MemberSums> memberSums_;
  std::vector<uint8_t> isIndex_;  // per item
  // Per item: the pieces of its own deals today (DayFlowCap); the market's
  // big lots today (kMostBigDealsADay).
  std::vector<uint64_t> flowVolume_;
  int bigDealsToday_ = 0;
  int32_t date_ = 0;  // the market day of the table
  uint64_t serial_ = 0;
  int64_t second_ = 0;
};

}  // namespace sim

// The moving market of the simulators (market_walk.h).
#include "sim/market/market_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/le_bytes.h"

namespace sim {

namespace {

// Prices move in whole cents (10 thousandths), as the lists print them.
constexpr int64_t kCent = kPriceCent;

// Each side of an item's book holds about this share of what the item is
// expected to trade in a day, at least kLeastDepthDeals ordinary deals.
constexpr double kBookDayShare = 0.03;
constexpr uint32_t kLeastDepthDeals = 4;
// Makers quote at the lean and up to kQuoteSteps - 1 quote steps off it,
// an order about 1 / kOrdersASide of a side's depth.
constexpr int kQuoteSteps = 8;
constexpr uint32_t kOrdersASide = 12;
// A second of an item is one of this many slots per second of its odds:
// so many slots bring a taker (one in odds seconds), so many a maker.
constexpr int kSlotsPerOdds = 4;
constexpr int kTakerSlots = 4;
constexpr int kMakerSlots = 6;
// How sure a taker is of its side when the lean lies beyond the best
// price of one.
constexpr double kLeaningSide = 0.85;

int64_t RoundToCent(int64_t price) { return (price + kCent / 2) / kCent * kCent; }

// A draw in [0, 1) from one 32-bit word of the generator (the standard
// real distribution works out a logarithm at every draw, most of what a
// second of the walk costs).
double Unit(std::mt19937& rng) { return rng() * (1.0 / 4294967296.0); }

// A deal (or an index's move, with or without units) in its minute's bar.
void AddToMinute(WalkMinute& bar, uint32_t price, uint64_t volume, uint64_t amount) {
  if (bar.open == 0) bar.open = bar.high = bar.low = price;
  bar.high = std::max(bar.high, price);
  bar.low = std::min(bar.low, price);
  bar.close = price;
  bar.volume += volume;
  bar.amount += amount;
}

}  // namespace

uint32_t RecordAmount(uint64_t thousandths) {
  return (uint32_t)std::min<uint64_t>(thousandths, UINT32_MAX);
}

int32_t BarAmount(uint64_t thousandths) {
  return (int32_t)std::min<uint64_t>(thousandths / 10 + (thousandths % 10 >= 5), INT32_MAX);
}

int32_t BarAmountOf(uint32_t price, uint64_t volume) {
  // Both factors below 2^32 but the product may not fit: divide first
  // when it would not.
  const uint64_t limit = UINT64_MAX / std::max<uint64_t>(price, 1);
  return volume > limit ? INT32_MAX : BarAmount(volume * price);
}

int32_t AddBarAmounts(int32_t a, int32_t b) {
  return (int32_t)std::clamp<int64_t>((int64_t)a + b, 0, INT32_MAX);
}

int64_t HundredthsAsPrinted(double value) {
  // A double times 100 is exact in the wider type, so only the one
  // rounding a print makes is made.
  return (int64_t)std::nearbyintl((long double)value * 100.0L);
}

uint32_t AveragePrice(uint64_t amount, uint64_t volume) {
  if (volume == 0) return 0;
  const int64_t cents = HundredthsAsPrinted(double(amount) / 1000 / double(volume));
  return (uint32_t)std::clamp<int64_t>(cents * kCent, 0, UINT32_MAX);
}

bool MarketWalk::Load(const std::string& table, int64_t startSecond) {
  using platform::ReadU16;
  using platform::ReadU32;
  const size_t kHead = 18, kBlockHead = 12, kRecord = 96;
  if (table.size() < kHead) return false;
  const char* p = table.data();
  size_t phases = (unsigned char)p[8];
  size_t markets = (unsigned char)p[13];
  size_t at = kHead + 4 * phases;
  std::vector<WalkItem> items;
  for (size_t m = 0; m < markets; ++m) {
    if (at + kBlockHead > table.size()) return false;
    uint16_t count = ReadU16(p + at + 6);
    at += kBlockHead;
    if (at + (size_t)count * kRecord > table.size()) return false;
    for (uint16_t i = 0; i < count; ++i, at += kRecord) {
      WalkItem item;
      item.name.assign(p + at, strnlen(p + at, 60));
      item.code = (int32_t)ReadU32(p + at + 64);
      item.market = ReadU16(p + at + 68);
      item.preClose = ReadU32(p + at + 70);
      item.circulating = (int32_t)ReadU32(p + at + 86);
      // Before its first deal an item stands at the previous close, with
      // no book until the opening.
      item.open = item.price = item.high = item.low = item.preClose;
      items.push_back(item);
    }
  }
  const int32_t date = (int32_t)ReadU32(p + 4);
  std::vector<IndexedItem> indexed;
  for (const WalkItem& item : items)
    indexed.push_back({item.market, item.code, item.preClose, item.circulating, item.name});
  std::vector<IndexComposition> indexes =
      IsValidDate(date) ? ComposeIndexes(indexed, date) : std::vector<IndexComposition>{};
  std::lock_guard<std::mutex> lock(mutex_);
  date_ = date;
  indexes_ = std::move(indexes);
  isIndex_.assign(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i) isIndex_[i] = IsIndexMarket(items[i].market);
  indexesOf_.assign(items.size(), {});
  for (size_t k = 0; k < indexes_.size(); ++k)
    for (size_t m : indexes_[k].members) indexesOf_[m].push_back(k);
  memberSums_.assign(indexes_.size(), {});
  rng_.seed(seed_);
  dealRng_.seed(seed_ ^ 0x9E3779B9u);
  items_ = std::move(items);
  deals_.assign(items_.size(), {});
  minutes_.assign(items_.size(), {});
  books_.assign(items_.size(), {});
  flows_.assign(items_.size(), {});
  for (size_t i = 0; i < items_.size(); ++i) {
    if (isIndex_[i]) continue;
    ItemFlow& flow = flows_[i];
    const uint32_t preClose = items_[i].preClose;
    flow.lean = RoundToCent(preClose);
    flow.odds = TradeOdds(preClose);
    flow.step = QuoteStep(preClose);
    const double ordinary = DealPieces((kDealLots + 1) / 2, preClose);
    flow.depth = (uint32_t)std::max(ExpectedDayVolume(preClose) * kBookDayShare,
                                    kLeastDepthDeals * ordinary);
    flow.orderSize = double(flow.depth) / kOrdersASide;
  }
  outsideFills_.clear();
  flowVolume_.assign(items_.size(), 0);
  bigDealsToday_ = 0;
  bigDeals_.clear();
  serial_ = 0;
  // The day so far, dealt by the same steps as the live walk.
  second_ = std::min<int64_t>(startSecond, int64_t{kMorningOpen} * 60);
  AdvanceLocked(startSecond);
  return true;
}

void MarketWalk::Step() {
  std::lock_guard<std::mutex> lock(mutex_);
  StepLocked();
}

void MarketWalk::AdvanceTo(int64_t second) {
  std::lock_guard<std::mutex> lock(mutex_);
  AdvanceLocked(second);
}

void MarketWalk::AdvanceLocked(int64_t second) {
  while (second_ < second) {
    if (InSession(second_)) {
      StepLocked();
      continue;
    }
    // Nothing deals outside the sessions: on to the next open at once.
    const int64_t minute = second_ / 60;
    const int64_t open = minute < kMorningOpen     ? int64_t{kMorningOpen} * 60
                         : minute < kAfternoonOpen ? int64_t{kAfternoonOpen} * 60
                                                   : second;
    second_ = std::min(second, open);
  }
}

void MarketWalk::StepLocked() {
  const int64_t second = second_++;
  if (!InSession(second)) return;
  const uint16_t minute = (uint16_t)MinuteIndexOf(int(second / 60));
  if (second == int64_t{kMorningOpen} * 60) {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (isIndex_[i]) continue;
      const uint32_t least = OpeningLotsMin(items_[i].preClose);
      std::uniform_int_distribution<uint32_t> lots(least, 3 * least);
      OpenItem(i, minute, lots(dealRng_));
    }
  } else {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (isIndex_[i]) continue;
      // A big order that rested a second meets its big taker.
      if (flows_[i].bigPieces > 0) TakeBigLocked(i, minute);
      // One draw a second decides what comes: a taker, a maker, or nothing
      // (every figure stays).
      std::uniform_int_distribution<int> slot(0, kSlotsPerOdds * flows_[i].odds - 1);
      const int drawn = slot(rng_);
      if (drawn < kTakerSlots) TakeItem(i, minute);
      else if (drawn < kTakerSlots + kMakerSlots) QuoteItem(i);
    }
  }
  ValueIndexes(minute);
}

void MarketWalk::ValueIndexes(uint16_t minute) {
  // Only the indexes a deal touched: the walk steps every second, and
  // summing every index's members each time was most of its cost.
  for (size_t k = 0; k < indexes_.size(); ++k) {
    MemberSums& sums = memberSums_[k];
    if (!sums.moved) continue;
    sums.moved = false;
    const uint64_t money = sums.amount - sums.amountValued;
    const uint64_t buy = sums.activeBuy - sums.buyValued, sell = sums.activeSell - sums.sellValued;
    sums.amountValued = sums.amount;
    sums.buyValued = sums.activeBuy;
    sums.sellValued = sums.activeSell;
    if (money == 0) continue;  // no member dealt: no figure moved
    const IndexComposition& index = indexes_[k];
    WalkItem& item = items_[index.item];
    const uint32_t value =
        IndexValue(index, date_, [&](size_t i) { return items_[index.members[i]].price; });
    const uint64_t made = sums.turnover.Deal(money, value);
    if (!sums.valued) item.open = item.high = item.low = value;
    sums.valued = true;
    item.price = value;
    item.high = std::max(item.high, value);
    item.low = std::min(item.low, value);
    item.volume = sums.turnover.units;
    item.amount = sums.turnover.amount;
    if (made > 0) item.lastDeal = (uint32_t)std::min<uint64_t>(made, UINT32_MAX);
    // The units taken at the ask as the members' pieces were.
    const uint64_t bought = buy + sell ? (made * buy + (buy + sell) / 2) / (buy + sell) : 0;
    item.activeBuy += bought;
    item.activeSell += made - bought;
    AddToMinute(minutes_[index.item][std::min<size_t>(minute, kPoints - 1)], value, made,
                made * value);
    std::vector<WalkDeal>& day = deals_[index.item];
    if (day.empty() || day.back().minute != minute)
      day.push_back(WalkDeal{minute, value, 0, 0, 0, 0});
    day.back().second = DealSecondLocked();
    day.back().price = value;
    day.back().volume =
        (uint32_t)std::min<uint64_t>(uint64_t{day.back().volume} + made, UINT32_MAX);
  }
}

int64_t MarketWalk::Second() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return second_;
}

uint16_t MarketWalk::ClockMinute() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return ClockMinuteLocked();
}

uint16_t MarketWalk::ClockMinuteLocked() const {
  return (uint16_t)MinuteIndexOf(int(std::max<int64_t>(second_ - 1, 0) / 60));
}

void MarketWalk::MoveLeanLocked(size_t index) {
  // The lean moves by a fraction of the previous close (at most DealMove),
  // in whole cents: a fraction of a cent counts as one that often, so a
  // cheap item moves on average as a dear one does, and one that meets
  // fewer takers further at each (a day of takers wanders some 3%).
  const WalkItem& item = items_[index];
  ItemFlow& flow = flows_[index];
  const double cents = item.preClose * DealMove(item.preClose) * (2 * Unit(rng_) - 1) / kCent;
  const double whole = std::floor(cents);
  const int64_t step = (int64_t)whole + (Unit(rng_) < cents - whole ? 1 : 0);
  // Within the day's limits, which it may reach.
  flow.lean = std::clamp<int64_t>(flow.lean + step * kCent, LimitDown(item.preClose),
                                  LimitUp(item.preClose));
}

void MarketWalk::OpenItem(size_t index, uint16_t minute, uint32_t lots) {
  // The orders of the call before the open stand around the opening
  // price, and what met there is the opening deal, at that one price.
  MoveLeanLocked(index);
  ItemFlow& flow = flows_[index];
  const OrderBook& book = books_[index];
  // Each side as deep as its makers keep it: a thin item's few orders of
  // one piece, a busy one's twelve.
  const uint32_t size = std::max<uint32_t>(1, uint32_t(std::lround(flow.orderSize)));
  for (uint32_t k = 0; k < kOrdersASide; ++k)
    for (bool buy : {true, false})
      if (book.Depth(buy) < flow.depth) QuoteLocked(index, buy, 1 + int(k) % kQuoteSteps, size);
  std::uniform_int_distribution<int> side(0, 1);
  const bool buy = side(rng_) == 1;
  const uint32_t pieces = std::min(DealPieces(lots, (uint32_t)flow.lean), FlowLeftLocked(index));
  QuoteLocked(index, !buy, 0, pieces);
  const uint32_t left =
      DealLocked(index, minute, buy, (uint32_t)flow.lean, pieces, kMarketOwner, nullptr);
  flowVolume_[index] += pieces - left;
  RefreshBookLocked(index);
}

uint32_t MarketWalk::FlowLeftLocked(size_t index) const {
  const uint64_t cap = DayFlowCap(items_[index].preClose);
  return uint32_t(cap - std::min(cap, flowVolume_[index]));
}

void MarketWalk::TakeItem(size_t index, uint16_t minute) {
  std::uniform_int_distribution<int> deal(1, kDealLots);
  // Now and then a big deal, for the big-order lists.
  std::uniform_int_distribution<int> big(1, kBigDealOdds);
  std::uniform_int_distribution<uint32_t> bigSize(kBigDealPiecesMin, kBigDealPiecesMax);
  ItemFlow& flow = flows_[index];
  OrderBook& book = books_[index];
  const uint32_t preClose = items_[index].preClose;
  const uint32_t up = LimitUp(preClose), down = LimitDown(preClose);
  // The takers of the item's own flow have dealt their most of the day
  // (DayFlowCap): none comes today, and the lean rests.
  const uint32_t flowLeft = FlowLeftLocked(index);
  if (flowLeft == 0) {
    RefreshBookLocked(index);
    return;
  }
  MoveLeanLocked(index);
  const uint32_t lean = (uint32_t)flow.lean;
  // Takers come from the side the lean lies on: buyers while it is at or
  // above the best ask, sellers while it is at or below the best bid,
  // either inside the spread.
  const uint32_t bid = book.Best(true), ask = book.Best(false);
  const double buying = ask && lean >= ask   ? kLeaningSide
                        : bid && lean <= bid ? 1 - kLeaningSide
                                             : 0.5;
  const bool buy = Unit(rng_) < buying;
  const uint32_t pieces = std::min(DealPieces((uint32_t)deal(rng_), lean), flowLeft);
  // As far as the lean, or the best price of the other side when that is
  // further; what that does not fill rests there.
  const uint32_t limit =
      buy ? std::min(std::max(lean, ask), up) : std::max(bid ? std::min(lean, bid) : lean, down);
  const uint32_t left = DealLocked(index, minute, buy, limit, pieces, kMarketOwner, nullptr);
  flowVolume_[index] += pieces - left;
  book.Rest(buy, limit, left, kMarketOwner);
  // A cheap item's big lot, while the market has dealt fewer than its most
  // of the day (kMostBigDealsADay).
  if (minute >= kBigDealsFromMinute && bigDealsToday_ < kMostBigDealsADay && DealsBig(preClose) &&
      big(dealRng_) == 1) {
    // A big order rests at the best price of the other side, for a big
    // taker on this one the next second (TakeBigLocked).
    const uint32_t bigPieces = bigSize(dealRng_);
    // At the back of the best level of the other side, or a cent off this
    // side's best where the other side is empty.
    int64_t price = book.Best(!buy);
    if (price == 0) {
      const int64_t own = book.Best(buy);
      price = !own  ? lean
              : buy ? std::max<int64_t>(lean, own + kCent)
                    : std::min<int64_t>(lean, own - kCent);
    }
    if (price >= down && price <= up && book.Rest(!buy, (uint32_t)price, bigPieces, kMarketOwner)) {
      flow.bigPieces = bigPieces;
      flow.bigPrice = (uint32_t)price;
      flow.bigBuy = buy;
      ++bigDealsToday_;
    }
  }
  RefreshBookLocked(index);
}

void MarketWalk::TakeBigLocked(size_t index, uint16_t minute) {
  // The big taker takes up to two quote steps beyond the big order and
  // leaves nothing resting: a big lot, besides the item's own flow.
  ItemFlow& flow = flows_[index];
  const uint32_t preClose = items_[index].preClose;
  const int64_t reach = int64_t{flow.bigPrice} + (flow.bigBuy ? 2 : -2) * int64_t{flow.step};
  const uint32_t limit =
      (uint32_t)std::clamp<int64_t>(reach, LimitDown(preClose), LimitUp(preClose));
  DealLocked(index, minute, flow.bigBuy, limit, flow.bigPieces, kMarketOwner, nullptr);
  flow.bigPieces = 0;
  RefreshBookLocked(index);
}

void MarketWalk::QuoteItem(size_t index) {
  std::uniform_int_distribution<int> steps(0, kQuoteSteps - 1);
  std::uniform_int_distribution<int> side(0, 1);
  const ItemFlow& flow = flows_[index];
  OrderBook& book = books_[index];
  // The thinner side, against what its makers keep there.
  const uint64_t bids = book.Depth(true), asks = book.Depth(false);
  const bool buy = bids == asks ? side(rng_) == 1 : bids < asks;
  // A side that holds all its makers keep withdraws its furthest orders,
  // which the lean has most likely left behind, and quotes them anew.
  if (book.Depth(buy) >= flow.depth) book.CancelWorst(buy);
  // Half to one and a half times the makers' order, at least a piece.
  const double size = flow.orderSize * (0.5 + Unit(rng_));
  QuoteLocked(index, buy, steps(rng_), std::max<uint32_t>(1, uint32_t(std::lround(size))));
  RefreshBookLocked(index);
}

void MarketWalk::QuoteLocked(size_t index, bool buy, int steps, uint32_t volume) {
  const OrderBook& book = books_[index];
  const ItemFlow& flow = flows_[index];
  const uint32_t preClose = items_[index].preClose;
  // Makers do not take: they quote from the lean, or from a cent off the
  // other side's best where the lean lies beyond it.
  int64_t from = flow.lean;
  if (const int64_t other = book.Best(!buy))
    from = buy ? std::min(from, other - kCent) : std::max(from, other + kCent);
  const int64_t price = from + (buy ? -1 : 1) * int64_t{steps} * flow.step;
  if (price < LimitDown(preClose) || price > LimitUp(preClose)) return;
  books_[index].Rest(buy, (uint32_t)price, volume, kMarketOwner);
}

uint32_t MarketWalk::DealLocked(size_t index, uint16_t minute, bool buy, uint32_t limit,
                                uint32_t volume, BookOwner owner,
                                std::vector<OutsideFill>* ownerFills) {
  std::vector<BookDeal> deals;
  std::vector<BookFill> fills;
  const uint32_t left = books_[index].Take(buy, limit, volume, &deals, &fills);
  const int32_t second = DealSecondLocked();
  WalkItem& item = items_[index];
  for (const BookDeal& deal : deals) {
    SetLastLocked(item, deal.price);
    item.lastDeal = deal.volume;
    BookLastDealLocked(index, minute, buy, deal.bid, deal.ask);
    if (owner != kMarketOwner && ownerFills)
      ownerFills->push_back({owner, deal.price, deal.volume, second});
  }
  for (const BookFill& fill : fills) {
    if (outsideFills_.size() >= kKeptOutsideFills)
      outsideFills_.erase(outsideFills_.begin(), outsideFills_.begin() + kKeptOutsideFills / 4);
    outsideFills_.push_back({fill.owner, fill.price, fill.volume, second});
  }
  return left;
}

void MarketWalk::RefreshBookLocked(size_t index) {
  WalkItem& item = items_[index];
  books_[index].Levels(item.levels);
  const BookLevel& ask = item.levels[kBookDepth - 1];
  const BookLevel& bid = item.levels[kBookDepth];
  item.ask = ask.price;
  item.askVolume = ask.volume;
  item.bid = bid.price;
  item.bidVolume = bid.volume;
}

WalkItem MarketWalk::Quoted(const WalkItem& item) {
  WalkItem quoted = item;
  quoted.orderRatio = OrderRatio(item.levels);
  return quoted;
}

int32_t MarketWalk::DealSecondLocked() const { return (int32_t)std::max<int64_t>(second_ - 1, 0); }

void MarketWalk::SetLastLocked(WalkItem& item, uint32_t price) {
  const bool first = item.volume == 0;
  item.price = price;
  if (first) item.open = item.high = item.low = item.price;
  if (item.price > item.high) item.high = item.price;
  if (item.price < item.low) item.low = item.price;
}

void MarketWalk::BookLastDealLocked(size_t index, uint16_t minute, bool atAsk, uint32_t bid,
                                    uint32_t ask) {
  WalkItem& item = items_[index];
  item.volume += item.lastDeal;
  item.amount += (uint64_t)item.lastDeal * item.price;
  (atAsk ? item.activeBuy : item.activeSell) += item.lastDeal;
  for (size_t k : indexesOf_[index]) {
    MemberSums& sums = memberSums_[k];
    sums.amount += (uint64_t)item.lastDeal * item.price;
    (atAsk ? sums.activeBuy : sums.activeSell) += item.lastDeal;
    sums.moved = true;
  }
  AddToMinute(minutes_[index][std::min<size_t>(minute, kPoints - 1)], item.price, item.lastDeal,
              (uint64_t)item.lastDeal * item.price);
  WalkDeal d{minute, item.price, item.lastDeal, bid, ask, DealSecondLocked()};
  std::vector<WalkDeal>& day = deals_[index];
  if (day.size() >= kKeptDeals) day.erase(day.begin(), day.begin() + kKeptDeals / 4);
  day.push_back(d);
  if (d.volume >= kBigDealPieces) {
    bigDeals_.push_back(WalkBigDeal{item.market, item.code, d, ++serial_});
    if (bigDeals_.size() > kKeptDeals)
      bigDeals_.erase(bigDeals_.begin(), bigDeals_.begin() + kKeptDeals / 4);
  }
}

size_t MarketWalk::IndexOfLocked(int32_t code) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].code == code) return i;
  return items_.size();
}

bool MarketWalk::PlaceOutside(const OutsideOrder& order, OutsidePlaced* placed,
                              std::string* reason) {
  *placed = {};
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t i = IndexOfLocked(order.code);
  if (i == items_.size()) {
    *reason = "the market does not list " + std::to_string(order.code);
    return false;
  }
  // An index has no book: it moves only with its members.
  if (isIndex_[i]) {
    *reason = "an index is not traded";
    return false;
  }
  if (order.volume == 0) {
    *reason = "an order of no pieces";
    return false;
  }
  if (order.id == kMarketOwner) {
    *reason = "an order without its number";
    return false;
  }
  OrderBook& book = books_[i];
  for (bool bids : {true, false})
    for (const BookEntry& e : book.Entries(bids))
      if (e.owner == order.id) {
        *reason = "the order rests already";
        return false;
      }
  uint32_t price = order.limit;
  if (order.kind == OrderKind::kOwnBest) price = book.Best(order.buy);
  if (order.kind == OrderKind::kCounterBest) price = book.Best(!order.buy);
  if (order.kind == OrderKind::kLimit) {
    if (const char* refused = RefusedPrice(items_[i].preClose, price)) {
      *reason = refused;
      return false;
    }
  }
  placed->price = price;
  // A best-price order whose side is empty has no price: withdrawn at once.
  if (price == 0) return true;
  const uint16_t minute = ClockMinuteLocked();
  const uint32_t left =
      DealLocked(i, minute, order.buy, price, order.volume, order.id, &placed->fills);
  if (book.Rest(order.buy, price, left, order.id)) placed->resting = left;
  RefreshBookLocked(i);
  // The indexes holding the item move with its deals at once.
  ValueIndexes(minute);
  return true;
}

uint32_t MarketWalk::WithdrawOutside(int32_t code, BookOwner id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t i = IndexOfLocked(code);
  if (i == items_.size()) return 0;
  const uint32_t left = books_[i].Cancel(id);
  RefreshBookLocked(i);
  return left;
}

std::vector<OutsideFill> MarketWalk::TakeOutsideFills() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<OutsideFill> taken;
  taken.swap(outsideFills_);
  return taken;
}

bool MarketWalk::BookOf(int32_t code, std::vector<BookEntry>* bids,
                        std::vector<BookEntry>* asks) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t i = IndexOfLocked(code);
  if (i == items_.size()) return false;
  if (bids) *bids = books_[i].Entries(true);
  if (asks) *asks = books_[i].Entries(false);
  return true;
}

bool MarketWalk::Minutes(int32_t code, WalkItem* item, std::vector<WalkMinute>* minutes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].code != code) continue;
    if (item) *item = Quoted(items_[i]);
    if (minutes) {
      minutes->clear();
      if (second_ > int64_t{kMorningOpen} * 60) {
        const size_t last = MinuteIndexOf(int((second_ - 1) / 60));
        minutes->assign(minutes_[i].begin(), minutes_[i].begin() + last + 1);
      }
    }
    return true;
  }
  return false;
}

bool MarketWalk::IndexOf(int32_t code, IndexComposition* index,
                         std::vector<WalkItem>* members) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const IndexComposition& i : indexes_) {
    if (items_[i.item].code != code) continue;
    if (index) *index = i;
    if (members) {
      members->clear();
      for (size_t m : i.members) members->push_back(Quoted(items_[m]));
    }
    return true;
  }
  return false;
}

int32_t MarketWalk::Date() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return date_;
}

bool MarketWalk::Day(int32_t code, WalkItem* item, std::vector<WalkDeal>* deals) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].code != code) continue;
    if (item) *item = Quoted(items_[i]);
    if (deals) *deals = deals_[i];
    return true;
  }
  return false;
}

std::vector<WalkBigDeal> MarketWalk::BigDeals(uint16_t market, uint32_t minVolume,
                                              uint64_t after) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<WalkBigDeal> found;
  const bool all = market == 0x1000 || market == 0x3000;
  for (const WalkBigDeal& b : bigDeals_)
    if (b.serial > after && b.deal.volume >= minVolume && (all || b.market == market))
      found.push_back(b);
  return found;
}

uint64_t MarketWalk::LastSerial() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return serial_;
}

std::vector<WalkItem> MarketWalk::Snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<WalkItem> items;
  items.reserve(items_.size());
  for (const WalkItem& item : items_) items.push_back(Quoted(item));
  return items;
}

size_t MarketWalk::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

std::vector<WalkItem> MarketWalk::Find(const std::vector<int32_t>& codes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::unordered_map<int32_t, const WalkItem*> byCode;
  byCode.reserve(items_.size());
  for (const WalkItem& item : items_) byCode.emplace(item.code, &item);
  std::vector<WalkItem> found;
  found.reserve(codes.size());
  for (int32_t code : codes) {
    auto it = byCode.find(code);
    if (it != byCode.end()) found.push_back(Quoted(*it->second));
  }
  return found;
}

size_t MarketWalk::CountMarket(uint16_t market) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (market == 0x1000 || market == 0x3000) return items_.size();
  return (size_t)std::count_if(items_.begin(), items_.end(),
                               [&](const WalkItem& i) { return i.market == market; });
}

}  // namespace sim

// The moving market of the simulators (market_walk.h).
#include "sim/market/market_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/le_bytes.h"
#include "sim/market/market_book.h"

namespace sim {

namespace {

// Prices move in whole cents (10 thousandths), as the lists print them.
constexpr int64_t kCent = 10;

int64_t RoundToCent(int64_t price) { return (price + kCent / 2) / kCent * kCent; }

// The record's order ratio comes from the five levels the board shows.
void RateBook(WalkItem& item) {
  BookLevel levels[2 * kBookDepth];
  BookLevels(item, levels);
  item.orderRatio = OrderRatio(levels);
}

// The book around a deal: at the bid it dealt at, or at the ask, the
// other side one spread off (none beyond the day's limits).
void SetBook(WalkItem& item, bool dealAtAsk, uint32_t bidVolume, uint32_t askVolume) {
  const uint32_t spread = BookSpread(item.preClose);
  const uint32_t bid = dealAtAsk ? (item.price > spread ? item.price - spread : 0) : item.price;
  StandBook(item, bid, bidVolume, bid + spread, askVolume);
  RateBook(item);
}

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
      // Before its first deal an item stands at the previous close.
      item.open = item.price = item.high = item.low = item.preClose;
      if (!IsIndexMarket(item.market)) SetBook(item, false, 0, 0);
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
      StepItem(i, minute, lots(dealRng_));
    }
  } else {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (isIndex_[i]) continue;
      std::uniform_int_distribution<int> trades(1, TradeOdds(items_[i].preClose));
      if (trades(rng_) == 1) StepItem(i, minute, 0);  // no deal: every figure stays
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
    if (day.empty() || day.back().minute != minute) day.push_back(WalkDeal{minute, value, 0, 0, 0});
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

void MarketWalk::StepItem(size_t index, uint16_t minute, uint32_t lots) {
  // A deal moves the price by a fraction of the previous close, in whole
  // cents: a fraction of a cent counts as one that often, so a cheap item
  // moves on average as a dear one does (a day of deals wanders some 3%).
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  std::uniform_int_distribution<int> deal(1, kDealLots);
  std::uniform_int_distribution<int> side(0, 1);
  std::uniform_int_distribution<int> book(1, 500);
  // Now and then a big deal, for the big-order lists.
  std::uniform_int_distribution<int> big(1, kBigDealOdds);
  std::uniform_int_distribution<uint32_t> bigSize(kBigDealPiecesMin, kBigDealPiecesMax);
  WalkItem& item = items_[index];
  std::uniform_real_distribution<double> move(-DealMove(item.preClose), DealMove(item.preClose));
  // The item's own deals of the day have reached their most: none today.
  const uint32_t cap = DayFlowCap(item.preClose);
  if (flowVolume_[index] >= cap) return;
  const uint32_t flowLeft = uint32_t(cap - flowVolume_[index]);
  const double cents = item.preClose * move(rng_) / kCent;
  const double whole = std::floor(cents);
  const int64_t step = (int64_t)whole + (fraction(rng_) < cents - whole ? 1 : 0);
  int64_t price = RoundToCent((int64_t)item.price) + step * kCent;
  // Within the day's limits, which it may reach.
  price = std::clamp<int64_t>(price, LimitDown(item.preClose), LimitUp(item.preClose));
  SetLastLocked(item, (uint32_t)price);
  const int drawn = deal(rng_);
  item.lastDeal = std::min(DealPieces(lots ? lots : (uint32_t)drawn, item.price), flowLeft);
  flowVolume_[index] += item.lastDeal;
  const bool atAsk = side(rng_) == 1;
  const uint32_t bidVolume = (uint32_t)book(rng_);
  SetBook(item, atAsk, bidVolume, (uint32_t)book(rng_));
  if (lots == 0 && minute >= kBigDealsFromMinute && bigDealsToday_ < kMostBigDealsADay &&
      DealsBig(item.preClose) && big(dealRng_) == 1) {
    item.lastDeal += bigSize(dealRng_);
    ++bigDealsToday_;
  }
  BookLastDealLocked(index, minute, atAsk);
}

void MarketWalk::SetLastLocked(WalkItem& item, uint32_t price) {
  const bool first = item.volume == 0;
  item.price = price;
  if (first) item.open = item.high = item.low = item.price;
  if (item.price > item.high) item.high = item.price;
  if (item.price < item.low) item.low = item.price;
}

void MarketWalk::BookLastDealLocked(size_t index, uint16_t minute, bool atAsk) {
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
  WalkDeal d{minute, item.price, item.lastDeal, item.bid, item.ask};
  std::vector<WalkDeal>& day = deals_[index];
  if (day.size() >= kKeptDeals) day.erase(day.begin(), day.begin() + kKeptDeals / 4);
  day.push_back(d);
  if (d.volume >= kBigDealPieces) {
    bigDeals_.push_back(WalkBigDeal{item.market, item.code, d, ++serial_});
    if (bigDeals_.size() > kKeptDeals)
      bigDeals_.erase(bigDeals_.begin(), bigDeals_.begin() + kKeptDeals / 4);
  }
}

bool MarketWalk::DealOutside(int32_t code,
                             const std::function<std::vector<OutsideDeal>(WalkItem&)>& take) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].code != code) continue;
    // An index has no book: it moves only with its members.
    if (isIndex_[i]) return false;
    const uint16_t minute = ClockMinuteLocked();
    for (const OutsideDeal& deal : take(items_[i])) {
      if (deal.volume == 0) continue;
      SetLastLocked(items_[i], deal.price);
      items_[i].lastDeal = deal.volume;
      BookLastDealLocked(i, minute, deal.atAsk);
    }
    RateBook(items_[i]);  // take moved the book
    // The indexes holding the item move with its fills at once.
    ValueIndexes(minute);
    return true;
  }
  return false;
}

bool MarketWalk::Minutes(int32_t code, WalkItem* item, std::vector<WalkMinute>* minutes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].code != code) continue;
    if (item) *item = items_[i];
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
      for (size_t m : i.members) members->push_back(items_[m]);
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
    if (item) *item = items_[i];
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
  return items_;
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
    if (it != byCode.end()) found.push_back(*it->second);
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

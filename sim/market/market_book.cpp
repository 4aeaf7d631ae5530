// The five-level book of a walked item (market_book.h).
#include "sim/market/market_book.h"

#include <algorithm>

#include "sim/market/deal_model.h"

namespace sim {

namespace {

constexpr uint32_t kCent = 10;

}  // namespace

uint32_t BookSpread(uint32_t preClose) {
  return std::max<uint32_t>(preClose / 500 / kCent * kCent, kCent);
}

void StandBook(WalkItem& item, uint32_t bid, uint32_t bidVolume, uint32_t ask, uint32_t askVolume) {
  const bool bids = bid > 0 && bid >= LimitDown(item.preClose);
  const bool asks = ask > 0 && ask <= LimitUp(item.preClose);
  item.bid = bids ? bid : 0;
  item.bidVolume = bids ? bidVolume : 0;
  item.ask = asks ? ask : 0;
  item.askVolume = asks ? askVolume : 0;
}

void BookLevels(const WalkItem& item, BookLevel (&levels)[2 * kBookDepth]) {
  for (BookLevel& level : levels) level = {};
  if (item.ask == 0 && item.bid == 0) return;
  const uint32_t spread = BookSpread(item.preClose);
  const uint32_t up = LimitUp(item.preClose), down = LimitDown(item.preClose);
  for (int level = 0; level < kBookDepth; ++level) {
    const uint32_t out = spread * (uint32_t)level;
    if (item.ask > 0 && item.ask + out <= up)
      levels[kBookDepth - 1 - level] = {item.ask + out, item.askVolume + 100 * (uint32_t)level};
    if (item.bid > out && item.bid - out >= down)
      levels[kBookDepth + level] = {item.bid - out, item.bidVolume + 100 * (uint32_t)level};
  }
}

int32_t OrderRatio(const BookLevel (&levels)[2 * kBookDepth]) {
  int64_t asks = 0, bids = 0;
  for (int i = 0; i < kBookDepth; ++i) {
    asks += levels[i].volume;
    bids += levels[kBookDepth + i].volume;
  }
  const int64_t sum = asks + bids;
  if (sum == 0) return 0;
  return static_cast<int32_t>(HundredthsAsPrinted(double(bids - asks) * 100.0 / double(sum)));
}

}  // namespace sim

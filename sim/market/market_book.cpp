// The five-level book of a walked item (market_book.h).
#include "sim/market/market_book.h"

namespace sim {

void BookLevels(const WalkItem& item, BookLevel (&levels)[2 * kBookDepth]) {
  for (BookLevel& level : levels) level = {};
  if (item.ask == 0 && item.bid == 0) return;
  const uint32_t spread = item.ask > item.bid ? item.ask - item.bid : 1;
  for (int level = 0; level < kBookDepth; ++level) {
    const uint32_t out = spread * (uint32_t)level;
    levels[kBookDepth - 1 - level] = {item.ask + out, item.askVolume + 100 * (uint32_t)level};
    levels[kBookDepth + level] = {item.bid > out ? item.bid - out : 0,
                                  item.bidVolume + 100 * (uint32_t)level};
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

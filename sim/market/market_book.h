// The five-level book of an item of the moving market, in one place: the
// levels the boards show (the trading window's quote, the tick records)
// and the order ratio the quote record carries are both taken from it, so
// the list's 委比 and the panel's (which sums the five levels it shows)
// are one figure. The book stands around the item's best bid and ask with
// their volumes: deeper levels lie one spread further out and hold 100
// more each. No level lies outside the day's limits: at the limit-up
// nobody sells above it, at the limit-down nobody buys below it, so that
// side of the book is empty there. An item without a best bid and ask (an
// index) has no book.
#pragma once
#include <cstdint>

#include "sim/market/market_walk.h"

namespace sim {

constexpr int kBookDepth = 5;

struct BookLevel {
  uint32_t price = 0;
  uint32_t volume = 0;
};

// The spread between the best bid and ask, and between levels: 0.2% of
// the previous close in whole cents, at least 0.01.
uint32_t BookSpread(uint32_t preClose);
// Stands the item's best bid and ask at these prices and volumes, a side
// priced outside the day's limits (or at 0) left empty.
void StandBook(WalkItem& item, uint32_t bid, uint32_t bidVolume, uint32_t ask, uint32_t askVolume);
// The ten levels in display order: asks from the fifth to the best, then
// bids from the best to the fifth; all zero without a book.
void BookLevels(const WalkItem& item, BookLevel (&levels)[2 * kBookDepth]);
// (bid volume - ask volume) / (bid + ask volume) over the five levels of
// each side, in hundredths of a percent, rounded as a two-decimal print of
// the percentage rounds it (HundredthsAsPrinted); 0 without a book.
int32_t OrderRatio(const BookLevel (&levels)[2 * kBookDepth]);

}  // namespace sim

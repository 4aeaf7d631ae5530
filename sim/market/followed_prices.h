// The market's last prices for a simulator that keeps no market of its own
// to show, as a program apart from the quote simulator: it walks its own
// copy of the demo market (the clock's day, the quote simulator's seed) and
// moves it on to the clock's time whenever a price is asked. The walk is a
// function of its seed, table and time alone, so the copy's prices are the
// quote simulator's without a link between the two that could fail.
#pragma once
#include <cstdint>
#include <functional>

#include "sim/market/market_clock.h"

namespace sim {

// The last price of an item (thousandths), 0 for a code the market does
// not list. Safe to call from any thread.
std::function<uint32_t(int32_t code)> FollowedPrices(uint32_t seed, MarketClock clock);

}  // namespace sim

// The demo market that the quote-server simulator serves and the tests load:
// two index markets (ids with the low four bits 1, as the program knows
// indexes: the whole-market index in 4097, the constituents' index and the
// collectibles' indexes in 4113), the four goods markets of the quote
// list's tabs (stamps, coins, phone cards, postal covers and cards), each
// holding only goods whose code maps to it and named as its kind, one empty
// market block, and the day 09:30-11:30, 13:00-15:00.
// Each good's reference volume is the average of its last five days'
// volumes before the market day (demo_history.h), its circulating pieces
// make a day's turnover a few percent and its limits are its previous close
// plus and less 10% to the cent. Every item of the index markets is an
// index of goods (market_indexes.h): its previous close is its members'
// value, its reference volume the average of the units it dealt in its
// last five days, and it has no limits and no pieces of its own.
#pragma once
#include <string>
#include <vector>
#include "sim/market/market_table_builder.h"

namespace sim {

constexpr int32_t kDemoTradeDate = 20261210;
constexpr uint16_t kDemoRequestTag = 1;
// Generated items per trading market, beside the named ones.
constexpr int kSeriesLength = 60;

std::vector<MarketTablePhase> DemoMarketPhases();
std::vector<MarketTableBlock> DemoMarketBlocks(int32_t date = kDemoTradeDate);

}  // namespace sim

// The 0x1000 reply body of the demo market on a market day.
std::string BuildDemoMarketTable(int32_t date = sim::kDemoTradeDate);

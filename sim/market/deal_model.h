// How the simulated market trades, in one place: how often an item deals
// in a second, how large its deals are (an opening deal at 09:30, ordinary
// deals, now and then a big one), and from these the volume an item is
// expected to trade in a day. The live walk deals by these rules and the
// day history draws its volumes around the same expectation, so an item's
// reference volume (the average of its last five days) fits what it
// trades today and the volume ratio stays near 1. A day's amount stays near
// half a million currency units: a month of bars within the K-line bar's
// 32-bit hundredths, a day within the quote record's 32-bit thousandths.
#pragma once
#include <cstdint>

namespace sim {

// A step of the walk is one second; a session minute has this many.
constexpr int kStepsPerMinute = 60;
// Trading seconds of a day (two sessions of two hours).
constexpr int kTradingSeconds = 240 * kStepsPerMinute;
// Ordinary deals are 1 to this many lots.
constexpr int kDealLots = 30;
// One deal in this many brings a big one besides, of these many lots,
// once the day's first minutes have found the price: a big deal then
// weighs less against the day so far (the volume ratio stays a ratio).
constexpr int kBigDealOdds = 100;
constexpr int kBigDealsFromMinute = 10;
constexpr int kBigDealLotsMin = 400, kBigDealLotsMax = 1000;
// A deal of at least this many pieces is a big one for the big-order lists.
constexpr uint32_t kBigDealPieces = 400;

// One in this many seconds an item of this previous close deals: dear
// items less often, so their amount stays near that of the others.
int TradeOdds(uint32_t preClose);
// Pieces of a deal of this many lots at this price: a lot is worth about
// ten currency units, a deal at least one piece.
uint32_t DealPieces(uint32_t lots, uint32_t price);
// The opening deal's lots lie in [OpeningLotsMin, 3 x OpeningLotsMin]:
// about a minute's trading.
uint32_t OpeningLotsMin(uint32_t preClose);
// Pieces an item of this previous close is expected to trade in a day.
double ExpectedDayVolume(uint32_t preClose);
// The price limits of a day: the previous close plus and less 10%,
// rounded to the cent (thousandths), as the market table gives them and
// the walk keeps its prices (it reaches them and stops there).
uint32_t LimitUp(uint32_t preClose);
uint32_t LimitDown(uint32_t preClose);

}  // namespace sim

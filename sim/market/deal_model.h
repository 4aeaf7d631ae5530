// How the simulated market trades, in one place: how often an item deals
// in a second, how large its deals are (an opening deal at 09:30, ordinary
// deals, now and then a big one of a cheap item), and from these the
// volume an item is expected to trade in a day. The live walk deals by
// these rules and the day history draws its volumes around the same
// expectation, so an item's reference volume (the average of its last five
// days) fits what it trades today and the volume ratio stays near 1.
//
// The market is sized so that every figure the records carry is its true
// value on the busiest day the model can produce. The composite index
// carries the whole market's money: a day of it must fit the quote and
// tick records' 32-bit thousandths (at most 4,294,967.295 currency units)
// and a month bar of it the K-line's 32-bit hundredths (21,474,836.47 over
// at most 23 trading days, every one but today's from the history). So a
// good's own deals amount to about 1,300 currency units a day and stop for
// the day at DayFlowCap, the market deals at most kMostBigDealsADay big
// lots a day, and MostLiveDayAmount and MostPastDayAmount are the bounds.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/market/market_calendar.h"

namespace sim {

// A step of the walk is one second; a session minute has this many.
constexpr int kStepsPerMinute = 60;
// Trading seconds of a day (two sessions of two hours).
constexpr int kTradingSeconds = kDayMinutes * kStepsPerMinute;
// Ordinary deals are 1 to this many lots.
constexpr int kDealLots = 8;
// An item no dearer than kBigDealPrice (thousandths) now and then deals a
// big lot besides an ordinary deal: one deal in kBigDealOdds, once the
// day's first minutes have found the price (a big deal then weighs less
// against the day so far), of kBigDealPiecesMin to kBigDealPiecesMax
// pieces (the program's shipped settings list deals of 500 and more);
// the whole market deals at most kMostBigDealsADay of them a day (about a
// hundred are expected).
constexpr int kBigDealOdds = 650;
constexpr int kBigDealsFromMinute = 10;
constexpr uint32_t kBigDealPrice = 4000;
constexpr uint32_t kBigDealPiecesMin = 500, kBigDealPiecesMax = 550;
constexpr int kMostBigDealsADay = 250;
// A deal of at least this many pieces is a big one for the big-order lists.
constexpr uint32_t kBigDealPieces = 400;

// One in this many seconds an item of this previous close deals: dear
// items less often, so their amount stays near that of the others.
int TradeOdds(uint32_t preClose);
// The most a deal moves the price, as a share of the previous close: the
// more seldom an item deals, the further, so a day of deals wanders some
// 3% however often it deals.
double DealMove(uint32_t preClose);
// How much busier than the day's middle a trading minute (0 .. 239) is:
// a market deals most at the open and towards the close.
double MinuteBusyness(int minute);
// Pieces of a deal of this many lots at this price: a lot is worth about
// 0.7 currency units, a deal at least one piece.
uint32_t DealPieces(uint32_t lots, uint32_t price);
// The opening deal's lots lie in [OpeningLotsMin, 3 x OpeningLotsMin]:
// about a minute's trading.
uint32_t OpeningLotsMin(uint32_t preClose);
// Whether an item of this previous close deals big lots now and then.
bool DealsBig(uint32_t preClose);
// Pieces an item of this previous close is expected to trade in a day by
// its own deals (the opening and ordinary ones): the day history draws its
// days around it; a big lot comes on top on the day it comes (and lifts
// the volume ratio, as it does).
double ExpectedDayVolume(uint32_t preClose);
// The most pieces an item's own deals (the opening and ordinary ones, not
// the big lots nor the users' orders) make in a day: half as much again as
// it is expected to trade, and a few of its largest deals; it deals no
// more that day once they reach it.
uint32_t DayFlowCap(uint32_t preClose);
// The most a live day of a market of goods of these previous closes can
// amount to (thousandths): every good's own deals at their cap at its
// limit-up price, and the day's big lots at the largest size and the
// dearest price they take. Makers' orders deal only when a taker takes
// them, so the takers' pieces are the market's; the user's own orders come
// on top.
uint64_t MostLiveDayAmount(const std::vector<uint32_t>& preCloses);
// The most a past day of a good can amount to (thousandths): the history
// draws a day's volume up to 1.4 times the expected one (and a piece at
// least at each of its four prices), at an average price less than a
// tenth above the close it is drawn against.
uint64_t MostPastDayAmount(uint32_t preClose);
// The price limits of a day: the previous close plus and less 10%,
// rounded to the cent (thousandths), as the market table gives them and
// the walk keeps its prices (it reaches them and stops there).
uint32_t LimitUp(uint32_t preClose);
uint32_t LimitDown(uint32_t preClose);

}  // namespace sim

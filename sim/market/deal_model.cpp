// The rules of the simulated market's deals (deal_model.h).
#include "sim/market/deal_model.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// One item in this many deals in a second: collectibles do not all trade
// every second, and a quote list marks the few that moved.
constexpr int kTradeOdds = 40;
// Items dearer than this (thousandths) trade less often, in proportion.
constexpr uint32_t kDearPrice = 4000;
// What a lot of a deal is worth, in thousandths.
constexpr uint64_t kLotValue = 700;
// A day's own deals stop at this many times the expected volume, and a
// few of the largest deals besides (so a thin item's chance run of deals
// is not cut short).
constexpr double kFlowCapTimes = 1.5;
constexpr uint32_t kFlowCapDeals = 6;
// A past day trades at most this many times the expected amount (its
// volume up to 1.4 times the expected, at an average price up to about
// 1.08 times its close, which its volume is drawn against).
constexpr double kBusiestPastDay = 1.6;
// A day deals a piece at least at each of its open, high, low and close.
constexpr int kDayPrices = 4;

// The mean pieces of deals of every lot count from first to last alike.
double MeanPieces(uint32_t first, uint32_t last, uint32_t price) {
  double sum = 0;
  for (uint32_t lots = first; lots <= last; ++lots) sum += DealPieces(lots, price);
  return sum / double(last - first + 1);
}

}  // namespace

int TradeOdds(uint32_t preClose) {
  return std::max(1, int(std::lround(kTradeOdds * std::max(1.0, double(preClose) / kDearPrice))));
}

double DealMove(uint32_t preClose) {
  // A deal of one in eight seconds moving 0.12% at most: a day's 1,800
  // deals wander about 3%.
  constexpr double kMoveOfOneInEight = 0.0012;
  return kMoveOfOneInEight * std::sqrt(TradeOdds(preClose) / 8.0);
}

double MinuteBusyness(int minute) {
  return 1.0 + 2.0 * std::exp(-std::min(minute, kDayMinutes - 1 - minute) / 15.0);
}

uint32_t DealPieces(uint32_t lots, uint32_t price) {
  if (price == 0) return std::max<uint32_t>(lots, 1);
  return (uint32_t)std::max<uint64_t>(1, (lots * kLotValue + price / 2) / price);
}

uint32_t OpeningLotsMin(uint32_t preClose) {
  // A minute's ordinary deals are 60 / odds of (kDealLots + 1) / 2 lots
  // each; the opening deal's lots average twice the least.
  const double minute = double(kStepsPerMinute) / TradeOdds(preClose) * (kDealLots + 1) / 2.0;
  return std::max<uint32_t>(1, uint32_t(std::lround(minute / 2)));
}

bool DealsBig(uint32_t preClose) { return preClose <= kBigDealPrice; }

double ExpectedDayVolume(uint32_t preClose) {
  // The opening deal and the ordinary ones.
  const double deals = double(kTradingSeconds) / TradeOdds(preClose);
  const uint32_t opening = OpeningLotsMin(preClose);
  return MeanPieces(opening, 3 * opening, preClose) + deals * MeanPieces(1, kDealLots, preClose);
}

uint32_t DayFlowCap(uint32_t preClose) {
  return uint32_t(std::ceil(kFlowCapTimes * ExpectedDayVolume(preClose))) +
         kFlowCapDeals * DealPieces(kDealLots, preClose);
}

uint64_t MostLiveDayAmount(const std::vector<uint32_t>& preCloses) {
  uint64_t most = uint64_t{kMostBigDealsADay} * kBigDealPiecesMax * LimitUp(kBigDealPrice);
  for (uint32_t preClose : preCloses) most += uint64_t{DayFlowCap(preClose)} * LimitUp(preClose);
  return most;
}

uint64_t MostPastDayAmount(uint32_t preClose) {
  const double volume = std::max(ExpectedDayVolume(preClose), double(kDayPrices));
  return uint64_t(std::ceil(kBusiestPastDay * volume * std::max(preClose, 10u)));
}

uint32_t LimitUp(uint32_t preClose) {
  // preClose x 1.1 in cents is preClose x 11 / 100: rounded half up.
  return uint32_t((uint64_t(preClose) * 11 + 50) / 100 * 10);
}

uint32_t LimitDown(uint32_t preClose) { return uint32_t((uint64_t(preClose) * 9 + 50) / 100 * 10); }

}  // namespace sim

// The rules of the simulated market's deals (deal_model.h).
#include "sim/market/deal_model.h"

#include <algorithm>

namespace sim {

namespace {

// One item in this many deals in a second: collectibles do not all trade
// every second, and a quote list marks the few that moved.
constexpr int kTradeOdds = 8;
// Items dearer than this trade less often, in proportion.
constexpr uint32_t kDearPrice = 100000;
// What a lot of a deal is worth, in thousandths.
constexpr uint64_t kLotValue = 10000;

// The mean pieces of deals of every lot count from first to last alike.
double MeanPieces(uint32_t first, uint32_t last, uint32_t price) {
  double sum = 0;
  for (uint32_t lots = first; lots <= last; ++lots) sum += DealPieces(lots, price);
  return sum / double(last - first + 1);
}

}  // namespace

int TradeOdds(uint32_t preClose) {
  return kTradeOdds * (int)std::max<uint32_t>(1, preClose / kDearPrice);
}

uint32_t DealPieces(uint32_t lots, uint32_t price) {
  if (price == 0) return std::max<uint32_t>(lots, 1);
  return (uint32_t)std::max<uint64_t>(1, (lots * kLotValue + price / 2) / price);
}

uint32_t OpeningLotsMin(uint32_t preClose) {
  // A minute's ordinary deals are about 60 / odds of 15 lots each.
  return std::max<uint32_t>(1, uint32_t(kStepsPerMinute * 8 / TradeOdds(preClose)));
}

double ExpectedDayVolume(uint32_t preClose) {
  const double deals = double(kTradingSeconds) / TradeOdds(preClose);
  const double bigShare = double(kTradingSeconds - kBigDealsFromMinute * kStepsPerMinute) /
                          kTradingSeconds / kBigDealOdds;
  const double perDeal = MeanPieces(1, kDealLots, preClose) +
                         MeanPieces(kBigDealLotsMin, kBigDealLotsMax, preClose) * bigShare;
  const uint32_t opening = OpeningLotsMin(preClose);
  return MeanPieces(opening, 3 * opening, preClose) + deals * perDeal;
}

uint32_t LimitUp(uint32_t preClose) {
  // preClose x 1.1 in cents is preClose x 11 / 100: rounded half up.
  return uint32_t((uint64_t(preClose) * 11 + 50) / 100 * 10);
}

uint32_t LimitDown(uint32_t preClose) { return uint32_t((uint64_t(preClose) * 9 + 50) / 100 * 10); }

}  // namespace sim

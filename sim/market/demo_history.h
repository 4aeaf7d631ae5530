// The demo market's past: for every item a seeded history of day bars on
// the trading days before the market day, ending at its previous close,
// each day opening with a gap from the close before, inside its limits,
// at an average price about the middle of its range,
// with the item's ex-rights events applied where they fall (a bonus issue
// or a dividend makes the day's open lie below the close before it by the
// event), day volumes drawn around what the live walk trades in a day
// (deal_model.h), the reference volume the market table gives (the average
// of the last five days) and the minutes of a past day (past_minutes.h).
// The same for every run on the same day.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/market/past_minutes.h"
#include "sim/market/sim_bar.h"

namespace sim {

// One ex-rights record as the 0x1300 reply carries it: the ex-date, the
// cash dividend per 10 shares in thousandths, the bonus (or, with a rights
// price, rights) shares per 10 in thousandths, the rights price in
// ten-thousandths and the dividend flag.
struct ExRightsEvent {
  int32_t date = 0;
  int16_t dividend = 0;
  uint16_t shares = 0;
  int32_t rightsPrice = 0;
  int32_t flag = 0;
};

// The events every item had before a market day, oldest first: a bonus
// issue of 2 shares per 10 about a year and a half before and a cash
// dividend of 0.04 a share about eight months before, each on a Monday
// that opens a month (so week and month bars lie on one side of it).
std::vector<ExRightsEvent> DemoExRights(int32_t marketDate);

// The count trading days before the market day, oldest first.
std::vector<SimBar> PastDays(int32_t code, uint32_t preClose, int32_t marketDate, int count);
// The volume of the five trading days before the market day, and its
// average (rounded, as every derived figure is: RoundedQuotient).
uint64_t FiveDayVolume(int32_t code, uint32_t preClose, int32_t marketDate);
uint32_t ReferenceVolume(int32_t code, uint32_t preClose, int32_t marketDate);
constexpr int kReferenceDays = 5;
// a / b rounded to the nearest, a half up (b above 0).
constexpr uint64_t RoundedQuotient(uint64_t a, uint64_t b) { return a / b + (a % b * 2 >= b); }

}  // namespace sim

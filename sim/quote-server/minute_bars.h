// The minute bars of the K-line replies, one rule for today's and past
// days': a minute is dated by the minute of the day its deals were made in
// (09:30 holds 09:30:00 to 09:30:59), as the walk keeps today's, the
// time-share's points count them and the pushed quotes are stamped; a bar
// of 5, 15, 30 or 60 minutes is dated by its last minute and holds the
// minutes after the bar before it, a session's first bar also its first
// minute (the 09:35 bar 09:30 to 09:35, the 13:05 bar 13:00 to 13:05), as
// the program groups its own live bars. And an index's minutes made of
// its members'.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/market/market_indexes.h"
#include "sim/market/sim_bar.h"

namespace sim {

// The trading minutes of a day.
constexpr int kDayMinutes = 240;

// The bars of a period folded from a day's minutes (dated mmddhhmm), each
// dated by its end; date is the day (yyyymmdd).
std::vector<SimBar> FoldMinutes(const std::vector<SimBar>& minutes, uint32_t date, int period);
// The date word of the bar of a day (yyyymmdd) that ends with this many
// of its trading minutes (1 .. 240) after 09:30.
uint32_t BarDate(uint32_t date, int tradedMinutes);

// An index's minutes of a day from its members' (each the day's 240, in
// the order of the composition): the index is known at the minutes' ends,
// where its members' opens and closes are, so its high and low are the
// values it had there (not its members' highs and lows, which they reach
// at different moments); its volume and amount are its members' sums.
std::vector<SimBar> IndexMinutes(const IndexComposition& index, int32_t date,
                                 const std::vector<const std::vector<SimBar>*>& members);
// An index's day from its minutes: their open, high, low and close, and
// its members' days' volume and amount summed (members' day bars at the
// same position, one per member).
SimBar IndexDay(const std::vector<SimBar>& minutes, uint32_t date,
                const std::vector<const SimBar*>& memberDays);

}  // namespace sim

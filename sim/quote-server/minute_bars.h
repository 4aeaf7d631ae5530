// The minute bars of the K-line replies, one rule for today's and past
// days': a minute is dated by the minute of the day its deals were made in
// (09:30 holds 09:30:00 to 09:30:59), as the walk keeps today's, the
// time-share's points count them and the pushed quotes are stamped; a bar
// of 5, 15, 30 or 60 minutes is dated by its last minute and holds the
// minutes after the bar before it, a session's first bar also its first
// minute (the 09:35 bar 09:30 to 09:35, the 13:05 bar 13:00 to 13:05), as
// the program groups its own live bars. And an index's minutes made of
// its members', in units of itself.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/market/market_indexes.h"
#include "sim/market/sim_bar.h"

namespace sim {

// The bars of a period folded from a day's minutes (dated mmddhhmm), each
// dated by its end; date is the day (yyyymmdd). A minute that stands (no
// volume, every price the close before it) adds nothing to its bar: a bar
// opens at its first minute that dealt or moved and holds their prices
// only, and a bar without any stands at the price before it.
std::vector<SimBar> FoldMinutes(const std::vector<SimBar>& minutes, uint32_t date, int period);
// The date word of the bar of a day (yyyymmdd) that ends with this many
// of its trading minutes (1 .. 240) after 09:30.
uint32_t BarDate(uint32_t date, int tradedMinutes);

// An index's minutes of a day from its members' (each the day's 240, in
// the order of the composition) and their day bars (one per member): the
// index is known at the minutes' ends, where its members' opens and closes
// are, so its high and low are the values it had there (not its members'
// highs and lows, which they reach at different moments); it deals units
// of itself: the units its members' money of the day made (IndexPastDayOf)
// shared over its minutes (IndexMinuteUnits), each minute's units at its
// close, so every bar's average price is a value the index had. code is
// the index's own.
std::vector<SimBar> IndexMinutes(int32_t code, const IndexComposition& index, int32_t date,
                                 const std::vector<const std::vector<SimBar>*>& members,
                                 const std::vector<const SimBar*>& memberDays);
// An index's day from its minutes: their open, high, low and close, their
// units and what they cost summed.
SimBar IndexDay(const std::vector<SimBar>& minutes, uint32_t date);

}  // namespace sim

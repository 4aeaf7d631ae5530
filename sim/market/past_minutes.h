// The minutes of a past day of the demo market's history, each one a
// market could have had: a minute without deals stands at the price before
// it, a minute shows no more prices than it dealt pieces and is worth what
// its pieces at its own prices make (its average inside its low and high),
// and the day's high and low are reached in the few minutes where its path
// turns there. The same minutes for every run.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/market/sim_bar.h"

namespace sim {

// The 240 minutes of a past day, each dated (mmddhhmm) by the minute its
// deals were made in, as today's are: 09:30 .. 11:29, 13:00 .. 14:59. The
// first opens at the day's open, the last closes at its close; together
// they reach its high and low and add up to its volume and amount.
std::vector<SimBar> PastMinutes(int32_t code, const SimBar& day);

}  // namespace sim

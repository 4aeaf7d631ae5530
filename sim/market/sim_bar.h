// One bar of the simulated market's K-lines: a day's, or a minute's or a
// stretch of minutes', as the K-line reply carries it.
#pragma once
#include <cstdint>

namespace sim {

struct SimBar {
  uint32_t date = 0;                                // yyyymmdd, or mmddhhmm for minute bars
  uint32_t open = 0, high = 0, low = 0, close = 0;  // thousandths
  uint32_t volume = 0;
  int32_t amount = 0;  // hundredths
};

}  // namespace sim

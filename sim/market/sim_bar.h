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

// A minute bar's date word (mmddhhmm): the month and day of a day
// (yyyymmdd, or mmdd), the hour and minute of a minute of the day.
constexpr uint32_t MinuteBarDate(uint32_t day, int minuteOfDay) {
  return day % 10000 * 10000 + uint32_t(minuteOfDay / 60 * 100 + minuteOfDay % 60);
}

}  // namespace sim

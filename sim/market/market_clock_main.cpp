// market_clock: the market day and clock the simulators of one run share.
//   market_clock [--date YYYYMMDD] [--zone SECONDS]
// Prints one line: the market day, the zone (seconds east of UTC in which
// the wall clock reads the market's date and time) and the TZ text under
// which a program's local time is the market's. The run command reads it
// once and gives the day and zone to every simulator, so all of them keep
// the same clock however far apart they start.
#include <cstdio>
#include <string>

#include "sim/market/market_clock.h"

int main(int argc, char** argv) {
  sim::ClockOptions options;
  for (int i = 1; i < argc; i += 2) {
    bool taken = false;
    std::string error;
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!options.Take(argv[i], value, &taken, &error)) {
      std::fprintf(stderr, "market_clock: %s\n", error.c_str());
      return 2;
    }
    if (!taken) {
      std::fprintf(stderr, "usage: market_clock [--date YYYYMMDD] [--zone SECONDS]\n");
      return 2;
    }
  }
  const sim::MarketClock clock = options.Clock();
  std::printf("%d %lld %s\n", int(clock.Date()), static_cast<long long>(clock.Zone()),
              sim::PosixZone(clock.Zone()).c_str());
  return 0;
}

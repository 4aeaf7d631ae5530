// market_clock: the market day and clock the simulators of one run share.
//   market_clock [--date YYYYMMDD]
// Prints one line: the market day, then the seconds to add to the
// machine's clock so that its UTC date and time are the market's. The run
// command reads it once and starts every simulator and the program with
// their clocks moved by those seconds (libfaketime) in UTC, so all of them
// keep the market's day and time however far apart they start. A day the
// calendar does not serve (market_clock.h), given or the machine's, is
// refused with status 2, as a closed day given is.
#include <cstdio>
#include <string>

#include "sim/market/market_clock.h"
#include "sim/serve/usage.h"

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
    if (!taken) return sim::Usage("market_clock", {"[--date YYYYMMDD]"});
  }
  const sim::MarketClock clock = options.Clock();
  // The machine's own day is held to the calendar as a day given is.
  if (const std::string unserved = sim::UnservedDayReason(clock.Date()); !unserved.empty()) {
    std::fprintf(stderr, "market_clock: the machine's market day %d is %s; give --date\n",
                 int(clock.Date()), unserved.c_str());
    return 2;
  }
  std::printf("%d %lld\n", int(clock.Date()), static_cast<long long>(clock.Zone()));
  return 0;
}

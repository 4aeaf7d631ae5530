// The one market day and clock of the simulators. A clock is a market date
// and a zone: the market's date and time are those of UTC plus the zone's
// seconds, read from the wall clock (or from the clock a test sets). Two
// simulators given the same date and zone keep the same market time, in
// one process or in two. By default a simulator program takes the
// machine's day (the last weekday at a weekend) and follows the machine's
// local time while it lies in a session; outside the sessions the market
// runs at 10 o'clock with the machine's minutes, so the demo trades at
// any hour. The run command starts the simulators and the program with
// their clocks shifted by the zone (libfaketime) in UTC, so the machine's
// date and time each of them reads are the market's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace sim {

// Where the demo market's clock stands when nothing else is said: its day
// at 11:00, an hour and a half of trading behind it.
constexpr int64_t kDemoStartSecond = 11 * 3600;

class MarketClock {
 public:
  using Now = std::function<int64_t()>;  // seconds since the epoch
  static int64_t SystemNow();

  // The demo market's day at kDemoStartSecond, running on from now.
  MarketClock();
  // A day, at this second of it now, running on with the given clock.
  MarketClock(int32_t date, int64_t secondOfDay, Now now = SystemNow);
  // A day whose time is UTC + zone seconds.
  static MarketClock InZone(int32_t date, int64_t zone, Now now = SystemNow);
  // A clock that stands at this moment of a day, whatever the wall clock
  // says (tests, and runs whose market time the caller moves on).
  static MarketClock Standing(int32_t date, int64_t secondOfDay);
  // The machine's market day (MachineMarketDate) at this second now,
  // running on: for clients whose dates come from the machine's clock.
  static MarketClock OnMachineDay(int64_t secondOfDay = kDemoStartSecond, Now now = SystemNow);

  int32_t Date() const { return date_; }
  // Seconds since the market day's midnight (past 86400 after it).
  int64_t Second() const;
  // UTC + Zone() is the market's date and time.
  int64_t Zone() const { return zone_; }

 private:
  int32_t date_;
  int64_t zone_;
  Now now_;
};

// The machine's local offset from UTC at a moment, in seconds east.
int64_t LocalOffset(int64_t now);
// The market day of a machine date: itself, or the weekday before.
int32_t DefaultMarketDate(int32_t localDate);
// The market day of the machine's local date at a moment.
int32_t MachineMarketDate(int64_t now);
// The zone of a market day by the machine's clock (local time now + its
// offset): the local time of day while it lies in a session, else 10:MM:SS
// with the local minutes and seconds.
int64_t DefaultMarketZone(int32_t date, int64_t now, int64_t localOffset);
// A zone of the same time of day no more than a day from UTC (the most a
// TZ variable holds), the market's date too when that is within reach.
// For a program run inside a test process, whose clock cannot be shifted.
int64_t ProgramZone(int64_t zone);
// The TZ text of a zone no more than a day from UTC: "MKT-08:00:00" is
// eight hours east.
std::string PosixZone(int64_t zone);

// Why the market cannot open on a day the calendar cannot serve, empty when
// it can: a day past the years of the holiday table (its closed days are
// not known), or one whose history (kHistoryDays trading days before it)
// reaches before them. Says the first or last day served.
std::string UnservedDayReason(int32_t date);
// The first and the last market day the calendar serves.
int32_t FirstServedDate();
int32_t LastServedDate();

// The clock option of a simulator program: --date YYYYMMDD (the machine's
// market day when absent). The time is the machine's (as DefaultMarketZone
// takes it): a run shifts the machine's clock to the market's for every
// simulator alike.
struct ClockOptions {
  int32_t date = 0;
  // Takes an option and its value; false with a message when the value is
  // no date of eight digits, a day the calendar does not serve or a closed
  // day. Options of other names are
  // not taken (taken false).
  bool Take(const std::string& name, const char* value, bool* taken, std::string* error);
  MarketClock Clock(MarketClock::Now now = MarketClock::SystemNow) const;
};

}  // namespace sim

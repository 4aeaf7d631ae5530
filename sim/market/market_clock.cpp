// The simulators' market day and clock (market_clock.h).
#include "sim/market/market_clock.h"

#include <cstdio>
#include <ctime>

#include "sim/market/demo_market.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"

namespace sim {

namespace {

// Outside the sessions the market runs in the morning session's middle.
constexpr int64_t kOffHoursMarketHour = 10;

// Rounds toward negative infinity: FloorDiv(-1, 86400) is -1, not 0. A moment before the epoch
// thus falls on the day before.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

int64_t MarketClock::SystemNow() { return static_cast<int64_t>(std::time(nullptr)); }

MarketClock::MarketClock() : MarketClock(kDemoTradeDate, kDemoStartSecond) {}

MarketClock::MarketClock(int32_t date, int64_t secondOfDay, Now now)
    : date_(date), zone_(0), now_(std::move(now)) {
  // The zone is set so that Second() reads secondOfDay right now, plus the seconds elapsed since
  // construction.
  zone_ = DaysOfDate(date_) * kSecondsPerDay + secondOfDay - now_();
}

MarketClock MarketClock::InZone(int32_t date, int64_t zone, Now now) {
  // The clock is built at second 0 only to fix the date and clock; the given zone then replaces
  // the computed one.
  MarketClock clock(date, 0, std::move(now));
  clock.zone_ = zone;
  return clock;
}

MarketClock MarketClock::Standing(int32_t date, int64_t secondOfDay) {
  // A now of 0 never moves, so Second() always returns secondOfDay.
  return MarketClock(date, secondOfDay, [] { return int64_t{0}; });
}

MarketClock MarketClock::OnMachineDay(int64_t secondOfDay, Now now) {
  const int32_t date = MachineMarketDate(now());
  return MarketClock(date, secondOfDay, std::move(now));
}

// The value is not wrapped: past midnight it exceeds 86400 while Date() keeps the same day.
int64_t MarketClock::Second() const { return now_() + zone_ - DaysOfDate(date_) * kSecondsPerDay; }

int64_t LocalOffset(int64_t now) {
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is seconds east of UTC at that moment, so it follows daylight saving where the
  // machine's zone has it.
  return local.tm_gmtoff;
}

int32_t DefaultMarketDate(int32_t localDate) { return TradingDayOnOrBefore(localDate); }

int32_t MachineMarketDate(int64_t now) {
  // The local date is the floor of (UTC seconds + offset) / 86400, moved back to a trading day.
  return DefaultMarketDate(DateOfDays(FloorDiv(now + LocalOffset(now), kSecondsPerDay)));
}

int64_t DefaultMarketZone(int32_t date, int64_t now, int64_t localOffset) {
  const int64_t local = now + localOffset;
  const int64_t localSecond = local - FloorDiv(local, kSecondsPerDay) * kSecondsPerDay;
  const int64_t marketSecond =
      InSession(localSecond) ? localSecond : kOffHoursMarketHour * 3600 + localSecond % 3600;
  return DaysOfDate(date) * kSecondsPerDay + marketSecond - now;
}

int64_t ProgramZone(int64_t zone) {
  // Whole days are subtracted, so the time of day is kept: 200000 gives 27200, a value in (0,
  // 86400].
  if (zone > kSecondsPerDay) return zone - FloorDiv(zone - 1, kSecondsPerDay) * kSecondsPerDay;
  if (zone < -kSecondsPerDay)
    return zone - FloorDiv(zone + kSecondsPerDay, kSecondsPerDay) * kSecondsPerDay;
  return zone;
}

std::string PosixZone(int64_t zone) {
  // TZ counts hours west of UTC: the sign is the other way round.
  const int64_t west = -ProgramZone(zone);
  // A zone of 28800, eight hours east, gives west -28800 and the text "MKT-08:00:00".
  const int64_t size = west < 0 ? -west : west;
  char text[32];
  std::snprintf(text, sizeof text, "MKT%c%02d:%02d:%02d", west < 0 ? '-' : '+', int(size / 3600),
                int(size / 60 % 60), int(size % 60));
  return text;
}

int32_t FirstServedDate() {
  const int32_t first = HolidayTableFirstDate();
  if (first == 0) return 0;
  // January 1 of the first year may be closed. The first trading day from it, moved kHistoryDays
  // trading days on, keeps a served day's history inside known years.
  const int32_t firstTrading = IsTradingDay(first) ? first : NextTradingDay(first);
  return ShiftTradingDays(firstTrading, kHistoryDays);
}

int32_t LastServedDate() {
  const int32_t last = HolidayTableLastDate();
  return last == 0 ? 0 : TradingDayOnOrBefore(last);
}

std::string UnservedDayReason(int32_t date) {
  const std::string table = "the exchange's holiday table (" + HolidayTablePath() + ")";
  if (HolidayTableFirstDate() == 0) return "outside " + table + ", which holds no closed day";
  const std::string years = std::to_string(HolidayTableFirstDate() / 10000) + "-" +
                            std::to_string(HolidayTableLastDate() / 10000);
  // An empty table is caught above, so both bounds here come from a non-empty table.
  if (date > LastServedDate())
    return "past " + table + ", which holds the years " + years +
           ": the market's closed days after them are not known; the last day served is " +
           std::to_string(LastServedDate());
  if (date < FirstServedDate())
    return "too early for " + table + ", which holds the years " + years +
           ": the market's history of " + std::to_string(kHistoryDays) +
           " trading days before it would reach days whose closures are not known; the first "
           "day served is " +
           std::to_string(FirstServedDate());
  return "";
}

bool ClockOptions::Take(const std::string& name, const char* value, bool* taken,
                        std::string* error) {
  *taken = name == "--date";
  if (!*taken) return true;
  if (!value) {
    *error = name + " needs a value";
    return false;
  }
  // Eight digits and nothing else: no sign, no blanks, nothing to clamp.
  const std::string text = value;
  // A length other than eight starts at -1, which ends the loop, and any non-digit sets -1.
  int32_t number = text.size() == 8 ? 0 : -1;
  for (size_t i = 0; i < text.size() && number >= 0; ++i)
    number = text[i] >= '0' && text[i] <= '9' ? number * 10 + (text[i] - '0') : -1;
  if (number < 0 || !IsValidDate(number)) {
    *error = "--date takes a day as YYYYMMDD, not \"" + text + "\"";
    return false;
  }
  if (const std::string unserved = UnservedDayReason(number); !unserved.empty()) {
    *error = "--date " + text + " is " + unserved;
    return false;
  }
  if (!IsTradingDay(number)) {
    // Only served days reach here, so an empty reason means a weekend rather than an unknown
    // closure.
    const std::string reason = ClosedReason(number);
    *error = "--date " + text + " is " +
             (reason.empty() ? "a Saturday or Sunday" : "a holiday (" + reason + ")") +
             ": the market is closed; the next trading day is " +
             std::to_string(NextTradingDay(number));
    return false;
  }
  // date changes only when every check has passed; a refused value leaves the earlier one.
  date = number;
  return true;
}

MarketClock ClockOptions::Clock(MarketClock::Now now) const {
  // now is read once, so the default day and the zone come from the same moment and offset.
  const int64_t at = now();
  const int64_t offset = LocalOffset(at);
  const int32_t day =
      date != 0 ? date : DefaultMarketDate(DateOfDays(FloorDiv(at + offset, kSecondsPerDay)));
  return MarketClock::InZone(day, DefaultMarketZone(day, at, offset), std::move(now));
}

}  // namespace sim

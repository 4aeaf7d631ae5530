// Dates, trading days and sessions of the simulated market (market_calendar.h).
#include "sim/market/market_calendar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sim {

namespace {

// The morning session's length in minutes (120). MinuteIndexOf and MinuteElapsed add it to reach
// the afternoon points.
constexpr int kMorningMinutes = kMorningClose - kMorningOpen;

// Sunday 0 ... Saturday 6.
int WeekdayOfDays(int64_t days) {
  // Day 0 gives 4, a Thursday. In C++ the % of a negative count is negative, so 7 is added back:
  // day -5 gives -1, then 6, a Saturday.
  const int64_t w = (days + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<int>(w < 0 ? w + 7 : w);
}

bool IsWeekday(int64_t days) {
  const int w = WeekdayOfDays(days);
  return w != 0 && w != 6;
}

// A file that cannot be opened, or a table that fails to parse, ends the process with status 2. A
// caller of Holidays never sees a failed load as an empty table.
std::vector<ClosedDay> LoadHolidays() {
  const std::string path = HolidayTablePath();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  std::vector<ClosedDay> days;
  std::string error;
  // Copying rdbuf into text leaves in's flags alone, so this tests only whether the file opened.
  if (!in) error = "cannot be read";
  if (!error.empty() || !ParseHolidayTable(text.str(), &days, &error)) {
    std::fprintf(stderr, "the exchange holiday table %s: %s; refused\n", path.c_str(),
                 error.c_str());
    std::exit(2);
  }
  return days;
}

// Read once, before the first date is asked about, and never changed.
const std::vector<ClosedDay>& Holidays() {
  // A function-local static is initialized once, on the first call. C++ guarantees that single
  // initialization even when the first calls come concurrently.
  static const std::vector<ClosedDay> days = LoadHolidays();
  return days;
}

const ClosedDay* HolidayOn(int32_t date) {
  const std::vector<ClosedDay>& days = Holidays();
  // The binary search depends on the strictly increasing date order that ParseHolidayTable
  // enforces.
  auto it = std::lower_bound(days.begin(), days.end(), date,
                             [](const ClosedDay& d, int32_t v) { return d.date < v; });
  return it != days.end() && it->date == date ? &*it : nullptr;
}

bool TradesByTable(int64_t days) { return IsWeekday(days) && !HolidayOn(DateOfDays(days)); }

// Every day of the dates the calendar knows, marked once: the histories
// walk back years a day at a time for every good, and a date's conversion
// and a search of the holidays per step made the calendar the simulators'
// dearest part.
struct TradingDayMarks {
  int64_t first = 0;
  std::vector<uint8_t> trades;
  // The marks cover 1970-01-01 through 2999-12-31, the range IsValidDate accepts, at one byte per
  // day. Weekends start at 0 and holidays are cleared after.
  TradingDayMarks() {
    first = DaysOfDate(19700101);
    const int64_t last = DaysOfDate(29991231);
    trades.reserve(size_t(last - first + 1));
    for (int64_t days = first; days <= last; ++days) trades.push_back(IsWeekday(days));
    for (const ClosedDay& closed : Holidays()) {
      const int64_t at = DaysOfDate(closed.date) - first;
      if (at >= 0 && at < int64_t(trades.size())) trades[size_t(at)] = 0;
    }
  }
};

bool Trades(int64_t days) {
  static const TradingDayMarks marks;
  const int64_t at = days - marks.first;
  // Days outside the marked span fall back to the slower weekday test and holiday search.
  if (at < 0 || at >= int64_t(marks.trades.size())) return TradesByTable(days);
  return marks.trades[size_t(at)] != 0;
}

}  // namespace

std::string HolidayTablePath() {
  const char* given = std::getenv("ZEB_SIM_HOLIDAYS");
  return given && *given ? given : ZEB_SIM_HOLIDAYS_FILE;
}

bool ParseHolidayTable(const std::string& text, std::vector<ClosedDay>* days, std::string* error) {
  days->clear();
  std::istringstream in(text);
  std::string line;
  // number counts every line, blank and comment lines too, so an error names the line as the file
  // numbers it.
  for (int number = 1; std::getline(in, line); ++number) {
    // A trailing CR is stripped so files with CRLF endings parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // When no blank follows the date, find_first_of gives npos and substr clamps, so the field
    // runs to the line's end.
    const std::string field = line.substr(start, line.find_first_of(" \t", start) - start);
    const bool digits =
        field.size() == 8 && field.find_first_not_of("0123456789") == std::string::npos;
    // Anything but exactly eight digits becomes 0, which IsValidDate rejects. Eight digits always
    // fit an int32.
    const int32_t date = digits ? std::atoi(field.c_str()) : 0;
    std::string fault;
    if (!IsValidDate(date)) fault = "\"" + field + "\" is no date YYYYMMDD";
    else if (!IsWeekday(DaysOfDate(date))) fault = field + " is a Saturday or Sunday";
    else if (!days->empty() && days->back().date >= date)
      fault = field + " is not after the date before it";
    if (!fault.empty()) {
      *error = "line " + std::to_string(number) + ": " + fault;
      days->clear();
      return false;
    }
    // The reason is the rest of the line after the blanks that follow the date. A line holding
    // only a date gets an empty reason.
    const size_t reason = line.find_first_not_of(" \t", start + field.size());
    days->push_back({date, reason == std::string::npos ? "" : line.substr(reason)});
  }
  return true;
}

std::string ClosedReason(int32_t date) {
  const ClosedDay* day = HolidayOn(date);
  return day ? day->reason : std::string();
}

int32_t HolidayTableFirstDate() {
  const std::vector<ClosedDay>& days = Holidays();
  // This widens to the whole first year: a first closed day of 20150218 gives 20150101.
  return days.empty() ? 0 : days.front().date / 10000 * 10000 + 101;
}

int32_t HolidayTableLastDate() {
  const std::vector<ClosedDay>& days = Holidays();
  // Likewise, a last closed day of 20251001 gives 20251231.
  return days.empty() ? 0 : days.back().date / 10000 * 10000 + 1231;
}

int64_t DaysOfDate(int32_t date) {
  // Years are counted from March, so a leap day ends its year. For example, 19700101 becomes year
  // 1969, era 4, yoe 369, doy 306 and doe 135080. Then 4*146097 + 135080 = 719468, and subtracting
  // 719468 gives day 0.
  int64_t y = date / 10000;
  const int64_t m = date / 100 % 100;
  const int64_t d = date % 100;
  y -= m <= 2;
  // Subtracting 399 before dividing floors the era for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int32_t DateOfDays(int64_t days) {
  const int64_t z = days + 719468;
  // As in DaysOfDate, subtracting first makes the division floor for negative counts.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

bool IsValidDate(int32_t date) {
  // The round trip rejects impossible days: 20230230 converts to the day of 20230302 and comes
  // back different.
  return date >= 19700101 && date <= 29991231 && DateOfDays(DaysOfDate(date)) == date;
}

bool IsTradingDay(int32_t date) { return Trades(DaysOfDate(date)); }

int32_t NextTradingDay(int32_t date) {
  // Counting starts a day later, so a trading day yields the one after it, never itself.
  int64_t days = DaysOfDate(date) + 1;
  while (!Trades(days)) ++days;
  return DateOfDays(days);
}

int32_t TradingDayOnOrBefore(int32_t date) {
  int64_t days = DaysOfDate(date);
  while (!Trades(days)) --days;
  return DateOfDays(days);
}

int32_t ShiftTradingDays(int32_t date, int n) {
  // The date is snapped back first. A Saturday with n=1 starts from Friday and gives Monday, and
  // n=0 gives the trading day on or before it.
  int64_t days = DaysOfDate(TradingDayOnOrBefore(date));
  const int step = n < 0 ? -1 : 1;
  for (int left = n < 0 ? -n : n; left > 0;) {
    days += step;
    // Only trading days count against n; closed days are stepped over.
    if (Trades(days)) --left;
  }
  return DateOfDays(days);
}

std::string DateText(int32_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000 % 10000, date / 100 % 100,
                date % 100);
  return text;
}

int32_t DateOfText(const std::string& s) {
  // Any fault in length, dash position or digit yields 0, and so does an impossible date.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return 0;
  int32_t date = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (s[i] < '0' || s[i] > '9') return 0;
    date = date * 10 + (s[i] - '0');
  }
  return IsValidDate(date) ? date : 0;
}

std::string TimeText(int64_t secondOfDay) {
  // Wraps into one day, negatives included: -1 gives 23:59:59 and 86400 gives 00:00:00.
  const int64_t s = ((secondOfDay % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
  return text;
}

bool InSession(int64_t secondOfDay) {
  // Whole minutes decide: 11:29:59 is minute 689, inside the session, while 11:30:00 is 690,
  // outside it.
  const int64_t minute = secondOfDay / 60;
  return (minute >= kMorningOpen && minute < kMorningClose) ||
         (minute >= kAfternoonOpen && minute < kAfternoonClose);
}

int MinuteIndexOf(int minuteOfDay) {
  if (minuteOfDay <= kMorningOpen) return 0;
  // The lunch break clamps to the morning close, so every minute from 11:30 to 12:59 is index 120.
  if (minuteOfDay < kAfternoonOpen) return std::min(minuteOfDay, kMorningClose) - kMorningOpen;
  // The +1 leaves 120 to the break, so 13:00 is 121 and 15:00 is 121 + 120 = 241.
  return kMorningMinutes + 1 + std::min(minuteOfDay, kAfternoonClose) - kAfternoonOpen;
}

uint16_t MinuteElapsed(int index) {
  // Afternoon indexes add the 210 minutes from 09:30 to 13:00, less the 121 morning points. So 121
  // gives 210 and 241 gives 330.
  return static_cast<uint16_t>(index <= kMorningMinutes
                                   ? index
                                   : index + (kAfternoonOpen - kMorningOpen) - kMorningMinutes - 1);
}

uint16_t MinuteOfDay(int index) {
  return static_cast<uint16_t>(kMorningOpen + MinuteElapsed(index));
}

}  // namespace sim

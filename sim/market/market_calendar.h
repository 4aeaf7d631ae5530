// The simulated market's calendar: dates as yyyymmdd numbers, the trading
// days (Monday to Friday but the exchange's holidays, from the table
// shipped beside the simulators, exchange_holidays.txt), stepping by
// trading days, the date texts of the trade protocol ("YYYY-MM-DD"), and
// the day's two sessions, 09:30-11:30 and 13:00-15:00, with the 242-point
// minute index the program's store counts them by. Every simulator reads
// dates and times through these, so they all keep one calendar.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Minutes of the day where the sessions begin and end.
constexpr int kMorningOpen = 570, kMorningClose = 690;
constexpr int kAfternoonOpen = 780, kAfternoonClose = 900;
constexpr int64_t kSecondsPerDay = 86400;
// The last point of the 242-point day (15:00).
constexpr int kLastMinuteIndex = 241;
// The trading minutes of a day (240), of both sessions.
constexpr int kDayMinutes = (kMorningClose - kMorningOpen) + (kAfternoonClose - kAfternoonOpen);

// Days since 1970-01-01 of a date (the proleptic Gregorian calendar).
int64_t DaysOfDate(int32_t date);
int32_t DateOfDays(int64_t days);
// A real day of the years 1970-2999.
bool IsValidDate(int32_t date);
bool IsTradingDay(int32_t date);
// The first trading day after a date.
int32_t NextTradingDay(int32_t date);

// A weekday the exchange is closed, and why.
struct ClosedDay {
  int32_t date = 0;
  std::string reason;
};
// Reads a holiday table: one "YYYYMMDD reason" a line, in increasing date
// order, blank lines and '#' comments skipped. False with the line and its
// fault named when a line holds no valid date, a Saturday or Sunday, or a
// date out of order or twice.
bool ParseHolidayTable(const std::string& text, std::vector<ClosedDay>* days, std::string* error);
// The table the calendar reads on first use: $ZEB_SIM_HOLIDAYS when set,
// else the shipped file. A table that cannot be read or parsed stops the
// simulator at once with a message naming the file and the fault: a market
// on a wrong calendar would serve bars on closed days.
std::string HolidayTablePath();
// Why the exchange is closed on a weekday; empty on a trading day or a
// weekend.
std::string ClosedReason(int32_t date);
// The first and the last day of the years the holiday table holds (the
// years of its first and last closed days): outside them the exchange's
// closed days are not known.
int32_t HolidayTableFirstDate();
int32_t HolidayTableLastDate();
// The date itself when it is a trading day, else the trading day before it.
int32_t TradingDayOnOrBefore(int32_t date);
// n trading days after a date (before it when n is negative); a date that
// is no trading day counts from the trading day before it.
int32_t ShiftTradingDays(int32_t date, int n);
// "YYYY-MM-DD", and back (0 for a text that is no valid date).
std::string DateText(int32_t date);
int32_t DateOfText(const std::string& text);
// "HH:MM:SS" of seconds of the day.
std::string TimeText(int64_t secondOfDay);

// Whether a second of the day lies inside a session (a session's first
// second does, its end does not).
bool InSession(int64_t secondOfDay);
// A minute of the day's place in the 242-point day: 09:30 is 0, 11:30 and
// the break 120, 13:00 121, 15:00 and later 241; before the open 0.
int MinuteIndexOf(int minuteOfDay);
// A point's minute of the day, and its minutes after 09:30 with the break
// counted (13:00 is 210), the way deal lists carry it.
uint16_t MinuteOfDay(int index);
uint16_t MinuteElapsed(int index);

}  // namespace sim

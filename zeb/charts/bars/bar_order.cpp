// Keys that order bars across the year's end (bar_order.h).
#include "zeb/charts/bars/bar_order.h"

#include <algorithm>

namespace {

constexpr uint32_t kDateBits = 0x0FFFFFFF;
constexpr int32_t kFirstDay = 19000101;
constexpr BarKey kYear = 100000000;  // one year of mmddhhmm keys
int32_t Masked(int32_t date) {
  return static_cast<int32_t>(static_cast<uint32_t>(date) & kDateBits);
}
int32_t MonthDay(int32_t date) { return Masked(date) / 10000; }

// The year of a series' newest minute bar.
int32_t NewestYear(int32_t date, int32_t tradeDate) {
  if (tradeDate < kFirstDay || !IsMinuteDate(date)) return 0;
  // A night session's minutes after midnight count on the trade date's day.
  const int32_t year = tradeDate / 10000;
  return MonthDay(date) > tradeDate % 10000 + 1 ? year - 1 : year;
}

// How long a start of run the sequence ends with (the prefix function
// over the run, then the sequence through it): linear, however many
// values repeat.
size_t EndsWithStartOf(const std::vector<int32_t>& run, const std::vector<int32_t>& sequence) {
  const size_t m = run.size();
  if (m == 0) return 0;
  std::vector<size_t> fallback(m, 0);
  for (size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && run[i] != run[k]) k = fallback[k - 1];
    if (run[i] == run[k]) ++k;
    fallback[i] = k;
  }
  size_t matched = 0;
  for (const int32_t value : sequence) {
    if (matched == m) matched = fallback[m - 1];
    while (matched > 0 && value != run[matched]) matched = fallback[matched - 1];
    if (value == run[matched]) ++matched;
  }
  return matched;
}

}  // namespace

bool IsMinuteDate(int32_t date) { return Masked(date) < kFirstDay; }

BarKey BarKeyOf(int32_t date, int32_t year) {
  return IsMinuteDate(date) ? BarKey{year} * kYear + Masked(date) : Masked(date);
}

int32_t YearOfBarKey(BarKey key) {
  // Floors: the years before a series' newest may lie below 0.
  return static_cast<int32_t>(key >= 0 ? key / kYear : -((-key + kYear - 1) / kYear));
}

int32_t DateOfBarKey(BarKey key) { return static_cast<int32_t>(key - YearOfBarKey(key) * kYear); }

std::vector<BarKey> BarKeysOf(const std::vector<int32_t>& dates, int32_t tradeDate) {
  std::vector<BarKey> keys(dates.size());
  if (dates.empty()) return keys;
  int32_t year = NewestYear(dates.back(), tradeDate);
  for (size_t i = dates.size(); i-- > 0;) {
    // Going back, a month and day later than the next bar's lie a year before.
    if (i + 1 < dates.size() && IsMinuteDate(dates[i]) && IsMinuteDate(dates[i + 1]) &&
        MonthDay(dates[i]) > MonthDay(dates[i + 1]))
      --year;
    keys[i] = BarKeyOf(dates[i], year);
  }
  return keys;
}

std::vector<BarKey> BarKeysOf(const SHistoryUnit* bars, int count, int32_t tradeDate) {
  std::vector<int32_t> dates;
  if (bars && count > 0) {
    dates.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) dates.push_back(bars[i].nDate);
  }
  return BarKeysOf(dates, tradeDate);
}

BarKey NextBarKey(BarKey previous, int32_t date) {
  const int32_t before = DateOfBarKey(previous);
  int32_t year = YearOfBarKey(previous);
  if (IsMinuteDate(before) && MonthDay(date) < MonthDay(before)) ++year;
  return BarKeyOf(date, year);
}

size_t RepeatedFirstHeld(const std::vector<int32_t>& dates, const std::vector<BarKey>& held,
                         size_t most) {
  const size_t n = dates.size();
  std::vector<int32_t> words(n), first(std::min(held.size(), std::max(n, most)));
  std::transform(dates.begin(), dates.end(), words.begin(), Masked);
  for (size_t i = 0; i < first.size(); ++i) first[i] = Masked(DateOfBarKey(held[i]));
  // A reply wholly among the first held bars: a server that gained more
  // bars since than it was asked for, no more than it can have gained.
  for (size_t k = std::min(most, first.size()); k > n && n > 0; --k)
    if (std::equal(words.begin(), words.end(), first.begin() + (k - n))) return k;
  // Else the reply runs on into the held bars from the first: it ends with
  // a start of them, however long (the longest).
  first.resize(std::min(n, first.size()));
  return EndsWithStartOf(first, words);
}

std::vector<BarKey> OlderBarKeys(const std::vector<int32_t>& dates, const std::vector<BarKey>& held,
                                 size_t most) {
  // The reply's own order, its newest bar in year 0.
  std::vector<BarKey> keys = BarKeysOf(dates, 0);
  if (keys.empty() || held.empty() || !IsMinuteDate(dates.back())) return keys;
  const BarKey newest = Masked(dates.back());
  // Asked for the bars before the first held one, a server repeats no
  // bar but those it gained since: the reply's newest bars then are the
  // first held ones. Otherwise its newest bar lies just before the first
  // held bar, in that bar's year or the one before.
  const size_t repeated = RepeatedFirstHeld(dates, held, most);
  BarKey at = held[repeated > 0 ? repeated - 1 : 0];
  if (repeated == 0) {
    at = BarKey{YearOfBarKey(held.front())} * kYear + newest;
    if (at >= held.front()) at -= kYear;
  }
  for (size_t i = 0; i < keys.size(); ++i)
    if (IsMinuteDate(dates[i])) keys[i] += at - newest;
  return keys;
}

int FirstBarFrom(const std::vector<BarKey>& keys, BarKey key) {
  return static_cast<int>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
}

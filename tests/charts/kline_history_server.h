// A quote server's history of one item for the chart tests, kept by full
// date and time: every bar of one period over the weekdays (1 January
// closed) between two days, with the date word each bar travels with, and
// what it traded: each bar its own volume, or on the days a rule picks no
// deal at all (a quiet collectible's normal day) or one volume and amount
// that recur a year on. It
// answers the chart's history requests as the server does (the bars that
// end the given count back from its newest, as many as asked, fewer where
// its history ends), and can answer as a server that gained bars since
// (repeating some at the newest end of the reply). The tests check what the
// chart holds against these bars, not against the chart's own keys; a
// fixture opens a chart on them.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kline_cursor_witness.h"
#include "kline_test_support.h"
#include "platform/le_bytes.h"
#include "sim/market/market_table_builder.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/charts/pictures/chart_types.h"

namespace charts_test {

struct ServedBar {
  int64_t full;   // yyyymmddhhmm of the bar's end on minute bars, yyyymmdd else
  uint32_t word;  // as it travels: mmddhhmm on minute bars, yyyymmdd else
  int32_t day;    // yyyymmdd
};

inline bool IsTradingDay(std::chrono::sys_days d) {
  using namespace std::chrono;
  const weekday wd{d};
  const year_month_day ymd{d};
  return wd != Saturday && wd != Sunday && !(ymd.month() == January && ymd.day() == day{1});
}

inline int32_t DayNumber(std::chrono::sys_days d) {
  const std::chrono::year_month_day ymd{d};
  return int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
}

// What a day's bars traded.
enum class DayDeals {
  kOwn,        // each bar its own volume
  kNone,       // no deal: volume 0, amount 0, the price standing
  kOneVolume,  // the same volume and amount on every such day
};

// What the days of a whole history traded: each bar its own volume; about
// two days in five without deals; none at all (a quiet collectible, for
// years on end); one volume and amount every day.
enum class HistoryDeals { kOwn, kSomeQuiet, kQuiet, kOneVolume };
inline std::function<DayDeals(int32_t)> DealsOf(HistoryDeals deals) {
  switch (deals) {
    case HistoryDeals::kSomeQuiet:
      return [](int32_t day) {
        const uint32_t hash = uint32_t(day) * 2654435761u;
        return (hash >> 16) % 5 < 2 ? DayDeals::kNone : DayDeals::kOwn;
      };
    case HistoryDeals::kQuiet: return [](int32_t) { return DayDeals::kNone; };
    case HistoryDeals::kOneVolume: return [](int32_t) { return DayDeals::kOneVolume; };
    case HistoryDeals::kOwn: break;
  }
  return [](int32_t) { return DayDeals::kOwn; };
}
inline const char* NameOf(HistoryDeals deals) {
  switch (deals) {
    case HistoryDeals::kSomeQuiet: return "some days without deals";
    case HistoryDeals::kQuiet: return "no deals";
    case HistoryDeals::kOneVolume: return "one volume";
    case HistoryDeals::kOwn: break;
  }
  return "each bar its own volume";
}

// The sessions the store's market table and the server's bars share.
constexpr int kMorningOpen = 570, kMorningClose = 690, kNoonOpen = 780, kNoonClose = 900;

class HistoryServer {
 public:
  // The bars of a period from the first day through the last.
  HistoryServer(int period, std::chrono::sys_days first, std::chrono::sys_days last)
      : period_(period) {
    using namespace std::chrono;
    for (sys_days d = first; d <= last; d += days{1}) {
      if (!IsTradingDay(d)) continue;
      const int32_t day = DayNumber(d);
      if (!IsMinutePeriod(period)) {
        // Week and month bars carry the day of their last trading day.
        if (!bars_.empty() && SameSpan(bars_.back().day, d)) bars_.pop_back();
        bars_.push_back(ServedBar{day, uint32_t(day), day});
        continue;
      }
      for (const auto& [open, close] :
           {std::pair{kMorningOpen, kMorningClose}, std::pair{kNoonOpen, kNoonClose}})
        for (int m = open + period; m <= close; m += period) {
          const int hhmm = m / 60 * 100 + m % 60;
          bars_.push_back(
              ServedBar{int64_t{day} * 10000 + hhmm, uint32_t(day % 10000 * 10000 + hhmm), day});
        }
    }
  }

  int Period() const { return period_; }
  // The most bars it gains on a chart that missed quotes: a trading day's
  // (its sessions' bars, and the one under way).
  int DayBars() const {
    if (!IsMinutePeriod(period_)) return 1;
    return (kMorningClose - kMorningOpen + kNoonClose - kNoonOpen) / period_ + 1;
  }
  int Count() const { return int(bars_.size()); }
  const ServedBar& Bar(int i) const { return bars_[size_t(i)]; }
  // The store's trade date: a day, week or month bar's newest bar is the
  // trade date's own (ticks move it); minute bars end on the trading day
  // before it (ticks open the trade date's bars).
  int32_t TradeDate() const {
    using namespace std::chrono;
    const int32_t last = bars_.back().day;
    if (!IsMinutePeriod(period_)) return last;
    sys_days d = year{last / 10000} / month(unsigned(last / 100 % 100)) / day(unsigned(last % 100));
    do d += days{1};
    while (!IsTradingDay(d));
    return DayNumber(d);
  }

  // What each day traded (every bar its own volume when no rule is set).
  void SetDeals(std::function<DayDeals(int32_t day)> deals) { deals_ = std::move(deals); }
  DayDeals DealsOf(int i) const { return deals_ ? deals_(Bar(i).day) : DayDeals::kOwn; }

  // The bar as it travels, its prices following its index.
  SHistoryRecord Record(int i) const {
    const uint32_t c = 10000 + 37 * uint32_t(i % 17) + 3 * uint32_t(i % 101);
    switch (DealsOf(i)) {
      case DayDeals::kNone: return Rec(Bar(i).word, c, c, c, c, 0, 0);
      case DayDeals::kOneVolume: return Rec(Bar(i).word, c - 40, c + 60, c - 80, c, 100, 1000000);
      case DayDeals::kOwn: break;
    }
    return Rec(Bar(i).word, c - 40, c + 60, c - 80, c, 1000 + uint32_t(i % 5000));
  }
  std::vector<SHistoryRecord> Records(int from, int to) const {
    std::vector<SHistoryRecord> out;
    for (int i = std::max(0, from); i < std::min(to, Count()); ++i) out.push_back(Record(i));
    return out;
  }
  // The bars [from, to) it answers a request for the wanted bars before
  // the chart's held ones with, counting back from its newest bar (first:
  // its bar the chart's first held one is), having gained bars on the
  // chart since and stopping cut bars short of the oldest asked (its
  // history begins there). It gains at most a trading day's bars on the
  // chart (the quotes the chart missed); more only where its reply still
  // reaches the bars before the held ones (the chart fell further behind).
  std::pair<int, int> OlderStretch(int first, int wanted, int gained, int cut) const {
    const auto stretch = [&](int gain) {
      const int to = std::clamp(first + gain, 0, Count());
      const int from = std::max(0, to - wanted);
      return std::pair{std::min(to, from + cut), to};
    };
    const std::pair<int, int> reply = stretch(gained);
    return gained > DayBars() && reply.first >= first ? stretch(DayBars()) : reply;
  }
  // The bars a request asks for (the start counted back from the newest
  // bar, the number wanted), the newest of them `repeated` bars further on:
  // a server that gained that many bars since the chart counted its own.
  std::pair<int, int> Answer(const std::string& request, int repeated = 0) const {
    const int start = int(platform::ReadU32(reinterpret_cast<const uint8_t*>(request.data()) + 20));
    const int wanted =
        int(platform::ReadU32(reinterpret_cast<const uint8_t*>(request.data()) + 26));
    const int to = std::clamp(Count() - start + repeated, 0, Count());
    return {std::max(0, to - wanted), to};
  }
  std::string Body(uint16_t type, int from, int to) const {
    return HistoryBody(uint16_t(type + period_), Records(from, to));
  }
  // The store's market table: one item, the sessions above, the trade date.
  std::string MarketTable() const {
    return sim::BuildMarketTable(
        TradeDate(), 1, {{kMorningOpen, kMorningClose}, {kNoonOpen, kNoonClose}},
        {sim::MarketTableBlock{kMarket, {tables_test::Item(kCode, "item", 10000)}}});
  }

 private:
  bool SameSpan(int32_t day, std::chrono::sys_days d) const {
    using namespace std::chrono;
    const year_month_day ymd{d};
    if (period_ == kPeriodMonth)
      return day / 100 == int(ymd.year()) * 100 + int(unsigned(ymd.month()));
    if (period_ != kPeriodWeek) return false;
    const sys_days held = year{day / 10000} / month(unsigned(day / 100 % 100)) /
                          std::chrono::day(unsigned(day % 100));
    // Weeks begin on Monday.
    auto monday = [](sys_days x) { return x - (weekday{x} - Monday); };
    return monday(held) == monday(d);
  }

  int period_;
  std::vector<ServedBar> bars_;
  std::function<DayDeals(int32_t)> deals_;
};

// A K-line chart on a server's history: the store on the server's trade
// date, the chart laid out, its cursor watched and its interval statistics
// kept, its first request sent.
class ServedChartTest : public ChartsTest {
 protected:
  void OpenChart(int period, std::chrono::sys_days first, std::chrono::sys_days last) {
    server = std::make_unique<HistoryServer>(period, first, last);
    const std::string table = server->MarketTable();
    ASSERT_EQ(store.ParseMarketTable(table.data(), int(table.size())), 0);
    obj = std::make_unique<CHisTechObj>(&store);
    obj->SetOwner(&owner);
    CHisTechObj::SHooks hooks;
    watch.Watch(&hooks);
    hooks.intervalStat = [this](const SStockInfo*, const SHistoryUnit* bars, int n, const RECT&) {
      statBars = bars;
      statCount = n;
    };
    obj->SetHooks(hooks);
    obj->SetPeriod(period);
    obj->SetRect(0, 0, 1000, 600);
    obj->SetStock(item);
    obj->RequestKLine();
  }
  // The start and the count of bars the last request asked for.
  int AskedStart() const { return int(platform::ReadU32(frame.requests.back().bytes.data() + 20)); }
  int Asked() const { return int(platform::ReadU32(frame.requests.back().bytes.data() + 26)); }
  // The server's bars [from, to) as the reply to the chart's request;
  // what the chart answers.
  int Send(int from, int to) {
    last = server->Body(obj->Raw().empty() ? 0x0500 : 0x0600, from, to);
    return obj->OnData(last.data(), int(last.size()));
  }
  // The chart holds the server's bars [from, to), in order, each once.
  void ExpectServed(int from, int to) const {
    ASSERT_EQ(int(obj->Raw().size()), to - from);
    for (int i = from; i < to; ++i)
      ASSERT_EQ(uint32_t(obj->Raw()[size_t(i - from)].nDate), server->Bar(i).word)
          << "bar " << i << " of " << server->Count();
  }

  tables_test::RecordingOwner owner;
  CursorWatch watch;
  std::unique_ptr<HistoryServer> server;
  std::unique_ptr<CHisTechObj> obj;
  std::string last;  // the last reply sent
  const SHistoryUnit* statBars = nullptr;
  int statCount = -1;
};

}  // namespace charts_test

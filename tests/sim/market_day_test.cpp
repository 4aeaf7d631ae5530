// A simulated market day as the program reads it: the quote list's and the
// panel's volume ratio agree and stay in an ordinary market's range through
// the session, the reference volumes and circulations fit the days traded,
// the day history applies every ex-rights event the simulator reports (and
// the chart's adjustment makes it continuous), and today's minute bars end
// at the market's clock and grow with it, the live pushes extending them
// without one refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "charts/kline_test_support.h"
#include "platform/le_bytes.h"
#include "sharecode/mythread.h"
#include "sim/market/deal_model.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"
#include "sim/quote-server/chart_feeds.h"
#include "sim/quote-server/chart_replies.h"
#include "sim/quote-server/kline_replies.h"
#include "kline_history_bytes.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/tables/packets/chart_packets.h"
#include "zeb/tables/packets/kline_packets.h"

namespace {

using tables_test::PacketBytes;

constexpr int32_t kDay = 20261210;  // a Thursday
constexpr int64_t kOpen = int64_t{sim::kMorningOpen} * 60;
// The named items of the demo market, one of each kind and price range.
constexpr int32_t kNamed[] = {602001, 602002, 602003, 605001, 605002, 701001, 903001, 100001};

int64_t At(int hour, int minute, int second = 0) {
  return int64_t{hour} * 3600 + minute * 60 + second;
}

// How many of the last bars (dated mmddhhmm) are the market day's: the
// history holds the same day of other years too.
template <class Bars, class Date>
size_t Today(const Bars& bars, Date date) {
  size_t n = 0;
  while (n < bars.size() && uint32_t(date(bars[bars.size() - 1 - n])) / 10000 == kDay % 10000) ++n;
  return n;
}

// The demo market of one day, its moving market from the open on, the
// K-line replies of that day, and the program's store holding its table.
class MarketDay : public charts_test::ChartsTest {
 protected:
  MarketDay() {
    const std::string table = BuildDemoMarketTable(kDay);
    EXPECT_EQ(store.ParseMarketTable(table.data(), int(table.size())), 0);
    walk.Load(table, kOpen);
  }
  SStockInfo* Stock(int32_t code) {
    SCodeInfo key{0, code};
    return store.FindStock(&key);
  }
  sim::WalkItem Live(int32_t code) { return walk.Find({code}).at(0); }
  // A chart of an item on a period, as the program opens it.
  std::unique_ptr<CHisTechObj> Chart(int32_t code, int period) {
    auto chart = std::make_unique<CHisTechObj>(&store);
    chart->SetPeriod(period);
    chart->SetRect(0, 0, 1000, 700);
    chart->SetStock(Stock(code));
    chart->RequestKLine();
    return chart;
  }
  // The reply to the chart's last request, asking for wanted bars when given.
  std::string Answer(uint32_t wanted = 0) {
    std::string request = frame.requests.back().bytes;
    if (wanted) {
      const SCodeInfo code = frame.requests.back().items.at(0);
      request = sim_test::HistoryRequest(code.market, code.code, request[0], 0, wanted,
                                         frame.requests.back().tag);
    }
    return replies.History(request);
  }

  sim::MarketWalk walk{1};
  sim::KLineReplies replies{walk, kDay};
};

// The list reads the minute from the machine's clock (the market's, in a
// demo run), the panel from the pushed record: at every minute of the day
// both give the same ratio. Once a quarter of an hour has traded the
// goods' ratios centre on 1, and a good that deals about once a minute or
// more lies where a market's does, unless a big lot lifted its day (a
// thin good's first deals, and a big lot, are a large part of a day).
TEST_F(MarketDay, VolumeRatiosOfListAndPanelAgreeAndStayInRangeThroughTheSession) {
  size_t checked = 0;
  float lowest = 100, highest = 0;
  for (int64_t minute = sim::kMorningOpen; minute < sim::kAfternoonClose; ++minute) {
    walk.AdvanceTo(minute * 60 + 30);
    const uint16_t listIndex = store.TimeToMinuteIndex(0, uint16_t(minute));
    std::set<int32_t> bigLots;
    for (const sim::WalkBigDeal& big : walk.BigDeals(0x3000, 0, 0)) bigLots.insert(big.code);
    std::vector<float> goods;
    for (const sim::WalkItem& live : walk.Snapshot()) {
      const SStockInfo* stock = Stock(live.code);
      ASSERT_NE(stock, nullptr);
      if (stock->refVolume == 0) continue;
      const std::string bytes = sim::EncodeTickRecord(live, walk.ClockMinute());
      STickRecord record;
      ASSERT_GT(
          ReadTickRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &record),
          0u);
      const float list =
          store.CalcVolumeRatio(live.market, listIndex, uint32_t(live.volume), stock->refVolume);
      const float panel =
          store.CalcVolumeRatio(live.market, store.TimeToMinuteIndex(live.market, record.time),
                                record.volume, stock->refVolume);
      ASSERT_FLOAT_EQ(list, panel) << live.code << " at " << minute;
      if (minute < sim::kMorningOpen + 15 || sim::IsIndexMarket(live.market)) continue;
      goods.push_back(list);
      if (sim::TradeOdds(live.preClose) > 60 || bigLots.count(live.code)) continue;
      lowest = std::min(lowest, list);
      highest = std::max(highest, list);
      EXPECT_GE(list, 0.3f) << live.code << " at " << sim::TimeText(minute * 60);
      EXPECT_LE(list, 5.0f) << live.code << " at " << sim::TimeText(minute * 60);
      ++checked;
    }
    if (goods.empty()) continue;
    std::nth_element(goods.begin(), goods.begin() + goods.size() / 2, goods.end());
    EXPECT_GT(goods[goods.size() / 2], 0.7f) << sim::TimeText(minute * 60);
    EXPECT_LT(goods[goods.size() / 2], 1.5f) << sim::TimeText(minute * 60);
  }
  EXPECT_GT(checked, 200u * 200u);
  std::printf("volume ratios through the session: %.2f .. %.2f\n", lowest, highest);
}

// The reference volume is the average of the five days before the market
// day in the history the K-line shows, and a day's own deals trade a few
// percent of the circulating pieces, in the history and in the live day
// alike (a big lot comes on top on its day).
TEST_F(MarketDay, ReferenceVolumesAndTurnoverFitTheDaysTraded) {
  walk.AdvanceTo(sim::kDayEndSecond);
  for (int32_t code : kNamed) {
    uint64_t bigLots = 0;
    for (const sim::WalkBigDeal& big : walk.BigDeals(0x3000, 0, 0))
      if (big.code == code) bigLots += big.deal.volume;
    const sim::WalkItem live = Live(code);
    const SStockInfo* stock = Stock(code);
    const std::vector<sim::SimBar> days = replies.Bars(live, 61);
    ASSERT_GE(days.size(), 30u);
    uint64_t five = 0;
    for (size_t i = days.size() - 6; i + 1 < days.size(); ++i) five += days[i].volume;
    EXPECT_EQ(+stock->refVolume, uint32_t(std::lround(double(five) / 5))) << code;  // packed
    if (stock->circulating == 0) continue;  // an index: no turnover
    for (size_t i = days.size() - 30; i < days.size(); ++i) {
      const uint64_t own = days[i].volume - (i + 1 == days.size() ? bigLots : 0);
      const double turnover = double(own) / stock->circulating;
      EXPECT_GT(turnover, 0.01) << code << " on " << days[i].date;
      EXPECT_LT(turnover, 0.06) << code << " on " << days[i].date;
    }
  }
}

// Unadjusted, the close before each reported ex-date and the open on it
// differ by the event; adjusted either way (the chart's own arithmetic)
// the day, week and month lines run on there within a cent.
TEST_F(MarketDay, HistoryAppliesEveryExRightsEventItReports) {
  for (int32_t code : kNamed) {
    for (int period : {CHisTechObj::kDayPeriod, 62, 63}) {
      SCOPED_TRACE(std::to_string(code) + " period " + std::to_string(period));
      std::unique_ptr<CHisTechObj> chart = Chart(code, period);
      const std::string history = Answer(sim::KLineReplies::kHistoryDays + 1);
      ASSERT_EQ(chart->OnData(history.data(), int(history.size())), 1);
      const std::string exRights = replies.ExRights(frame.requests.back().bytes);
      std::vector<SExRightsRecord> events;
      ASSERT_TRUE(ReadExRights(exRights.data(), exRights.size(), &events));
      if (sim::IsIndexMarket(Stock(code)->market)) {
        EXPECT_TRUE(events.empty());  // an index has no events of its own
        continue;
      }
      ASSERT_EQ(events.size(), 2u);
      ASSERT_EQ(chart->OnData(exRights.data(), int(exRights.size())), 1);
      const std::vector<SHistoryUnit> raw = chart->Raw();
      std::vector<size_t> exBars;  // the first bar of each ex-date
      for (const SExRightsRecord& e : events) {
        const auto on = std::find_if(raw.begin(), raw.end(),
                                     [&](const SHistoryUnit& b) { return b.nDate >= e.date; });
        ASSERT_NE(on, raw.end()) << e.date;
        ASSERT_GT(on - raw.begin(), 0);
        exBars.push_back(size_t(on - raw.begin()));
        // Thousandths: the close before is the open times the bonus, plus
        // the dividend.
        const double open = std::lround(on->fOpen * 1000.0);
        const double before = std::lround((on - 1)->fClose * 1000.0);
        EXPECT_NEAR(before, open * (1.0 + e.shares / 1000 / 10.0) + e.dividend / 10.0, 0.5)
            << e.date;
      }
      for (UINT mode : {kline_cmd::kForward, kline_cmd::kBackward}) {
        chart->OnCommand(mode);
        const SHistoryUnit* shown = chart->Shown();
        ASSERT_NE(shown, raw.data());
        for (size_t bar : exBars)
          EXPECT_NEAR(shown[bar - 1].fClose, shown[bar].fOpen, 0.01)
              << mode << " " << raw[bar].nDate;
      }
    }
  }
}

// The 5-minute bars of today run from 09:35 to the bar of the market's
// minute (dated by its end) and gain bars as the clock goes on; each bar
// is the walk's own deals of its minutes.
TEST_F(MarketDay, TodaysMinuteBarsEndAtTheClockAndAreTheWalksDeals) {
  const struct {
    int64_t second;
    size_t bars;   // today's
    uint32_t end;  // the last bar's time
  } clocks[] = {{At(10, 12, 30), 9, 1015}, {At(10, 15, 0), 9, 1015},  {At(10, 27, 10), 12, 1030},
                {At(12, 10, 0), 24, 1130}, {At(13, 0, 20), 25, 1305}, {At(15, 30, 0), 48, 1500}};
  for (const auto& c : clocks) {
    walk.AdvanceTo(c.second);
    SCOPED_TRACE(sim::TimeText(c.second));
    const sim::WalkItem live = Live(602002);
    std::vector<sim::SimBar> bars = replies.Bars(live, 5);
    bars.erase(bars.begin(), bars.end() - std::ptrdiff_t(Today(
                                              bars, [](const sim::SimBar& b) { return b.date; })));
    ASSERT_EQ(bars.size(), c.bars);
    EXPECT_EQ(bars.back().date, uint32_t(kDay % 10000 * 10000) + c.end);
    EXPECT_EQ(bars.back().close, live.price);
    // Each bar of the deals of its minutes (09:30 with the first, 13:00
    // with the first of the afternoon).
    std::vector<sim::WalkDeal> deals;
    ASSERT_TRUE(walk.Day(live.code, nullptr, &deals));
    uint64_t volume = 0;
    size_t moving = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
      const int first = i == 0 ? 0 : i < 24 ? int(5 * i + 1) : i == 24 ? 121 : int(5 * i + 2);
      const int last = i < 24 ? int(5 * i + 5) : int(5 * i + 6);
      uint64_t barVolume = 0;
      uint32_t high = 0, low = UINT32_MAX;
      for (const sim::WalkDeal& d : deals) {
        if (d.minute < first || d.minute > last) continue;
        barVolume += d.volume;
        high = std::max(high, d.price);
        low = std::min(low, d.price);
      }
      EXPECT_EQ(bars[i].volume, barVolume) << i;
      if (barVolume > 0) {
        EXPECT_EQ(bars[i].high, high) << i;
        EXPECT_EQ(bars[i].low, low) << i;
      }
      moving += bars[i].high > bars[i].low;
      volume += bars[i].volume;
    }
    EXPECT_EQ(volume, live.volume);
    EXPECT_GT(moving * 2, bars.size());  // bars, not dashes
  }
}

// The day trace request of an item's day.
std::string DayTraceRequest(SCodeInfo code, uint32_t date) {
  PacketBytes b;
  b.U16(0, 0x0400).U16(2, code.market).U16(4, 1).U16(6, 2);
  b.U16(12, code.market).U32(14, uint32_t(code.code)).U32(20, date);
  return b.Bytes();
}

// A trace's points: price and volume.
std::vector<std::pair<uint32_t, uint32_t>> TracePoints(const std::string& reply) {
  std::vector<std::pair<uint32_t, uint32_t>> points;
  const size_t count = reply.size() >= 14 ? platform::ReadU16(reply.data() + 12) : 0;
  for (size_t i = 0; i < count && 18 + 12 * (i + 1) <= reply.size(); ++i)
    points.emplace_back(platform::ReadU32(reply.data() + 18 + 12 * i),
                        platform::ReadU32(reply.data() + 22 + 12 * i));
  return points;
}

// A past day's minutes are dated as today's are, by the minute their deals
// were made in (09:30 the first, 13:00 the afternoon's first; 11:30 and
// 15:00 begin none), so its bars fold the same minutes as today's; and its
// trace puts them at the same points of the time-share day.
TEST_F(MarketDay, PastDaysAreDatedAndTracedAsToday) {
  walk.AdvanceTo(At(15, 30));
  const sim::WalkItem live = Live(602002);
  const std::vector<sim::SimBar> today = replies.Minutes(live, kDay);
  ASSERT_EQ(today.size(), 242u);
  std::vector<uint32_t> dealing;  // the times of today's points that can deal
  for (size_t i = 0; i < today.size(); ++i) {
    const uint32_t time = today[i].date % 10000;
    if (time == 1130 || time == 1500) {
      EXPECT_EQ(today[i].volume, 0u) << time;
      continue;
    }
    dealing.push_back(time);
  }
  const std::vector<sim::SimBar> days = replies.Bars(live, 61);
  for (size_t back : {2, 200, 700}) {
    const uint32_t date = days[days.size() - 1 - back].date;
    SCOPED_TRACE(date);
    std::vector<uint32_t> times;
    for (const sim::SimBar& m : replies.Minutes(live, date)) times.push_back(m.date % 10000);
    EXPECT_EQ(times, dealing);

    const auto past = TracePoints(replies.DayTrace(DayTraceRequest({0x1012, live.code}, date)));
    const auto now = TracePoints(replies.DayTrace(DayTraceRequest({0x1012, live.code}, kDay)));
    ASSERT_EQ(past.size(), 242u);
    ASSERT_EQ(now.size(), 242u);
    for (size_t standing : {size_t(120), size_t(241)}) {
      EXPECT_EQ(past[standing].second, 0u) << standing;
      EXPECT_EQ(past[standing].first, past[standing - 1].first) << standing;
      EXPECT_EQ(now[standing].second, 0u) << standing;
    }
  }
}

// A chart of 5-minute bars opened in the morning takes the time-share
// reply and every pushed quote of the next hours (across the lunch break),
// and ends with the simulator's own bars, having refused none.
TEST_F(MarketDay, LivePushesExtendTheLastBarAndNoneIsRefused) {
  std::vector<std::string> trace;
  struct Tracing {
    explicit Tracing(std::vector<std::string>& lines) {
      CMyThread::SetTraceSink([&lines](const std::string& line) { lines.push_back(line); });
    }
    ~Tracing() { CMyThread::SetTraceSink({}); }
  } tracing(trace);
  walk.AdvanceTo(At(10, 57, 20));
  constexpr int32_t kCode = 602002;
  std::unique_ptr<CHisTechObj> chart = Chart(kCode, 5);
  const std::string history = Answer();
  ASSERT_EQ(chart->OnData(history.data(), int(history.size())), 1);
  const uint16_t tag = frame.requests.back().tag;
  sim::ChartFeeds feeds(walk);
  PacketBytes show;
  show.U16(0, sim::kMinuteTraceType).U16(2, 0x1012).U16(4, tag).U16(6, 1);
  show.U16(12, 0x1012).U32(14, uint32_t(kCode));
  const std::vector<std::string> first = feeds.Answer(1, show.Bytes());
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(chart->OnData(first[0].data(), int(first[0].size())), 1);
  size_t pushes = 0;
  while (walk.Second() < At(13, 20)) {
    walk.Step();
    for (const auto& [connection, body] : feeds.Pushes()) {
      if (PacketGroup(platform::ReadU16(body.data())) != PKT_PUSH_TICK) continue;
      chart->OnData(body.data(), int(body.size()));
      ++pushes;
    }
  }
  // A deal every minute and a half or so, from 10:57:20 to 11:30 and from
  // 13:00 to 13:20.
  const double seconds = 32 * 60 + 40 + 20 * 60;
  EXPECT_GT(pushes, seconds / sim::TradeOdds(Live(kCode).preClose) / 2);
  // Today's bars of the chart are the simulator's, bar for bar.
  const auto today = [](const auto& bars, auto date) { return Today(bars, date); };
  {
    const sim::WalkItem live = Live(kCode);
    const std::vector<sim::SimBar> bars = replies.Bars(live, 5);
    const std::vector<SHistoryUnit>& shown = chart->Raw();
    const size_t n = today(bars, [](const sim::SimBar& b) { return b.date; });
    ASSERT_EQ(today(shown, [](const SHistoryUnit& b) { return b.nDate; }), n);
    ASSERT_EQ(n, 28u);  // 09:35 .. 11:30, 13:05 .. 13:20
    for (size_t k = 1; k <= n; ++k) {
      const sim::SimBar& b = bars[bars.size() - k];
      const SHistoryUnit& s = shown[shown.size() - k];
      EXPECT_EQ(s.nVolume, b.volume) << b.date;
      EXPECT_FLOAT_EQ(s.fHigh, float(b.high / 1000.0)) << b.date;
      EXPECT_FLOAT_EQ(s.fLow, float(b.low / 1000.0)) << b.date;
      EXPECT_FLOAT_EQ(s.fClose, float(b.close / 1000.0)) << b.date;
    }
    EXPECT_FLOAT_EQ(shown.back().fClose, float(live.price / 1000.0));
  }
  EXPECT_EQ(
      std::count_if(trace.begin(), trace.end(),
                    [](const std::string& l) { return l.find("refused") != std::string::npos; }),
      0)
      << (trace.empty() ? "" : trace.front());
}

}  // namespace

// The K-line across 1 January. Minute bars carry their date as mmddhhmm,
// which falls back at the new year; the chart still finds, marks and joins
// its bars there: interval statistics and their marks, figures drawn with
// the mouse, and older history put before the held bars (a server that
// sends its bars again included). Every period runs the same cases, the
// day lines among them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "kline_figures.h"
#include "kline_test_support.h"
#include "platform/le_bytes.h"
#include "support/recording_painter.h"
#include "zeb/charts/kline/his_tech_obj.h"

namespace charts_test {
namespace {

using test_support::RecordingPainter;
using test_support::SDrawn;

// Every bar of a period over the weekdays from 2 June 2025 to 31 July 2026
// (1 January closed), oldest first: mmddhhmm of each bar's end on
// minute bars, yyyymmdd on day lines; newYear is the year's first bar.
struct YearEndBars {
  std::vector<uint32_t> dates;
  std::vector<uint32_t> days;  // the day of each bar, yyyymmdd
  int newYear = 0;
};

YearEndBars BarsOver(int period) {
  using namespace std::chrono;
  YearEndBars out;
  for (sys_days d = year{2025} / June / 2; d <= sys_days{year{2026} / July / 31}; d += days{1}) {
    const year_month_day ymd{d};
    const weekday wd{d};
    if (wd == Saturday || wd == Sunday || ymd == year{2026} / January / 1) continue;
    const uint32_t day =
        uint32_t(int(ymd.year()) * 10000 + unsigned(ymd.month()) * 100 + unsigned(ymd.day()));
    if (out.newYear == 0 && day > 20260000) out.newYear = int(out.dates.size());
    if (period == kPeriodDay) {
      out.dates.push_back(day);
      out.days.push_back(day);
      continue;
    }
    for (const auto& [begin, end] : {std::pair{570, 690}, std::pair{780, 900}})
      for (int m = begin + period; m <= end; m += period) {
        out.dates.push_back(day % 10000 * 10000 + uint32_t(m / 60 * 100 + m % 60));
        out.days.push_back(day);
      }
  }
  return out;
}

class KLineYearEnd : public ChartsTest, public ::testing::WithParamInterface<int> {
 protected:
  KLineYearEnd() : bars(BarsOver(GetParam())) {}

  // Bars [from, to) of the period relative to the year's first bar.
  std::vector<SHistoryRecord> Records(int from, int to) const {
    std::vector<SHistoryRecord> out;
    for (int i = bars.newYear + from; i < bars.newYear + to; ++i) {
      const uint32_t c = 10000 + 37 * uint32_t(i % 17) + 3 * uint32_t(i % 101);
      out.push_back(Rec(bars.dates[size_t(i)], c - 40, c + 60, c - 80, c, 1000 + uint32_t(i)));
    }
    return out;
  }
  // The chart on the period, the store's trade date the day of the newest
  // bar of its first reply, which holds bars [from, to).
  void Open(int from, int to) {
    const std::string table = sim::BuildMarketTable(
        int32_t(bars.days[size_t(bars.newYear + to - 1)]), 1, {{570, 690}, {780, 900}},
        {sim::MarketTableBlock{kMarket, {tables_test::Item(kCode, "item", 10000)}}});
    ASSERT_EQ(store.ParseMarketTable(table.data(), int(table.size())), 0);
    const SCodeInfo key{kMarket, kCode};
    item = store.FindStock(&key);
    obj = std::make_unique<CHisTechObj>(&store);
    obj->SetPeriod(GetParam());
    obj->SetRect(0, 0, 1000, 600);
    obj->SetStock(item);
    obj->RequestKLine();
    ASSERT_EQ(Feed(Reply(from, to)), 1);
    ASSERT_EQ(obj->End() - obj->First(), to - from);
  }
  std::string Reply(int from, int to) const {
    return HistoryBody(uint16_t((obj->Raw().empty() ? 0x0500 : 0x0600) + GetParam()),
                       Records(from, to));
  }
  int Feed(const std::string& body) { return obj->OnData(body.data(), int(body.size())); }
  // The held bars are those of [from, to), each once, in order.
  void ExpectHeld(int from, int to) const {
    ASSERT_EQ(int(obj->Raw().size()), to - from);
    for (int i = from; i < to; ++i)
      ASSERT_EQ(uint32_t(obj->Raw()[size_t(i - from)].nDate), bars.dates[size_t(bars.newYear + i)])
          << "bar " << i;
  }
  int CentreX(int offset) const {
    return obj->XPositions()[size_t(offset)] + obj->CandleWidth() / 2;
  }
  void Click(int offset) {
    const int x = obj->XPositions()[size_t(offset)] + 1, y = 150;
    obj->OnMouseMove(x, y);
    obj->OnLButtonDown(x, y);
    obj->OnLButtonUp(x, y);
  }

  YearEndBars bars;
  std::unique_ptr<CHisTechObj> obj;
};

// Marks on two bars, clicked in either order, give statistics over both and the
// bars between them and a line down through each, wherever 1 January falls.
TEST_P(KLineYearEnd, IntervalStatisticsAndMarksHoldTheBarsMarked) {
  Open(-60, 66);  // the year's first bar at offset 60
  const SHistoryUnit* given = nullptr;
  int count = -1;
  CHisTechObj::SHooks hooks;
  hooks.intervalStat = [&](const SStockInfo*, const SHistoryUnit* b, int n, const RECT&) {
    given = b;
    count = n;
  };
  obj->SetHooks(hooks);
  obj->OnCommand(kline_cmd::kIntervalStat);
  const struct {
    int a, b;  // the bars clicked, in order
  } cases[] = {{55, 65}, {10, 20}, {100, 110}, {70, 40}, {59, 60}, {110, 100}, {50, 20}, {60, 59}};
  for (const auto& c : cases) {
    Click(c.a);
    Click(c.b);
    // Both clicked bars and those between, in either order.
    const int first = std::min(c.a, c.b), last = std::max(c.a, c.b);
    EXPECT_EQ(count, last - first + 1) << c.a << "->" << c.b;
    EXPECT_EQ(given, obj->Shown() + obj->First() + first) << c.a << "->" << c.b;
    obj->OnMouseMove(2000, 150);  // no crosshair over the marks
    RecordingPainter p;
    obj->Draw(p);
    std::vector<int> down;
    for (const SDrawn& d : p.Of(SDrawn::Kind::kLine))
      if (d.inverted && d.rect.left == d.rect.right) down.push_back(d.rect.left);
    EXPECT_EQ(down, (std::vector<int>{CentreX(first), CentreX(last)})) << c.a << "->" << c.b;
  }
}

// A figure stays on the bars its ends were drawn on, and the mouse takes it
// up again by an end (and deletes it), on either side of 1 January.
TEST_P(KLineYearEnd, FiguresStayOnTheirBarsAndCanBeTakenAgain) {
  Open(-60, 66);
  const struct { int a, b; } cases[] = {{10, 30}, {50, 70}, {80, 110}};
  for (const auto& c : cases) {
    DrawFigure(*obj, kline_cmd::kFirstTool + 1, c.a, c.b);
    const CLineToolSet& set = obj->Pane(0).Tools();
    ASSERT_EQ(set.Tools().size(), 1u) << c.a;
    ExpectOnAnchors(*obj, set.Tools()[0]);
    const POINT end = set.Tools()[0].ScreenPoint(0);
    obj->OnCommand(kline_cmd::kFirstTool);  // selection only
    obj->OnMouseMove(2000, 150);
    EXPECT_EQ(obj->OnLButtonDown(end.x, end.y), 1) << c.a;
    EXPECT_EQ(set.GetSelectedTool(), 0) << c.a;
    obj->OnLButtonUp(end.x, end.y);
    obj->OnCommand(kline_cmd::kDeleteTool);
    EXPECT_TRUE(set.Tools().empty()) << c.a;
  }
}

// Older bars go before the held ones however the year's end falls between
// or among them, each bar once; scrolling back goes on asking from there.
TEST_P(KLineYearEnd, OlderHistoryJoinsTheHeldBarsAcrossTheYear) {
  const int held = 126;  // as many as the first request asks
  // The held bars begin on the year's first bar; the reply ends on the
  // last bar of the old year.
  Open(0, held);
  obj->OnKey(VK_HOME);
  obj->OnKey(VK_LEFT);
  ASSERT_EQ(obj->ScrollMode(), 1);
  const int asked = int(platform::ReadU32(frame.requests.back().bytes.data() + 26));
  ASSERT_EQ(Feed(Reply(-asked, 0)), 1);
  ExpectHeld(-asked, held);
  EXPECT_NE(obj->HistoryState(), 3);
  obj->OnKey(VK_HOME);
  obj->OnKey(VK_LEFT);
  EXPECT_EQ(frame.requests.back().type, 0x0600 + GetParam());
  EXPECT_EQ(platform::ReadU32(frame.requests.back().bytes.data() + 20), uint32_t(asked + held));

  // A server that sends held bars again, across the year: 40 older bars
  // and 86 of the held ones.
  Open(-60, 66);
  obj->RequestKLine();
  ASSERT_EQ(Feed(Reply(-100, 26)), 1);
  ExpectHeld(-100, 66);
}

INSTANTIATE_TEST_SUITE_P(Periods, KLineYearEnd,
                         ::testing::Values(kPeriod5, kPeriod15, kPeriod30, kPeriod60, kPeriodDay),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == kPeriodDay ? std::string("Day")
                                                           : "Minutes" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace charts_test

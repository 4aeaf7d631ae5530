// Older history joins the held bars however long a span they cover: a
// year and more of minute bars repeats every mmddhhmm of the reply among
// the held bars, yet a reply to "the bars before the first held one" goes
// before them, each bar once, and only a server that runs out of bars ends
// the scrolling back. Every period, spans of days to three years.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "kline_history_server.h"
#include "platform/virtual_keys.h"

namespace charts_test {
namespace {

using namespace std::chrono;

struct LongHistoryCase {
  const char* what;
  int period;
  int heldDays;   // calendar days of bars the chart holds
  int olderDays;  // calendar days of bars the server has before them
};

class KLineLongHistory : public ServedChartTest,
                         public ::testing::WithParamInterface<LongHistoryCase> {
 protected:
  static constexpr sys_days kLast = sys_days{year{2026} / May / 29};
};

TEST_P(KLineLongHistory, OlderBarsGoBeforeTheHeldOnesEachOnce) {
  const LongHistoryCase& c = GetParam();
  OpenChart(c.period, kLast - days{c.heldDays + c.olderDays}, kLast);
  int heldFrom = 0;
  while (server->Bar(heldFrom).day <= DayNumber(kLast - days{c.heldDays})) ++heldFrom;
  const int count = server->Count();
  ASSERT_EQ(Send(heldFrom, count), 1);
  ExpectServed(heldFrom, count);

  obj->OnKey(VK_HOME);
  obj->OnKey(VK_LEFT);
  ASSERT_TRUE(obj->IsRequestPending());
  const auto [from, to] = server->Answer(frame.requests.back().bytes);
  ASSERT_EQ(to, heldFrom);
  const int asked = Asked();
  ASSERT_EQ(Send(from, to), 1);

  // Every bar of the server from the reply's oldest on, in order, once.
  ExpectServed(from, count);
  // "No more" when the server sent fewer bars than asked, and only then.
  EXPECT_EQ(obj->HistoryState() == 3, to - from < asked) << c.what;
  if (obj->HistoryState() == 3) return;
  obj->OnKey(VK_HOME);
  obj->OnKey(VK_LEFT);
  EXPECT_EQ(AskedStart(), count - from) << c.what;
}

// Keys pressed while older bars are on their way ask for nothing more: the
// reply is measured against what its own request asked, so a full one
// never reads as the end of the server's history.
TEST_F(KLineLongHistory, KeysWaitForTheOlderBarsAsked) {
  OpenChart(kPeriodDay, kLast - days{1000}, kLast);
  const int count = server->Count();
  ASSERT_EQ(Send(count - 200, count), 1);
  obj->OnKey(VK_DOWN);  // zooming out past the oldest bar asks for a few more
  const tables_test::RequestRecorder::Request asked = frame.requests.back();
  const size_t requests = frame.requests.size();
  obj->OnKey(VK_HOME);
  obj->OnKey(VK_LEFT);
  EXPECT_EQ(frame.requests.size(), requests);
  const auto [from, to] = server->Answer(asked.bytes);
  ASSERT_EQ(to, count - 200);
  ASSERT_EQ(Send(from, to), 1);
  ExpectServed(from, count);
  EXPECT_NE(obj->HistoryState(), 3);
}

// A server that gained more bars since the request than it was asked for
// (fewer than a day's) answers with held bars only, a few from the first:
// a year on from bars of the same words, they are still the held ones,
// and nothing joins.
TEST_F(KLineLongHistory, AReplyOfHeldBarsOnlyBringsNothing) {
  OpenChart(kPeriod60, kLast - days{800}, kLast);
  const int count = server->Count(), heldFrom = count - 1600;
  ASSERT_EQ(Send(heldFrom, count), 1);
  // Forty bars shown from the oldest: zooming out asks for four more.
  obj->SetRange(0, 40);
  obj->Recompute(EChartChange::kRange);
  obj->OnKey(VK_DOWN);
  ASSERT_TRUE(obj->IsRequestPending());
  ASSERT_EQ(Asked(), 4);
  const auto [from, to] = server->Answer(frame.requests.back().bytes, Asked() + 1);
  ASSERT_GT(from, heldFrom);
  Send(from, to);
  ExpectServed(heldFrom, count);
  EXPECT_NE(obj->HistoryState(), 3);
}

// The cursor stepped left past the oldest held day bar: the older bars
// come into view under it, and the information box, the date label and
// the crosshair all show the bar it now stands on.
TEST_F(KLineLongHistory, TheCursorShowsOneBarAsOlderBarsJoin) {
  OpenChart(kPeriodDay, kLast - days{1000}, kLast);
  auto answer = [&] {
    const auto [from, to] = server->Answer(frame.requests.back().bytes);
    ASSERT_EQ(Send(from, to), 1);
  };
  answer();
  int joins = 0;
  for (int press = 1; press <= 180; ++press) {
    const size_t held = obj->Raw().size();
    obj->OnKey(VK_LEFT);
    if (obj->IsRequestPending()) {
      answer();
      ++joins;
      // The older bars come into view: the cursor stands on one of them.
      ASSERT_LT(obj->First() + obj->CursorOffset(), int(obj->Raw().size() - held)) << press;
    }
    const CursorWitnesses w = watch.Read(*obj);
    const int bar = CursorWatch::CursorBarDate(*obj);
    ASSERT_NE(bar, -1) << press;
    EXPECT_EQ(w.box, bar) << "press " << press;
    EXPECT_EQ(w.label, bar) << "press " << press;
    EXPECT_EQ(w.crosshairX, CursorWatch::CursorBarCentre(*obj)) << "press " << press;
  }
  EXPECT_GT(joins, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, KLineLongHistory,
    ::testing::Values(
        LongHistoryCase{"60 minutes, 200 days, a short reply", 60, 200, 30},
        LongHistoryCase{"60 minutes, 300 days, a short reply", 60, 300, 30},
        LongHistoryCase{"60 minutes, 380 days, a short reply", 60, 380, 30},
        LongHistoryCase{"60 minutes, 400 days, a short reply", 60, 400, 31},
        LongHistoryCase{"60 minutes, 500 days, a short reply", 60, 500, 30},
        LongHistoryCase{"60 minutes, 800 days, a short reply", 60, 800, 30},
        LongHistoryCase{"60 minutes, 400 days, a full reply", 60, 400, 400},
        LongHistoryCase{"5 minutes, 380 days, a short reply", 5, 380, 11},
        LongHistoryCase{"30 minutes, three years, a full reply", 30, 1100, 200},
        LongHistoryCase{"day lines, three years, a full reply", kPeriodDay, 1100, 1500},
        LongHistoryCase{"week lines, three years, a short reply", kPeriodWeek, 1100, 100}),
    [](const ::testing::TestParamInfo<LongHistoryCase>& info) {
      return "Case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace charts_test

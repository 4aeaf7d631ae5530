// Which history reply the K-line takes: only the answer to the request
// that waits, of its item, its period and its kind (the first bars or the
// older ones); a late reply of the line shown before leaves the new line
// and its request alone. Older bars join however alike they are to held
// bars a year on (days without deals, one volume every day), and a
// request whose reply can no longer come (the link lost or made again)
// does not keep the next key from asking.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "kline_history_server.h"
#include "platform/virtual_keys.h"
#include "sharecode/mythread.h"

namespace charts_test {
namespace {

using namespace std::chrono;

class KLineReplies : public ServedChartTest {
 protected:
  KLineReplies() {
    // The refusals the chart traces are expected here.
    CMyThread::SetTraceSink([](const std::string&) {});
  }
  ~KLineReplies() override { CMyThread::SetTraceSink({}); }

  int Feed(const std::string& body) { return obj->OnData(body.data(), int(body.size())); }
  // Opens the chart on days of a period, holding the server's bars from
  // the first of heldFrom on.
  void OpenHolding(int period, sys_days first, sys_days heldFrom, sys_days last) {
    OpenChart(period, first, last);
    obj->SetOwner(&keys);
    held = 0;
    while (server->Bar(held).day < DayNumber(heldFrom)) ++held;
    ASSERT_EQ(Send(held, server->Count()), 1);
  }
  // Presses a key that asks for the bars before the oldest held one.
  void AskOlder(UINT key, bool control) {
    if (key == VK_LEFT && !control) obj->OnKey(VK_HOME);
    keys.control = control;
    obj->OnKey(key);
    keys.control = false;
  }
  // The reply the server makes to the chart's last request.
  std::string Answer(const HistoryServer& of) const {
    const auto [from, to] = of.Answer(frame.requests.back().bytes);
    return of.Body(frame.requests.back().type & 0xFF00, from, to);
  }

  ControlOwner keys;
  int held = 0;  // the server's bar the chart's first held one is
};

// A reply on its way when F8 moves to the next line: the new line asks its
// own bars, the late reply is dropped, and the new line's reply is taken.
TEST_F(KLineReplies, ALateReplyOfTheLineBeforeLeavesTheNewLineAndItsRequest) {
  const struct {
    const char* what;
    int period;        // the line shown; F8 moves to the next
    bool older;        // its older bars were asked (else its first bars)
    bool lateIsEmpty;  // the late reply brings no bar
  } cases[] = {
      {"60 minutes, older bars asked, then day lines", kPeriod60, true, false},
      {"day lines asked, then week lines", kPeriodDay, false, false},
      {"month lines, older bars asked and none sent, then 5 minutes", kPeriodMonth, true, true},
  };
  // Over two hundred bars of each line.
  const sys_days first = sys_days{year{2008} / March / 1}, last = sys_days{year{2026} / May / 29};
  for (const auto& c : cases)
    [&] {
      SCOPED_TRACE(c.what);
      OpenChart(c.period, c.period == kPeriodMonth ? first : last - days{700}, last);
      std::string late;
      if (c.older) {
        ASSERT_EQ(Send(server->Count() - 200, server->Count()), 1);
        obj->OnKey(VK_HOME);
        obj->OnKey(VK_LEFT);
        ASSERT_EQ(frame.requests.back().type, 0x0600 + c.period);
        late = c.lateIsEmpty ? HistoryBody(uint16_t(0x0600 + c.period), {}) : Answer(*server);
        if (c.lateIsEmpty) late[4] = late[5] = 0;  // no data
      } else {
        late = Answer(*server);
      }
      obj->OnKey(VK_F8);
      const int next = obj->GetPeriod();
      ASSERT_NE(next, c.period);
      ASSERT_EQ(frame.requests.back().type, 0x0500 + next);

      EXPECT_EQ(Feed(late), 0);
      EXPECT_TRUE(obj->Raw().empty());
      EXPECT_TRUE(obj->IsRequestPending());
      EXPECT_EQ(obj->HistoryState(), 1);

      const HistoryServer nextServer(next, last - days{700}, last);
      const auto [from, to] = nextServer.Answer(frame.requests.back().bytes);
      ASSERT_EQ(Feed(nextServer.Body(0x0500, from, to)), 1);
      ASSERT_EQ(int(obj->Raw().size()), to - from);
      for (int i = from; i < to; ++i)
        ASSERT_EQ(uint32_t(obj->Raw()[size_t(i - from)].nDate), nextServer.Bar(i).word) << i;
      EXPECT_FALSE(obj->IsRequestPending());
    }();
}

// Bars alike to held bars a year on (a quiet collectible's days without
// deals, one volume every day) are older bars like any other: the reply
// joins, the last short page ends the history only once it is taken, and
// the next key asks for the bars before it.
TEST_F(KLineReplies, OlderBarsAlikeToHeldBarsAYearOnJoin) {
  const struct {
    const char* what;
    DayDeals deals;
    UINT key;
    bool control;
    bool moreBefore;  // the server has days before 2024-09-09
  } cases[] = {
      {"no deals, Left at the oldest bar: the last page", DayDeals::kNone, VK_LEFT, false, false},
      {"no deals, Down asks the one day before", DayDeals::kNone, VK_DOWN, false, true},
      {"one volume, Ctrl+Left: the last page", DayDeals::kOneVolume, VK_LEFT, true, false},
      {"one volume, Down asks the one day before", DayDeals::kOneVolume, VK_DOWN, false, true},
  };
  const sys_days quietDay = sys_days{year{2024} / September / 9};
  for (const auto& c : cases)
    [&] {
      SCOPED_TRACE(c.what);
      // 1,380 60-minute bars from 2024-09-10 on; 2025-09-09 is among them.
      OpenChart(kPeriod60, quietDay - days{c.moreBefore ? 60 : 0},
                sys_days{year{2026} / January / 7});
      server->SetDeals([deals = c.deals](int32_t) { return deals; });
      obj->SetOwner(&keys);
      held = 0;
      while (server->Bar(held).day < DayNumber(quietDay + days{1})) ++held;
      const int count = server->Count();
      ASSERT_EQ(Send(held, count), 1);
      ASSERT_EQ(count - held, 1380);
      if (c.key == VK_DOWN) {
        // Forty bars shown from the oldest: zooming out asks for four more,
        // the one day before.
        obj->SetRange(0, 40);
        obj->Recompute(EChartChange::kRange);
      }
      AskOlder(c.key, c.control);
      ASSERT_TRUE(obj->IsRequestPending());
      const int asked = Asked();
      const auto [from, to] = server->Answer(frame.requests.back().bytes);
      ASSERT_EQ(to, held);
      ASSERT_EQ(server->Bar(from).day, DayNumber(quietDay));
      ASSERT_EQ(Send(from, to), 1);
      ExpectServed(from, count);
      EXPECT_EQ(obj->HistoryState() == 3, to - from < asked);
      if (obj->HistoryState() == 3) return;
      // The next key asks for the bars before those, not the same again.
      obj->SetRange(0, 40);
      obj->Recompute(EChartChange::kRange);
      AskOlder(c.key, c.control);
      ASSERT_TRUE(obj->IsRequestPending());
      EXPECT_EQ(AskedStart(), count - from);
    }();
}

// A request whose reply can no longer come (the link was lost and made
// again) keeps no key from asking: the next key that reaches the oldest
// bar asks again, and its reply joins. A chart whose first bars were lost
// asks for them at its next key.
TEST_F(KLineReplies, AfterTheLinkIsMadeAgainTheNextKeyAsksAgain) {
  const struct {
    const char* what;
    UINT key;
    bool control;
    bool firstLost;  // the first request's reply was lost (else the older bars')
  } cases[] = {
      {"Down", VK_DOWN, false, false},
      {"Left", VK_LEFT, false, false},
      {"Ctrl+Left", VK_LEFT, true, false},
      {"the first bars, Left", VK_LEFT, false, true},
  };
  const sys_days last = sys_days{year{2026} / May / 29};
  for (const auto& c : cases)
    [&] {
      SCOPED_TRACE(c.what);
      if (c.firstLost) {
        OpenChart(kPeriodDay, last - days{1000}, last);
        obj->SetOwner(&keys);
        held = server->Count();
      } else {
        OpenHolding(kPeriodDay, last - days{1000}, last - days{200}, last);
        AskOlder(c.key, c.control);
      }
      ASSERT_TRUE(obj->IsRequestPending());
      const std::string lost = frame.requests.back().bytes;
      // While the reply can still come, the key waits for it.
      const size_t requests = frame.requests.size();
      AskOlder(c.key, c.control);
      EXPECT_EQ(frame.requests.size(), requests);
      store.NoteLinkChange();
      EXPECT_FALSE(obj->IsRequestPending());
      AskOlder(c.key, c.control);
      ASSERT_EQ(frame.requests.size(), requests + 1);
      EXPECT_EQ(frame.requests.back().bytes, lost);
      ASSERT_EQ(Feed(Answer(*server)), 1);
      const auto [from, to] = server->Answer(lost);
      ExpectServed(from, server->Count());
      EXPECT_EQ(to, held);
    }();
}

}  // namespace
}  // namespace charts_test

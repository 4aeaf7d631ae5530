// Property tests of the K-line's bars over any span of history: random
// held histories of every period from none to three years (across year
// ends), of bars each with its own volume, days without deals (some, or
// all for years on end) or one volume every day, answered by a server
// that keeps its bars by full date and time, under random keys, older
// replies (short, full, repeating the first held bars it can have gained,
// sent twice) and pushed quotes. After every event the chart
// holds exactly the server's bars from the oldest it sent on (each once,
// in order, none missing where a reply covered it, and the bars the quotes
// opened after them), says "no more" only when the server sent fewer bars
// than asked, and shows its cursor's one bar in the information box, the
// date label and the crosshair. Two clicks of interval statistics give
// the same bars in either order. The events are made by one set of
// generators; a failure shrinks to its shortest history and events.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kline_history_scenario.h"
#include "platform/virtual_keys.h"
#include "sharecode/mythread.h"
#include "zeb/charts/kline/his_tech_obj.h"

namespace charts_test {
namespace {

using namespace std::chrono;

enum class EventKind { kKey, kAnswer, kResend, kTick };

struct Event {
  EventKind kind = EventKind::kKey;
  UINT key = VK_LEFT;
  int repeated = 0;  // answer: bars the server gained since (repeated in its reply)
  int cut = 0;       // answer: bars left off its oldest end (the server has no more)
  int step = 1;      // tick: trading minutes after the last tick
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
  switch (e.kind) {
    case EventKind::kKey: return os << "key " << e.key;
    case EventKind::kAnswer: return os << "answer repeating " << e.repeated << " cut " << e.cut;
    case EventKind::kResend: return os << "the last reply again";
    case EventKind::kTick: return os << "tick +" << e.step << " min";
  }
  return os;
}

rc::Gen<Event> Events() {
  using rc::gen::inRange;
  const auto kind = [](EventKind k) { return rc::gen::set(&Event::kind, rc::gen::just(k)); };
  return rc::gen::oneOf(
      rc::gen::build<Event>(kind(EventKind::kKey),
                            rc::gen::set(&Event::key, rc::gen::elementOf(std::vector<UINT>{
                                                          VK_LEFT, VK_LEFT, VK_LEFT, VK_RIGHT,
                                                          VK_HOME, VK_END, VK_UP, VK_DOWN}))),
      rc::gen::build<Event>(
          kind(EventKind::kAnswer),
          rc::gen::set(&Event::repeated,
                       rc::gen::weightedOneOf<int>(
                           {{3, rc::gen::just(0)}, {2, inRange(1, 8)}, {1, inRange(8, 3000)}})),
          rc::gen::set(&Event::cut, rc::gen::weightedOneOf<int>(
                                        {{4, rc::gen::just(0)}, {1, inRange(1, 2000)}}))),
      rc::gen::build<Event>(kind(EventKind::kResend)),
      rc::gen::build<Event>(kind(EventKind::kTick), rc::gen::set(&Event::step, inRange(0, 40))));
}

// Minute of the day of a trading minute (1 the first of the morning).
int MinuteOfDay(int tradingMinute) {
  const int morning = kMorningClose - kMorningOpen;
  return tradingMinute <= morning ? kMorningOpen + tradingMinute
                                  : kNoonOpen + tradingMinute - morning;
}

// The chart and what the server told it, by full date and time.
class HistoryRun : public ServedChartTest {
 protected:
  HistoryRun() {
    WritePaneFile("2", "KLINE,VOL,");
    // The refusals the chart traces are expected here.
    CMyThread::SetTraceSink([](const std::string&) {});
  }
  ~HistoryRun() override { CMyThread::SetTraceSink({}); }

  // Opens the chart on the scenario's history: the server answers the
  // first request with every bar of the held days.
  void Open(const Scenario& s) {
    const sys_days newest = NewestDay(s.newestShift);
    OpenChart(s.period, newest - days{s.heldDays + s.olderDays}, newest);
    server->SetDeals(DealsOf(s.deals));
    lo = hi = server->Count();
    while (lo > 0 && server->Bar(lo - 1).day > DayNumber(newest - days{s.heldDays})) --lo;
    Reply(lo, hi);
  }

  // Sends the server's bars [from, to) as the reply to the waiting request.
  void Reply(int from, int to) {
    const int asked = Asked();
    Send(from, to);
    if (to > from) {
      // The reply joins the held bars' oldest end or repeats some of them.
      RC_ASSERT(to >= lo || lo == hi);
      lo = std::min(lo, from);
      noMore = noMore || to - from < asked;
    }
  }

  // Opens the chart on a random history, then runs random events, each
  // followed by the check.
  template <typename Check>
  void Run(Check check) {
    Open(*Scenarios(1100, 400));
    check();
    for (const Event& e : *rc::gen::container<std::vector<Event>>(Events())) {
      Apply(e);
      check();
    }
  }

  void Apply(const Event& e) {
    switch (e.kind) {
      case EventKind::kKey: obj->OnKey(e.key); break;
      case EventKind::kAnswer: {
        if (!obj->IsRequestPending()) break;
        // The server counts back from its newest bar, the trade date's
        // bars among them; it repeats what it gained since the request
        // only from its history (the quotes' bars are the chart's own).
        const auto [from, to] = server->OlderStretch(hi + int(tickBars.size()) - AskedStart(),
                                                     Asked(), e.repeated, e.cut);
        Reply(from, to);
        break;
      }
      case EventKind::kResend:
        // Sent twice: the second finds no request waiting.
        if (obj->IsRequestPending() || last.empty()) break;
        RC_ASSERT(obj->OnData(last.data(), int(last.size())) == 0);
        break;
      case EventKind::kTick: Tick(e.step); break;
    }
  }

  // A pushed quote of the trade date: on minute bars it opens the bar of
  // its minute or moves it on; on longer bars it moves the newest.
  void Tick(int step) {
    if (obj->Raw().empty() || tickMinute + step > 240) return;
    tickMinute += step;
    if (tickMinute == 0) tickMinute = 1;
    const int minute = MinuteOfDay(tickMinute);
    const std::string push = Push({{SCodeInfo{kMarket, kCode}, minute, 10000 + uint32_t(step)}});
    obj->OnData(push.data(), int(push.size()));
    if (!IsMinutePeriod(server->Period())) return;
    const int slot = (tickMinute - 1) / server->Period();
    const uint32_t word =
        uint32_t(server->TradeDate() % 10000 * 10000 + minute / 60 * 100 + minute % 60);
    if (tickBars.empty() || tickSlot < slot) tickBars.push_back(word);
    else tickBars.back() = word;
    tickSlot = slot;
  }

  // The chart holds the server's bars [lo, hi), then the quotes' bars;
  // keyed, each year it carries is the bar's own.
  void ExpectHeld() const {
    const std::vector<SHistoryUnit>& raw = obj->Raw();
    RC_ASSERT(raw.size() == size_t(hi - lo) + tickBars.size());
    const std::vector<BarKey> keys = BarKeysOf(raw.data(), int(raw.size()), server->TradeDate());
    for (size_t i = 0; i < raw.size(); ++i) {
      const bool served = i < size_t(hi - lo);
      const uint32_t word = served ? server->Bar(lo + int(i)).word : tickBars[i - size_t(hi - lo)];
      RC_ASSERT(uint32_t(raw[i].nDate) == word);
      if (i > 0) RC_ASSERT(keys[i - 1] < keys[i]);
      if (served && IsMinutePeriod(server->Period()))
        RC_ASSERT(YearOfBarKey(keys[i]) == int(server->Bar(lo + int(i)).full / 100000000));
    }
    RC_ASSERT((obj->HistoryState() == 3) == noMore);
  }

  // A cursor shown (the mouse in the chart) shows the bar at its offset,
  // in the box, the label and the crosshair alike.
  void ExpectOneCursorBar() const {
    if (!obj->IsInfoTableShown()) return;
    const int bar = CursorWatch::CursorBarDate(*obj);
    const CursorWitnesses w = watch.Read(*obj);
    RC_ASSERT(w.box == bar);
    RC_ASSERT(w.label == bar);
    RC_ASSERT(w.crosshairX == CursorWatch::CursorBarCentre(*obj));
  }

  // Clicks at the visible bar of offset; the offset of the bar the mouse
  // reached (narrower bars than a pixel share one).
  int Click(int offset) {
    const int x = obj->XPositions()[size_t(offset)] + 1, y = 150;
    obj->OnMouseMove(x, y);
    const int reached = obj->CursorOffset();
    obj->OnLButtonDown(x, y);
    obj->OnLButtonUp(x, y);
    return reached;
  }

  int lo = 0, hi = 0;  // the server's bars the chart holds
  bool noMore = false;
  std::vector<uint32_t> tickBars;  // the date words of the quotes' bars
  int tickMinute = 0, tickSlot = -1;
};

RC_GTEST_FIXTURE_PROP(HistoryRun, HeldBarsAreTheServersFromTheOldestSent, ()) {
  Run([this] { ExpectHeld(); });
}

RC_GTEST_FIXTURE_PROP(HistoryRun, TheCursorShowsOneBar, ()) {
  Run([this] { ExpectOneCursorBar(); });
}

RC_GTEST_FIXTURE_PROP(HistoryRun, IntervalStatisticsTakeTheSameBarsInEitherOrder, ()) {
  Open(*Scenarios(1100, 400));
  const int visible = obj->End() - obj->First();
  RC_PRE(visible > 0);
  const int a = *rc::gen::inRange(0, visible), b = *rc::gen::inRange(0, visible);
  obj->OnCommand(kline_cmd::kIntervalStat);
  const int first = Click(a), second = Click(b);
  const SHistoryUnit* forward = statBars;
  const int forwardCount = statCount;
  Click(b);
  Click(a);
  RC_ASSERT(statBars == forward);
  RC_ASSERT(statCount == forwardCount);
  // Both clicked bars and the bars between.
  RC_ASSERT(forward == obj->Shown() + obj->First() + std::min(first, second));
  RC_ASSERT(forwardCount == std::abs(first - second) + 1);
}

}  // namespace
}  // namespace charts_test

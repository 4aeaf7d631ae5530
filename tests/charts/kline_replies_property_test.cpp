// Property test of which history replies the K-line page takes, while the
// user switches lines, pages and items with replies on their way: a server
// answers the chart's requests in the order they went out, each by what it
// asked (its item, its line, its kind, its count), repeating the first held
// bars it gained since or stopping where its history begins; replies get
// lost, the link is made again, and some are sent twice. The histories of
// two items run to a year and more of every line, of bars each with its own
// volume, without deals, or of one volume, and the chart asks for more than
// 8,000 bars at once where it holds that many.
//
// After every event the chart's bars are compared with the server's from
// scratch: they are the newest of the server's bars of the item and line
// the chart names, each once, in order. A reply is taken exactly when it
// answers the request that waits (the last one sent, not lost to the
// link), and then joins whole; any other reply changes nothing. "No more"
// shows only after a reply brought fewer bars than asked. The chart never
// claims to wait for a reply that can no longer come, and once the link is
// made again its next key at the oldest bar asks again.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "kline_history_scenario.h"
#include "platform/le_bytes.h"
#include "platform/virtual_keys.h"
#include "sharecode/mythread.h"
#include "zeb/views/stock/analysis_obj.h"

namespace charts_test {
namespace {

using namespace std::chrono;

constexpr int32_t kOtherCode = kCode + 1;

enum class SwitchKind { kKey, kAnswer, kLose, kRelink, kResend, kLine, kPage, kItem };

struct SwitchEvent {
  SwitchKind kind = SwitchKind::kKey;
  UINT key = VK_LEFT;
  bool control = false;  // key: with Control held
  int repeated = 0;      // answer: bars the server gained since (repeated in its reply)
  int cut = 0;           // answer: bars left off its oldest end (the server has no more)
  int which = 0;         // line: the period command; page: the kind; item: the item
};

std::ostream& operator<<(std::ostream& os, const SwitchEvent& e) {
  switch (e.kind) {
    case SwitchKind::kKey: return os << (e.control ? "Ctrl+" : "") << "key " << e.key;
    case SwitchKind::kAnswer: return os << "answer repeating " << e.repeated << " cut " << e.cut;
    case SwitchKind::kLose: return os << "the next reply lost";
    case SwitchKind::kRelink: return os << "the link made again";
    case SwitchKind::kResend: return os << "the last reply again";
    case SwitchKind::kLine: return os << "line command " << e.which;
    case SwitchKind::kPage: return os << "page " << e.which;
    case SwitchKind::kItem: return os << "item " << e.which;
  }
  return os;
}

rc::Gen<SwitchEvent> SwitchEvents() {
  using rc::gen::inRange;
  const auto kind = [](SwitchKind k) { return rc::gen::set(&SwitchEvent::kind, rc::gen::just(k)); };
  return rc::gen::weightedOneOf<SwitchEvent>({
      {6, rc::gen::build<SwitchEvent>(
              kind(SwitchKind::kKey),
              rc::gen::set(&SwitchEvent::key, rc::gen::elementOf(std::vector<UINT>{
                                                  VK_LEFT, VK_LEFT, VK_LEFT, VK_RIGHT, VK_HOME,
                                                  VK_END, VK_UP, VK_DOWN, VK_DOWN, VK_F8})),
              rc::gen::set(&SwitchEvent::control, rc::gen::arbitrary<bool>()))},
      {5,
       rc::gen::build<SwitchEvent>(
           kind(SwitchKind::kAnswer),
           rc::gen::set(&SwitchEvent::repeated,
                        rc::gen::weightedOneOf<int>(
                            {{4, rc::gen::just(0)}, {2, inRange(1, 8)}, {1, inRange(8, 300)}})),
           rc::gen::set(&SwitchEvent::cut, rc::gen::weightedOneOf<int>(
                                               {{4, rc::gen::just(0)}, {1, inRange(1, 2000)}})))},
      {1, rc::gen::build<SwitchEvent>(kind(SwitchKind::kLose))},
      {1, rc::gen::build<SwitchEvent>(kind(SwitchKind::kRelink))},
      {1, rc::gen::build<SwitchEvent>(kind(SwitchKind::kResend))},
      {1, rc::gen::build<SwitchEvent>(kind(SwitchKind::kLine),
                                      rc::gen::set(&SwitchEvent::which, inRange(0, 7)))},
      {2, rc::gen::build<SwitchEvent>(kind(SwitchKind::kPage),
                                      rc::gen::set(&SwitchEvent::which, inRange(0, 4)))},
      {1, rc::gen::build<SwitchEvent>(kind(SwitchKind::kItem),
                                      rc::gen::set(&SwitchEvent::which, inRange(0, 2)))},
  });
}

// A K-line request as it went out.
struct Asked {
  uint16_t type = 0;
  int32_t code = 0;
  int start = 0;   // bars held, counted back from the newest
  int wanted = 0;  // bars asked
};

class RepliesRun : public ChartsTest {
 protected:
  RepliesRun() {
    WritePaneFile("2", "KLINE,VOL,");
    CMyThread::SetTraceSink([](const std::string&) {});
  }
  ~RepliesRun() override { CMyThread::SetTraceSink({}); }

  void Open(const Scenario& s) {
    scenario = s;
    newest = NewestDay(s.newestShift);
    // Day, week and month lines end on the trade date; minute bars on the
    // trading day before it (quotes would open the trade date's).
    const std::string table = sim::BuildMarketTable(
        DayNumber(newest), 1, {{kMorningOpen, kMorningClose}, {kNoonOpen, kNoonClose}},
        {sim::MarketTableBlock{kMarket,
                               {tables_test::Item(kCode, "item", 10000),
                                tables_test::Item(kOtherCode, "other", 10000)}}});
    RC_ASSERT(store.ParseMarketTable(table.data(), int(table.size())) == 0);
    for (int32_t code : {kCode, kOtherCode}) {
      const SCodeInfo key{kMarket, code};
      items.push_back(store.FindStock(&key));
    }
    page = std::make_unique<CAnalisysObj>(&store);
    page->SetOwner(&keys);
    page->SetRect(0, 0, 1000, 600);
    page->SetStock(items[0]);
    item = 0;
    page->SetKind(1);
    page->OnCommand(CommandOf(s.period));
    Sent();
    // The day line's reply, then the line's own, which the chart takes.
    while (!queue.empty()) Answer(0, 0);
  }

  // The server's history of an item and a line. The first item's days
  // trade as the scenario says; the second's trade nothing (a quiet
  // collectible).
  const HistoryServer& Server(int32_t code, int period) {
    std::unique_ptr<HistoryServer>& server = servers[{code, period}];
    if (!server) {
      sys_days last = newest;
      while (IsMinutePeriod(period) && (last == newest || !IsTradingDay(last))) last -= days{1};
      server = std::make_unique<HistoryServer>(
          period, newest - days{scenario.heldDays + scenario.olderDays}, last);
      server->SetDeals(DealsOf(code == kCode ? scenario.deals : HistoryDeals::kQuiet));
    }
    return *server;
  }

  static UINT CommandOf(int period) {
    for (UINT id = kline_cmd::kFirstPeriod; id <= kline_cmd::kLastPeriod; ++id)
      if (PeriodOfCommand(id) == period) return id;
    return kline_cmd::kDayPeriod;
  }

  // The K-line requests sent since the last look go to the server's queue;
  // one that starts a series clears its "no more".
  void Sent() {
    for (; seen < frame.requests.size(); ++seen) {
      const tables_test::RequestRecorder::Request& r = frame.requests[seen];
      const uint16_t group = r.type & 0xFF00;
      if (group != PKT_HIS_KLINE && group != PKT_HIS_KLINE_MORE) continue;
      const uint8_t* b = reinterpret_cast<const uint8_t*>(r.bytes.data());
      latest = Asked{r.type, int32_t(platform::ReadU32(b + 14)), int(platform::ReadU32(b + 20)),
                     int(platform::ReadU32(b + 26))};
      queue.push_back(latest);
      lostQuietly = false;
      if (group == PKT_HIS_KLINE) noMore = false;
    }
  }

  // The server's reply to a request: a first request gets the bars of the
  // held days (at least as many as asked), older bars the stretch before
  // the held ones.
  std::pair<int, int> Stretch(const Asked& a, int repeated, int cut) {
    const HistoryServer& server = Server(a.code, a.type & 0xFF);
    const int count = server.Count();
    if ((a.type & 0xFF00) == PKT_HIS_KLINE) {
      int from = count;
      const int32_t heldFrom = DayNumber(newest - days{scenario.heldDays});
      while (from > 0 && server.Bar(from - 1).day > heldFrom) --from;
      return {std::max(0, std::min(from, count - a.wanted)), count};
    }
    return server.OlderStretch(count - a.start, a.wanted, repeated, cut);
  }

  void Answer(int repeated, int cut) {
    if (queue.empty()) return;
    const Asked a = queue.front();
    queue.pop_front();
    const auto [from, to] = Stretch(a, repeated, cut);
    const int32_t code = a.code;
    last = HistoryBody(a.type, Server(code, a.type & 0xFF).Records(from, to), kMarket, code);
    lastAsked = a;
    Deliver(a, from, to);
  }

  // The last reply sent again: a server repeating itself. Not while the
  // request that waits is of its item and kind (nothing tells the two
  // apart but a count the reply does not carry).
  void Resend() {
    const bool alike = lastAsked.type == latest.type && lastAsked.code == latest.code;
    if (last.empty() || (page->HisTech().IsRequestPending() && alike)) return;
    Deliver(lastAsked, 0, 0);
  }

  // Delivers the last reply, the answer to a: taken whole when it answers
  // the request that waits, else nothing changes.
  void Deliver(const Asked& a, int from, int to) {
    CHisTechObj& chart = page->HisTech();
    const bool answers = chart.IsRequestPending() && a.type == latest.type &&
                         a.code == latest.code && a.start == latest.start &&
                         a.wanted == latest.wanted;
    const std::vector<SHistoryUnit> before = chart.Raw();
    const int state = chart.HistoryState();
    const bool pending = chart.IsRequestPending();
    page->OnData(last.data(), int(last.size()));
    if (!answers) {
      RC_ASSERT(chart.Raw().size() == before.size());
      RC_ASSERT(std::equal(before.begin(), before.end(), chart.Raw().begin(),
                           [](const SHistoryUnit& x, const SHistoryUnit& y) {
                             return x.nDate == y.nDate && x.nVolume == y.nVolume;
                           }));
      RC_ASSERT(chart.HistoryState() == state);
      RC_ASSERT(chart.IsRequestPending() == pending);
      return;
    }
    RC_ASSERT(!chart.IsRequestPending());
    if (to <= from) return;
    // Whole: from the reply's oldest bar on, as far as the chart holds.
    const int count = Server(a.code, a.type & 0xFF).Count();
    const int held = int(before.size());
    RC_ASSERT(int(chart.Raw().size()) == count - std::min(from, count - held));
    noMore = noMore || to - from < a.wanted;
  }

  // A key as the page takes it, Control held or not.
  void Key(UINT key, bool control) {
    keys.control = control;
    page->OnKey(key);
    keys.control = false;
  }

  void Apply(const SwitchEvent& e) {
    switch (e.kind) {
      case SwitchKind::kKey: Key(e.key, e.control); break;
      case SwitchKind::kAnswer: Answer(e.repeated, e.cut); break;
      case SwitchKind::kLose:
        if (queue.empty()) break;
        lostQuietly = lostQuietly || queue.size() == 1;
        queue.pop_front();
        break;
      case SwitchKind::kRelink: Relink(); break;
      case SwitchKind::kResend: Resend(); break;
      case SwitchKind::kLine: page->OnCommand(kline_cmd::kFirstPeriod + UINT(e.which)); break;
      case SwitchKind::kPage: page->SetKind(e.which); break;
      case SwitchKind::kItem:
        item = e.which;
        page->SetStock(items[size_t(e.which)]);
        break;
    }
    Sent();
  }

  // The link is lost and made again: no reply on its way comes. The chart
  // holding bars on the technical page asks again at the next key that
  // reaches the oldest bar (Ctrl+Left there).
  void Relink() {
    queue.clear();
    lostQuietly = false;
    store.NoteLinkChange();
    CHisTechObj& chart = page->HisTech();
    RC_ASSERT(!chart.IsRequestPending());
    if (page->GetPage() != kPageTechnical || chart.Raw().empty() || noMore) return;
    const size_t requests = frame.requests.size();
    chart.SetRange(0, int(chart.Raw().size()));
    chart.Recompute(EChartChange::kRange);
    Key(VK_LEFT, true);
    RC_ASSERT(frame.requests.size() == requests + 1);
  }

  // The chart's bars are the newest of the server's bars of the item and
  // line it names, each once, in order; "no more" only after a reply
  // brought fewer than asked; it waits only for a reply that can come.
  void Check() {
    CHisTechObj& chart = page->HisTech();
    const std::vector<SHistoryUnit>& raw = chart.Raw();
    if (chart.IsRequestPending()) RC_ASSERT(!queue.empty() || lostQuietly);
    if (raw.empty()) return;
    const HistoryServer& server = Server(items[size_t(item)]->code, chart.GetPeriod());
    const int from = server.Count() - int(raw.size());
    RC_ASSERT(from >= 0);
    for (size_t i = 0; i < raw.size(); ++i) {
      const SHistoryRecord r = server.Record(from + int(i));
      RC_ASSERT(uint32_t(raw[i].nDate) == r.date);
      RC_ASSERT(raw[i].nVolume == r.volume);
    }
    RC_ASSERT((chart.HistoryState() == 3) == noMore);
  }

  Scenario scenario;
  sys_days newest{};
  std::vector<SStockInfo*> items;
  int item = 0;
  std::unique_ptr<CAnalisysObj> page;
  ControlOwner keys;
  std::map<std::pair<int32_t, int>, std::unique_ptr<HistoryServer>> servers;
  size_t seen = 0;           // requests looked at
  std::deque<Asked> queue;   // requests the server has yet to answer, oldest first
  Asked latest;              // the last K-line request sent
  bool lostQuietly = false;  // the last request's reply was lost, the link kept
  bool noMore = false;       // a reply to the series brought fewer bars than asked
  std::string last;          // the last reply sent
  Asked lastAsked;           // the request it answered
};

RC_GTEST_FIXTURE_PROP(RepliesRun, EveryReplyAnswersItsOwnRequest, ()) {
  // Half of them on 5-minute bars, where a key asks for ten thousand bars
  // and more.
  Open(*rc::gen::resize(
      100, Scenarios(700, 500,
                     rc::gen::weightedOneOf<int>({{1, rc::gen::just(kPeriod5)}, {1, Periods()}}))));
  Check();
  for (const SwitchEvent& e : *rc::gen::container<std::vector<SwitchEvent>>(SwitchEvents())) {
    Apply(e);
    Check();
  }
}

}  // namespace
}  // namespace charts_test

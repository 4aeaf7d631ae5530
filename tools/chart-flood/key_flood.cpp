// Keys timed under a flood of pushed tick records (key_flood.h).
#include "tools/chart-flood/key_flood.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/le_bytes.h"
#include "platform/window.h"
#include "sim/market/market_clock.h"
#include "sim/quote-server/chart_replies.h"
#include "sim/quote-server/quote_server.h"
#include "tools/chart-flood/shown_kline.h"
#include "tools/screenshot/program_run.h"
#include "zeb/messages.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/packets/kline_packets.h"
#include "zeb/views/stock/stock_view.h"

namespace key_flood {

using Clock = std::chrono::steady_clock;

using chart_flood::kShown;
// A key still unanswered after this long is counted as unanswered.
constexpr auto kKeyGiveUp = std::chrono::seconds(10);

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Each key's press and the history request that answers it.
class CKeyTimes {
 public:
  // On the pressing thread, just before the key is queued.
  void Pressed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pressed = Clock::now();
    m_waiting = true;
    ++m_keys;
  }
  // On the user-interface thread, as a history request leaves.
  void Requested() {
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_waiting) return;
    m_waiting = false;
    m_ms.push_back(MsBetween(m_pressed, now));
  }
  // The key pressed last is waiting for its request, since this long.
  bool Waiting(Clock::duration* since) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *since = Clock::now() - m_pressed;
    return m_waiting;
  }
  std::vector<double> Answered() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ms;
  }
  int Keys() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keys;
  }

 private:
  mutable std::mutex m_mutex;
  Clock::time_point m_pressed;
  bool m_waiting = false;
  int m_keys = 0;
  std::vector<double> m_ms;
};

// The main window as the store sees it: every message goes on to the
// frame, and the moment a K-line history request leaves is noted first.
class CRequestTap : public platform::MsgTarget {
 public:
  CRequestTap(HWND frame, CKeyTimes& times) : m_frame(frame), m_times(times) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QUOTE_REQUEST && wParam == kRequestQuoteData && lParam) {
      const char* data = reinterpret_cast<const char*>(lParam);
      int32_t length = 0;
      std::memcpy(&length, data, sizeof length);
      const bool history = length >= 2 && (platform::ReadU16(data + 4) & 0xFF00) == PKT_HIS_KLINE;
      if (history) m_times.Requested();
    }
    return ::SendMessage(m_frame, message, wParam, lParam);
  }

 private:
  HWND m_frame;
  CKeyTimes& m_times;
};

// The simulator's pushes of the items' tick records, paced to the rate
// asked for; a write blocks while the program has not taken the last ones.
class CPushFlood {
 public:
  CPushFlood(sim::QuoteServer& server, int connection, std::vector<sim::WalkItem> items,
             const SKeyFloodOptions& options)
      : m_server(server), m_connection(connection), m_items(std::move(items)), m_options(options) {}
  ~CPushFlood() { Stop(); }

  void Start() {
    m_start = Clock::now();
    m_thread = std::thread([this] { Run(); });
  }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_end == Clock::time_point{}) m_end = Clock::now();
  }
  long Records() const { return m_records.load(); }
  long Pushes() const { return m_pushes.load(); }
  double Seconds() const { return MsBetween(m_start, m_end) / 1000; }

 private:
  void Run() {
    const double perRecord = m_options.recordsPerSecond > 0 ? 1.0 / m_options.recordsPerSecond : 0;
    uint16_t minute = m_server.Market().ClockMinute();
    for (uint32_t k = 0; !m_stop; ++k) {
      if (perRecord > 0) {
        const auto due = m_start + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(m_records * perRecord));
        if (due > Clock::now()) std::this_thread::sleep_until(due);
      }
      if (k % 1024 == 0) minute = m_server.Market().ClockMinute();
      // Each item deals a lot of 100 a step from its price, up or down.
      for (size_t i = 0; i < m_items.size(); ++i) {
        sim::WalkItem& item = m_items[i];
        const uint32_t step = std::max<uint32_t>(1, item.preClose / 1000);
        item.price = (k + i) % 4 < 2 ? item.price + step : item.price - step;
        item.high = std::max(item.high, item.price);
        item.low = item.low == 0 ? item.price : std::min(item.low, item.price);
        item.volume += 100;
        item.lastDeal = 100;
        item.amount += uint64_t(item.price) * 100;
      }
      if (!m_server.SendTo(m_connection, sim::BuildPushTicks(m_items, minute))) break;
      m_records += long(m_items.size());
      ++m_pushes;
    }
    m_end = Clock::now();
  }

  sim::QuoteServer& m_server;
  int m_connection;
  std::vector<sim::WalkItem> m_items;
  SKeyFloodOptions m_options;
  std::atomic<bool> m_stop{false};
  std::atomic<long> m_records{0}, m_pushes{0};
  Clock::time_point m_start, m_end;
  std::thread m_thread;
};

// Presses F8 on the view every so often, once the last key was answered
// (or given up on), until the time is over.
class CKeyPresser {
 public:
  CKeyPresser(QWidget* view, CKeyTimes& times, const SKeyFloodOptions& options)
      : m_view(view), m_times(times), m_options(options) {}
  ~CKeyPresser() {
    if (m_thread.joinable()) m_thread.join();
  }
  void Start() {
    m_thread = std::thread([this] { Run(); });
  }
  bool Done() const { return m_done.load(); }

 private:
  void Run() {
    const auto end = Clock::now() + std::chrono::seconds(m_options.seconds);
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(m_options.keyEveryMs));
      Clock::duration since{};
      while (m_times.Waiting(&since) && since < kKeyGiveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (Clock::now() >= end) break;
      // Queued as the window system queues a key: the program takes it
      // when it next looks at its input.
      m_times.Pressed();
      QCoreApplication::postEvent(m_view,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier));
      QCoreApplication::postEvent(m_view,
                                  new QKeyEvent(QEvent::KeyRelease, Qt::Key_F8, Qt::NoModifier));
    }
    // The last key's answer, if it comes.
    Clock::duration since{};
    while (m_times.Waiting(&since) && since < kKeyGiveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_done = true;
  }

  QWidget* m_view;
  CKeyTimes& m_times;
  SKeyFloodOptions m_options;
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

// The shown item first, then the other items of its market, over again
// when a push holds more records than the market has items.
std::vector<sim::WalkItem> PushedItems(sim::QuoteServer& server, int count) {
  std::vector<sim::WalkItem> others;
  sim::WalkItem item;
  for (SCodeInfo code : chart_flood::OthersOfShownMarket())
    if (server.Market().Day(code.code, &item, nullptr)) others.push_back(item);
  std::vector<sim::WalkItem> items;
  if (server.Market().Day(kShown.code, &item, nullptr)) items.push_back(item);
  for (size_t i = 0; !others.empty() && static_cast<int>(items.size()) < count; ++i)
    items.push_back(others[i % others.size()]);
  return items;
}

int Run(const SKeyFloodOptions& options) {
  sim::QuoteServerOptions q;
  q.port = 0;
  q.clock = sim::MarketClock::OnMachineDay();
  sim::QuoteServer server(q);
  if (!server.Start()) {
    std::fprintf(stderr, "zeb_chart_flood: the quote simulator did not start\n");
    return 1;
  }
  SProgramRunOptions run;
  run.quote = "127.0.0.1:" + std::to_string(server.Port());
  run.tradePanels = false;
  run.stageTimeoutMs = (options.seconds + 120) * 1000;
  CKeyTimes times;
  bool shown = false;
  long records = 0, pushes = 0;
  double floodSeconds = 0;
  std::string loadBefore, loadAfter;
  run.whileRunning = [&](CMainFrame& frame) {
    CStockView* view = chart_flood::ShowFiveMinuteKLine();
    shown = view != nullptr;
    if (!shown) return;
    CPublic* store = CPublic::GetInstance();
    CRequestTap tap(frame.GetSafeHwnd(), times);
    store->SetMainWnd(tap.GetSafeHwnd());
    loadBefore = LoadAverage();
    {
      CPushFlood flood(server, server.Accepted(), PushedItems(server, options.recordsPerPush),
                       options);
      CKeyPresser presser(view->GetWidget(), times, options);
      flood.Start();
      presser.Start();
      platform::PumpUntil([&] { return presser.Done(); }, (options.seconds + 60) * 1000);
      flood.Stop();
      records = flood.Records();
      pushes = flood.Pushes();
      floodSeconds = flood.Seconds();
    }
    loadAfter = LoadAverage();
    // What the flood left queued is taken before the close.
    platform::PumpMessages(500);
    store->SetMainWnd(frame.GetSafeHwnd());
  };
  const SProgramRunResult result = RunProgramOnce(run);
  server.Stop();
  if (!result.ok || !shown) {
    std::fprintf(stderr, "zeb_chart_flood: the K-line was not shown (%s)\n",
                 result.failedStage.c_str());
    return 1;
  }
  std::vector<double> answered = times.Answered();
  const int keys = times.Keys();
  std::printf("keys under the flood: %d pressed, %zu answered\n", keys, answered.size());
  std::printf("press to request (ms):");
  for (double ms : answered) std::printf(" %.1f", ms);
  std::printf("\n");
  double worst = 0, median = 0;
  if (!answered.empty()) {
    std::sort(answered.begin(), answered.end());
    worst = answered.back();
    median = answered[answered.size() / 2];
  }
  std::printf("worst %.1f ms, median %.1f ms (limit %.0f ms)\n", worst, median, options.limitMs);
  std::printf("pushed %ld records in %ld pushes in %.1f s: %.0f records a second (asked %ld)\n",
              records, pushes, floodSeconds, floodSeconds > 0 ? double(records) / floodSeconds : 0,
              options.recordsPerSecond);
  std::printf("load average before %s, after %s\n", loadBefore.c_str(), loadAfter.c_str());
  const bool allAnswered = keys > 0 && static_cast<int>(answered.size()) == keys;
  return allAnswered && worst <= options.limitMs ? 0 : 1;
}

}  // namespace key_flood

int RunKeyFlood(const SKeyFloodOptions& options) { return key_flood::Run(options); }

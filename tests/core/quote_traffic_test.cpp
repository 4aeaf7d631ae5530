// The frame's quote traffic: the dispatch table per packet type with
// bodies that are too short and long enough, bodies never written to, the
// request funnel's kinds, the alarm request (capped) and the update offer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "sharecode/mythread.h"
#include "support/shell_temp_folders.h"
#include "support/shell_test_app.h"
#include "support/packet_bytes.h"
#include "zeb/core/frame/quote_traffic.h"
#include "zeb/messages.h"
#include "zeb/store/public_store.h"

namespace {

using test_support::Bytes;

// A quote-list body (type, tag, count, total, slot) with records of a code
// and a last price each.
std::string QuoteList(uint16_t type, uint16_t count,
                      std::vector<std::pair<int32_t, uint32_t>> records) {
  // The head is 12 bytes (type, tag 1, count, total 0, slot 0), and the cut lengths in
  // DispatchTable count from it.
  Bytes b;
  b.U16(type).U16(1).U16(count).U16(0).U32(0);
  for (auto [code, last] : records) {
    // Each record is 54 bytes: market 4100, the code, 12 zero bytes, the last price and 32 zero
    // bytes. The price is an integer that the traffic divides by 1000, so 12340 arrives as 12.34.
    b.U16(4100).U32(uint32_t(code)).Zeros(12).U32(last).Zeros(32);
  }
  return b.data;
}

std::string Notice(const std::string& text, int16_t declared) {
  // The head is 8 bytes (type, declared text length, four zero bytes), so cutting the body to 6
  // bytes leaves the head short. The text and a zero byte follow the head.
  Bytes b;
  b.U16(PKT_NOTICE).U16(uint16_t(declared)).U32(0).Text(text).Zeros(1);
  return b.data;
}

class TradeWindow : public platform::MsgTarget {
 public:
  struct Message {
    UINT message;
    WPARAM wParam;
    std::string packet;  // WM_TRADE_QUOTE 3: the packet's bytes
    std::map<int, double> prices;
    LPARAM lParam;
  };
  std::vector<Message> got;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    Message m{message, wParam, {}, {}, lParam};
    // Only the single-quote message (wParam 3) carries a packet, through the pointer in lParam.
    // Its bytes are copied inside the handler so that they can be compared after the call has
    // returned.
    if (message == WM_TRADE_QUOTE && wParam == 3) {
      auto* q = reinterpret_cast<const STradeQuotePacket*>(lParam);
      m.packet.assign(static_cast<const char*>(q->data), size_t(q->length));
    }
    // The price map travels by pointer in wParam and is copied for the same reason.
    if (message == WM_TRADE_PRICES) m.prices = *reinterpret_cast<const TradePriceMap*>(wParam);
    got.push_back(m);
    return 1;
  }
};

struct RecordingTrafficHost : IQuoteTrafficHost {
  std::vector<std::string> routed;
  int rebuilds = 0;
  std::vector<std::string> asked;
  std::vector<std::string> calls;
  HWND trade = nullptr;
  // Route is not part of the host interface: the fixture's route hook calls it, so every routed
  // body is recorded here.
  void Route(const void* body, int length) {
    routed.emplace_back(static_cast<const char*>(body), size_t(length));
  }
  void RebuildKeyboardIndex() override { ++rebuilds; }
  HWND TradeWindow() override { return trade; }
  // This always accepts, so a request never fails on the host side, and only its body is kept.
  bool AskData(const void* body, int length) override {
    asked.emplace_back(static_cast<const char*>(body), size_t(length));
    return true;
  }
  void SelectCode(SCodeInfo code) override {
    calls.push_back("select " + std::to_string(code.code));
  }
  void RunTypedCommand(const char* text) override { calls.push_back(std::string("typed ") + text); }
  void OpenBlock(const char* name) override { calls.push_back(std::string("block ") + name); }
  void ShowIndicator(const char* name) override { calls.push_back(std::string("formula ") + name); }
};

// The main window of the store's requests: hands them to the traffic.
class FunnelWindow : public platform::MsgTarget {
 public:
  CQuoteTraffic* traffic = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Until traffic is set, requests are answered with 0 and go nowhere.
    if (message == WM_QUOTE_REQUEST && traffic)
      return traffic->OnQuoteRequest(wParam, reinterpret_cast<const void*>(lParam));
    return 0;
  }
};

// Members are built in declaration order, so store and host exist before traffic takes them by
// reference.
struct QuoteTrafficTest : ::testing::Test {
  shell_test::TempFolders folders;
  CPublic store;
  TradeWindow tradeWindow;
  RecordingTrafficHost host;
  CQuoteTraffic traffic{host, store};
  std::vector<std::string> traces;

  QuoteTrafficTest() {
    shell_test::EnsureQtApp();
    host.trade = tradeWindow.GetSafeHwnd();
    // Mode 2 lets trading packets through; QuotesOnlyKeepsTradingPacketsBack switches to mode 1 to
    // see them refused.
    store.SetLoginMode(2);
    traffic.programDir = [this] { return folders.ProgramDir(); };
    traffic.route = [this](const void* body, int length) { host.Route(body, length); };
    // Every trace line the traffic writes lands here. The sink captures this, so the destructor
    // clears it before the fixture goes.
    CMyThread::SetTraceSink([this](const std::string& line) { traces.push_back(line); });
  }
  ~QuoteTrafficTest() override { CMyThread::SetTraceSink(nullptr); }

  LRESULT Dispatch(const std::string& body) {
    // The traffic gets a copy, and afterwards the copy must still equal the original.
    const std::string copy = body;
    const LRESULT result = traffic.OnQuotePacket(copy.data(), int(copy.size()));
    EXPECT_EQ(copy, body) << "the body was written to";
    return result;
  }
};

TEST_F(QuoteTrafficTest, DispatchTable) {
  const std::string single = QuoteList(PKT_SINGLE_QUOTE, 1, {{600001, 12340}});
  const std::string prices = QuoteList(PKT_TRADE_QUOTES, 2, {{600001, 12340}, {600002, 5}});
  const std::string alarms = QuoteList(PKT_ALARM_QUOTES, 2, {{1, 1}, {2, 2}});
  // Type 0x2B00, then 7 bytes, a count of 3 at offset 9 and 20 bytes. Cut to 10 bytes, only half
  // the count is there; that is traced, yet the result stays 1.
  const std::string tick = Bytes().U16(0x2B00).Zeros(7).U16(3).Zeros(20).data;
  const std::string emptyTick = Bytes().U16(0x0B00).Zeros(7).U16(0).Zeros(20).data;
  const std::string report = QuoteList(0x0200, 1, {{1, 1}});
  const std::string table = Bytes().U16(PKT_INIT_DATA).Zeros(40).data;
  struct Case {
    const char* what;
    std::string body;
    LRESULT result;
    size_t routed;     // packets routed after this one, in total
    size_t tradeMsgs;  // messages the trading window got, in total
    size_t traces;     // trace lines, in total
  } cases[] = {
      {"single quote to the trading window", single, 1, 0, 1, 0},
      {"single quote shorter than its head", single.substr(0, 10), -1, 0, 1, 1},
      {"prices to the trading window", prices, 1, 0, 2, 1},
      {"prices with a count past the body", prices.substr(0, 12 + 54 + 20), 0, 0, 2, 2},
      {"prices with none", QuoteList(PKT_TRADE_QUOTES, 0, {}), 0, 0, 2, 2},
      {"alarm quotes kept", alarms, 1, 0, 2, 2},
      {"alarm quotes cut short", alarms.substr(0, 60), 0, 0, 2, 3},
      {"push tick routed", tick, 1, 1, 2, 3},
      {"empty push tick dropped", emptyTick, 1, 1, 2, 3},
      {"push tick shorter than its count", tick.substr(0, 10), 1, 1, 2, 4},
      {"quote list routed", report, 1, 2, 2, 4},
      {"market table routed", table, 1, 3, 2, 4},
      {"one byte", std::string(1, '\x02'), 0, 3, 2, 5},
  };
  // Counts are running totals, so a case that routes, messages or traces nothing leaves them where
  // the case before left them. For example, the cut prices case (head, one record and 20 bytes of
  // a second record that the count promises) adds one trace and no message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Dispatch(c.body), c.result);
    EXPECT_EQ(host.routed.size(), c.routed);
    EXPECT_EQ(tradeWindow.got.size(), c.tradeMsgs);
    EXPECT_EQ(traces.size(), c.traces);
  }
  // There is one rebuild over the whole table. The empty tick was never routed, so the only tick
  // routed is the full one.
  EXPECT_EQ(host.rebuilds, 1);
  EXPECT_EQ(host.routed[0], tick);
  ASSERT_EQ(tradeWindow.got.size(), 2u);
  EXPECT_EQ(tradeWindow.got[0].message, WM_TRADE_QUOTE);
  EXPECT_EQ(tradeWindow.got[0].packet, single);
  EXPECT_EQ(tradeWindow.got[1].message, WM_TRADE_PRICES);
  // 12340 / 1000 = 12.34 and 5 / 1000 = 0.005.
  EXPECT_EQ(tradeWindow.got[1].prices, (std::map<int, double>{{600001, 12.34}, {600002, 0.005}}));
  // The list still holds two records with code 2 second, so the cut alarm packet, answered with 0,
  // did not leave a shorter list.
  EXPECT_EQ(traffic.AlarmQuotes().size(), 2u);
  EXPECT_EQ(+traffic.AlarmQuotes()[1].code.code, 2);
}

TEST_F(QuoteTrafficTest, QuotesOnlyKeepsTradingPacketsBack) {
  store.SetLoginMode(1);
  // In mode 1 both trading packets answer -1 and the trading window hears nothing.
  EXPECT_EQ(Dispatch(QuoteList(PKT_SINGLE_QUOTE, 1, {{1, 1}})), -1);
  EXPECT_EQ(Dispatch(QuoteList(PKT_TRADE_QUOTES, 1, {{1, 1}})), -1);
  EXPECT_TRUE(tradeWindow.got.empty());
}

TEST_F(QuoteTrafficTest, NoticeBodies) {
  // Fields are split at "^~": the first gives the update flag 1, the last gives the text.
  const std::string text = "1^~2024-01-01^~t^~hello";
  EXPECT_EQ(Dispatch(Notice(text, int16_t(text.size()))), 1);
  EXPECT_EQ(traffic.Notice().text, "hello");
  EXPECT_EQ(traffic.Notice().updateFlag, 1);
  // A declared length past the body, or a body without its head, is dropped.
  EXPECT_EQ(Dispatch(Notice("x", 500)), 1);
  EXPECT_EQ(Dispatch(Notice("x", 1).substr(0, 6)), 1);
  EXPECT_EQ(traffic.Notice().text, "hello");
  // Each of the two dropped bodies wrote one trace line.
  EXPECT_EQ(traces.size(), 2u);
  // No text clears the notice.
  EXPECT_EQ(Dispatch(Notice("", 0)), 1);
  EXPECT_EQ(traffic.Notice().text, "");
  EXPECT_EQ(traffic.Notice().updateFlag, 0);
}

TEST_F(QuoteTrafficTest, RequestFunnel) {
  // A null item, and next an item with code 0, are refused with 0.
  EXPECT_EQ(traffic.OnQuoteRequest(kRequestItem, nullptr), 0);
  const SCodeInfo none{0, 0}, item{4100, 600001};
  EXPECT_EQ(traffic.OnQuoteRequest(kRequestItem, &none), 0);
  EXPECT_EQ(traffic.OnQuoteRequest(kRequestItem, &item), 1);
  ASSERT_EQ(tradeWindow.got.size(), 1u);
  // A valid item reaches the trading window as wParam 2 with the code in lParam, and the host
  // selects it.
  EXPECT_EQ(tradeWindow.got[0].wParam, 2u);
  EXPECT_EQ(tradeWindow.got[0].lParam, 600001);
  // The quote-data request is a 32-bit length followed by that many bytes; only the bytes after
  // the length reach AskData.
  const std::string request = Bytes().U32(3).Text("abc").data;
  EXPECT_EQ(traffic.OnQuoteRequest(kRequestQuoteData, request.data()), 1);
  EXPECT_EQ(host.asked, std::vector<std::string>{"abc"});
  EXPECT_EQ(traffic.OnQuoteRequest(kRequestCommand, "03"), 1);
  EXPECT_EQ(traffic.OnQuoteRequest(kRequestBlock, "mine"), 1);
  EXPECT_EQ(traffic.OnQuoteRequest(kRequestFormula, "MACD"), 1);
  // An unknown kind still answers 1 but calls nothing on the host.
  EXPECT_EQ(traffic.OnQuoteRequest(9, "x"), 1);
  const std::vector<std::string> calls = {"select 600001", "typed 03", "block mine",
                                          "formula MACD"};
  EXPECT_EQ(host.calls, calls);
  // In mode 1 the item request no longer reaches the trading window.
  store.SetLoginMode(1);
  traffic.OnQuoteRequest(kRequestItem, &item);
  EXPECT_EQ(tradeWindow.got.size(), 1u);
}

// The link going off line or on line again is noted in the store, where
// a chart that waits for a reply learns that it waits in vain.
TEST_F(QuoteTrafficTest, TheLinkGoingOrComingIsNotedInTheStore) {
  const int before = store.LinkChanges();
  // Each change, off line or on line, adds one to the store's counter.
  EXPECT_EQ(traffic.OnLinkState(0), 0);
  EXPECT_EQ(store.LinkChanges(), before + 1);
  traffic.OnLinkState(1);
  EXPECT_EQ(store.LinkChanges(), before + 2);
}

TEST_F(QuoteTrafficTest, AlarmRequestIsCappedToOneFrame) {
  FunnelWindow funnel;
  funnel.traffic = &traffic;
  // The funnel becomes the store's main window, so a WM_QUOTE_REQUEST sent there comes back into
  // OnQuoteRequest.
  store.SetMainWnd(funnel.GetSafeHwnd());
  // With no alarm file loaded there is nothing to ask for, so the answer is 0 and no request is
  // made.
  EXPECT_EQ(traffic.SendAlarmRequest(), 0);
  EXPECT_TRUE(host.asked.empty());
  std::string file;
  // 400 records of 26 bytes each: market 4100, codes 1 to 400, then 20 zero bytes.
  for (int i = 0; i < 400; ++i) file += Bytes().U16(4100).U32(uint32_t(i + 1)).Zeros(20).data;
  folders.Write("INDEX/ALARM.DEX", file);
  ASSERT_TRUE(store.LoadAlarmFile(folders.Path("INDEX/ALARM.DEX").c_str()));
  // Only 338 of the 400 codes are sent: 12 head bytes plus 6 per code give 2040 bytes, within
  // kLinkMaxRequest.
  EXPECT_EQ(traffic.SendAlarmRequest(), 338);
  ASSERT_EQ(host.asked.size(), 1u);
  const std::string& r = host.asked[0];
  EXPECT_EQ(r.size(), 12u + 6u * 338u);
  EXPECT_LE(r.size(), size_t(kLinkMaxRequest));
  // The head's fourth field is the code count. Each 6-byte entry after the 12-byte head is a
  // market and a code, the first being 4100 and 1.
  EXPECT_EQ(r.substr(0, 8), Bytes().U16(0x3300).U16(0x3000).U16(1).U16(338).data);
  EXPECT_EQ(r.substr(12, 6), Bytes().U16(4100).U32(1).data);
}

TEST_F(QuoteTrafficTest, UpdateOffer) {
  platform::ScopedRecordingBoxes boxes;
  std::vector<int> started, offered;
  int answer = IDCANCEL;
  bool startWorks = true;
  // The hooks record the offer's mode and the start flag; answer and startWorks decide what they
  // return.
  traffic.showNotice = [&](int mode, const std::string&) {
    offered.push_back(mode);
    return answer;
  };
  traffic.startUpdater = [&](int flag) {
    started.push_back(flag);
    return startWorks;
  };
  // No notice, no offer: nothing at show time; the menu starts it at once.
  EXPECT_EQ(traffic.LaunchUpdater(1), 0);
  EXPECT_EQ(traffic.LaunchUpdater(0), 1);
  const std::string text = "1^~2024-01-01^~t^~new version";
  Dispatch(Notice(text, int16_t(text.size())));
  // The notice's update flag 1 makes an argument of 1 offer the update with mode 1. IDCANCEL gives
  // 0; IDOK starts the updater with flag 1.
  EXPECT_EQ(traffic.LaunchUpdater(1), 0);  // declined
  answer = IDOK;
  EXPECT_EQ(traffic.LaunchUpdater(1), 1);
  EXPECT_EQ(offered, (std::vector<int>{1, 1}));
  EXPECT_EQ(started, (std::vector<int>{0, 1}));
  startWorks = false;
  // A start that fails returns 0 and says so in exactly one message box.
  EXPECT_EQ(traffic.LaunchUpdater(0), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(platform::GbkToUtf8(boxes.Boxes()[0].text), "启动自动更新程序失败！");
  // A plain notice is shown but starts nothing.
  const std::string plain = "just news";
  Dispatch(Notice(plain, int16_t(plain.size())));
  // Text without "^~" fields is offered with mode 0 and starts nothing.
  EXPECT_EQ(traffic.LaunchUpdater(1), 0);
  EXPECT_EQ(offered.back(), 0);
}

}  // namespace

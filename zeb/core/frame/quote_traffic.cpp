/*
 * Takes each packet from the quote link, reads its 16-bit type from the first two bytes and routes
 * it. Single quotes and trade price lists go to the trade window, and server notices and alarm
 * quotes are kept in members. Everything else goes to the router hook `route`. It also answers
 * requests from other windows, builds the alarm-quote request from the store's alarm list, and
 * starts the updater. Before starting the updater it may show the notice that OnNotice recorded.
 * m_packet is one list buffer reused by both quote-list handlers, so a parsed list is only valid
 * until the next one arrives.
 */
#include "zeb/core/frame/quote_traffic.h"

#include <algorithm>
#include <cstring>

#include "link/quote_protocol.h"
#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "sharecode/mythread.h"
#include "zeb/messages.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/store/public_store.h"
#include "zeb/core/update/updater_launch.h"

namespace {

using quotelink::ReadU16;

// Byte offsets inside a packet. The notice text starts at byte 8 after a 16-bit length at byte 2.
// A push tick's 16-bit count sits at byte 9, so the 11-byte head is the shortest packet whose
// count can be read.
constexpr int kNoticeTextAt = 8;
constexpr int kPushCountAt = 9;
constexpr int kPushHeadSize = 11;
constexpr int kLoginModeQuotesOnly = 1;

bool IsPushTick(uint16_t type) {
  return type == 0x0B00 || type == 0x2B00 || type == 0x3B00 || type == 0x4B00;
}

}  // namespace

CQuoteTraffic::CQuoteTraffic(IQuoteTrafficHost& host, CPublic& store)
    : m_host(host), m_store(store) {}

void CQuoteTraffic::RouteToProgramRouter(const void* body, int length) {
  CCmdDispatcher::GetInstance()->RoutePacket(body, length);
}

// Only writes a trace line naming the type, the length and the reason. The caller chooses the
// return value.
void CQuoteTraffic::Drop(uint16_t type, int length, const char* why) {
  WriteTraceLine(TRACE_HERE, 0, "packet 0x%04x of %d bytes dropped: %s\n", type, length, why);
}

// Returns 0 when there is no type to read, and -1 for single quotes refused in quotes-only login
// or cut short. Most other paths return 1, even when a packet is dropped; for trade price lists
// and alarm quotes the return value is that handler's own.
LRESULT CQuoteTraffic::OnQuotePacket(const void* body, int length) {
  if (!body || length < 2) {
    Drop(0, length, "no packet type");
    return 0;
  }
  const uint8_t* p = static_cast<const uint8_t*>(body);
  const uint16_t type = ReadU16(p);
  if (type == PKT_SINGLE_QUOTE) {
    // In quotes-only login there is no trade side, so single quotes are refused before any length
    // check.
    if (m_store.GetLoginMode() == kLoginModeQuotesOnly) return -1;
    if (length < int(kQuoteListHeadSize)) {
      Drop(type, length, "shorter than its head");
      return -1;
    }
    if (HWND trade = m_host.TradeWindow()) {
      // SendMessage waits until the trade window has handled the message, so a packet on the stack
      // is still alive while the window reads it.
      STradeQuotePacket packet{body, length};
      ::SendMessage(trade, WM_TRADE_QUOTE, 3, reinterpret_cast<LPARAM>(&packet));
    }
    return 1;
  }
  if (type == PKT_NOTICE) return OnNotice(p, length);
  if (type == PKT_INIT_DATA) {
    // The router loads the table into the store; the index is built from it.
    route(body, length);
    m_host.RebuildKeyboardIndex();
    return 1;
  }
  if (type == PKT_TRADE_QUOTES) return OnTradePrices(body, length);
  if (type == PKT_ALARM_QUOTES) return OnAlarmQuotes(body, length);
  if (IsPushTick(type)) {
    // A short push tick is dropped but still answers 1, as a handled packet.
    if (length < kPushHeadSize) {
      Drop(type, length, "shorter than its head");
      return 1;
    }
    if (ReadU16(p + kPushCountAt) == 0) return 1;  // nothing pushed
  }
  route(body, length);
  return 1;
}

LRESULT CQuoteTraffic::OnNotice(const uint8_t* body, int length) {
  if (length < kNoticeTextAt) {
    Drop(PKT_NOTICE, length, "shorter than its head");
    return 1;
  }
  // The length is read as signed 16 bits, so for example 0xFFFF becomes -1. Zero or negative
  // lengths then count as no text (see 747).
  const int textLength = static_cast<int16_t>(ReadU16(body + 2));
  // For example, a 20-byte packet allows a text of at most 12 bytes.
  if (textLength > length - kNoticeTextAt) {
    Drop(PKT_NOTICE, length, "text longer than the body");
    return 1;
  }
  // Packets cut short at 737 or 742 keep the earlier notice. A well-formed packet clears it first,
  // so one with no text leaves no notice behind.
  m_notice = SServerNotice();
  if (textLength <= 0) return 1;
  const std::string text(reinterpret_cast<const char*>(body + kNoticeTextAt), size_t(textLength));
  m_notice = ReadServerNotice(text, programDir ? programDir() : m_store.GetAppDir(), now());
  return 1;
}

LRESULT CQuoteTraffic::OnTradePrices(const void* body, int length) {
  if (m_store.GetLoginMode() == kLoginModeQuotesOnly) return -1;
  if (!ReadQuoteList(body, size_t(length), &m_packet)) {
    Drop(PKT_TRADE_QUOTES, length, "count past the body");
    return 0;
  }
  // An empty list sends nothing and answers 0.
  if (m_packet.count == 0) return 0;
  TradePriceMap prices;
  const double unit = CPublic::GetPriceUnit();
  for (const SQuoteUnit& q : m_packet.records) {
    const int32_t code = q.code.code;  // a packed field: read by value
    // Stores the last price divided by the price unit; with a unit of 100, a last of 1888 gives
    // 18.88. A code that appears twice keeps its later price.
    prices[code] = double(q.last) / unit;
  }
  if (HWND trade = m_host.TradeWindow())
    ::SendMessage(trade, WM_TRADE_PRICES, reinterpret_cast<WPARAM>(&prices), 0);
  return 1;
}

LRESULT CQuoteTraffic::OnAlarmQuotes(const void* body, int length) {
  if (!ReadQuoteList(body, size_t(length), &m_packet)) {
    Drop(PKT_ALARM_QUOTES, length, "count past the body");
    return 0;
  }
  if (m_packet.count == 0) return 0;
  // Copied out because m_packet is overwritten by the next list. Unlike trade prices, alarm quotes
  // are kept in quotes-only login as well.
  m_alarmQuotes = m_packet.records;
  return 1;
}

LRESULT CQuoteTraffic::OnQuoteRequest(WPARAM kind, const void* data) {
  switch (kind) {
    case kRequestItem: {
      const auto* code = static_cast<const SCodeInfo*>(data);
      if (!code) return 0;
      SCodeInfo key;
      std::memcpy(static_cast<void*>(&key), code, sizeof key);
      // A key whose market and code are both 0 selects nothing and answers 0.
      if (key.market == 0 && key.code == 0) return 0;
      m_host.SelectCode(key);
      if (m_store.GetLoginMode() != kLoginModeQuotesOnly)
        if (HWND trade = m_host.TradeWindow())
          ::SendMessage(trade, WM_TRADE_QUOTE, 2, LPARAM(key.code));
      return 1;
    }
    case kRequestQuoteData: {
      if (!data) return 0;
      int32_t length = 0;
      // The data starts with a 32-bit length and the request bytes follow at offset 4. A negative
      // length is refused.
      std::memcpy(&length, data, sizeof length);
      if (length < 0) return 0;
      m_host.AskData(static_cast<const uint8_t*>(data) + 4, length);
      return 1;
    }
    // These kinds answer 1 even when data is null; they just do nothing.
    case kRequestCommand:
      if (data) m_host.RunTypedCommand(static_cast<const char*>(data));
      return 1;
    case kRequestBlock:
      if (data) m_host.OpenBlock(static_cast<const char*>(data));
      return 1;
    case kRequestFormula:
      if (data) m_host.ShowIndicator(static_cast<const char*>(data));
      return 1;
    default: return 1;
  }
}

LRESULT CQuoteTraffic::OnLinkState(WPARAM) {
  m_store.NoteLinkChange();
  return 0;
}

int CQuoteTraffic::SendAlarmRequest() {
  const std::vector<SPreAlrmUnit>& alarms = m_store.GetAlarmList();
  // At most kMaxCodesPerRequest alarms go into one request and the rest are not asked for. The
  // return is the number sent, 0 when the list is empty.
  const int count = std::min(int(alarms.size()), kMaxCodesPerRequest);
  if (count <= 0) return 0;
  std::vector<SCodeInfo> codes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    codes[size_t(i)] = SCodeInfo{alarms[size_t(i)].market, alarms[size_t(i)].code};
  const std::vector<uint8_t> request = BuildCodeRequest(
      PKT_ALARM_QUOTES, kAllMarketsAlt, uint16_t(CPublic::GetRequestTag()), codes.data(), count);
  m_store.SendRequest(request.data(), int(request.size()), kRequestQuoteData);
  return count;
}

int CQuoteTraffic::LaunchUpdater(int flag) {
  // Flag 1 first shows the recorded notice when it has text. Any answer but IDOK stops here, and
  // with no showNotice hook the answer is IDCANCEL. Flag 1 also needs a non-zero update flag.
  // Other flags skip both checks and launch at once.
  if (flag == 1) {
    if (!m_notice.text.empty()) {
      const int answer = showNotice ? showNotice(m_notice.updateFlag, m_notice.text) : IDCANCEL;
      if (answer != IDOK) return 0;
    }
    if (m_notice.updateFlag == 0) return 0;
  }
  // The startUpdater hook, when set, takes the place of the global ::LaunchUpdater.
  const bool started = startUpdater ? startUpdater(flag) : ::LaunchUpdater(flag);
  if (!started) {
    AfxMessageBox(GBK("启动自动更新程序失败！"), MB_OK);
    return 0;
  }
  return 1;
}

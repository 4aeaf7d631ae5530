// A main window for the chart view's tests that routes what reaches it as
// the program's main frame does, through the program's own code: received
// packets (WM_QUOTE_PACKET) and the store's requests (WM_QUOTE_REQUEST)
// through the frame's quote traffic, the packets on to the view as the
// command router hands them to the view in the market pane; and the
// notices the chart view's parts send the main window (the K-line chart's
// chip notices, the panel's page: IsMarketPaneNotice) back to the view.
// So a change that reaches a part outside the view's own handlers, the
// way the chip notices travel, happens in the test as in the program. The
// requests are kept, as sent.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"
#include "zeb/core/frame/quote_traffic.h"
#include "zeb/messages.h"
#include "zeb/store/public_store.h"
#include "zeb/views/stock/stock_view.h"

namespace views_test {

class CRoutingMainWindow : public platform::MsgTarget, private IQuoteTrafficHost {
 public:
  CRoutingMainWindow(CPublic& store, CStockView& view) : m_traffic(*this, store), m_view(view) {
    m_traffic.route = [this](const void* body, int length) { m_view.OnData(body, length); };
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (IsMarketPaneNotice(message))
      return ::SendMessage(m_view.GetSafeHwnd(), message, wParam, lParam);
    switch (message) {
      case WM_QUOTE_PACKET:
        return m_traffic.OnQuotePacket(reinterpret_cast<const void*>(lParam), int(wParam));
      case WM_QUOTE_REQUEST:
        return m_traffic.OnQuoteRequest(wParam, reinterpret_cast<const void*>(lParam));
      default: return 0;
    }
  }

  // The request bodies the store sent, in order.
  std::vector<std::string> requests;

 private:
  bool AskData(const void* body, int length) override {
    requests.emplace_back(static_cast<const char*>(body), size_t(length));
    return true;
  }
  void RebuildKeyboardIndex() override {}
  HWND TradeWindow() override { return nullptr; }
  void SelectCode(SCodeInfo) override {}
  void RunTypedCommand(const char*) override {}
  void OpenBlock(const char*) override {}
  void ShowIndicator(const char*) override {}

  CQuoteTraffic m_traffic;
  CStockView& m_view;
};

}  // namespace views_test

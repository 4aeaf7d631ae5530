// The main window's side of the market pane for the chart view's tests:
// the chart view and the quote list share the pane, the router switches
// them through WM_SWITCH_VIEW as the main frame's splitter does (the view
// switched in shown and made active, the one put aside hidden), and every
// view of the pane is listed for the router, shown or not. The list is a
// stand-in that records what the router gives it.
#pragma once
#include <vector>

#include "platform/window.h"
#include "shell/router_test_support.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/messages.h"
#include "zeb/views/stock/stock_view.h"

namespace views_test {

class CMarketPaneFrame : public IRouterFrame, public platform::MsgTarget {
 public:
  // The chart view is shown and active; the list, made here over the same
  // place, is put aside. The router routes through this frame until it
  // goes.
  explicit CMarketPaneFrame(CStockView& chart) : m_chart(chart) {
    RECT place{};
    chart.GetWindowRect(&place);
    m_list.Create(nullptr, CRect(place.left, place.top, place.right, place.bottom), 0, WS_POPUP);
    CCmdDispatcher* router = CCmdDispatcher::GetInstance();
    router->SetFrame(this);
    router->SetActiveView(&m_chart);
  }
  ~CMarketPaneFrame() override {
    CCmdDispatcher::ReleaseInstance();
    m_list.DestroyWindow();
  }

  HWND MainWnd() override { return GetSafeHwnd(); }
  IRoutedView* MarketPaneView() override { return m_shown; }
  IRoutedView* ReportView() override { return &m_list; }
  std::vector<IRoutedView*> MarketPaneViews() override { return {&m_chart, &m_list}; }
  void ShowDrawToolBar(bool) override {}
  bool IsDrawToolBarOn() override { return false; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
    if (message != WM_SWITCH_VIEW) return 0;
    CRoutedView* next = wParam == 0 ? (m_shown == &m_chart ? static_cast<CRoutedView*>(&m_list)
                                                           : static_cast<CRoutedView*>(&m_chart))
                        : int(wParam) == kPageChart ? static_cast<CRoutedView*>(&m_chart)
                                                    : static_cast<CRoutedView*>(&m_list);
    if (next != m_shown) {
      CRoutedView* old = m_shown;
      next->ShowWindow(SW_SHOW);
      old->ShowWindow(SW_HIDE);
      m_shown = next;
    }
    CCmdDispatcher::GetInstance()->SetActiveView(m_shown);
    return 1;
  }

  shell_test::RecordingView& List() { return m_list; }

 private:
  CStockView& m_chart;
  shell_test::RecordingView m_list{kPageReport};
  CRoutedView* m_shown = &m_chart;
};

}  // namespace views_test

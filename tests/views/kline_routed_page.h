// The K-line page of kline_page_fixture.h with a main window that routes
// as the program's does (routing_main_window.h): the K-line chart's chip
// notices and the panel's page go up to it and come back to the view, so
// the panel's chip page shows the chart's bars and follows its cursor.
// Besides the user's and the server's events (chart_view_events.h) the
// page takes the events that reach the view's parts outside the view's
// own handlers or through the main window: the chip page shown or put
// aside, a panel page chosen by the view or on the panel itself, and the
// chart changed behind the view's back (as the chart's own dialogs change
// it), whose notices travel through the main window.
#pragma once
#include <ostream>

#include <rapidcheck.h>

#include "chart_view_events.h"
#include "kline_page_fixture.h"
#include "routing_main_window.h"

namespace views_test {

struct SRoutedEvent {
  enum class EKind {
    kView,        // view: one of the page's own events
    kChipPage,    // the chip page shown, or put aside for the board
    kPanelPage,   // x (the panel's page, by tab: ticks, item chart, index chart, chips, big orders)
    kPanelAlone,  // x (the same), chosen straight on the panel
    kChartAlone,  // x: the chart recomputed (0), its cursor stepped left (1) or right (2),
                  // its panes laid out anew (3 and up, by layout), straight on the chart
  };
  EKind kind = EKind::kView;
  SViewEvent view;
  int x = 0;
};

inline std::ostream& operator<<(std::ostream& out, const SRoutedEvent& e) {
  using K = SRoutedEvent::EKind;
  switch (e.kind) {
    case K::kView: return out << e.view;
    case K::kChipPage: return out << "chip page";
    case K::kPanelPage: return out << "panel page(" << e.x << ")";
    case K::kPanelAlone: return out << "panel alone(" << e.x << ")";
    case K::kChartAlone: return out << "chart alone(" << e.x << ")";
  }
  return out;
}

constexpr int kPanelTabs = 5, kChartAloneKinds = 3 + kLayouts;

// One event, the page's own the most often.
inline rc::Gen<SRoutedEvent> RoutedEvent() {
  using K = SRoutedEvent::EKind;
  const auto routed = [](K kind, int values) {
    return rc::gen::map(rc::gen::inRange(0, values), [kind](int x) {
      SRoutedEvent e;
      e.kind = kind;
      e.x = x;
      return e;
    });
  };
  return rc::gen::weightedOneOf<SRoutedEvent>({
      {12, rc::gen::map(AnyEvent(),
                        [](const SViewEvent& view) {
                          SRoutedEvent e;
                          e.view = view;
                          return e;
                        })},
      {3, routed(K::kChipPage, 1)},
      {1, routed(K::kPanelPage, kPanelTabs)},
      {1, routed(K::kPanelAlone, kPanelTabs)},
      {4, routed(K::kChartAlone, kChartAloneKinds)},
  });
}

class KLineRoutedPage : public KLinePage {
 public:
  // Shares of the item: a few of the history's days turn them over.
  static constexpr int32_t kCirculating = 2000000;

  KLineRoutedPage() {
    store.SetMainWnd(main.GetSafeHwnd());
    // The item with circulating shares and (below) its capital reply
    // without ex-rights records: the chip page has a distribution to show.
    sim::MarketTableBlock block{
        charts_test::kMarket,
        {tables_test::Item(charts_test::kCode, "test item", 10000, 0, kCirculating)}};
    LoadMarket({block});
    // Opened again with the notices travelling: the chip picture has the
    // item's bars from the start.
    stock_view_test::OpenChartItem(view, kItem, 0x20);
    AnswerHistory();
    tables_test::PacketBytes capital;
    capital.U16(0, PKT_EXRIGHTS).U16(4, 0).Size(10);
    Feed(capital.Bytes());
  }
  ~KLineRoutedPage() override { store.SetMainWnd(frame.GetSafeHwnd()); }

  using KLinePage::Apply;
  void Apply(const SRoutedEvent& e) {
    using K = SRoutedEvent::EKind;
    switch (e.kind) {
      case K::kView: Apply(e.view); break;
      case K::kChipPage: view.OnCommand(int(kCmdMovingChips)); break;
      case K::kPanelPage: view.SetPanelPage(e.x); break;
      case K::kPanelAlone: view.Panel().SelectTab(e.x); break;
      case K::kChartAlone:
        if (e.x == 0) Chart().Recompute();
        else if (e.x < 3) Chart().OnKey(e.x == 1 ? VK_LEFT : VK_RIGHT);
        else Chart().OnCommand(kline_cmd::kFirstLayout + UINT(e.x - 3));
        break;
    }
  }

  CRoutingMainWindow main{store, view};
};

}  // namespace views_test

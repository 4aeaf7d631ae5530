// The chart view learns of every change of its parts, whatever route the
// change took: straight on a part (as the chart's own dialogs change it),
// or as a notice through the main window (the chip notices, the panel's
// page). With a main window that routes as the program's does
// (kline_routed_page.h), a table of such routes checks that each change
// reaches the screen with no paint asked for by anyone else, and the K-line
// page's repaint properties run over random sequences of the page's events
// and those routes: after every event, and with the partial paints of a
// whole sequence piled up, what the window shows is what a repaint of
// everything shows.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart_view_every_event.h"
#include "chart_view_piled_up.h"
#include "chart_view_screen.h"
#include "kline_routed_page.h"

namespace views_test {

constexpr UINT kKeyPlus = 187;  // the panel's key for its next page

// Each change, made outside the view's handlers, shows once the program has
// run what it queued, as a repaint of everything shows it; the view was
// painted before and nobody but the view asks for a paint.
TEST_F(KLineRoutedPage, AChangeByAnyRouteReachesTheScreen) {
  struct Route {
    std::string what;
    std::function<void()> before;  // the page the route is taken on
    std::function<void()> change;
  };
  const Route routes[] = {
      {"the chart's panes laid out anew by the chart itself", [] {},
       [&] { Chart().OnCommand(kline_cmd::kFirstLayout + 1); }},
      {"the chart zoomed by the chart itself", [] {}, [&] { Chart().OnKey(VK_UP); }},
      {"the chart recomputed by itself", [] {}, [&] { Chart().Recompute(); }},
      {"the panel's page chosen on the panel", [] {}, [&] { view.Panel().SelectTab(0); }},
      {"the panel's next page by its own key", [] {}, [&] { view.Panel().OnKey(kKeyPlus); }},
      {"the chip notices of the chart's cursor, through the main window",
       [&] {
         view.OnCommand(int(kCmdMovingChips));
         Click(view, PointOf(SViewEvent{.spot = ESpot::kPlot, .x = 500, .y = 500}));
       },
       [&] { Chart().OnKey(VK_LEFT); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    route.before();
    ScreenOf(view);
    route.change();
    EXPECT_EQ(DifferingFromWhole(view), 0);
  }
}

RC_GTEST_FIXTURE_PROP(KLineRoutedPage, ShowsWhatAWholeRepaintShowsAfterEveryRoutedEvent, ()) {
  CheckEveryEventRepaint(*this, 30, RoutedEvent());
}

// Painted after some events only: what several events changed by several
// routes waits for one paint.
RC_GTEST_FIXTURE_PROP(KLineRoutedPage, RoutedChangesPiledUpEndWhereAWholeRepaintDoes, ()) {
  CheckPiledUpRepaints(*this, 30, RoutedEvent());
}

}  // namespace views_test

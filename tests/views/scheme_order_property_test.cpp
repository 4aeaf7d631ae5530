// A colour of the scheme changed in the settings while the quote list
// shows in the chart view's place must leave, once the item is opened
// again, the very picture the same change gives when made after the item
// came back: the router tells every view of the market pane, the one put
// aside too (market_pane_frame.h). Random events come before and after
// (chart_view_events.h); each order runs on a K-line page of its own, each
// ends showing what its whole repaint shows, and the two pictures are
// compared pixel for pixel.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QImage>
#include <vector>

#include "chart_view_events.h"
#include "chart_view_input.h"
#include "chart_view_screen.h"
#include "kline_page_fixture.h"
#include "market_pane_frame.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/scheme/sys_style.h"

namespace views_test {
namespace {

// A K-line page in a market pane with the list beside it.
class PaneKLinePage : public KLinePage {
 public:
  void TestBody() override {}

  // The list shown in the chart view's place (Esc), then the item opened
  // again and its bars answered; the scheme's colour changed as the
  // settings dialog changes it, while the list shows or after the item
  // came back.
  void ChangeAroundTheList(const SViewEvent& scheme, bool whileTheListShows) {
    CCmdDispatcher* router = CCmdDispatcher::GetInstance();
    router->ShowAllMarkets();
    Paint();
    RC_ASSERT(!view.IsWindowVisible());
    if (whileTheListShows) ChangeScheme(scheme);
    router->OpenChartPage(SCodeInfo{charts_test::kMarket, charts_test::kCode}, kPageTechnical);
    // Shown again, the view runs its refresh timer again: stopped, as the
    // page stops it when made, so no refresh comes at a moment of its own.
    view.KillTimer(kChartRefreshTimer);
    AnswerHistory();
    RC_ASSERT(view.IsWindowVisible());
    if (!whileTheListShows) ChangeScheme(scheme);
  }

  // The settings dialog saves the colour, then the router tells the views.
  static void ChangeScheme(const SViewEvent& e) {
    for (SColorEntry& entry : *CSysStyle::GetInstance()->GetColorList())
      if (entry.id == kSchemeIds[e.x]) entry.color = kSchemeValuesOf[e.y];
    CCmdDispatcher::GetInstance()->RepaintViews();
  }

  CMarketPaneFrame pane{view};
};

// Runs the events, the change around the list and the events after on a
// page of its own; what it then shows, once checked against its own whole
// repaint.
QImage Picture(const std::vector<SViewEvent>& before, const SViewEvent& scheme,
               const std::vector<SViewEvent>& after, bool whileTheListShows) {
  PaneKLinePage page;
  page.Paint();
  for (const SViewEvent& e : before) page.Apply(e);
  page.Paint();
  page.ChangeAroundTheList(scheme, whileTheListShows);
  for (const SViewEvent& e : after) page.Apply(e);
  const int differing = page.DifferingPixels();
  if (differing != 0)
    RC_LOG() << differing << " pixels differ from a whole repaint with the change made "
             << (whileTheListShows ? "while the list showed" : "after returning") << "\n";
  RC_ASSERT(differing == 0);
  return WholeOf(page.view);
}

RC_GTEST_PROP(SchemeAroundTheList, AChangeWhileTheListShowsEndsAsAChangeAfterReturning, ()) {
  const std::vector<SViewEvent> before = *EventSequence(12);
  const SViewEvent scheme =
      *gen_events::Pair(SViewEvent::EKind::kScheme, kSchemeColours, kSchemeValues);
  const std::vector<SViewEvent> after = *EventSequence(12);
  const QImage whileHidden = Picture(before, scheme, after, true);
  const QImage afterReturning = Picture(before, scheme, after, false);
  RC_ASSERT(Differing(whileHidden, afterReturning) == 0);
}

}  // namespace
}  // namespace views_test

// The chart view made short or narrow by the splitter, then what repaints
// a part of it: a pushed tick, a reply of minutes (the K-line page's
// 5-minute bars, the time-share page's day), a key that steps the cursor.
// At each size of the table the window then shows what a repaint of
// everything shows, pixel for pixel: the panel's board cut by the view's
// bottom edge, a lower page without room, panes shorter than their title
// rows and a date axis of negative width included.
#include <gtest/gtest.h>

#include <vector>

#include "chart_view_pane_events.h"
#include "chart_view_screen.h"
#include "kline_page_fixture.h"
#include "timeshare_page_fixture.h"

namespace views_test {
namespace {

using K = SViewEvent::EKind;

SViewEvent Of(K kind, int x = 0, int y = 0) { return SViewEvent{.kind = kind, .x = x, .y = y}; }
SViewEvent Key(int key) { return SViewEvent{.kind = K::kKey, .key = key}; }
SViewEvent InThePlot() {
  return SViewEvent{.kind = K::kMove, .spot = ESpot::kPlot, .x = 500, .y = 500};
}

struct SRepaintCase {
  const char* what;
  std::vector<SViewEvent> events;
};

// Runs each case at each short and narrow size, each event painted before
// the next, and counts the pixels the last paint leaves different from a
// whole repaint.
template <class Page>
void ExpectWholeAtShortSizes(SizedPage<Page>& page, const std::vector<SRepaintCase>& cases) {
  for (const SIZE& size : ShortAndNarrowSizes()) {
    for (const SRepaintCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << size.cx << "x" << size.cy << ", " << c.what);
      SPaneEvent sized;
      sized.kind = SPaneEvent::EKind::kSplitterSize;
      sized.x = int(size.cx);
      sized.y = int(size.cy);
      page.Apply(sized);
      page.Paint();
      for (size_t i = 0; i + 1 < c.events.size(); ++i) {
        page.Apply(c.events[i]);
        page.Paint();
      }
      page.Apply(c.events.back());
      EXPECT_EQ(page.DifferingPixels(), 0);
    }
  }
}

class KLineAtShortSizes : public SizedPage<KLinePage> {};

TEST_F(KLineAtShortSizes, ATickMinuteBarsOrAKeyRepaintWhatAWholeRepaintShows) {
  ExpectWholeAtShortSizes<KLinePage>(
      *this, {
                 {"a tick", {Of(K::kLeave), Of(K::kTick, -40, 0)}},
                 {"a tick a step up", {Of(K::kTick, 30, 1)}},
                 {"5-minute bars", {Of(K::kPeriod, 0), Of(K::kHistory), Of(K::kTick, -20, 1)}},
                 {"a key under the mouse",
                  {Of(K::kPeriod, 4), Of(K::kHistory), InThePlot(), Key(VK_LEFT), Key(VK_RIGHT)}},
             });
}

// A chart so short that its lower panes are shorter than their title
// rows: a pane's lines, volume sticks and frame then lie in the title rows
// a tick or the cursor redraws (a tick's titles, the crosshair's titles
// after a figure is drawn and the pointer comes to rest).
TEST_F(KLineAtShortSizes, PanesShorterThanTheirTitlesRepaintWhatAWholeRepaintShows) {
  SViewEvent figure{.kind = K::kFigure, .pane = 0, .x = 1, .x2 = 0, .y2 = 125000};
  const struct {
    SIZE size;
    SViewEvent event;
  } cases[] = {{{332, 100}, Of(K::kTick, -40, 0)}, {{331, 157}, figure}, {{331, 164}, figure}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size.cx << "x" << c.size.cy << ", " << c.event);
    SPaneEvent sized;
    sized.kind = SPaneEvent::EKind::kSplitterSize;
    sized.x = int(c.size.cx);
    sized.y = int(c.size.cy);
    Apply(sized);
    Paint();
    Apply(c.event);
    EXPECT_EQ(DifferingPixels(), 0);
  }
}

// A chart narrower than its panes' names: the mouse just past its edge,
// over the panel, still meets a name (here where the date axis would
// begin), whose tip's first column lies in the chart. It is painted when
// the mouse comes and erased when the mouse goes.
TEST_F(KLineAtShortSizes, ANamesTipPastANarrowChartsEdgeComesAndGoesWithTheMouse) {
  SPaneEvent sized;
  sized.kind = SPaneEvent::EKind::kSplitterSize;
  sized.x = 319;
  sized.y = 100;
  Apply(sized);
  Paint();
  const SViewEvent pastTheEdge{.kind = K::kMove, .spot = ESpot::kDateAxis};
  Apply(pastTheEdge);
  EXPECT_EQ(DifferingPixels(), 0);
  Apply(Of(K::kLeave));
  EXPECT_EQ(DifferingPixels(), 0);
}

class TimeShareAtShortSizes : public SizedPage<TimeSharePage> {};

TEST_F(TimeShareAtShortSizes, ATickTheDaysMinutesOrAKeyRepaintWhatAWholeRepaintShows) {
  ExpectWholeAtShortSizes<TimeSharePage>(
      *this, {
                 {"a tick", {Of(K::kLeave), Of(K::kTick, -4, 1)}},
                 {"the day's minutes", {Of(K::kHistory, 45, -2)}},
                 {"a key under the mouse", {InThePlot(), Key(VK_LEFT), Key(VK_RIGHT)}},
             });
}

}  // namespace
}  // namespace views_test

// Both chart pages' repaint properties with what the main window does to
// the view among the events: the splitter sizing it (short and narrow, as
// the split bar and a narrow main window make it, where the panel's board
// is cut by the bottom edge, the lower page has no room and the chart's
// axes none) and the desktop asking for a part of the window to be painted
// again. After every event, and once after a run of events whose paints
// piled up, the window shows what a repaint of everything shows, pixel
// for pixel (chart_view_pane_events.h, chart_view_every_event.h,
// chart_view_piled_up.h).
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "chart_view_every_event.h"
#include "chart_view_pane_events.h"
#include "chart_view_piled_up.h"
#include "chart_view_screen.h"
#include "kline_page_fixture.h"
#include "timeshare_page_fixture.h"

namespace views_test {
namespace {

using SizedKLinePage = SizedPage<KLinePage>;
using SizedTimeSharePage = SizedPage<TimeSharePage>;

RC_GTEST_FIXTURE_PROP(SizedKLinePage, ShowsWhatAWholeRepaintShowsAtEverySplitterSize, ()) {
  CheckEveryEventRepaint(*this, 24, PaneEvent(AnyEvent()));
}

RC_GTEST_FIXTURE_PROP(SizedKLinePage, PiledUpPaintsEndAsAWholeRepaintAtEverySplitterSize, ()) {
  CheckPiledUpRepaints(*this, 24, PaneEvent(AnyEvent()));
}

RC_GTEST_FIXTURE_PROP(SizedTimeSharePage, ShowsWhatAWholeRepaintShowsAtEverySplitterSize, ()) {
  CheckEveryEventRepaint(*this, 24, PaneEvent(TimeShareEvent()));
}

RC_GTEST_FIXTURE_PROP(SizedTimeSharePage, PiledUpPaintsEndAsAWholeRepaintAtEverySplitterSize, ()) {
  CheckPiledUpRepaints(*this, 24, PaneEvent(TimeShareEvent()));
}

}  // namespace
}  // namespace views_test

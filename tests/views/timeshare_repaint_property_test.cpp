// The time-share page repaints only what changed (the newest points'
// columns, the cursor's lines, the floating box, the panel's rows): this
// searches random sequences of what reaches the view (the events of
// chart_view_events.h a time-share page takes: mouse moves over every part
// of the chart and anywhere over the view and out, clicks, keys, pushed
// ticks, minute replies, resizes, colour-scheme changes) for one after
// which the window shows anything else than a whole repaint of the same
// state would, pixel for pixel. The window is painted as the screen paints
// it: only what the view asked for reaches its kept pixels. One property
// paints after every event (chart_view_every_event.h); the other lets the
// paints pile up, some events coming before the window was painted, and
// compares once at the end (chart_view_piled_up.h), so a request a newer
// one replaced before the paint shows.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "views/chart_view_every_event.h"
#include "views/chart_view_piled_up.h"
#include "views/timeshare_page_fixture.h"

namespace views_test {
namespace {

RC_GTEST_FIXTURE_PROP(TimeSharePage, EveryPaintShowsWhatAWholeRepaintShows, ()) {
  CheckEveryEventRepaint(*this, 24, TimeShareEvent());
}

RC_GTEST_FIXTURE_PROP(TimeSharePage, PartialRepaintsInARowEndWhereAWholeRepaintDoes, ()) {
  CheckPiledUpRepaints(*this, 24, TimeShareEvent());
}

}  // namespace
}  // namespace views_test

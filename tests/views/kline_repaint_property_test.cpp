// The K-line page's repaint property: after every event of a random
// sequence (mouse moves in and out over every pane, axis and title row,
// clicks, drags, double clicks, keys, pushed ticks, history replies,
// resizes, every period, pane layouts and indicators, the menus' commands,
// scheme colours, drawn figures), what the view's partial repaints left on
// screen is what a repaint of everything shows, pixel for pixel
// (chart_view_every_event.h). Each comparison repaints whole, so a second
// property lets the partial paints of a whole sequence pile up, some
// events coming before the window was painted, and compares once at its
// end (chart_view_piled_up.h). A failure shrinks to its shortest sequence.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "chart_view_every_event.h"
#include "chart_view_piled_up.h"
#include "kline_page_fixture.h"

namespace views_test {

RC_GTEST_FIXTURE_PROP(KLinePage, ShowsWhatAWholeRepaintShowsAfterEveryEvent, ()) {
  CheckEveryEventRepaint(*this, 30, AnyEvent());
}

RC_GTEST_FIXTURE_PROP(KLinePage, PartialRepaintsInARowEndWhereAWholeRepaintDoes, ()) {
  CheckPiledUpRepaints(*this, 30, AnyEvent());
}

}  // namespace views_test

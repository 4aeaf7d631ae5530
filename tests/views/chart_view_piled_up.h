// A chart page's partial repaints piled up, written once for every page's
// repaint property: after each event of a random sequence the window is
// painted or not (a random "painted after this event?" per event), so
// what several events asked for waits for one paint, and what the window
// shows at the end is compared once with a whole repaint. A view that
// forgets an earlier request when a newer one comes before the paint
// passes a comparison after every event and fails this one.
#pragma once
#include <utility>
#include <vector>

#include <rapidcheck.h>

#include "chart_view_events.h"

namespace views_test {

// Draws up to max events of `each` and after which of them the window is
// painted, runs them on the page and asserts that the window ends showing
// what a whole repaint shows. The page gives an event to its view
// (Apply), lets the window paint what the view asked for (Paint), and
// counts the pixels where the window, its pending paints done, differs
// from a whole repaint of the same state (DifferingPixels).
// The events are the page's own or any kind its Apply takes (the pane's
// events of chart_view_pane_events.h).
template <class Page, class Event>
void CheckPiledUpRepaints(Page& page, int max, rc::Gen<Event> each) {
  const std::vector<Event> events =
      *rc::gen::resize(max, rc::gen::container<std::vector<Event>>(std::move(each)));
  const std::vector<bool> painted =
      *rc::gen::container<std::vector<bool>>(events.size(), rc::gen::arbitrary<bool>());
  page.Paint();
  for (size_t i = 0; i < events.size(); ++i) {
    page.Apply(events[i]);
    if (painted[i]) page.Paint();
  }
  RC_ASSERT(page.DifferingPixels() == 0);
}

}  // namespace views_test

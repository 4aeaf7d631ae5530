// A chart page's repaints checked after every event, written once for
// every page's repaint property: the window, as it stands before the
// events and after each event of a random sequence, its pending paints
// done, shows what a whole repaint of the same state shows, pixel for
// pixel. A failure names the event after which the pixels differed.
#pragma once
#include <utility>
#include <vector>

#include <rapidcheck.h>

namespace views_test {

// Draws up to max events of `each`, runs them on the page one by one and
// asserts after each that the window shows what a whole repaint shows. The
// page gives an event to its view (Apply) and counts the pixels where the
// window, its pending paints done, differs from a whole repaint of the
// same state (DifferingPixels). The events are the page's own or any kind
// its Apply takes (the routed ones of kline_routed_page.h, the pane's of
// chart_view_pane_events.h).
template <class Page, class Event>
void CheckEveryEventRepaint(Page& page, int max, rc::Gen<Event> each) {
  const std::vector<Event> events =
      *rc::gen::resize(max, rc::gen::container<std::vector<Event>>(std::move(each)));
  RC_ASSERT(page.DifferingPixels() == 0);
  for (size_t i = 0; i < events.size(); ++i) {
    page.Apply(events[i]);
    const int differing = page.DifferingPixels();
    if (differing != 0)
      RC_LOG() << differing << " pixels differ after event " << i << ": " << events[i] << "\n";
    RC_ASSERT(differing == 0);
  }
}

}  // namespace views_test

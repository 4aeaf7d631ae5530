// What the main window does to the chart view besides the user's and the
// server's events, for every chart page's repaint property: the splitter
// gives the view another size (the split bar dragged up until the market
// pane is as short as the splitter lets it be, the main window made
// narrow, or any size between), and the desktop hands the window a part of
// it to paint again (a menu or a dialog over it gone), which the view must
// fill from what it keeps. A page's own events (chart_view_events.h) come
// among them; a page runs them through ApplyPaneEvent.
#pragma once
#include <algorithm>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include <rapidcheck.h>

#include "chart_view_events.h"
#include "chart_view_input.h"
#include "zeb/views/stock/stock_view.h"

namespace views_test {

struct SPaneEvent {
  enum class EKind {
    kPage,          // one of the page's own events
    kSplitterSize,  // x by y pixels
    kExpose,        // the window's part from (x, y) to (x2, y2), in thousandths across it
  };
  EKind kind = EKind::kPage;
  SViewEvent page;
  int x = 0, y = 0, x2 = 0, y2 = 0;
};

inline std::ostream& operator<<(std::ostream& out, const SPaneEvent& e) {
  switch (e.kind) {
    case SPaneEvent::EKind::kPage: return out << e.page;
    case SPaneEvent::EKind::kSplitterSize:
      return out << "splitter size(" << e.x << "x" << e.y << ")";
    case SPaneEvent::EKind::kExpose:
      return out << "expose(" << e.x << "," << e.y << " to " << e.x2 << "," << e.y2 << ")";
  }
  return out;
}

// The sizes the market pane takes: as short as the splitter leaves it (its
// least height), as narrow as a main window gets, up to a large screen's.
constexpr int kPaneLeastHeight = 100, kPaneTallest = 760, kPaneNarrowest = 100, kPaneWidest = 1400;

// Sizes where the chart view's layout runs out of room: the panel's board
// cut by the view's bottom edge or the tab bar, no room for the panel's
// lower page, a chart narrower than its value axis, a date axis of
// negative width.
inline const std::vector<SIZE>& ShortAndNarrowSizes() {
  static const std::vector<SIZE> sizes{{1280, 200}, {900, 240}, {600, 300}, {1030, 360},
                                       {320, 240},  {200, 160}, {120, 100}};
  return sizes;
}

namespace gen_events {

// A size the splitter gives: one of the short and narrow ones, or any,
// short ones as often as tall ones.
inline rc::Gen<SPaneEvent> SplitterSize() {
  const auto event = [](int width, int height) {
    SPaneEvent e;
    e.kind = SPaneEvent::EKind::kSplitterSize;
    e.x = width;
    e.y = height;
    return e;
  };
  return rc::gen::weightedOneOf<SPaneEvent>({
      {1, rc::gen::map(rc::gen::elementOf(ShortAndNarrowSizes()),
                       [event](const SIZE& s) { return event(int(s.cx), int(s.cy)); })},
      {2, rc::gen::map(rc::gen::tuple(rc::gen::inRange(kPaneNarrowest, kPaneWidest + 1),
                                      rc::gen::inRange(kPaneLeastHeight, kPaneTallest / 2),
                                      rc::gen::inRange(kPaneLeastHeight, kPaneTallest + 1),
                                      rc::gen::arbitrary<bool>()),
                       [event](const std::tuple<int, int, int, int>& t) {
                         const auto [width, shortHeight, anyHeight, isShort] = t;
                         return event(width, isShort ? shortHeight : anyHeight);
                       })},
  });
}

inline rc::Gen<SPaneEvent> Expose() {
  return rc::gen::map(rc::gen::tuple(Fraction(), Fraction(), Fraction(), Fraction()),
                      [](const std::tuple<int, int, int, int>& t) {
                        SPaneEvent e;
                        e.kind = SPaneEvent::EKind::kExpose;
                        std::tie(e.x, e.y, e.x2, e.y2) = t;
                        return e;
                      });
}

}  // namespace gen_events

// The page's events, with splitter sizes and exposed parts among them.
inline rc::Gen<SPaneEvent> PaneEvent(rc::Gen<SViewEvent> page) {
  return rc::gen::weightedOneOf<SPaneEvent>({
      {10, rc::gen::map(std::move(page),
                        [](const SViewEvent& e) {
                          SPaneEvent pane;
                          pane.page = e;
                          return pane;
                        })},
      {1, gen_events::SplitterSize()},
      {1, gen_events::Expose()},
  });
}

// The view's window sized as the splitter sizes its pane: in its place,
// the view laying itself out in its size handler.
inline void SizeAsTheSplitter(CStockView& view, int width, int height) {
  RECT place{};
  view.GetWindowRect(&place);
  view.MoveWindow(place.left, place.top, width, height);
}

// A part of the window to paint again, as the desktop asks when what lay
// over it goes: at least one pixel, within the window.
inline void Expose(CStockView& view, const SPaneEvent& e) {
  const RECT client = ClientOf(view);
  const POINT a = Across(client, e.x, e.y), b = Across(client, e.x2, e.y2);
  const RECT part{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                  std::max(a.y, b.y) + 1};
  view.InvalidateRect(&part, FALSE);
}

// Runs an event on the page whose view it is: the page's own through
// applyPage.
template <class ApplyPage>
void ApplyPaneEvent(CStockView& view, const SPaneEvent& e, ApplyPage applyPage) {
  switch (e.kind) {
    case SPaneEvent::EKind::kPage: applyPage(e.page); break;
    case SPaneEvent::EKind::kSplitterSize: SizeAsTheSplitter(view, e.x, e.y); break;
    case SPaneEvent::EKind::kExpose: Expose(view, e); break;
  }
}

// A page (a fixture with its view and Apply) that takes the pane's events
// besides its own.
template <class Page>
class SizedPage : public Page {
 public:
  using Page::Apply;
  void Apply(const SPaneEvent& e) {
    ApplyPaneEvent(this->view, e, [this](const SViewEvent& own) { Page::Apply(own); });
  }
};

}  // namespace views_test

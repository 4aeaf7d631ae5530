// The events a user and the quote server bring to a chart view, as plain
// values with their RapidCheck generators, written once for every chart
// page's repaint property test: mouse moves over every part of a chart (a
// pane's plot, its title row, the value axis, the date axis, the panel
// beside the chart) and out of the view, clicks, keys, pushed ticks,
// history replies, resizes, period, pane and indicator changes, colour
// scheme changes and drawn figures. A page's driver turns each into the
// view's handlers, placing the points against the layout of the moment,
// so a shrunk sequence still means the same thing on any layout. A
// time-share page takes the kinds TimeShareEvent draws, placed against its
// chart's layout (the price and volume pictures for the panes).
#pragma once
#include <iterator>
#include <ostream>
#include <vector>

#include <rapidcheck.h>

#include "platform/virtual_keys.h"

namespace views_test {

// Where a point of the mouse lies; its two fractions (thousandths) place it
// across and down that part. kView is anywhere over the whole view.
enum class ESpot { kPlot, kTitleRow, kValueAxis, kDateAxis, kPanel, kView };

struct SViewEvent {
  enum class EKind {
    kMove,         // spot, pane, x, y
    kLeave,        // the mouse goes out of the view
    kClick,        // a press and release: spot, pane, x, y
    kKey,          // key: a virtual key
    kTick,         // a pushed tick: x (price step: thousandths; on a time-share page
                   // tens of the price), y (minutes on)
    kHistory,      // the reply to the history request that waits, if one does; on a
                   // time-share page the day's minutes: x of them, y the price step
    kResize,       // x (size index); on a time-share page x and y (thousandths)
                   // across its range of widths and heights
    kPeriod,       // x (0-6: 5 minutes .. month)
    kPanes,        // x (the layout: 1, 2, 3, 4, 6 or 9 panes)
    kIndicator,    // x (the last pane's indicator, by index)
    kScheme,       // x (the colour, by index), y (its new value, by index)
    kFigure,       // x (the tool, 1-5), pane, from (x, y) to (x2, y2) in its plot
    kDrag,         // a press, a move and a release: spot, pane, from (x, y) to (x2, y2)
    kCommand,      // x (a chart command of the right-click menus, by index)
    kDoubleClick,  // spot, pane, x, y; a dialog it opens is confirmed
    kNews,         // news titles for some of the bars shown: x (which, bit by bit)
  };
  EKind kind = EKind::kLeave;
  ESpot spot = ESpot::kPlot;
  int pane = 0;
  int x = 0, y = 0, x2 = 0, y2 = 0;
  int key = 0;
};

inline const char* KindName(SViewEvent::EKind kind) {
  static const char* const names[] = {
      "move",  "leave",     "click",  "key",    "tick", "history", "resize",       "period",
      "panes", "indicator", "scheme", "figure", "drag", "command", "double click", "news"};
  static_assert(std::size(names) == static_cast<size_t>(SViewEvent::EKind::kNews) + 1);
  return names[static_cast<int>(kind)];
}

inline const char* SpotName(ESpot spot) {
  static const char* const names[] = {"plot",      "title row", "value axis",
                                      "date axis", "panel",     "view"};
  static_assert(std::size(names) == static_cast<size_t>(ESpot::kView) + 1);
  return names[static_cast<int>(spot)];
}

inline std::ostream& operator<<(std::ostream& out, const SViewEvent& e) {
  using K = SViewEvent::EKind;
  out << KindName(e.kind);
  switch (e.kind) {
    case K::kDrag:
      return out << "(" << SpotName(e.spot) << " of pane " << e.pane << " from " << e.x << ","
                 << e.y << " to " << e.x2 << "," << e.y2 << ")";
    case K::kMove:
    case K::kClick:
    case K::kDoubleClick:
      return out << "(" << SpotName(e.spot) << " of pane " << e.pane << " at " << e.x << "," << e.y
                 << ")";
    case K::kKey: return out << "(0x" << std::hex << e.key << std::dec << ")";
    case K::kTick: return out << "(step " << e.x << ", +" << e.y << " min)";
    case K::kScheme: return out << "(colour " << e.x << " -> " << e.y << ")";
    case K::kFigure:
      return out << "(tool " << e.x << " on pane " << e.pane << " from " << e.x2 / 1000 << ","
                 << e.x2 % 1000 << " to " << e.y2 / 1000 << "," << e.y2 % 1000 << ")";
    case K::kHistory: return e.x == 0 ? out : out << "(" << e.x << " minutes, step " << e.y << ")";
    case K::kResize: return out << "(" << e.x << "," << e.y << ")";
    case K::kLeave: return out;
    default: return out << "(" << e.x << ")";
  }
}

// The keys a chart takes: the cursor steps, zoom, the first bar and the
// last, the item before, Escape.
inline const std::vector<int>& ChartKeys() {
  static const std::vector<int> keys{VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,
                                     VK_HOME, VK_END,   VK_PRIOR, VK_ESCAPE};
  return keys;
}

namespace gen_events {

inline rc::Gen<int> Fraction() { return rc::gen::inRange(0, 1000); }

// The spots of a chart's parts; a page may add the whole view.
inline const std::vector<ESpot>& ChartSpots() {
  static const std::vector<ESpot> spots{ESpot::kPlot, ESpot::kTitleRow, ESpot::kValueAxis,
                                        ESpot::kDateAxis, ESpot::kPanel};
  return spots;
}

inline rc::Gen<SViewEvent> Pointer(SViewEvent::EKind kind,
                                   const std::vector<ESpot>& spots = ChartSpots()) {
  return rc::gen::map(
      rc::gen::tuple(rc::gen::elementOf(spots), rc::gen::inRange(0, 9), Fraction(), Fraction()),
      [kind](const std::tuple<ESpot, int, int, int>& t) {
        SViewEvent e;
        e.kind = kind;
        std::tie(e.spot, e.pane, e.x, e.y) = t;
        return e;
      });
}

inline rc::Gen<SViewEvent> Plain(SViewEvent::EKind kind, int values) {
  return rc::gen::map(rc::gen::inRange(0, values), [kind](int x) {
    SViewEvent e;
    e.kind = kind;
    e.x = x;
    return e;
  });
}

inline rc::Gen<SViewEvent> Key() {
  return rc::gen::map(rc::gen::elementOf(ChartKeys()), [](int key) {
    SViewEvent e;
    e.kind = SViewEvent::EKind::kKey;
    e.key = key;
    return e;
  });
}

// x and y from 0 to one below each count.
inline rc::Gen<SViewEvent> Pair(SViewEvent::EKind kind, int xs, int ys) {
  return rc::gen::map(rc::gen::tuple(rc::gen::inRange(0, xs), rc::gen::inRange(0, ys)),
                      [kind](const std::tuple<int, int>& t) {
                        SViewEvent e;
                        e.kind = kind;
                        std::tie(e.x, e.y) = t;
                        return e;
                      });
}

inline rc::Gen<SViewEvent> Tick() {
  return rc::gen::map(rc::gen::tuple(rc::gen::inRange(-40, 41), rc::gen::inRange(0, 25)),
                      [](const std::tuple<int, int>& t) {
                        SViewEvent e;
                        e.kind = SViewEvent::EKind::kTick;
                        std::tie(e.x, e.y) = t;
                        return e;
                      });
}

inline rc::Gen<SViewEvent> Figure() {
  // From and to as x * 1000 + y, in thousandths of the pane's plot.
  return rc::gen::map(rc::gen::tuple(rc::gen::inRange(1, 6), rc::gen::inRange(0, 9),
                                     rc::gen::inRange(0, 1000000), rc::gen::inRange(0, 1000000)),
                      [](const std::tuple<int, int, int, int>& t) {
                        SViewEvent e;
                        e.kind = SViewEvent::EKind::kFigure;
                        std::tie(e.x, e.pane, e.x2, e.y2) = t;
                        return e;
                      });
}

inline rc::Gen<SViewEvent> Drag() {
  return rc::gen::map(rc::gen::tuple(Pointer(SViewEvent::EKind::kDrag), Fraction(), Fraction()),
                      [](const std::tuple<SViewEvent, int, int>& t) {
                        SViewEvent e = std::get<0>(t);
                        e.x2 = std::get<1>(t);
                        e.y2 = std::get<2>(t);
                        return e;
                      });
}

}  // namespace gen_events

// Value counts the drivers read the plain events' x against.
constexpr int kSizes = 3, kPeriods = 7, kLayouts = 6, kIndicators = 6, kSchemeColours = 6,
              kSchemeValues = 4, kCommands = 10, kNewsSets = 8;

// One event of any kind, mouse moves, keys and ticks the most often.
inline rc::Gen<SViewEvent> AnyEvent() {
  using K = SViewEvent::EKind;
  SViewEvent leave, history;
  leave.kind = K::kLeave;
  history.kind = K::kHistory;
  return rc::gen::weightedOneOf<SViewEvent>({
      {8, gen_events::Pointer(K::kMove)},
      {2, rc::gen::just(leave)},
      {3, gen_events::Pointer(K::kClick)},
      {6, gen_events::Key()},
      {5, gen_events::Tick()},
      {3, rc::gen::just(history)},
      {1, gen_events::Plain(K::kResize, kSizes)},
      {1, gen_events::Plain(K::kPeriod, kPeriods)},
      {1, gen_events::Plain(K::kPanes, kLayouts)},
      {1, gen_events::Plain(K::kIndicator, kIndicators)},
      {1, gen_events::Pair(K::kScheme, kSchemeColours, kSchemeValues)},
      {2, gen_events::Figure()},
      {2, gen_events::Drag()},
      {1, gen_events::Plain(K::kCommand, kCommands)},
      {1, gen_events::Pointer(K::kDoubleClick)},
      {1, gen_events::Plain(K::kNews, kNewsSets)},
  });
}

// The day's minutes a time-share reply brings at most, and its price steps
// (-kMinuteSteps to kMinuteSteps).
constexpr int kReplyMinutes = 60, kMinuteSteps = 3;

// One event a time-share page takes: mouse moves anywhere over it and
// over each of its chart's parts and out, clicks, keys, ticks, the day's
// minutes, resizes to any size in its range, scheme colours.
inline rc::Gen<SViewEvent> TimeShareEvent() {
  using K = SViewEvent::EKind;
  static const std::vector<ESpot> spots = [] {
    std::vector<ESpot> all = gen_events::ChartSpots();
    all.push_back(ESpot::kView);
    return all;
  }();
  SViewEvent leave;
  leave.kind = K::kLeave;
  return rc::gen::weightedOneOf<SViewEvent>({
      {8, gen_events::Pointer(K::kMove, spots)},
      {1, rc::gen::just(leave)},
      {2, gen_events::Pointer(K::kClick, spots)},
      {3, gen_events::Key()},
      {4, gen_events::Tick()},
      {1, rc::gen::map(gen_events::Pair(K::kHistory, kReplyMinutes, 2 * kMinuteSteps + 1),
                       [](SViewEvent e) {
                         e.x += 1;
                         e.y -= kMinuteSteps;
                         return e;
                       })},
      {1, gen_events::Pair(K::kResize, 1000, 1000)},
      {1, gen_events::Pair(K::kScheme, kSchemeColours, kSchemeValues)},
  });
}

// A sequence of up to max events of the kinds one generator draws.
inline rc::Gen<std::vector<SViewEvent>> EventSequence(int max,
                                                      rc::Gen<SViewEvent> each = AnyEvent()) {
  return rc::gen::resize(max, rc::gen::container<std::vector<SViewEvent>>(std::move(each)));
}

}  // namespace views_test

// What reaches the chart view from the user and the server, as values a
// property test draws at random and RapidCheck shrinks: mouse moves
// anywhere over the view (the charts, their axes and titles, the panel, the
// tab strips), the mouse leaving, clicks, keys, pushed ticks, minute
// replies, resizes and colour-scheme changes. Written once for every page's
// property test; each test applies them to its own view.
#pragma once
#include <rapidcheck.h>

#include <ostream>
#include <vector>

#include "platform/types.h"

namespace view_events {

enum class EKind { kMouseMove, kMouseLeave, kClick, kKey, kTick, kMinutes, kResize, kScheme };

struct SEvent {
  EKind kind = EKind::kMouseMove;
  int x = 0, y = 0;  // the mouse's point; the new size of a resize
  UINT key = 0;
  // A tick: the minute of the day's start and the price's step from the
  // previous close. Minutes: how many, and the step of their prices. A
  // scheme change: which colour entry, and its new colour.
  int a = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const SEvent& e) {
  switch (e.kind) {
    case EKind::kMouseMove: return out << "move(" << e.x << "," << e.y << ")";
    case EKind::kMouseLeave: return out << "leave";
    case EKind::kClick: return out << "click(" << e.x << "," << e.y << ")";
    case EKind::kKey: return out << "key(0x" << std::hex << e.key << std::dec << ")";
    case EKind::kTick: return out << "tick(minute " << e.a << ", step " << e.b << ")";
    case EKind::kMinutes: return out << "minutes(" << e.a << ", step " << e.b << ")";
    case EKind::kResize: return out << "resize(" << e.x << "x" << e.y << ")";
    case EKind::kScheme:
      return out << "scheme(colour " << e.a << " = 0x" << std::hex << e.b << std::dec << ")";
  }
  return out;
}

// The view's size ranges from small to the size given; the keys come from
// the list, the scheme's entries from the colours given.
struct SEventSpace {
  int width = 0, height = 0;
  int minWidth = 0, minHeight = 0;
  std::vector<UINT> keys;
  std::vector<int> colours;
  int lastMinute = 60;  // ticks and replies reach this far into the day
};

inline rc::Gen<SEvent> Point(EKind kind, const SEventSpace& s) {
  return rc::gen::map(rc::gen::pair(rc::gen::inRange(0, s.width), rc::gen::inRange(0, s.height)),
                      [kind](const std::pair<int, int>& p) {
                        SEvent e;
                        e.kind = kind;
                        e.x = p.first;
                        e.y = p.second;
                        return e;
                      });
}

inline rc::Gen<SEvent> AnEvent(const SEventSpace& s) {
  using namespace rc;
  const auto two = [](EKind kind, Gen<int> a, Gen<int> b) {
    return gen::map(gen::pair(std::move(a), std::move(b)), [kind](const std::pair<int, int>& p) {
      SEvent e;
      e.kind = kind;
      e.a = p.first;
      e.b = p.second;
      return e;
    });
  };
  return gen::weightedOneOf<SEvent>({
      {8, Point(EKind::kMouseMove, s)},
      {1, gen::just(SEvent{EKind::kMouseLeave})},
      {2, Point(EKind::kClick, s)},
      {3, gen::map(gen::elementOf(s.keys),
                   [](UINT key) {
                     SEvent e;
                     e.kind = EKind::kKey;
                     e.key = key;
                     return e;
                   })},
      {4, two(EKind::kTick, gen::inRange(0, s.lastMinute), gen::inRange(-40, 41))},
      {1, two(EKind::kMinutes, gen::inRange(1, s.lastMinute), gen::inRange(-3, 4))},
      {1, gen::map(gen::pair(gen::inRange(s.minWidth, s.width + 1),
                             gen::inRange(s.minHeight, s.height + 1)),
                   [](const std::pair<int, int>& p) {
                     SEvent e;
                     e.kind = EKind::kResize;
                     e.x = p.first;
                     e.y = p.second;
                     return e;
                   })},
      {1, two(EKind::kScheme, gen::elementOf(s.colours), gen::inRange(0, 0x1000000))},
  });
}

// A sequence of at most `most` events.
inline rc::Gen<std::vector<SEvent>> Events(const SEventSpace& s, int most) {
  return rc::gen::resize(most, rc::gen::container<std::vector<SEvent>>(AnEvent(s)));
}

}  // namespace view_events

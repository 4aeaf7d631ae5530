// What the chart view's next paint must do, gathered from every change since
// the last paint, whatever made it (a packet, a mouse move, a key, a
// command, a dialog): everything anew, or for each part of the view (the
// analysis object, the panel) what it asked for when the view took its
// changes: its whole rectangle, or areas of its back layer to draw anew in
// the view's back buffer and where its overlay lay and lies. The paint
// then puts every area named here on screen from the back buffer and
// draws the overlays over them.
#pragma once
#include <vector>

#include "zeb/tables/base/repaint_areas.h"

struct SPendingPaint {
  bool whole = true;                 // everything anew (nothing is kept before the first paint)
  std::vector<SChartRepaint> parts;  // by part

  // Nothing asked for but, perhaps, everything.
  bool Empty() const {
    for (const SChartRepaint& part : parts)
      if (!part.Empty()) return false;
    return true;
  }
  // What part `index` asked for, added.
  void Add(size_t index, const SChartRepaint& asked) {
    if (parts.size() <= index) parts.resize(index + 1);
    parts[index].Add(asked);
  }
  void Clear() { *this = SPendingPaint{false}; }
};

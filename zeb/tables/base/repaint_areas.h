// What a paint must redraw of a part of a view after its changes, as the
// part works it out once when its owner takes them (CBaseDrawObj::
// TakeRepaint). A part is painted in two layers: the back layer (frames,
// bars, lines, titles, tables) and the overlay drawn over it (a crosshair
// and its labels, figures, what follows the cursor). After a change either
// the whole part is drawn anew, or only the back layer's areas named here
// are drawn anew and the overlay is drawn again over every area put on
// screen; the overlay's areas name where it lay at the last paint and
// where it lies now, so a moved crosshair leaves nothing behind.
#pragma once
#include <algorithm>
#include <vector>

#include "platform/types.h"

struct SChartRepaint {
  bool whole = false;         // everything anew; the areas then mean nothing
  std::vector<RECT> back;     // of the back layer, drawn anew
  std::vector<RECT> overlay;  // where the overlay lay and lies

  bool Empty() const { return !whole && back.empty() && overlay.empty(); }
  // Both together: what either asks for, each area once.
  void Add(const SChartRepaint& other) {
    whole = whole || other.whole;
    AddAreas(&back, other.back);
    AddAreas(&overlay, other.overlay);
  }
  // The areas not among them yet.
  static void AddAreas(std::vector<RECT>* to, const std::vector<RECT>& more) {
    for (const RECT& r : more)
      if (std::none_of(to->begin(), to->end(), [&](const RECT& t) { return EqualRect(t, r); }))
        to->push_back(r);
  }
  void Clear() { *this = SChartRepaint(); }
};

// What the chart view's next paint must do, gathered from every change since
// the last paint, whatever made it (a packet, a mouse move, a key, a chip
// notice): everything anew, or the areas of the analysis object's back
// layer and of the panel to draw anew in the view's back buffer, and where
// the analysis object's overlay lay and lies. The paint then puts every
// area named here on screen from the back buffer and draws the overlay
// over them.
#pragma once
#include <vector>

#include "zeb/charts/pictures/chart_repaint.h"

struct SPendingPaint {
  bool whole = true;        // everything anew (nothing is kept before the first paint)
  SChartRepaint analysis;   // the analysis object's areas
  bool panelWhole = false;  // the whole panel anew
  std::vector<RECT> panel;  // the panel's areas, found against its last paint

  // Nothing asked for but, perhaps, everything.
  bool Empty() const { return !panelWhole && panel.empty() && analysis.Empty(); }
  // Every area the paint puts on screen (none when everything is asked for).
  std::vector<RECT> Areas(const RECT& panelRect) const {
    std::vector<RECT> areas = analysis.back;
    areas.insert(areas.end(), analysis.overlay.begin(), analysis.overlay.end());
    if (panelWhole) areas.push_back(panelRect);
    else areas.insert(areas.end(), panel.begin(), panel.end());
    return areas;
  }
  void Clear() { *this = SPendingPaint{false}; }
};

// The chart view made short by the split bar: the main window restored at
// an ordinary size, the bar dragged up until the market pane is little
// taller than its least height, and the item's K-line page shown there
// with the crosshair over its price pane ("16-short-chart.png"), the
// panel's board cut by the view's bottom edge. The bar goes back and the
// window is maximised after.
#pragma once

#include "tools/screenshot/shell_pictures.h"

class CMainFrame;

struct SShortChart {
  int height = 0;      // the chart view's height while short
  bool drawn = false;  // the short view drew the chart and the panel, not one fill
};

void PictureShortChart(CMainFrame& frame, const KeepPicture& keep, int timeoutMs,
                       SShortChart* seen);

// Figures drawn on a K-line chart with the mouse, and the check that they
// stand on their bars, for the chart tests that draw them.
#pragma once
#include <gtest/gtest.h>

#include <utility>

#include "zeb/charts/kline/his_tech_obj.h"

namespace charts_test {

// Draws a figure of the chosen tool with the mouse from bar a to bar b of the
// visible bars, on the K-line pane's plot; the points pressed and released.
inline std::pair<POINT, POINT> DrawFigure(CHisTechObj& chart, UINT command, int a, int b) {
  chart.OnCommand(command);
  const RECT plot = chart.Pane(0).GetPic()->GetPlotRect();
  const int half = chart.CandleWidth() / 2;
  const int y1 = plot.top + (plot.bottom - plot.top) / 4;
  const int y2 = plot.bottom - (plot.bottom - plot.top) / 4;
  const int x1 = chart.XPositions()[static_cast<size_t>(a)] + half;
  const int x2 = chart.XPositions()[static_cast<size_t>(b)] + half;
  EXPECT_EQ(chart.OnLButtonDown(x1, y1), 1);
  EXPECT_EQ(chart.OnMouseMove((x1 + x2) / 2, (y1 + y2) / 2), 1);
  EXPECT_EQ(chart.OnMouseMove(x2, y2), 1);
  EXPECT_EQ(chart.OnLButtonUp(x2, y2), 1);
  return {POINT{x1, y1}, POINT{x2, y2}};
}

// Each end of the figure sits on the centre of its bar, at the row the
// picture gives its value.
inline void ExpectOnAnchors(CHisTechObj& chart, const CDrawLineTool& tool) {
  for (int end = 0; end < 2; ++end) {
    const SToolAnchor& anchor = tool.Anchor(end);
    int bar = -1;
    for (int i = chart.First(); i < chart.End(); ++i)
      if (chart.Shown()[i].nDate == anchor.date) bar = i - chart.First();
    ASSERT_GE(bar, 0) << "end " << end << " scrolled out of view";
    const POINT p = tool.ScreenPoint(end);
    EXPECT_EQ(p.x, chart.XPositions()[static_cast<size_t>(bar)] + chart.CandleWidth() / 2) << end;
    EXPECT_EQ(p.y, chart.Pane(0).ValueToY(anchor.value)) << end;
  }
}

}  // namespace charts_test

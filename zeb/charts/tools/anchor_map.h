// CAnchorMap: the mapping between screen points and (date, value) anchors
// of a K-line picture, from what the picture knows when it paints: the
// bars' order keys (bar_order.h: their dates with a minute bar's year), the
// first visible bar, the x position of each visible bar, the candle width,
// the plot rectangle, the value range and its vertical scale. Dates past
// the last bar continue one bar step per date unit, so a figure drawn into
// the empty space right of the last bar keeps its place. A point maps to
// the value that maps back onto its row, at every vertical scale.
//
// Guarded where the arithmetic would fail: no bars, one visible bar (no
// bar step to extend with), a plot without height, an empty value range.
#pragma once
#include <vector>

#include "zeb/charts/bars/bar_order.h"
#include "zeb/charts/tools/tool_canvas.h"

class CAnchorMap : public CToolCanvas {
 public:
  struct SView {
    std::vector<BarKey> keys;  // every bar's order key, oldest first
    int first = 0;             // first visible bar
    std::vector<int> xs;       // left x of each visible bar
    int candleWidth = 0;
    RECT plot{};
    float minimum = 0.0f;
    float maximum = 0.0f;
    float verticalScale = 1.0f;
  };

  void SetView(SView view) { m_view = std::move(view); }
  // The newest bar's date moved on (a tick of minute bars).
  void SetLastKey(BarKey key) {
    if (!m_view.keys.empty()) m_view.keys.back() = key;
  }
  const SView& View() const { return m_view; }

  RECT GetPlotRect() const override { return m_view.plot; }
  SToolAnchor ScreenToAnchor(POINT point) const override;
  POINT AnchorToScreen(const SToolAnchor& anchor) const override;
  // The row of a value, as the picture computes it: clamped to the plot,
  // the plot top for an empty range.
  int ValueToY(float value) const;
  // The value at the foot of a row: the smallest that ValueToY maps onto it.
  float ValueAtRow(int y) const;

 private:
  SView m_view;
};

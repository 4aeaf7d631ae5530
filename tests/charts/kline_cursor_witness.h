// What shows the K-line cursor's bar, each read from what the chart hands
// out or draws: the information box (the bar the cursor hook was given
// last), the date label under the crosshair, and where the crosshair's
// vertical line runs. One cursor shows one bar: the box and the label give
// the date of the bar at the cursor's offset in the visible range, and the
// line runs through that bar's centre (bars narrower than a pixel share
// their column with others).
#pragma once
#include <cstdlib>
#include <string>

#include "support/recording_painter.h"
#include "zeb/charts/kline/his_tech_obj.h"

namespace charts_test {

struct CursorWitnesses {
  int box = -1;         // date word of the bar in the information box, -1 none
  int label = -1;       // the date label's date, -1 none drawn
  int crosshairX = -1;  // x of the vertical line, -1 none drawn
};

class CursorWatch {
 public:
  // Adds the information box's hook to hooks (given to the chart after).
  void Watch(CHisTechObj::SHooks* hooks) {
    hooks->cursorInfo = [this](const SHistoryUnit* bar, const std::string&) {
      box_ = bar ? int(bar->nDate & 0x7FFFFFFF) : -1;
    };
  }
  CursorWitnesses Read(CHisTechObj& obj) const {
    CursorWitnesses w;
    w.box = box_;
    test_support::RecordingPainter p;
    obj.Draw(p);
    const RECT& axis = obj.DateAxis();
    for (const test_support::SDrawn& d : p.drawn) {
      using Kind = test_support::SDrawn::Kind;
      if (d.kind == Kind::kText && d.rect.top == axis.top && d.text.size() == 8)
        w.label = std::atoi(d.text.c_str());
      // The crosshair's line ends at the date axis (the interval marks' at
      // the K-line area's foot); drawn in pieces, the last one ends there.
      if (d.kind == Kind::kLine && d.inverted && d.rect.left == d.rect.right &&
          d.rect.bottom == axis.top)
        w.crosshairX = d.rect.left;
    }
    return w;
  }
  // The date word of the bar at the cursor's offset, -1 without a cursor.
  static int CursorBarDate(const CHisTechObj& obj) {
    const int bar = obj.First() + obj.CursorOffset();
    if (obj.CursorOffset() < 0 || bar >= obj.End()) return -1;
    return int(obj.Shown()[bar].nDate & 0x7FFFFFFF);
  }
  // The centre of the bar at the cursor's offset, -1 without a cursor.
  static int CursorBarCentre(const CHisTechObj& obj) {
    const int offset = obj.CursorOffset();
    if (offset < 0 || size_t(offset) >= obj.XPositions().size()) return -1;
    return obj.XPositions()[size_t(offset)] + obj.CandleWidth() / 2;
  }

 private:
  int box_ = -1;
};

}  // namespace charts_test

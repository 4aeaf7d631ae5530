// What lay under the K-line chart at its last whole paint, in a memory DC of
// the chart's rectangle: the back layer is drawn anew in areas over it (a
// tick's column, the titles, a pane whose scale moved), so those areas get
// exactly the pixels a whole paint over the same background gives.
#pragma once
#include "platform/gdi.h"
#include "zeb/charts/kline/his_tech_obj.h"

struct CHisTechObj::SKeptImage {
  RECT rect{};
  CDC under;
  CBitmap underBitmap;
  bool Make(const RECT& r) {
    rect = r;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    return under.CreateCompatibleDC(nullptr) && underBitmap.CreateBitmap(w, h) &&
           under.SelectObject(&underBitmap) != nullptr;
  }
};

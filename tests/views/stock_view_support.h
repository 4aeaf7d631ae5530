// The chart view as the view tests show it: a window of its own at a
// place on the screen, its refresh timer stopped (the tests send what it
// would ask for), an item opened on a page.
#pragma once
#include "platform/types.h"
#include "zeb/views/stock/stock_view.h"

namespace stock_view_test {

// Shows the view at `place` with the item on the page of `mode`; what
// SetCurItem answered.
inline int ShowChartView(CStockView& view, const RECT& place, SCodeInfo code, int mode) {
  view.Create(nullptr, CRect(place.left, place.top, place.right, place.bottom), 0,
              WS_POPUP | WS_VISIBLE);
  view.OnInitialUpdate();
  view.KillTimer(kChartRefreshTimer);
  SCurItem item;
  item.page = kPageChart;
  item.mode = mode;
  item.code = code;
  return view.SetCurItem(&item);
}

}  // namespace stock_view_test

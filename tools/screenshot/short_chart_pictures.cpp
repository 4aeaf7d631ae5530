// The chart view made short by the split bar (short_chart_pictures.h).
#include "tools/screenshot/short_chart_pictures.h"

#include <QWidget>

#include "platform/input.h"
#include "platform/testing/app.h"
#include "platform/window.h"
#include "tools/screenshot/chart_pictures.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/views/stock/stock_view.h"

namespace {

// The height the split bar leaves the chart view: a few pixels above the
// market pane's least, enough for the panel's title and part of its board.
constexpr int kShortHeight = 200;

}  // namespace

void PictureShortChart(CMainFrame& frame, const KeepPicture& keep, int timeoutMs,
                       SShortChart* seen) {
  CStockView* chart = FindChartView(frame);
  if (!chart || !frame.Splitter().GetBar()) return;
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->OpenChartPage(SCodeInfo{kPictureMarket, kPictureCode}, kPageTechnical);
  CHisTechObj& kline = chart->Analysis().HisTech();
  platform::PumpUntil([&] { return chart->IsWindowVisible() && !kline.Raw().empty(); }, timeoutMs);
  QWidget* window = frame.GetWidget();
  window->showNormal();
  window->setGeometry(60, 40, 1280, 860);
  platform::PumpMessages(50);
  // The split bar dragged up by what the view has above the short height.
  const int up = chart->GetWidget()->height() - kShortHeight;
  DragSplitBar(frame, -up);
  platform::PumpMessages(50);
  seen->height = chart->GetWidget()->height();
  // The crosshair over the price pane, as the mouse leaves it there.
  const RECT price = kline.GetPaneCount() > 0 && kline.Pane(0).GetPic()
                         ? kline.Pane(0).GetPic()->GetPlotRect()
                         : kline.GetRect();
  const POINT at{(price.left * 2 + price.right) / 3, (price.top + price.bottom) / 2};
  POINT screen = at;
  chart->ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  platform::PumpMessages(50);
  keep("16-short-chart.png", window);
  seen->drawn = DrawsManyColours(*chart);
  // Back as it was.
  DragSplitBar(frame, up);
  window->showMaximized();
  platform::PumpMessages(50);
}

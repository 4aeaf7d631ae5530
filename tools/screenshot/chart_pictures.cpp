// Pictures of the chart view (chart_pictures.h).
#include "tools/screenshot/chart_pictures.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/testing/app.h"
#include "platform/testing/mouse_drag.h"
#include "platform/window.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/store/amount_units.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/base/price_colors.h"
#include "zeb/tables/report/report_table.h"
#include "zeb/views/report/price_report_view.h"
#include "zeb/views/stock/stock_view.h"

namespace {

// The time-share page with its crosshair on a minute two thirds into the
// day so far and the information box beside it, the panel showing the
// item's small chart: "14-timeshare.png". The crosshair is put away after.
void PictureCursorBox(CStockView& view, const KeepPicture& keep) {
  CAnalisysObj& analysis = view.Analysis();
  CPriceVolObj& chart = analysis.PriceVol();
  view.Panel().SelectTab(1);
  if (chart.GetDataCount() > 0) {
    const RECT price = chart.PriceRect();
    const int target = chart.GetDataCount() * 2 / 3;
    const int y = (price.top * 2 + price.bottom) / 3;
    int x = price.left;
    while (x < price.right - 1 && chart.GetCursorIndex() < target) analysis.OnMouseMove(++x, y);
    if (!chart.IsCrosshairOn()) analysis.OnLButtonDown(x, y);
    analysis.OnMouseMove(x, y);
  }
  view.Invalidate(FALSE);
  keep("14-timeshare.png", nullptr);
  analysis.OnKey(VK_ESCAPE);
  view.Invalidate(FALSE);
}

}  // namespace

CStockView* FindChartView(CMainFrame& frame) {
  for (int i = 0; i < frame.Splitter().GetViewCount(0); ++i)
    if (auto* view = dynamic_cast<CStockView*>(frame.Splitter().GetView(0, i))) return view;
  return nullptr;
}

CPriceReportView* FindQuoteList(CMainFrame& frame) {
  for (int i = 0; i < frame.Splitter().GetViewCount(0); ++i)
    if (auto* list = dynamic_cast<CPriceReportView*>(frame.Splitter().GetView(0, i))) return list;
  return nullptr;
}

bool DrawsManyColours(CStockView& chart) {
  const QImage drawn = chart.GetWidget()->grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < drawn.height(); y += 3)
    for (int x = 0; x < drawn.width(); x += 3) colours.insert(drawn.pixel(x, y));
  return colours.size() > 4;
}

bool DragSplitBar(CMainFrame& frame, int by) {
  if (!frame.Splitter().GetBar()) return false;
  QWidget* window = frame.GetWidget();
  QWidget* bar = frame.Splitter().GetBar()->GetWidget();
  const QPoint grip = bar->mapTo(window, QPoint(bar->width() / 2, bar->height() / 2));
  platform::testing::DragInWindow(window, grip, {grip + QPoint(0, by / 2), grip + QPoint(0, by)});
  return true;
}

bool ReturnToQuoteList(int timeoutMs) {
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  IRoutedView* active = router->GetActiveView();
  if (!active || active->GetViewPage() != kPageChart) return active != nullptr;
  const auto listShown = [&] {
    return router->GetActiveView() && router->GetActiveView()->GetViewPage() == kPageReport;
  };
  // As a user presses it: Esc first closes what the chart shows over its
  // bars (the interval statistics, the crosshair), then leaves the view.
  for (int press = 0; press < 3; ++press) {
    router->OnKey(VK_ESCAPE);
    platform::PumpMessages(50);
    if (listShown()) return true;
  }
  return platform::PumpUntil(listShown, timeoutMs);
}

void PictureIndexChartViews(CMainFrame& frame, const KeepPicture& keep, int timeoutMs) {
  CStockView* view = FindChartView(frame);
  if (!view) return;
  constexpr SCodeInfo kIndexes[] = {{4097, 1}, {4113, 100001}};
  for (const SCodeInfo& index : kIndexes) {
    CCmdDispatcher::GetInstance()->OpenChartPage(index, 0x10);
    CStatInfoObj& panel = view->Panel();
    platform::PumpUntil(
        [&] {
          return panel.Board().GetCellText(5, 1) != "-" &&
                 view->Analysis().PriceVol().GetDataCount() > 0;
        },
        timeoutMs);
    platform::PumpMessages(50);
    view->Invalidate(FALSE);
    keep(TextPrintf("11-chart-view-index-%06d.png", int(index.code)), nullptr);
  }
  ReturnToQuoteList(timeoutMs);
}

std::vector<std::string> PictureFillsInDeals(CMainFrame& frame, const KeepPicture& keep,
                                             int timeoutMs,
                                             const std::vector<sim::ExchangeFill>& fills) {
  std::vector<std::string> lines;
  CStockView* view = FindChartView(frame);
  if (!view || fills.empty()) return lines;
  CCmdDispatcher::GetInstance()->OpenChartPage(SCodeInfo{kPictureMarket, kPictureCode}, 0x10);
  view->SetAnalysisKind(2);
  const CDealTable& deals = view->Analysis().Deals();
  const auto cell = [&](int deal, int col) { return deals.DealCell(deal, col).text; };
  // The rows among the newest deals at a fill's price and volume.
  const auto matching = [&](const sim::ExchangeFill& fill) {
    std::vector<std::string> rows;
    const std::string price = TextPrintf("%.2f", fill.price / 1000.0);
    const std::string volume = std::to_string(fill.volume);
    for (int d = std::max(0, deals.DealCount() - 200); d < deals.DealCount(); ++d)
      if (cell(d, 1) == price && cell(d, 5) == volume)
        rows.push_back(cell(d, 0) + " " + price + " " + volume);
    return rows;
  };
  platform::PumpUntil(
      [&] {
        return std::all_of(fills.begin(), fills.end(),
                           [&](const sim::ExchangeFill& f) { return !matching(f).empty(); });
      },
      timeoutMs);
  platform::PumpMessages(50);
  view->Invalidate(FALSE);
  keep("10-trade-fill-deals.png", nullptr);
  for (const sim::ExchangeFill& fill : fills) {
    std::string line = TextPrintf(
        "the user's fill of %u pieces at %.2f; deal rows alike:", fill.volume, fill.price / 1000.0);
    const std::vector<std::string> rows = matching(fill);
    if (rows.empty()) line += " none";
    for (const std::string& row : rows) line += " [" + row + "]";
    lines.push_back(line);
  }
  view->SetAnalysisKind(0);
  ReturnToQuoteList(timeoutMs);
  return lines;
}

void PictureChartView(CMainFrame& frame, const KeepPicture& keep, int timeoutMs,
                      SChartPictures* seen) {
  CStockView* view = FindChartView(frame);
  if (!view) return;
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->OpenChartPage(SCodeInfo{kPictureMarket, kPictureCode}, 0x10);
  CStatInfoObj& panel = view->Panel();
  CAnalisysObj& analysis = view->Analysis();
  CPriceVolObj& chart = analysis.PriceVol();
  platform::PumpUntil(
      [&] {
        return panel.Board().GetCellText(5, 1) != "-" && !panel.Ticks().Ticks().empty() &&
               chart.GetDataCount() > 0;
      },
      timeoutMs);
  seen->boardFilled = panel.Board().GetCellText(5, 1) != "-";
  seen->ticks = static_cast<int>(panel.Ticks().Ticks().size());
  seen->timeShareMinutes = chart.GetDataCount();
  if (chart.GetDataCount() > 0)
    seen->timeShareLast = TextPrintf("%.2f", chart.Prices()[chart.GetDataCount() - 1] / kPriceUnit);
  seen->boardLast = panel.Board().GetCellText(5, 1);
  keep("11-chart-view.png", nullptr);

  for (int kind = 0; kind < 4; ++kind) {
    view->SetAnalysisKind(kind);
    if (kind == 1)
      platform::PumpUntil([&] { return !analysis.HisTech().Raw().empty(); }, timeoutMs);
    if (kind == 2) platform::PumpUntil([&] { return analysis.Deals().DealCount() > 0; }, timeoutMs);
    if (kind == 3)
      platform::PumpUntil([&] { return !analysis.Prices().Levels().empty(); }, timeoutMs);
    view->Invalidate(FALSE);
    keep("11-chart-view-page-" + std::to_string((kind + 1) * 16) + ".png", nullptr);
  }
  seen->deals = analysis.Deals().DealCount();
  seen->priceLevels = static_cast<int>(analysis.Prices().Levels().size());
  view->SetAnalysisKind(0);

  // The panel's six pages; page 1 (the valuation row) has no tab of its own.
  for (int page = kPanelTicks; page <= kPanelBigOrders; ++page) {
    if (page == kPanelValues) panel.ShowPage(page);
    else panel.SelectTab(page == kPanelTicks ? 0 : page - 1);
    if (page == kPanelBigOrders)
      platform::PumpUntil([&] { return panel.BigOrders().GetRowCount() > 0; }, timeoutMs);
    if (page == kPanelItemChart)
      platform::PumpUntil([&] { return panel.ItemChart().GetDataCount() > 0; }, timeoutMs);
    // The index chart has no day of its own: it draws the index's pushes.
    if (page == kPanelIndexChart)
      platform::PumpUntil([&] { return panel.IndexChart().GetDataCount() > 0; }, timeoutMs);
    platform::PumpMessages(50);
    view->Invalidate(FALSE);
    keep("12-chart-panel-" + std::to_string(page + 1) + ".png", nullptr);
  }
  seen->bigOrders = panel.BigOrders().GetRowCount();
  seen->itemChartMinutes = panel.ItemChart().GetDataCount();
  seen->indexChartMinutes = panel.IndexChart().GetDataCount();
  PictureCursorBox(*view, keep);
  panel.SelectTab(0);

  // Keys reach the view as a user types them: through the main frame.
  frame.SendMessage(WM_KEYDOWN, VK_TAB, 0);
  seen->tabTurnedPage = analysis.GetPage() == kPageTechnical;
  view->SetAnalysisKind(0);
  // PageDown steps the quote list from its own selection and opens the
  // item of the row it reaches (the list's rows were waited for before the
  // chart opened: shown elsewhere, it gets none). A chart opened by its
  // code leaves the selection wherever it stood (on the row before the item
  // shown, the step would open that item again), so the selection goes on
  // the item shown first: the step opens the row after it, another item,
  // whatever the list showed before.
  const SCodeInfo shown = view->Stock().GetKey();
  if (CPriceReportView* list = FindQuoteList(frame)) {
    CReportTable& table = list->Table();
    const std::vector<SCodeInfo>& items = table.GetItems();
    const auto at = std::find(items.begin(), items.end(), shown);
    if (at != items.end() && items.size() > 1) {
      table.SelectIndex(static_cast<int>(at - items.begin()));
      frame.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
      seen->pageDownStepped =
          platform::PumpUntil([&] { return !(view->Stock().GetKey() == shown); }, timeoutMs);
    }
  }
  seen->backToList = ReturnToQuoteList(timeoutMs);
}

// The list's and the panel's volume ratios of the running program (volume_ratios.h).
#include "tools/screenshot/volume_ratios.h"

#include <algorithm>

#include "platform/testing/app.h"
#include "platform/window.h"
#include "tools/screenshot/chart_pictures.h"
#include "tools/screenshot/market_pictures.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/report/report_columns.h"
#include "zeb/views/report/price_report_view.h"
#include "zeb/views/stock/stock_view.h"

namespace {

// The panel's board: 量比 is the value beside its title in row 17, 委比 in
// row 14 and 均价 in row 13.
constexpr int kRatioRow = 17, kRatioColumn = 3;
constexpr int kOrderRatioRow = 14, kOrderRatioColumn = 3;
constexpr int kAverageRow = 13, kAverageColumn = 1;

std::string ListCell(CReportTable& table, int32_t code, int columnId) {
  const std::vector<SCodeInfo>& shown = table.GetDisplayList();
  const auto at =
      std::find_if(shown.begin(), shown.end(), [&](const SCodeInfo& c) { return c.code == code; });
  if (at == shown.end()) return "";
  return table.GetCellText(int(at - shown.begin()), ReportColumnIndexOfId(columnId));
}

std::string ListRatio(CReportTable& table, int32_t code) {
  return ListCell(table, code, kColVolumeRatio);
}

}  // namespace

std::vector<SVolumeRatio> ReadVolumeRatios(CPriceReportView& list, int count, int timeoutMs) {
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  CPublic* store = CPublic::GetInstance();
  CReportTable& table = list.Table();
  // The list, just shown again, has its rows once its reply is in.
  WaitForListRows(
      list, [&] { return table.GetRowCount() > 0; }, timeoutMs);
  std::vector<SCodeInfo> items;
  for (const SCodeInfo& code : table.GetDisplayList()) {
    SCodeInfo key = code;
    const SStockInfo* stock = store->FindStock(&key);
    // An index's board has no 量比 row.
    if (stock && stock->refVolume > 0 && !CPublic::IsIndexMarket(&key) && int(items.size()) < count)
      items.push_back(code);
  }
  std::vector<SVolumeRatio> ratios;
  for (const SCodeInfo& code : items) {
    SVolumeRatio r;
    r.code = code.code;
    router->OpenChartPage(code, kPageTimeShare);
    platform::PumpUntil(
        [&] {
          auto* view = dynamic_cast<CStockView*>(router->GetActiveView());
          if (!view || view->Stock().code != code.code) return false;
          const auto& board = view->Panel().Board();
          r.panel = board.GetCellText(kRatioRow, kRatioColumn);
          r.panelOrderRatio = board.GetCellText(kOrderRatioRow, kOrderRatioColumn);
          r.panelAverage = board.GetCellText(kAverageRow, kAverageColumn);
          return r.panel != "-" && !r.panel.empty();
        },
        timeoutMs);
    // Back on the list, which asks for its quotes again: the ratio is read
    // from the row of that reply.
    ReturnToQuoteList(timeoutMs);
    WaitForListRows(
        list,
        [&] {
          r.list = ListRatio(table, code.code);
          r.listOrderRatio = ListCell(table, code.code, kColOrderRatio);
          r.listAverage = ListCell(table, code.code, kColAverage);
          return !r.list.empty() && r.list != "-";
        },
        timeoutMs);
    ratios.push_back(r);
  }
  return ratios;
}

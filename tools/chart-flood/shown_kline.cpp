// The floods' shown item and its K-line (shown_kline.h).
#include "tools/chart-flood/shown_kline.h"

#include "platform/window.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/views/stock/stock_view.h"

namespace chart_flood {

// Collects every item of the shown item's market from the store, in the store's order, leaving out
// the shown item itself; empty when that market lists nothing else.
std::vector<SCodeInfo> OthersOfShownMarket() {
  std::vector<SCodeInfo> others;
  for (const CMarketInfo& m : CPublic::GetInstance()->GetMarkets()) {
    if (m.market != kShown.market) continue;
    for (const SStockInfo& s : m.stocks)
      if (!(s.GetKey() == kShown)) others.push_back(s.GetKey());
  }
  return others;
}

// Returns null when the active view after opening the page is not a stock view, or when the chart
// is not ready within 60 seconds.
CStockView* ShowFiveMinuteKLine() {
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->OpenChartPage(kShown, kPageTechnical);
  auto* view = dynamic_cast<CStockView*>(router->GetActiveView());
  if (!view) return nullptr;
  // The first period command is the 5-minute line.
  router->ExecuteCommand(kCmdFirstPeriod);
  CHisTechObj& chart = view->Analysis().HisTech();
  // Ready only once the period is 5, no request is pending and bars have arrived, so an answered
  // but empty reply keeps waiting.
  const bool shown = platform::PumpUntil(
      [&] { return chart.GetPeriod() == 5 && !chart.IsRequestPending() && !chart.Raw().empty(); },
      60000);
  return shown ? view : nullptr;
}

}  // namespace chart_flood

// New colours from the settings dialog reach the chart view in the real
// main frame whether it shows or the quote list shows in its place: the
// item opened again after a change made while the list showed looks as
// after the same change made with the chart shown, in every table (the
// panel's board, the K-line's information table) as in the chart.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "shell/chart_frame_history.h"
#include "tools/screenshot/chart_frame_run.h"
#include "views/chart_view_screen.h"
#include "views/stock_view_support.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/views/stock/stock_view.h"

namespace chart_frame_scheme_test {

constexpr int kBars = 200;

// The background, rise, fall, the grid and the titles, as the settings
// dialog saves them, then the views told as the dialog tells them.
void ChangeColours() {
  const std::pair<int, COLORREF> changes[] = {{19, RGB(20, 40, 90)},
                                              {2, RGB(250, 250, 250)},
                                              {3, RGB(0, 160, 80)},
                                              {6, RGB(200, 120, 0)},
                                              {7, RGB(0, 160, 80)}};
  for (SColorEntry& entry : *CSysStyle::GetInstance()->GetColorList())
    for (const auto& [id, color] : changes)
      if (entry.id == id) entry.color = color;
  CCmdDispatcher::GetInstance()->RepaintViews();
}

// The K-line page with its information table shown, the list shown in
// its place (Esc) and the item opened again, the colours changed before
// or after the item comes back; what the chart view then shows.
QImage AfterAColourChange(bool whileTheListShows) {
  const std::vector<SColorEntry> saved = *CSysStyle::GetInstance()->GetColorList();
  CChartFrameRun run{1280, 800};
  EXPECT_TRUE(run.ok());
  if (!run.ok() || !run.ShowKLine(shell_test::GentleWaveHistory(kBars))) return QImage();
  const RECT price = run.Chart().Pane(0).GetPic()->GetPlotRect();
  run.Click(POINT{(price.left + price.right) / 2, (price.top + price.bottom) / 2});
  run.PaintPending();
  EXPECT_TRUE(run.Chart().IsInfoTableShown());
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->ShowAllMarkets();
  run.PaintPending();
  EXPECT_FALSE(run.View().IsWindowVisible());
  if (whileTheListShows) ChangeColours();
  router->OpenChartPage(SCodeInfo{CChartFrameRun::kMarket, CChartFrameRun::kCode}, kPageTechnical);
  run.ShowKLine(shell_test::GentleWaveHistory(kBars));
  if (!whileTheListShows) ChangeColours();
  run.Click(POINT{(price.left + price.right) / 2, (price.top + price.bottom) / 2});
  run.PaintPending();
  EXPECT_TRUE(run.View().IsWindowVisible());
  EXPECT_TRUE(run.Chart().IsInfoTableShown());
  const QImage shown = stock_view_test::WindowPixels(run.View());
  *CSysStyle::GetInstance()->GetColorList() = saved;
  return shown;
}

TEST(ChartFrameSchemeTest, AColourChangeWhileTheListShowsReachesTheChartView) {
  const QImage changedWhileHidden = AfterAColourChange(true);
  const QImage changedWhileShown = AfterAColourChange(false);
  ASSERT_FALSE(changedWhileShown.isNull());
  EXPECT_EQ(views_test::Differing(changedWhileHidden, changedWhileShown), 0);
}

}  // namespace chart_frame_scheme_test

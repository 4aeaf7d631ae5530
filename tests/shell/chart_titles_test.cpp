// The first main frame of a process makes its chart view, and with it the
// K-line panes, before it loads the formula store; the panes still know
// their indicators' parameters: each title reads the name followed by its
// parameters, and the first item opened asks for the bars its longest
// parameter needs. A process of its own: a frame made earlier would leave
// the store loaded for this one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/face/FormulaFace.h"
#include "shell/chart_frame_history.h"
#include "tools/screenshot/chart_frame_run.h"
#include "zeb/charts/kline/his_tech_obj.h"

namespace chart_titles_test {

constexpr int kBars = 120;

// Every title the panes show: the price pane's moving averages, then each
// lower pane's indicator.
std::vector<std::string> Titles(CHisTechObj& chart) {
  std::vector<std::string> titles;
  for (int i = 0; i < chart.GetPaneCount(); ++i) {
    CTechAnalysisBasePic* pic = chart.Pane(i).GetPic();
    if (auto* kline = dynamic_cast<CTechAnalysisKLine*>(pic))
      titles.push_back(kline->MovingAverage() ? kline->MovingAverage()->GetTitle() : "");
    else titles.push_back(pic ? pic->GetTitle() : "");
  }
  return titles;
}

TEST(ChartTitlesTest, TheFirstFrameTitlesItsPanesWithTheirParameters) {
  ASSERT_EQ(CFormulaFace::SizeAtSet(0), 0) << "an earlier frame of this process loaded the store";
  CChartFrameRun run{1280, 800};
  ASSERT_TRUE(run.ok());
  // The program folder's panes: KLINEMA, VOL, MACD, KDJ.
  const std::vector<std::string> expected{"MA(5,10,20,60)", "VOL(5,10)", "MACD(12,26,9)",
                                          "KDJ(9,3,3)"};
  // Opened and waiting for its bars: the titles already show, and the
  // request covers MA's 60 bars before the first one shown.
  EXPECT_EQ(Titles(run.Chart()), expected);
  EXPECT_EQ(run.Chart().BarsWanted(), 60 + 100);
  ASSERT_TRUE(run.ShowKLine(shell_test::GentleWaveHistory(kBars)));
  EXPECT_EQ(Titles(run.Chart()), expected);
}

}  // namespace chart_titles_test

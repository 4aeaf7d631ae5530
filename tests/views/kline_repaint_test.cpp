// The K-line page shows after every event what a whole repaint of the same
// state shows: each case is a sequence of events that once left a different
// picture on screen (what the view's partial repaints put there), checked
// after its last event against a repaint of everything, pixel for pixel.
#include <gtest/gtest.h>

#include "chart_view_screen.h"
#include "platform/testing/modal_script.h"
#include "kline_page_fixture.h"
#include "stock_view_support.h"

namespace views_test {
namespace {

using K = SViewEvent::EKind;

SViewEvent Pointer(K kind, ESpot spot, int pane, int x, int y) {
  return SViewEvent{.kind = kind, .spot = spot, .pane = pane, .x = x, .y = y};
}
SViewEvent Move(ESpot spot, int pane, int x, int y) { return Pointer(K::kMove, spot, pane, x, y); }
SViewEvent Key(int key) { return SViewEvent{.kind = K::kKey, .key = key}; }
SViewEvent Of(K kind, int x = 0, int y = 0) { return SViewEvent{.kind = kind, .x = x, .y = y}; }

class KLineRepaint : public KLinePage {
 protected:
  // Runs the events, each shown before the next; the picture after the
  // last one differs from a whole repaint in this many pixels.
  int DifferingAfter(const std::vector<SViewEvent>& events) {
    ScreenOf(view);
    for (size_t i = 0; i + 1 < events.size(); ++i) {
      Apply(events[i]);
      ScreenOf(view);
    }
    Apply(events.back());
    return DifferingFromWhole(view);
  }
};

// With the cursor shown, the mouse that comes back into the chart brings
// the crosshair, its labels and the information table back wherever it
// enters: a pane below the third, the value axis, a title row (where the
// tip shows too).
TEST_F(KLineRepaint, TheCrosshairReturnsWhereverTheMouseComesBackIn) {
  ASSERT_GT(Chart().Raw().size(), 0u);
  const SViewEvent entries[] = {Move(ESpot::kPlot, 3, 500, 500), Move(ESpot::kPlot, 4, 300, 400),
                                Move(ESpot::kValueAxis, 1, 500, 500),
                                Move(ESpot::kTitleRow, 2, 20, 500),
                                Move(ESpot::kTitleRow, 0, 10, 500)};
  for (const SViewEvent& entry : entries) {
    SCOPED_TRACE(::testing::Message() << entry);
    EXPECT_EQ(
        DifferingAfter({Key(VK_RIGHT), Move(ESpot::kPlot, 0, 500, 500), Of(K::kLeave), entry}), 0);
  }
  // Left brings the pointer into the chart's corner (the crosshair stays
  // where the keys put it), here where the cursor cannot step further.
  EXPECT_EQ(DifferingAfter({Of(K::kLeave), Key(VK_HOME), Key(VK_LEFT)}), 0);
}

// The date axis's last label, where a new year or month begins at the
// newest bar, stops at the chart's edge: the panel beside it is repainted
// on its own.
TEST_F(KLineRepaint, TheDateAxisLabelsStopAtTheChartsEdge) {
  for (int period : {0, 6}) {
    SCOPED_TRACE(period);
    EXPECT_EQ(DifferingAfter(
                  {Of(K::kPeriod, period), Of(K::kHistory), Of(K::kTick, -40), Of(K::kTick, -40)}),
              0);
  }
}

// A line picked near its pane's top has its marks reach up into the title
// row, which the cursor's step redraws.
TEST_F(KLineRepaint, APickedLinesMarksSurviveTheTitlesRedraw) {
  ScreenOf(view);
  CHisTechObj& chart = Chart();
  const CTechAnalysisBasePic* macd = chart.Pane(2).GetPic();
  const std::vector<int>& rows = macd->OutputRows(0);
  // The bar where the line comes nearest the pane's top.
  int top = 0;
  for (int k = 1; k < chart.End() - chart.First(); ++k)
    if (rows[size_t(chart.First() + k)] < rows[size_t(chart.First() + top)]) top = k;
  const POINT on{chart.XPositions()[size_t(top)], rows[size_t(chart.First() + top)]};
  ASSERT_LT(on.y - macd->GetPlotRect().top, 6);
  Click(view, on);
  ASSERT_GE(macd->GetSelectedLine(), 0);
  EXPECT_EQ(DifferingAfter({Key(VK_LEFT), Key(VK_LEFT), Key(VK_RIGHT)}), 0);
}

// A line whose value lies past its pane's range is drawn past the pane's
// edge (here the lowest pane's, over the date axis): the newest bar's
// column redrawn for a tick reaches as far as the whole paint does.
TEST_F(KLineRepaint, ATicksColumnReachesWhereItsLinesDo) {
  EXPECT_EQ(DifferingAfter({Of(K::kIndicator, 2), Of(K::kTick, -21), Of(K::kTick, -34)}), 0);
}

// The newest bar's column, redrawn for a tick on month bars, gets the
// lines' ends and the candle as the whole paint cuts them, at every size of
// the view.
TEST_F(KLineRepaint, ATicksColumnIsCutAsTheWholePaintCutsIt) {
  for (int size : {1, 2, 0}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(DifferingAfter({Of(K::kPeriod, 6), Of(K::kHistory), Of(K::kTick, 30),
                              Of(K::kResize, size), Of(K::kTick, -30), Of(K::kTick, 10)}),
              0);
  }
}

// A tick that opens a new bar shifts the bars under a cursor that stays in
// its place: Home then names another bar at the same place, and the
// crosshair's date label says so as the information table does.
TEST_F(KLineRepaint, TheCrosshairsLabelsFollowTheBarTheyName) {
  EXPECT_EQ(DifferingAfter({Of(K::kPeriod, 3), Of(K::kHistory), Move(ESpot::kPlot, 0, 500, 500),
                            Key(VK_RIGHT), Of(K::kTick, 0, 24), Of(K::kTick, 0, 24), Key(VK_HOME)}),
            0);
}

// New scheme colours reach the information table at once: the cursor's
// next report of the same bar (here the click's own pointer move, handled
// after the new scheme's paint) changes nothing on screen.
TEST_F(KLineRepaint, TheInformationTableTakesNewSchemeColoursAtOnce) {
  ScreenOf(view);
  Apply(Key(VK_UP));
  ScreenOf(view);
  Apply(Pointer(K::kClick, ESpot::kPlot, 0, 0, 0));
  ASSERT_TRUE(Chart().IsInfoTableShown());
  Apply(Of(K::kScheme, 2, 0));
  EXPECT_EQ(DifferingFromWhole(view), 0);
}

// The mouse just past the chart's edge, over the panel, still meets the
// newest bar's news mark: its tip stops at the chart's edge as the date
// labels do.
TEST_F(KLineRepaint, ANewsTipStopsAtTheChartsEdge) {
  EXPECT_EQ(DifferingAfter(
                {Pointer(K::kClick, ESpot::kPanel, 0, 0, 26), Of(K::kNews, 1), Of(K::kTick, -40)}),
            0);
}

// The newest bar's news mark reaches past the chart's right edge: the
// mouse over the panel's first column at the mark's height shows the tip,
// whose first column lies in the chart, and takes it away again when it
// moves on or leaves.
TEST_F(KLineRepaint, ANewsTipAtThePanelsEdgeComesAndGoesWithTheMouse) {
  const SViewEvent news = Of(K::kNews, 1), leave = Of(K::kLeave);
  const SViewEvent atTheMark = Move(ESpot::kPanel, 0, 0, 26);
  const SViewEvent clickAtTheMark = Pointer(K::kClick, ESpot::kPanel, 0, 0, 26);
  const std::vector<SViewEvent> cases[] = {
      {leave, news, atTheMark},
      {leave, news, clickAtTheMark},
      {leave, news, clickAtTheMark, leave},
      {leave, news, atTheMark, Move(ESpot::kPlot, 0, 500, 500)},
      {leave, news, atTheMark, Move(ESpot::kPanel, 0, 500, 26)},
  };
  for (const std::vector<SViewEvent>& events : cases) {
    SCOPED_TRACE(::testing::PrintToString(events));
    EXPECT_EQ(DifferingAfter(events), 0);
  }
}

// The parameters dialog, opened by a double click on a pane's title,
// changes the chart behind the view's back: the view takes that change, so
// a paint of only part of the window (where the dialog lay) leaves no part
// of the chart stale.
TEST_F(KLineRepaint, AChangeFromTheParametersDialogIsTakenByTheView) {
  ScreenOf(view);
  CTechCreator& macd = Chart().Pane(2);
  ASSERT_EQ(macd.GetName(), "MACD");
  const int bar = 40;
  const POINT on{Chart().XPositions()[bar], macd.GetPic()->OutputRows(0)[bar]};
  Click(view, on);
  ASSERT_GE(macd.GetPic()->GetSelectedLine(), 0);
  ScreenOf(view);
  const RECT& title = macd.GetPic()->GetPictureRect();
  const int nameWidth = 6 * static_cast<int>(macd.GetPic()->GetTitle().size());
  const POINT params{title.left + nameWidth + 10, title.top + 5};
  ASSERT_EQ(macd.HitTestTitle(params.x, params.y), 2);
  {
    platform::testing::ScopedModalScript script{[](CDialog& d) { d.EndDialog(IDOK); }};
    view.OnLButtonDblClk(0, CPoint(params.x, params.y));
    ASSERT_EQ(script.Shown(), 1);
  }
  ASSERT_LT(macd.GetPic()->GetSelectedLine(), 0);  // the pane made anew
  stock_view_test::EndOfBurst();
  EXPECT_TRUE(Chart().Unpainted().None());  // taken by the view
  const RECT underTheDialog{200, 150, 500, 350};
  view.InvalidateRect(&underTheDialog, FALSE);
  EXPECT_EQ(DifferingFromWhole(view), 0);
  // Any change not taken yet (here a zoom straight on the chart, its burst
  // not over) is drawn whole by such a paint, and the rest of the window
  // follows.
  Chart().OnKey(VK_UP);
  view.InvalidateRect(&underTheDialog, FALSE);
  EXPECT_EQ(DifferingFromWhole(view), 0);
}

// The interval statistics table follows the chart's layout: on a window
// narrowed after it was made it stands centred over the new date axis.
// On a chart narrower than the table nothing of it shows over the panel,
// so turning the statistics off leaves none of it there.
TEST_F(KLineRepaint, TheIntervalTableStaysOverItsChart) {
  const std::vector<SViewEvent> marked{Of(K::kCommand, 0),
                                       Pointer(K::kClick, ESpot::kPlot, 0, 200, 500),
                                       Pointer(K::kClick, ESpot::kPlot, 0, 800, 500)};
  std::vector<SViewEvent> narrowed = marked;
  narrowed.push_back(Of(K::kResize, 1));
  EXPECT_EQ(DifferingAfter(narrowed), 0);
  ASSERT_TRUE(view.Analysis().IsIntervalShown());
  const RECT table = view.Analysis().IntervalTable().GetRect();
  EXPECT_TRUE(EqualRect(table, Chart().IntervalTableRect()));
  EXPECT_LE(table.right, Chart().GetRect().right);

  view.MoveWindow(0, 0, kPanelWidth + 300, kSizes[0].cy);
  ScreenOf(view);
  ASSERT_GT(view.Analysis().IntervalTable().GetRect().right, Chart().GetRect().right);
  EXPECT_EQ(DifferingAfter({Of(K::kCommand, 0)}), 0);
}

// A pane's plot reaches into the title row of the pane below: the mouse
// there shows that title's tip, which follows the mouse.
TEST_F(KLineRepaint, TheTitleTipShowsWhereAPlotReachesIntoTheRowBelow) {
  EXPECT_EQ(
      DifferingAfter({Key(VK_RIGHT), Move(ESpot::kPlot, 1, 0, 0), Move(ESpot::kPlot, 1, 237, 999)}),
      0);
  const POINT at = PointOf(Move(ESpot::kPlot, 1, 237, 999));
  EXPECT_EQ(Chart().Pane(2).HitTestTitle(at.x, at.y), 2);
}

}  // namespace
}  // namespace views_test

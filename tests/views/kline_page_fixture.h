// The chart view on its K-line page with five panes (K-line, VOL, MACD, KDJ,
// RSI) over an item whose history the fixture serves for every period, and
// the driver that turns the events of chart_view_events.h into the view's
// own handlers: points placed against the chart's layout of the moment,
// ticks moving through the trade date's sessions, history replies to the
// request that waits (the newest bars first, older ones after), layouts,
// indicators, the menus' commands, dialogs confirmed, news titles, scheme
// colours and figures as the menus and the settings dialog change them.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <QWidget>

#include "chart_view_events.h"
#include "chart_view_input.h"
#include "chart_view_screen.h"
#include "stock_view_support.h"
#include "charts/kline_test_support.h"
#include "platform/input.h"
#include "platform/dialog.h"
#include "tables/chart_packet_bytes.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/charts/pictures/chart_types.h"
#include "zeb/charts/tools/line_tool_set.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/views/stock/stock_view.h"

namespace views_test {

class KLinePage : public WidgetApplicationFirst, public charts_test::ChartsTest {
 public:
  static constexpr int kSeriesBars = 720;  // the server's whole history of a period
  static constexpr int kFirstReply = 120;  // what it answers the first request with
  static constexpr SCodeInfo kItem{charts_test::kMarket, charts_test::kCode};

  KLinePage() {
    WritePaneFile("5", "KLINE,VOL,MACD,KDJ,RSI,");
    Chart().LoadPanes();
    stock_view_test::ShowChartView(view, RECT{0, 0, kSizes[0].cx, kSizes[0].cy}, kItem, 0x20);
    AnswerHistory();
  }
  ~KLinePage() override { view.DestroyWindow(); }

  CHisTechObj& Chart() { return view.Analysis().HisTech(); }

  // ---- The events ----

  void Apply(const SViewEvent& e) {
    using K = SViewEvent::EKind;
    if (ApplyUsersOwn(view, e, [this](const SViewEvent& at) { return PointOf(at); })) return;
    switch (e.kind) {
      case K::kTick: Tick(e.x, e.y); break;
      case K::kHistory: AnswerHistory(); break;
      case K::kResize: view.MoveWindow(0, 0, kSizes[e.x].cx, kSizes[e.x].cy); break;
      case K::kPeriod: view.OnCommand(int(kCmdFirstPeriod) + e.x); break;
      case K::kPanes: view.OnCommand(int(kline_cmd::kFirstLayout) + e.x); break;
      case K::kIndicator: view.ShowIndicator(kIndicatorNames[e.x]); break;
      case K::kScheme: Recolour(view, kSchemeIds[e.x], kSchemeValuesOf[e.y]); break;
      case K::kFigure: Figure(e); break;
      case K::kDrag:
        Drag(view, PointOf(e),
             PointOf(SViewEvent{.spot = e.spot, .pane = e.pane, .x = e.x2, .y = e.y2}));
        break;
      case K::kCommand: view.OnCommand(int(kCommandIds[e.x])); break;
      case K::kDoubleClick: DoubleClick(PointOf(e)); break;
      case K::kNews: News(e.x); break;
      default: break;  // taken above
    }
  }

  // News titles dated on the newest bar shown, the tenth from it and the
  // first shown, as bit 0, 1 and 2 of which say.
  void News(int which) {
    CHisTechObj& chart = Chart();
    std::vector<int32_t> dates;
    const int bars[] = {chart.End() - 1, chart.End() - 10, chart.First()};
    for (int bit = 0; bit < 3; ++bit)
      if ((which >> bit & 1) && chart.Shown() && bars[bit] >= chart.First() &&
          bars[bit] < chart.End())
        dates.push_back(chart.Shown()[bars[bit]].nDate);
    tables_test::PacketBytes head;
    head.U16(0, 0x1E00).U16(2, 1).U32(10, uint32_t(dates.size())).Size(18);
    std::string body = head.Bytes();
    for (int32_t date : dates) {
      const std::string title = "news " + std::to_string(date);
      tables_test::PacketBytes record;
      record.U32(0, uint32_t(date)).U8(4, uint8_t(title.size())).Size(9);
      body += record.Bytes() + title;
    }
    Feed(body);
  }

  // Where a pointer event's point lies now (client coordinates).
  POINT PointOf(const SViewEvent& e) {
    CHisTechObj& chart = Chart();
    const RECT whole = chart.GetRect();
    RECT pane = whole, plot = whole;
    if (chart.GetPaneCount() > 0) {
      if (const CTechAnalysisBasePic* pic = chart.Pane(e.pane % chart.GetPaneCount()).GetPic()) {
        pane = pic->GetPictureRect();
        plot = pic->GetPlotRect();
      }
    }
    RECT in = plot;
    switch (e.spot) {
      case ESpot::kPlot: break;
      case ESpot::kTitleRow: in = RECT{pane.left, pane.top + 2, pane.right, plot.top}; break;
      case ESpot::kValueAxis: in = RECT{whole.left, pane.top, pane.left, pane.bottom}; break;
      case ESpot::kDateAxis: in = chart.DateAxis(); break;
      case ESpot::kPanel: in = view.Panel().GetRect(); break;
      case ESpot::kView: in = ClientOf(view); break;
    }
    return Across(in, e.x, e.y);
  }

  // A dialog the double click opens (a pane's indicator or parameters) is
  // confirmed as shown.
  void DoubleClick(POINT p) {
    struct SConfirm : platform::ModalHook {
      void OnModalLoop(CDialog* dialog) override { dialog->EndDialog(IDOK); }
    } confirm;
    Click(view, p);
    platform::ModalHook* previous = platform::SetModalHook(&confirm);
    view.OnLButtonDblClk(0, CPoint(p.x, p.y));
    platform::SetModalHook(previous);
  }

  // A tick of the trade date, minutes later within its sessions, its price
  // a step (thousandths) from the newest bar's close.
  void Tick(int step, int minutes) {
    m_minute = std::min(900, m_minute + minutes);
    if (m_minute > 690 && m_minute < 780) m_minute = 780 + (m_minute - 690);
    const std::vector<SHistoryUnit>& raw = Chart().Raw();
    const double close = raw.empty() ? 10.0 : raw.back().fClose;
    const uint32_t price = uint32_t(std::lround(close * (1000 + step)));
    m_high = std::max(m_high, price);
    m_low = m_low == 0 ? price : std::min(m_low, price);
    m_volume += 100;
    tables_test::TickBytes t;
    t.market = charts_test::kMarket;
    t.code = charts_test::kCode;
    t.time = uint16_t(m_minute);
    t.open = m_low;
    t.high = m_high;
    t.low = m_low;
    t.last = price;
    t.volume = m_volume;
    t.curVolume = 100;
    Feed(tables_test::PushBody({t}));
  }

  // The reply to the history request that waits: the newest bars, or
  // those older than the bars held (none left: an empty reply).
  void AnswerHistory() {
    CHisTechObj& chart = Chart();
    if (!chart.IsRequestPending()) return;
    const int period = chart.GetPeriod();
    const std::vector<SHistoryRecord> series = SeriesOf(period);
    const int held = std::min<int>(static_cast<int>(chart.Raw().size()), kSeriesBars);
    const int count = held == 0 ? kFirstReply : std::max(1, chart.BarsWanted());
    const int end = kSeriesBars - held, begin = std::max(0, end - count);
    const std::vector<SHistoryRecord> part(series.begin() + begin, series.begin() + end);
    const uint16_t type = uint16_t((held == 0 ? PKT_HIS_KLINE : PKT_HIS_KLINE_MORE) + period);
    Feed(charts_test::HistoryBody(type, part));
  }

  void Figure(const SViewEvent& e) {
    CHisTechObj& chart = Chart();
    if (chart.GetPaneCount() == 0) return;
    const CTechAnalysisBasePic* pic = chart.Pane(e.pane % chart.GetPaneCount()).GetPic();
    if (!pic) return;
    const RECT plot = pic->GetPlotRect();
    const POINT from = Across(plot, e.x2 / 1000, e.x2 % 1000);
    const POINT to = Across(plot, e.y2 / 1000, e.y2 % 1000);
    view.OnCommand(int(CLineToolCommands::kSelect) + e.x);
    Drag(view, from, to);
  }

  void Feed(const std::string& body) { view.OnData(body.data(), static_cast<int>(body.size())); }

  // ---- What the window shows ----

  // The window paints what the view asked for, as the screen does.
  void Paint() { ScreenOf(view); }
  // Where the window, its pending paints done, differs from a whole
  // repaint of the same state (which then shows).
  int DifferingPixels() { return DifferingFromWhole(view); }

  // ---- The server's history ----

  // kSeriesBars bars of the period, oldest first; the newest is the trade
  // date's (on minute bars the one holding 10:00).
  static std::vector<SHistoryRecord> SeriesOf(int period) {
    std::vector<uint32_t> dates;
    const int tradeDay = DayOrdinal(20260105);
    if (period == kPeriodDay || period == kPeriodWeek) {
      const int step = period == kPeriodDay ? 1 : 7;
      for (int i = kSeriesBars - 1; i >= 0; --i) dates.push_back(DateOf(tradeDay - step * i));
    } else if (period == kPeriodMonth) {
      for (int i = kSeriesBars - 1; i >= 0; --i) {
        const int month = 2026 * 12 - i;  // January 2026 is 2026 * 12 + 0
        dates.push_back(uint32_t((month / 12) * 10000 + (month % 12 + 1) * 100 + 5));
      }
    } else {
      std::vector<int> ends;  // the bars' last minutes of a day
      for (int m = 570 + period; m <= 690; m += period) ends.push_back(m);
      for (int m = 780 + period; m <= 900; m += period) ends.push_back(m);
      int today = 0;
      while (today < static_cast<int>(ends.size()) && ends[size_t(today)] < 600) ++today;
      for (int day = 0; static_cast<int>(dates.size()) < kSeriesBars; ++day) {
        const uint32_t mmdd = DateOf(tradeDay - day) % 10000;
        for (int k = day == 0 ? today : static_cast<int>(ends.size()) - 1;
             k >= 0 && static_cast<int>(dates.size()) < kSeriesBars; --k) {
          const int end = ends[size_t(k)];
          dates.push_back(mmdd * 10000 + uint32_t(end / 60 * 100 + end % 60));
        }
      }
      std::reverse(dates.begin(), dates.end());
    }
    std::vector<SHistoryRecord> bars;
    for (int i = 0; i < kSeriesBars; ++i) {
      const double c = 10.0 * (1.0 + 0.3 * std::sin(i * 0.05) + 0.05 * std::sin(i * 0.9));
      const double o = c * (1.0 + 0.02 * std::sin(i * 1.3));
      const auto t = [](double v) { return uint32_t(std::lround(v * 1000)); };
      bars.push_back(charts_test::Rec(dates[size_t(i)], t(o), t(std::max(o, c) * 1.015),
                                      t(std::min(o, c) * 0.985), t(c),
                                      uint32_t(40000 + 30000 * (1 + std::sin(i * 0.4)))));
    }
    return bars;
  }

  // Days counted with 28-day months, as the tests' dates run.
  static int DayOrdinal(uint32_t date) {
    return int(date / 10000) * 336 + int(date / 100 % 100 - 1) * 28 + int(date % 100 - 1);
  }
  static uint32_t DateOf(int ordinal) {
    return uint32_t(ordinal / 336 * 10000 + (ordinal % 336 / 28 + 1) * 100 + ordinal % 28 + 1);
  }

  // Interval statistics, stacked volume, the display bit, the three
  // ex-rights modes, zoom in and out, select and delete a figure.
  static constexpr UINT kCommandIds[] = {kline_cmd::kIntervalStat,   kline_cmd::kStackedVolume,
                                         kline_cmd::kDisplayBit1,    kline_cmd::kForward,
                                         kline_cmd::kBackward,       kline_cmd::kNoAdjust,
                                         kline_cmd::kZoomIn,         kline_cmd::kZoomOut,
                                         CLineToolCommands::kSelect, CLineToolCommands::kDelete};
  static constexpr SIZE kSizes[] = {{900, 640}, {760, 540}, {1040, 700}};
  static constexpr const char* kIndicatorNames[] = {"VOL", "MACD", "KDJ", "RSI", "BOLL", "WR"};
  // The background, rise, fall, axis, frame and title colours.
  static constexpr int kSchemeIds[] = {19, 2, 3, 5, 6, 7};

  CStockView view{&store};

 private:
  int m_minute = 600;
  uint32_t m_high = 0, m_low = 0, m_volume = 100000;
};

}  // namespace views_test

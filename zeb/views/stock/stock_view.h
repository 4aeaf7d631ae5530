// CStockView: the chart view of the market pane (page 512). One item as
// charts: on the left the analysis object with its four pages, on the right
// the 250-pixel information panel. The view draws only its background,
// routes input to its two parts, paints both through one off-screen DC and
// owns a timer that asks for the shown data again (200) while it is shown
// (CBaseView). The crosshair follows the view's own mouse moves, and hides
// when the mouse leaves.
//
// The page code (SCurItem::mode): bits 4-7 the analysis page (0x10
// time-share, 0x20 technical analysis, 0x30 deal details, 0x40
// distribution); bits 0-3 the time-share chart's extra pane (0-4) or a
// panel page to show (5-15).
//
// The view paints in two layers. Its back buffer, kept between paints,
// holds the back layer: the background, the panel, the analysis page with
// its bars, lines and tables. The parts' overlays (the charts' crosshairs,
// cursor lines and figures, the interval table and the cursor boxes) are
// drawn over a copy of it in a front buffer as it goes on screen. Each part
// tells the view when it records a change, however the change was made (a
// packet, a key, the mouse, a command, a dialog, a notice that reached it
// through the main window); the view then posts itself one request to take
// the changes, so a burst of packets or input is taken once, after it, and
// before the paint. Taking asks each part what it changed and where
// (CBaseDrawObj::TakeRepaint) and keeps one pending set
// (pending_paint.h); the paint clears those areas of the back layer to the
// background, has the parts draw them anew, and puts them and the
// overlays' old and new areas, the overlays drawn over them, on screen. A
// part that cannot name areas is drawn anew whole, the same way. A paint
// nobody asked for (the window uncovered) shows the back buffer, which
// holds every change taken.
//
// A double click on a K-line news mark opens the information window
// (created once, then shown again); every 0x1100 reply's text goes to it.
//
// A packet is decoded here once: the head is read and the records of its
// group are read on first demand (chart_view_packet.h), and the analysis
// object and the panel hand that one decode to their charts and tables.
#pragma once
#include <memory>
#include <vector>

#include "zeb/views/report/base_view.h"
#include "zeb/views/stock/analysis_obj.h"
#include "zeb/views/stock/pending_paint.h"
#include "zeb/views/stock/stat_info_obj.h"

constexpr UINT kChartRefreshTimer = 200;
// Commands the view answers.
constexpr UINT kCmdTimeShare = 26369;
constexpr UINT kCmdDealDetails = 26370;
constexpr UINT kCmdDistribution = 26371;
constexpr UINT kCmdFirstPeriod = 26390;
constexpr UINT kCmdLastPeriod = 26396;
constexpr UINT kCmdMovingChips = 26405;
constexpr UINT kCmdItemInfo = 26626;
constexpr UINT kCmdTogglePanel = 26883;
constexpr UINT kCmdTimeShareTechnical = 26905;
constexpr UINT kCmdIgnored = 36867;

class CMineInfoDlg;

class CStockView : public CBaseView, private CChangeListener {
 public:
  explicit CStockView(CPublic* store = nullptr);
  ~CStockView() override;

  int GetViewPage() const override { return kPageChart; }
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void RecalcLayout() override;

  int SetCurItem(const SCurItem* item) override;
  int IsCurItem(const SCurItem* item) override;
  int OnData(const void* body, int length) override;
  // On a chart page: the minute trace again, and the deals or the price
  // table while their page is shown.
  void RefreshData() override;
  int OnKey(UINT key, UINT data, UINT flags) override;
  using CBaseView::OnCommand;
  int OnCommand(int id) override;
  int UpdateCommandUI(CCmdUI* ui) override;

  // ---- What the router calls ----
  int GetPageCode() const override;
  void SetPanelPage(int tab) override;
  void RefreshBigOrders() override;
  void OnSchemeChanged() override;
  void ShowIndicator(const char* name) override;
  void SetAnalysisKind(int kind) override;

  // The mode field brought up to date with the analysis page and the panel
  // page the user looks at now.
  const SCurItem* GetCurItem() override;
  void SetStock(const SStockInfo* item);
  void SwitchAnalysis(int kind, int apply);
  int TogglePanel();
  int IsPanelShown() const { return m_nPanelWidth != 0 ? 1 : 0; }

  // Asks for a paint of everything, drawn anew.
  void Repaint() override;
  // The next paint redraws only some areas.
  bool IsPartialRepaintPending() const { return !m_pending.whole && !m_pending.Empty(); }
  // What the next paint must do: the parts in the order of Parts().
  const SPendingPaint& Pending() const { return m_pending; }
  // The whole picture drawn anew into dc (of the layout's place and size)
  // as a whole paint puts it on screen, the view's buffers left alone:
  // what every paint of areas must agree with.
  void DrawWhole(CDC* dc);
  CAnalisysObj& Analysis() { return m_analysis; }
  CStatInfoObj& Panel() { return m_panel; }
  const SStockInfo& Stock() const { return m_item; }
  // Null until a news mark was opened.
  CMineInfoDlg* InfoWindow() { return m_infoWindow.get(); }

  // ---- Handlers ----
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;

 private:
  // A part recorded a change: the view takes the changes once the burst
  // it came with is handled, or at its next paint, whichever comes first.
  void OnPartChanged() override;
  // What each part changed and where, added to the pending set and asked
  // of the window.
  void TakeChanges();
  void AskForAreas(const std::vector<RECT>& areas);
  // The parts in the order they are painted (the panel only when shown).
  std::vector<CBaseDrawObj*> Parts();
  // A part's back layer in dc, whole or in the areas: cleared to the
  // background, then drawn under a clip to them.
  static void DrawPartBack(CDC* dc, CBaseDrawObj* part, const std::vector<RECT>* areas,
                           COLORREF background);
  // A part's overlay in dc, everywhere (areas null) or within the areas,
  // never past the part's rectangle: what lies over a part (a table placed
  // on a wider chart) would otherwise reach over its neighbour, which is
  // repainted on its own.
  static void DrawPartOverlay(CDC* dc, CBaseDrawObj* part, const std::vector<RECT>* areas);
  // Every part's back layer anew over the background.
  void DrawWholeBack(CDC* dc, COLORREF background);
  // Copies an area between the buffers or to the window being painted.
  static void Copy(CDC* to, CDC* from, const RECT& area);
  // Makes the back and front buffers fit the layout; false when it is empty.
  bool FitBackBuffer();
  void ShowInfoList(const InfoTitleMap& titles, int date);
  // The information window's part of a packet.
  void PassToInfoWindow(const CChartPacket& packet);

  SBigOrderHooks m_hooks;
  CStatInfoObj m_panel;
  CAnalisysObj m_analysis;
  int m_nPanelWidth = kPanelWidth;
  SStockInfo m_item;
  bool m_bLeaveTracked = false;  // a mouse leave is asked for
  std::unique_ptr<CMineInfoDlg> m_infoWindow;
  CDC m_back;  // the back layer
  CBitmap m_backBitmap;
  CDC m_front;  // the back layer with the overlay over it, as it goes on screen
  CBitmap m_frontBitmap;
  RECT m_rcBack{};            // the layout both buffers fit
  bool m_bBackHolds = false;  // the back buffer holds the back layer of the last paint
  SPendingPaint m_pending;    // what the next paint must do
  bool m_bTakeAsked = false;  // a WM_VIEW_TAKE_CHANGES is on its way
};

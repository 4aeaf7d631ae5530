// The chart view: page codes, input routing, timers and painting.
#include "zeb/views/stock/stock_view.h"

#include <QRegion>
#include <QWidget>
#include <algorithm>

#include "platform/gbk.h"
#include "platform/input.h"
#include "platform/window.h"
#include "zeb/core/dialogs/info_text.h"
#include "zeb/shell/dialogs/mine_info_dlg.h"
#include "zeb/messages.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/packets/kline_packets.h"
#include "zeb/painter/culling_painter.h"
#include "zeb/tables/base/table_keys.h"

namespace {
constexpr UINT kKeyF2 = 0x71;
constexpr UINT kKeyF5 = 0x74;
}  // namespace

CStockView::CStockView(CPublic* store)
    : CBaseView(store), m_panel(Store(), &m_hooks), m_analysis(Store()) {
  m_panel.SetChangeListener(this);
  m_analysis.SetChangeListener(this);
  m_analysis.SetOwner(this);
  m_hooks.threshold = [] { return CCmdDispatcher::GetInstance()->GetSysParam(GBK("主力大单")); };
  // The big-order title row opens the settings on the page of its threshold.
  m_hooks.openSettings = [] { CCmdDispatcher::GetInstance()->OpenSystemSettings(1); };
  m_analysis.SetKLineHooks(
      [this](const InfoTitleMap& titles, int date) { ShowInfoList(titles, date); });
}

CStockView::~CStockView() = default;

void CStockView::OnInitialUpdate() {
  CBaseView::OnInitialUpdate();
  // Every paint covers what it was asked for from the back buffer, so the
  // frame need not fill the background under the view first.
  if (QWidget* widget = GetWidget()) widget->setAttribute(Qt::WA_OpaquePaintEvent);
  m_analysis.InitTabs();
  // The main frame loads the formula store after it makes its views: the
  // K-line panes made with this view find their indicators only now.
  m_analysis.HisTech().SelectIndicators();
  m_panel.InitParts();
  StartRefreshTimer(kChartRefreshTimer);
}

void CStockView::OnDestroy() {
  CBaseView::OnDestroy();
  // What was posted to the window goes with it: a later change asks anew.
  m_bTakeAsked = false;
  if (m_infoWindow && m_infoWindow->GetSafeHwnd()) m_infoWindow->DestroyWindow();
}

// Put out of the pane (the list shown in its place), the view lets go of
// its deal and tick rows: the item it shows next brings its own. Hidden with
// a minimised main window, it keeps them.
void CStockView::OnShowWindow(BOOL show, UINT status) {
  CBaseView::OnShowWindow(show, status);
  if (show || (GetStyle() & WS_VISIBLE)) return;
  m_analysis.Deals().ReleaseRows();
  m_panel.Ticks().UpdateData(nullptr, 0);
  // Shown again, it paints what it shows then, not the back buffer.
  Repaint();
}

void CStockView::ShowInfoList(const InfoTitleMap& titles, int date) {
  if (!m_infoWindow) {
    m_infoWindow = std::make_unique<CMineInfoDlg>(kInfoPageKLine, CWnd::FromHandle(MainWnd()));
    m_infoWindow->Create(CWnd::FromHandle(MainWnd()));
  }
  std::map<int, std::string> byDate;
  for (const auto& [key, title] : titles) byDate[static_cast<int>(key)] = title;
  m_infoWindow->ShowItems(&m_item, byDate, date);
}

// ---- Layout and painting ----

void CStockView::RecalcLayout() {
  const RECT& r = m_rcLayout;
  m_analysis.SetRect(r.left, r.top, r.right - m_nPanelWidth, r.bottom);
  if (m_nPanelWidth != 0) m_panel.SetRect(r.right - m_nPanelWidth, r.top, r.right, r.bottom);
  else m_panel.SetRect(0, 0, 0, 0);
}

bool CStockView::FitBackBuffer() {
  const RECT& r = m_rcLayout;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  if (EqualRect(m_rcBack, r)) return true;
  m_bBackHolds = false;
  m_rcBack = RECT{};
  // A new DC lets go of the old picture; a bitmap is created only once, so
  // the old one is released before the picture of the new size is made.
  for (auto [dc, bitmap] :
       {std::pair{&m_back, &m_backBitmap}, std::pair{&m_front, &m_frontBitmap}}) {
    dc->CreateCompatibleDC(nullptr);
    bitmap->DeleteObject();
    if (!bitmap->CreateBitmap(width, height) || !dc->SelectObject(bitmap)) return false;
    dc->SetWindowOrg(r.left, r.top);
  }
  m_rcBack = r;
  return true;
}

void CStockView::Repaint() {
  m_pending.Clear();
  m_pending.whole = true;
  CBaseView::Repaint();
}

void CStockView::AskForAreas(const std::vector<RECT>& areas) {
  for (const RECT& r : areas) InvalidateRect(&r, FALSE);
}

std::vector<CBaseDrawObj*> CStockView::Parts() { return {&m_panel, &m_analysis}; }

void CStockView::OnPartChanged() {
  if (m_bTakeAsked) return;
  // Posted behind what is queued now (the rest of a run of packets, the
  // input being handled): one take for all of it. A view that is gone
  // gets no post.
  m_bTakeAsked = PostMessage(WM_VIEW_TAKE_CHANGES, 0, 0) != FALSE;
}

void CStockView::TakeChanges() {
  const std::vector<CBaseDrawObj*> parts = Parts();
  for (size_t i = 0; i < parts.size(); ++i) {
    // Taken whatever the paint does with them: a part gives a change once.
    SChartRepaint changed;
    if (!parts[i]->TakeRepaint(&changed)) {
      changed.Clear();
      changed.whole = true;
    }
    const RECT& rect = parts[i]->GetRect();
    if (m_pending.whole || changed.Empty() || IsRectEmpty(rect)) continue;
    if (!m_bBackHolds) {
      Repaint();
      continue;
    }
    if (changed.whole) {
      AskForAreas({rect});
    } else {
      AskForAreas(changed.back);
      AskForAreas(changed.overlay);
    }
    m_pending.Add(i, changed);
  }
}

void CStockView::Copy(CDC* to, CDC* from, const RECT& r) {
  to->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, from, r.left, r.top, SRCCOPY);
}

void CStockView::DrawPartBack(CDC* dc, CBaseDrawObj* part, const std::vector<RECT>* areas,
                              COLORREF background) {
  const std::vector<RECT> whole{part->GetRect()};
  const std::vector<RECT>& cleared = areas ? *areas : whole;
  for (const RECT& r : cleared) dc->FillSolidRect(&r, background);
  const int saved = ClipToAreas(dc, cleared);
  part->DrawBack(dc, areas);
  dc->RestoreDC(saved);
}

void CStockView::DrawPartOverlay(CDC* dc, CBaseDrawObj* part, const std::vector<RECT>* areas) {
  std::vector<RECT> within = areas ? *areas : std::vector<RECT>{part->GetRect()};
  ClipAreasTo(within, part->GetRect());
  if (!within.empty()) part->DrawOverlay(dc, &within);
}

void CStockView::DrawWholeBack(CDC* dc, COLORREF background) {
  dc->FillSolidRect(&m_rcLayout, background);
  for (CBaseDrawObj* part : Parts())
    if (!IsRectEmpty(part->GetRect())) DrawPartBack(dc, part, nullptr, background);
}

void CStockView::DrawWhole(CDC* dc) {
  CBaseView::OnDraw(dc);
  DrawWholeBack(dc, dc->GetBkColor());
  for (CBaseDrawObj* part : Parts()) DrawPartOverlay(dc, part, nullptr);
}

void CStockView::OnDraw(CDC* dc) {
  CBaseView::OnDraw(dc);
  if (!FitBackBuffer()) return;
  // Whatever changed and was not taken yet is drawn by this paint too.
  TakeChanges();
  const RECT& layout = m_rcLayout;
  const COLORREF background = dc->GetBkColor();
  const std::vector<CBaseDrawObj*> parts = Parts();
  std::vector<RECT> areas;  // what goes on screen
  const bool whole = m_pending.whole || !m_bBackHolds;
  if (whole) {
    DrawWholeBack(&m_back, background);
    m_bBackHolds = true;
    areas.push_back(layout);
  } else {
    for (size_t i = 0; i < m_pending.parts.size() && i < parts.size(); ++i) {
      const SChartRepaint& asked = m_pending.parts[i];
      if (asked.whole) {
        DrawPartBack(&m_back, parts[i], nullptr, background);
        areas.push_back(parts[i]->GetRect());
        continue;
      }
      if (!asked.back.empty()) DrawPartBack(&m_back, parts[i], &asked.back, background);
      areas.insert(areas.end(), asked.back.begin(), asked.back.end());
      areas.insert(areas.end(), asked.overlay.begin(), asked.overlay.end());
    }
    // The rest of the back buffer is current too: what the paint covers
    // beyond the areas asked for (the window uncovered meanwhile) gets it.
    QRegion asked;
    for (const RECT& r : areas) asked += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const auto* paintDC = dynamic_cast<const CPaintDC*>(dc);
    const std::vector<RECT> painted = paintDC ? paintDC->m_paintAreas : std::vector<RECT>{layout};
    QRegion beyond;
    for (const RECT& r : painted)
      beyond += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    for (const QRect& r : beyond.subtracted(asked))
      areas.push_back(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    ClipAreasTo(areas, layout);
  }
  // The overlays go over the back layer in the front buffer (a memory DC
  // draws their lines and texts far quicker than the window), which then
  // goes on screen; without one the back layer goes straight there.
  CDC* shown = &m_back;
  const bool overlay =
      std::any_of(parts.begin(), parts.end(), [](CBaseDrawObj* p) { return p->HasOverlay(); });
  if (overlay) {
    for (const RECT& r : areas) Copy(&m_front, &m_back, r);
    for (CBaseDrawObj* part : parts) DrawPartOverlay(&m_front, part, whole ? nullptr : &areas);
    shown = &m_front;
  }
  for (const RECT& r : areas) Copy(dc, shown, r);
  m_pending.Clear();
}

// ---- Items and page codes ----

int CStockView::SetCurItem(const SCurItem* record) {
  if (!record) return 0;
  CRoutedView::SetCurItem(record);
  SCodeInfo key = record->code;
  SStockInfo* found = Store()->FindStock(&key);
  if (!found) return 0;
  const int code = record->mode;
  if ((code & 0xF) < 5) m_analysis.SetPageCode(code);
  else m_panel.SetPageDirect(code);
  SwitchAnalysis(((code & 0xF0) >> 4) - 1, 0);
  SetStock(found);
  return 1;
}

int CStockView::IsCurItem(const SCurItem* record) {
  if (!record) return 0;
  SCodeInfo key = record->code;
  if (Store()->RestoreRemappedCode(key)) return 0;
  GetCurItem();  // compared with the page shown now
  return CRoutedView::IsCurItem(record);
}

void CStockView::SetStock(const SStockInfo* item) {
  if (!item) return;
  m_item = *item;
  SCodeInfo key = m_item.GetKey();
  if (Store()->RemapCode(key)) {
    m_item.code = key.code;
    m_item.market = key.market;
  }
  m_curItem.code = m_item.GetKey();
  m_panel.SetStock(&m_item);
  m_analysis.SetStock(&m_item);
  // On the time-share page the new item has just asked for its trace; the
  // technical page asks only for its bars, and the trace is still owed.
  if (m_analysis.GetPage() == kPageTimeShare) MarkRefreshed();
  Repaint();
}

int CStockView::GetPageCode() const {
  const int page = m_analysis.GetPage();
  if (page == kPageTechnical) return kPageTechnical;
  return kPageTimeShare + (m_analysis.GetSubPicType() & 0xF);
}

const SCurItem* CStockView::GetCurItem() {
  m_curItem.mode = m_analysis.GetPage() + m_panel.GetPage();
  return &m_curItem;
}

void CStockView::SwitchAnalysis(int kind, int apply) {
  SetPanelPage((kind + 1) * 16 == kPageTechnical ? 1 : 0);
  if (kind < 0) return;
  m_analysis.SwitchKind(kind, apply);
  if (!apply) m_curItem.mode = GetPageCode();
}

void CStockView::SetPanelPage(int tab) {
  if (tab < 0) return;
  if (tab != m_panel.GetCurTab()) m_panel.SelectTab(tab);
}

void CStockView::RefreshBigOrders() { m_panel.RefreshBigOrders(); }

void CStockView::OnSchemeChanged() {
  m_analysis.OnSchemeChanged();
  m_panel.OnSchemeChanged();
  CBaseView::OnSchemeChanged();
}

void CStockView::ShowIndicator(const char* name) {
  if (m_analysis.GetPage() != kPageTechnical) SwitchAnalysis(1, 1);
  m_analysis.ShowIndicator(name);
}

void CStockView::SetAnalysisKind(int kind) { m_analysis.SwitchKind(kind, 1); }

int CStockView::TogglePanel() {
  m_nPanelWidth = m_nPanelWidth == 0 ? kPanelWidth : 0;
  RecalcLayout();
  m_panel.RefillTables();
  m_analysis.RebuildDealColumns();
  Repaint();
  return 1;
}

// ---- Packets, keys, commands ----

int CStockView::OnData(const void* body, int length) {
  // One decode per body, of its own: a receiver's request answered at
  // once brings its packet here while this one is still being handed out.
  const CChartPacket packet(body, length);
  PassToInfoWindow(packet);
  m_analysis.OnPacket(packet);
  m_panel.OnPacket(packet);
  return 0;
}

void CStockView::PassToInfoWindow(const CChartPacket& packet) {
  if (!m_infoWindow) return;
  if (const std::string* text = packet.InfoText()) m_infoWindow->ShowText(*text);
  // New titles: the list shown is of the old ones.
  if (packet.Group() == PKT_INFO_TITLES && m_infoWindow->IsWindowVisible())
    m_infoWindow->ShowWindow(SW_HIDE);
}

int CStockView::OnKey(UINT key, UINT data, UINT flags) {
  using namespace table_keys;
  const int page = m_analysis.GetPage();
  if (page == kPageTimeShare || page == kPageTechnical) {
    int step = 0;
    if (key == kPrior) step = -int(data);
    if (key == kNext) step = int(data);
    if (step != 0)
      if (HWND main = MainWnd()) ::SendMessage(main, WM_REPORT_STEP, WPARAM(&step), 0);
  }
  if (key == kReturn || key == kKeyF5) {
    SwitchAnalysis(page == kPageTimeShare ? 1 : 0, 1);
    return 1;
  }
  if (key == kKeyF2) {
    if (m_item.market == 0) return 0;
    const SCodeInfo itemKey = m_item.GetKey();
    if (CPublic::IsIndexMarket(&itemKey)) return 1;
  }
  const int analysis = m_analysis.OnKey(key);
  // Up and Down go to the panel only when the chart did not take them
  // (they zoom the K-line; on the time-share they scroll the big orders).
  const bool chartArrow = analysis && (key == kUp || key == kDown);
  const int panel = chartArrow ? 0 : m_panel.OnKey(key);
  return analysis | panel;
}

int CStockView::OnCommand(int id) {
  const UINT command = UINT(id);
  if (command >= kCmdFirstPeriod && command <= kCmdLastPeriod) {
    SwitchAnalysis(1, 1);
    m_analysis.OnCommand(command);
    return 1;
  }
  if (command == kCmdMovingChips) {
    // The chip page and the board page take turns.
    m_panel.SelectTab(m_panel.GetPage() == kPanelChips ? 0 : 3);
    return 1;
  }
  if (command == kCmdTogglePanel) return TogglePanel();
  return m_analysis.OnCommand(command);
}

int CStockView::UpdateCommandUI(CCmdUI* ui) {
  if (!ui) return 0;
  const UINT id = ui->m_nID;
  const SCodeInfo key = m_item.GetKey();
  switch (id) {
    case kCmdTimeShare: ui->Enable(m_analysis.GetPage() != kPageTimeShare); return 1;
    case kCmdDealDetails:
    case kCmdTimeShareTechnical: ui->Enable(TRUE); return 1;
    case kCmdDistribution:
    case kCmdItemInfo:
      if (m_item.code != 0) ui->Enable(!CPublic::IsIndexMarket(&key));
      return 1;
    case kCmdMovingChips: {
      const bool technical = m_analysis.GetPage() == kPageTechnical;
      ui->Enable(technical);
      ui->SetCheck(technical && m_panel.GetPage() == kPanelChips ? 1 : 0);
      return 1;
    }
    case kCmdTogglePanel: ui->SetCheck(IsPanelShown() ? 0 : 1); return 1;
    default: return m_analysis.UpdateCommandUI(ui);
  }
}

// ---- Messages, timers, mouse ----

LRESULT CStockView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHIP_UPDATE) {
    // The chip picture is the panel's, which tells the view what changed.
    m_panel.OnChipUpdate(int(wParam), lParam);
    return 1;
  }
  if (message == WM_VIEW_TAKE_CHANGES) {
    m_bTakeAsked = false;
    TakeChanges();
    return 1;
  }
  if (message == WM_STAT_PAGE) {
    m_analysis.SetChipPageShown(int(lParam));
    return 1;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kCmdIgnored) return 0;
  return CBaseView::WindowProc(message, wParam, lParam);
}

void CStockView::OnTimer(UINT_PTR id) {
  CBaseView::OnTimer(id);
  if (id == GetRefreshTimer() && id != 0) RefreshData();
}

void CStockView::RefreshData() {
  MarkRefreshed();
  if (GetCurItem()->page == kPageChart) m_analysis.Refresh();
}

void CStockView::OnLButtonDown(UINT flags, CPoint point) {
  m_panel.OnLButtonDown(point.x, point.y);
  m_analysis.OnLButtonDown(point.x, point.y);
}

void CStockView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_analysis.HitTest(point.x, point.y)) m_analysis.OnLButtonDblClk(point.x, point.y);
  else if (m_panel.HitTest(point.x, point.y)) m_panel.OnLButtonDblClk(point.x, point.y);
}

void CStockView::OnLButtonUp(UINT flags, CPoint point) { m_analysis.OnLButtonUp(point.x, point.y); }

void CStockView::OnRButtonDown(UINT flags, CPoint point) {
  m_analysis.OnRButtonDown(this, point.x, point.y);
}

void CStockView::OnRButtonUp(UINT flags, CPoint point) { m_analysis.OnRButtonUp(point.x, point.y); }

void CStockView::OnMouseMove(UINT flags, CPoint point) {
  // The crosshair follows the view's own moves; the view hears when the
  // mouse leaves it.
  if (!m_bLeaveTracked) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
    m_bLeaveTracked = TrackMouseEvent(&track) != FALSE;
  }
  m_analysis.OnMouseMove(point.x, point.y);
  CBaseView::OnMouseMove(flags, point);
}

void CStockView::OnMouseLeave() {
  m_bLeaveTracked = false;
  CBaseView::OnMouseLeave();
  // Where the mouse went: out of the charts, their crosshair and cursor box
  // go; under a window over the view (a menu), they stay.
  POINT at{};
  if (!::GetCursorPos(&at)) return;
  ScreenToClient(&at);
  m_analysis.OnMouseMove(at.x, at.y);
}

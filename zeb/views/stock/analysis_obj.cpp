// The analysis object's pages, routing and first requests.
#include "zeb/views/stock/analysis_obj.h"

#include <algorithm>

#include "platform/gbk.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "zeb/messages.h"
#include "zeb/painter/culling_painter.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/base/table_keys.h"
#include "zeb/tables/base/table_print.h"

namespace {
// Windows virtual-key codes compared in OnKey: Tab cycles the pages, and F1 and F2 jump straight
// to the deals and distribution pages.
constexpr UINT kKeyTab = 9;
constexpr UINT kKeyF1 = 0x70;
constexpr UINT kKeyF2 = 0x71;
}  // namespace

// m_store is set first, falling back to the program's instance when store is null, and then handed
// to each part; this needs m_store to be declared before those members in the class.
CAnalisysObj::CAnalisysObj(CPublic* store)
    : m_store(store ? store : CPublic::GetInstance()),
      m_priceVol(m_store),
      m_deals(m_store),
      m_prices(m_store),
      m_hisTech(m_store) {
  m_priceVol.SetChangeListener(this);
  m_hisTech.SetChangeListener(this);
  m_priceVol.SetInfoBox(&m_infoBox);
  // Installs the K-line callbacks with an empty info-list handler, so the chart can already reach
  // the chip, command, interval and cursor routes.
  SetKLineHooks(nullptr);
}

// Each call replaces every hook at once. Each lambda captures this, so this object must outlive
// any call the chart makes through them.
void CAnalisysObj::SetKLineHooks(std::function<void(const InfoTitleMap&, int)> infoList) {
  CHisTechObj::SHooks hooks;
  hooks.chipUpdate = [this](int what, const void* data) { OnKLineChip(what, data); };
  // Commands are posted rather than sent, so they run after the chart's handler returns; with no
  // main window they are dropped.
  hooks.mainCommand = [this](UINT id) {
    if (HWND main = m_store->GetMainWnd()) ::PostMessage(main, WM_COMMAND, id, 0);
  };
  hooks.intervalStat = [this](const SStockInfo* item, const SHistoryUnit* bars, int count,
                              const RECT& rect) { OnKLineInterval(item, bars, count, rect); };
  hooks.cursorInfo = [this](const SHistoryUnit* bar, const std::string& value) {
    OnKLineCursor(bar, value);
  };
  hooks.infoList = std::move(infoList);
  m_hisTech.SetHooks(std::move(hooks));
}

// The panel's chip picture takes the visible bars as an interval, the
// cursor as an index into it and the price rectangle by address; they
// travel as the chart view's chip notices through the main window.
void CAnalisysObj::OnKLineChip(int what, const void* data) {
  // Nothing is forwarded without a main window or without data.
  HWND main = m_store->GetMainWnd();
  if (!main || !data) return;
  switch (what) {
    // Code 0: range->bars points at the chart's array pointer, which is read now. For example,
    // first -3 and end 40 give a first of 0 and an interval of 40 bars from the start. When end <=
    // first or there are no bars, an empty interval goes out.
    case 0: {
      const auto* range = static_cast<const SKLineRange*>(data);
      const SHistoryUnit* bars = range->bars ? *range->bars : nullptr;
      const int first = std::max(0, range->first);
      // m_chipRange is a member, so the address sent stays valid after this returns.
      m_chipRange = SHistoryInterval{};
      if (bars && range->end > first)
        m_chipRange = SHistoryInterval{range->end - first, bars + first};
      ::SendMessage(main, WM_CHIP_UPDATE, 0, reinterpret_cast<LPARAM>(&m_chipRange));
      break;
    }
    // Code 1 passes the cursor index by value, and code 3 passes the rectangle's address through
    // unchanged. Other codes are ignored; code 2 comes from NotifyTechnicalShown.
    case 1: ::SendMessage(main, WM_CHIP_UPDATE, 1, *static_cast<const int*>(data)); break;
    case 3: ::SendMessage(main, WM_CHIP_UPDATE, 3, reinterpret_cast<LPARAM>(data)); break;
    default: break;
  }
}

void CAnalisysObj::OnKLineInterval(const SStockInfo* item, const SHistoryUnit* bars, int count,
                                   const RECT& rect) {
  // The table is hidden first, so an empty interval or one the table rejects leaves it hidden.
  MarkChanged();
  m_bIntervalShown = false;
  if (!bars || count <= 0) return;
  // The tables are set up lazily on first use.
  if (!m_bTablesReady) InitTables();
  // When the chart names no item, the item last given to SetStock is used.
  m_interval.SetStock(item ? item : m_item);
  const SHistoryInterval interval{count, bars};
  if (!m_interval.UpdateData(&interval, static_cast<int>(sizeof interval))) return;
  m_interval.SetRect(rect.left, rect.top, rect.right, rect.bottom);
  m_bIntervalShown = true;
}

void CAnalisysObj::OnKLineCursor(const SHistoryUnit* bar, const std::string& value) {
  // The box shows the cursor's bar: what it shows is compared when taken.
  ChangeRecorded();
  // The box stays hidden unless the bar, the chart's shown bars and an item are all present.
  m_bCursorBoxShown = false;
  const SHistoryUnit* shown = m_hisTech.Shown();
  if (!bar || !shown || !m_item) return;
  if (!m_bTablesReady) InitTables();
  // The change is against the bar before; the first bar has none.
  SInfoCursor cursor;
  cursor.bar = bar;
  // The reference is the previous bar's close only when bar lies after the first shown bar, which
  // assumes both point into the same array.
  cursor.reference = bar > shown ? bar[-1].fClose : 0;
  cursor.value = value;
  // The box is placed before the width check because that check compares against the box's current
  // rectangle.
  PlaceCursorBox();
  // The box's one column spans the box: it was made before the box had a
  // place, with no width.
  if (m_cursorBox.GetColumnWidth(0) != m_cursorBox.GetWidth()) m_cursorBox.InitColumns();
  m_cursorBox.UpdateData(&cursor, static_cast<int>(sizeof cursor));
  m_bCursorBoxShown = true;
}

// Keeps the cursor box on the chart's info-table rectangle. It records a change only when the
// rectangle actually moved.
void CAnalisysObj::PlaceCursorBox() {
  const RECT& to = m_hisTech.InfoTableRect();
  if (EqualRect(to, m_cursorBox.GetRect())) return;
  m_cursorBox.SetRect(to.left, to.top, to.right, to.bottom);
  ChangeRecorded();
}

// The tab order fixes the kind index used by SetKind and SwitchKind: 0 time share, 1 technical, 2
// deals, 3 distribution. Only the first tab is added with state 1, and it is selected.
void CAnalisysObj::InitTabs() {
  m_tabs.RemoveAll();
  m_tabs.SetCurSel(-1);
  m_tabs.AddTab(GBK("分时走势"), 1);
  m_tabs.AddTab(GBK("技术分析"), 0);
  m_tabs.AddTab(GBK("行情报价"), 0);
  m_tabs.AddTab(GBK("量价分布"), 0);
  m_tabs.SetCurSel(0);
  InitTables();
}

void CAnalisysObj::OnSchemeChanged() {
  MarkChanged();
  // The deal tables load their price colours with each reply; the rest now.
  for (CBaseTable* table :
       std::initializer_list<CBaseTable*>{&m_deals, &m_prices, &m_interval, &m_cursorBox})
    table->InitColors();
  // Columns are rebuilt after the colours are reloaded.
  m_interval.InitColumns();
  m_cursorBox.InitColumns();
  m_hisTech.OnSchemeChanged();
}

// m_bTablesReady lets OnKLineInterval and OnKLineCursor call this only once.
void CAnalisysObj::InitTables() {
  m_interval.InitColumns();
  m_cursorBox.SetMode(1);
  m_bTablesReady = true;
}

// The tab strip takes kAnalysisTabHeight at the bottom, and every page shares the area above it.
int CAnalisysObj::RecalcLayout() {
  const RECT& r = m_rect;
  m_tabs.SetRect(r.left, r.bottom - kAnalysisTabHeight, r.right, r.bottom);
  const int bottom = r.bottom - kAnalysisTabHeight;
  m_priceVol.SetRect(r.left, r.top, r.right, bottom);
  m_hisTech.SetRect(r.left, r.top, r.right, bottom);
  // The interval table stays where the chart of the new size would put it,
  // not past its edge.
  if (m_bIntervalShown) {
    // The interval table's rectangle is read only after the chart has taken its new size.
    const RECT table = m_hisTech.IntervalTableRect();
    m_interval.SetRect(table.left, table.top, table.right, table.bottom);
  }
  PlaceCursorBox();
  m_prices.SetRect(r.left, r.top, r.right, bottom);
  m_deals.SetRect(r.left, r.top, r.right, bottom);
  return 1;
}

// The hit area includes the tab strip.
BOOL CAnalisysObj::HitTest(int x, int y) { return PtInRect(m_rect, POINT{x, y}); }

// No areas means everything is drawn.
int CAnalisysObj::Draw(CDC* dc) {
  DrawBack(dc);
  DrawOverlay(dc);
  return 1;
}

// With areas, only the shown chart page draws, clipped to those areas, and the tabs are skipped.
// Without areas, the page and the tabs are drawn whole.
void CAnalisysObj::DrawBack(CDC* dc, const std::vector<RECT>* areas) {
  // Areas reach no further than the chart that named them.
  if (areas) {
    if (m_nPage == kPageTechnical) m_hisTech.DrawBack(dc, areas);
    if (m_nPage == kPageTimeShare) m_priceVol.DrawBack(dc, areas);
    return;
  }
  switch (m_nPage) {
    case kPageTimeShare: m_priceVol.DrawBack(dc); break;
    case kPageTechnical: m_hisTech.DrawBack(dc); break;
    case kPageDeals: m_deals.Draw(dc); break;
    case kPageDistribution: m_prices.Draw(dc); break;
    default: break;
  }
  m_tabs.Draw(dc);
}

void CAnalisysObj::DrawOverlay(CDC* dc, const std::vector<RECT>* areas) {
  // An empty area list means nothing to redraw, while a null list means everything. Only the
  // technical page goes past the time-share overlay.
  if (areas && areas->empty()) return;
  if (m_nPage == kPageTimeShare) m_priceVol.DrawOverlay(dc, areas);
  if (m_nPage != kPageTechnical) return;
  m_hisTech.DrawOverlay(dc, areas);
  // The tables lie over the chart and its crosshair; each is drawn where
  // an area reaches it.
  const auto reached = [&](const RECT& table) {
    if (!areas) return true;
    RECT both;
    return std::any_of(areas->begin(), areas->end(),
                       [&](const RECT& r) { return IntersectRect(both, r, table) != 0; });
  };
  const bool interval = m_bIntervalShown && reached(m_interval.GetRect());
  const bool box = IsCursorBoxDrawn() && reached(m_cursorBox.GetRect());
  if (!interval && !box) return;
  // The DC state is saved only when clipping to areas, and restored with the value ClipToAreas
  // returned.
  const int saved = areas ? ClipToAreas(dc, *areas) : 0;
  if (interval) m_interval.Draw(dc);
  if (box) m_cursorBox.Draw(dc);
  if (areas) dc->RestoreDC(saved);
}

// The deal and distribution pages never have an overlay.
bool CAnalisysObj::HasOverlay() const {
  if (m_nPage == kPageTimeShare) return m_priceVol.HasOverlay();
  return m_nPage == kPageTechnical &&
         (m_hisTech.HasOverlay() || m_bIntervalShown || IsCursorBoxDrawn());
}

// Snapshot that TakeRepaint compares against next time: the page, whether the interval table
// shows, and the box's drawn state, rectangle and printed rows.
void CAnalisysObj::TakeWhole() {
  m_nPageTaken = m_nPage;
  m_bIntervalTaken = m_bIntervalShown;
  m_bBoxTaken = IsCursorBoxDrawn();
  m_rcBoxTaken = m_cursorBox.GetRect();
  m_boxTaken = BoxPrint();
}

// Returns false with out->whole set when everything must be repainted, and true with areas
// otherwise.
bool CAnalisysObj::TakeRepaint(SChartRepaint* out) {
  out->Clear();
  SChartRepaint kline, timeshare, own;
  // Both charts are asked on every call, not just the shown one.
  const bool klineAreas = m_hisTech.TakeRepaint(&kline);
  const bool timeshareAreas = m_priceVol.TakeRepaint(&timeshare);
  const bool changedWhole = !CBaseDrawObj::TakeRepaint(&own);
  // Non-chart pages always count as able to give areas.
  const bool pageAreas = m_nPage == kPageTechnical   ? klineAreas
                         : m_nPage == kPageTimeShare ? timeshareAreas
                                                     : true;
  if (changedWhole || !pageAreas || m_nPage != m_nPageTaken ||
      m_bIntervalShown != m_bIntervalTaken) {
    TakeWhole();
    out->whole = true;
    return false;
  }
  // The time-share page returns its chart's areas; other non-chart pages return true with nothing
  // to redraw.
  if (m_nPage == kPageTimeShare) *out = std::move(timeshare);
  if (m_nPage != kPageTechnical) return true;
  *out = std::move(kline);
  // The cursor box follows the cursor and shows its bar's values: where it
  // lay and lies when it came, went, moved or changed its frame; else the
  // rows that show other values, as far as their lines reach. What the
  // chart's own areas cover of it is drawn again there anyway.
  const bool box = IsCursorBoxDrawn();
  const RECT& now = m_cursorBox.GetRect();
  std::vector<std::string> print = BoxPrint();
  // When the box and its frame line print[0] are unchanged, only the rows whose text changed are
  // redrawn. Print row n is table row n-1, so a print of 4 strings checks table rows 0 to 2.
  if (box && m_bBoxTaken && EqualRect(now, m_rcBoxTaken) && print.size() == m_boxTaken.size() &&
      !print.empty() && print[0] == m_boxTaken[0]) {
    for (size_t row = 1; row < print.size(); ++row) {
      if (print[row] == m_boxTaken[row]) continue;
      RECT reach = m_cursorBox.InkOf(m_cursorBox.RowRect(static_cast<int>(row - 1)));
      if (IntersectRect(reach, reach, now)) out->overlay.push_back(reach);
    }
  } else if (box != m_bBoxTaken ||
             (box && (!EqualRect(now, m_rcBoxTaken) || print != m_boxTaken))) {
    if (m_bBoxTaken) out->overlay.push_back(m_rcBoxTaken);
    if (box) out->overlay.push_back(now);
  }
  // The snapshot is refreshed on every call, so the next comparison is against this state.
  m_bBoxTaken = box;
  m_rcBoxTaken = now;
  m_boxTaken = std::move(print);
  return true;
}

// The frame's print comes first, then one string per row. The result is empty while the box is not
// drawn.
std::vector<std::string> CAnalisysObj::BoxPrint() const {
  std::vector<std::string> print;
  if (!IsCursorBoxDrawn()) return print;
  print.push_back(table_print::Frame(m_cursorBox));
  for (int row = 0; row < m_cursorBox.GetRowCount(); ++row)
    print.push_back(table_print::Row(m_cursorBox, row));
  return print;
}

// A null item is ignored. All parts take the new item, both tables are hidden, and an empty chip
// range is sent so the chip picture drops the old bars.
void CAnalisysObj::SetStock(SStockInfo* item) {
  if (!item) return;
  m_item = item;
  m_priceVol.SetStock(item);
  m_hisTech.SetStock(item);
  m_deals.SetStock(item);
  m_prices.SetStock(item);
  m_interval.SetStock(item);
  m_cursorBox.SetStock(item);
  m_bIntervalShown = m_bCursorBoxShown = false;
  MarkChanged();
  // The chip picture lets go of the bars of the item shown before.
  m_chipRange = SHistoryInterval{};
  if (HWND main = m_store->GetMainWnd())
    ::SendMessage(main, WM_CHIP_UPDATE, 0, reinterpret_cast<LPARAM>(&m_chipRange));
  // Clearing the visited list makes each page request again. Only the technical page is kept;
  // every other page returns to time share.
  m_visited.clear();
  SetKind(m_nPage == kPageTechnical ? 1 : 0);
}

// Returns 1 when page was visited since the last SetStock, else 0.
int CAnalisysObj::IsVisited(int page) const {
  return std::find(m_visited.begin(), m_visited.end(), page) != m_visited.end() ? 1 : 0;
}

// Both charts are deactivated, and only the chart for kind is activated again. Each page's first
// request is made only on its first visit since SetStock.
void CAnalisysObj::SetKind(int kind) {
  MarkChanged();
  m_priceVol.SetActive(0);
  m_hisTech.SetActive(0);
  m_nKind = kind;
  // The K-line chart takes in what its ticks brought while hidden.
  m_hisTech.SetShown(kind == 1);
  switch (kind) {
    case 0:
      m_priceVol.SetActive(1);
      m_nPage = kPageTimeShare;
      if (!IsVisited(kPageTimeShare)) {
        m_priceVol.RequestMinuteTrace();
        Visit(kPageTimeShare);
      }
      break;
    case 1: {
      // Coming to the technical page from another page forces day lines unless the page was
      // visited and day lines are already held. On the unvisited technical page, such as right
      // after SetStock, the period is kept.
      const int previous = m_nPage;
      m_nPage = kPageTechnical;
      m_hisTech.SetActive(1);
      if (IsVisited(kPageTechnical)) {
        // Day lines held or on their way stay; any other line (one that the
        // deal pages reset to day lines too) gives way to day lines asked anew.
        if (m_hisTech.IsDayPeriod() && m_hisTech.HasSeries()) break;
        m_hisTech.SetDayPeriod();
      } else if (previous != kPageTechnical) {
        m_hisTech.SetDayPeriod();
      }
      m_hisTech.SetStock(m_item);
      m_hisTech.RequestKLine();
      if (!IsVisited(kPageTechnical)) Visit(kPageTechnical);
      break;
    }
    case 2:
      m_nPage = kPageDeals;
      if (!IsVisited(kPageDeals)) {
        m_deals.RequestDeals();
        Visit(kPageDeals);
      }
      // The deal pages reset the chart to day lines, so a return to the technical page keeps the
      // day lines it already holds.
      m_hisTech.SetDayPeriod();
      break;
    case 3:
      m_nPage = kPageDistribution;
      if (!IsVisited(kPageDistribution)) {
        m_prices.RequestDeals();
        Visit(kPageDistribution);
      }
      m_hisTech.SetDayPeriod();
      break;
    default: break;
  }
  // After each kind change the main window learns whether the technical page shows.
  NotifyTechnicalShown(kind);
}

void CAnalisysObj::NotifyTechnicalShown(int kind) {
  if (HWND main = m_store->GetMainWnd()) ::SendMessage(main, WM_CHIP_UPDATE, 2, kind == 1 ? 1 : 0);
}

// When kind is the current one, nothing happens, not even the tab selection. With apply 0 only the
// tab moves.
void CAnalisysObj::SwitchKind(int kind, int apply) {
  if (kind == m_nKind) return;
  MarkChanged();
  if (apply) SetKind(kind);
  m_tabs.SetCurSel(kind);
}

// The high nibble is the page code and the low nibble the time-share sub-picture. For example,
// mode 0x13 gives page 0x10 and sub-picture 3. m_nKind is left unchanged.
void CAnalisysObj::SetPageCode(int mode) {
  MarkChanged();
  m_nPage = mode & 0xF0;
  if (m_nPage == kPageTimeShare) m_priceVol.SetSubPicType(mode & 0xF);
}

void CAnalisysObj::ShowIndicator(const char* name) {
  if (m_nPage == kPageTechnical) m_hisTech.SetLastPaneTech(name);
}

void CAnalisysObj::SetChipPageShown(int flag) {
  // Kept whatever page shows: the chart gives the chip page the newest
  // bar's changes only while it shows, and what it missed when it shows.
  m_hisTech.SetChipPageShown(flag);
}

// The minute trace is asked for on every page, while the deal tables follow m_nKind rather than
// m_nPage.
int CAnalisysObj::Refresh() {
  m_priceVol.RequestMinuteTrace();
  if (m_nKind == 2) m_deals.RequestDeals();
  if (m_nKind == 3) m_prices.RequestDeals();
  return 1;
}

int CAnalisysObj::OnData(const void* body, int length) {
  return OnPacket(CChartPacket(body, length));
}

int CAnalisysObj::OnPacket(const CChartPacket& packet) {
  // Packets without a head are ignored but still report 1.
  if (!packet.HasHead()) return 1;
  switch (packet.Group()) {
    case PKT_PRICE_DISTRIB:
      m_deals.UpdatePacket(packet);
      m_prices.UpdatePacket(packet);
      // The deal tables take every price-distribution reply and push tick, but a change is marked
      // only while one of their pages shows.
      if (m_nPage == kPageDeals || m_nPage == kPageDistribution) MarkChanged();
      break;
    case PKT_MINUTE_TRACE:
    case PKT_TRACE_LIST:
      m_priceVol.OnPacket(packet);
      m_hisTech.OnPacket(packet);
      break;
    case PKT_PUSH_TICK:
      m_priceVol.OnPacket(packet);
      m_hisTech.OnPacket(packet);
      m_deals.UpdatePacket(packet);
      m_prices.UpdatePacket(packet);
      if (m_nPage == kPageDeals || m_nPage == kPageDistribution) MarkChanged();
      break;
    // Info lists go only to the chart that shows.
    case PKT_INFO_LIST:
    case PKT_INFO_TITLES:
      if (m_nPage == kPageTimeShare) m_priceVol.OnPacket(packet);
      else if (m_nPage == kPageTechnical) m_hisTech.OnPacket(packet);
      break;
    case PKT_HIS_KLINE:
    case PKT_HIS_KLINE_MORE:
    case PKT_EXRIGHTS:
    case PKT_HIS_KLINE_EXT:
    case PKT_KLINE_SPARE_A:
    case PKT_KLINE_SPARE_B: m_hisTech.OnPacket(packet); break;
    default: break;
  }
  return 1;
}

int CAnalisysObj::OnKey(UINT key) {
  // The page advances by 0x10 and wraps to time share after distribution or from a page code below
  // time share. The tab index is page/0x10 minus 1, so page 0x30 gives index 2.
  if (key == kKeyTab) {
    m_nPage =
        m_nPage >= kPageDistribution || m_nPage < kPageTimeShare ? kPageTimeShare : m_nPage + 0x10;
    const int index = m_nPage / 0x10 - 1;
    m_tabs.SetCurSel(index);
    SwitchKind(index, 1);
    return 1;
  }
  if (key == kKeyF1) {
    // Returning 0 on the page already shown lets the key go elsewhere.
    if (m_nPage == kPageDeals) return 0;
    SwitchKind(2, 1);
    return 1;
  }
  if (key == kKeyF2) {
    if (m_nPage == kPageDistribution) return 0;
    SwitchKind(3, 1);
    return 1;
  }
  // Table pages pass their result through PageChanged.
  switch (m_nPage) {
    case kPageTimeShare: return m_priceVol.OnKey(key);
    case kPageTechnical: return m_hisTech.OnKey(key);
    case kPageDeals: return PageChanged(m_deals.OnPageKey(key));
    case kPageDistribution: return PageChanged(m_prices.OnPageKey(key));
    default: return 0;
  }
}

int CAnalisysObj::OnCommand(UINT id) {
  if (m_nPage == kPageTimeShare) return m_priceVol.OnCommand(id);
  if (m_nPage == kPageTechnical) return m_hisTech.OnCommand(id);
  return 0;
}

// Ids 26390 to 26396 on the time-share page, and the listed ids on the technical page, are enabled
// and report 1 whatever the chart returns.
int CAnalisysObj::UpdateCommandUI(CCmdUI* ui) {
  if (!ui) return 0;
  const UINT id = ui->m_nID;
  if (m_nPage == kPageTimeShare) {
    if (id >= 26390 && id <= 26396) {
      ui->Enable(TRUE);
      return 1;
    }
    return m_priceVol.UpdateCommandUI(ui);
  }
  if (m_nPage == kPageTechnical) {
    const bool enabled =
        id == 26387 || id == 26388 || (id >= 26401 && id <= 26403) || (id >= 26405 && id <= 26407);
    if (enabled) {
      ui->Enable(TRUE);
      m_hisTech.UpdateCommandUI(ui);
      return 1;
    }
    return m_hisTech.UpdateCommandUI(ui);
  }
  return 0;
}

int CAnalisysObj::OnLButtonDown(int x, int y) {
  const int tab = m_tabs.HitTest(x, y);
  // A tab click calls SetKind even when that tab is already current, unlike SwitchKind.
  if (tab >= 0) {
    m_tabs.SetCurSel(tab);
    SetKind(tab);
    return 1;
  }
  switch (m_nPage) {
    case kPageTimeShare: return m_priceVol.OnLButtonDown(x, y);
    case kPageTechnical: return m_hisTech.OnLButtonDown(x, y);
    case kPageDeals: return PageChanged(m_deals.OnScrollButtonDown(x, y));
    case kPageDistribution: return PageChanged(m_prices.OnScrollButtonDown(x, y));
    default: return 0;
  }
}

int CAnalisysObj::OnMouseMove(int x, int y) {
  switch (m_nPage) {
    case kPageTimeShare: return m_priceVol.OnMouseMove(x, y);
    case kPageTechnical: {
      const int taken = m_hisTech.OnMouseMove(x, y);
      // The chart may move its info table while the mouse moves, so the cursor box is placed
      // again.
      PlaceCursorBox();
      return taken;
    }
    case kPageDeals: return PageChanged(m_deals.OnScrollMouseMove(x, y));
    case kPageDistribution: return PageChanged(m_prices.OnScrollMouseMove(x, y));
    default: return 0;
  }
}

int CAnalisysObj::OnLButtonUp(int x, int y) {
  switch (m_nPage) {
    case kPageTimeShare: return m_priceVol.OnLButtonUp(x, y);
    case kPageTechnical: {
      const int taken = m_hisTech.OnLButtonUp(x, y);
      PlaceCursorBox();
      return taken;
    }
    case kPageDeals: return PageChanged(m_deals.OnScrollButtonUp(x, y));
    case kPageDistribution: return PageChanged(m_prices.OnScrollButtonUp(x, y));
    default: return 0;
  }
}

// Double clicks count only inside the shown chart.
int CAnalisysObj::OnLButtonDblClk(int x, int y) {
  if (m_nPage == kPageTimeShare && m_priceVol.HitTest(x, y))
    return m_priceVol.OnLButtonDblClk(x, y);
  if (m_nPage == kPageTechnical && m_hisTech.HitTest(x, y)) return m_hisTech.OnLButtonDblClk(x, y);
  return 0;
}

int CAnalisysObj::OnRButtonDown(CDrawOwner* owner, int x, int y) {
  switch (m_nPage) {
    case kPageTimeShare: return m_priceVol.OnRButtonDown(owner, x, y);
    case kPageTechnical: return m_hisTech.OnRButtonDown(owner, x, y);
    case kPageDeals: return PageChanged(m_deals.OnRButtonDown(owner, x, y));
    case kPageDistribution: return PageChanged(m_prices.OnRButtonDown(owner, x, y));
    default: return 0;
  }
}

// Only the technical page handles the right button's release.
int CAnalisysObj::OnRButtonUp(int x, int y) {
  return m_nPage == kPageTechnical ? m_hisTech.OnRButtonUp(x, y) : 0;
}

// The information panel's pages, layout and packet routing.
#include "zeb/views/stock/stat_info_obj.h"

#include <algorithm>
#include <cstring>

#include "platform/gbk.h"
#include "platform/window.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/messages.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/base/table_keys.h"
#include "zeb/tables/base/table_print.h"
#include "zeb/tables/packets/kline_packets.h"
#include "zeb/tables/chartinfo/chart_info_tables.h"
#include "zeb/painter/culling_painter.h"

namespace {
constexpr UINT kKeyPlus = 187;

template <class T>
void Put(std::string& print, const T& value) {
  print.append(reinterpret_cast<const char*>(&value), sizeof value);
}

bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// What a Draw shows, part by part: the panel's frame (page, place, item,
// tabs), the title, the board row by row and the lower page. A lower page
// that is a chart has no print: the chart itself says what changed on it
// since its changes were taken.
struct CStatInfoObj::SShown {
  std::string frame;
  std::string title;
  std::string board;                           // the board as a whole
  std::vector<std::vector<std::string>> rows;  // cell by cell
  std::string lower;
  bool lowerIsChart = false;
};

CStatInfoObj::~CStatInfoObj() = default;

RECT CStatInfoObj::LowerRect() const {
  switch (m_nPage) {
    case kPanelTicks: return m_ticks.GetRect();
    case kPanelValues: return m_values.GetRect();
    case kPanelItemChart: return m_itemChart.GetRect();
    case kPanelIndexChart: return m_indexItem ? m_indexChart.GetRect() : RECT{};
    default: return RECT{};
  }
}

CPriceVolObj* CStatInfoObj::LowerChart() {
  if (m_nPage == kPanelItemChart) return &m_itemChart;
  if (m_nPage == kPanelIndexChart && m_indexItem) return &m_indexChart;
  return nullptr;
}

const CPriceVolObj* CStatInfoObj::LowerChart() const {
  return const_cast<CStatInfoObj*>(this)->LowerChart();
}

CStatInfoObj::SShown CStatInfoObj::Shown() const {
  SShown shown;
  Put(shown.frame, m_nPage);
  Put(shown.frame, m_rect);
  Put(shown.frame, m_item);
  Put(shown.frame, m_indexItem);
  Put(shown.frame, const_cast<CStatTypeCtlPic&>(m_tabs).GetCurSel());
  Put(shown.frame, CSysStyle::GetInstance()->GetColor(6));
  if (!m_item) return shown;
  const SStockInfo& title = m_title.Stock();
  Put(shown.title, title.market);
  Put(shown.title, title.code);
  shown.title += title.GetName();
  shown.title += table_print::Frame(m_title);
  shown.board = table_print::Frame(m_board);
  for (int r = 0; r < m_board.GetRowCount(); ++r) {
    std::vector<std::string>& cells = shown.rows.emplace_back();
    for (int c = 0; c < m_board.GetColumnCount(); ++c)
      cells.push_back(table_print::Cell(m_board, r, c));
  }
  switch (m_nPage) {
    case kPanelTicks: {
      // The tick list lays its rows out when it draws: its ticks stand for them.
      const auto& ticks = m_ticks.Ticks();
      shown.lower = table_print::Frame(m_ticks);
      Put(shown.lower, ticks.size());
      if (!ticks.empty()) {
        Put(shown.lower, ticks.front());
        Put(shown.lower, ticks.back());
      }
      break;
    }
    case kPanelValues: shown.lower = table_print::Whole(m_values); break;
    default: shown.lowerIsChart = true; break;
  }
  return shown;
}

bool CStatInfoObj::TakeRepaint(SChartRepaint* out) {
  out->Clear();
  // Whatever changes the panel comes through its own calls, which mark it;
  // without one (a mouse move over the chart) nothing is compared.
  SChartRepaint reached;
  const bool marked = !CBaseDrawObj::TakeRepaint(&reached);
  if (!marked && !m_bRestyled && m_taken) return true;
  // Both small charts' changes are taken: the one not shown is drawn whole
  // when its page is chosen.
  SChartRepaint item, index;
  const bool itemAreas = m_itemChart.TakeRepaint(&item);
  const bool indexAreas = m_indexChart.TakeRepaint(&index);
  // The chip and big-order pages keep no print: whatever reached the
  // panel redraws it.
  const std::unique_ptr<SShown> before = std::move(m_taken);
  m_taken = std::make_unique<SShown>(Shown());
  const SShown& now = *m_taken;
  const bool restyled = m_bRestyled;
  m_bRestyled = false;
  // Another page, place, item or scheme: everything.
  if (!before || restyled || !CPublic::IsValidRect(m_rect) || now.frame != before->frame ||
      (m_nPage > kPanelIndexChart && marked)) {
    out->whole = true;
    return false;
  }
  std::vector<RECT>& changed = out->back;
  if (m_item) {
    if (now.title != before->title) changed.push_back(m_title.GetRect());
    if (now.board != before->board || now.rows.size() != before->rows.size()) {
      changed.push_back(m_board.GetRect());
    } else {
      // The cells that show something else, as far as their lines reach:
      // the rows they meet are drawn, and only the texts inside them.
      for (size_t r = 0; r < now.rows.size(); ++r) {
        if (now.rows[r] == before->rows[r]) continue;
        const std::vector<std::string>& cells = now.rows[r];
        const std::vector<std::string>& was = before->rows[r];
        for (size_t c = 0; c < cells.size(); ++c) {
          if (c < was.size() && cells[c] == was[c]) continue;
          const RECT cell =
              m_board.InkOf(m_board.CellRect(static_cast<int>(r), static_cast<int>(c)));
          if (!IsRectEmpty(cell)) changed.push_back(cell);
        }
      }
    }
    const RECT lower = LowerRect();
    if (!IsRectEmpty(lower)) {
      // A small chart's overlay is part of the panel's picture.
      const CPriceVolObj* chart = LowerChart();
      const bool chartAreas = chart == &m_itemChart ? itemAreas : indexAreas;
      const SChartRepaint& taken = chart == &m_itemChart ? item : index;
      if (chart && chartAreas) {
        changed.insert(changed.end(), taken.back.begin(), taken.back.end());
        changed.insert(changed.end(), taken.overlay.begin(), taken.overlay.end());
      } else if (now.lowerIsChart || now.lower != before->lower) {
        changed.push_back(lower);
      }
    }
  }
  ClipAreasTo(changed, m_rect);
  return true;
}

void CStatInfoObj::DrawBack(CDC* dc, const std::vector<RECT>* areas) {
  if (!areas) Draw(dc);
  else if (dc && !areas->empty() && CPublic::IsValidRect(m_rect)) DrawParts(dc, areas);
  Drawn();
}

void CStatInfoObj::Drawn() {
  if (m_taken) *m_taken = Shown();
}

int CStatTypeCtlPic::InitTabs() {
  RemoveAll();
  m_nCurrent = kNoTab;
  AddTab(GBK("笔"), 1);
  AddTab(GBK("势"), 0);
  SetCurSel(0);
  return 1;
}

int CStatTypeCtlPic::OnClick(int x, int y) {
  const int index = HitTest(x, y);
  if (index < 0 || index == 5) return 0;
  SetCurSel(index);
  return 1;
}

CStatInfoObj::CStatInfoObj(CPublic* store, const SBigOrderHooks* hooks)
    : m_store(store ? store : CPublic::GetInstance()),
      m_title(m_store),
      m_board(m_store),
      m_values(m_store),
      m_ticks(m_store),
      m_itemChart(m_store),
      m_indexChart(m_store),
      m_bigOrders(m_store, hooks),
      m_bigTitle(hooks) {
  m_itemChart.SetStyle(kPanelItemChartStyle);
  m_indexChart.SetStyle(kPanelIndexChartStyle);
  m_itemChart.SetChangeListener(this);
  m_indexChart.SetChangeListener(this);
}

void CStatInfoObj::InitParts() {
  MarkChanged();
  m_bigOrders.InitColumns();
  m_bigTitle.InitColumns();
  m_board.InitColumns();
  m_title.InitColumns();
  m_ticks.InitColumns();
  m_values.InitColumns();
  m_tabs.InitTabs();
}

BOOL CStatInfoObj::HitTest(int x, int y) { return PtInRect(m_rect, POINT{x, y}); }

int CStatInfoObj::RecalcLayout() {
  MarkChanged();
  const RECT& r = m_rect;
  m_title.SetRect(r.left, r.top, r.right, r.top + kTitleRowHeight);
  m_bigTitle.SetRect(r.left, r.top, r.right, r.top + kTitleRowHeight);
  m_tabs.SetRect(r.left, r.bottom - kPanelTabHeight, r.right, r.bottom);
  m_bigOrders.SetRect(r.left, r.top + kTitleRowHeight, r.right, r.bottom - kPanelTabHeight);
  m_bigOrders.InitColumns();
  m_chips.SetRect(r.left, r.top, r.right, r.bottom - kPanelTabHeight);
  LayoutTables();
  return 1;
}

void CStatInfoObj::LayoutTables() {
  if (!m_item) return;
  const RECT& r = m_rect;
  const SCodeInfo key = m_item->GetKey();
  const int rows = CPublic::IsIndexMarket(&key) ? kBoardRowsIndex : kBoardRows;
  const int boardTop = r.top + kTitleRowHeight;
  const int boardBottom = boardTop + m_board.GetRowHeight() * rows;
  m_board.SetRect(r.left, boardTop, r.right, boardBottom);
  // A panel too short for the board leaves the lower page no room (an
  // empty rectangle below the board, never one turned upside down).
  const int bottom = std::max(boardBottom, int(r.bottom) - kPanelTabHeight);
  m_ticks.SetRect(r.left, boardBottom, r.right, bottom);
  m_values.SetRect(r.left, boardBottom, r.right, bottom);
  m_itemChart.SetRect(r.left, boardBottom, r.right, bottom);
  m_indexChart.SetRect(r.left, boardBottom, r.right, bottom);
}

void CStatInfoObj::SetStock(SStockInfo* item) {
  MarkChanged();
  if (!item) return;
  m_item = item;
  LayoutTables();
  m_title.SetStock(item);
  m_board.SetStock(item);
  m_ticks.SetStock(item);
  m_values.SetStock(item);
  m_bigOrders.SetStock(item);
  if (m_nPage == kPanelBigOrders) m_bigOrders.Request();
  m_itemChart.SetStock(item);
  const SStockInfo* index =
      m_store->GetIndexStock(static_cast<uint16_t>((item->market & 0xF0) | 0x1001));
  m_indexItem = nullptr;
  if (index) {
    m_indexCopy = *index;
    m_indexItem = &m_indexCopy;
    m_indexChart.SetStock(m_indexItem);
  }
}

void CStatInfoObj::SelectTab(int tab) {
  if (tab == m_tabs.GetCurSel()) return;
  SetPage(tab);
  m_tabs.SetCurSel(tab);
}

void CStatInfoObj::SetPage(int tab) {
  MarkChanged();
  switch (tab) {
    case 0: m_nPage = kPanelTicks; break;
    case 1:
      m_nPage = kPanelItemChart;
      m_itemChart.RequestMinuteTrace();
      break;
    case 2:
      m_nPage = kPanelIndexChart;
      if (m_indexItem) m_indexChart.AddTraceCode(m_indexItem->GetKey());
      break;
    case 3:
      m_nPage = kPanelChips;
      if (m_nChipCursor >= 0) m_chips.SetCurIndex(m_nChipCursor);
      break;
    case 4:
      m_nPage = kPanelBigOrders;
      m_bigOrders.Request();
      m_itemChart.RequestMinuteTrace();
      break;
    default: break;
  }
  if (HWND main = m_store->GetMainWnd()) ::SendMessage(main, WM_STAT_PAGE, 0, tab == 3 ? 1 : 0);
}

void CStatInfoObj::SetPageDirect(int mode) {
  MarkChanged();
  m_nPage = mode & 0xF;
  SetPage(mode & 0xF);
}

void CStatInfoObj::RefillTables() {
  MarkChanged();
  m_board.Refill();
  m_ticks.RebuildColumns();
  m_values.RebuildColumns();
}

void CStatInfoObj::OnSchemeChanged() {
  m_bRestyled = true;
  ChangeRecorded();
  for (CBaseTable* table : std::initializer_list<CBaseTable*>{
           &m_title, &m_board, &m_values, &m_ticks, &m_bigOrders, &m_bigTitle}) {
    table->InitColors();
    table->InitColumns();
  }
  RecalcLayout();
  RefillTables();
  RefreshBigOrders();
}

void CStatInfoObj::RefreshBigOrders() {
  MarkChanged();
  if (m_nPage == kPanelBigOrders) m_bigOrders.Request();
}

void CStatInfoObj::OnChipUpdate(int kind, LPARAM value) {
  // The chart's cursor bar is kept while another page shows, so the chip
  // page has a distribution the moment it is chosen, not only after the
  // chart's next notice; till then nothing shown changes.
  if (kind == 1 && m_nPage != kPanelChips) {
    m_nChipCursor = static_cast<int>(value);
    return;
  }
  MarkChanged();
  switch (kind) {
    case 0: m_chips.SetKLineData(reinterpret_cast<const SHistoryInterval*>(value)); break;
    case 1:
      m_nChipCursor = static_cast<int>(value);
      m_chips.SetCurIndex(m_nChipCursor);
      break;
    case 2: m_chips.SetTechShown(static_cast<int>(value)); break;
    case 3:
      if (const RECT* r = reinterpret_cast<const RECT*>(value))
        m_chips.SetPriceRect(r->left, r->top, r->right, r->bottom);
      break;
    default: break;
  }
}

int CStatInfoObj::OnData(const void* body, int length) {
  return OnPacket(CChartPacket(body, length));
}

int CStatInfoObj::OnPacket(const CChartPacket& packet) {
  MarkChanged();
  if (!packet.HasHead()) return 1;
  const uint16_t group = packet.Group();
  if (m_nPage == kPanelChips && group != PKT_EXRIGHTS) return 1;
  switch (group) {
    case PKT_MINUTE_TRACE:
      m_board.UpdatePacket(packet);
      m_ticks.UpdatePacket(packet);
      m_values.UpdatePacket(packet);
      m_itemChart.OnPacket(packet);
      break;
    case PKT_DAY_TRACE:
    case PKT_MINUTE_TRACE_D: m_itemChart.OnPacket(packet); break;
    case PKT_TRACE_LIST: m_indexChart.OnPacket(packet); break;
    case PKT_PUSH_TICK:
      m_board.UpdatePacket(packet);
      m_ticks.UpdatePacket(packet);
      m_values.UpdatePacket(packet);
      m_itemChart.OnPacket(packet);
      m_indexChart.OnPacket(packet);
      break;
    case PKT_EXRIGHTS: {
      const std::vector<SExRightsRecord>* records = m_item ? packet.ExRights() : nullptr;
      if (!records) break;
      // Today's shares head the table under this store's trade date.
      m_chips.SetTradeDate(m_store->GetTradeDate());
      m_chips.SetCapitalInfo(m_item->circulating, *records);
      break;
    }
    case PKT_BIG_ORDER:
    case PKT_BIG_ORDER_ADD: m_bigOrders.UpdatePacket(packet); break;
    default: break;
  }
  return 1;
}

int CStatInfoObj::Draw(CDC* dc) {
  if (!dc || !CPublic::IsValidRect(m_rect)) return 0;
  DrawParts(dc, nullptr);
  Drawn();
  return 1;
}

void CStatInfoObj::DrawParts(CDC* dc, const std::vector<RECT>* areas) {
  // Given areas, each part meeting some is drawn once, under a clip of
  // those it meets alone: a table then lays out only the rows between
  // them. A part's lines may lie on its edges, a pixel or two outside.
  std::vector<RECT> met;
  int saved = 0;
  const auto wanted = [&](const RECT& part) {
    if (!areas) return true;
    if (saved) dc->RestoreDC(saved);
    saved = 0;
    const RECT near{part.left - 2, part.top - 2, part.right + 2, part.bottom + 2};
    met.clear();
    for (const RECT& a : *areas)
      if (Meets(a, near)) met.push_back(a);
    if (!met.empty()) saved = ClipToAreas(dc, met);
    return !met.empty();
  };
  if (m_item) {
    switch (m_nPage) {
      case kPanelTicks:
      case kPanelValues:
      case kPanelItemChart:
      case kPanelIndexChart:
        if (wanted(m_title.GetRect())) m_title.Draw(dc);
        if (wanted(m_board.GetRect())) m_board.Draw(dc);
        // A page without room shows nothing, whole or in part.
        if (IsRectEmpty(LowerRect()) || !wanted(LowerRect())) break;
        if (m_nPage == kPanelTicks) m_ticks.Draw(dc);
        else if (m_nPage == kPanelValues) m_values.Draw(dc);
        else if (CPriceVolObj* chart = LowerChart()) {
          chart->DrawBack(dc, areas ? &met : nullptr);
          chart->DrawOverlay(dc, areas ? &met : nullptr);
        }
        break;
      case kPanelChips: m_chips.Draw(dc); break;
      case kPanelBigOrders:
        m_bigTitle.Draw(dc);
        m_bigOrders.Draw(dc);
        break;
      default: break;
    }
  }
  if (wanted(m_tabs.GetRect())) m_tabs.Draw(dc);
  if (saved) dc->RestoreDC(saved);
  CPen pen(PS_SOLID, 1, CSysStyle::GetInstance()->GetColor(6));
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(m_rect.left, m_rect.top);
  dc->LineTo(m_rect.left, m_rect.bottom);
  dc->SelectObject(old);
}

int CStatInfoObj::OnKey(UINT key) {
  MarkChanged();
  // The big-order list scrolls by rows with Up and Down, which the view
  // hands over when the chart has not taken them (PageUp and PageDown step
  // to the next item in this view).
  if (m_nPage == kPanelBigOrders && (key == table_keys::kUp || key == table_keys::kDown))
    return m_bigOrders.OnKey(key);
  if (key != kKeyPlus) return 0;
  const int current = m_tabs.GetCurSel();
  SelectTab(current == 5 ? 0 : current + 1);
  return 1;
}

int CStatInfoObj::OnLButtonDown(int x, int y) {
  MarkChanged();
  if (m_tabs.OnClick(x, y)) {
    if (m_tabs.GetCurSel() != 5) SetPage(m_tabs.GetCurSel());
    return 1;
  }
  if (m_nPage == kPanelBigOrders) {
    const int row = m_bigOrders.HitTestRow(x, y);
    if (row >= 0) {
      m_bigOrders.SetSelRow(row);
      return 1;
    }
  }
  return 0;
}

int CStatInfoObj::OnLButtonDblClk(int x, int y) {
  MarkChanged();
  if (m_nPage != kPanelBigOrders) return 0;
  if (m_bigOrders.OnLButtonDblClk(x, y)) return 1;
  return m_bigTitle.OnLButtonDblClk(x, y);
}

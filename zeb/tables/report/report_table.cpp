// The quote list's data road: items of a tab, windowed requests, replies,
// formatted rows, the sort and the keys.
#include "zeb/tables/report/report_table.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "link/quote_protocol.h"
#include "platform/gbk.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/messages.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/base/table_keys.h"

namespace {

constexpr float kReportRowHeight = 24.0f;

// Returns minutes since local midnight and serves as the default clock for the minute index; for
// example, 14:35 gives 875.
int LocalMinutesOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 60 + local.tm_min;
}

uint64_t ItemKey(const SCodeInfo& code) {
  // Packs the market into the high 32 bits and the code into the low 32, so the key is unique per
  // item across markets.
  return (static_cast<uint64_t>(code.market) << 32) | static_cast<uint32_t>(code.code);
}

}  // namespace

CReportTable::CReportTable(CPublic* store)
    : m_store(store ? store : CPublic::GetInstance()), m_clock(LocalMinutesOfDay) {
  AddStyle2(kTableStyle2HighlightSel);
  m_fRowHeight = kReportRowHeight;
  SetHeaderFrames(1);
  // The header's sort marks are drawn from this image list.
  SetImageList(&m_sortMarks);
  // The sort the quote list had before (it survives tab changes in the store).
  m_store->GetReportSort(&m_nSortColumn, &m_nDescending);
}

CReportTable::~CReportTable() = default;

std::string CReportTable::OrderFilePath() const { return m_store->GetAppDir() + "report.sor"; }

void CReportTable::InitColumns() {
  RemoveAllColumns();
  AddStyle2(kTableStyle2HighlightSel);
  m_reportColumns.clear();
  // The saved order supplies each column's position, while the set of columns comes from
  // ReportColumns.
  const ReportOrder order = LoadReportOrder(OrderFilePath());
  const auto& columns = ReportColumns();
  for (int index = 0; index < kReportColumnCount; ++index) {
    const SReportColumn& column = columns[static_cast<size_t>(index)];
    AddColumn(index, column.head.name, column.head.align, column.head.width);
    ColumnOrder()[static_cast<size_t>(index)] = order[static_cast<size_t>(index)];
    m_reportColumns.push_back(column);
  }
  // The first kReportFixedColumns positions become fixed, and both the swap and the header menu
  // respect that.
  SetFixedColumns(kReportFixedColumns);
}

// ---- items and requests

int CReportTable::LoadItems(uint16_t market, const char* name) {
  // Everything from the previous tab is reset before loading, including the per-item previous
  // values that drive change highlights.
  m_market = market;
  m_nItemCount = 0;
  m_items.clear();
  m_nWindowFirst = m_nWindowEnd = 0;
  m_nLastWindowStart = 0;
  m_nPageStart = m_nRequestedPageStart = m_nShownPageStart = 0;
  m_nSelRow = 0;
  m_nTopRow = 0;
  DeleteAllRows();
  m_quotes.clear();
  m_pending.clear();
  m_rowList.clear();
  m_sorted.clear();
  m_displayList.clear();
  m_previous.clear();

  if (market == kFavouritesList) {
    m_items = m_store->GetSelectedStocks();
  } else if (!(m_listSource && m_listSource(market, name ? name : "", &m_items))) {
    int count = m_store->GetStockCount(market);
    // A negative count gives an empty buffer. The count is read back after GetStocks, and only
    // that many keys are copied.
    std::vector<SStockInfo> stocks(static_cast<size_t>(std::max(count, 0)));
    m_store->GetStocks(market, stocks.data(), &count);
    m_items.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) m_items.push_back(stocks[static_cast<size_t>(i)].GetKey());
  }
  m_nItemCount = static_cast<int>(m_items.size());
  // An empty list has no selection (-1) and returns 0.
  m_nSelRow = m_items.empty() ? -1 : 0;
  m_selectPending = SCodeInfo{};
  return m_items.empty() ? 0 : 1;
}

void CReportTable::SendWindow(int start, int count) {
  // A pushed item count may exceed the items known here: never ask past them.
  const int available = static_cast<int>(m_items.size()) - start;
  // The window is cut at the end of the items: asking from start 90 for 20 items out of 100
  // requests only 10.
  count = std::min(count, available);
  if (start < 0 || count <= 0) return;
  // The request is a fixed head followed by one market-and-code record per item, each placed at
  // sizeof(SCodeInfo) bytes.
  std::string request(kQuoteListHeadSize + sizeof(SCodeInfo) * static_cast<size_t>(count), '\0');
  char* p = request.data();
  quotelink::WriteU16(p, PKT_REPORT);
  quotelink::WriteU16(p + 2, m_market);
  quotelink::WriteU16(p + 4, static_cast<uint16_t>(CPublic::GetRequestTag()));
  quotelink::WriteU16(p + 6, static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    const SCodeInfo& item = m_items[static_cast<size_t>(start + i)];
    char* at = p + kQuoteListHeadSize + sizeof(SCodeInfo) * static_cast<size_t>(i);
    quotelink::WriteU16(at, item.market);
    quotelink::WriteU32(at + 2, static_cast<uint32_t>(item.code));
  }
  m_store->SendRequest(request.data(), static_cast<int>(request.size()), kRequestQuoteData);
}

void CReportTable::RequestQuotes() {
  if (m_items.empty()) return;
  if (IsMarketList()) {
    // A market list asks for one page from its page start. With 95 items, a page start of 80 and
    // 20 rows a page, that is 15 items.
    const int n = m_nItemCount - m_nPageStart;
    m_nWindowFirst = 0;
    m_nWindowEnd = std::min(n, GetRowsPerPage());
    // The requested page start is kept so the reply can record which page the rows show.
    m_nRequestedPageStart = m_nPageStart;
    SendWindow(m_nPageStart, m_nWindowEnd - m_nWindowFirst);
    return;
  }
  // A refresh starts a new round at the first window; the rest follow the
  // replies (OnQuoteList).
  const int n = m_nItemCount;
  // The first window takes the remainder so the later ones are full. For example, 130 items with a
  // window of 50 are asked for as 30, then 50, then 50.
  const int rest = n % kUserListWindow;
  m_nWindowFirst = 0;
  m_nWindowEnd = std::min(n, rest != 0 ? rest : kUserListWindow);
  SendWindow(m_nWindowFirst, m_nWindowEnd - m_nWindowFirst);
}

// ---- replies

int CReportTable::UpdateData(const void* body, int length) {
  SPacketHead head;
  if (length < 0 || !ReadPacketHead(body, static_cast<size_t>(length), &head)) return 0;
  // A reply with another tag, or one arriving while no items are loaded, is not decoded;
  // UpdateQuotes answers it from the head alone.
  if (head.tag != CPublic::GetRequestTag() || m_items.empty()) return UpdateQuotes(head, nullptr);
  const bool read = ReadQuotePacket(body, static_cast<size_t>(length), &m_packet);
  // A body that fails to decode is passed on as null, which the handlers refuse.
  return UpdateQuotes(head, read ? &m_packet : nullptr);
}

int CReportTable::UpdateQuotes(const SPacketHead& head, const SQuotePacket* quotes) {
  // Replies with an earlier tag return 0. When no items are loaded, every reply is taken and
  // dropped.
  if (head.tag != CPublic::GetRequestTag()) return 0;
  if (m_items.empty()) return 1;
  switch (PacketGroup(head.type)) {
    case PKT_REPORT: return OnQuoteList(quotes);
    case PKT_REPORT_PUSH:
    // Pushes refresh only a market list; a user list takes them and ignores them.
    case PKT_REPORT_PUSH_ALT: return IsMarketList() ? OnMarketPush(quotes, false) : 1;
    case PKT_REPORT_GROUPED: return IsMarketList() ? OnMarketPush(quotes, true) : 1;
    default: return 1;
  }
}

void CReportTable::UpdateMinuteIndex() {
  const int minutes = m_clock ? m_clock() : 0;
  // The clock is held within a day's minutes before the store maps it to the market's minute
  // index. With no clock, minute 0 is used.
  m_nMinuteIndex =
      m_store->TimeToMinuteIndex(m_market, static_cast<uint16_t>(std::clamp(minutes, 0, 24 * 60)));
}

int CReportTable::OnQuoteList(const SQuotePacket* quotes) {
  if (quotes == nullptr || quotes->count == 0) return 0;
  UpdateMinuteIndex();
  // A window starting at 0 opens a new round, so records left from an earlier round are dropped.
  if (m_nWindowFirst == 0) m_pending.clear();
  m_pending.insert(m_pending.end(), quotes->records.begin(), quotes->records.end());
  m_nLastWindowStart = m_nWindowFirst;

  // A market list, or the last window of a round, falls through to show the collected records.
  if (!IsMarketList() && m_nWindowEnd > 0 && m_nWindowEnd < m_nItemCount) {
    // More items than one window: ask for the next one now. The rows keep
    // the last complete round until this one is complete, except on the
    // first round, which shows what has come.
    m_nWindowFirst = m_nWindowEnd;
    m_nWindowEnd = std::min(m_nItemCount, m_nWindowEnd + kUserListWindow);
    SendWindow(m_nWindowFirst, m_nWindowEnd - m_nWindowFirst);
    if (m_quotes.empty()) {
      m_quotes = m_pending;
      FillRows(m_nSortColumn, m_nDescending);
    }
    return 1;
  }
  // Swapping makes the completed round the shown quotes; m_pending keeps the old records until the
  // next round clears them.
  m_quotes.swap(m_pending);
  m_nWindowFirst = m_nWindowEnd = 0;
  // The rows now belong to the page that was requested.
  m_nShownPageStart = m_nRequestedPageStart;
  FillRows(m_nSortColumn, m_nDescending);
  return 1;
}

int CReportTable::OnMarketPush(const SQuotePacket* quotes, bool grouped) {
  if (quotes == nullptr || quotes->count == 0) return 0;
  UpdateMinuteIndex();
  m_quotes.assign(quotes->records.begin(), quotes->records.end());
  if (!grouped) {
    // An ungrouped push also carries the market's item total, which sets the paging of a market
    // list; a grouped push leaves the count as it was.
    m_nItemCount = quotes->total;
    m_nLastWindowStart = 0;
  }
  m_nShownPageStart = m_nPageStart;
  // Pushed rows are shown in arrival order, without the user's sort.
  FillRows(0, 0);
  return 1;
}

// ---- rows

void CReportTable::FillRows(int sortColumn, int descending) {
  // Rows are formatted in place into a list sized for every quote, then cut down to the quotes
  // whose item the store knows.
  m_rowList.resize(m_quotes.size());
  size_t filled = 0;
  for (const SQuoteUnit& quote : m_quotes) {
    const SStockInfo* item = m_store->FindStock(&quote.code);
    if (item == nullptr) continue;
    FormatRow(quote, *item, &m_rowList[filled++]);
  }
  m_rowList.resize(filled);
  ShowSorted(sortColumn, descending);
}

void CReportTable::FormatRow(const SQuoteUnit& quote, const SStockInfo& item, SReportRow* row) {
  row->code = item.GetKey();
  std::memset(row->name, 0, sizeof row->name);
  // The name buffer is zeroed, then receives as many bytes as the GBK helper allows within
  // kStockNameSize.
  std::memcpy(row->name, item.name, platform::GbkCutLength(item.name, kStockNameSize));

  // The change highlight compares with this item's figures of the last
  // refresh, kept per item between fills.
  SPreviousValues& previous = m_previous[ItemKey(quote.code)];
  const auto& columns = ReportColumns();
  for (int i = 0; i < kReportQuoteCellCount; ++i) {
    const int id = columns[static_cast<size_t>(kReportFirstQuoteColumn + i)].id;
    // Only last, high and low have a previous value; every other cell compares with 0.
    float before = 0;
    if (id == kColLast) before = previous.last;
    else if (id == kColHigh) before = previous.high;
    else if (id == kColLow) before = previous.low;
    FormatCell(id, quote, item, before, &row->cells[i]);
  }
  // The new values are stored only after all cells are formatted, so each refresh compares with
  // the one before it.
  previous.last = row->cells[ReportColumnIndexOfId(kColLast) - kReportFirstQuoteColumn].value;
  previous.high = row->cells[ReportColumnIndexOfId(kColHigh) - kReportFirstQuoteColumn].value;
  previous.low = row->cells[ReportColumnIndexOfId(kColLow) - kReportFirstQuoteColumn].value;
}

void CReportTable::FormatCell(int columnId, const SQuoteUnit& quote, const SStockInfo& item,
                              float previous, SReportCell* cell) const {
  const SReportFormatContext context{m_store, CSysStyle::GetInstance(), m_nMinuteIndex};
  FormatReportCell(context, columnId, quote, item, previous, cell);
}

void CReportTable::ShowSorted(int column, int descending) {
  m_sorted.resize(m_rowList.size());
  for (size_t i = 0; i < m_sorted.size(); ++i) m_sorted[i] = static_cast<int>(i);
  // Column 0 and out-of-range columns keep arrival order. The code column compares as unsigned,
  // the name by bytes, and the rest by the formatted cell's value.
  if (column > 0 && column < kReportColumnCount) {
    const std::vector<SReportRow>& rows = m_rowList;
    auto less = [&](int a, int b) {
      const SReportRow& x = rows[static_cast<size_t>(a)];
      const SReportRow& y = rows[static_cast<size_t>(b)];
      if (column == kColCode)
        return static_cast<uint32_t>(x.code.code) < static_cast<uint32_t>(y.code.code);
      if (column == kColName) return std::strcmp(x.name, y.name) < 0;  // GBK byte order
      return x.cells[column - kReportFirstQuoteColumn].value <
             y.cells[column - kReportFirstQuoteColumn].value;
    };
    // A stable sort keeps arrival order among equal values, so tied rows do not jump between
    // refreshes.
    std::stable_sort(m_sorted.begin(), m_sorted.end(), less);
  }
  ShowRows(descending);
}

void CReportTable::ShowRows(int descending) {
  const int count = static_cast<int>(m_sorted.size());
  ResizeRows(count);
  m_displayList.clear();
  // A market list numbers its rows from the start of their page: the third row of a page starting
  // at 40 shows 43.
  const int base = IsMarketList() ? m_nShownPageStart : 0;
  for (int k = 0; k < count; ++k) {
    const SReportRow& row = m_rowList[static_cast<size_t>(
        m_sorted[static_cast<size_t>(descending ? count - 1 - k : k)])];
    std::vector<SSubItem>& cells = RowCells(k);
    for (SSubItem& cell : cells) {
      // Each cell's drawing fields are reset first, so no image, colour or font from an earlier
      // fill remains on a reused row.
      cell.image = -1;
      cell.textColor = CLR_INVALID;
      cell.background = CLR_INVALID;
      cell.borders = m_nCellBorders;
      cell.align = -1;
      cell.font = nullptr;
    }
    AssignReportInt(&cells[kColSequence].text, base + k + 1);
    cells[kColCode].text = CPublic::FormatCode(row.code.code);
    cells[kColName].text.assign(row.name);
    for (int i = 0; i < kReportQuoteCellCount; ++i) {
      SSubItem& cell = cells[static_cast<size_t>(kReportFirstQuoteColumn + i)];
      cell.text = row.cells[i].text;
      cell.textColor = row.cells[i].textColor;
      cell.background = row.cells[i].background;
    }
    m_displayList.push_back(row.code);
  }
  // The shown codes are handed to the store in display order before the pending selection is
  // applied.
  m_store->SetReportCodes(m_displayList);
  SelectPendingCode();
}

void CReportTable::SelectPendingCode() {
  if (m_selectPending.IsEmpty()) return;
  const auto at = std::find(m_displayList.begin(), m_displayList.end(), m_selectPending);
  if (at == m_displayList.end()) {
    // A round of a user list's windows still to come may hold it; once
    // the rows are complete the selection stays where it is.
    if (m_nWindowEnd == 0) m_selectPending = SCodeInfo{};
    return;
  }
  m_selectPending = SCodeInfo{};
  const int row = static_cast<int>(at - m_displayList.begin());
  if (IsMarketList()) {
    m_nSelRow = row;  // the rows are the page's
    return;
  }
  const int page = GetRowsPerPage();
  // A user list moves to the page holding the row: row 47 at 20 rows a page gives page start 40
  // and selection 7.
  m_nPageStart = page > 0 ? row - row % page : 0;
  m_nSelRow = row - m_nPageStart;
  m_nTopRow = m_nPageStart;
}

// ---- sort

void CReportTable::SetSortFromItem(uint16_t market, int mode) {
  int column = kColCode;
  int descending = 1;
  // A zero mode for a market list sorts by code ascending and saves that. Otherwise the position
  // GetColumnPos gives for the mode's low byte is used. A movable column is saved as descending,
  // while a fixed one falls back to the saved sort.
  if (mode != 0 || !(market & kMarketListFlag)) {
    column = GetColumnPos(mode & 0xFF);
    if (column >= kReportFixedColumns) {
      m_store->SetReportSort(column, 1);
    } else {
      m_store->GetReportSort(&column, &descending);
    }
  } else {
    descending = 0;
    m_store->SetReportSort(column, descending);
  }
  m_nSortColumn = column;
  m_nDescending = descending;
  SetSortImage(column, descending ? CSortMarkImages::kDescending : CSortMarkImages::kAscending);
}

void CReportTable::SortBy(int column) {
  // Column 0 and columns past the end are ignored.
  if (column <= 0 || column >= kReportColumnCount) return;
  // A new column starts descending; clicking the same column again flips the direction.
  m_nDescending = column != m_nSortColumn ? 1 : !m_nDescending;
  m_nSortColumn = column;
  m_store->SetReportSort(m_nSortColumn, m_nDescending);
  SetSortImage(column, m_nDescending ? CSortMarkImages::kDescending : CSortMarkImages::kAscending);
  // A market list requests its page again and sorts the reply, while a user list re-sorts the rows
  // it already holds.
  if (IsMarketList()) RequestQuotes();
  else ShowSorted(m_nSortColumn, m_nDescending);
}

// ---- keys and selection

int CReportTable::PagedCount() const {
  // A market list pages over its items, whose quotes come page by page; a
  // user list over the rows it shows (items the store does not know have
  // none).
  return IsMarketList() ? m_nItemCount : GetRowCount();
}

void CReportTable::TurnToPage() {
  // A user list holds all of its rows, so turning a page only scrolls; a market list must fetch
  // the page's quotes.
  if (IsMarketList()) RequestQuotes();
  else m_nTopRow = m_nPageStart;
}

void CReportTable::ShowFirstPage() {
  // Nothing is requested when the list is already on the first page.
  if (m_nPageStart == 0) return;
  m_nPageStart = 0;
  TurnToPage();
}

int CReportTable::OnKey(UINT key) {
  using namespace table_keys;
  m_selectPending = SCodeInfo{};  // the user moves the selection now
  const int page = GetRowsPerPage();
  const int n = PagedCount();
  switch (key) {
    case kPrior:
    case kNext: {
      if (page <= 0) return 0;
      const int lastTop = GetLastPageTop(n);
      if (key == kPrior) {
        m_nPageStart -= page;
        // Paging up past the start wraps to the last page.
        if (m_nPageStart < 0) m_nPageStart = lastTop;
      } else {
        // Paging down from the last page wraps to the first; otherwise it never passes the last
        // page's top.
        m_nPageStart = m_nPageStart == lastTop ? 0 : std::min(m_nPageStart + page, lastTop);
      }
      m_nSelRow = 0;
      TurnToPage();
      return 1;
    }
    case kUp:
      if (page <= 0) return 0;
      if (m_nSelRow <= 0) {
        // Up from the top row goes to the previous page, or stays on the only page, and lands on
        // that page's last row.
        if (n > page) OnKey(kPrior);
        else ShowFirstPage();
        m_nSelRow = GetPageRows(m_nPageStart, n) - 1;
        return 1;
      }
      return CBaseTable::OnKey(key);
    case kDown:
      if (page <= 0) return 0;
      if (m_nSelRow + 1 >= GetPageRows(m_nPageStart, n)) {
        // Down past the page's last row goes to the next page, wrapping at the end, and lands on
        // its first row.
        if (n > page) OnKey(kNext);
        else ShowFirstPage();
        m_nSelRow = 0;
        return 1;
      }
      return CBaseTable::OnKey(key);
    default: return CBaseTable::OnKey(key);
  }
}

int CReportTable::StepSelection(int step) {
  m_selectPending = SCodeInfo{};
  const int n = PagedCount();
  const int page = GetRowsPerPage();
  if (n <= 0 || page <= 0) return 0;
  // Steps over the whole list with wraparound: index -1 becomes the last item and n becomes the
  // first. At 20 rows a page, index 45 gives page 40 and row 5.
  int index = m_nPageStart + std::max(m_nSelRow, 0) + step;
  if (index < 0) index = n - 1;
  else if (index >= n) index = 0;
  const int pageStart = index - index % page;
  m_nSelRow = index - pageStart;
  // Only a change of page triggers a request or a scroll.
  if (pageStart != m_nPageStart) {
    m_nPageStart = pageStart;
    TurnToPage();
  }
  return 1;
}

int CReportTable::GetSelectedIndex() const { return m_nSelRow < 0 ? -1 : m_nPageStart + m_nSelRow; }

void CReportTable::SelectIndex(int index) {
  const int page = GetRowsPerPage();
  // A user list's rows come later: its place is checked against its items.
  if (index < 0 || index >= m_nItemCount || page <= 0) return;
  m_nPageStart = index - index % page;
  m_nSelRow = index - m_nPageStart;
  // For a market list, only the page is set here; nothing is requested.
  if (!IsMarketList()) m_nTopRow = m_nPageStart;
}

int CReportTable::SelectCode(SCodeInfo code) {
  const auto at = std::find(m_items.begin(), m_items.end(), code);
  if (code.IsEmpty() || at == m_items.end()) return 0;
  // The code is kept pending so that ShowRows selects it once a reply shows it.
  m_selectPending = code;
  // A market list asks for the quotes of one page of its items in their
  // order: the page that holds this one.
  const int page = GetRowsPerPage();
  // A user list's page and row are set once the code appears in its rows, in SelectPendingCode.
  if (IsMarketList() && page > 0) {
    const int index = static_cast<int>(at - m_items.begin());
    m_nPageStart = index - index % page;
    m_nSelRow = index - m_nPageStart;
  }
  return 1;
}

SCodeInfo CReportTable::GetSelectedCode() const {
  if (GetRowCount() == 0 || m_nSelRow < 0) return SCodeInfo{};
  if (IsMarketList()) {
    // After a page turn the rows still show the previous page until its
    // quotes arrive; the selection then means the item at that place of
    // the list.
    if (m_nShownPageStart != m_nPageStart) {
      const size_t index = static_cast<size_t>(m_nPageStart + m_nSelRow);
      return index < m_items.size() ? m_items[index] : SCodeInfo{};
    }
    const size_t index = static_cast<size_t>(m_nSelRow);
    return index < m_displayList.size() ? m_displayList[index] : SCodeInfo{};
  }
  // A user list's selection indexes all of its rows from the page start.
  const size_t index = static_cast<size_t>(m_nPageStart + m_nSelRow);
  return index < m_displayList.size() ? m_displayList[index] : SCodeInfo{};
}

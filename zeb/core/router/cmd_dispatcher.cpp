/*
 * Routes the frame's packets, commands, keys and typed input to the view in the market pane, and
 * switches that pane between the list and chart pages through SwitchTo. Commands are grouped by
 * their high byte. A group's handler may act first (opening files or web pages, switching pages,
 * editing the selected-stock list), and most commands still reach the active view's OnCommand
 * afterwards. The active view comes from SetActiveView and may change during any SendMessage of
 * WM_SWITCH_VIEW, so it is read again after each one. Two sysset.ini values are cached on first
 * read, and a window timer drives the automatic page turn.
 */
#include "zeb/core/router/cmd_dispatcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formula/face/FormulaAccess.h"
#include "platform/cmd_ui.h"
#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "platform/open_url.h"
#include "platform/profile.h"
#include "platform/virtual_keys.h"
#include "platform/window.h"
#include "settings/config_file.h"
#include "zeb/core/app/shell_plugins.h"
#include "zeb/core/blocks/block_manager.h"
#include "zeb/messages.h"
#include "zeb/core/router/typed_commands.h"
#include "zeb/store/public_store.h"

namespace {

// Created by the first GetInstance; ReleaseInstance clears it, so a later GetInstance builds a new
// router.
CCmdDispatcher* g_pDispatcher = nullptr;

const char* BigOrderName() { return GBK("主力大单"); }
const char* PageTurnName() { return GBK("自动翻页间隔"); }

// Commands the views own: greyed when the view does not say otherwise.
bool IsViewOnlyCommand(UINT id) {
  struct Range {
    UINT first, last;
  };
  // The ranges are inclusive: 0x6718 lies in 0x6716..0x671C and is greyed, while 0x6715 is not.
  static const Range ranges[] = {{0x6701, 0x6703}, {0x6713, 0x6714}, {0x6716, 0x671C},
                                 {0x6721, 0x6723}, {0x6725, 0x6727}, {0x6802, 0x6802},
                                 {0x6919, 0x6919}, {0x7501, 0x7507}};
  for (const Range& r : ranges)
    if (id >= r.first && id <= r.last) return true;
  return false;
}

SCurItem MakeItem(int page, int mode, uint16_t market, SCodeInfo code = {}) {
  SCurItem item;
  item.page = page;
  item.mode = mode;
  item.market = market;
  // The code is copied byte for byte into the item; without a code argument it is a
  // value-initialized SCodeInfo.
  std::memcpy(static_cast<void*>(&item.code), &code, sizeof code);
  return item;
}

// The key data the router hands a view: one repeat.
constexpr UINT kKeyRepeat = 1;
constexpr UINT kKeyFlags = 0xFFFF0000;

}  // namespace

// The folder is taken from the store now and again on each market-table packet, since the table
// can change it.
CCmdDispatcher::CCmdDispatcher() : m_strDirectory(CPublic::GetInstance()->GetAppDir()) {
  // Market-list commands past the fixed markets name block lists.
  CPublic::GetInstance()->SetBlockKindResolver(
      [](int index) { return CBlockManager::GetKind(index); });
}

CCmdDispatcher::~CCmdDispatcher() {
  // A timer exists only while the id is positive; -1 means none was started or it was stopped.
  if (m_nPageTurnTimer > 0) ::KillTimer(m_hTimerWnd, UINT_PTR(m_nPageTurnTimer));
}

CCmdDispatcher* CCmdDispatcher::GetInstance() {
  if (!g_pDispatcher) g_pDispatcher = new CCmdDispatcher();
  return g_pDispatcher;
}

void CCmdDispatcher::ReleaseInstance() {
  delete g_pDispatcher;
  g_pDispatcher = nullptr;
}

// ---- Packets ----

void CCmdDispatcher::RoutePacket(const void* body, int length) {
  // A body shorter than 2 bytes cannot hold the type; memcpy reads the type without assuming the
  // body's alignment.
  if (!body || length < 2) return;
  uint16_t type = 0;
  std::memcpy(&type, body, sizeof type);
  if (type == PKT_INIT_DATA) {
    CPublic* store = CPublic::GetInstance();
    store->ParseMarketTable(body, length);
    m_strDirectory = store->GetAppDir();
    if (m_activeView) {
      // The active view gets a copy of its own item back, so it applies that item again against
      // the new table without being handed a pointer into its own state.
      const SCurItem item = *m_activeView->GetCurItem();
      m_activeView->SetCurItem(&item);
    }
    return;
  }
  if (m_activeView) m_activeView->OnData(body, length);
}

// ---- Switching the market pane ----

bool CCmdDispatcher::IsChartView(const IRoutedView* view) const {
  return view && view->GetViewPage() == kPageChart;
}

// Returns 1 when the item is shown and 0 otherwise; page 0 names no page, so nothing is done.
int CCmdDispatcher::SwitchTo(const SCurItem* item) {
  if (!item || item->page == 0) return 0;
  IRoutedView* pane = m_activeView ? m_activeView : (m_frame ? m_frame->MarketPaneView() : nullptr);
  if (!pane) return 0;
  if (pane->IsCurItem(item)) return 1;
  // An item page of 0 means the view has no item yet, so the view's own page is compared instead.
  const int shown = pane->GetCurItem()->page ? pane->GetCurItem()->page : pane->GetViewPage();
  if (shown != item->page) {
    if (m_frame) ::SendMessage(m_frame->MainWnd(), WM_SWITCH_VIEW, WPARAM(item->page), 0);
    // The frame has put the other view into the pane and made it active.
    if (!m_activeView || m_activeView->GetViewPage() != item->page) return 0;
  } else {
    // Same page: the pane view becomes active even if it was reached only through the frame.
    m_activeView = pane;
  }
  m_activeView->SetCurItem(item);
  return 1;
}

void CCmdDispatcher::ShowAllMarkets() {
  const SCurItem item = MakeItem(kPageReport, 0, kAllMarketsAlt);
  SwitchTo(&item);
}

void CCmdDispatcher::OpenChartPage(SCodeInfo code, int page) {
  const SCurItem item = MakeItem(kPageChart, page, 0, code);
  SwitchTo(&item);
}

SCodeInfo CCmdDispatcher::GetCurCode() const {
  SCodeInfo code;
  if (m_activeView) m_activeView->GetCodeInfo(&code);
  return code;
}

// ---- Commands ----

int CCmdDispatcher::ExecuteCommand(int id) {
  CPublic* store = CPublic::GetInstance();
  // The high byte picks the group: 0x6215 goes to 0x6200, with 0x15 as its index.
  switch (id & 0xFF00) {
    case 0x5100: {
      // The file is opened on each use, so edits to zeb.ini apply without a restart.
      CConfigFile file((store->GetAppDir() + "zeb.ini").c_str(), 0);
      if (!file.IsLoaded()) {
        AfxMessageBox(GBK("读取配置文件出错!"), MB_OK);
        return 0;
      }
      std::string page;
      file.GetString("LINK", "MarketHomePage", page);
      ShellExecute(nullptr, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return 1;
    }
    case 0x5200:
      if (ShellPlugins().userInfoDialog) ShellPlugins().userInfoDialog();
      return 1;
    case 0x6000:
      if (id == 0x6011) OnKey(VK_ESCAPE);
      break;
    case 0x6200: {
      const int index = id & 0xFF;
      SCurItem item = MakeItem(kPageReport, 0, store->GetMarketOfCommand(index));
      bool show = true;
      // Block markets need a name; an index with no block name switches nothing, but the view
      // still receives the command.
      if (CBlockManager::IsBlockKind(item.market)) {
        const std::string name = CBlockManager::GetInstance()->GetBlockName(index);
        if (name.empty()) show = false;
        else item.SetName(name.c_str());
      }
      if (show) SwitchTo(&item);
      break;
    }
    case 0x6700:
      // ChartCommand returns -1 for most ids, and then the command goes on to the view.
      if (int result = ChartCommand(id); result >= 0) return result;
      break;
    case 0x6900: ToolCommand(id); break;
    case 0x7000:
      if (id == 0x7001) OpenFile("ZEb.chm");
      else if (id == 0x7002) OpenFile("hotkey.htm");
      break;
    case 0x7400:
      if (id == 0x7410) {
        SDefineReturn result{};
        FormulaAccess().OnOpenDefineTechDlg(result, "");
      }
      break;
    case 0x7800: {
      static const struct {
        int id, page, kind;
      } kAnalysis[] = {{0x7802, 16, 0}, {0x7803, 32, 1}, {0x7804, 48, 2}, {0x7805, 64, 3}};
      // Each id matches at most one entry. A non-chart view is first switched to the chart on that
      // page with the current code; the kind is set only if the switch really made a chart view
      // active.
      for (const auto& a : kAnalysis) {
        if (a.id != id) continue;
        if (!IsChartView(m_activeView)) {
          const SCurItem item = MakeItem(kPageChart, a.page, 0, GetCurCode());
          SwitchTo(&item);
        }
        if (IsChartView(m_activeView)) m_activeView->SetAnalysisKind(a.kind);
      }
      if (id == 0x7810) {
        char page[32];
        // The page is named by the code's number: code 600000 opens the store's product URL
        // followed by "600000.html".
        std::snprintf(page, sizeof page, "%d.html", int(GetCurCode().code));
        const std::string url = store->GetProductInfoUrl() + page;
        ShellExecute(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOW);
      }
      break;
    }
    default: break;
  }
  // Every command that a group did not end with a return is also offered to the active view;
  // without one the result is 0.
  return m_activeView ? m_activeView->OnCommand(id) : 0;
}

// The chart-page commands; -1 when the command goes on to the view.
int CCmdDispatcher::ChartCommand(int id) {
  // These two act as the F1 and F2 keys and return 1, so the view does not get the command a
  // second time.
  if (id == 0x6702 || id == 0x6703) {
    OnKey(id == 0x6702 ? VK_F1 : VK_F2);
    return 1;
  }
  static const struct {
    int id, page;
  } kPages[] = {{0x6701, 16}, {0x6704, 19}, {0x6705, 18}, {0x6706, 34}, {0x6710, 21}};
  for (const auto& p : kPages) {
    if (p.id != id) continue;
    const SCodeInfo code = GetCurCode();
    // A page opens only for a code with both a market and a number; the -1 still hands the command
    // to the view.
    if (code.market != 0 && code.code != 0) OpenChartPage(code, p.page);
  }
  return -1;
}

// Always returns 0, and ExecuteCommand ignores the result, so the view receives every tool command
// afterwards.
int CCmdDispatcher::ToolCommand(int id) {
  CPublic* store = CPublic::GetInstance();
  switch (id) {
    case 0x6902: ToggleAutoPageTurn(); break;
    case 0x6904:
      // The button turns the bar on and off again.
      if (m_frame) m_frame->ShowDrawToolBar(!m_frame->IsDrawToolBarOn());
      break;
    case 0x6907: OpenSystemSettings(0); break;
    case 0x6912: {
      const SCodeInfo code = GetCurCode();
      // An empty code or one already in the list is not added, so the list holds no duplicates.
      if (!code.IsEmpty() && !store->IsSelectedStock(code))
        store->GetSelectedStocks().push_back(code);
      break;
    }
    case 0x6914: OnKey(VK_PRIOR); break;
    case 0x6915: OnKey(VK_NEXT); break;
    case 0x6916: {
      const int32_t code = GetCurCode().code;
      std::vector<SCodeInfo>& favourites = store->GetSelectedStocks();
      const size_t before = favourites.size();
      // Every entry with the same code number is removed, whatever its market; the list view
      // reloads only when something was removed.
      favourites.erase(std::remove_if(favourites.begin(), favourites.end(),
                                      [code](const SCodeInfo& c) { return c.code == code; }),
                       favourites.end());
      if (favourites.size() != before && m_frame)
        if (IRoutedView* report = m_frame->ReportView()) report->ReloadCurrentTab();
      break;
    }
    case 0x6918:
      if (IsChartView(m_activeView)) m_activeView->SetPanelPage(1);
      break;
    case 0x6919: OnKey(VK_F5); break;
    default: break;
  }
  return 0;
}

int CCmdDispatcher::UpdateCommandUI(CCmdUI* cmdUI) {
  if (!m_activeView || !cmdUI) return 0;
  // The page-turn check follows the timer, not the view; other ids go to the view first and are
  // greyed only when it does not handle them and they are view-only.
  if (cmdUI->m_nID == 0x6902) {
    cmdUI->SetCheck(IsAutoPageTurnOn() ? 1 : 0);
    return 1;
  }
  if (m_activeView->UpdateCommandUI(cmdUI)) return 1;
  if (IsViewOnlyCommand(cmdUI->m_nID)) cmdUI->Enable(FALSE);
  return 1;
}

void CCmdDispatcher::OpenFile(const char* name) {
  const std::string path = m_strDirectory + name;
  ShellExecute(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- Keys, items, blocks ----

int CCmdDispatcher::OnKey(int key) {
  if (!m_activeView) return 0;
  // A non-zero result means the view took the key, and the router does nothing more.
  if (int taken = m_activeView->OnKey(UINT(key), kKeyRepeat, kKeyFlags)) return taken;
  switch (key) {
    case VK_ESCAPE: {
      // The list comes back with the item the chart view showed last
      // selected, however it was opened (from the list, the keyboard
      // input, a big order), by the code the list knows it by.
      SCodeInfo viewed = IsChartView(m_activeView) ? GetCurCode() : SCodeInfo{};
      CPublic::GetInstance()->RestoreRemappedCode(viewed);
      // SendMessage returns after the frame has switched, so the view read next is the one
      // switched in.
      if (m_frame) ::SendMessage(m_frame->MainWnd(), WM_SWITCH_VIEW, 0, 0);
      if (m_activeView) {
        SCurItem item = *m_activeView->GetCurItem();
        if (!IsChartView(m_activeView) && !viewed.IsEmpty()) item.code = viewed;
        m_activeView->SetCurItem(&item);
      }
      return 1;
    }
    // 0x62E0 falls in the market-list group with index 0xE0.
    case VK_F6: return ExecuteCommand(0x62E0);
    case VK_F10: return ExecuteCommand(0x6802);
    default: return 0;
  }
}

void CCmdDispatcher::SelectCode(SCodeInfo key) {
  // An unknown code opens only the message box, and the pane stays as it was.
  if (!CPublic::GetInstance()->FindStock(&key)) {
    AfxMessageBox(GBK("无此市场代码信息，请重新确认!"), MB_OK);
    return;
  }
  // A chart view keeps its current page for the new code; from any other view the chart opens on
  // page 16.
  const int page = IsChartView(m_activeView) ? m_activeView->GetPageCode() : 16;
  OpenChartPage(key, page);
}

void CCmdDispatcher::RunTypedCommand(const char* text) {
  const STypedCommand command = ParseTypedCommand(text);
  // Command codes run synchronously; key codes are posted, so they reach the frame after this call
  // returns.
  if (command.kind == STypedCommand::kCommand) ExecuteCommand(int(command.value));
  else if (command.kind == STypedCommand::kKey && m_frame)
    ::PostMessage(m_frame->MainWnd(), WM_KEYDOWN, command.value, 0);
}

void CCmdDispatcher::OpenBlock(const char* name) {
  if (!name) return;
  // Mode 1 and the block kind come from the name; the name is also stored in the item so the list
  // can find the block.
  SCurItem item = MakeItem(kPageReport, 1, CBlockManager::GetInstance()->GetKindOfName(name));
  item.SetName(name);
  SwitchTo(&item);
}

void CCmdDispatcher::ShowIndicator(const char* formulaName) {
  if (IsChartView(m_activeView) && formulaName) m_activeView->ShowIndicator(formulaName);
}

// ---- Settings and the page turn ----

int CCmdDispatcher::GetSysParam(const char* name) {
  if (!name) return -1;
  const bool bigOrder = std::strcmp(name, BigOrderName()) == 0;
  if (!bigOrder && std::strcmp(name, PageTurnName()) != 0) return -1;
  int& cache = bigOrder ? m_nBigOrder : m_nPageTurnSeconds;
  // -1 marks an unread value. The value is read once from the section of that name and key VALUE;
  // a missing value gives atoi("") = 0, and a big-order value of 250 becomes 400.
  if (cache == -1) {
    char value[260] = {};
    const std::string path = m_strDirectory + "sysset.ini";
    GetPrivateProfileString(name, "VALUE", "", value, sizeof value, path.c_str());
    cache = std::atoi(value);
    if (bigOrder) cache = std::max(cache, kBigOrderMinimum);
  }
  return cache;
}

void CCmdDispatcher::SetSysParam(const char* name, int value) {
  if (!name) return;
  if (std::strcmp(name, BigOrderName()) == 0) {
    // Only the cache changes; sysset.ini is not written here.
    m_nBigOrder = value;
    // A shown big-order list asks again with the new threshold.
    if (IsChartView(m_activeView)) m_activeView->RefreshBigOrders();
  } else if (std::strcmp(name, PageTurnName()) == 0) m_nPageTurnSeconds = value;
}

void CCmdDispatcher::OpenSystemSettings(int startPage) {
  if (ShellPlugins().systemSettingsDialog) ShellPlugins().systemSettingsDialog(startPage);
}

void CCmdDispatcher::RefreshBigOrders() {
  if (IsChartView(m_activeView)) m_activeView->RefreshBigOrders();
}

void CCmdDispatcher::RepaintViews() {
  // The views put aside too: their tables keep the colours and fonts they
  // took, which they would show when the pane switches to them.
  if (!m_frame) {
    // Without a frame, only the active view is known and repainted.
    if (m_activeView) m_activeView->OnSchemeChanged();
    return;
  }
  for (IRoutedView* view : m_frame->MarketPaneViews())
    if (view) view->OnSchemeChanged();
}

UINT CCmdDispatcher::PageTurnIntervalMs() {
  int seconds = GetSysParam(PageTurnName());
  // 0 gives 10 s, so 10000 ms; 100000 is clamped to 86400 s, so 86,400,000 ms; -5 is clamped to 1
  // s.
  seconds = seconds == 0 ? kPageTurnDefaultSeconds : std::clamp(seconds, 1, kPageTurnMaxSeconds);
  return UINT(seconds) * 1000u;
}

void CCmdDispatcher::ToggleAutoPageTurn() {
  if (m_nPageTurnTimer < 1) {
    // The window is kept so the later KillTimer uses the same one the timer was set on; without a
    // main window the page turn stays off.
    m_hTimerWnd = m_frame ? m_frame->MainWnd() : nullptr;
    if (!m_hTimerWnd) return;
    m_nPageTurnTimer =
        int(::SetTimer(m_hTimerWnd, kPageTurnTimer, PageTurnIntervalMs(), OnPageTurnTimer));
    // SetTimer returns 0 on failure, which is stored as -1, so the page turn reads as off. The
    // interval is read only here, so a changed setting applies at the next start.
    if (m_nPageTurnTimer < 1) m_nPageTurnTimer = -1;
  } else {
    ::KillTimer(m_hTimerWnd, UINT_PTR(m_nPageTurnTimer));
    m_nPageTurnTimer = -1;
  }
}

// Each tick sends PageDown to the main window, as if the key were pressed.
void CCmdDispatcher::OnPageTurnTimer(HWND wnd, UINT, UINT_PTR, DWORD) {
  ::SendMessage(wnd, WM_KEYDOWN, VK_NEXT, VK_NEXT);
}

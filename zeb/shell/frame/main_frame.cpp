/*
 * Builds and runs the program's main window and routes its traffic. OnCreate, OnCreateClient and
 * CreateToolBars set up the splitter, views, bars, hot keys, timer and idle follower, and
 * OnDestroy undoes them. WindowProc sends the frame's own messages to handlers. Most of those pass
 * quote data to m_traffic or forward notices to views found in the splitter's top row. Commands in
 * the frame's range are handled in OnCommandRange, and the rest of that range goes to the router.
 * CloseWithoutAsking saves the favourites and unlinks before DestroyWindow; m_bClosing stops the
 * sequence from running a second time.
 */
#include "zeb/shell/frame/main_frame.h"

#include <QMainWindow>
#include <QMenuBar>
#include <cctype>

#include "zeb/controls/mt_toolbar.h"
#include "zeb/controls/toolbar_resources.h"
#include "zeb/controls/toolbar_xp.h"
#include "formula/face/FormulaFace.h"
#include "link/client_data_source.h"
#include "link/link_messages.h"
#include "platform/gbk.h"
#include "platform/idle_work.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/core/app/shell_plugins.h"
#include "zeb/shell/app/zeb_app.h"
#include "zeb/core/blocks/block_manager.h"
#include "zeb/shell/blocks/block_menu.h"
#include "zeb/shell/dialogs/welcome_info_dlg.h"
#include "zeb/shell/frame/shell_commands.h"
#include "zeb/shell/frame/shell_menus.h"
#include "zeb/shell/frame/shell_toolbars.h"
#include "zeb/core/input/input_key.h"
#include "zeb/core/login/login_flow.h"
#include "zeb/messages.h"
#include "zeb/store/public_store.h"

namespace {

constexpr const char* kFeedbackAddress = "mailto:support@zeb-collect.example?subject=";
constexpr const char* kTrayIcon = ":/icons/zeb.png";
// Styles of the bars: a child shown along the top with tooltips, fly-by
// prompts and a dynamic size; the floating bars without the side bits.
constexpr DWORD kMainBarStyle = 0x50002834;
constexpr DWORD kFloatingBarStyle = 0x50002800;
constexpr DWORD kFloatingBarExtra = CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
// The drawing bar first floats this many pixels left of the screen's right edge and kDrawBarTop
// pixels down.
constexpr int kDrawBarFromRight = 400;
constexpr int kDrawBarTop = 100;
// The chart view's page code of its technical-analysis (K-line) page.
constexpr int kKLinePageCode = 0x20;

// The command a split drop-down's arrow sends: the negated id's low word.
constexpr UINT DropDownCommand(UINT id) { return (0u - id) & 0xFFFF; }

CPublic* Store() { return CPublic::GetInstance(); }
CCmdDispatcher* Router() { return CCmdDispatcher::GetInstance(); }

// A factory slot of the plugins as the splitter takes it.
SplitterViewFactory Factory(const std::function<CWnd*()>& plugin) {
  // An empty plugin gives an empty factory, so the splitter is given no factory for that slot.
  if (!plugin) return nullptr;
  return [plugin] { return plugin(); };
}

}  // namespace

// The traffic reaches notices through this callback, so a noticeDialog plugin, when set, takes
// them in place of the built-in dialog.
CMainFrame::CMainFrame() : m_traffic(*this, *Store()) {
  m_traffic.showNotice = [this](int mode, const std::string& text) {
    return ShowNotice(mode, text);
  };
}

CMainFrame::~CMainFrame() {
  // Destroying here covers a frame that is dropped while its window still exists.
  if (IsCreated()) DestroyWindow();
}

BOOL CMainFrame::LoadFrame() {
  // Created hidden; the show stage maximises it.
  if (!Create(nullptr, CRect(0, 0, 1280, 800), 0, PreCreateWindow())) return FALSE;
  // If the menu does not load, the frame carries on with no menu and still returns TRUE.
  if (m_menu.LoadMenu(ShellMenus(), IDR_MAINFRAME)) {
    // The drawing tools and update-now items are removed by command id from the pop-ups at
    // positions 3 and 1, so a menu without those items is left as it is.
    if (CMenu* tools = m_menu.GetSubMenu(3)) tools->RemoveMenu(cmd::kDrawTools, MF_BYCOMMAND);
    if (CMenu* functions = m_menu.GetSubMenu(1))
      functions->RemoveMenu(cmd::kUpdateNow, MF_BYCOMMAND);
    SetMenu(&m_menu);
  }
  OnUpdateFrameTitle();
  InitialUpdateFrame();
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // The previous formula access is kept so that OnDestroy can put it back.
  m_pPreviousFormula = SetFormulaAccess(&m_formula);
  OnCreateClient();
  CFormulaFace::InitDefineTech();
  CBlockManager::GetInstance()->Init(Store()->GetAppDir());
  CreateToolBars();
  SetMinimumSize(kFrameMinWidth, kFrameMinHeight);
  RegisterHotKeys();
  Store()->SetMainWnd(GetSafeHwnd());
  Router()->SetFrame(this);
  if (Store()->IsAlarmListLoaded()) SetTimer(kAlarmTimer, kAlarmPeriodMs);
  // The check keeps the idle handler from being registered twice, and OnDestroy resets the id to 0
  // after removing it.
  if (m_nDrawBarFollower == 0)
    m_nDrawBarFollower = platform::AddIdleHandler([this] { FollowDrawToolBar(); });
  // What saves of a run killed halfway left beside the scheme and pane files
  // goes at the start (the favourites' and the formulas' go as they load).
  platform::RemoveStaleTempFilesIn(CSysStyle::GetInstance()->GetFolder());
  platform::RemoveStaleTempFilesIn(Store()->GetAppDir() + "INDEX/");
  // Loaded afresh: a frame made again must not double the list.
  Store()->GetSelectedStocks().clear();
  Store()->LoadSelectedStocks(CPublic::GetSelectedStocksPath().c_str());
  return 0;
}

void CMainFrame::OnUpdateFrameTitle() { SetWindowText(Store()->GetSystemTitle()); }

void CMainFrame::OnCreateClient() {
  // The trade view factory goes to the pane created with the splitter, and the chart and report
  // views are added to row 0 after it.
  m_wndSplitter.Create(this, nullptr, Factory(ShellPlugins().tradeView), false, AFX_IDW_PANE_FIRST);
  SetCentralWnd(&m_wndSplitter);
  const COLORREF background = CSysStyle::GetInstance()->GetColor(19);
  // A style colour of CLR_INVALID leaves the splitter's own empty-pane colour in place.
  if (background != CLR_INVALID) m_wndSplitter.SetEmptyPaneColor(background);
  if (ShellPlugins().chartView) m_wndSplitter.AddView(0, Factory(ShellPlugins().chartView));
  if (ShellPlugins().reportView) m_wndSplitter.AddView(0, Factory(ShellPlugins().reportView));
  m_wndSplitter.SetRowInfo(0, kMarketPaneIdeal, kMarketPaneMin);
  m_wndSplitter.SetRowInfo(1, kTradePaneHeight, kTradePaneHeight);
  // OnSize and OnSplitterMoved keep these two values, so a later resize keeps the trade row at the
  // height the user last dragged it to.
  m_nTradeHeight = m_nTradeMin = kTradePaneHeight;
  // A quotes-only login starts with the trade row hidden.
  if (Store()->GetLoginMode() == kLoginModeQuotes) m_wndSplitter.TogglePane(1);
  if (CRoutedView* view = MarketPaneView()) SetActiveView(view);
}

void CMainFrame::CreateToolBars() {
  auto bar = std::make_unique<CToolBarXP>();
  // On a failed create or load the unique_ptr frees the bar and m_pToolBar stays null, which every
  // later use checks.
  if (!bar->CreateEx(this, TBSTYLE_TOOLTIPS, kMainBarStyle, AFX_IDW_TOOLBAR) ||
      !bar->LoadToolBar(ShellToolBars(), IDR_MAINFRAME))
    return;  // the frame works without its bar
  const int markets = bar->CommandToIndex(ID_TOOL_MARKETS),
            blocks = bar->CommandToIndex(ID_TOOL_BLOCKS);
  // The split drop-down arrows are added only when both buttons exist, so a toolbar resource
  // lacking one of them gets plain buttons.
  if (markets >= 0 && blocks >= 0) {
    bar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    bar->SetButtonStyle(markets, bar->GetButtonStyle(markets) | TBSTYLE_DROPDOWN);
    bar->SetButtonStyle(blocks, bar->GetButtonStyle(blocks) | TBSTYLE_DROPDOWN);
  }
  bar->LoadImages(zebui::kMainToolStrip, zebui::kMainToolStripDisabled, zebui::kToolImageSize,
                  zebui::kToolImageSize);
  AddControlBar(bar.get());
  // Ownership moves to the frame only after the bar has been added as a control bar.
  m_pToolBar = std::move(bar);
  ShowMainToolBar();
}

void CMainFrame::ShowMainToolBar() {
  // The bar shows only when the stored setting asks for it and the frame is not in full screen, so
  // callers must set m_bFullScreen before calling.
  if (m_pToolBar) ShowControlBar(m_pToolBar.get(), Store()->IsToolbarShown() && !m_bFullScreen);
}

POINT CMainFrame::BelowToolButton(UINT id) const {
  CRect item(0, 0, 0, 0);
  if (m_pToolBar) {
    m_pToolBar->GetItemRect(m_pToolBar->CommandToIndex(id), &item);
    m_pToolBar->ClientToScreen(&item);
  }
  // With no toolbar the point is (0, 0), the screen's top-left corner.
  return POINT{item.left, item.bottom};
}

void CMainFrame::DropDownMarkets() {
  // The market lists are the menu bar's pop-up at position 2; if it is missing, nothing drops
  // down.
  CMenu* markets = m_menu.GetSubMenu(2);
  const POINT at = BelowToolButton(ID_TOOL_MARKETS);
  if (markets) markets->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
}

void CMainFrame::DropDownBlocks() {
  // One pop-up per group of system blocks, then the user's blocks.
  m_blockMenu.DestroyMenu();
  m_blockMenu.CreatePopupMenu();
  CBlockManager* blocks = CBlockManager::GetInstance();
  // The group menus must outlive TrackPopupMenu, which returns only once the pop-up closes; they
  // are freed when this vector goes out of scope.
  std::vector<std::unique_ptr<CMenu>> groups;
  auto addGroup = [&](const std::string& name) {
    auto group = std::make_unique<CMenu>();
    group->CreatePopupMenu();
    // A group is attached only when FillBlockMenu reports that it added something, so empty groups
    // never appear.
    if (FillBlockMenu(*blocks, group.get(), name, cmd::kMarketList))
      m_blockMenu.AppendMenu(MF_POPUP, UINT_PTR(group->GetSafeHmenu()), name.c_str());
    groups.push_back(std::move(group));
  };
  for (const auto& [name, members] : blocks->GetGroups()) addGroup(name);
  addGroup(GBK("自定"));
  // The separator is added only when at least one group was attached, so an empty menu does not
  // start with a separator.
  if (m_blockMenu.GetMenuItemCount() > 0) m_blockMenu.AppendMenu(MF_SEPARATOR);
  m_blockMenu.AppendMenu(MF_STRING, cmd::kFavourites, GBK("自选藏品"));
  const POINT at = BelowToolButton(ID_TOOL_BLOCKS);
  m_blockMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
}

void CMainFrame::ShowDrawToolBar(bool show) {
  if (!show) {
    // Turning the bar off destroys it, and the next call with true builds a fresh one.
    if (m_pDrawBar) {
      m_pDrawBar->ShowWindow(SW_HIDE);
      m_pDrawBar->DestroyWindow();
      m_pDrawBar.reset();
    }
    return;
  }
  if (!m_pDrawBar) {
    auto bar = std::make_unique<CMTToolBar>();
    // If any step fails, the bar is freed and m_pDrawBar stays null, so the bar stays off.
    if (!bar->Create(this, kFloatingBarStyle, AFX_IDW_TOOLBAR) ||
        !bar->LoadToolBar(ShellToolBars(), IDR_DRAWTOOLS) ||
        !bar->LoadTextToolBar(ShellToolBars(), IDR_DRAWTOOLS))
      return;
    bar->SetBarStyle(bar->GetBarStyle() | kFloatingBarExtra);
    bar->SetWindowText(GBK("画线工具栏"));
    bar->ModifyStyle(TBSTYLE_FLAT, 0);
    bar->EnableDocking(0);
    // Example: on a 1920-pixel-wide screen the bar floats at (1520, 100).
    bar->Float(POINT{GetSystemMetrics(SM_CXSCREEN) - kDrawBarFromRight, kDrawBarTop}, true);
    m_pDrawBar = std::move(bar);
  }
  // Clearing the closed flag lets FollowDrawToolBar keep the bar instead of destroying it.
  m_pDrawBar->SetClosed(false);
  FollowDrawToolBar();
}

bool CMainFrame::IsDrawToolBarOn() { return m_pDrawBar && !m_pDrawBar->IsClosed(); }

void CMainFrame::FollowDrawToolBar() {
  if (!m_pDrawBar) return;
  // A bar closed with its close box is destroyed on the next idle pass.
  if (m_pDrawBar->IsClosed()) {
    ShowDrawToolBar(false);
    return;
  }
  // Its tools draw on the K-line chart only; elsewhere the bar would sit
  // over the board with buttons that do nothing.
  CRoutedView* shown = MarketPaneView();
  const bool klinePage =
      shown && shown->GetViewPage() == kPageChart && shown->GetPageCode() == kKLinePageCode;
  // ShowWindow is called only when the visibility has to change, because this runs on every idle
  // pass.
  if (klinePage != bool(m_pDrawBar->IsWindowVisible()))
    m_pDrawBar->ShowWindow(klinePage ? SW_SHOW : SW_HIDE);
}

void CMainFrame::RegisterHotKeys() {
  // Both keys are tried even when the first fails.
  const bool first = RegisterHotKey(GetSafeHwnd(), kHotKeyTray, MOD_ALT, VK_ADD);
  const bool second = RegisterHotKey(GetSafeHwnd(), kHotKeyTrayAlt, MOD_ALT, 'K');
  // Reported, and the creation goes on: the steps after it load the user's
  // favourites, which the close would otherwise overwrite with nothing.
  if (!first || !second) AfxMessageBox(GBK("注册热键失败"), MB_OK);
}

void CMainFrame::OnDestroy() {
  if (m_pFullBar) {
    m_pFullBar->DestroyWindow();
    m_pFullBar.reset();
  }
  ShowDrawToolBar(false);
  // The idle follower is removed before the frame goes away so it can never call FollowDrawToolBar
  // on a destroyed frame.
  platform::RemoveIdleHandler(m_nDrawBarFollower);
  m_nDrawBarFollower = 0;
  CFormulaFace::ExitDefineTech();
  // The formula access saved in OnCreate is put back.
  SetFormulaAccess(m_pPreviousFormula);
  UnregisterHotKey(GetSafeHwnd(), kHotKeyTray);
  UnregisterHotKey(GetSafeHwnd(), kHotKeyTrayAlt);
  // The tray icon is deleted only when the window is hidden in the tray (m_nTray 0).
  if (m_nTray == 0) Shell_NotifyIcon(NIM_DELETE, &m_tray);
  CFrameWnd::OnDestroy();
}

void CMainFrame::OnClose() {
  const std::string caption = Store()->GetSystemTitle();
  if (MessageBox(GetSafeHwnd(), GBK("确定退出系统吗？"), caption.c_str(),
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  CloseWithoutAsking();
}

void CMainFrame::CloseWithoutAsking() {
  // The guard makes a second call, such as one arriving from within DestroyWindow, return at once.
  if (m_bClosing) return;
  m_bClosing = true;
  // The favourites are saved first, before anything is unlinked or released.
  Store()->SaveSelectedStocks(CPublic::GetSelectedStocksPath().c_str());
  // The trade entries are unlinked and their dialog destroyed only when the login included
  // trading, and each entry is called only if it is set.
  if (Store()->GetLoginMode() != kLoginModeQuotes) {
    if (CZEBApp* app = CZEBApp::Current()) {
      const STradeEntries& trade = app->Trade().Entries();
      if (trade.UnLink) trade.UnLink();
      if (trade.DestoryDialog) trade.DestoryDialog();
    }
  }
  if (m_pLink) m_pLink->UnLink();
  // Full screen is left first so that the menu bar and normal window state come back before
  // destruction.
  if (m_bFullScreen) ToggleFullScreen();
  CInputKey::ReleaseInstance();
  CSysStyle::ReleaseInstance();
  CBlockManager::ReleaseInstance();
  CCmdDispatcher::ReleaseInstance();
  // The singletons are released before the window is destroyed, so handlers that run during
  // destruction must not depend on them.
  DestroyWindow();
}

// ---- Messages ----

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Market pane notices are checked before the switch, so the frame's own message ids never catch
  // them.
  if (IsMarketPaneNotice(message)) return OnChipUpdate(message, wParam, lParam);
  switch (message) {
    case WM_QUOTE_PACKET: return OnQuotePacket(wParam, lParam);
    case WM_QUOTE_REQUEST: return OnQuoteRequest(wParam, lParam);
    case WM_LINK_STATE: return m_traffic.OnLinkState(wParam);
    case WM_REFRESH_TIMER: return OnRefreshTimer();
    case WM_SWITCH_VIEW: return OnSwitchView(wParam);
    case WM_TRADE_HIDE: return OnTradeHide(wParam);
    case WM_REPORT_STEP: return OnReportStep(wParam, lParam);
    case WM_SPLITTER_MOVED: return OnSplitterMoved();
    case WM_TRAY_NOTIFY: return OnTrayNotify(wParam, lParam);
    default: return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

LRESULT CMainFrame::OnQuotePacket(WPARAM length, LPARAM body) {
  // The length is clamped so that it fits an int; a wParam above INT32_MAX arrives as INT32_MAX.
  const int size = length > WPARAM(INT32_MAX) ? INT32_MAX : int(length);
  return m_traffic.OnQuotePacket(reinterpret_cast<const void*>(body), size);
}

LRESULT CMainFrame::OnQuoteRequest(WPARAM length, LPARAM body) {
  return m_traffic.OnQuoteRequest(length, reinterpret_cast<const void*>(body));
}

LRESULT CMainFrame::OnRefreshTimer() {
  // Calling SetTimer again with the same id restarts the alarm period from now.
  SetTimer(kAlarmTimer, kAlarmPeriodMs);
  return 1;
}

LRESULT CMainFrame::OnChipUpdate(UINT message, WPARAM wParam, LPARAM lParam) {
  // The notice goes synchronously to whichever view row 0 shows, and is dropped when there is
  // none.
  if (CWnd* pane = m_wndSplitter.GetPane(0, 0))
    ::SendMessage(pane->GetSafeHwnd(), message, wParam, lParam);
  return 1;
}

LRESULT CMainFrame::OnReportStep(WPARAM wParam, LPARAM lParam) {
  if (CRoutedView* report = ReportView())
    ::SendMessage(report->GetSafeHwnd(), WM_REPORT_STEP, wParam, lParam);
  return 1;
}

LRESULT CMainFrame::OnSplitterMoved() {
  // The user's dragged trade-row height and minimum are read back, so OnSize keeps them.
  m_wndSplitter.GetRowInfo(1, &m_nTradeHeight, &m_nTradeMin);
  return 1;
}

void CMainFrame::SendAlarmRequest() { m_traffic.SendAlarmRequest(); }

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == kAlarmTimer) SendAlarmRequest();
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // No relayout happens while minimised, before a trade height is known, or while the trade row is
  // hidden.
  if (type == SIZE_MINIMIZED || m_nTradeHeight <= 0 || m_wndSplitter.IsHidden(1)) return;
  // Example: cy 800 with a 320 trade row gives a 430-pixel market row; a non-positive result
  // leaves the layout unchanged.
  const int market = cy - m_nTradeHeight - kFrameBarsHeight;
  if (market <= 0) return;
  m_wndSplitter.SetRowInfo(0, market, kMarketPaneMin);
  m_wndSplitter.SetRowInfo(1, m_nTradeHeight, m_nTradeMin);
  m_wndSplitter.RecalcLayout();
}

void CMainFrame::RecalcLayout() { m_wndSplitter.RecalcLayout(); }

void CMainFrame::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  // F1 to F11 have codes 0x70 to 0x7A, inside '0'..'z', so they are listed on purpose. Other keys
  // inside that range are not routed here and reach OnChar instead.
  if ((vk >= VK_F1 && vk <= VK_F12) || vk < '0' || vk > 'z') Router()->OnKey(int(vk));
}

void CMainFrame::OnChar(UINT ch, UINT repeat, UINT flags) {
  CFrameWnd::OnChar(ch, repeat, flags);
  // Only ASCII letters and digits open the input box plugin, and only when that plugin is set.
  if (ch < 0x80 && std::isalnum(int(ch)) && ShellPlugins().inputBox)
    ShellPlugins().inputBox(this, ch);
}

void CMainFrame::OnHotKey(UINT id, UINT modifiers, UINT vk) {
  if (id != UINT(kHotKeyTray) && id != UINT(kHotKeyTrayAlt)) return;
  // m_nTray 1 means the window is shown, so the hot key hides it; otherwise it restores it.
  if (m_nTray == 1) HideToTray();
  else RestoreFromTray();
}

LRESULT CMainFrame::OnSwitchView(WPARAM page) {
  const int count = m_wndSplitter.GetViewCount(0);
  // When several views show the requested page, the last one in row 0 wins because the loop does
  // not stop.
  int target = -1;  // the next one
  if (page != 0) {
    for (int i = 0; i < count; ++i) {
      auto* view = dynamic_cast<CRoutedView*>(m_wndSplitter.GetView(0, i));
      if (view && view->GetViewPage() == int(page)) target = i;
    }
    if (target < 0) return 1;  // no view shows that page
  }
  // A target of -1 switches to the next view in row 0.
  m_wndSplitter.SwitchView(0, target);
  m_wndSplitter.SetActivePane(0);
  CRoutedView* shown = MarketPaneView();
  Router()->SetActiveView(shown);
  SetActiveView(shown);
  // The drawing bar is updated at once rather than waiting for the idle pass.
  FollowDrawToolBar();
  return 1;
}

LRESULT CMainFrame::OnTradeHide(WPARAM arg) {
  // The argument is only stored, and nothing in this file reads it.
  m_nTradeHideArg = int(arg);
  // Only a quotes-and-trade login drops to quotes only; the trade row is hidden when it is still
  // shown.
  if (Store()->GetLoginMode() == kLoginModeQuotesTrade) {
    Store()->SetLoginMode(kLoginModeQuotes);
    if (!m_wndSplitter.IsHidden(1)) m_wndSplitter.TogglePane(1);
  }
  return 0;
}

// ---- Tray ----

LRESULT CMainFrame::OnTrayNotify(WPARAM id, LPARAM mouse) {
  // Notifications for any other icon id return -1 and are otherwise ignored.
  if (id != kTrayIconId) return -1;
  if (mouse == WM_LBUTTONDBLCLK || mouse == WM_RBUTTONDBLCLK) RestoreFromTray();
  return 1;
}

void CMainFrame::HideToTray() {
  // The structure is zeroed so that no fields from an earlier hide are carried over.
  m_tray = NOTIFYICONDATA();
  m_tray.hWnd = GetSafeHwnd();
  m_tray.uID = kTrayIconId;
  m_tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_tray.uCallbackMessage = WM_TRAY_NOTIFY;
  m_tray.hIcon = LoadIconFromImage(kTrayIcon);
  // The tip is copied with truncation to fit szTip.
  platform::GbkCopyCut(m_tray.szTip, sizeof m_tray.szTip, GBK("欧斯卡维"));
  Shell_NotifyIcon(NIM_ADD, &m_tray);
  ShowWindow(SW_HIDE);
  m_nTray = 0;
}

void CMainFrame::RestoreFromTray() {
  // The icon is removed only when it was added, that is while m_nTray is 0.
  if (m_nTray == 0) Shell_NotifyIcon(NIM_DELETE, &m_tray);
  ShowWindow(SW_SHOWMAXIMIZED);
  raise();
  activateWindow();
  m_nTray = 1;
}

// ---- Commands ----

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Ids in the frame's range all go to OnCommandRange and never reach the base class.
  if (id >= cmd::kFirstFrameCommand && id <= cmd::kLastFrameCommand) {
    OnCommandRange(id);
    return TRUE;
  }
  if (id == cmd::kAppAbout) {
    if (CZEBApp* app = CZEBApp::Current()) app->OnAppAbout();
    return TRUE;
  }
  if (id == cmd::kAppExit) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  // The arrow of a split drop-down button: the frame shows its own list.
  if (id == DropDownCommand(ID_TOOL_MARKETS) || id == DropDownCommand(ID_TOOL_BLOCKS)) {
    if (id == DropDownCommand(ID_TOOL_MARKETS)) DropDownMarkets();
    else DropDownBlocks();
    return TRUE;
  }
  return CFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::OnCommandRange(UINT id) {
  switch (id) {
    case cmd::kUpdateNow: LaunchUpdater(0); break;
    case cmd::kConnect:
      // Connecting is passed a null pointer and 0 for its two arguments.
      if (m_pLink) m_pLink->SetOnLine(nullptr, 0);
      break;
    case cmd::kDisconnect:
      if (m_pLink) m_pLink->SetOffLine();
      break;
    case cmd::kToolbar:
      Store()->SetToolbarShown(!Store()->IsToolbarShown());
      ShowMainToolBar();
      break;
    case ID_TOOL_MARKETS: DropDownMarkets(); break;
    case ID_TOOL_BLOCKS: DropDownBlocks(); break;
    // These ids are taken and do nothing, so they never reach the router.
    case cmd::kStatusBar:
    case 0x7901:
    case 0x7902: break;
    // Back is sent as an Escape key-down; VK_ESCAPE is below '0', so OnKeyDown passes it on to the
    // router.
    case cmd::kBack: SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); break;
    case cmd::kFullScreen: ToggleFullScreen(); break;
    case cmd::kFeedback: {
      // The subject is added after the mail address, and the shell opens the mailto link with the
      // default mail handler.
      const std::string mail = std::string(kFeedbackAddress) + GBK("欧斯卡维意见反馈");
      ShellExecute(GetSafeHwnd(), "open", mail.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      break;
    }
    // Any other id in the frame's range goes to the router.
    default: Router()->ExecuteCommand(int(id)); break;
  }
}

BOOL CMainFrame::OnUpdateCmdUI(CCmdUI* cmdUI) {
  const UINT id = cmdUI->m_nID;
  if (id < cmd::kFirstFrameCommand || id > cmd::kLastFrameCommand)
    return CFrameWnd::OnUpdateCmdUI(cmdUI);
  return OnUpdateCommandRange(cmdUI);
}

BOOL CMainFrame::OnUpdateCommandRange(CCmdUI* cmdUI) {
  switch (cmdUI->m_nID) {
    // Connecting is offered only while the link is off line, disconnecting
    // only while it is on line.
    case cmd::kConnect: cmdUI->Enable(m_pLink && !m_pLink->IsOnline()); return TRUE;
    case cmd::kDisconnect: cmdUI->Enable(m_pLink && m_pLink->IsOnline()); return TRUE;
    case cmd::kToolbar: cmdUI->SetCheck(Store()->IsToolbarShown() ? 1 : 0); return TRUE;
    // The status bar command is claimed without any change to its state.
    case cmd::kStatusBar: return TRUE;
    case cmd::kDrawTools:  // a button that turns the bar on and off shows which
      cmdUI->SetCheck(IsDrawToolBarOn() ? 1 : 0);
      return TRUE;
    // Ids the router does not claim return FALSE.
    default: return Router()->UpdateCommandUI(cmdUI) ? TRUE : FALSE;
  }
}

void CMainFrame::ToggleFullScreen() {
  if (!m_bFullScreen) {
    if (!m_pFullBar) {
      // The full-screen bar is created once and kept for later toggles. If it fails, full screen
      // still starts without it.
      auto bar = std::make_unique<CToolBarXP>(TRUE);
      if (bar->CreateEx(this, 0, kFloatingBarStyle, AFX_IDW_TOOLBAR) &&
          bar->LoadToolBar(ShellToolBars(), IDR_FULLSCREEN)) {
        bar->SetBarStyle(bar->GetBarStyle() | kFloatingBarExtra);
        bar->ModifyStyle(TBSTYLE_FLAT, 0);
        bar->EnableDocking(0);
        bar->Float(POINT{0, 0});
        m_pFullBar = std::move(bar);
      }
    }
    // The maximised state is kept so that leaving full screen restores it.
    m_bWasMaximized = IsZoomed();
    // This is set before ShowMainToolBar so the main bar hides.
    m_bFullScreen = true;
    // The window's own bars give the whole screen to the panes; the
    // floating bar is the way back.
    menuBar()->hide();
    ShowMainToolBar();
    showFullScreen();
    if (m_pFullBar) m_pFullBar->ShowWindow(SW_SHOW);
  } else {
    if (m_pFullBar) m_pFullBar->ShowWindow(SW_HIDE);
    m_bFullScreen = false;
    menuBar()->show();
    ShowMainToolBar();
    if (m_bWasMaximized) showMaximized();
    else showNormal();
  }
}

// The traffic does the work, and its result is passed back.
int CMainFrame::LaunchUpdater(int flag) { return m_traffic.LaunchUpdater(flag); }

int CMainFrame::ShowNotice(int mode, const std::string& text) {
  if (ShellPlugins().noticeDialog) return ShellPlugins().noticeDialog(mode, text);
  return ShowNoticeDialog(mode, text);
}

HWND CMainFrame::GetTradeWnd() const {
  // The trade host is the first view of row 1; with none there, the result is null.
  const auto* host = dynamic_cast<const ITradeHost*>(m_wndSplitter.GetView(1, 0));
  return host ? host->GetTradeWnd() : nullptr;
}

// ---- What the traffic and the router ask of the frame ----

void CMainFrame::RebuildKeyboardIndex() {
  CInputKey* index = CInputKey::GetInstance();
  // The index is cleared and refilled, so a rebuild never doubles its items.
  index->Clear();
  SKeyInputSources sources;
  sources.programDir = Store()->GetAppDir();
  // User block names are read when the index asks for them, not at the time of this call.
  sources.blockNames = [] { return CBlockManager::GetInstance()->GetUserBlockNames(); };
  index->SetSources(std::move(sources));
  index->Load();
  // Every market's stock list is added after the loaded keys.
  for (const CMarketInfo& market : Store()->GetMarkets())
    index->AddItems(market.market, market.stocks.data(), int(market.stocks.size()));
}

bool CMainFrame::AskData(const void* body, int length) {
  // With no link this returns false without sending; otherwise it returns true only when the link
  // answers 1.
  return m_pLink && m_pLink->AskData(const_cast<void*>(body), DWORD(length)) == 1;
}

void CMainFrame::SelectCode(SCodeInfo code) { Router()->SelectCode(code); }
void CMainFrame::RunTypedCommand(const char* text) { Router()->RunTypedCommand(text); }
void CMainFrame::OpenBlock(const char* name) { Router()->OpenBlock(name); }
void CMainFrame::ShowIndicator(const char* formulaName) { Router()->ShowIndicator(formulaName); }

CRoutedView* CMainFrame::MarketPaneView() {
  // This is the view row 0 shows at present, or null when it is not a routed view.
  return dynamic_cast<CRoutedView*>(m_wndSplitter.GetPane(0, 0));
}

std::vector<IRoutedView*> CMainFrame::MarketPaneViews() {
  std::vector<IRoutedView*> views;
  for (int i = 0; i < m_wndSplitter.GetViewCount(0); ++i)
    if (auto* view = dynamic_cast<CRoutedView*>(m_wndSplitter.GetView(0, i))) views.push_back(view);
  return views;
}

CRoutedView* CMainFrame::ReportView() {
  for (int i = 0; i < m_wndSplitter.GetViewCount(0); ++i) {
    auto* view = dynamic_cast<CRoutedView*>(m_wndSplitter.GetView(0, i));
    // The first routed view on the report page is returned.
    if (view && view->GetViewPage() == kPageReport) return view;
  }
  return nullptr;
}

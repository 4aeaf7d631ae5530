/*
 * Builds the trading window as a child dialog from a fixed item table and hands nearly all
 * behaviour to CMainDlgCore. Commands, key presses, the custom trade messages and timers go to the
 * core, which calls back through the private IMainDlgView methods to show a panel, set the
 * caption, select a tree item, run timers and show or hide the lock dialog. OnInitDialog has to
 * give the session this window's handle before the core starts, because panels ask the server as
 * they open. At most one panel and one lock dialog exist at a time; both are held in unique_ptrs
 * and go before the dialog does.
 */
#include "trade/ui/windows/main_dlg.h"

#include <QWidget>
#include <algorithm>

#include "platform/gbk.h"
#include "trade/core/trade_session.h"
#include "trade/ui/rules/trade_ui_messages.h"
#include "trade/ui/windows/locked_dlg.h"
#include "trade/ui/windows/panel_factory.h"

namespace {

using M = CMainDlg;

// These positions apply only at creation. Layout moves every item but the print button on each
// resize, so the print button keeps this place, hidden.
const platform::DialogItem kMainItems[] = {
    {platform::kButton, M::kBuyId, GBK("买入"), 0, 0, 80, 20},
    {platform::kButton, M::kSellId, GBK("卖出"), 80, 0, 80, 20},
    {platform::kButton, M::kCancelId, GBK("撤单"), 160, 0, 80, 20},
    {platform::kButton, M::kFundsId, GBK("资金"), 240, 0, 80, 20},
    {platform::kButton, M::kOrdersId, GBK("今日委托"), 320, 0, 80, 20},
    {platform::kButton, M::kLockId, GBK("锁定"), 640, 0, 80, 20},
    {platform::kButton, M::kLeaveId, GBK("安全退出"), 720, 0, 80, 20},
    {platform::kButton, M::kPrintId, GBK("打印"), 560, 0, 80, 20},
    {platform::kStatic, M::kWelcomeId, "", 260, 3, 300, 20, SS_CENTERIMAGE},
    {platform::kTreeCtrl, M::kTreeId, nullptr, 0, 20, 200, 580,
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
    {platform::kStatic, M::kCaptionId, "Static", 200, 20, 600, 20},
};

// The button windows, in the order of CMainDlg::buttons_.
constexpr int kButtonIds[] = {M::kLockId, M::kLeaveId,  M::kPrintId, M::kBuyId,
                              M::kSellId, M::kCancelId, M::kFundsId, M::kOrdersId};

// The function tree's images: 16 x 16, teal (0, 128, 128) is transparent.
constexpr char kTreeImages[] = ":/trade/function_tree.png";
constexpr COLORREF kTreeImageMask = RGB(0, 128, 128);

// Fills in the system clock when the caller gave none, so the core always gets a clock to hold a
// reference to.
STradeWindowEnv WithClock(STradeWindowEnv env) {
  if (!env.clock) env.clock = &SystemTradeClock();
  return env;
}

}  // namespace

// env_ is declared before core_ and so is built first; core_ therefore receives the host, session
// and clock of the completed env_, including a filled-in clock.
CMainDlg::CMainDlg(const STradeWindowEnv& env)
    : CDialog(TradeChildTemplate(800, 600, kMainItems, WS_CHILD | WS_CLIPCHILDREN)),
      env_(WithClock(env)),
      core_(*this, *env_.host, *env_.session, *env_.clock) {}

CMainDlg::~CMainDlg() {
  // The panel and the lock dialog go before the window they live in.
  panel_.reset();
  lock_.reset();
}

BOOL CMainDlg::CreateIn(HWND hostPane) { return Create(CWnd::FromHandle(hostPane)); }

// Walks the core's tree entries in step with items_, which BuildTree fills in the same order.
// Bounding by both sizes yields null before the tree is built, when items_ is still empty.
HTREEITEM CMainDlg::FunctionItem(int functionIndex) const {
  const std::vector<STreeEntry>& tree = core_.Tree();
  for (size_t i = 0; i < tree.size() && i < items_.size(); ++i)
    if (tree[i].functionIndex == functionIndex) return items_[i];
  return nullptr;
}

BOOL CMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The store announces replies to this window. It has its handle only
  // now, and its panels ask the server as they open: registered before
  // them, no reply comes back to a store that knows no window (and drops it).
  env_.session->SetMainWnd(GetSafeHwnd());
  // buttons_[i] takes over control kButtonIds[i]; both hold eight entries, so the two lists must
  // stay in the same order.
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].SubclassDlgItem(kButtonIds[i], this);
  tree_.SubclassDlgItem(kTreeId, this);
  GetDlgItem(kPrintId)->ShowWindow(SW_HIDE);
  // The tree is built before core_.OnInitDialog, so items_ is already filled for any
  // SelectTreeItem call the core makes while starting.
  BuildTree();
  SetDlgItemText(kWelcomeId, core_.WelcomeText().c_str());
  core_.OnInitDialog();
  // Layout comes after the welcome text is set, because WelcomeRect measures that text.
  Layout();
  return TRUE;
}

void CMainDlg::BuildTree() {
  tree_.SetBkColor(CTreeCtrlEx::kMarkedBand);
  if (images_.Create(kTreeImages, 16, 0, kTreeImageMask))
    tree_.SetImageList(&images_, TVSIL_NORMAL);
  const std::vector<STreeEntry>& entries = core_.Tree();
  items_.clear();
  for (const STreeEntry& e : entries) {
    // A parent index must name an earlier entry, since items_ holds only the items inserted so
    // far; a negative parent puts the item at the root.
    const HTREEITEM parent = e.parent >= 0 ? items_[static_cast<size_t>(e.parent)] : TVI_ROOT;
    const HTREEITEM item = tree_.InsertItem(e.text.c_str(), e.image, e.image, parent, TVI_LAST);
    tree_.SetItemColor(item, RGB(0, 0, 0));
    items_.push_back(item);
  }
  // Groups are expanded only after every item is inserted, so each group already has its children.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].isGroup) tree_.Expand(items_[i], TVE_EXPAND);
}

void CMainDlg::SelectTreeItem(int functionIndex) {
  if (HTREEITEM item = FunctionItem(functionIndex)) tree_.SelectItem(item);
}

BOOL CMainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kTreeId && code == TVN_SELCHANGED) {
    // Only the user's clicks choose a function; selections made by the
    // keyboard or by the program show nothing.
    if (tree_.GetSelChangeAction() == TVC_BYMOUSE)
      if (HTREEITEM item = tree_.GetSelectedItem()) core_.OnTreeClick(tree_.GetItemText(item));
    return TRUE;
  }
  // Anything that is neither a tree selection nor a button click is left to the base class.
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kLockId: core_.Lock(); return TRUE;
    case kLeaveId: core_.OnLeave(); return TRUE;
    case kPrintId: core_.OnPrint(); return TRUE;
    case kBuyId:
    case kSellId:
    case kCancelId:
    case kFundsId:
    // The five quick buttons share one core handler, which is told the clicked id.
    case kOrdersId: core_.OnQuickButton(id); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CMainDlg::PreTranslateMessage(MSG* msg) {
  // Each key press or typed character is reported to the core before the normal translation; the
  // base result is still returned, so no key is swallowed here.
  if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) core_.OnKeyInput();
  return CDialog::PreTranslateMessage(msg);
}

LRESULT CMainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TRADE_REPLY: return core_.OnReply(wParam);
    case WM_TRADE_QUOTE: return core_.OnQuote(wParam, lParam);
    case WM_TRADE_SUBSCRIBE: return core_.OnSubscribe();
    // This message carries a TradePriceMap pointer in wParam; each handler's return value becomes
    // the message's result.
    case WM_TRADE_PRICES: return core_.OnPrices(reinterpret_cast<const TradePriceMap*>(wParam));
    case WM_REFRESH_TIMER: return core_.OnRefreshTimer(wParam);
    case WM_TRADE_UNLOCK: return core_.OnUnlock();
    case WM_TRADE_KEY: return core_.OnKey(wParam, lParam);
    case WM_TRADE_SELECT_FUNC: return core_.OnSelectFunction(lParam);
    default: return CDialog::WindowProc(message, wParam, lParam);
  }
}

void CMainDlg::OnTimer(UINT_PTR id) { core_.OnTimer(static_cast<UINT>(id)); }

void CMainDlg::StartTimer(UINT id, UINT ms) { SetTimer(id, ms); }

void CMainDlg::StopTimer(UINT id) { KillTimer(id); }

void CMainDlg::DestroyPanel() {
  // With no panel this does nothing; otherwise the panel is hidden, destroyed and freed, in that
  // order.
  if (!panel_) return;
  panel_->ShowWindow(SW_HIDE);
  panel_->DestroyWindow();
  panel_.reset();
}

HWND CMainDlg::ShowPanel(int functionIndex) {
  // Redraw is held while the old panel is destroyed and the new one is created and placed, so the
  // swap shows in one repaint. The old panel goes even when no new one can be made, and null is
  // then returned to the core.
  LockWindowUpdate();
  DestroyPanel();
  std::unique_ptr<CTradePanel> panel = CreateTradePanel(functionIndex, env_);
  if (panel && panel->Create(this)) {
    CRect client;
    GetClientRect(&client);
    panel->MoveWindow(kTreeWidth, kPanelTop, client.Width() - kTreeWidth,
                      client.Height() - kPanelTop);
    if (panel->OnPanelCreated()) {
      // A panel chosen while locked waits behind the lock dialog.
      if (!core_.IsLocked()) panel->ShowWindow(SW_SHOW);
      panel_ = std::move(panel);
    } else {
      // A refused panel's window is destroyed here, and its object is freed when the local pointer
      // leaves scope.
      panel->DestroyWindow();
    }
  }
  UnlockWindowUpdate();
  return panel_ ? panel_->GetSafeHwnd() : nullptr;
}

void CMainDlg::SetCaption(const std::string& caption) {
  SetDlgItemText(kCaptionId, caption.c_str());
}

void CMainDlg::ShowControls(bool show) {
  // The print button is left out, so it stays hidden after an unlock.
  for (const int id : {kCaptionId, kWelcomeId, kTreeId, kLockId, kLeaveId, kBuyId, kSellId,
                       kCancelId, kFundsId, kOrdersId})
    if (CWnd* c = GetDlgItem(id)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (panel_) panel_->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMainDlg::ShowLocked(bool locked) {
  if (locked) {
    ShowControls(false);
    // The lock dialog is created only once. Layout then runs while lock_ is set, so the dialog is
    // given the whole client area before its password field takes the focus.
    if (!lock_) {
      auto lock = std::make_unique<CLockedDlg>(*env_.session);
      if (lock->Create(this)) lock_ = std::move(lock);
    }
    Layout();
    if (lock_) {
      lock_->ShowWindow(SW_SHOW);
      lock_->GotoDlgCtrl(lock_->GetDlgItem(CLockedDlg::kPasswordId));
    }
  } else {
    if (lock_) {
      lock_->ShowWindow(SW_HIDE);
      lock_->DestroyWindow();
      lock_.reset();
    }
    // lock_ is already reset here, so the following Layout places the normal controls again.
    ShowControls(true);
    Layout();
  }
  Invalidate();
}

void CMainDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout();
}

void CMainDlg::Layout() {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  // While the lock dialog exists it covers the whole client area, and nothing else is moved.
  if (lock_ && lock_->IsCreated()) {
    lock_->MoveWindow(0, 0, w, h);
    return;
  }
  auto place = [this](int id, int x, int y, int cx, int cy) {
    if (CWnd* c = GetDlgItem(id)) c->MoveWindow(x, y, cx, cy);
  };
  place(kBuyId, 0, 0, 80, kTopBand);
  place(kSellId, 80, 0, 80, kTopBand);
  place(kCancelId, 160, 0, 80, kTopBand);
  place(kFundsId, 240, 0, 80, kTopBand);
  place(kOrdersId, 320, 0, 80, kTopBand);
  // The lock and leave buttons are pinned to the right edge. At w = 800 they sit at 640 and 720,
  // as in the template.
  place(kLockId, w - 160, 0, 80, kTopBand);
  place(kLeaveId, w - 80, 0, 80, kTopBand);
  const RECT welcome = WelcomeRect(w);
  place(kWelcomeId, welcome.left, welcome.top, welcome.right - welcome.left, kTopBand);
  place(kTreeId, 0, kTopBand, kTreeWidth, h - kTopBand);
  place(kCaptionId, kTreeWidth, kTopBand, w - kTreeWidth, kTopBand);
  if (panel_ && panel_->IsCreated())
    panel_->MoveWindow(kTreeWidth, kPanelTop, w - kTreeWidth, h - kPanelTop);
}

RECT CMainDlg::WelcomeRect(int w) const {
  // The line is read whole: as wide as its text (user names differ in
  // length), at least the designed width, from where the design starts it
  // up to the 锁定 button (the print button between is never shown); a
  // longer line starts further left, never over the quick buttons.
  int needed = kWelcomeWidth;
  if (const CWnd* label = GetDlgItem(kWelcomeId)) {
    // The text is measured in a memory DC with the label's own font, so the width matches what is
    // drawn; the old font is put back before the DC goes.
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* font = label->GetFont();
    CFont* old = font ? measure.SelectObject(font) : nullptr;
    needed = std::max(needed,
                      int(measure.GetTextExtent(label->GetWindowTextString()).cx) + kWelcomeSlack);
    if (old) measure.SelectObject(old);
  }
  const int lockLeft = w - 160, buttonsRight = 400;
  // At w = 800 and needed = 300: lockLeft = 640, left = max(400, min(260, 340)) = 400, and right =
  // min(640, 700) = 640. At w = 1200 and needed = 500: left = max(400, min(660, 540)) = 540 and
  // right = 1040, so a longer line starts further left.
  const int left = std::max(buttonsRight, std::min(w - 540, lockLeft - needed));
  return RECT{left, 3, std::max(left, std::min(lockLeft, left + needed)), 3 + kTopBand};
}

void CMainDlg::OnDestroy() {
  // The dialog's end ends the connection; the panel and the lock dialog
  // end with it (their objects go with this one).
  if (env_.unlink) env_.unlink();
  if (panel_) {
    panel_->ShowWindow(SW_HIDE);
    panel_->DestroyWindow();
  }
  // Only the windows are destroyed here; the objects stay in their unique_ptrs until the
  // destructor resets them.
  if (lock_) lock_->DestroyWindow();
  CDialog::OnDestroy();
}

// The tool bar base: buttons on a QToolBar window; see toolbar_base.h.
//
// The bar's own QToolBar layout holds one empty, mouse-transparent widget
// the size of the buttons, so Qt docks, floats and sizes the bar as usual
// while the bar paints the buttons itself and takes their mouse input.
// Button rectangles are kept in the bar's client coordinates and laid out
// again whenever that widget has moved or the bar has turned.
#include "zeb/controls/toolbar_base.h"

#include <QLayout>
#include <QMainWindow>
#include <QToolBar>
#include <algorithm>

#include "zeb/controls/toolbar_resources.h"
#include "platform/desktop.h"
#include "platform/gbk.h"
#include "platform/idle_work.h"
#include "platform/input.h"
#include "sharecode/buffer_dc.h"

using namespace zebui;

namespace {

bool IsSplit(const ToolButton& b, DWORD exStyle) {
  // A button gets a split drop arrow only when the bar has TBSTYLE_EX_DRAWDDARROWS and the button
  // itself has TBSTYLE_DROPDOWN.
  return (exStyle & TBSTYLE_EX_DRAWDDARROWS) && (b.style & TBSTYLE_DROPDOWN) && !b.IsSeparator();
}

}  // namespace

// ---- Update-UI ------------------------------------------------------------------

CToolCmdUI::CToolCmdUI(CToolBarBase* bar, int index) : bar_(bar) {
  // The base command-UI fields are filled so the owner's OnUpdateCmdUI can match the button's
  // command id. Enable and SetCheck then write back through bar_.
  m_nIndex = (UINT)index;
  m_nID = bar->GetItemID(index);
  m_pOther = bar;
}

void CToolCmdUI::Enable(BOOL on) {
  const UINT state = bar_->GetButtonState((int)m_nIndex);
  // Disabling also clears TBSTATE_PRESSED, so a disabled button never stays drawn down.
  bar_->SetButtonState((int)m_nIndex, on ? (state | TBSTATE_ENABLED)
                                         : (state & ~(TBSTATE_ENABLED | TBSTATE_PRESSED)));
}

void CToolCmdUI::SetCheck(int check) {
  // Checked and indeterminate are cleared first so they exclude each other: 1 sets checked, 2 sets
  // indeterminate, and any other value leaves both off.
  UINT state = bar_->GetButtonState((int)m_nIndex) & ~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE);
  if (check == 1) state |= TBSTATE_CHECKED;
  if (check == 2) state |= TBSTATE_INDETERMINATE;
  bar_->SetButtonState((int)m_nIndex, state);
}

// ---- Creation -----------------------------------------------------------------

CToolBarBase::CToolBarBase() {
  // The bar stays fixed until EnableDocking allows areas. area_ starts at 0×0 and lets mouse
  // events through to the bar; RecalcLayout later sizes it to the buttons.
  setMovable(false);
  setFloatable(false);
  area_ = new QWidget(this);
  area_->setAttribute(Qt::WA_TransparentForMouseEvents);
  area_->setFixedSize(0, 0);
  addWidget(area_);
  // Turned across a side dock (or back): the buttons move under the mouse.
  QObject::connect(this, &QToolBar::orientationChanged, this, [this] {
    SetHotItem(-1);
    RecalcLayout();
  });
}

CToolBarBase::~CToolBarBase() { platform::RemoveIdleHandler(idleHandler_); }

BOOL CToolBarBase::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, id);
}

BOOL CToolBarBase::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
  // The CBRS_ bits are kept as the bar style, and only the remaining bits, together with
  // ctrlStyle, go to the window.
  barStyle_ = style & CBRS_ALL;
  return CWnd::Create(parent, CRect(0, 0, 0, 0), id, (style & ~CBRS_ALL) | ctrlStyle);
}

int CToolBarBase::OnCreate(LPCREATESTRUCT cs) {
  // The buttons follow their commands after whatever the program handled.
  if (idleHandler_ == 0)
    idleHandler_ = platform::AddIdleHandler([this] {
      if (IsWindowVisible()) UpdateButtons();
    });
  return CWndImpl<QToolBar>::OnCreate(cs);
}

void CToolBarBase::OnDestroy() {
  platform::RemoveIdleHandler(idleHandler_);
  idleHandler_ = 0;
  CWndImpl<QToolBar>::OnDestroy();
}

void CToolBarBase::SetBarStyle(DWORD style) {
  barStyle_ = style & CBRS_ALL;
  SetHotItem(hot_);
}

void CToolBarBase::EnableDocking(DWORD align) {
  // Each CBRS_ALIGN_ bit maps to one Qt dock area, so CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM allows
  // top and bottom. With no bits set, the bar can neither be moved nor floated.
  Qt::ToolBarAreas areas;
  if (align & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
  if (align & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
  if (align & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
  if (align & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
  setAllowedAreas(areas ? areas : Qt::NoToolBarArea);
  setMovable(areas != Qt::ToolBarAreas());
  setFloatable(areas != Qt::ToolBarAreas());
}

void CToolBarBase::Float(POINT screenPoint, bool closeBox) {
  // The bar is re-parented to the top-level window as a tool window, with a title and close box or
  // frameless. Qt hides a widget when its parent changes, so it is shown again if it was visible.
  // The layout is invalidated and activated before adjustSize so the new size fits the relaid
  // buttons.
  QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  const bool shown = !isHidden();
  setParent(over, closeBox ? Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint
                           : Qt::Tool | Qt::FramelessWindowHint);
  setOrientation(Qt::Horizontal);
  move(screenPoint.x, screenPoint.y);
  RecalcLayout();
  layout()->invalidate();
  layout()->activate();
  adjustSize();
  if (shown) show();
}

// ---- Buttons -------------------------------------------------------------------

BOOL CToolBarBase::LoadToolBar(std::span<const ToolBarResource> module, UINT id) {
  // The resource is looked up by id and rejected when its image size isn't positive. When it has
  // no bitmap, the current images are kept. Items with id 0 become separators; the others take
  // their own image index, or the running count of non-separators when it is negative, so ids {10,
  // 0, 11} with no images get images 0 and 1. Buttons are image size + 7 each way, so 16×15 images
  // give 23×22 buttons.
  const auto res = std::find_if(module.begin(), module.end(),
                                [id](const ToolBarResource& r) { return r.id == id; });
  if (res == module.end() || res->imageWidth <= 0 || res->imageHeight <= 0) return FALSE;
  if (res->bitmap) {
    if (!images_.Create(LoadToolBarImage(res->bitmap), res->imageWidth, res->imageHeight))
      return FALSE;
  }
  std::vector<ToolButton> buttons;
  int next = 0;
  for (const ToolBarItem& item : res->items) {
    ToolButton b;
    b.id = item.id;
    if (item.id == 0) {
      b.style = TBSTYLE_SEP;
      b.image = 0;
    } else {
      b.image = item.image >= 0 ? item.image : next;
      ++next;
    }
    b.text = item.text ? item.text : "";
    buttons.push_back(std::move(b));
  }
  buttons_ = std::move(buttons);
  SetSizes(SIZE{res->imageWidth + 7, res->imageHeight + 7},
           SIZE{res->imageWidth, res->imageHeight});
  ButtonsChanged();
  return TRUE;
}

BOOL CToolBarBase::SetButtons(const UINT* ids, int count) {
  // A count of 0 empties the bar, and a null list with a positive count is refused. Images are
  // numbered as in LoadToolBar, skipping separators.
  if (count < 0 || (count > 0 && !ids)) return FALSE;
  buttons_.clear();
  int next = 0;
  for (int i = 0; i < count; ++i) {
    ToolButton b;
    b.id = ids[i];
    if (ids[i] == 0) {
      b.style = TBSTYLE_SEP;
      b.image = 0;
    } else {
      b.image = next++;
    }
    buttons_.push_back(std::move(b));
  }
  ButtonsChanged();
  return TRUE;
}

int CToolBarBase::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].id == id) return (int)i;
  }
  return -1;
}

UINT CToolBarBase::GetItemID(int index) const {
  const ToolButton* b = GetButton(index);
  return b ? b->id : 0;
}

void CToolBarBase::GetItemRect(int index, RECT* rect) const {
  if (!rect) return;
  // The layout is refreshed first because button rectangles go stale when area_ moves or the bar
  // turns. The const_cast is needed because EnsureLayout updates the layout cache.
  const_cast<CToolBarBase*>(this)->EnsureLayout();
  const ToolButton* b = GetButton(index);
  *rect = b ? b->rect : RECT{};
}

const ToolButton* CToolBarBase::GetButton(int index) const {
  return index >= 0 && index < (int)buttons_.size() ? &buttons_[(size_t)index] : nullptr;
}

UINT CToolBarBase::GetButtonStyle(int index) const {
  const ToolButton* b = GetButton(index);
  return b ? b->style : 0;
}

void CToolBarBase::SetButtonStyle(int index, UINT style) {
  // The style is stored as a BYTE, so the comparison is made after truncation. A changed style
  // relays the bar because a drop-down style can change a button's width.
  if (!GetButton(index) || buttons_[(size_t)index].style == (BYTE)style) return;
  buttons_[(size_t)index].style = (BYTE)style;
  ButtonsChanged();
}

UINT CToolBarBase::GetButtonState(int index) const {
  const ToolButton* b = GetButton(index);
  return b ? b->state : 0;
}

void CToolBarBase::SetButtonState(int index, UINT state) {
  if (!GetButton(index)) return;
  ToolButton& b = buttons_[(size_t)index];
  const BYTE old = b.state;
  if (old == (BYTE)state) return;
  b.state = (BYTE)state;
  // Only the hidden and wrap bits change the layout. Any other change, such as checked, just
  // repaints that one button.
  if ((old ^ b.state) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) {
    ButtonsChanged();
  } else {
    InvalidateRect(&b.rect, FALSE);
  }
}

void CToolBarBase::SetButtonInfo(int index, UINT id, UINT style, int image) {
  if (!GetButton(index)) return;
  ToolButton& b = buttons_[(size_t)index];
  b.id = id;
  b.style = (BYTE)style;
  b.image = image;
  ButtonsChanged();
}

void CToolBarBase::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  const ToolButton* b = GetButton(index);
  id = b ? b->id : 0;
  style = b ? b->style : 0;
  image = b ? b->image : 0;
}

void CToolBarBase::SetButtonText(int index, const char* text) {
  // The text is not repainted here. In this file it only feeds the tool tip, which is read on the
  // next SetHotItem.
  if (GetButton(index)) buttons_[(size_t)index].text = text ? text : "";
}

void CToolBarBase::SetSizes(SIZE button, SIZE image) {
  buttonSize_ = button;
  imageSize_ = image;
  ButtonsChanged();
}

void CToolBarBase::SetBorders(int left, int top, int right, int bottom) {
  borders_ = RECT{left, top, right, bottom};
  ButtonsChanged();
}

DWORD CToolBarBase::SetExtendedStyle(DWORD exStyle) {
  const DWORD old = exStyle_;
  exStyle_ = exStyle;
  // The bar is relaid only on a real change, since TBSTYLE_EX_DRAWDDARROWS changes the widths of
  // drop-down buttons.
  if (old != exStyle) ButtonsChanged();
  return old;
}

bool CToolBarBase::IsVertical() const { return orientation() == Qt::Vertical; }

CWnd* CToolBarBase::GetOwner() const {
  // An explicit owner wins; otherwise the nearest CWnd ancestor is used. With neither,
  // UpdateButtons and the click command do nothing.
  if (owner_) return CWnd::FromWidget(owner_);
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* wnd = dynamic_cast<CWnd*>(w)) return wnd;
  }
  return nullptr;
}

void CToolBarBase::UpdateButtons() {
  CWnd* owner = GetOwner();
  if (!owner) return;
  for (int i = 0; i < (int)buttons_.size(); ++i) {
    // Each non-separator gets its own CToolCmdUI, so the owner's update handlers set that button's
    // state through Enable and SetCheck.
    if (buttons_[(size_t)i].IsSeparator()) continue;
    CToolCmdUI ui(this, i);
    owner->OnUpdateCmdUI(&ui);
  }
}

void CToolBarBase::ButtonsChanged() {
  // Hot and pressed indices are reset because, after a change to the buttons, an index may no
  // longer name the same button.
  hot_ = -1;
  pressed_ = -1;
  RecalcLayout();
  Invalidate(FALSE);
}

// ---- Layout --------------------------------------------------------------------

POINT CToolBarBase::ContentOrigin() const {
  // Buttons are laid out in bar client coordinates, starting from wherever Qt's layout placed
  // area_, such as after the grip strip, plus the borders.
  return POINT{area_->x() + borders_.left, area_->y() + borders_.top};
}

void CToolBarBase::RecalcLayout() {
  layoutDirty_ = true;
  EnsureLayout();
}

void CToolBarBase::EnsureLayout() {
  // The layout is redone only when marked dirty, when area_ has moved, or when the orientation has
  // changed. Otherwise stored rectangles are reused.
  const POINT origin = ContentOrigin();
  const bool vertical = IsVertical();
  if (!layoutDirty_ && origin.x == laidOutOrigin_.x && origin.y == laidOutOrigin_.y &&
      vertical == laidOutVertical_)
    return;
  layoutDirty_ = false;
  laidOutOrigin_ = origin;
  laidOutVertical_ = vertical;
  const SIZE covered = LayoutToolButtons(buttons_, origin, buttonSize_,
                                         (exStyle_ & TBSTYLE_EX_DRAWDDARROWS) != 0, vertical);
  // area_ is sized to the buttons' covered size plus the borders so that Qt reserves that space.
  // Example: covered 200×22 with 2-pixel borders gives 204×26.
  const QSize areaSize(covered.cx + borders_.left + borders_.right,
                       covered.cy + borders_.top + borders_.bottom);
  // isHidden is checked because the bar's layout may have hidden area_ when it didn't fit.
  if (area_->size() != areaSize || area_->minimumSize() != areaSize || area_->isHidden()) {
    area_->setFixedSize(areaSize);
    // Qt's bar layout hides what did not fit and then stops hearing the
    // hidden widget's size changes: tell it directly.
    layout()->invalidate();
  }
  PlaceHostedControls();
  Invalidate(FALSE);
}

void CToolBarBase::PlaceHostedControls() {
  const bool vertical = IsVertical();
  for (const ToolButton& b : buttons_) {
    if (!b.HostsControl()) continue;
    // Controls are found as the bar's child dialog items, by their buttons' command ids. They are
    // hidden while the bar is vertical.
    CWnd* control = GetDlgItem((int)b.id);
    if (!control || !control->GetWidget()) continue;
    if (vertical) {
      control->ShowWindow(SW_HIDE);
      continue;
    }
    CRect place(b.rect);
    place.DeflateRect(1, 1);
    QWidget* w = control->GetWidget();
    // When the width already matches, the control keeps its own height and only moves; otherwise
    // it takes the button rectangle inset by one pixel. Raising it keeps it above area_.
    if (w->width() == place.Width()) {
      control->MoveWindow(place.left, place.top, w->width(), w->height(), FALSE);
    } else {
      control->MoveWindow(&place, FALSE);
    }
    w->raise();
    control->ShowWindow(SW_SHOWNOACTIVATE);
  }
}

// ---- Input ---------------------------------------------------------------------

void CToolBarBase::SetHotItem(int index) {
  if (index != hot_) {
    if (const ToolButton* old = GetButton(hot_)) InvalidateRect(&old->rect, FALSE);
    if (const ToolButton* now = GetButton(index)) InvalidateRect(&now->rect, FALSE);
    hot_ = index;
  }
  // The tool tip is refreshed even when the hot item didn't change, which lets SetBarStyle apply a
  // CBRS_TOOLTIPS change at once.
  const bool tips = (barStyle_ & CBRS_TOOLTIPS) || (GetStyle() & TBSTYLE_TOOLTIPS);
  const ToolButton* b = GetButton(hot_);
  setToolTip(tips && b ? platform::GbkToQString(ToolTipOfCommandString(b->text)) : QString());
}

void CToolBarBase::OnMouseMove(UINT flags, CPoint point) {
  cursor_ = point;
  // A leave notice is requested once per entry so that OnMouseLeave can clear the hot item.
  if (!tracking_) {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    tracking_ = TrackMouseEvent(&track) != FALSE;
  }
  EnsureLayout();
  const int index = HitTestToolButton(buttons_, point);
  const ToolButton* b = GetButton(index);
  SetHotItem(b && !b->IsSeparator() && b->IsEnabled() ? index : -1);
  // The pressed button is repainted because whether it draws down depends on cursor_ being inside
  // it.
  if (const ToolButton* down = GetButton(pressed_)) InvalidateRect(&down->rect, FALSE);
  Default();  // the bar's own handle drag
}

void CToolBarBase::OnLButtonDown(UINT flags, CPoint point) {
  cursor_ = point;
  EnsureLayout();
  const int index = HitTestToolButton(buttons_, point);
  const ToolButton* b = GetButton(index);
  if (!b || b->IsSeparator() || !b->IsEnabled()) {
    Default();
    return;
  }
  // A press on the drop arrow goes to OnDropDown first. Unless it answers TBDDRET_TREATPRESSED and
  // the bar still exists, the press ends here.
  if (OnDropArrow(*b, point, (exStyle_ & TBSTYLE_EX_DRAWDDARROWS) != 0)) {
    const LRESULT answer = OnDropDown(index);
    if (answer != TBDDRET_TREATPRESSED || !IsCreated()) {
      Invalidate(FALSE);
      return;
    }
  }
  pressed_ = index;
  // Capture makes the release arrive even outside the bar, and OnLButtonUp only clicks when that
  // release lands on the same button.
  SetCapture();
  InvalidateRect(&buttons_[(size_t)index].rect, FALSE);
}

void CToolBarBase::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CToolBarBase::OnLButtonUp(UINT flags, CPoint point) {
  cursor_ = point;
  const int index = pressed_;
  if (!GetButton(index)) {
    Default();
    return;
  }
  pressed_ = -1;
  ReleaseCapture();
  ToolButton& b = buttons_[(size_t)index];
  InvalidateRect(&b.rect, FALSE);
  if (!PtInRect(b.rect, point) || !b.IsEnabled()) return;
  // Within a check group, the adjoining run of group buttons on both sides is unchecked and this
  // button is checked. A plain check button toggles instead.
  if ((b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    // The checked button of a run of group buttons.
    for (int i = index - 1;
         i >= 0 && (buttons_[(size_t)i].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; --i)
      SetButtonState(i, buttons_[(size_t)i].state & ~TBSTATE_CHECKED);
    for (size_t i = (size_t)index + 1;
         i < buttons_.size() && (buttons_[i].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; ++i)
      SetButtonState((int)i, buttons_[i].state & ~TBSTATE_CHECKED);
    SetButtonState(index, b.state | TBSTATE_CHECKED);
  } else if (b.style & TBSTYLE_CHECK) {
    SetButtonState(index, b.state ^ TBSTATE_CHECKED);
  }
  // The command is posted, not sent, so the owner handles it after this handler returns.
  if (CWnd* owner = GetOwner()) owner->PostMessage(WM_COMMAND, MAKEWPARAM(b.id, BN_CLICKED), 0);
}

void CToolBarBase::OnMouseLeave() {
  tracking_ = false;
  // (−1, −1) lies outside every button, so a pressed button draws raised while the mouse is away.
  cursor_ = POINT{-1, -1};
  SetHotItem(-1);
  if (const ToolButton* down = GetButton(pressed_)) InvalidateRect(&down->rect, FALSE);
}

int CToolBarBase::OnNcHitTest(CPoint screenPoint) {
  // Asked only while the bar floats as its own window: the space between
  // the buttons moves it, as a caption would.
  CPoint point = screenPoint;
  ScreenToClient(&point);
  const ToolButton* b = GetButton(HitTestToolButton(buttons_, point));
  // Buttons take client clicks, while separators and gaps return HTCAPTION.
  return b && !b->IsSeparator() ? HTCLIENT : HTCAPTION;
}

LRESULT CToolBarBase::OnDropDown(int) { return TBDDRET_DEFAULT; }

// ---- Messages ------------------------------------------------------------------

void CToolBarBase::OnSize(UINT type, int cx, int cy) {
  CWndImpl<QToolBar>::OnSize(type, cx, cy);
  // A resize can move area_ inside the bar, so the buttons are laid out again.
  RecalcLayout();
}

void CToolBarBase::OnShowWindow(BOOL show, UINT status) {
  CWndImpl<QToolBar>::OnShowWindow(show, status);
  if (show) {
    // Button states are brought up to date from the owner as soon as the bar is shown, without
    // waiting for the idle handler.
    UpdateButtons();
    RecalcLayout();
  }
}

// ---- Painting ------------------------------------------------------------------

void CToolBarBase::OnPaint() {
  CPaintDC paintDC(this);
  EnsureLayout();
  RECT clip;
  paintDC.GetClipBox(&clip);
  // Painting goes through a buffer limited to the clip box: the bar background and buttons first,
  // then the grip on top.
  CBufferDC dc(&paintDC, &clip);
  PaintBar(&dc, clip);
  PaintGrip(&dc);
}

void CToolBarBase::PaintGrip(CDC* dc) const {
  // The grip is drawn only on a movable bar that is docked, not floating as its own window. It is
  // skipped when the strip before area_ is narrower than 4 pixels.
  if (!isMovable() || isWindow()) return;
  // The bar's handle: the strip before the buttons, where Qt takes a drag.
  const bool vertical = IsVertical();
  const int strip = vertical ? area_->y() : area_->x();
  if (strip < 4) return;
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Dot pairs, a dark one and a light one offset by a pixel, repeat every 3 pixels along the bar,
  // starting and stopping 3 pixels from its ends. Example: an 8-pixel strip puts them at offsets 3
  // and 4 across it.
  const int mid = strip / 2 - 1;
  const int length = vertical ? width() : height();
  for (int along = 3; along + 1 < length - 3; along += 3) {
    if (vertical) {
      dc->SetPixel(along, mid, dark);
      dc->SetPixel(along + 1, mid + 1, light);
    } else {
      dc->SetPixel(mid, along, dark);
      dc->SetPixel(mid + 1, along + 1, light);
    }
  }
}

void CToolBarBase::PaintBar(CDC* dc, const RECT& clip) {
  dc->FillSolidRect(&clip, GetSysColor(COLOR_BTNFACE));
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (int i = 0; i < (int)buttons_.size(); ++i) {
    const ToolButton& b = buttons_[(size_t)i];
    RECT meet;
    if (b.IsHidden() || !IntersectRect(meet, b.rect, clip)) continue;
    if (b.HostsControl()) continue;
    if (b.IsSeparator()) {
      // A wrapping separator draws a horizontal etched line across its rectangle; any other
      // separator draws a vertical one.
      if (b.state & TBSTATE_WRAP) {
        const int y = (b.rect.top + b.rect.bottom) / 2 - 1;
        dc->FillSolidRect(b.rect.left + 2, y, RectWidth(b.rect) - 4, 1, shadow);
        dc->FillSolidRect(b.rect.left + 2, y + 1, RectWidth(b.rect) - 4, 1, light);
      } else {
        const int x = (b.rect.left + b.rect.right) / 2 - 1;
        dc->FillSolidRect(x, b.rect.top + 2, 1, RectHeight(b.rect) - 4, shadow);
        dc->FillSolidRect(x + 1, b.rect.top + 2, 1, RectHeight(b.rect) - 4, light);
      }
      continue;
    }
    const bool hot = i == hot_ && b.IsEnabled();
    const bool split = IsSplit(b, exStyle_);
    // A pressed button draws down only while the cursor is over it, and not over the drop-arrow
    // hit zone of a split button.
    const bool pressedHere = i == pressed_ && PtInRect(b.rect, cursor_) &&
                             !(split && cursor_.x >= b.rect.right - kDropArrowHit);
    PaintClassicButton(dc, b, hot, pressedHere || (b.state & TBSTATE_CHECKED));
  }
}

void CToolBarBase::PaintClassicButton(CDC* dc, const ToolButton& b, bool hot, bool down) const {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
  CRect face(b.rect), arrow;
  const bool split = IsSplit(b, exStyle_);
  // A split button reserves kDropArrowWidth pixels on its right for the arrow, and the face
  // shrinks to fit.
  if (split) {
    arrow = CRect(face.right - kDropArrowWidth, face.top, face.right, face.bottom);
    face.right = arrow.left;
  }
  auto edge = [&](const CRect& r) {
    // Down buttons look sunken. Up buttons look raised, except on a flat bar, where only the hot
    // button does.
    if (down) dc->Draw3dRect(&r, shadow, light);
    else if (!flat || hot) dc->Draw3dRect(&r, light, shadow);
  };
  edge(face);
  if (split) edge(arrow);

  const int shift = down ? 1 : 0;
  // The image is centred in the face and shifted one pixel when down. Example: a 23-pixel face
  // with a 16-pixel image draws at left + 3.
  const int x = face.left + (face.Width() - imageSize_.cx) / 2 + shift;
  const int y = face.top + (face.Height() - imageSize_.cy) / 2 + shift;
  if (b.IsEnabled() && !(b.state & TBSTATE_INDETERMINATE)) {
    images_.Draw(dc, b.image, x, y);
  } else if (!disabledImages_.IsEmpty()) {
    disabledImages_.Draw(dc, b.image, x, y);
  } else {
    images_.DrawMono(dc, b.image, x + 1, y + 1, light);
    images_.DrawMono(dc, b.image, x, y, shadow);
  }
  if (split) {
    const COLORREF ink = GetSysColor(b.IsEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const int cx = (arrow.left + arrow.right) / 2 + shift,
              cy = (arrow.top + arrow.bottom) / 2 + shift;
    // The arrow is drawn as a downward triangle with rows 5, 3 and 1 pixels wide.
    for (int row = 0; row < 3; ++row)
      dc->FillSolidRect(cx - 2 + row, cy - 1 + row, 5 - 2 * row, 1, ink);
  }
}

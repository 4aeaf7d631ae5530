// The splitter's bar: its raised look, its cursor and its drag.
#include "zeb/shell/splitter/split_bar.h"

#include <utility>

#include "platform/desktop.h"
#include "platform/input.h"

CSplitBar::CSplitBar(bool sideBySide, DragSink sink)
    : m_sideBySide(sideBySide), m_sink(std::move(sink)) {}

// Returns TRUE without erasing, because OnPaint covers the whole client area with the edges and
// the face.
BOOL CSplitBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CSplitBar::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // A raised edge, two pixels on each side, around the face.
  dc.Draw3dRect(&r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  r.DeflateRect(1, 1);
  dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  r.DeflateRect(1, 1);
  // Each edge takes one pixel per side, so a bar 4 pixels across has nothing left after the two
  // deflates (left 0 and right 4 become 2 and 2) and shows only its edges.
  if (r.right > r.left && r.bottom > r.top) dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
}

void CSplitBar::ShowResizeCursor() const {
  ::SetCursor(LoadCursor(nullptr, m_sideBySide ? IDC_SIZEWE : IDC_SIZENS));
}

int CSplitBar::EdgeFor(CPoint point) const {
  CRect placed;
  GetWindowRect(&placed);
  if (const CWnd* parent = GetParent()) parent->ScreenToClient(&placed);
  const int edge = m_sideBySide ? placed.left : placed.top;
  // Example: the bar is placed at left 200 in the parent, it was grabbed at x 3, and the mouse is
  // now at x 13 in bar coordinates, giving 200 + 13 - 3 = 210.
  return edge + AlongAxis(point) - m_grab;
}

void CSplitBar::OnLButtonDown(UINT, CPoint point) {
  ShowResizeCursor();
  m_dragging = true;
  m_grab = AlongAxis(point);
  // Capture keeps the moves and the release coming to the bar when the mouse leaves it.
  SetCapture();
}

void CSplitBar::OnMouseMove(UINT, CPoint point) {
  ShowResizeCursor();
  if (m_dragging && m_sink) m_sink(EdgeFor(point), false);
}

void CSplitBar::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_dragging) return CWnd::OnLButtonUp(flags, point);
  m_dragging = false;
  ReleaseCapture();
  if (m_sink) m_sink(EdgeFor(point), true);
}

void CSplitBar::OnDestroy() {
  m_dragging = false;
  CWnd::OnDestroy();
}

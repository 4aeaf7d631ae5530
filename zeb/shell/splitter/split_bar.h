// CSplitBar: the split bar of the main frame's splitter, a window of its own
// over the gap between the two panes. It is drawn raised (a light edge on
// the leading side, shadows on the trailing side), so it stands out from
// the panes beside it, and its whole width and height take the mouse: the
// resize cursor shows over the bar and nowhere else (a cursor set on the
// splitter would pass to the panes, its children), and a drag moves the bar
// by as much as the mouse moved, wherever in the bar it was grabbed. The
// splitter places the bar and is told where it is dragged.
#pragma once
#include <functional>

#include "platform/wnd.h"

class CSplitBar : public CWndImpl<QWidget> {
 public:
  // The bar dragged: its new leading edge along the axis, in the parent's
  // client coordinates; done when the button has gone up.
  using DragSink = std::function<void(int edge, bool done)>;

  // sideBySide: the bar stands between two columns (a left-right drag);
  // else between two rows (an up-down drag).
  CSplitBar(bool sideBySide, DragSink sink);

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnDestroy() override;

 private:
  int AlongAxis(CPoint point) const { return m_sideBySide ? point.x : point.y; }
  // Where the bar's leading edge would be with the point of the bar, at
  // the place grabbed, under the mouse.
  int EdgeFor(CPoint point) const;
  void ShowResizeCursor() const;

  bool m_sideBySide;
  DragSink m_sink;
  bool m_dragging = false;
  int m_grab = 0;  // where along the bar the press was
};

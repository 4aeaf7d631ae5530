// What the user does to a chart view, written once for every page's
// driver: a point placed across a part of the view, a move there (the
// platform's pointer put there too, as a real move leaves it), the mouse
// going out, a click and a drag, each through the view's own handlers; and
// a colour of the scheme changed as the settings dialog changes it.
#pragma once
#include <algorithm>
#include <cstdint>

#include "chart_view_events.h"
#include "platform/input.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/views/stock/stock_view.h"

namespace views_test {

// The point fx, fy thousandths across and down r (its last pixel at 999).
inline POINT Across(const RECT& r, int fx, int fy) {
  const int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
  return POINT{int(r.left + int64_t(w - 1) * fx / 999), int(r.top + int64_t(h - 1) * fy / 999)};
}

// The view's whole client area.
inline RECT ClientOf(CStockView& view) {
  RECT client{};
  view.GetClientRect(&client);
  return client;
}

inline void MoveTo(CStockView& view, POINT p) {
  POINT screen = p;
  view.ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  view.OnMouseMove(0, CPoint(p.x, p.y));
}

inline void Leave(CStockView& view) {
  POINT screen{-40, -40};
  view.ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  view.OnMouseLeave();
}

inline void Click(CStockView& view, POINT p) {
  MoveTo(view, p);
  view.OnLButtonDown(0, CPoint(p.x, p.y));
  view.OnLButtonUp(0, CPoint(p.x, p.y));
}

inline void Drag(CStockView& view, POINT from, POINT to) {
  MoveTo(view, from);
  view.OnLButtonDown(0, CPoint(from.x, from.y));
  MoveTo(view, to);
  view.OnLButtonUp(0, CPoint(to.x, to.y));
}

// The events every chart page takes alike from the user (a move, the mouse
// leaving, a click, a key pressed once) through the view's handlers, at the
// points the page's pointOf places them; false for any other kind.
template <class PointOfEvent>
bool ApplyUsersOwn(CStockView& view, const SViewEvent& e, PointOfEvent pointOf) {
  using K = SViewEvent::EKind;
  switch (e.kind) {
    case K::kMove: MoveTo(view, pointOf(e)); return true;
    case K::kLeave: Leave(view); return true;
    case K::kClick: Click(view, pointOf(e)); return true;
    case K::kKey: view.OnKey(UINT(e.key), 1, 0); return true;
    default: return false;
  }
}

// The colours a scheme event gives, by its y.
inline constexpr COLORREF kSchemeValuesOf[kSchemeValues] = {RGB(0, 0, 0), RGB(20, 40, 90),
                                                            RGB(250, 250, 250), RGB(0, 160, 80)};

inline void Recolour(CStockView& view, int id, COLORREF color) {
  for (SColorEntry& entry : *CSysStyle::GetInstance()->GetColorList())
    if (entry.id == id) entry.color = color;
  view.OnSchemeChanged();
}

}  // namespace views_test

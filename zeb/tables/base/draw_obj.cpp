// The shared behaviour of drawn objects: rectangle and pop-up menu.
#include "zeb/tables/base/draw_obj.h"

// Stores the rectangle before laying out, so RecalcLayout always works from the new bounds.
int CBaseDrawObj::SetRect(int left, int top, int right, int bottom) {
  m_rect = RECT{left, top, right, bottom};
  return RecalcLayout();
}

int CBaseDrawObj::TrackMenu(CDrawOwner* owner, int x, int y, int menuId, int subMenu) {
  return TrackMenuResource(owner, x, y, menuId, subMenu);
}

// Reports a whole redraw once per MarkChanged and clears the flag. Otherwise it returns true with
// empty areas, meaning nothing needs drawing.
bool CBaseDrawObj::TakeRepaint(SChartRepaint* out) {
  out->Clear();
  out->whole = m_bChangedWhole;
  m_bChangedWhole = false;
  return !out->whole;
}

// The areas are ignored and the object draws whole, inside whatever clip the owner has set.
void CBaseDrawObj::DrawBack(CDC* dc, const std::vector<RECT>* areas) {
  (void)areas;
  Draw(dc);
}

// The K-line object's drawing in its two layers: the back layer (pane
// frames and pictures, the date axis) and the overlay (the crosshair of
// his_tech_crosshair.cpp, interval marks, the zoom box, the figures). What a
// change asks to redraw: his_tech_repaint.cpp.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "settings/ini_file.h"
#include "zeb/painter/culling_painter.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/store/public_store.h"

// ---- Drawing ----

int CHisTechObj::Draw(CDC* dc) {
  if (dc == nullptr) return 0;
  DrawBack(dc);
  DrawOverlay(dc);
  return 1;
}

int CHisTechObj::Draw(CChartPainter& p) {
  DrawBackLayer(p);
  if (!m_raw.empty()) DrawOverlayMarks(p);
  return 1;
}

void CHisTechObj::DrawBackLayer(CChartPainter& p) {
  for (auto& pane : m_panes) pane->DrawFrame(p);
  if (m_raw.empty()) return;
  for (auto& pane : m_panes) pane->Paint(p);
  // The labels may pass the axis' ends, never its band.
  if (p.Reaches(RECT{m_rect.left, m_rcDateAxis.top, m_rect.right, m_rcDateAxis.bottom}))
    DrawDateAxis(p);
}

void CHisTechObj::DrawOverlayMarks(CChartPainter& p) {
  DrawCrosshair(p);
  if (m_nIntervalState == 1 || m_nIntervalState == 2) DrawIntervalMarks(p);
  if (m_bZoomActive) {
    p.SetInvert(true);
    RECT r{std::min(m_rcZoom.left, m_rcZoom.right), std::min(m_rcZoom.top, m_rcZoom.bottom),
           std::max(m_rcZoom.left, m_rcZoom.right), std::max(m_rcZoom.top, m_rcZoom.bottom)};
    p.Rect(r, SPenSpec{PS_SOLID, 1, 0}, kHollow);
    p.SetInvert(false);
  }
}

void CHisTechObj::DrawBack(CDC* dc, const std::vector<RECT>* areas) {
  if (dc == nullptr) return;
  if (areas == nullptr) {
    // Nothing of the chart (a date label, a tip at the mouse) goes past its
    // rectangle: beside it lies the panel, which is repainted on its own
    // and would otherwise cover that part or not, as the order of paints
    // falls. The areas redrawn later lie inside it too.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&m_rect);
    {
      CDCPainter painter(dc);
      DrawBackLayer(painter);
      TakeWholePaint(painter);
    }
    dc->RestoreDC(saved);
    m_bTitlesOnlyTaken = true;
    return;
  }
  if (areas->empty()) return;
  // One pass over the chart under a clip of all the areas; the titles
  // alone when nothing but them was asked for and nothing else is drawn in
  // their areas (a picked line's marks may reach up into its title row;
  // on a chart too short for its panes a title row reaches the pane's
  // bars and frame and the pane below).
  const bool lineMarked = std::any_of(m_panes.begin(), m_panes.end(), [](const auto& pane) {
    const CTechAnalysisBasePic* pic = pane->GetPic();
    return pic && pic->GetSelectedLine() >= 0;
  });
  const bool titlesApart = std::all_of(m_panes.begin(), m_panes.end(), [](const auto& pane) {
    const CTechAnalysisBasePic* pic = pane->GetPic();
    if (!pic) return true;
    const RECT& r = pic->GetPictureRect();
    return r.top + 16 <= pic->BarRowsTop() && pic->BarRowsEnd() <= r.bottom + 1;
  });
  const int saved = ClipToAreas(dc, *areas);
  {
    CDCPainter painter(dc);
    if (m_bTitlesOnlyTaken && !lineMarked && titlesApart) {
      for (auto& pane : m_panes)
        if (CTechAnalysisBasePic* pic = pane->GetPic()) pic->DrawTitles(painter);
    } else {
      CCullingPainter culled(painter, *areas);
      DrawBackLayer(culled);
    }
  }
  dc->RestoreDC(saved);
  m_paintedTitleRights = LaidOutTitleRights();
  m_bTitlesOnlyTaken = true;
}

bool CHisTechObj::HasOverlay() const {
  return (m_bCursorShown && m_bMouseIn) || m_nIntervalState == 1 || m_nIntervalState == 2 ||
         m_bZoomActive || std::any_of(m_panes.begin(), m_panes.end(), [](const auto& pane) {
           return !pane->Tools().Tools().empty();
         });
}

void CHisTechObj::DrawOverlay(CDC* dc, const std::vector<RECT>* areas) {
  if (dc == nullptr || m_raw.empty() || (areas && areas->empty()) || !HasOverlay()) return;
  const int saved = areas ? ClipToAreas(dc, *areas) : 0;
  {
    CDCPainter painter(dc);
    if (areas) {
      CCullingPainter culled(painter, *areas);
      DrawOverlayMarks(culled);
    } else {
      DrawOverlayMarks(painter);
    }
  }
  // The drawn figures lie over the chart's own lines and the crosshair.
  for (auto& pane : m_panes) pane->DrawTools(dc);
  if (areas) dc->RestoreDC(saved);
}

void CHisTechObj::DrawDateAxis(CChartPainter& p) {
  if (!m_pShown) return;
  CFont* font = CSysStyle::GetInstance()->GetFont(2);
  const COLORREF color = SchemeColor(5);
  const SPenSpec pen{PS_SOLID, 1, color};
  int lastRight = -1000000;
  int previous = 0;
  for (size_t i = 0; i < m_x.size(); ++i) {
    const int bar = m_nFirst + static_cast<int>(i);
    if (bar >= static_cast<int>(m_raw.size())) break;
    const int date = m_pShown[bar].nDate;
    const int x = m_x[i] + m_nCandleWidth / 2;
    char text[16] = {};
    if (IsMinutePeriod(m_nPeriod)) {
      if (i == 0 || date / 10000 != previous / 10000)
        std::snprintf(text, sizeof text, "%04d", date / 10000);
    } else if (i == 0) {
      std::snprintf(text, sizeof text, "%d", date / 10000);
    } else if (m_nPeriod == kPeriodMonth) {
      if (date / 10000 != previous / 10000) std::snprintf(text, sizeof text, "%d", date / 10000);
    } else if (date / 100 != previous / 100) {
      std::snprintf(text, sizeof text, "%02d", date / 100 % 100);
    }
    previous = date;
    if (!text[0]) continue;
    const SIZE s = p.TextExtent(text, font);
    if (x <= lastRight) continue;
    p.Line(x, m_rcDateAxis.top, x, m_rcDateAxis.top + 6, pen);
    p.Text(text, RECT{x + 2, m_rcDateAxis.top, x + 2 + s.cx, m_rcDateAxis.bottom},
           DT_LEFT | DT_VCENTER | DT_SINGLELINE, color, font);
    lastRight = x + 2 + s.cx + 4;
  }
}

void CHisTechObj::DrawIntervalMarks(CChartPainter& p) {
  const SPenSpec pen{PS_SOLID, 1, 0};
  const int shown = std::min<int>(m_nEnd - m_nFirst, static_cast<int>(m_x.size()));
  // A marked bar in view gets its vertical line; one out of view only
  // takes the horizontal line to the area's edge on its side.
  struct SMark {
    int x;
    bool inView;
  };
  auto mark = [&](BarKey key) {
    if (shown <= 0 || key < KeyOfBar(m_nFirst))
      return SMark{static_cast<int>(m_rcKLine.left), false};
    if (key > KeyOfBar(m_nFirst + shown - 1))
      return SMark{static_cast<int>(m_rcKLine.right), false};
    const int offset = std::clamp(BarOfKey(key) - m_nFirst, 0, shown - 1);
    return SMark{m_x[static_cast<size_t>(offset)] + m_nCandleWidth / 2, true};
  };
  const SMark start = mark(m_nIntervalStartKey);
  const bool chosen = m_nIntervalState == 2 || m_nCursor >= 0;
  const SMark end = m_nIntervalState == 2 ? mark(m_nIntervalEndKey)
                                          : mark(KeyOfBar(m_nFirst + std::max(0, m_nCursor)));
  p.SetInvert(true);
  if (start.inView) p.Line(start.x, m_rcKLine.top + 16, start.x, m_rcKLine.bottom, pen);
  if (m_nIntervalState == 2 && end.inView)
    p.Line(end.x, m_rcKLine.top + 16, end.x, m_rcKLine.bottom, pen);
  const int mid = (m_rcKLine.top + m_rcKLine.bottom) / 2;
  if (chosen && start.x != end.x) p.Line(start.x, mid, end.x, mid, pen);
  p.SetInvert(false);
}

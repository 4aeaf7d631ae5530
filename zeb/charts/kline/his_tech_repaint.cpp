// What the K-line chart's changes ask the next paint to redraw, worked out
// once when the owner takes them (TakeRepaint), against the back layer its
// owner keeps between paints. A pushed tick that moved only the newest bar redraws the last
// bar's column and the titles, and the whole band of each pane whose value
// scale it moved; the panes laid out only the bars of that column. A mouse
// move or a key that moved only the cursor redraws the titles when the
// cursor reached another bar (they show its values) and names where the
// crosshair was and is, which the overlay is drawn over again. Each area
// is cleared by the owner and redrawn under a clip and through a culling
// painter, so it gets exactly the pixels a whole paint would give. Any other change asks for a whole
// paint.
#include <algorithm>

#include "zeb/charts/kline/his_tech_obj.h"
#include "zeb/painter/culling_painter.h"
#include "zeb/tables/packets/kline_packets.h"

namespace {

void Append(std::vector<RECT>* to, const std::vector<RECT>& more) {
  to->insert(to->end(), more.begin(), more.end());
}

}  // namespace

int CHisTechObj::OnTick(const SPushTickPacket* push) {
  SKLineTick t;
  // A push that moves no bar of this chart changes nothing shown.
  if (ReadOwnTick(push, &t)) TakeTick(t);
  return 1;
}

bool CHisTechObj::TickAreas(std::vector<RECT>* areas) const {
  const int visible = m_nEnd - m_nFirst;
  if (m_x.size() < 2 || visible != static_cast<int>(m_x.size()) ||
      m_nEnd != static_cast<int>(m_raw.size()))
    return false;
  const size_t last = m_x.size() - 1;
  // The last candle and every segment reaching it, with room for pens,
  // from the chart's top to its bottom: a line whose value lies past its
  // pane's range is drawn past the pane's edge, over the pane below or
  // the date axis, and the column is cut only where the whole paint ends.
  // The axis itself draws the same there (the newest bar's date moves
  // within its day, minute bars, or not at all).
  const int left = std::min(m_x[last - 1] + m_nCandleWidth / 2, m_x[last]) - 4;
  areas->push_back(RECT{left, m_rect.top, m_rect.right, m_rect.bottom});
  // The titles, where nothing else is drawn: the redraw lays out no bar
  // outside the last column. Only as far as they reach before or now,
  // when both are known.
  Append(areas, TitleTextAreas(m_tickTitleRights, m_paintedTitleRights));
  return true;
}

void CHisTechObj::MeasureTickTitles() {
  m_tickTitleRights.clear();
  // Without the last paint's to compare with, the whole rows are redrawn.
  if (m_paintedTitleRights.empty()) return;
  CDCPainter painter(MeasuringDC());
  m_tickTitleRights = TitleRights(painter);
}

CDC* CHisTechObj::MeasuringDC() {
  if (!m_measure) {
    m_measure = std::make_unique<CDC>();
    m_measure->CreateCompatibleDC(nullptr);
  }
  return m_measure.get();
}

RECT CHisTechObj::PaneBand(size_t pane) const {
  const CTechAnalysisBasePic* pic = m_panes[pane]->GetPic();
  if (!pic) return RECT{};
  const RECT& r = pic->GetPictureRect();
  // The value labels beside the pane stand on its grid lines, the top and
  // bottom ones reaching half a text row past its edges; a line at its
  // bottom reaches a row past it.
  constexpr int kLabelReach = 10;
  return RECT{m_rect.left, r.top - kLabelReach, m_rect.right, r.bottom + kLabelReach};
}

bool CHisTechObj::CanRedrawAreas() const {
  return NothingButCrosshairFollows() && TipFree(m_ptMouseTaken);
}

bool CHisTechObj::TakeRepaint(SChartRepaint* out) {
  const CChartChanges changes = m_unpainted;
  std::vector<bool> rescaled;
  rescaled.swap(m_rescaled);
  m_unpainted = CChartChanges();
  out->Clear();
  if (changes.None()) return true;
  if (!changes.Within(EChartChange::kLastBar | EChartChange::kScale | EChartChange::kCursor) ||
      !CanRedrawAreas()) {
    out->whole = true;
    return false;
  }
  if (changes.Has(EChartChange::kLastBar) || changes.Has(EChartChange::kScale)) {
    if (!TickAreas(&out->back)) {
      out->whole = true;
      return false;
    }
    for (size_t i = 0; i < rescaled.size() && i < m_panes.size(); ++i)
      if (rescaled[i]) out->back.push_back(PaneBand(i));
    m_bTitlesOnlyTaken = false;
  }
  CDCPainter measure(MeasuringDC());
  // The titles show the values of the cursor's bar.
  if (TitleBar() != m_nTitleBarTaken) {
    Append(&out->back, TitleTextAreas(TitleRights(measure), m_paintedTitleRights));
    m_nTitleBarTaken = TitleBar();
  }
  // The crosshair where it lay and where it lies: its value label follows
  // the scales, which a tick may move, and its date label the bar at its
  // place, which a tick that opened a bar may change. A move that left it
  // where it was (the same point, the same labels) changes nothing.
  const std::vector<RECT> now = CrosshairAreas(measure);
  std::string labels = CrosshairLabels(measure);
  const bool still =
      labels == m_crosshairLabelsTaken &&
      std::equal(now.begin(), now.end(), m_crosshairTaken.begin(), m_crosshairTaken.end(),
                 [](const RECT& a, const RECT& b) { return EqualRect(a, b) != 0; });
  m_crosshairLabelsTaken = std::move(labels);
  if (!still || changes.Has(EChartChange::kLastBar) || changes.Has(EChartChange::kScale)) {
    out->overlay = m_crosshairTaken;
    SChartRepaint::AddAreas(&out->overlay, now);
  }
  m_crosshairTaken = now;
  m_ptMouseTaken = m_ptMouse;
  ClipAreasTo(out->back, m_rect);
  ClipAreasTo(out->overlay, m_rect);
  return true;
}

void CHisTechObj::TakeWholePaint(CChartPainter& measure) {
  m_unpainted = CChartChanges();
  m_rescaled.clear();
  m_paintedTitleRights = LaidOutTitleRights();
  m_nTitleBarTaken = TitleBar();
  m_crosshairTaken = CrosshairAreas(measure);
  m_crosshairLabelsTaken = CrosshairLabels(measure);
  m_ptMouseTaken = m_ptMouse;
}

// The picture factory of a pane and its forwarding calls.
#include "zeb/charts/pictures/tech_creator.h"

#include <strings.h>

#include <algorithm>

// Makes the pane's picture from an indicator name, matched without regard to case; a name that is
// none of the four built-in ones gives a formula picture of that name. The drawn figures are
// cleared only when a picture already exists and the new name differs exactly, so recreating the
// same picture keeps them.
void CTechCreator::CreatePic(const std::string& name) {
  // Figures drawn on another indicator's scale mean nothing on the new one.
  if (m_pPic && name != m_strName) m_tools.ClearTools();
  m_strName = name;
  m_pPic.reset();
  const char* n = name.c_str();
  if (strcasecmp(n, "KLINE") == 0) {
    m_pPic = std::make_unique<CTechAnalysisKLine>();
  } else if (strcasecmp(n, "KLINEMA") == 0) {
    auto kline = std::make_unique<CTechAnalysisKLine>();
    kline->AddMovingAverage();
    m_pPic = std::move(kline);
  } else if (strcasecmp(n, "VOL") == 0) {
    m_pPic = std::make_unique<CTechAnalysisVol>(name);
  } else if (strcasecmp(n, "APPENDCLOSEPRICE") == 0) {
    m_pPic = std::make_unique<CTechAnalysisAppendClosePrice>();
  } else {
    m_pPic = std::make_unique<CTechAnalysisSelf>(name);
  }
  // Every kind gets the name, the K-line pictures too.
  m_pPic->SetFormulaName(name);
}

CTechAnalysisKLine* CTechCreator::KLine() const {
  // Only CreatePic's first two branches take the exact names KLINE and KLINEMA, so a picture under
  // those names is a CTechAnalysisKLine and the static cast holds.
  return IsKLinePane() ? static_cast<CTechAnalysisKLine*>(m_pPic.get()) : nullptr;
}

// Always 1. The picture computes its value range first, so the anchor mapping reads the new range.
int CTechCreator::SetData(const SKLineRange* range) {
  if (m_pPic) m_pPic->SetData(range);
  RefreshToolRange();
  return 1;
}
bool CTechCreator::TakeLastBar(BarKey newestKey) {
  // With no picture there is nothing beyond the newest column to redraw, so it counts as true.
  const bool column = !m_pPic || m_pPic->TakeLastBar();
  // The newest key is stored whichever path the picture took, so a minute bar whose date moved
  // stays anchored.
  m_anchors.SetLastKey(newestKey);
  // A range that moved moves the figures.
  if (!column) RefreshToolRange();
  return column;
}
int CTechCreator::Paint(CChartPainter& p) {
  if (m_pPic) m_pPic->Paint(p);
  return 1;
}
int CTechCreator::Paint(CDC* dc) {
  if (m_pPic) m_pPic->Paint(dc);
  return 1;
}
void CTechCreator::SetRect(int left, int top, int right, int bottom) {
  if (m_pPic) m_pPic->SetRect(left, top, right, bottom);
  RefreshToolRange();
}
void CTechCreator::SetCaption(const std::string& caption, int unused) {
  if (m_pPic) m_pPic->SetCaption(caption, unused);
}
void CTechCreator::SetInfoMarks(const InfoTitleMap* marks) {
  if (m_pPic && IsKLinePane()) m_pPic->SetInfoMarks(marks);
}
void CTechCreator::SetFlags(int flags) {
  if (m_pPic && IsKLinePane()) m_pPic->SetFlags(flags);
}
void CTechCreator::SetExRightsData(const SExRightsRecord* records, int count) {
  if (m_pPic && IsKLinePane()) m_pPic->SetExRightsData(records, count);
}
void CTechCreator::SetExRightsHighlight(int on) {
  if (CTechAnalysisKLine* k = KLine()) k->SetExRightsHighlight(on);
}
void CTechCreator::Zoom(int widen) {
  // Only K-line panes zoom, by a name match that ignores case. Only the low byte of widen counts:
  // 0x100 gives false.
  if (m_pPic && (strcasecmp(m_strName.c_str(), "KLINE") == 0 ||
                 strcasecmp(m_strName.c_str(), "KLINEMA") == 0))
    m_pPic->Zoom((widen & 0xFF) != 0);
  RefreshToolRange();
}
void CTechCreator::BuildTitle() {
  if (m_pPic) m_pPic->BuildTitle();
}
int CTechCreator::HitTest(int x, int y) { return m_pPic ? m_pPic->HitTest(x, y) : 0; }
void CTechCreator::SetXPositions(const int* positions, int count) {
  if (m_pPic) m_pPic->SetXPositions(positions, count);
}
void CTechCreator::SetCursorIndex(int index) {
  if (m_pPic) m_pPic->SetCursorIndex(index);
}
// Without a picture, -1 stands for no value.
float CTechCreator::ValueAtY(int y) const { return m_pPic ? m_pPic->ValueAtY(y) : -1.0f; }
int CTechCreator::ValueToY(float value) const { return m_pPic ? m_pPic->ValueToY(value) : 0; }
int CTechCreator::GetMaxParam() const { return m_pPic ? m_pPic->GetMaxParam() : 0; }
int CTechCreator::OnLButtonDown(int x, int y) { return m_pPic ? m_pPic->OnLButtonDown(x, y) : 0; }
int CTechCreator::OnMouse(int x, int y) { return m_pPic ? m_pPic->OnMouse(x, y) : 0; }
void CTechCreator::DrawFrame(CChartPainter& p) {
  if (m_pPic) m_pPic->DrawFrame(p);
}
int CTechCreator::HitTestTitle(int x, int y) { return m_pPic ? m_pPic->HitTestTitle(x, y) : 0; }
void CTechCreator::Reset() {
  if (m_pPic) m_pPic->Reset();
}
int CTechCreator::OnLButtonUp(int x, int y) { return m_pPic ? m_pPic->OnLButtonUp(x, y) : 0; }
int CTechCreator::HitTestLine(int x, int y) { return m_pPic ? m_pPic->HitTestLine(x, y) : 0; }

void CTechCreator::SetToolBars(const BarKey* keys, int count, int first, const int* xs, int nx,
                               int candleWidth) {
  // Starts from the current view, so the plot and value range stay and only the bar fields are
  // replaced.
  CAnchorMap::SView view = m_anchors.View();
  // A null array or a negative count gives an empty list: keys null with count 5 assigns keys ..
  // keys+0.
  view.keys.assign(keys, keys + std::max(0, keys ? count : 0));
  view.first = first;
  view.xs.assign(xs, xs + std::max(0, xs ? nx : 0));
  view.candleWidth = candleWidth;
  m_anchors.SetView(std::move(view));
  RefreshToolRange();
}

// Without a picture the mapping keeps its last plot and range.
void CTechCreator::RefreshToolRange() {
  if (!m_pPic) return;
  CAnchorMap::SView view = m_anchors.View();
  view.plot = m_pPic->GetPlotRect();
  view.maximum = m_pPic->GetMax();
  view.minimum = m_pPic->GetMin();
  view.verticalScale = m_pPic->GetVerticalScale();
  m_anchors.SetView(std::move(view));
  // The figures clip to the plot as it is now.
  m_tools.SetCanvas(&m_anchors);
}

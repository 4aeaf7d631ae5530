// Candles, marks, histogram, extremes and the moving-average overlay.
#include "zeb/charts/pictures/kline_pic.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/gbk.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/store/amount_units.h"

namespace {

// Side in pixels of the square drawn for each mark; the draw calls shift it 3 pixels left of the
// candle's middle so it sits about centred on the bar.
constexpr int kMarkSize = 7;
// Dates are compared only after this mask clears their top bit, for bar dates and record dates
// alike, so marks match bars on the remaining 31 bits.
constexpr uint32_t kDateBits = 0x7FFFFFFF;

}  // namespace

// A scale of 1 makes the grid labels run exactly from the range's minimum to its maximum; Zoom
// narrows only while the scale is above 1.
CTechAnalysisKLine::CTechAnalysisKLine() {
  m_fScale = 1.0f;
  m_nGridLines = 5;
}

// Each step reads the current range, plot rect or x positions, so call this after CalcRange and
// after the positions are set; the overlay's rows are recomputed by its own RecalcPixels.
void CTechAnalysisKLine::RecalcPixels() {
  PrepareCandles();
  PrepareVolumeByPrice();
  PrepareMarks();
}

// Only the newest candle is rebuilt in place. With 120 bars and m_nFirst 40, rel is 79, and the
// candle is replaced only when at least 80 candles were prepared, that is, when the newest bar is
// visible.
void CTechAnalysisKLine::RecalcLastPixels() {
  const int last = m_nBarCount - 1;
  const int rel = last - m_nFirst;
  if (last >= 0 && rel >= 0 && rel < static_cast<int>(m_candles.size()))
    m_candles[static_cast<size_t>(rel)] = CandleOf(last);
  // A minute bar's date moves with its ticks: the marks follow the dates.
  PrepareMarks();
}

// Returns true when only the newest column had to be redone and false when every pixel was
// recomputed; the old range and extreme bars are saved to detect what the new bar changed.
bool CTechAnalysisKLine::TakeLastBar() {
  if (m_pBars == nullptr) return true;
  const float maximum = m_fMax, minimum = m_fMin;
  const int highest = m_nHighBar, lowest = m_nLowBar;
  // This gives the candles' range from the bars alone, so the overlay's widening below has to be
  // applied again.
  CalcRange();
  bool whole = false;
  if (m_pMA) {
    // The overlay's own range first, then the candles' widened by it, as
    // SetData finds them.
    whole = !m_pMA->ComputeLastBar();
    float maMax, maMin;
    m_pMA->GetRange(&maMax, &maMin);
    // A bound of 0 from the overlay counts as no bound; the overlay only widens the candle range
    // and never narrows it.
    if (maMax > m_fMax && maMax != 0.0f) m_fMax = maMax;
    if (maMin < m_fMin && maMin != 0.0f) m_fMin = maMin;
    m_pMA->SetRange(m_fMax, m_fMin);
  }
  // For example, with 100 bars, if the highest high was bar 99 and a tick raises it, highest
  // equals last and the whole path runs even though the bar index kept its value.
  const int last = m_nBarCount - 1;
  // The extreme marks carry labels that reach beyond the last column; the
  // volume-by-price histogram spans every bar.
  whole = whole || m_fMax != maximum || m_fMin != minimum || m_nHighBar != highest ||
          m_nLowBar != lowest || highest == last || lowest == last || (m_nFlags & 2) != 0;
  if (whole) {
    if (m_pMA) m_pMA->RecalcPixels();
    RecalcPixels();
    return false;
  }
  // The histogram is not rebuilt on this path, which is why bit 2 of the flags always takes the
  // whole path above.
  if (m_pMA) m_pMA->RecalcLastPixels();
  RecalcLastPixels();
  return true;
}

// The histogram needs bit 2, and information marks need any nonzero flag, so both are rebuilt on
// every change.
void CTechAnalysisKLine::SetFlags(int flags) {
  m_nFlags = flags;
  PrepareVolumeByPrice();
  PrepareMarks();
}

// Only the pointer is stored; the marks and their tips dereference it at draw time, so the map
// must outlive its use here.
void CTechAnalysisKLine::SetInfoMarks(const InfoTitleMap* marks) {
  m_pInfoMarks = marks;
  PrepareMarks();
}

// The overlay computes the "MA" formula. It receives bars on the next SetData and its rects on the
// next SetRect, and any earlier overlay is replaced.
void CTechAnalysisKLine::AddMovingAverage() { m_pMA = std::make_unique<CTechAnalysisSelf>("MA"); }

// When the base rejects the range (null range or bars), nothing changes and 0 is returned.
// Otherwise the base has already computed, ranged and placed the candles, and the range's decimals
// replace the indicator's.
int CTechAnalysisKLine::SetData(const SKLineRange* range) {
  if (!CTechAnalysisBasePic::SetData(range)) return 0;
  m_nDecimals = range->decimals;
  if (m_pMA) {
    m_pMA->SetData(range);
    float maMax, maMin;
    m_pMA->GetRange(&maMax, &maMin);
    if (maMax > m_fMax && maMax != 0.0f) m_fMax = maMax;
    if (maMin < m_fMin && maMin != 0.0f) m_fMin = maMin;
    m_pMA->SetRange(m_fMax, m_fMin);
    m_pMA->RecalcPixels();
    // The overlay may have widened the range the candles were placed in.
    RecalcPixels();
  }
  return 1;
}

// Returns 1 in the plot, 2 in the mark band under the title and 0 elsewhere; the point is stored
// either way.
int CTechAnalysisKLine::HitTest(int x, int y) {
  m_ptLast = POINT{x, y};
  if (PtInRect(m_rcPlot, m_ptLast)) return 1;
  if (PtInRect(m_rcMarks, m_ptLast)) return 2;
  return 0;
}

// From the top: a 16-pixel title, a 12-pixel mark band, the grid and plot, then a 12-pixel bottom
// strip whose first pixel row is m_rcBottom. With top 0 and bottom 200, the marks band is 16..28,
// the plot is 28..188 and m_rcBottom is 188..189.
const RECT* CTechAnalysisKLine::SetRect(int left, int top, int right, int bottom) {
  m_rcPicture = RECT{left, top, right, bottom};
  m_rcTitle = RECT{left, top, right, top + 16};
  m_rcMarks = RECT{left, top + 16, right, top + 28};
  m_rcBottom = RECT{left, bottom - 12, right, bottom - 11};
  m_rcGrid = RECT{left, top + 28, right, bottom - 12};
  m_rcPlot = RECT{left + 3, top + 28, right - 3, bottom - 12};
  if (m_pMA) {
    // Bit 4 makes the overlay's Paint skip its own grid, so only the candles' grid is drawn.
    m_pMA->SetFlags(4);
    // The overlay shares the candles' title, grid, plot and picture rects; kind 2 also recomputes
    // its rows against the new plot.
    m_pMA->SetRectByKind(m_rcTitle.left, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom, 0);
    m_pMA->SetRectByKind(m_rcGrid.left, m_rcGrid.top, m_rcGrid.right, m_rcGrid.bottom, 1);
    m_pMA->SetRectByKind(left, top, right, bottom, 3);
    m_pMA->SetRectByKind(m_rcPlot.left, m_rcPlot.top, m_rcPlot.right, m_rcPlot.bottom, 2);
  }
  RecalcPixels();
  return &m_rcPicture;
}

void CTechAnalysisKLine::SetCaption(const std::string& caption, int) {
  m_strCaption = caption;
  // The indent is a character count that the base DrawTitle multiplies by the width of "1"; size()
  // counts bytes, so a double-byte GBK character counts as two.
  if (m_pMA) m_pMA->SetTitleIndent(static_cast<int>(caption.size()));
}

void CTechAnalysisKLine::SetXPositions(const int* positions, int count) {
  CBasePic::SetXPositions(positions, count);
  if (m_pMA) m_pMA->SetXPositions(positions, count);
  RecalcPixels();
}

void CTechAnalysisKLine::SetCursorIndex(int index) {
  m_nCursor = index;
  if (m_pMA) m_pMA->SetCursorIndex(index);
}

// Null records give a count of 0, and a negative count is clamped to 0; one highlight flag per
// record is reset to off.
void CTechAnalysisKLine::SetExRightsData(const SExRightsRecord* records, int count) {
  m_pExRights = records;
  m_nExRights = records ? std::max(0, count) : 0;
  m_highlight.assign(static_cast<size_t>(m_nExRights), 0);
  PrepareMarks();
}

// Switches the highlight of every record at once; DrawExRightsMarks then picks the red square.
void CTechAnalysisKLine::SetExRightsHighlight(int on) {
  std::fill(m_highlight.begin(), m_highlight.end(), on != 0 ? 1 : 0);
}

// The candle pane has no parameters of its own; without the overlay the answer is 0.
int CTechAnalysisKLine::GetMaxParam() const { return m_pMA ? m_pMA->GetMaxParam() : 0; }

bool CTechAnalysisKLine::SelectIndicator() { return m_pMA && m_pMA->SelectIndicator(); }

void CTechAnalysisKLine::Zoom(bool widen) {
  if (widen) m_fScale *= 1.1f;
  else if (m_fScale > 1.0f) m_fScale = m_fScale * 10.0f / 11.0f;
  if (m_pMA) {
    m_pMA->SetRange(m_fMax, m_fMin);
    // the overlay shares the scale of the candles
    m_pMA->SetVerticalScale(m_fScale);
    m_pMA->RecalcPixels();
  }
  RecalcPixels();
}

int CTechAnalysisKLine::HitTestTitle(int x, int y) {
  const POINT pt{x, y};
  // Only the overlay has parameters: 2 is answered for the stretch after the caption that is as
  // wide as the overlay's parameter rect.
  if (!PtInRect(m_rcTitle, pt) || !m_pMA) return 0;
  const RECT* ma = m_pMA->GetParamRect();
  // m_rcParam.left is the caption's end as set by the last DrawTitle.
  m_rcParam.right = m_rcParam.left + (ma->right - ma->left);
  return PtInRect(m_rcParam, pt) ? 2 : 0;
}

int CTechAnalysisKLine::OnMouse(int x, int y) {
  const POINT pt{x, y};
  // Leaving the plot clears any interval, which is a no-op in this class.
  if (!PtInRect(m_rcPlot, pt)) ClearInterval();
  // This position decides which mark tips DrawInfoMarks and DrawExRightsMarks show.
  m_ptMouse = pt;
  if (m_pMA) return m_pMA->OnMouse(x, y);
  // Without the overlay, 1 asks for a repaint over the mark band or the bottom strip, where tips
  // appear.
  return PtInRect(m_rcMarks, pt) || PtInRect(m_rcBottom, pt) ? 1 : 0;
}

int CTechAnalysisKLine::ClearInterval() { return 0; }

// The candles are no line: only the moving averages drawn over them can
// be picked, and a miss leaves the press and the menu to the pane under
// the mouse.
int CTechAnalysisKLine::OnLButtonDown(int x, int y) {
  if (CTechAnalysisBasePic::OnLButtonDown(x, y)) return 1;
  return m_pMA ? m_pMA->OnLButtonDown(x, y) : 0;
}

int CTechAnalysisKLine::HitTestLine(int x, int y) {
  if (CTechAnalysisBasePic::HitTestLine(x, y)) return 1;
  return m_pMA ? m_pMA->HitTestLine(x, y) : 0;
}

// Highs and lows are compared as integers in kPriceUnit steps, truncated toward zero, and
// converted back. Strict comparisons keep the earliest bar on ties. Every bar from m_nFirst to the
// last counts, not only the visible ones, and an invalid m_nFirst leaves the range unchanged.
void CTechAnalysisKLine::CalcRange() {
  if (m_pBars == nullptr || m_nFirst < 0 || m_nFirst >= m_nBarCount) return;
  int64_t high = INT64_MIN, low = INT64_MAX;
  for (int i = m_nFirst; i < m_nBarCount; ++i) {
    const int64_t h = static_cast<int64_t>(double(m_pBars[i].fHigh) * kPriceUnit);
    const int64_t l = static_cast<int64_t>(double(m_pBars[i].fLow) * kPriceUnit);
    if (h > high) {
      high = h;
      m_nHighBar = i;
    }
    if (l < low) {
      low = l;
      m_nLowBar = i;
    }
  }
  m_nGridLines = 5;
  m_fMax = float(double(high) / kPriceUnit);
  m_fMin = float(double(low) / kPriceUnit);
}

// Five labels, one per quarter of the scaled span: a range of 10..12 at scale 1 gives 10, 10.5,
// 11, 11.5 and 12. Drawing order puts the grid and histogram under the candles, and the overlay
// and the extremes over them.
int CTechAnalysisKLine::Paint(CChartPainter& p) {
  if (m_pX == nullptr || m_nFirst < 0) return 0;
  m_pLabelFont = CSysStyle::GetInstance()->GetFont(2);
  float values[5];
  for (int i = 0; i < 5; ++i) values[i] = m_fMin + (m_fMax - m_fMin) * m_fScale / 4.0f * float(i);
  DrawValueGrid(p, m_rcGrid, values, 5, 4, SchemeColor(6), SchemeColor(40));
  DrawVolumeByPrice(p);
  ChooseDrawnBars(p, false);
  DrawCandles(p);
  DrawInfoMarks(p);
  DrawExRightsMarks(p);
  DrawTitle(p);
  if (m_pMA) m_pMA->Paint(p);
  DrawHighLow(p);
  return 1;
}

// The parameter rect begins where the caption ends; the caption's right edge is kept for
// TitlesRight.
void CTechAnalysisKLine::DrawTitle(CChartPainter& p) {
  CFont* font = TitleFont();
  p.Text(m_strCaption, m_rcTitle, DT_LEFT | DT_VCENTER | DT_SINGLELINE, SchemeColor(38), font);
  m_rcParam = m_rcTitle;
  m_rcParam.left += p.TextExtent(m_strCaption, font).cx;
  m_nTitleRight = m_rcParam.left;
}

int CTechAnalysisKLine::TitlesRight() const {
  // The rightmost of the caption and the overlay's title.
  return m_pMA ? std::max(m_nTitleRight, m_pMA->TitlesRight()) : m_nTitleRight;
}

void CTechAnalysisKLine::DrawTitles(CChartPainter& p) {
  DrawTitle(p);
  if (m_pMA) m_pMA->DrawTitle(p);
}

// Each pixel row of the plot, counted from the bottom, gets the volume of every bar whose
// low-to-high span covers it, divided by the price per row. The rows are then scaled so that the
// fullest row spans two thirds of the plot width.
void CTechAnalysisKLine::PrepareVolumeByPrice() {
  m_volumeByPrice.clear();
  if (!(m_nFlags & 2) || !m_pBars || m_nFirst < 0) return;
  const int height = m_rcPlot.bottom - m_rcPlot.top;
  // Plots taller than 2047 rows get no histogram.
  if (height <= 0 || height > 2047) return;
  const double unit = (double(m_fMax) - m_fMin) / height;
  // A flat or non-numeric range leaves the histogram empty.
  if (!(unit > 0.0)) return;
  std::vector<int64_t> counters(static_cast<size_t>(height), 0);
  for (int i = m_nFirst; i < m_nBarCount; ++i) {
    const SHistoryUnit& bar = m_pBars[i];
    const int lowRow = std::max(0, ToPixel((double(bar.fLow) - m_fMin) / unit));
    const int highRow = std::min(height - 1, ToPixel((double(bar.fHigh) - m_fMin) / unit));
    // Example: plot height 100 and range 10..20 give a unit of 0.1. A bar from 12 to 13 covers
    // rows 20 to 30, and each of those rows gains its volume times 10.
    const int64_t add = static_cast<int64_t>(double(bar.nVolume) / unit);
    for (int r = lowRow; r <= highRow; ++r) counters[static_cast<size_t>(r)] += add;
  }
  const int64_t largest = *std::max_element(counters.begin(), counters.end());
  if (largest <= 0) return;
  const double width = m_rcPlot.right - m_rcPlot.left;
  m_volumeByPrice.resize(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r)
    m_volumeByPrice[static_cast<size_t>(r)] =
        ToPixel(width * double(counters[static_cast<size_t>(r)]) / double(largest) * 2.0 / 3.0);
}

void CTechAnalysisKLine::DrawVolumeByPrice(CChartPainter& p) const {
  const SPenSpec pen{PS_SOLID, 1, SchemeColor(23)};
  for (size_t r = 0; r < m_volumeByPrice.size(); ++r) {
    const int y = m_rcPlot.bottom - static_cast<int>(r);
    // Row r is drawn at bottom minus r, from the plot's right edge leftward.
    p.Line(m_rcPlot.right, y, m_rcPlot.right - m_volumeByPrice[r], y, pen);
  }
}

void CTechAnalysisKLine::DrawMark(CChartPainter& p, int kind, int x, int y) {
  // information: a blue square; ex-rights: an orange square, red when highlighted
  static constexpr COLORREF kColors[3] = {RGB(0, 128, 255), RGB(255, 160, 0), RGB(255, 0, 0)};
  // The kind indexes the colour table: 0 is information, 1 is ex-rights and 2 is highlighted
  // ex-rights.
  p.Rect(RECT{x, y, x + kMarkSize, y + kMarkSize}, SPenSpec{PS_SOLID, 1, kColors[kind]},
         kColors[kind]);
}

void CTechAnalysisKLine::PrepareMarks() {
  m_infoMarks.clear();
  m_exRightsMarks.clear();
  if (!m_pBars || !m_pX || m_nFirst < 0) return;
  // Every visible bar whose masked date equals an entry's date gets its own mark, so several
  // minute bars of one day each carry the mark.
  if (m_pInfoMarks && m_nFlags != 0)
    for (const auto& entry : *m_pInfoMarks)
      for (int i = 0; i < m_nXCount && m_nFirst + i < m_nBarCount; ++i)
        if ((static_cast<uint32_t>(m_pBars[m_nFirst + i].nDate) & kDateBits) == entry.first)
          m_infoMarks.push_back(SMark{m_pX[i], entry.first, -1});
  // Ex-rights marks need records, bars from m_nFirst and at least one x position.
  if (!m_pExRights || m_nBarCount <= m_nFirst || m_nXCount == 0) return;
  // Each record marks the first visible bar on or after its date.
  const int last = std::min(m_nBarCount, m_nFirst + m_nXCount) - 1;
  const uint32_t firstDate = static_cast<uint32_t>(m_pBars[m_nFirst].nDate) & kDateBits;
  const uint32_t lastDate = static_cast<uint32_t>(m_pBars[last].nDate) & kDateBits;
  for (int k = 0; k < m_nExRights; ++k) {
    const uint32_t date = static_cast<uint32_t>(m_pExRights[k].date) & kDateBits;
    if (date < firstDate) continue;
    // The records are scanned in order, and the first one past the last visible date ends the
    // scan.
    if (date > lastDate) break;
    // Example: with visible bars dated 5, 6 and 9, a record dated 7 is marked on the bar dated 9.
    for (int i = m_nFirst; i <= last; ++i) {
      if ((static_cast<uint32_t>(m_pBars[i].nDate) & kDateBits) < date) continue;
      m_exRightsMarks.push_back(SMark{m_pX[i - m_nFirst], 0, k});
      break;
    }
  }
}

RECT CTechAnalysisKLine::InfoTipReach(const SMark& m) const {
  return RECT{m.x, m_rcMarks.top, m.x + 10, m_rcMarks.bottom};
}

RECT CTechAnalysisKLine::ExRightsTipReach(const SMark& m) const {
  return RECT{m.x, m_rcBottom.top, m.x + m_nCandleWidth, m_rcPicture.bottom};
}

bool CTechAnalysisKLine::ShowsTipAt(POINT pt) const {
  // The caption shows no tip; the moving averages' title does.
  if (m_pMA && m_pMA->ShowsTipAt(pt)) return true;
  // As the marks draw their tips: an information mark only while it has
  // a text, an ex-rights mark always.
  if (m_pBars && m_pInfoMarks)
    for (const SMark& m : m_infoMarks)
      if (PtInRect(InfoTipReach(m), pt) && m_pInfoMarks->count(m.date) != 0) return true;
  // Any ex-rights mark under the point shows a tip.
  return std::any_of(m_exRightsMarks.begin(), m_exRightsMarks.end(),
                     [&](const SMark& m) { return PtInRect(ExRightsTipReach(m), pt) != 0; });
}

void CTechAnalysisKLine::DrawInfoMarks(CChartPainter& p) {
  if (!m_pBars || !m_pInfoMarks) return;
  // A separator line is drawn along the top of the mark band.
  p.Line(m_rcMarks.left, m_rcMarks.top, m_rcMarks.right, m_rcMarks.top,
         SPenSpec{PS_SOLID, 1, SchemeColor(6)});
  for (const SMark& m : m_infoMarks) {
    DrawMark(p, 0, m.x + m_nCandleWidth / 2 - 3, m_rcMarks.top + 1);
    // A tip is drawn only while the mouse is in the mark's reach and the map still holds text for
    // its date.
    if (!PtInRect(InfoTipReach(m), m_ptMouse)) continue;
    const auto text = m_pInfoMarks->find(m.date);
    if (text != m_pInfoMarks->end()) DrawTip(p, m_ptMouse.x, m_ptMouse.y, text->second);
  }
}

// The text format is chosen by which fields are nonzero: a rights price first, then a dividend
// with shares, a dividend alone, or else shares alone. Shares are read in thousandths, the rights
// price in ten-thousandths and the dividend in kPriceUnit steps; snprintf cuts anything past 160
// bytes.
std::string CTechAnalysisKLine::ExRightsText(const SExRightsRecord& r) {
  char text[160];
  const double shares = r.shares / 1000.0;
  if (r.rightsPrice != 0)
    std::snprintf(text, sizeof text, GBK("%d 每10股配%.2f股 每股%.2f元"), r.date,
                  static_cast<int16_t>(r.shares) / 1000.0, r.rightsPrice / 10000.0);
  else if (r.dividend != 0 && r.shares != 0)
    std::snprintf(text, sizeof text, GBK("%d 每10股分红利%.2f元 送红股%.2f股"), r.date,
                  r.dividend / kPriceUnit, shares);
  else if (r.dividend != 0)
    std::snprintf(text, sizeof text, GBK("%d 每10股分红%.2f元"), r.date, r.dividend / kPriceUnit);
  else std::snprintf(text, sizeof text, GBK("%d 每10股送%.2f股"), r.date, shares);
  return text;
}

void CTechAnalysisKLine::DrawExRightsMarks(CChartPainter& p) {
  for (const SMark& m : m_exRightsMarks) {
    const size_t k = static_cast<size_t>(m.record);
    // m.record indexes m_highlight, which SetExRightsData sized to the record count; the square
    // sits 11 pixels above the picture's bottom in the bottom strip.
    DrawMark(p, m_highlight[k] ? 2 : 1, m.x + m_nCandleWidth / 2 - 3, m_rcPicture.bottom - 11);
    if (PtInRect(ExRightsTipReach(m), m_ptMouse))
      DrawTip(p, m_ptMouse.x, m_ptMouse.y, ExRightsText(m_pExRights[m.record]));
  }
}

void CTechAnalysisKLine::DrawHighLow(CChartPainter& p) {
  // Both extreme bars must be among the visible columns, otherwise neither label is drawn.
  if (!m_pX || !m_pBars || m_nHighBar < m_nFirst || m_nLowBar < m_nFirst) return;
  if (m_nHighBar - m_nFirst >= m_nXCount || m_nLowBar - m_nFirst >= m_nXCount) return;
  CFont* font = TitleFont();
  const SPenSpec pen{PS_SOLID, 1, SchemeColor(3)};
  // The box is the text's own measure: nothing to elide (an end ellipsis
  // cut a label whose drawn width came out a pixel wider than measured).
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;
  // Each label is a three-line arrow from the bar's middle, with the text starting 11 pixels away.
  // Example: x 500, text 40 wide and plot right 530 give 551, which is past 530, so the arrow
  // points left and the box spans 449..489.
  auto label = [&](int bar, float value, bool high) {
    const std::string text = FormatFixed(value, m_nDecimals);
    const SIZE s = p.TextExtent(text, font);
    const int x = m_pX[bar - m_nFirst] + m_nCandleWidth / 2;
    const int y = ValueToY(value) - (high ? 1 : 0);
    const bool mirror = x + 11 + s.cx > m_rcPlot.right;
    const int dir = mirror ? -1 : 1;
    p.Line(x, y, x + 10 * dir, y, pen);
    p.Line(x, y, x + 5 * dir, y - 2, pen);
    p.Line(x, y, x + 5 * dir, y + 2, pen);
    // The high label hangs below its arrow and the low label sits above it, so both stay on the
    // price side of the line.
    const int top = high ? y : y - 1 - s.cy;
    const RECT box = mirror ? RECT{x - 11 - s.cx, top, x - 11, top + s.cy}
                            : RECT{x + 11, top, x + 11 + s.cx, top + s.cy};
    p.Text(text, box, format, SchemeColor(high ? 2 : 4), font);
  };
  label(m_nHighBar, m_pBars[m_nHighBar].fHigh, true);
  label(m_nLowBar, m_pBars[m_nLowBar].fLow, false);
}

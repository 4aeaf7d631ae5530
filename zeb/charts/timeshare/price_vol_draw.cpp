// Painting of the time-share object: time axis, title line, the two
// pictures and the floating information box.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/gbk.h"
#include "zeb/painter/chart_painter.h"
#include "zeb/painter/culling_painter.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/charts/timeshare/price_vol_obj.h"
#include "zeb/store/public_store.h"

namespace {

// Divides by the unit and shows the given decimals: 10250 with 2 decimals and a unit of 1000 gives
// "10.25".
std::string PriceText(int64_t value, int decimals, int divisor) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value) / divisor);
  return text;
}

// Draws fields one after another along a strip, each left-aligned and
// vertically centred; a field that would pass the right edge ends the line.
class TitleWriter {
 public:
  // Fields start at the strip's left edge. Without stopAtEdge, text runs past the right edge
  // because DT_NOCLIP is set.
  TitleWriter(CChartPainter& painter, CFont* font, const RECT& strip, bool stopAtEdge)
      : painter_(painter), font_(font), strip_(strip), x_(strip.left), stop_(stopAtEdge) {}
  void Field(const std::string& text, COLORREF color) {
    // Once a field has overflowed, every later field is dropped; Gap still moves x, but nothing
    // more is drawn.
    if (full_) return;
    const int width = painter_.TextExtent(text, font_).cx;
    // The field that would overflow is not drawn either.
    if (stop_ && x_ + width > strip_.right) {
      full_ = true;
      return;
    }
    const RECT box{x_, strip_.top, x_ + width, strip_.bottom};
    painter_.Text(text, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, color, font_);
    x_ += width;
  }
  void Gap(int pixels) { x_ += pixels; }

 private:
  CChartPainter& painter_;
  CFont* font_;
  RECT strip_;
  int x_;
  bool stop_;
  bool full_ = false;
};

// The rows of a strip across the whole width with a strip's height above and
// below: its texts are laid out along it, unclipped, and may run past its
// ends.
RECT TextBand(const RECT& strip) {
  const int h = strip.bottom - strip.top;
  // Half the int limits keep right - left within int: INT_MAX / 2 - INT_MIN / 2 equals INT_MAX. A
  // strip on rows 0..18 gives a band on rows -18..36.
  return RECT{INT_MIN / 2, strip.top - h, INT_MAX / 2, strip.bottom + h};
}

// One font for each title size of the process: made once, not at each paint.
CFont* TitleFont(bool large) {
  // Each font is created on the first call for its size, at height 12 or 16, and is never deleted.
  const auto make = [](int height) {
    auto* f = new CFont;
    f->CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 134, 0, 0, 0, 0, "Tohoma");
    return f;
  };
  static CFont* const regular = make(12);
  static CFont* const big = make(16);
  return large ? big : regular;
}

}  // namespace

// Draws background and overlay in one pass. A null DC returns 0.
int CPriceVolObj::Draw(CDC* dc) {
  if (!dc) return 0;
  CDCPainter painter(dc);
  Paint(painter);
  return 1;
}

void CPriceVolObj::DrawBack(CDC* dc, const std::vector<RECT>* areas) {
  // A null list means the whole background, while an empty list means that nothing needs painting.
  if (!dc || (areas && areas->empty())) return;
  CDCPainter painter(dc);
  if (!areas) return PaintBack(painter);
  // What lies wholly outside the areas is not even laid out.
  CCullingPainter culled(painter, *areas);
  PaintBack(culled);
}

void CPriceVolObj::DrawOverlay(CDC* dc, const std::vector<RECT>* areas) {
  // Nothing is drawn when there is no cursor column and no box.
  if (!dc || (areas && areas->empty()) || !HasOverlay()) return;
  if (!areas) {
    CDCPainter painter(dc);
    return PaintOverlay(painter);
  }
  // The DC is clipped to the areas, so the inverting cursor changes no pixel outside them. The
  // painters live in the inner block so they are gone before the saved state is restored.
  const int saved = ClipToAreas(dc, *areas);
  {
    CDCPainter painter(dc);
    CCullingPainter culled(painter, *areas);
    PaintOverlay(culled);
  }
  dc->RestoreDC(saved);
}

bool CPriceVolObj::HasOverlay() const { return !OverlayAreas().empty(); }

std::vector<RECT> CPriceVolObj::OverlayAreas() const {
  std::vector<RECT> areas;
  // Only the cursor columns that are not empty count.
  for (const CDynBasePic* pic :
       {static_cast<const CDynBasePic*>(&m_pricePic), static_cast<const CDynBasePic*>(&m_volPic)})
    if (const RECT column = pic->CursorColumn(); !IsRectEmpty(column)) areas.push_back(column);
  // The box's frame lies on its edges.
  if (InfoBoxShown())
    areas.push_back(
        RECT{m_rcInfo.left - 1, m_rcInfo.top - 1, m_rcInfo.right + 1, m_rcInfo.bottom + 1});
  return areas;
}

bool CPriceVolObj::TitleShowsLast() const {
  using namespace timeshare_style;
  // True when the title is shown in a quote layout, which carries the last price. TakeRepaint then
  // adds the title strip to the areas to repaint after a new tick.
  return !(m_nStyle & kNoTitle) && (m_nStyle & (kQuoteTitle | kQuoteTitleShort)) != 0;
}

// Takes the pending changes and clears them first, so each change is reported only once. When
// changes need more than a partial repaint, it sets whole and returns false.
bool CPriceVolObj::TakeRepaint(SChartRepaint* out) {
  const CChartChanges changes = m_unpainted;
  const int first = m_nFirstUnpainted;
  m_unpainted = CChartChanges();
  m_nFirstUnpainted = INT_MAX;
  std::vector<RECT> before = std::move(m_overlayTaken);
  m_overlayTaken = OverlayAreas();
  out->Clear();
  if (changes.None()) return true;
  // Any change other than the last bar, the cursor or the overlay repaints the whole chart.
  if (!changes.Within(EChartChange::kLastBar | EChartChange::kCursor | EChartChange::kOverlay)) {
    out->whole = true;
    return false;
  }
  if (changes.Has(EChartChange::kLastBar)) {
    // One area down both pictures: an area is a pass over the chart.
    const int last = m_nDataCount - 1;
    RECT column{};
    // Covers the points from the first one written to the last, and the segment reaching the first
    // from the point before it. With first 100, for example, the column starts at point 99. The
    // columns of both pictures are joined.
    UnionRect(column, m_pricePic.PointsColumn(first, last), m_volPic.PointsColumn(first, last));
    out->back.push_back(column);
    if (TitleShowsLast()) out->back.push_back(m_rcTitle);
    ClipAreasTo(out->back, m_rect);
  }
  // The cursor's lines and the box (which shows the figures of the point
  // under the cursor) where they lay and lie; the box may be dragged off
  // the chart.
  out->overlay = std::move(before);
  SChartRepaint::AddAreas(&out->overlay, m_overlayTaken);
  return true;
}

void CPriceVolObj::Paint(CChartPainter& painter) {
  // The background goes first, because the cursor inverts whatever lies beneath it.
  PaintBack(painter);
  PaintOverlay(painter);
}

void CPriceVolObj::PaintBack(CChartPainter& painter) {
  // The labels are unclipped and may spill out of their strip, so the test uses a band that is
  // wider and taller than it.
  if (!(m_nStyle & timeshare_style::kNoTimeAxis) && painter.Reaches(TextBand(m_rcAxis)))
    DrawTimeAxis(painter);
  if (!(m_nStyle & timeshare_style::kNoTitle) && painter.Reaches(TextBand(m_rcTitle)))
    DrawTitle(painter);
  m_pricePic.Paint(painter);
  m_volPic.Paint(painter);
}

void CPriceVolObj::PaintOverlay(CChartPainter& painter) {
  m_pricePic.DrawCursor(painter);
  m_volPic.DrawCursor(painter);
  if (InfoBoxShown()) m_pInfoBox->Paint(painter);
}

void CPriceVolObj::DrawTimeAxis(CChartPainter& painter) {
  // With two points or fewer, the divisor below would be zero or negative.
  if (m_nPoints <= 2) return;
  CSysStyle* style = CSysStyle::GetInstance();
  CFont* font = style->GetFont(2);
  const COLORREF color = style->GetColor(5);
  const uint16_t market = m_pItem ? m_pItem->market : 0;
  const int width = m_rcAxis.right - m_rcAxis.left;
  // One label every 60 points, from point 0 up to m_nPoints inclusive.
  for (int i = 0; i <= m_nPoints; i += 60) {
    const int t = m_pStore->MinuteIndexToTime(market, static_cast<uint16_t>(i), 0);
    char text[16];
    // t is in minutes: 570 prints as "09:30".
    std::snprintf(text, sizeof text, "%02d:%02d", (t / 60) % 100, t % 60);
    // Spacing divides by m_nPoints - 2, the two extra points SetStock adds. With 242 points, i =
    // 240 lands on the right edge.
    const int x = m_rcAxis.left + width * i / (m_nPoints - 2);
    const SIZE size = painter.TextExtent(text, font);
    const RECT box{x - size.cx / 2, m_rcAxis.top, x - size.cx / 2 + size.cx,
                   m_rcAxis.top + size.cy};
    painter.Text(text, box, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP, color, font);
  }
}

void CPriceVolObj::DrawTitle(CChartPainter& painter) {
  using namespace timeshare_style;
  // Nothing is drawn without an item or without data.
  if (!m_pItem || m_nDataCount <= 0) return;
  CSysStyle* style = CSysStyle::GetInstance();
  CFont& font = *TitleFont((m_nStyle & kLargeTitle) != 0);
  const SCodeInfo key = m_pItem->GetKey();
  const int decimals = CPublic::GetPriceDecimals(&key), divisor = CPublic::GetPriceUnit(&key);
  const int64_t last = m_arPrice[m_nDataCount - 1];
  const int64_t change = last - static_cast<int64_t>(m_nPreClose);
  const COLORREF neutral = style->GetColor(37);
  // Only a positive change takes the first colour; zero and falling prices share the other.
  const COLORREF valueColor = style->GetColor(change > 0 ? 2 : 4);
  char code[16];
  std::snprintf(code, sizeof code, "%06d ", m_pItem->code);
  const std::string codeName = code + m_pItem->GetName();
  const int stripWidth = m_rcTitle.right - m_rcTitle.left;
  if (m_nStyle & kQuoteTitle) {
    const int w =
        painter
            .TextExtent(GBK("000000 商品名称商品名称   成交:0000.00   涨跌:-000.00   幅度:-00.00%"),
                        &font)
            .cx;
    // The gap is a quarter of what half the strip leaves beside a sample line, plus 4. A strip of
    // 800 and a sample of 300 give (400 - 300) / 4 + 4 = 29.
    const int gap = (stripWidth / 2 - w) / 4 + 4;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f%%",
                  m_nPreClose ? change * 100.0 / m_nPreClose : 0.0);
    TitleWriter t(painter, &font, m_rcTitle, false);
    t.Field(codeName, neutral);
    t.Gap(gap);
    t.Field(GBK("   成交:"), neutral);
    t.Field(PriceText(last, decimals, divisor), valueColor);
    t.Gap(gap);
    t.Field(GBK("   涨跌:"), neutral);
    t.Field(PriceText(change, decimals, divisor), valueColor);
    t.Gap(gap);
    t.Field(GBK("   幅度:"), neutral);
    t.Field(percent, valueColor);
  } else if (m_nStyle & kQuoteTitleShort) {
    const int w = painter.TextExtent(GBK("成交:0000.00涨跌:-000.00成交量:0000000手"), &font).cx;
    // The leftover width is split four ways, and a gap under 1 becomes 4. This writer stops at the
    // edge, so fields that do not fit are dropped.
    int gap = (stripWidth - w) / 4;
    if (gap < 1) gap = 4;
    char volume[32];
    // Shows the last point's volume.
    std::snprintf(volume, sizeof volume, "%d%s", m_arVolume[m_nDataCount - 1], GBK("手"));
    TitleWriter t(painter, &font, m_rcTitle, true);
    t.Field(codeName, neutral);
    t.Gap(gap);
    t.Field(GBK("成交:"), neutral);
    t.Field(PriceText(last, decimals, divisor), valueColor);
    t.Gap(gap);
    t.Field(GBK("涨跌:"), neutral);
    t.Field(PriceText(change, decimals, divisor), valueColor);
    t.Gap(gap);
    t.Field(GBK("成交量:"), neutral);
    t.Field(volume, style->GetColor(1));
  } else if (m_nStyle & kDateTitle) {
    char date[16];
    std::snprintf(date, sizeof date, "%d", m_nTradeDate);
    painter.Text(date, m_rcTitle, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, neutral,
                 &font);
  } else {
    TitleWriter t(painter, &font, m_rcTitle, false);
    t.Field(GBK("分时走势"), style->GetColor(25));
    t.Gap(5);
    t.Field(codeName, style->GetColor(20));
  }
}

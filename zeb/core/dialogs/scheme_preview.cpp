// The settings page's working scheme and its sample (scheme_preview.h).
#include "zeb/core/dialogs/scheme_preview.h"

#include <cstdio>
#include <string>

#include "platform/gbk.h"

namespace {

CSysStyle* Scheme() { return CSysStyle::GetInstance(); }

// The page's own font for the sample's labels.
constexpr int kSampleFontHeight = 12;
constexpr BYTE kGb2312Charset = 134;

SIZE Extent(CDC* dc, const char* gbk) { return dc->GetTextExtent(gbk); }

}  // namespace

CSchemePreview::CSchemePreview() {
  ReloadColors();
  ReloadFonts();
}

CSchemePreview::~CSchemePreview() { FreeFonts(); }

void CSchemePreview::ReloadColors() {
  // A copy of the scheme's list, in the scheme's order. HasChanges compares colours by position,
  // so it relies on this order.
  m_colors = *Scheme()->GetColorList();
  OnChanged();
}

void CSchemePreview::ReloadFonts() {
  // Deletes the old fonts first, so reloading again does not leave the previous fonts behind.
  FreeFonts();
  for (const SFontEntry& e : *Scheme()->GetFontList()) {
    SFontEntry copy = e;
    // Each working entry gets a font of its own, made from its face, size and style. The copies
    // never share the scheme's fonts, and FreeFonts deletes only these.
    copy.font = CSysStyle::CreateFont(copy.face, copy.size, copy.style);
    m_fonts.push_back(copy);
  }
  OnChanged();
}

COLORREF CSchemePreview::GetColor(int id) const {
  for (const SColorEntry& e : m_colors)
    if (e.id == id) return e.color;
  return CLR_INVALID;
}

// Only the first entry with the id changes. OnChanged fires even when no entry matched, so the
// window repaints either way.
void CSchemePreview::SetColor(int id, COLORREF color) {
  for (SColorEntry& e : m_colors) {
    if (e.id != id) continue;
    e.color = color;
    break;
  }
  OnChanged();
}

const SFontEntry* CSchemePreview::FindFont(int id) const {
  for (const SFontEntry& e : m_fonts)
    if (e.id == id) return &e;
  return m_fonts.empty() ? nullptr : &m_fonts.front();
}

void CSchemePreview::SetFont(const SFontEntry& entry) {
  for (SFontEntry& e : m_fonts) {
    if (e.id != entry.id) continue;
    e.size = entry.size;
    e.style = entry.style;
    platform::GbkCopyCut(e.face, sizeof e.face, entry.face);
    // The old font is deleted before the new one is made. The caller's entry.font is never taken,
    // so the caller keeps owning it.
    delete e.font;
    e.font = CSysStyle::CreateFont(e.face, e.size, e.style);
    break;
  }
  OnChanged();
}

void CSchemePreview::FreeFonts() {
  for (SFontEntry& e : m_fonts) delete e.font;
  m_fonts.clear();
}

bool CSchemePreview::HasChanges() const {
  const std::vector<SColorEntry>& colors = *Scheme()->GetColorList();
  const std::vector<SFontEntry>& fonts = *Scheme()->GetFontList();
  // A list of a different length counts as changed. Colours are compared by position only, not by
  // id, and fonts use SFontEntry's own ==.
  if (colors.size() != m_colors.size() || fonts.size() != m_fonts.size()) return true;
  for (size_t i = 0; i < colors.size(); ++i) {
    if (colors[i].color != m_colors[i].color) return true;
  }
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (!(fonts[i] == m_fonts[i])) return true;
  }
  return false;
}

int CSchemePreview::SaveColors() {
  return Scheme()->SaveColors(Scheme()->GetCurrentScheme(), m_colors);
}

int CSchemePreview::SaveFonts() {
  return Scheme()->SaveFonts(Scheme()->GetCurrentScheme(), m_fonts);
}

// ---- The sample ----

SPreviewLayout CSchemePreview::Layout(CDC* dc, const RECT& client) const {
  SPreviewLayout l;
  // Example client {0,0,400,300} with a 12-pixel text height: axisRight = 2+200+10 = 212, chartTop
  // = 14, chartBottom = 14+150-24 = 140, and tableTop = 158.
  const int L = client.left, T = client.top, R = client.right;
  const int W = client.right - client.left, H = client.bottom - client.top;
  CFont font;
  // Measures with the same 12-pixel sample font that PaintSample selects, so the geometry matches
  // the painted text.
  font.CreateFont(kSampleFontHeight, 0, 0, 0, 0, 0, 0, 0, kGb2312Charset, 0, 0, 0, 0, "Tohoma");
  CFont* old = dc->SelectObject(&font);

  const SIZE title = Extent(dc, GBK("大标题"));
  const int h = title.cy;
  l.titleHeight = h;
  l.titleText = RECT{L + 2, T + 2, L + 2 + title.cx, T + 2 + h};
  const int highlightWidth = Extent(dc, GBK("高亮背景色")).cx;
  l.highlight =
      RECT{l.titleText.right + 6, T + 2, l.titleText.right + 6 + highlightWidth, T + 2 + h};

  l.axisLeft = L + 2;
  l.axisRight = l.axisLeft + W / 2 + 10;
  l.chartTop = T + h + 2;
  l.chartBottom = l.chartTop + H / 2 - 24;

  const SIZE candle = Extent(dc, GBK("阴线"));
  l.candleWidth = candle.cx;
  for (int i = 0; i < 3; ++i) l.candleLeft[i] = l.axisLeft + 8 + i * (candle.cx + 6);
  // The body starts below the candle label (drawn at chartTop+16), its height, a 4-pixel gap and
  // the 8-pixel upper wick.
  l.bodyTop = l.chartTop + 16 + candle.cy + 4 + 8;
  l.bodyBottom = l.chartTop + 76;

  l.legendLeft = l.axisRight + 6;
  const int vh = Extent(dc, GBK("成交量: ")).cy;
  l.legendLineY[0] = T + 2 + vh / 2;
  for (int k = 1; k <= 7; ++k) l.legendLineY[k] = T + k * vh + 2 + 2 * k + vh / 2;

  const int rowHeight = 2 * Extent(dc, "1").cy;
  const int widths[5] = {30, Extent(dc, GBK("中国高科")).cx + 8, Extent(dc, "18.88").cx + 8,
                         Extent(dc, "1324568").cx + 8, Extent(dc, "18.88").cx + 8};
  const int tableTop = T + H / 2 + 8;
  for (int row = 0; row < 2; ++row) {
    int x = L;
    for (int col = 0; col < 5; ++col) {
      l.cells[row][col] =
          RECT{x, tableTop + row * rowHeight, x + widths[col], tableTop + (row + 1) * rowHeight};
      x += widths[col];
    }
  }
  (void)R;
  // FindFont falls back to the first entry, so a list without id 1 still measures the first
  // entry's label.
  const SFontEntry* list = FindFont(1);
  const int tableBottom = tableTop + 2 * rowHeight;
  // The gap below the table uses the label's height in the sample font. The second row's offset,
  // by contrast, uses the height in the entry's own font: 1.5 times 16 pixels puts fontRow2 24
  // pixels below fontRow1.
  l.fontRow1 = tableBottom + (list ? Extent(dc, list->label).cy : 0);
  // Restores the caller's font before trying the entry's font. The entry's font is then selected
  // and restored in turn, so Layout leaves dc as it found it.
  dc->SelectObject(old);
  int listHeight = 0;
  if (list && list->font) {
    CFont* before = dc->SelectObject(list->font);
    listHeight = Extent(dc, list->label).cy;
    dc->SelectObject(before);
  }
  l.fontRow2 = l.fontRow1 + int(1.5 * listHeight);
  return l;
}

void CSchemePreview::Paint(CDC* dc, const RECT& client) const {
  const int width = client.right - client.left, height = client.bottom - client.top;
  // A null dc or an empty or inverted rectangle paints nothing, so no zero-sized bitmap is made.
  if (!dc || width <= 0 || height <= 0) return;
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, width, height);
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // The sample is painted at origin 0,0 of a bitmap the client's size, then copied to the client's
  // corner in one blit so it appears without flicker.
  PaintSample(&memory, RECT{0, 0, width, height});
  dc->BitBlt(client.left, client.top, width, height, &memory, 0, 0, SRCCOPY);
  // The bitmap is taken out of the memory DC before both are destroyed at the end of the scope.
  memory.SelectObject(oldBitmap);
}

void CSchemePreview::PaintSample(CDC* dc, const RECT& client) const {
  // Layout runs on the same DC with the same rectangle, so each part is drawn where Layout reports
  // it.
  const SPreviewLayout l = Layout(dc, client);
  const int L = client.left, T = client.top, R = client.right, W = client.right - client.left;
  CFont font;
  font.CreateFont(kSampleFontHeight, 0, 0, 0, 0, 0, 0, 0, kGb2312Charset, 0, 0, 0, 0, "Tohoma");
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  // The whole sample is filled first. All text is then drawn transparent over it (417), so labels
  // keep this background.
  dc->FillSolidRect(&client, GetColor(19));

  auto text = [&](int x, int y, const char* gbk, int colorId) {
    dc->SetTextColor(GetColor(colorId));
    dc->TextOut(x, y, gbk);
  };
  // A fresh pen for each line, deselected before it goes out of scope.
  auto line = [&](int x1, int y1, int x2, int y2, COLORREF color) {
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
  };
  // DT_VCENTER needs DT_SINGLELINE to take effect. DT_NOPREFIX keeps any & in the text as written.
  // The rectangle is copied because DrawText takes a non-const pointer.
  auto cellText = [&](const RECT& cell, const char* gbk, COLORREF color, UINT align) {
    RECT r = cell;
    dc->SetTextColor(color);
    dc->DrawText(gbk, -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  };

  // Title and highlight.
  cellText(l.titleText, GBK("大标题"), GetColor(20), DT_CENTER);
  dc->FillSolidRect(&l.highlight, GetColor(23));
  // The highlight text is always white, whatever the scheme's colours.
  cellText(l.highlight, GBK("高亮背景色"), RGB(255, 255, 255), DT_CENTER);

  // Axes and their labels.
  const COLORREF axis = GetColor(6);
  line(l.axisLeft, l.chartTop, l.axisLeft, l.chartBottom, axis);
  line(l.axisLeft, l.chartBottom, l.axisRight, l.chartBottom, axis);
  text(l.axisLeft, l.chartBottom + 2, GBK("坐标"), 6);
  text(l.axisLeft + dc->GetTextExtent(GBK("坐标")).cx + 6, l.chartBottom + 2, "04/07/07 13:00", 5);

  // Candles: falling, rising, level.
  static const struct {
    const char* label;
    int colorId;
  } kCandles[3] = {{"阴线", 24}, {"阳线", 2}, {"平线", 3}};
  const int wickTop = l.bodyTop - 8;
  for (int i = 0; i < 3; ++i) {
    const COLORREF color = GetColor(kCandles[i].colorId);
    const int x = l.candleLeft[i], centre = x + l.candleWidth / 2;
    text(x, l.chartTop + 16, GBK(kCandles[i].label), kCandles[i].colorId);
    // The level candle is just one line from the wick top to chartTop+84, with no body.
    if (i == 2) {
      line(centre, wickTop, centre, l.chartTop + 84, color);
      continue;
    }
    // The upper wick ends at bodyTop (wickTop is bodyTop-8). The lower wick runs 8 pixels from
    // bodyBottom (chartTop+76) to chartTop+84. The body is 12 pixels wide, centred on the label.
    line(centre, wickTop, centre, wickTop + 8, color);
    line(centre, l.bodyBottom, centre, l.chartTop + 84, color);
    dc->FillSolidRect(centre - 6, l.bodyTop, 12, l.bodyBottom - l.bodyTop, color);
  }

  // Legend: volume, seven indicators, the information text colour.
  const int v = dc->GetTextExtent(GBK("成交量: ")).cx;
  const int vh = dc->GetTextExtent(GBK("成交量: ")).cy;
  text(l.legendLeft, T + 2, GBK("成交量: "), 1);
  line(l.legendLeft + v, l.legendLineY[0], R - 4, l.legendLineY[0], GetColor(1));
  for (int k = 1; k <= 7; ++k) {
    char label[32];
    std::snprintf(label, sizeof label, GBK("指标%d: "), k);
    // Indicator k uses colour id 6+k, so ids 7 to 13. Each label is raised by half its height so
    // that its middle meets its line.
    text(l.legendLeft, l.legendLineY[k] - vh / 2, label, 6 + k);
    line(l.legendLeft + v, l.legendLineY[k], R - 4, l.legendLineY[k], GetColor(6 + k));
  }
  // With vh = 12, indicator 7's label top is T+7·12+16 = T+100 and this text sits at T+8·12+18 =
  // T+114: one row and 2 pixels lower.
  text(l.legendLeft, T + 8 * vh + 18, GBK("资讯文本颜色"), 21);

  // The quote table.
  CPen grid(PS_SOLID, 1, GetColor(22));
  CPen* oldPen = dc->SelectObject(&grid);
  // A null brush makes Rectangle draw only the grid outline. Row 1 is filled first so the outline
  // stays on top of the fill.
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  for (int row = 0; row < 2; ++row) {
    for (const RECT& cell : l.cells[row]) {
      if (row == 1) dc->FillSolidRect(&cell, GetColor(35));
      dc->Rectangle(&cell);
    }
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  static const char* const kHeads[5] = {"", "证券名", "现价", "总数", "其它"};
  // The loop starts at column 1, so the first header cell stays blank.
  for (int col = 1; col < 5; ++col)
    cellText(l.cells[0][col], GBK(kHeads[col]), GetColor(25), DT_CENTER);
  text(l.cells[0][2].right - 10, l.cells[0][2].top + 7, GBK("↓"), 34);
  cellText(l.cells[1][0], "1", GetColor(25), DT_RIGHT);
  cellText(l.cells[1][1], GBK("深发展"), GetColor(32), DT_CENTER);
  cellText(l.cells[1][2], "18.88", GetColor(4), DT_RIGHT);
  cellText(l.cells[1][3], "1338870", GetColor(1), DT_RIGHT);
  cellText(l.cells[1][4], "10.03", GetColor(33), DT_RIGHT);

  // Font samples: each label in its own font.
  const struct {
    int id, colorId, x, y;
  } samples[5] = {{1, 25, L, l.fontRow1},
                  {2, 5, W / 3, l.fontRow1},
                  {3, 3, 2 * W / 3, l.fontRow1},
                  {4, 20, L, l.fontRow2},
                  {5, 36, W / 2, l.fontRow2}};
  for (const auto& s : samples) {
    const SFontEntry* entry = FindFont(s.id);
    // Null only when there are no fonts at all; a missing id paints the first entry's label in its
    // font.
    if (!entry) continue;
    // An entry without a font paints in the sample font still selected.
    CFont* before = entry->font ? dc->SelectObject(entry->font) : nullptr;
    text(s.x, s.y, entry->label, s.colorId);
    if (before) dc->SelectObject(before);
  }
  dc->SelectObject(oldFont);
}

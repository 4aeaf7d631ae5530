// The painter keeps GDI's pixel rules: exclusive right/bottom edges, lines
// without their last point, clipping, memory DCs and copies between them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <climits>
#include <cstdio>
#include <unistd.h>

#include "gui_app.h"
#include "platform/gbk.h"
#include "platform/gdi.h"
#include "support/temp_folder.h"

namespace {

// Each test gets a fresh 40 by 30 white image with dc_ attached to it, so results can be read back
// through dc_.GetPixel or straight from image_, and whole-image counts such as 40 * 30 mean all
// 1200 pixels.
class GdiTest : public ::testing::Test {
 protected:
  // gtest runs this once for the suite, before any SetUp, so the GUI application is in place
  // before images, fonts or text are used.
  static void SetUpTestSuite() { gdi_test::EnsureGuiApp(); }
  void SetUp() override {
    image_ = QImage(40, 30, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::white);
    // Attaching after the fill means the DC starts on an all-white surface.
    dc_.Attach(&image_);
  }
  // Reads each pixel through dc_, so an origin set on dc_ shifts which pixels are read, and a
  // pixel that reads as CLR_INVALID never matches a real colour.
  int CountColour(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < image_.height(); ++y)
      for (int x = 0; x < image_.width(); ++x)
        if (dc_.GetPixel(x, y) == colour) ++n;
    return n;
  }
  QImage image_;
  CDC dc_;
};

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255),
               kBlack = RGB(0, 0, 0);

// The rectangle {0, 0, 10, 10} fills columns and rows 0 to 9 only, so 10 * 10 = 100 red pixels and
// row 10 and column 10 stay white.
TEST_F(GdiTest, FillSolidRectLeavesRightAndBottomEdgesOut) {
  RECT r{0, 0, 10, 10};
  dc_.FillSolidRect(&r, kRed);
  EXPECT_EQ(dc_.GetPixel(9, 9), kRed);
  EXPECT_EQ(dc_.GetPixel(10, 9), kWhite);
  EXPECT_EQ(dc_.GetPixel(9, 10), kWhite);
  EXPECT_EQ(CountColour(kRed), 100);
  EXPECT_EQ(dc_.GetBkColor(), kRed);  // MFC leaves the fill colour as background
  // x = 40 is one past the last column of the 40-wide image.
  EXPECT_EQ(dc_.GetPixel(40, 0), CLR_INVALID);
}

// Rectangle(2, 3, 12, 8) outlines x 2..11 and y 3..7: the top and bottom rows are 10 pixels each,
// and the side columns add the 3 rows between them, so 2 * 10 + 2 * 3 = 26 blue pixels.
TEST_F(GdiTest, RectangleOutlinesEdgePixelsAndFillsInside) {
  CPen pen(PS_SOLID, 1, kBlue);
  CBrush brush(kRed);
  CPen* oldPen = dc_.SelectObject(&pen);
  CBrush* oldBrush = dc_.SelectObject(&brush);
  // A fresh DC starts with the stock black pen and white brush, and SelectObject hands back
  // whatever was selected before.
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  dc_.Rectangle(2, 3, 12, 8);
  EXPECT_EQ(dc_.GetPixel(2, 3), kBlue);
  EXPECT_EQ(dc_.GetPixel(11, 7), kBlue);
  EXPECT_EQ(dc_.GetPixel(12, 7), kWhite);
  EXPECT_EQ(dc_.GetPixel(11, 8), kWhite);
  EXPECT_EQ(dc_.GetPixel(5, 5), kRed);
  EXPECT_EQ(CountColour(kBlue), 2 * 10 + 2 * 3);

  // A hollow brush leaves the inside alone.
  dc_.SelectStockObject(HOLLOW_BRUSH);
  dc_.Rectangle(20, 20, 30, 28);
  EXPECT_EQ(dc_.GetPixel(20, 20), kBlue);
  // (25, 24) lies inside the outline of x 20..29 and y 20..27, so with the hollow brush it keeps
  // its white.
  EXPECT_EQ(dc_.GetPixel(25, 24), kWhite);
  // The pen is still the one selected earlier, because selecting a brush leaves the pen alone.
  EXPECT_EQ(dc_.SelectObject(oldPen), &pen);
}

// The first line paints x 0..9, which is 10 pixels. The second starts at the old end point (10, 0)
// and paints y 0..4, which is 5 more, so 15 in all.
TEST_F(GdiTest, LinesLeaveOutTheirLastPoint) {
  dc_.MoveTo(0, 0);
  dc_.LineTo(10, 0);
  EXPECT_EQ(dc_.GetPixel(0, 0), kBlack);
  EXPECT_EQ(dc_.GetPixel(9, 0), kBlack);
  EXPECT_EQ(dc_.GetPixel(10, 0), kWhite);
  dc_.LineTo(10, 5);  // continues from the current position
  EXPECT_EQ(dc_.GetPixel(10, 0), kBlack);
  EXPECT_EQ(dc_.GetPixel(10, 4), kBlack);
  EXPECT_EQ(dc_.GetPixel(10, 5), kWhite);
  EXPECT_EQ(CountColour(kBlack), 15);
}

TEST_F(GdiTest, ClippingRestrictsDrawingAndReportsItsBox) {
  RECT box;
  EXPECT_EQ(dc_.GetClipBox(&box), SIMPLEREGION);
  EXPECT_TRUE(EqualRect(box, RECT{0, 0, 40, 30}));

  dc_.IntersectClipRect(5, 5, 20, 20);
  // The intersect leaves 5..20 by 5..20, and excluding the left strip x 5..9 leaves a single
  // rectangle of x 10..19 and y 5..19. That is 10 * 15 pixels.
  EXPECT_EQ(dc_.ExcludeClipRect(5, 5, 10, 20), SIMPLEREGION);
  dc_.GetClipBox(&box);
  EXPECT_TRUE(EqualRect(box, RECT{10, 5, 20, 20}));
  RECT all{0, 0, 40, 30};
  dc_.FillSolidRect(&all, kRed);
  EXPECT_EQ(CountColour(kRed), 10 * 15);
  EXPECT_EQ(dc_.GetPixel(10, 5), kRed);
  EXPECT_EQ(dc_.GetPixel(9, 5), kWhite);

  // Regions: a union of two squares is complex; NULL removes the clip.
  CRgn a, b, both;
  a.CreateRectRgn(0, 0, 2, 2);
  b.CreateRectRgn(30, 20, 32, 22);
  // Two separate 2 by 2 squares cannot be one rectangle, and together they hold 8 pixels, which is
  // what the blue fill below must paint.
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(dc_.SelectClipRgn(&both), COMPLEXREGION);
  dc_.FillSolidRect(&all, kBlue);
  EXPECT_EQ(CountColour(kBlue), 8);
  // A rectangle in the box between the squares meets none of them.
  const RECT between{2, 2, 30, 20}, corner{29, 19, 31, 21}, beyond{40, 0, 50, 30}, none{5, 5, 5, 9};
  // between ends at x 29 and y 19 because right and bottom are exclusive, so it misses the square
  // at (30, 20). corner reaches (30, 20), and none has zero width.
  EXPECT_FALSE(dc_.RectVisible(&between));
  EXPECT_TRUE(dc_.RectVisible(&corner));
  EXPECT_FALSE(dc_.RectVisible(&none));
  dc_.SetViewportOrg(-1, -1);  // the rectangle moves with the origin
  // With the viewport at (-1, -1), corner lands on device x 28..29 and y 18..19, just short of the
  // square, which shows the clip stays in device units.
  EXPECT_FALSE(dc_.RectVisible(&corner));
  dc_.SetViewportOrg(0, 0);
  EXPECT_EQ(dc_.SelectClipRgn(nullptr), SIMPLEREGION);
  dc_.GetClipBox(&box);
  EXPECT_TRUE(EqualRect(box, all));
  EXPECT_TRUE(dc_.RectVisible(&between));
  // beyond starts at x = 40, past the image, so it is invisible even with no clip region.
  EXPECT_FALSE(dc_.RectVisible(&beyond));
}

TEST_F(GdiTest, SaveAndRestoreBringBackObjectsColoursAndClip) {
  int level = dc_.SaveDC();
  CPen pen(PS_SOLID, 1, kRed);
  dc_.SelectObject(&pen);
  dc_.SetTextColor(kBlue);
  dc_.IntersectClipRect(0, 0, 1, 1);
  // RestoreDC to the level SaveDC returned brings back the pen, the text colour and the
  // whole-image clip. With no saved state left after that, asking for the most recent one with -1
  // fails.
  ASSERT_TRUE(dc_.RestoreDC(level));
  EXPECT_EQ(dc_.GetCurrentPen(), GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc_.GetTextColor(), kBlack);
  EXPECT_TRUE(dc_.PtVisible(30, 20));
  EXPECT_FALSE(dc_.RestoreDC(-1));
}

TEST_F(GdiTest, MemoryDcPaintsItsBitmapAndBitBltCopiesIt) {
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&dc_));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc_, 8, 6));
  CBitmap* previous = memory.SelectObject(&bitmap);
  ASSERT_NE(previous, nullptr);
  // The new 8 by 6 bitmap reads black in every pixel until something draws on it.
  EXPECT_EQ(memory.GetPixel(7, 5), kBlack);  // a new bitmap is black
  // Takes x, y, width and height, so it covers x 1..4 and y 1..3 of the bitmap.
  memory.FillSolidRect(1, 1, 4, 3, kRed);
  // The bitmap's (1, 1) lands on (21, 11), and its last pixel (7, 5) lands on (27, 15). Column 28
  // is past the copy.
  ASSERT_TRUE(dc_.BitBlt(20, 10, 8, 6, &memory, 0, 0, SRCCOPY));
  EXPECT_EQ(dc_.GetPixel(21, 11), kRed);
  EXPECT_EQ(dc_.GetPixel(20, 10), kBlack);
  EXPECT_EQ(dc_.GetPixel(27, 15), kBlack);
  EXPECT_EQ(dc_.GetPixel(28, 15), kWhite);
  EXPECT_FALSE(dc_.BitBlt(0, 0, 8, 6, &memory, 0, 0, 0x00EE0086));  // only plain copies
  EXPECT_EQ(memory.SelectObject(previous), &bitmap);
}

// AlphaBlend mixes by each pixel's alpha (a transparent pixel leaves the
// target alone), scales by the constant alpha, and without AC_SRC_ALPHA
// treats the source as opaque.
TEST_F(GdiTest, AlphaBlendMixesBySourceAlpha) {
  QImage source(4, 1, QImage::Format_ARGB32);
  source.setPixel(0, 0, qRgba(255, 0, 0, 255));
  source.setPixel(1, 0, qRgba(255, 0, 0, 0));
  source.setPixel(2, 0, qRgba(0, 0, 255, 128));
  source.setPixel(3, 0, qRgba(0, 0, 255, 128));
  // This CDC draws from the QImage directly, with no bitmap or memory DC between them.
  CDC src(&source);
  // A BLENDFUNCTION{} is expected to blend by each pixel's alpha at full strength. Pixel 12 is
  // blue at alpha 128 over white, so red is about 255 * 127 / 255 = 127 and blue stays 255.
  ASSERT_TRUE(dc_.AlphaBlend(10, 10, 4, 1, &src, 0, 0, 4, 1, BLENDFUNCTION{}));
  EXPECT_EQ(dc_.GetPixel(10, 10), kRed);
  EXPECT_EQ(dc_.GetPixel(11, 10), kWhite);
  const COLORREF half = dc_.GetPixel(12, 10);
  EXPECT_NEAR(GetRValue(half), 127, 2);
  EXPECT_EQ(GetBValue(half), 255);

  BLENDFUNCTION opaque;
  opaque.AlphaFormat = 0;
  ASSERT_TRUE(dc_.AlphaBlend(10, 12, 4, 1, &src, 0, 0, 4, 1, opaque));
  // With AlphaFormat 0 the alpha of 128 is ignored and pixel 12 is copied as pure blue.
  EXPECT_EQ(dc_.GetPixel(12, 12), kBlue);
  BLENDFUNCTION faint;
  faint.SourceConstantAlpha = 0;
  ASSERT_TRUE(dc_.AlphaBlend(10, 14, 4, 1, &src, 0, 0, 4, 1, faint));
  // A constant alpha of 0 leaves even the opaque red pixel off the target.
  EXPECT_EQ(dc_.GetPixel(10, 14), kWhite);
  BLENDFUNCTION unknown;
  unknown.BlendOp = 1;
  // A blend operation the code does not know is refused rather than drawn.
  EXPECT_FALSE(dc_.AlphaBlend(10, 16, 4, 1, &src, 0, 0, 4, 1, unknown));
}

// AlphaBlend mixes a block by its own alpha (with AC_SRC_ALPHA) and by the
// constant alpha; without AC_SRC_ALPHA the source counts as opaque.
TEST_F(GdiTest, AlphaBlendMixesBySourceAndConstantAlpha) {
  QImage source(2, 1, QImage::Format_ARGB32);
  source.setPixel(0, 0, qRgba(255, 0, 0, 128));  // half-transparent red
  source.setPixel(1, 0, qRgba(0, 0, 255, 255));  // opaque blue
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.FromImage(source));
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&dc_));
  memory.SelectObject(&bitmap);
  struct Case {
    const char* name;
    BLENDFUNCTION blend;
    COLORREF first, second;
  };
  // Worked values: red at alpha 128 over white keeps R = 255, with G and B about 255 * 127 / 255 =
  // 127. Adding a constant of 128 halves the alpha to about 64, so G is about 191, and opaque blue
  // becomes about (127, 127, 255).
  const Case cases[] = {
      {"per-pixel alpha", {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}, RGB(255, 127, 127), kBlue},
      {"source alpha ignored", {AC_SRC_OVER, 0, 255, 0}, kRed, kBlue},
      {"constant alpha over both",
       {AC_SRC_OVER, 0, 128, AC_SRC_ALPHA},
       RGB(255, 191, 191),
       RGB(127, 127, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilled so each case blends over plain white, not over the last case's pixels.
    image_.fill(Qt::white);
    ASSERT_TRUE(dc_.AlphaBlend(5, 5, 2, 1, &memory, 0, 0, 2, 1, c.blend));
    for (auto [x, want] : {std::pair{5, c.first}, std::pair{6, c.second}}) {
      const COLORREF got = dc_.GetPixel(x, 5);
      // A tolerance of 2 allows for rounding in the alpha arithmetic.
      EXPECT_NEAR(GetRValue(got), GetRValue(want), 2) << x;
      EXPECT_NEAR(GetGValue(got), GetGValue(want), 2) << x;
      EXPECT_NEAR(GetBValue(got), GetBValue(want), 2) << x;
    }
    // x = 7 is past the 2-pixel block and must stay untouched.
    EXPECT_EQ(dc_.GetPixel(7, 5), kWhite);
  }
  EXPECT_FALSE(dc_.AlphaBlend(0, 0, 2, 1, &memory, 0, 0, 2, 1, BLENDFUNCTION{1, 0, 255, 0}));
}

// Copies reaching past the source bitmap take only the part inside it;
// sizes past the int range are refused rather than overflow.
TEST_F(GdiTest, OddRectanglesStayInBounds) {
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&dc_));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(8, 6));
  memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, 8, 6, kRed);
  // Starting at source (4, 3), only a 4 by 3 corner of the 8 by 6 bitmap exists, so 12 pixels are
  // copied to x 0..3 and y 0..2.
  ASSERT_TRUE(dc_.BitBlt(0, 0, 20, 20, &memory, 4, 3, SRCCOPY));
  EXPECT_EQ(CountColour(kRed), 4 * 3);
  EXPECT_EQ(dc_.GetPixel(3, 2), kRed);
  image_.fill(Qt::white);
  // Source x and y -5..4 hold real pixels only from 0 to 4, so destination 5..9 by 5..9 gets 25
  // red pixels.
  ASSERT_TRUE(dc_.BitBlt(0, 0, 10, 10, &memory, -5, -5, SRCCOPY));
  EXPECT_EQ(CountColour(kRed), 5 * 5);
  EXPECT_EQ(dc_.GetPixel(5, 5), kRed);
  EXPECT_EQ(dc_.GetPixel(4, 4), kWhite);
  // Negative extents fill towards the origin, as MFC.
  image_.fill(Qt::white);
  // Width -3 and height -2 from (5, 5) cover x 2..4 and y 3..4, which is 6 pixels.
  dc_.FillSolidRect(5, 5, -3, -2, kBlue);
  EXPECT_EQ(CountColour(kBlue), 3 * 2);
  EXPECT_EQ(dc_.GetPixel(2, 3), kBlue);

  const int big = INT_MAX, small = INT_MIN;
  // big - 5 + 100 does not fit in an int, so the copy is refused.
  EXPECT_FALSE(dc_.BitBlt(big - 5, big - 5, 100, 100, &memory, 0, 0, SRCCOPY));
  EXPECT_FALSE(dc_.BitBlt(0, 0, 10, 10, &memory, big - 5, 0, SRCCOPY));
  EXPECT_FALSE(dc_.BitBlt(0, 0, -4, 4, &memory, 0, 0, SRCCOPY));
  EXPECT_FALSE(dc_.Rectangle(small, small, big, big));
  EXPECT_EQ(dc_.SetPixel(big, 0, kRed), CLR_INVALID);
  EXPECT_EQ(dc_.GetPixel(big, small), CLR_INVALID);
  image_.fill(Qt::white);
  dc_.FillSolidRect(small, small, big, big, kRed);  // cut at the edge of what is drawable
  // small + big is -1, so the first fill ends left of and above the image. This one runs from
  // INT_MIN up to 0, so nothing is painted either time.
  dc_.FillSolidRect(0, 0, small, small, kRed);
  EXPECT_EQ(CountColour(kWhite), 40 * 30);
  // -10 + INT_MAX stays in range and covers the whole image.
  dc_.FillSolidRect(-10, -10, big, big, kRed);
  EXPECT_EQ(CountColour(kRed), 40 * 30);
  // Lines between the ends of the int range cross the picture.
  dc_.MoveTo(small, 5);
  EXPECT_TRUE(dc_.LineTo(big, 5));
  EXPECT_EQ(dc_.GetPixel(0, 5), kBlack);
  EXPECT_EQ(dc_.GetPixel(39, 5), kBlack);
  dc_.MoveTo(7, big);
  EXPECT_TRUE(dc_.LineTo(7, small));
  EXPECT_EQ(dc_.GetPixel(7, 0), kBlack);
}

TEST_F(GdiTest, OriginsMoveDrawingButClipStaysInDeviceUnits) {
  dc_.SetWindowOrg(10, 5);  // logical (10, 5) is device (0, 0)
  // Device is logical minus the window origin, so logical 10..11 and 5..6 paint device pixels
  // 0..1.
  dc_.FillSolidRect(10, 5, 2, 2, kRed);
  EXPECT_EQ(dc_.GetPixel(10, 5), kRed);
  EXPECT_EQ(image_.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(image_.pixelColor(2, 2), QColor(Qt::white));

  // GetClipBox reports in logical units. Once the window origin is back at 0, the same clip reads
  // as device 10..20.
  dc_.IntersectClipRect(20, 15, 30, 25);  // device (10, 10) .. (20, 20)
  RECT box;
  dc_.GetClipBox(&box);
  EXPECT_TRUE(EqualRect(box, RECT{20, 15, 30, 25}));
  dc_.SetWindowOrg(0, 0);
  dc_.GetClipBox(&box);
  EXPECT_TRUE(EqualRect(box, RECT{10, 10, 20, 20}));
  dc_.OffsetViewportOrg(5, 0);
  dc_.FillSolidRect(0, 0, 40, 30, kBlue);
  // After the viewport moves by 5, the fill covers device 5..44 and is cut to the 10 by 10 clip,
  // so 100 pixels.
  EXPECT_EQ(CountColour(kBlue), 100);
}

TEST_F(GdiTest, NotPenModeInvertsAndUndoesItself) {
  RECT r{0, 0, 20, 20};
  dc_.FillSolidRect(&r, RGB(10, 200, 30));
  // The DC starts in R2_COPYPEN, which SetROP2 returns.
  EXPECT_EQ(dc_.SetROP2(R2_NOT), R2_COPYPEN);
  dc_.MoveTo(5, 0);
  dc_.LineTo(5, 10);
  // Inverting each channel turns (10, 200, 30) into (255 - 10, 255 - 200, 255 - 30), and inverting
  // again brings it back.
  EXPECT_EQ(dc_.GetPixel(5, 3), RGB(245, 55, 225));
  dc_.MoveTo(5, 0);
  dc_.LineTo(5, 10);
  EXPECT_EQ(dc_.GetPixel(5, 3), RGB(10, 200, 30));
  // Fills are not pen drawing: they ignore the mode.
  dc_.FillSolidRect(0, 0, 1, 1, kRed);
  EXPECT_EQ(dc_.GetPixel(0, 0), kRed);
}

TEST_F(GdiTest, PolygonRegionFillsItsInside) {
  const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  CRgn region;
  // Inside means x + y < 20, so (2, 2) is filled and (15, 15) is not.
  ASSERT_TRUE(region.CreatePolygonRgn(triangle, 3, ALTERNATE));
  CBrush brush(kRed);
  EXPECT_TRUE(dc_.FillRgn(&region, &brush));
  EXPECT_EQ(dc_.GetPixel(2, 2), kRed);
  EXPECT_EQ(dc_.GetPixel(15, 15), kWhite);
  EXPECT_TRUE(region.PtInRegion(2, 2));
  // The shifted triangle is still no rectangle, and it now lies at x 100 and beyond, so (2, 2)
  // falls outside it.
  EXPECT_EQ(region.OffsetRgn(100, 0), COMPLEXREGION);
  EXPECT_FALSE(region.PtInRegion(2, 2));
}

TEST_F(GdiTest, StockObjectsSurviveDeleteObject) {
  auto* font = GetStockFont(DEFAULT_GUI_FONT);
  // Deleting a stock object fails and leaves the object usable.
  EXPECT_FALSE(font->DeleteObject());
  EXPECT_FALSE(font->IsEmptyObject());
  EXPECT_EQ(GetStockObject(NULL_BRUSH), GetStockObject(HOLLOW_BRUSH));
  EXPECT_EQ(GetStockObject(9), nullptr);
  // Asking GetStockFont for an index that holds a brush returns the system font instead.
  EXPECT_EQ(GetStockFont(WHITE_BRUSH), GetStockObject(SYSTEM_FONT));
}

TEST_F(GdiTest, MissingFacesKeepTheirNameAndDrawWithTheCjkFont) {
  struct Case {
    const char* face;
    bool fixed;
  };
  const Case cases[] = {
      {GBK("宋体"), false}, {"Tohoma", false}, {"System", false}, {"Courier", true}};
  for (const Case& c : cases) {
    CFont font;
    ASSERT_TRUE(
        font.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, c.face));
    LOGFONT lf;
    font.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // A face that cannot be found keeps its name in the LOGFONT but draws with the CJK family, or
    // with its mono variant when the face is fixed-pitch.
    EXPECT_EQ(font.GetDrawnFamily(), c.fixed ? "WenQuanYi Micro Hei Mono" : "WenQuanYi Micro Hei")
        << c.face;
  }
}

TEST_F(GdiTest, TextHonoursHeightColourAndBackgroundMode) {
  CFont font;
  font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, GBK("宋体"));
  CFont* old = dc_.SelectObject(&font);
  EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));
  SIZE one = dc_.GetTextExtent(GBK("中"));
  SIZE two = dc_.GetTextExtent(GBK("中中"));
  EXPECT_GE(one.cx, 14);
  // Two identical characters measure exactly twice one, so widths add with nothing between glyphs.
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_GE(one.cy, 16);
  // Heights from a settings file past any screen are bounded, never overflow.
  for (LONG height : {LONG_MIN, (LONG)INT_MIN, (LONG)INT_MAX, LONG_MAX}) {
    LOGFONT lf;
    lf.lfHeight = height;
    CFont wild;
    ASSERT_TRUE(wild.CreateFontIndirect(&lf));
    dc_.SelectObject(&wild);
    SIZE extent = dc_.GetTextExtent("W");
    // Even the extreme heights must give a text height between 100 and 10000 pixels.
    EXPECT_GT(extent.cy, 100) << height;
    EXPECT_LT(extent.cy, 10000) << height;
  }
  dc_.SelectObject(&font);

  // The DC starts opaque with black text, which these setters return.
  EXPECT_EQ(dc_.SetBkMode(TRANSPARENT), OPAQUE);
  EXPECT_EQ(dc_.SetTextColor(kRed), kBlack);
  dc_.TextOut(2, 2, GBK("中"));
  EXPECT_GT(CountColour(kRed), 5);

  // Opaque text paints its cell in the background colour.
  dc_.SetBkMode(OPAQUE);
  dc_.SetBkColor(kBlue);
  dc_.TextOut(20, 2, GBK("中"));
  EXPECT_EQ(dc_.GetPixel(20, 2), kBlue);
}

TEST_F(GdiTest, DrawTextAlignsCalculatesAndClips) {
  CFont font;
  font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  dc_.SelectObject(&font);
  dc_.SetBkMode(TRANSPARENT);
  dc_.SetTextColor(kRed);

  RECT calc{5, 5, 5, 5};
  // The rectangle starts empty at (5, 5). DT_CALCRECT grows it to the text's size and returns its
  // height without painting.
  int height = dc_.DrawText(std::string(GBK("合计")), &calc, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(calc.right - calc.left, dc_.GetTextExtent(GBK("合计")).cx);
  EXPECT_EQ(calc.bottom - calc.top, height);
  EXPECT_EQ(CountColour(kRed), 0);  // measuring draws nothing

  // Right-aligned text touches the right side, not the left.
  RECT right{0, 0, 40, 15};
  dc_.DrawText("88", -1, &right, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  auto inColumns = [&](int from, int to) {
    int n = 0;
    for (int y = 0; y < 15; ++y)
      for (int x = from; x < to; ++x) n += dc_.GetPixel(x, y) != kWhite;
    return n;
  };
  // In the 40-wide rectangle, right-aligned text puts ink in columns 30..39 and none in 0..19.
  EXPECT_GT(inColumns(30, 40), 0);
  EXPECT_EQ(inColumns(0, 20), 0);

  // Text longer than its rectangle stays inside it.
  RECT small{0, 20, 10, 30};
  // The check below covers x 10..39 over rows 15..29, which takes in the strip right of the
  // 10-wide rectangle and the gap under the "88" row.
  dc_.DrawText("WWWWWWWW", -1, &small, DT_LEFT | DT_SINGLELINE);
  int outside = 0;
  for (int y = 15; y < 30; ++y)
    for (int x = 10; x < 40; ++x) outside += dc_.GetPixel(x, y) != kWhite;
  EXPECT_EQ(outside, 0);
}

}  // namespace

namespace {

// A bitmap file named in GBK (a colour scheme's "经典.BMP") loads by the
// bytes of its name, which are no UTF-8.
TEST(BitmapFileTest, LoadsAFileNamedInGbk) {
  // argc and argv are static because the application keeps referring to them while it lives, and
  // it is left alive for the rest of the run.
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char arg0[] = "test_gdi";
    static char* argv[] = {arg0, nullptr};
    new QGuiApplication(argc, argv);
  }
  const test_support::TempFolder folder("zebbitmap");
  const std::string path = folder.File(std::string(GBK("经典")) + ".BMP");
  QImage tile(8, 4, QImage::Format_RGB32);
  tile.fill(QColor(0, 110, 130));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The tile is encoded as BMP in memory first, so the file on disk can be written under the raw
  // name.
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(tile.save(&buffer, "BMP"));
  // fopen takes the bytes of the path as they are, so the name on disk is the GBK bytes and
  // LoadFromFile has to open it the same way.
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
  std::fclose(f);
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.LoadFromFile(path));
  EXPECT_EQ(bitmap.GetSize().cx, 8);
  // A file that is not there makes LoadFromFile fail.
  EXPECT_FALSE(CBitmap().LoadFromFile(folder.File("missing.BMP")));
}

}  // namespace

// A gallery of the tool bars, the login controls and the HTML control,
// rendered offscreen into PNG files under the build tree
// (<build>/gallery/bars/) for a person to look at. Nothing here compares
// pixels; it only checks that each picture was made.
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <string>

#include <gtest/gtest.h>

#include "zeb/controls/html_ctrl.h"
#include "zeb/controls/hyperlink_static.h"
#include "zeb/controls/identify_code.h"
#include "zeb/controls/mt_toolbar.h"
#include "zeb/controls/picture_ex.h"
#include "zeb/controls/toolbar_resources.h"
#include "zeb/controls/toolbar_xp.h"
#include "platform/dialog.h"
#include "platform/gbk.h"
#include "platform/testing/app.h"

namespace {

using namespace zebui;

// <build>/gallery/bars, beside the folder of the test programs.
QString GalleryDir() {
  const QString dir = QCoreApplication::applicationDirPath() + "/../gallery/bars";
  QDir().mkpath(dir);
  return QDir(dir).absolutePath();
}

// Saves the picture, and a copy four times as large for the small ones.
void Save(const QImage& picture, const char* name) {
  // ASSERT inside a void helper returns from Save only, so a null grab skips this picture, names
  // it in the failure and lets the test go on to the next one.
  ASSERT_FALSE(picture.isNull()) << name;
  const QString base = GalleryDir() + "/" + name;
  EXPECT_TRUE(picture.save(base + ".png")) << name;
  // Only pictures under 400 pixels wide get the enlarged copy; a 90×22 picture, for example, also
  // gets a 360×88 one. FastTransformation repeats pixels rather than blending them, so each source
  // pixel becomes a sharp 4×4 block.
  if (picture.width() < 400) {
    EXPECT_TRUE(picture.scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(base + "_x4.png"))
        << name;
  }
}

// Command ids of the main bar; kCombo is the id given to the separator place that hosts the combo
// box.
constexpr UINT kHome = 0x5100, kUser = 0x5200, kBack = 0x6011, kList = 0x6200, kMarkets = 0x6311,
               kBlocks = 0x6317, kTimeShare = 0x6701, kKLine = 0x6706, kTicks = 0x6702,
               kFavourite = 0x6912, kDrawTools = 0x6904, kFormula = 0x7410, kAlarm = 0x6905,
               kSettings = 0x6907, kFullScreen = 0x6901, kHelp = 0x7001, kCombo = 0x6FF0;

// Entries of {0} are separators. Each text starts with a newline, so the part before it is empty
// and the word after it serves as both tooltip and caption line.
const ToolBarItem kMainItems[] = {{kHome, "\nHome", kImgHome},
                                  {kUser, "\nUser", kImgUser},
                                  {kBack, "\nBack", kImgBack},
                                  {0},
                                  {kList, "\nList", kImgQuoteList},
                                  {kMarkets, "\nMarkets", kImgMarkets},
                                  {kBlocks, "\nBlocks", kImgBlocks},
                                  {0},
                                  {kTimeShare, "\nTime", kImgTimeShare},
                                  {kKLine, "\nK-line", kImgKLine},
                                  {kTicks, "\nTicks", kImgTicks},
                                  {kFavourite, "\nFavourite", kImgFavourite},
                                  {0},
                                  {kDrawTools, "\nDraw", kImgDrawTools},
                                  {kFormula, "\nFormula", kImgFormula},
                                  {kAlarm, "\nAlarm", kImgAlarm},
                                  {kSettings, "\nSettings", kImgSettings},
                                  {kFullScreen, "\nFull", kImgFullScreen},
                                  {0},
                                  {kHelp, "\nHelp", kImgHelp}};
// The drawing bar's texts put the English word before the newline and the Chinese caption after
// it; the lines after the first newline become the caption lines under each image.
const ToolBarItem kDrawItems[] = {{29953, "Select\n选择"},
                                  {29954, "Line\n直线"},
                                  {29955, "Rectangle\n矩形"},
                                  {29956, "Parallel\n平行线"},
                                  {0},
                                  {29957, "Golden\n黄金分割"},
                                  {29958, "Gann\n甘氏线"},
                                  {0},
                                  {29959, "Delete\n删除"}};

// Gives the pictures a mix of button states through update-UI: the Time and Line buttons are
// checked, Alarm and User are disabled, and Favourite gets check state 2.
class GalleryFrame : public CFrameWnd {
 public:
  BOOL OnUpdateCmdUI(CCmdUI* ui) override {
    if (ui->m_nID == kTimeShare || ui->m_nID == 29954) ui->SetCheck(1);
    if (ui->m_nID == kAlarm || ui->m_nID == kUser) ui->Enable(FALSE);
    if (ui->m_nID == kFavourite) ui->SetCheck(2);
    return TRUE;
  }
};

TEST(GalleryBars, RenderEachControl) {
  platform::testing::EnsureApplication();
  // The drawing bar's captions are Chinese; the module table keeps GBK.
  static std::string drawTexts[std::size(kDrawItems)];
  ToolBarItem drawItems[std::size(kDrawItems)];
  for (size_t i = 0; i < std::size(kDrawItems); ++i) {
    drawItems[i] = kDrawItems[i];
    // Separators have no text and are copied unchanged.
    if (kDrawItems[i].text) {
      drawTexts[i] = GBK(kDrawItems[i].text);
      drawItems[i].text = drawTexts[i].c_str();
    }
  }
  // Each resource carries the id the bars load by (120 or 206), the image width and height, the
  // image strip and the item table.
  const ToolBarResource module[] = {{120, 16, 16, kMainToolStrip, kMainItems},
                                    {206, 16, 16, kDrawToolStrip, drawItems}};

  GalleryFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, CRect(0, 0, 760, 260), 0, WS_OVERLAPPEDWINDOW));
  CToolBarXP bar;
  ASSERT_TRUE(bar.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
  ASSERT_TRUE(bar.LoadToolBar(module, 120));
  // Button indices exist only after LoadToolBar, so the drop-down styles are set afterwards and
  // looked up by command.
  bar.SetButtonStyle(bar.CommandToIndex(kMarkets), TBSTYLE_DROPDOWN);
  bar.SetButtonStyle(bar.CommandToIndex(kBlocks), TBSTYLE_DROPDOWN);
  bar.LoadImages(kMainToolStrip, kMainToolStripDisabled, 16, 16);
  // The index just before Help is a separator; it becomes a 110-pixel place with id kCombo, where
  // the combo box created below is laid out.
  bar.SetButtonInfo(bar.CommandToIndex(kHelp) - 1, kCombo, TBSTYLE_SEP, 110);
  const platform::DialogItem comboItem{platform::kComboBox, (int)kCombo, nullptr, 0, 0, 110, 200,
                                       CBS_DROPDOWNLIST};
  auto* combo =
      static_cast<QComboBox*>(platform::CreateControl(&bar, comboItem, CRect(0, 0, 110, 200)));
  ASSERT_NE(combo, nullptr);
  combo->addItem(QString::fromUtf8("全部市场"));
  frame.AddControlBar(&bar);
  bar.EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(platform::testing::ShowAndActivate(frame.GetWidget()));
  bar.UpdateButtons();
  // Waits up to 5000 ms until the bar has placed the combo box one pixel inside its separator's
  // left edge, so the grabs below show it laid out.
  platform::PumpUntil(
      [&] {
        CRect r;
        bar.GetItemRect(bar.CommandToIndex(kHelp) - 1, &r);
        return combo->isVisible() && combo->x() == r.left + 1;
      },
      5000);

  CRect kline, markets, blocks;
  bar.GetItemRect(bar.CommandToIndex(kKLine), &kline);
  bar.GetItemRect(bar.CommandToIndex(kMarkets), &markets);
  bar.GetItemRect(bar.CommandToIndex(kBlocks), &blocks);
  QWidget* w = bar.GetWidget();
  // Each point lies 5 pixels inside a button. For Blocks, right - 5 falls inside the arrow part,
  // which starts 13 pixels in from the right edge, so the third picture shows a hot arrow.
  QTest::mouseMove(w, QPoint(kline.left + 5, kline.top + 5));
  Save(w->grab().toImage(), "toolbar_xp_hot");
  QTest::mouseMove(w, QPoint(markets.left + 5, markets.top + 5));
  // The grab is taken while the button is still held, so the picture shows the pressed look.
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(markets.left + 5, markets.top + 5));
  Save(w->grab().toImage(), "toolbar_xp_pressed");
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(markets.left + 5, markets.top + 5));
  QTest::mouseMove(w, QPoint(blocks.right - 5, blocks.top + 5));
  Save(w->grab().toImage(), "toolbar_xp_hot_dropdown");

  // Docking at the left makes the bar vertical, and a vertical bar hides its hosted control, so
  // the grab waits for both before the frame repaints.
  frame.addToolBar(Qt::LeftToolBarArea, &bar);
  platform::PumpUntil([&] { return bar.IsVertical() && !combo->isVisible(); }, 5000);
  QApplication::processEvents();
  Save(frame.GetWidget()->grab().toImage(), "toolbar_xp_vertical_in_frame");

  CMTToolBar draw;
  ASSERT_TRUE(draw.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
  ASSERT_TRUE(draw.LoadToolBar(module, 206));
  // Loading the same resource's texts after its buttons adds the caption lines, and the cells grow
  // to hold them.
  ASSERT_TRUE(draw.LoadTextToolBar(module, 206));
  draw.SetWindowText(GBK("画线工具栏"));
  // Floating moves the drawing bar out of the frame, so its grab shows it alone.
  draw.Float(POINT{1400, 100});
  draw.UpdateButtons();
  QApplication::processEvents();
  CRect gann;
  draw.GetItemRect(draw.CommandToIndex(29958), &gann);
  QTest::mouseMove(draw.GetWidget(), QPoint(gann.left + 5, gann.top + 5));
  Save(draw.GetWidget()->grab().toImage(), "toolbar_mt_captions");

  // The login controls on a panel the colour of the login skin's band.
  const platform::DialogItem loginItems[] = {
      {platform::kStatic, 1028, GBK("申 请 帐 户"), 120, 20, 100, 20}};
  // The static with id 1028 must exist in the template, because SubclassDlgItem takes over that
  // control after the dialog is created.
  const platform::DialogTemplate tpl = platform::PixelTemplate(320, 90, loginItems);
  CDialog login(tpl);
  ASSERT_TRUE(login.Create(nullptr));
  CIdentifyCode code;
  ASSERT_TRUE(code.Create(&login, CRect(10, 20, 100, 42), 1032));
  CHyperlinkStatic link;
  ASSERT_TRUE(link.SubclassDlgItem(1028, &login));
  CPictureEx picture;
  ASSERT_TRUE(picture.Create(&login, CRect(240, 10, 300, 70), 1040));
  // Showing the dialog first lets its child controls lay out and paint before the grabs.
  ASSERT_TRUE(platform::testing::ShowAndActivate(login.GetWidget()));
  Save(code.GetWidget()->grab().toImage(), "identify_code");
  Save(login.GetWidget()->grab().toImage(), "login_controls");

  // A notice in the HTML control.
  const platform::DialogItem noticeItems[] = {{platform::kStatic, 1181, nullptr, 0, 0, 420, 220}};
  CDialog notice(platform::PixelTemplate(420, 220, noticeItems));
  ASSERT_TRUE(notice.Create(nullptr));
  CHtmlCtrl html;
  // The text is set before CreateInPlace; the control shows it as soon as it takes the place of
  // static 1181 and that static's rectangle.
  html.SetHtmlText(
      GBK("<h3>系统通知</h3><p>本周六 <b>09:00-12:00</b> 系统维护，届时暂停交易。</p>"
          "<ul><li>行情服务照常</li><li>委托查询暂停</li></ul>"
          "<p><a href=\"app:Beep\">知道了</a> · <a href=\"http://example.com/notice\">详情</a>"
          " · café</p>"));
  ASSERT_TRUE(html.CreateInPlace(1181, &notice));
  ASSERT_TRUE(platform::testing::ShowAndActivate(notice.GetWidget()));
  Save(html.GetWidget()->grab().toImage(), "html_ctrl");

  // Windows are destroyed in the reverse order of creation, children before their parents.
  html.DestroyWindow();
  notice.DestroyWindow();
  login.DestroyWindow();
  draw.DestroyWindow();
  bar.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace

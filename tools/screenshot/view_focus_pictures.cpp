// Keys and sizes of the market pane (view_focus_pictures.h).
#include "tools/screenshot/view_focus_pictures.h"

#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>

#include "platform/testing/app.h"
#include "platform/testing/modal_script.h"
#include "platform/window.h"
#include "tools/screenshot/chart_pictures.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/shell/input/input_dlg.h"
#include "zeb/views/report/price_report_view.h"
#include "zeb/views/stock/stock_view.h"

namespace {

bool Shows(int page) {
  const IRoutedView* active = CCmdDispatcher::GetInstance()->GetActiveView();
  return active && active->GetViewPage() == page;
}

// A key as the desktop delivers it: to the main window, which hands it to
// whatever has the focus in it (nothing is clicked first).
void Type(CMainFrame& frame, Qt::Key key) {
  QTest::keyClick(frame.GetWidget()->windowHandle(), key);
  platform::PumpMessages(0);
}

// Row (counted on the page) of the list, at the middle of its first column.
QPoint RowPoint(CPriceReportView& list, int row) {
  const RECT r = list.Table().GetRect();
  const int height = list.Table().GetRowHeight();
  return QPoint(r.left + 20, r.top + height * (row + 1) + height / 2);
}

// Once the chart view shows the item of the row acted on: Left, F5 twice,
// then Esc until the list is back.
void KeysInTheChart(CMainFrame& frame, CPriceReportView& list, CStockView& chart,
                    const SCodeInfo& row, int timeoutMs, SOpenedByKeys* seen) {
  CPriceVolObj& timeShare = chart.Analysis().PriceVol();
  seen->opened = !row.IsEmpty() && platform::PumpUntil(
                                       [&] {
                                         return Shows(kPageChart) &&
                                                chart.Stock().GetKey() == row &&
                                                timeShare.GetDataCount() > 0;
                                       },
                                       timeoutMs);
  if (!seen->opened) return;
  const SCodeInfo opened = row;
  Type(frame, Qt::Key_Left);
  seen->leftMovedCursor = timeShare.IsCrosshairOn() && timeShare.GetCursorIndex() >= 0;
  Type(frame, Qt::Key_F5);
  const bool technical = chart.Analysis().GetPage() == kPageTechnical;
  Type(frame, Qt::Key_F5);
  seen->f5TurnedPage = technical && chart.Analysis().GetPage() == kPageTimeShare;
  // Esc first puts away the crosshair, then leaves the chart.
  for (int press = 0; press < 3 && !Shows(kPageReport); ++press) Type(frame, Qt::Key_Escape);
  seen->escBackToList = Shows(kPageReport);
  if (!seen->escBackToList) return;
  CReportTable& table = list.Table();
  // The rows of the page come with the quotes asked for again.
  platform::PumpUntil([&] { return table.GetRowCount() > 0 && table.GetSelectedCode() == opened; },
                      timeoutMs);
  seen->openedStaysSelected = table.GetSelectedCode() == opened && table.GetSelRow() >= 0 &&
                              table.GetSelRow() < table.GetRowsPerPage();
  seen->listFocused = QuoteListHasFocus(frame);
}

// Types a code into the keyboard-input box, as a user types it into the
// main window, and opens the first item it offers.
void TypeCode(CMainFrame& frame, const char* digits, int timeoutMs) {
  platform::testing::ScopedModalScript script{[&](CDialog& dialog) {
    auto* edit = dialog.GetWidget()->findChild<QLineEdit*>(QString::number(IDC_INPUT_EDIT));
    if (!edit) return;
    platform::testing::ShowAndActivate(dialog.GetWidget());
    // The first digit opened the box and is typed into it; then the rest.
    platform::PumpUntil([&] { return !edit->text().isEmpty(); }, timeoutMs);
    QTest::keyClicks(edit, QString::fromLatin1(digits + 1));
    QTest::keyClick(edit, Qt::Key_Return);
  }};
  frame.SendMessage(WM_CHAR, UINT(digits[0]), 0);
}

// An item opened from the list (a click and Enter), then another through
// the keyboard-input box: Esc comes back to the list with the item just
// viewed selected.
void TypedItemAfterTheList(CMainFrame& frame, CPriceReportView& list, CStockView& chart,
                           int timeoutMs, SViewFocusRun* seen) {
  const SCodeInfo fromList{4114, 602003}, typed{4114, 602002};
  const std::vector<SCodeInfo>& rows = list.Table().GetDisplayList();
  const auto row = std::find(rows.begin(), rows.end(), fromList);
  if (row == rows.end() || std::find(rows.begin(), rows.end(), typed) == rows.end()) return;
  QTest::mouseClick(list.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                    RowPoint(list, int(row - rows.begin())));
  Type(frame, Qt::Key_Return);
  const auto showing = [&](const SCodeInfo& code) {
    return Shows(kPageChart) && chart.Stock().GetKey() == code &&
           chart.Analysis().PriceVol().GetDataCount() > 0;
  };
  if (!platform::PumpUntil([&] { return showing(fromList); }, timeoutMs)) return;
  TypeCode(frame, "602002", timeoutMs);
  if (!platform::PumpUntil([&] { return showing(typed); }, timeoutMs)) return;
  for (int press = 0; press < 3 && !Shows(kPageReport); ++press) Type(frame, Qt::Key_Escape);
  CReportTable& table = list.Table();
  seen->typedItemSelected =
      platform::PumpUntil(
          [&] { return table.GetRowCount() > 0 && table.GetSelectedCode() == typed; }, timeoutMs) &&
      Shows(kPageReport);
}

}  // namespace

bool QuoteListHasFocus(CMainFrame& frame) {
  CPriceReportView* list = FindQuoteList(frame);
  // The main window's focus: where its keys go (the application's focus
  // too while it is the active window).
  return list && frame.GetWidget()->focusWidget() == list->GetWidget();
}

void CheckKeysAfterOpening(CMainFrame& frame, int timeoutMs, SViewFocusRun* seen) {
  CPriceReportView* list = FindQuoteList(frame);
  CStockView* chart = FindChartView(frame);
  if (!list || !chart) return;
  // The user works in the main window: it is the active one, as on a
  // desktop, where a window hidden with the focus passes it on.
  platform::testing::ShowAndActivate(frame.GetWidget());
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->ShowAllMarkets();
  platform::PumpUntil([&] { return Shows(kPageReport) && list->Table().GetRowCount() > 3; },
                      timeoutMs);
  list->SetFocus();
  // Enter on the third row, reached by the arrow keys.
  Type(frame, Qt::Key_Down);
  Type(frame, Qt::Key_Down);
  const SCodeInfo third = list->Table().GetSelectedCode();
  Type(frame, Qt::Key_Return);
  KeysInTheChart(frame, *list, *chart, third, timeoutMs, &seen->byEnter);
  // A double click on the fifth row. On a desktop its first press selects
  // the row; the test's double click delivers only the second, so the
  // press comes first here as its own click.
  if (!Shows(kPageReport)) return;
  platform::PumpUntil([&] { return list->Table().GetDisplayList().size() > 4; }, timeoutMs);
  const std::vector<SCodeInfo>& rows = list->Table().GetDisplayList();
  const SCodeInfo fifth = rows.size() > 4 ? rows[4] : SCodeInfo{};
  QTest::mouseClick(list->GetWidget(), Qt::LeftButton, Qt::NoModifier, RowPoint(*list, 4));
  QTest::mouseDClick(list->GetWidget(), Qt::LeftButton, Qt::NoModifier, RowPoint(*list, 4));
  KeysInTheChart(frame, *list, *chart, fifth, timeoutMs, &seen->byDoubleClick);
  if (!Shows(kPageReport)) return;
  TypedItemAfterTheList(frame, *list, *chart, timeoutMs, seen);
}

void PictureResizedChart(CMainFrame& frame, const KeepPicture& keep, int timeoutMs,
                         SViewFocusRun* seen) {
  CStockView* chart = FindChartView(frame);
  if (!chart) return;
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->OpenChartPage(SCodeInfo{4114, 602001}, 0x10);
  platform::PumpUntil(
      [&] { return Shows(kPageChart) && chart->Analysis().PriceVol().GetDataCount() > 0; },
      timeoutMs);
  QWidget* window = frame.GetWidget();
  platform::PumpMessages(50);
  // Restored, then made smaller, as a user drags its corner.
  window->showNormal();
  window->setGeometry(60, 40, 1280, 860);
  platform::PumpMessages(50);
  // The split bar dragged down by 80 pixels.
  if (!DragSplitBar(frame, 80)) return;
  platform::PumpMessages(50);
  chart->Invalidate(FALSE);
  keep("16-resized-chart.png", window);
  seen->resizedChartDrawn = DrawsManyColours(*chart);
  // Back as it was.
  DragSplitBar(frame, -80);
  window->showMaximized();
  platform::PumpMessages(50);
}

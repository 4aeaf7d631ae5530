// The main frame with the chart view on its K-line page (chart_frame_run.h).
#include "tools/screenshot/chart_frame_run.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>
#include <cstdlib>
#include <fstream>

#include "platform/input.h"
#include "platform/paths.h"
#include "platform/testing/app.h"
#include "platform/window.h"
#include "sim/market/market_table_builder.h"
#include "tools/screenshot/program_run.h"
#include "zeb/core/app/shell_plugins.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/messages.h"
#include "zeb/shell/app/zeb_app.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/store/public_store.h"
#include "zeb/views/report/market_views.h"
#include "zeb/views/stock/chart_view_plugin.h"
#include "zeb/views/stock/stock_view.h"

namespace fs = std::filesystem;

// Collects the regions of the paint events the view's window receives.
class CChartFrameRun::CPaintRecorder : public QObject {
 public:
  QRegion painted;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return QObject::eventFilter(watched, event);
  }
};

// The constructor has to run fully before ok() means anything: it fills m_view only when every
// step reached the chart view, and leaves it null otherwise.
CChartFrameRun::CChartFrameRun(int width, int height) {
  platform::testing::EnsureApplication();
  // The temporary folder owns the copy of the program folder and deletes it when m_owner is reset,
  // which the destructor does last.
  m_owner = std::make_unique<test_support::TempFolder>("zeb_chart_frame");
  m_folder = m_owner->Path();
  const char* bin = std::getenv("ZEB_BIN_DIR");
  // ZEB_BIN_DIR, when set, names the folder copied from; otherwise the running program's own
  // folder is copied.
  CopyProgramFolder(bin ? fs::path(bin) : fs::path(platform::GetProgramDir()), m_folder);
  std::ofstream(m_folder / "zeb.ini") << "[SYSTEM]\r\nSHOWTOOLBAR=1\r\n";
  // All three directory overrides point at the copy, so the app reads and writes only there; the
  // destructor sets them back to empty.
  platform::SetProgramDirOverride(m_folder.string() + "/");
  platform::SetAppDataDirOverride(m_folder.string() + "/");
  platform::SetConfigDirOverride(m_folder.string() + "/");
  RegisterMarketViews();
  RegisterChartView();
  SZebAppOptions options;
  options.skipTradeLibrary = true;
  m_app = std::make_unique<CZEBApp>(options);
  CPublic* store = CPublic::GetInstance();
  store->SetLoginMode(1);  // quotes only: no trading pane
  // The one-item market table is parsed into the store before the main frame is created, so the
  // frame and its router already know the item they open.
  const std::string table = sim::BuildOneItemMarketTable(kMarket, kCode, "chart", 20000);
  store->ParseMarketTable(table.data(), static_cast<int>(table.size()));
  m_app->CreateMainFrame();
  m_frame = m_app->GetMainFrame();
  // With no frame, m_view stays null and ok() reports false.
  if (!m_frame) return;
  m_frame->ShowWindow(SW_SHOWNORMAL);
  m_frame->MoveWindow(0, 0, width, height);
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->ShowAllMarkets();
  router->OpenChartPage(SCodeInfo{kMarket, kCode}, kPageTechnical);
  m_view = dynamic_cast<CStockView*>(router->GetActiveView());
  // The active view must be a CStockView with a widget; otherwise m_view is cleared, ok() is false
  // and no recorder is made.
  if (!m_view || !m_view->GetWidget()) {
    m_view = nullptr;
    return;
  }
  m_recorder = std::make_unique<CPaintRecorder>();
  // The filter sits on the view's widget, so only that widget's paints are recorded, in its own
  // coordinates.
  m_view->GetWidget()->installEventFilter(m_recorder.get());
  // Pumping here runs the paints from opening the page before the caller measures anything.
  platform::PumpMessages(20);
}

CChartFrameRun::~CChartFrameRun() {
  // The filter is taken off while the widget still exists; the recorder itself is destroyed after
  // the destructor body.
  if (m_view && m_view->GetWidget()) m_view->GetWidget()->removeEventFilter(m_recorder.get());
  if (m_frame) m_frame->CloseWithoutAsking();
  m_app.reset();
  // The shell's plugin slots go back to their defaults, so a later run starts from an empty
  // registry.
  ShellPlugins() = SShellPlugins();
  platform::SetProgramDirOverride("");
  platform::SetAppDataDirOverride("");
  platform::SetConfigDirOverride("");
  m_owner.reset();
}

CHisTechObj& CChartFrameRun::Chart() { return m_view->Analysis().HisTech(); }

bool CChartFrameRun::ShowKLine(const std::string& history) {
  if (!m_view) return false;
  Deliver(history);
  CHisTechObj& chart = Chart();
  // An empty history means the chart took no bars, so the call stops with false before setting a
  // range.
  const int bars = static_cast<int>(chart.Raw().size());
  if (bars == 0) return false;
  // The range covers every bar: with 120 bars it is 0 to 120.
  chart.SetRange(0, bars);
  chart.Recompute();
  m_view->Repaint();
  PaintPending();
  // The call is true only if all bars stayed in view after the recompute. If the view fits 80 of
  // 120 bars, End minus First is 80 and the result is false.
  return chart.End() - chart.First() == bars;
}

// SendMessage is synchronous, so the frame handles the packet before Deliver returns, while body's
// buffer is still alive. The length goes in wParam and the pointer in lParam.
void CChartFrameRun::Deliver(const std::string& body) {
  ::SendMessage(m_frame->GetSafeHwnd(), WM_QUOTE_PACKET, body.size(),
                reinterpret_cast<LPARAM>(body.data()));
}

void CChartFrameRun::MouseTo(POINT at) {
  POINT screen = at;
  // The point is turned into screen coordinates so the real cursor lands where the view is told
  // the mouse moved.
  m_view->ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  m_view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
}

void CChartFrameRun::Click(POINT at) {
  MouseTo(at);
  m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// An lParam of 1 is a repeat count of one, as for a single key press.
void CChartFrameRun::Key(UINT vk) { m_frame->SendMessage(WM_KEYDOWN, vk, 1); }

QRegion CChartFrameRun::PaintPending() {
  // The region is cleared first, so only the paints run by this call are returned.
  m_recorder->painted = QRegion();
  // Posted events, such as pending update requests, are delivered first; processEvents then runs
  // whatever they produced.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return m_recorder->painted;
}

int64_t RegionArea(const QRegion& region) {
  int64_t area = 0;
  // The rectangles of a QRegion do not overlap, so summing them counts each pixel once. The
  // products are taken in 64 bits.
  for (const QRect& r : region) area += int64_t(r.width()) * r.height();
  return area;
}

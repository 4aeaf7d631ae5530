// The program's application object and main frame: the real start-up
// against the local simulators, a cancelled login, the close question and
// the close order, the favourites when a hot key fails or their save fails,
// the trade pane, the tray hot keys, keys and commands of the frame, and the
// crash report.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "enforced_permissions.h"
#include "link/client_data_source.h"
#include "platform/gbk.h"
#include "platform/idle_work.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/testing/find_ctl.h"
#include "platform/testing/menu_script.h"
#include "platform/testing/modal_script.h"
#include "zeb/controls/mt_toolbar.h"
#include "zeb/controls/toolbar_xp.h"
#include "zeb/shell/frame/shell_toolbars.h"
#include "shell/program_test_support.h"
#include "shell/router_test_support.h"
#include "settings/config_file.h"
#include "support/temp_folder.h"
#include "tools/screenshot/program_run.h"
#include "zeb/core/app/crash_handler.h"
#include "zeb/core/app/shell_plugins.h"
#include "zeb/shell/app/user_folder_lock.h"
#include "zeb/shell/app/zeb_app.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/shell/frame/shell_commands.h"
#include "zeb/shell/login/login_dlg.h"
#include "zeb/messages.h"
#include "zeb/store/public_store.h"
#include "zeb/views/report/price_report_view.h"

namespace {

using platform::testing::ClickCtl;
using platform::testing::ScopedModalScript;
using shell_test::TradeCalls;

std::string Favourites(std::initializer_list<std::pair<uint16_t, int32_t>> codes) {
  std::string bytes;
  for (auto [market, code] : codes) {
    bytes.append(reinterpret_cast<const char*>(&market), 2);
    bytes.append(reinterpret_cast<const char*>(&code), 4);
  }
  return bytes;
}

TEST(ProgramRunTest, LogsInToTheSimulatorsAndShowsTheMainFrame) {
  shell_test::ApplicationFirst app;
  const SProgramRunResult r = RunProgramOnce({});
  EXPECT_TRUE(r.ok) << r.failedStage;
  EXPECT_EQ(r.loginResult, IDOK);
  EXPECT_TRUE(r.loginDialogGone);
  EXPECT_TRUE(r.frameShown);
  EXPECT_GT(r.marketItems, 0);
  EXPECT_GE(r.balanceQueries, 1u);
  EXPECT_GE(r.tradeLogons, 1u);
  EXPECT_EQ(r.quoteLogins, 1u);
  EXPECT_GE(r.quoteInitRequests, 1u);
  // The only boxes: the two orders' confirmations and replies (one over
  // the last price, dealt at once as far as the book offers: wholly where
  // its asks up to the price hold its couple of pieces, as they mostly do,
  // else in part; one under it, resting), in the order the replies came.
  std::multiset<std::string> boxes;
  for (const std::string& box : r.boxes) {
    const size_t quantity = box.find("数量");
    boxes.insert(box.substr(0, quantity != std::string::npos ? quantity : box.find(',')));
  }
  const std::string dealt = boxes.count("委托部分成交") ? "委托部分成交" : "委托成交";
  EXPECT_EQ(boxes, (std::multiset<std::string>{"您 限价委托 买入 了602001 ",
                                               "您 限价委托 买入 了602001 ", dealt, "委托已提交"}));
  // Logged in for quotes and trading: the real trading library's window in
  // its pane, an item typed into its order entry named from the store and
  // quoted by the quote simulator through the pane's request.
  EXPECT_TRUE(r.shell.tradeWindowShown);
  EXPECT_TRUE(r.shell.tradeQuoteShown);
  EXPECT_GE(r.singleQuoteRequests, 1u);
  EXPECT_GE(r.tradePriceRequests, 1u);  // the held codes' prices
  // The main frame was pictured on each market tab, showing that market's
  // rows only; the 指数 tab's market holds none (the indexes are in the
  // index markets, listed under 全部藏品).
  ASSERT_EQ(r.marketTabs.size(), 6u);
  for (const SMarketTabPicture& tab : r.marketTabs) {
    EXPECT_EQ(tab.shown.empty(), tab.market == 4116) << tab.picture;
    for (const SCodeInfo& code : tab.shown)
      if (tab.market != 0x3000) {
        EXPECT_EQ(code.market, tab.market) << tab.picture << " " << code.code;
      }
  }
  // Typed initials listed the matching items, the shortest key first.
  ASSERT_FALSE(r.shell.inputLines.empty());
  EXPECT_EQ(r.shell.inputLines[0].rfind("XMJB", 0), 0u) << r.shell.inputLines[0];
  EXPECT_EQ(r.shell.formulaDialogs, 3);
  // The information window asked the simulator for an entry of its market
  // day and showed the text.
  EXPECT_TRUE(r.itemInfoText);
  // An item opened in the chart view: its board, ticks, deal details,
  // distribution and big orders from the simulator; Esc back to the list.
  EXPECT_TRUE(r.chart.boardFilled);
  EXPECT_GT(r.chart.ticks, 0);
  EXPECT_GT(r.chart.deals, 0);
  EXPECT_GT(r.chart.priceLevels, 0);
  EXPECT_GT(r.chart.bigOrders, 0);
  // Its time-share page and the panel's small charts drew the simulator's
  // day: the chart ends at the board's last price; the index chart took
  // the index's pushes.
  EXPECT_GT(r.chart.timeShareMinutes, 0);
  EXPECT_EQ(r.chart.timeShareLast, r.chart.boardLast);
  EXPECT_GT(r.chart.itemChartMinutes, 0);
  EXPECT_GT(r.chart.indexChartMinutes, 0);
  EXPECT_TRUE(r.chart.tabTurnedPage);
  EXPECT_TRUE(r.chart.pageDownStepped);
  EXPECT_TRUE(r.chart.backToList);
  // The keys go where the user looks, with no click: the quote list after
  // the login; the chart view after opening an item by Enter or by a double
  // click (Left moves its cursor, F5 turns its page, Esc leaves it); the
  // list again after Esc, with the item opened still selected and in view.
  EXPECT_TRUE(r.viewFocus.listFocusedAtStart);
  for (const SOpenedByKeys* way : {&r.viewFocus.byEnter, &r.viewFocus.byDoubleClick}) {
    const char* name = way == &r.viewFocus.byEnter ? "Enter" : "double click";
    EXPECT_TRUE(way->opened) << name;
    EXPECT_TRUE(way->leftMovedCursor) << name;
    EXPECT_TRUE(way->f5TurnedPage) << name;
    EXPECT_TRUE(way->escBackToList) << name;
    EXPECT_TRUE(way->openedStaysSelected) << name;
    EXPECT_TRUE(way->listFocused) << name;
  }
  // 602003 opened from the list, then 602002 through the keyboard-input
  // box: Esc selects 602002, the item just viewed.
  EXPECT_TRUE(r.viewFocus.typedItemSelected);
  // A restored, smaller main window and a dragged split bar: the chart
  // view still draws.
  EXPECT_TRUE(r.viewFocus.resizedChartDrawn);
  // The split bar dragged up: the chart view is short and still draws.
  EXPECT_TRUE(r.shortChart.drawn);
  EXPECT_GT(r.shortChart.height, 0);
  EXPECT_LE(r.shortChart.height, 240);
  // Page 32 showed the simulator's history as day, 60-minute and week
  // bars with the shipped panes (the moving averages over the candles),
  // the news titles, and zoomed in.
  EXPECT_TRUE(r.kline.onTechnicalPage);
  EXPECT_GT(r.kline.dayBars, 60);
  EXPECT_EQ(r.kline.panes, (std::vector<std::string>{"KLINEMA", "VOL", "MACD", "KDJ"}));
  EXPECT_GT(r.kline.minuteBars, 0);
  EXPECT_GT(r.kline.weekBars, 0);
  EXPECT_EQ(r.kline.newsMarks, 3);
  EXPECT_GT(r.kline.visibleBefore, 0);
  EXPECT_LE(r.kline.visibleZoomed * 2, r.kline.visibleBefore);
  EXPECT_EQ(r.kline.figures, 5);  // one of each drawing tool, by the mouse
  // Left moved the cursor a bar and parked the pointer without losing the
  // crosshair; the cursor box showed a price and followed a mouse drag.
  EXPECT_TRUE(r.kline.leftKeptCursor);
  EXPECT_GT(std::atof(r.kline.cursorValue.c_str()), 0.0) << r.kline.cursorValue;
  EXPECT_TRUE(r.kline.boxDragged);
  // The simulators' market runs from 11:00 with the program's clock: today's
  // 5-minute bars end at its minute (the last, under way, dated by its end),
  // and no pushed quote of the run was refused as earlier than the last bar.
  EXPECT_GE(r.kline.fiveMinuteLast % 10000, 1100u);
  EXPECT_LE(r.kline.fiveMinuteLast % 10000, 1130u);
  EXPECT_EQ(r.refusedPushLines, 0u);
  // The list's volume ratio (from the program's clock) and the panel's
  // (from the pushed record) agree, where an ordinary market's lie.
  ASSERT_EQ(r.volumeRatios.size(), 5u);
  for (const SVolumeRatio& ratio : r.volumeRatios) {
    const double list = std::atof(ratio.list.c_str()), panel = std::atof(ratio.panel.c_str());
    EXPECT_NEAR(list, panel, 0.02) << ratio.code << ": " << ratio.list << " " << ratio.panel;
    EXPECT_GT(list, 0.3) << ratio.code;
    EXPECT_LT(list, 5.0) << ratio.code;
  }
  // Every function of the trading window's tree opened its panel with the
  // simulators' rows (custody pages: the page), after the two orders the
  // order entry took.
  EXPECT_EQ(r.shell.tradeOrdersPlaced, 2);
  EXPECT_EQ(r.shell.tradePanels, 30);
  EXPECT_EQ(r.shell.tradePanelsWithout, std::vector<std::string>{});
  // The dealt order's fills are the market's own deals: each is among the
  // item's deal rows the program shows, at its price and volume.
  EXPECT_FALSE(r.fillsInDeals.empty());
  for (const std::string& fill : r.fillsInDeals)
    EXPECT_EQ(fill.find("deal rows alike: none"), std::string::npos) << fill;
}

// The quote list of the running program, checked coarsely: every market
// tab shows rows, the prices follow the simulator's moving market, a header
// click sorts and Page Down through the frame turns the page.
void CheckLiveQuoteList(CMainFrame& frame) {
  CPriceReportView* list = nullptr;
  for (int i = 0; i < frame.Splitter().GetViewCount(0) && !list; ++i)
    list = dynamic_cast<CPriceReportView*>(frame.Splitter().GetView(0, i));
  ASSERT_NE(list, nullptr);
  CReportTable& table = list->Table();
  // A ceiling only: each wait ends as soon as its event is seen.
  constexpr int kWaitMs = 90000;
  // Waits for the condition, asking for the shown quotes again now and then.
  auto refreshUntil = [&](const std::function<bool()>& done) {
    auto asked = std::chrono::steady_clock::now();
    return platform::PumpUntil(
        [&] {
          if (done()) return true;
          if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(250)) {
            list->SendMessage(WM_TIMER, kReportRefreshTimer, 0);
            asked = std::chrono::steady_clock::now();
          }
          return false;
        },
        kWaitMs);
  };
  auto column = [&](int index) {
    std::vector<std::string> texts;
    for (int r = 0; r < table.GetRowCount(); ++r) texts.push_back(table.GetCellText(r, index));
    return texts;
  };

  ASSERT_GT(table.GetRowCount(), 0);
  const std::vector<std::string> prices = column(kColLast);
  EXPECT_TRUE(refreshUntil([&] { return column(kColLast) != prices; })) << "the prices never moved";

  CRepTypeCtlPic& tabs = list->Tabs();
  for (int i = 0; i < tabs.GetTabCount(); ++i) {
    const uint16_t market = tabs.GetRecord(i)->market;
    if (market == kFavouritesList) continue;  // none chosen in a fresh folder
    const RECT r = tabs.GetTab(i)->rect;
    list->SendMessage(WM_LBUTTONDOWN, 0,
                      MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // The 指数 tab's market holds nothing: the indexes are in the index
    // markets, listed under 全部藏品.
    if (CPublic::GetInstance()->GetStockCount(market) == 0) {
      EXPECT_EQ(market, 4116);
      EXPECT_EQ(table.GetRowCount(), 0) << "tab " << i;
      continue;
    }
    EXPECT_TRUE(refreshUntil([&] {
      const auto& shown = table.GetDisplayList();
      return table.GetRowCount() > 0 && (market == 0x3000 || shown.front().market == market);
    })) << "tab "
        << i;
  }

  // Sorting by the last price: a click on its head sorts descending.
  int x = 0;
  const auto& order = table.GetColumnOrder();
  for (size_t p = 0; order[p] != kColLast; ++p) x += table.GetColumnWidth(order[p]);
  list->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 10, 5));
  EXPECT_EQ(table.GetReportSortColumn(), kColLast);
  EXPECT_TRUE(refreshUntil([&] {
    const std::vector<std::string> last = column(kColLast);
    for (size_t k = 1; k < last.size(); ++k)
      if (std::atof(last[k - 1].c_str()) < std::atof(last[k].c_str())) return false;
    return last.size() > 1;
  }));

  // Page Down reaches the list through the frame and the router.
  const int page = table.GetRowsPerPage();
  ASSERT_GT(table.GetItemCount(), page);
  frame.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_TRUE(
      refreshUntil([&] { return table.GetCellText(0, kColSequence) == std::to_string(page + 1); }));
}

// The state the frame gives a command now, as its menu shows it: whether
// it is offered and whether it is checked (-1: left as it was).
std::pair<int, int> CommandState(CMainFrame& frame, UINT id) {
  struct StateUI : CCmdUI {
    int enabled = -1, checked = -1;
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int state) override { checked = state; }
  } ui;
  ui.m_nID = id;
  frame.OnUpdateCmdUI(&ui);
  return {ui.enabled, ui.checked};
}

int CommandEnabled(CMainFrame& frame, UINT id) { return CommandState(frame, id).first; }
int CommandChecked(CMainFrame& frame, UINT id) { return CommandState(frame, id).second; }

// The link commands follow the link: connect only while off line,
// disconnect only while on line. Going off line reaches the store, where a
// chart waiting for a reply learns that it waits in vain.
void CheckLinkCommands(CMainFrame& frame) {
  CClientDataSource* link = CZEBApp::Current()->GetLink();
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->IsOnline());
  EXPECT_EQ(CommandEnabled(frame, cmd::kConnect), 0);
  EXPECT_EQ(CommandEnabled(frame, cmd::kDisconnect), 1);
  const int linkChanges = CPublic::GetInstance()->LinkChanges();
  frame.SendMessage(WM_COMMAND, cmd::kDisconnect, 0);
  EXPECT_TRUE(platform::PumpUntil([&] { return !link->IsOnline(); }, 90000));
  EXPECT_EQ(CPublic::GetInstance()->LinkChanges(), linkChanges + 1);
  EXPECT_EQ(CommandEnabled(frame, cmd::kConnect), 1);
  EXPECT_EQ(CommandEnabled(frame, cmd::kDisconnect), 0);
}

TEST(ProgramRunTest, ShowsTheLiveQuoteListOfEveryMarket) {
  shell_test::ApplicationFirst app;
  SProgramRunOptions options;
  options.tradePanels = false;
  bool checked = false;
  options.whileRunning = [&](CMainFrame& frame) {
    CheckLiveQuoteList(frame);
    CheckLinkCommands(frame);
    checked = true;
  };
  const SProgramRunResult r = RunProgramOnce(options);
  EXPECT_TRUE(r.ok) << r.failedStage;
  EXPECT_GT(r.quoteListRows, 0);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(r.boxes.empty()) << r.boxes.front();
}

// Starts a second program (the run probe) on the user folder and waits for
// its end; its output, and its exit code (-1 when it did not end by itself).
std::string RunSecondProgram(const std::string& userFolder, int* exitCode) {
  const char* bin = std::getenv("ZEB_BIN_DIR");
  if (!bin) return "no ZEB_BIN_DIR";
  test_support::TempFolder logs("zeb_second");
  const std::string out = logs.File("out"), probe = std::string(bin) + "/program_run_probe";
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(out.c_str(), "w", stdout)) _exit(126);
    execl(probe.c_str(), probe.c_str(), "--user-folder", userFolder.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  *exitCode =
      pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two programs on one user folder: the first holds it for its run. A
// second start is told, in one box naming the folder, that the program is
// already running there, brings the running window forward and ends
// without writing anything; the favourites the first added are saved at
// its exit.
TEST(ProgramRunTest, ASecondStartOnTheSameUserFolderBringsTheRunningProgramForward) {
  shell_test::ApplicationFirst app;
  test_support::TempFolder user("zebuser");
  const std::string folder = user.Path() + "/";
  const std::string favourites = folder + "ZEB/SelectedStock.DEX";
  ASSERT_TRUE(platform::MakeDirs(folder + "ZEB"));
  ASSERT_TRUE(platform::WriteFileAtomic(favourites, Favourites({{4114, 602003}})));
  SProgramRunOptions options;
  options.frameOnly = true;
  options.tradePanels = false;
  options.appDataDir = folder;
  std::string second;
  int secondExit = -2;
  bool cameForward = false;
  options.whileRunning = [&](CMainFrame& frame) {
    frame.ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(platform::PumpUntil([&] { return frame.IsIconic() != FALSE; }, 10000));
    CPublic::GetInstance()->GetSelectedStocks().push_back({4114, 602001});
    second = RunSecondProgram(folder, &secondExit);
    cameForward =
        platform::PumpUntil([&] { return frame.IsWindowVisible() && !frame.IsIconic(); }, 30000);
  };
  const SProgramRunResult r = RunProgramOnce(options);
  EXPECT_TRUE(r.ok) << r.failedStage;
  EXPECT_EQ(secondExit, 1) << second;
  const std::string box = "box: 程序已在此用户文件夹上运行：\n" + folder + "\n";
  EXPECT_NE(second.find(box), std::string::npos) << second;
  EXPECT_EQ(second.find("box: "), second.rfind("box: ")) << second;  // one box
  EXPECT_TRUE(cameForward);
  std::string saved;
  ASSERT_TRUE(platform::ReadFile(favourites, saved));
  EXPECT_EQ(saved, Favourites({{4114, 602003}, {4114, 602001}}));
  EXPECT_FALSE(platform::FileExists(folder + "zeb.raise"));
}

// The folder's lock is held while its program runs, given up at its end,
// and taken over from a program that was killed.
TEST(UserFolderLockTest, HeldWhileItsProgramRunsAndTakenOverFromAKilledOne) {
  shell_test::ApplicationFirst app;
  test_support::TempFolder user("zebuser");
  const std::string folder = user.Path() + "/";
  const pid_t killed = fork();
  if (killed == 0) {
    CUserFolderLock lock;
    if (lock.Take(folder) == CUserFolderLock::ETake::kOwned) kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(platform::FileExists(folder + "zeb.lock"));

  CUserFolderLock first, second;
  EXPECT_EQ(first.Take(folder), CUserFolderLock::ETake::kOwned);
  EXPECT_EQ(second.Take(folder), CUserFolderLock::ETake::kHeld);
  first.Release();
  EXPECT_EQ(second.Take(folder), CUserFolderLock::ETake::kOwned);
}

// A "zeb.ini" that cannot be read (a folder in its place, no right to read
// it) is said once, naming the file and why, and the program goes on with
// the defaults to a login the user may click; the trading library, whose
// settings that file holds, is not loaded. Neither the login nor the exit
// says it again, and nothing is written over it.
TEST(SettingsFileTest, AnUnreadableSettingsFileIsSaidOnceAndTheProgramGoesOn) {
  const char* bin = std::getenv("ZEB_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const struct {
    const char* name;
    bool folder;  // a folder in its place, else a file without the right to read it
    const char* why;
  } cases[] = {
      {"a folder in its place", true, "它是一个文件夹，不是文件。"},
      {"no right to read it", false, "没有读取它的权限。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shell_test::ProgramFixture fixture;
    const std::string ini = fixture.folders.Path("zeb.ini");
    if (c.folder) {
      std::filesystem::remove(ini);
      std::filesystem::create_directory(ini);
    } else {
      chmod(ini.c_str(), 0200);
    }
    fixture.folders.Write("INDEX/INDEX.DEX", std::string("[") + GBK("指标个数") +
                                                 "]\r\n001=2\r\n[" + GBK("指标类型") +
                                                 "]\r\n001=KLINE,VOL,\r\n");
    bool loginShown = false, loginClicked = false, frameMade = false;
    ScopedModalScript script{[&](CDialog& dialog) {
      auto* login = dynamic_cast<CLoginDlg*>(&dialog);
      if (!login) return;
      loginShown = true;
      for (auto [id, text] : {std::pair<int, std::string>{IDC_LOGIN_ACCOUNT, "u01"},
                              {IDC_LOGIN_PASSWORD, "pass"},
                              {IDC_LOGIN_CODE, login->GetVerificationCode()}})
        if (auto* edit = platform::testing::FindCtl<QLineEdit>(*login, id))
          edit->setText(QString::fromStdString(text));
      if (CWnd* ok = login->GetDlgItem(IDOK)) loginClicked = ok->IsWindowEnabled() != FALSE;
      ClickCtl(*login, IDOK);
      // The quotes login goes on: the main frame is made, with the quote
      // list's default tabs.
      frameMade = platform::PumpUntil(
          [] { return CZEBApp::Current() && CZEBApp::Current()->GetMainFrame(); }, 30000);
      // No message loop runs here: closing the frame must not end one (a
      // quit left behind would end the next test's modal loops at once).
      SetMainWnd(nullptr);
      ClickCtl(*login, IDC_LOGIN_CANCEL);
    }};
    SZebAppOptions options;
    options.tradeLibraryFolder = std::string(bin) + "/";
    {
      EnforcedPermissions enforced;
      CZEBApp zeb(options);
      EXPECT_FALSE(zeb.InitInstance());
      EXPECT_TRUE(loginShown);
      EXPECT_TRUE(loginClicked);
      EXPECT_TRUE(frameMade);
      EXPECT_FALSE(zeb.Trade().IsLoaded());
      zeb.ExitInstance();
    }
    const std::vector<std::string> said = fixture.BoxTexts();
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_EQ(said[0].rfind("文件存在但无法读取：\n" + ini + "\n" + c.why + "\n", 0), 0u)
        << said[0];
    EXPECT_NE(said[0].find("改用默认设置"), std::string::npos) << said[0];
    if (c.folder) {
      EXPECT_TRUE(std::filesystem::is_directory(ini));
    } else {
      chmod(ini.c_str(), 0644);
      EXPECT_EQ(fixture.folders.Read("zeb.ini"), shell_test::kTestZebIni);
    }
  }
}

struct AppTest : ::testing::Test, shell_test::ProgramFixture {
  std::unique_ptr<CZEBApp> zeb;
  AppTest() {
    SZebAppOptions options;
    options.skipTradeLibrary = true;
    zeb = std::make_unique<CZEBApp>(options);
  }
  ~AppTest() override {
    zeb.reset();
    ShellPlugins() = SShellPlugins();
    platform::SetHotKeyRegistrationFails(false);
  }
  // The frame as the login's create stage makes it, without a login.
  CMainFrame* MakeFrame(int loginMode) {
    CPublic::GetInstance()->SetLoginMode(loginMode);
    zeb->CreateMainFrame();
    // No message loop runs here: closing the frame must not end one (a quit
    // left behind would end the next test's modal loops at once).
    SetMainWnd(nullptr);
    return zeb->GetMainFrame();
  }
};

TEST_F(AppTest, ACancelledLoginMakesNoFrameAndStillSavesTheSettings) {
  ScopedModalScript script{[](CDialog& login) { ClickCtl(login, IDC_LOGIN_CANCEL); }};
  EXPECT_FALSE(zeb->InitInstance());
  EXPECT_EQ(zeb->LoginResult(), IDCANCEL);
  EXPECT_EQ(zeb->GetMainFrame(), nullptr);
  zeb->ExitInstance();
  const std::string ini = folders.Read("zeb.ini");
  EXPECT_EQ(ini.rfind("# This ini was modified by system on ", 0), 0u) << ini;
  CConfigFile written(folders.Path("zeb.ini").c_str(), 0);
  int shown = -1;
  EXPECT_EQ(written.GetInt("SYSTEM", "SHOWTOOLBAR", &shown), 0);
  EXPECT_EQ(shown, 1);
}

TEST_F(AppTest, TheQuoteServerCallsNeedALinkObject) {
  // Before the start-up has made the link object there is nothing to call.
  const std::string hosts[5] = {"127.0.0.1"};
  const int ports[5] = {1};
  zeb->SetQuoteServer(nullptr, WM_LINK_READY, "a", "b", "127.0.0.1", 1);
  zeb->SetQuoteHosts(nullptr, WM_LINK_READY, "a", "b", hosts, ports);
  zeb->QuoteUnLink();
  EXPECT_EQ(zeb->GetLink(), nullptr);
}

TEST_F(AppTest, CloseAsksFirstThenSavesAndUnlinksInOrder) {
  platform::MakeDirs(folders.AppDataDir() + "ZEB");
  platform::WriteFileAtomic(CPublic::GetSelectedStocksPath(), "");
  zeb->Trade().BindForTest(shell_test::RecordingTradeLibrary());
  CMainFrame* frame = MakeFrame(2);
  ASSERT_NE(frame, nullptr);
  CPublic::GetInstance()->GetSelectedStocks().push_back({4114, 602001});
  boxes.QueueAnswer(IDNO);
  frame->SendMessage(WM_CLOSE);
  EXPECT_TRUE(frame->IsCreated());
  EXPECT_TRUE(TradeCalls().empty());
  std::string saved;
  ASSERT_TRUE(platform::ReadFile(CPublic::GetSelectedStocksPath(), saved));
  EXPECT_EQ(saved, "");
  boxes.QueueAnswer(IDYES);
  frame->SendMessage(WM_CLOSE);
  EXPECT_FALSE(frame->IsCreated());
  EXPECT_EQ(TradeCalls(), (std::vector<std::string>{"UnLink", "DestoryDialog"}));
  ASSERT_TRUE(platform::ReadFile(CPublic::GetSelectedStocksPath(), saved));
  EXPECT_EQ(saved, Favourites({{4114, 602001}}));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"确定退出系统吗？", "确定退出系统吗？"}));
}

// A favourite added on a data folder that cannot be written is not kept:
// the close says so once, after its question, naming the file, and the
// file stays as it was.
TEST_F(AppTest, AFavouritesSaveThatFailsAtCloseIsSaid) {
  const std::string mine = Favourites({{4119, 605002}});
  const std::string folder = folders.AppDataDir() + "ZEB";
  platform::MakeDirs(folder);
  platform::WriteFileAtomic(CPublic::GetSelectedStocksPath(), mine);
  CMainFrame* frame = MakeFrame(1);
  CPublic::GetInstance()->GetSelectedStocks().push_back({4114, 602001});
  chmod(folder.c_str(), 0555);
  {
    EnforcedPermissions enforced;
    boxes.QueueAnswer(IDYES);
    frame->SendMessage(WM_CLOSE);
  }
  chmod(folder.c_str(), 0755);
  EXPECT_FALSE(frame->IsCreated());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"确定退出系统吗？",
                                                  "自选藏品未能保存，原文件保持不变。"
                                                  "没有写入文件所在文件夹的权限：\n" +
                                                      CPublic::GetSelectedStocksPath()}));
  std::string saved;
  ASSERT_TRUE(platform::ReadFile(CPublic::GetSelectedStocksPath(), saved));
  EXPECT_EQ(saved, mine);
}

TEST_F(AppTest, QuotesOnlyAndALeftTradePaneSkipTheTradingLibraryAtClose) {
  zeb->Trade().BindForTest(shell_test::RecordingTradeLibrary());
  CMainFrame* frame = MakeFrame(1);
  EXPECT_TRUE(frame->Splitter().IsHidden(1));
  frame->CloseWithoutAsking();
  EXPECT_TRUE(TradeCalls().empty());

  frame = MakeFrame(2);
  EXPECT_FALSE(frame->Splitter().IsHidden(1));
  frame->SendMessage(WM_TRADE_HIDE, 0, 0);
  EXPECT_TRUE(frame->Splitter().IsHidden(1));
  EXPECT_EQ(CPublic::GetInstance()->GetLoginMode(), 1);
  frame->CloseWithoutAsking();
  EXPECT_TRUE(TradeCalls().empty());
}

TEST_F(AppTest, TheFavouritesSurviveAHotKeyThatCannotBeRegistered) {
  const std::string mine = Favourites({{4114, 602001}, {4119, 605002}});
  platform::MakeDirs(folders.AppDataDir() + "ZEB");
  platform::WriteFileAtomic(CPublic::GetSelectedStocksPath(), mine);
  platform::SetHotKeyRegistrationFails(true);
  CMainFrame* frame = MakeFrame(1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"注册热键失败"});
  EXPECT_EQ(CPublic::GetInstance()->GetSelectedStocks().size(), 2u);
  frame->CloseWithoutAsking();
  std::string saved;
  ASSERT_TRUE(platform::ReadFile(CPublic::GetSelectedStocksPath(), saved));
  EXPECT_EQ(saved, mine);
}

// A run killed during its saves leaves "<file>.tmp<pid>.<n>" beside the
// scheme, pane and formula files. The next start removes those of a process
// that no longer runs; a running process's and other names stay.
TEST_F(AppTest, TheStartRemovesWhatTheSavesOfAKilledRunLeft) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  std::vector<std::string> stale, kept;
  for (const std::string file :
       {"INTERFACE/STANDARD.CLR", "INDEX/INDEX.DEX", "formula/ZBFormu.dat"}) {
    stale.push_back(file + ".tmp" + std::to_string(gone) + ".1");
    kept.push_back(file + ".tmp" + std::to_string(getppid()) + ".1");  // the test runner
    kept.push_back(file + ".tmp");
  }
  for (const std::string& name : stale) folders.Write(name, "half");
  for (const std::string& name : kept) folders.Write(name, "k");

  ASSERT_NE(MakeFrame(1), nullptr);
  for (const std::string& name : stale) EXPECT_FALSE(folders.Has(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(folders.Has(name)) << name;
}

TEST_F(AppTest, HotKeysHideToTheTrayAndBringTheFrameBack) {
  CMainFrame* frame = MakeFrame(1);
  zeb->ShowMainFrame(1);
  ASSERT_TRUE(frame->IsWindowVisible());
  frame->SendMessage(WM_HOTKEY, kHotKeyTrayAlt, MAKELONG(MOD_ALT, 'K'));
  EXPECT_TRUE(frame->IsInTray());
  // Offscreen there is no tray: the frame is minimised, never lost.
  EXPECT_TRUE(frame->IsIconic() || !frame->IsWindowVisible());
  frame->SendMessage(WM_HOTKEY, kHotKeyTrayAlt, MAKELONG(MOD_ALT, 'K'));
  EXPECT_FALSE(frame->IsInTray());
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_TRUE(frame->IsZoomed());
  // A double click on the icon brings it back too; other icons are not ours.
  frame->SendMessage(WM_HOTKEY, kHotKeyTray, 0);
  EXPECT_EQ(frame->SendMessage(WM_TRAY_NOTIFY, 7, WM_LBUTTONDBLCLK), -1);
  EXPECT_EQ(frame->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK), 1);
  EXPECT_FALSE(frame->IsInTray());
  frame->CloseWithoutAsking();
}

TEST_F(AppTest, KeysAndCommandsOfTheFrame) {
  std::vector<UINT> typed;
  ShellPlugins().inputBox = [&](CWnd*, UINT ch) { typed.push_back(ch); };
  ShellPlugins().reportView = [] { return new shell_test::RecordingView(kPageReport); };
  CMainFrame* frame = MakeFrame(1);
  auto* report = dynamic_cast<shell_test::RecordingView*>(frame->Splitter().GetView(0, 0));
  ASSERT_NE(report, nullptr);
  CCmdDispatcher::GetInstance()->ShowAllMarkets();
  // Letters and digits open the input box; other keys go to the router.
  frame->SendMessage(WM_CHAR, 'a', 0);
  frame->SendMessage(WM_CHAR, '7', 0);
  frame->SendMessage(WM_CHAR, ',', 0);
  EXPECT_EQ(typed, (std::vector<UINT>{'a', '7'}));
  frame->SendMessage(WM_KEYDOWN, VK_F5, 0);
  frame->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  frame->SendMessage(WM_KEYDOWN, 'A', 0);  // left to WM_CHAR
  ASSERT_EQ(report->keys.size(), 2u);
  EXPECT_EQ(report->keys[1], std::make_pair(UINT(VK_NEXT), 1u));
  // The toolbar setting flips and is written at exit.
  const bool shown = CPublic::GetInstance()->IsToolbarShown();
  frame->SendMessage(WM_COMMAND, cmd::kToolbar, 0);
  EXPECT_NE(CPublic::GetInstance()->IsToolbarShown(), shown);
  // Commands the frame does not take reach the router and the view.
  frame->SendMessage(WM_COMMAND, 0x6805, 0);
  EXPECT_EQ(report->commands.back(), 0x6805);
  // Disconnecting is offered only while the link is on line.
  EXPECT_EQ(CommandEnabled(*frame, cmd::kDisconnect), 0);
  // The chart view's panel messages go to the view in the market pane.
  EXPECT_EQ(frame->SendMessage(WM_STAT_PAGE, 0, 1), 1);
  frame->CloseWithoutAsking();
}

TEST_F(AppTest, ToolBarsOfTheFrame) {
  folders.Write("BLOCK/USERBLOCK.DEF", "[mine]\r\n");
  CMainFrame* frame = MakeFrame(1);
  zeb->ShowMainFrame(1);
  CToolBarXP* bar = frame->GetToolBar();
  ASSERT_NE(bar, nullptr);
  const int markets = bar->CommandToIndex(ID_TOOL_MARKETS);
  ASSERT_GE(markets, 0);
  EXPECT_TRUE(bar->GetButtonStyle(markets) & TBSTYLE_DROPDOWN);
  EXPECT_TRUE(bar->GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS);
  // The arrow of the block button is the frame's: it offers the blocks.
  {
    platform::testing::ScopedMenuScript menus{0};
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, (0u - ID_TOOL_BLOCKS) & 0xFFFF, 0), 1);
    ASSERT_EQ(menus.Offered().size(), 1u);
    bool offersMine = false;
    for (const auto& item : menus.Offered()[0]) offersMine |= item.text == "mine";
    EXPECT_TRUE(offersMine);
  }
  // The bar follows the setting, which the command flips.
  EXPECT_EQ(bar->IsWindowVisible(), CPublic::GetInstance()->IsToolbarShown());
  const bool shown = bar->IsWindowVisible();
  frame->SendMessage(WM_COMMAND, cmd::kToolbar, 0);
  EXPECT_NE(bar->IsWindowVisible(), shown);
  if (!bar->IsWindowVisible()) frame->SendMessage(WM_COMMAND, cmd::kToolbar, 0);
  EXPECT_TRUE(bar->IsWindowVisible());
  // The drawing tools float (over the K-line page only, see below).
  frame->SendMessage(WM_COMMAND, cmd::kDrawTools, 0);
  ASSERT_NE(frame->GetDrawToolBar(), nullptr);
  // Full-screen mode has its own bar.
  frame->SendMessage(WM_COMMAND, cmd::kFullScreen, 0);
  EXPECT_TRUE(frame->IsFullScreen());
  ASSERT_NE(frame->GetFullScreenBar(), nullptr);
  EXPECT_TRUE(frame->GetFullScreenBar()->IsWindowVisible());
  EXPECT_FALSE(bar->IsWindowVisible());
  frame->SendMessage(WM_COMMAND, cmd::kFullScreen, 0);
  EXPECT_FALSE(frame->IsFullScreen());
  EXPECT_FALSE(frame->GetFullScreenBar()->IsWindowVisible());
  EXPECT_TRUE(bar->IsWindowVisible());
  frame->CloseWithoutAsking();
}

// The drawing tools float over the K-line page only, where they act; the
// button turns them off again, and so does the bar's close box.
TEST_F(AppTest, TheDrawingToolsShowOnTheKLinePageAndClose) {
  ShellPlugins().chartView = [] { return new shell_test::RecordingView(kPageChart); };
  ShellPlugins().reportView = [] { return new shell_test::RecordingView(kPageReport); };
  CMainFrame* frame = MakeFrame(1);
  CCmdDispatcher* router = CCmdDispatcher::GetInstance();
  router->ShowAllMarkets();
  const auto shown = [&] {
    return frame->GetDrawToolBar() && frame->GetDrawToolBar()->IsWindowVisible();
  };
  // The button is checked while the bar is on.
  const auto checked = [&] { return CommandChecked(*frame, cmd::kDrawTools); };
  // The frame handles a message and goes idle, as after any user action.
  const auto idle = [&] {
    frame->SendMessage(WM_NULL, 0, 0);
    platform::PumpUntil([] { return !platform::IsIdleRunQueued(); }, 5000);
  };
  EXPECT_EQ(checked(), 0);
  frame->SendMessage(WM_COMMAND, cmd::kDrawTools, 0);
  ASSERT_NE(frame->GetDrawToolBar(), nullptr);
  EXPECT_EQ(checked(), 1);
  EXPECT_FALSE(shown());  // over the quote list
  router->OpenChartPage(SCodeInfo{4114, 602001}, 0x20);
  idle();
  EXPECT_TRUE(shown());
  router->OpenChartPage(SCodeInfo{4114, 602001}, 0x10);  // the time-share page
  idle();
  EXPECT_FALSE(shown());
  router->OpenChartPage(SCodeInfo{4114, 602001}, 0x20);
  idle();
  EXPECT_TRUE(shown());
  frame->SendMessage(WM_COMMAND, cmd::kDrawTools, 0);
  EXPECT_EQ(frame->GetDrawToolBar(), nullptr);
  frame->SendMessage(WM_COMMAND, cmd::kDrawTools, 0);
  EXPECT_TRUE(shown());
  frame->GetDrawToolBar()->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_FALSE(shown());
  EXPECT_EQ(checked(), 0);
  idle();
  EXPECT_EQ(frame->GetDrawToolBar(), nullptr);
  // Turned on again after the close box, it comes back.
  frame->SendMessage(WM_COMMAND, cmd::kDrawTools, 0);
  EXPECT_TRUE(shown());
  frame->CloseWithoutAsking();
}

TEST_F(AppTest, TheFrameKeepsItsMinimumSizeAndLaysOutItsRows) {
  CMainFrame* frame = MakeFrame(2);
  EXPECT_EQ(frame->minimumSize(), QSize(kFrameMinWidth, kFrameMinHeight));
  frame->resize(1200, 900);
  frame->Splitter().RecalcLayout();
  int cur = 0, min = 0;
  frame->Splitter().GetRowInfo(1, &cur, &min);
  EXPECT_EQ(min, kTradePaneHeight);
  frame->CloseWithoutAsking();
}

TEST(CrashHandlerTest, AnInvalidReadIsReportedWithItsAddressAndEndsWithTheSignal) {
  char line[200];
  FormatCrashMessage(reinterpret_cast<void*>(0x10), line, sizeof line);
  EXPECT_STREQ(line, "由于读取无效的内存缓冲区:0x10,程序即将退出\n");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InstallCrashHandler();
        volatile uintptr_t address = 0x10;
        std::printf("%d", *reinterpret_cast<volatile int*>(address));
      },
      ::testing::KilledBySignal(SIGSEGV), "由于读取无效的内存缓冲区:0x10,程序即将退出");
}

}  // namespace

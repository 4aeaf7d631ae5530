// One run of the real program, offscreen and in process: a temporary
// program folder made from the build's one with "zeb.ini" pointing at the
// given servers (or at simulators started here on free ports), the real
// start-up with its login dialog answered through the modal script
// (account, password and the shown verification code typed in), the main
// frame waited for, screenshots of the screen taken at each stage, and the
// orderly close. Beyond the login and the market pane it pictures the
// quote list on each market tab (market_pictures.h), the shell's own
// windows (shell_pictures.h) and the trading window (trade_pictures.h),
// and reads the list's and the panel's volume ratios (volume_ratios.h).
// Simulators started here share one market clock (the machine's market
// day at 11:00, running on from the start), and the program runs in the
// zone whose local time is the market's for the run, as tools/run.sh
// starts it. Shared by tools/screenshot.sh, the end-to-end test and the
// start-up benchmark.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/screenshot/index_moment.h"
#include "tools/screenshot/market_pictures.h"
#include "tools/screenshot/chart_pictures.h"
#include "tools/screenshot/interval_pictures.h"
#include "tools/screenshot/kline_pictures.h"
#include "tools/screenshot/shell_pictures.h"
#include "tools/screenshot/short_chart_pictures.h"
#include "tools/screenshot/view_focus_pictures.h"
#include "tools/screenshot/long_history_pictures.h"
#include "tools/screenshot/year_end_pictures.h"
#include "tools/screenshot/volume_ratios.h"

class CMainFrame;

struct SProgramRunOptions {
  std::string binDir;   // the build's program folder; empty: ZEB_BIN_DIR
  std::string quote;    // "HOST:PORT"; empty: a quote simulator started here
  std::string balance;  // "HOST:PORT"; empty: a balance simulator started here
  std::string trade;    // "HOST:PORT"; empty: a trade simulator started here
  std::string outDir;   // where the pictures go; empty: no pictures
  std::string account = "u01";
  std::string password = "pass";
  // The ceiling of one wait for an event (a reply, a window, a page). Only
  // a run that fails waits that long; it holds on a slow, loaded machine
  // under the sanitizers.
  int stageTimeoutMs = 90000;
  // Orders placed and every trading-window panel opened and pictured
  // (trade_pictures.h); runs that look at something else skip it.
  bool tradePanels = true;
  // Stop once the main frame is shown: no pictures, no stage after it
  // (a run that only needs the program up).
  bool frameOnly = false;
  // Each picture and stage, one line each.
  std::function<void(const std::string&)> report;
  // Called with the running program's frame once the pictures are taken
  // (with frameOnly, once it is shown), before the close (tests look at
  // the live program here).
  std::function<void(CMainFrame&)> whileRunning;
  // The user folder (application data); empty: a fresh one of the run's
  // own, removed after it. A folder given is used as it is and kept.
  std::string appDataDir;
  // The answers to the first boxes shown, in order (IDOK, IDCANCEL ...);
  // every other box is answered with its first button.
  std::vector<int> boxAnswers;
};

struct SProgramRunResult {
  bool ok = false;
  std::string failedStage;  // the first stage not reached in time
  std::string runFolder;    // the process's run folder, removed when the process ends
  std::vector<std::string> pictures;
  std::vector<std::string> boxes;  // message boxes shown (UTF-8), answered with their first button
  double startupMs = 0;            // from the application object to the main frame shown
  int loginResult = 0;             // what the login dialog ended with
  bool loginDialogGone = false;
  bool frameShown = false;
  int marketItems = 0;    // items in the store once the frame is up
  int quoteListRows = 0;  // rows the quote list showed in its picture
  // What reached the simulators started here (0 for servers given).
  size_t quoteLogins = 0, quoteInitRequests = 0, balanceQueries = 0, tradeLogons = 0;
  size_t singleQuoteRequests = 0,
         tradePriceRequests = 0;              // the trading window's, 0x0800 and 0x2200
  SShellPictures shell;                       // what the pictures of the shell's own windows saw
  std::vector<SMarketTabPicture> marketTabs;  // the quote list on each market tab
  SChartPictures chart;                       // what the chart view's pictures saw
  SKLinePictures kline;                       // what the K-line chart's pictures saw
  SViewFocusRun viewFocus;                 // where the keys went, and the chart view after a resize
  SShortChart shortChart;                  // the chart view made short by the split bar
  SIntervalPictures interval;              // the interval statistics of the last days
  SYearEndPictures yearEnd;                // the K-line across 1 January (with pictures only)
  SLongHistoryPictures longHistory;        // 60-minute bars scrolled back (with pictures only)
  std::vector<SVolumeRatio> volumeRatios;  // of the first items of the list
  // Indexes of the local quote simulator and their members, read just
  // after the volume ratios.
  std::vector<SIndexMoment> indexes;
  // The user's fills of the trading window's orders and the pictured item's
  // deal rows alike (trade panels only), one line a fill.
  std::vector<std::string> fillsInDeals;
  bool itemInfoText = false;  // the information window showed its entry's text
  // Trace lines of the program that refused a pushed quote, and all trace
  // lines that refused anything.
  size_t refusedPushLines = 0, refusedLines = 0;
};

SProgramRunResult RunProgramOnce(const SProgramRunOptions& options);

// The program folder of a run made from the build's one: the settings
// files, the formula store, the pane and scheme folders, the libraries.
void CopyProgramFolder(const std::filesystem::path& bin, const std::filesystem::path& prog);

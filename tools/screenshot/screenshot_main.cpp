// zeb_screenshot OUTDIR [--quote HOST:PORT] [--balance HOST:PORT] [--trade HOST:PORT]
// Runs the real start-up offscreen against the given servers (simulators
// started on free ports for those not given), logs in through the login
// dialog and saves pictures of the login dialog, the main frame (also on
// each market tab and on a sorted page) and each view of the market pane,
// the chart view, the trading window and its order entry, each panel of the
// trading window, the keyboard-input box, the menu bar's pop-ups, the
// formula dialogs, the shell's dialogs and the charts into OUTDIR, one line
// per picture, then the list's and the panel's volume ratios of the first
// items, a few indexes of the local quote simulator beside their members'
// formula, and the trace lines that refused a pushed quote. Exits non-zero
// when a stage is not reached in time.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gbk.h"
#include "platform/socket.h"
#include "platform/testing/app.h"
#include "tools/screenshot/program_run.h"

namespace {

// An index's members are listed one a line up to this many.
constexpr size_t kMembersListed = 12;

// The money an index's members dealt (thousandths): the index's units
// cost it less what falls short of one.
uint64_t MembersMoney(const SIndexMoment& m) {
  uint64_t money = 0;
  for (const sim::WalkItem& member : m.members) money += member.amount;
  return money;
}

}  // namespace

int main(int argc, char** argv) {
  // It runs the simulators in process, a TLS server among them.
  platform::IgnoreBrokenPipe();
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(
        stderr,
        "usage: zeb_screenshot OUTDIR [--quote HOST:PORT] [--balance HOST:PORT] [--trade HOST:PORT]\n");
    return 2;
  }
  SProgramRunOptions options;
  options.outDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "zeb_screenshot: %s needs HOST:PORT\n", arg.c_str());
      return 2;
    }
    if (arg == "--quote") options.quote = argv[++i];
    else if (arg == "--balance") options.balance = argv[++i];
    else if (arg == "--trade") options.trade = argv[++i];
    else {
      std::fprintf(stderr, "zeb_screenshot: unknown option %s\n", arg.c_str());
      return 2;
    }
  }
  options.report = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  // As the program does: the trading library's web pages share the
  // application's graphics contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  platform::testing::EnsureApplication();
  const SProgramRunResult result = RunProgramOnce(options);
  for (const std::string& box : result.boxes) std::fprintf(stderr, "box: %s\n", box.c_str());
  for (const std::string& name : result.shell.tradePanelsWithout)
    std::fprintf(stderr, "trading panel without rows or page: %s\n", name.c_str());
  if (!result.ok) {
    std::fprintf(stderr, "stage not reached: %s (login ended with %d)\n",
                 result.failedStage.c_str(), result.loginResult);
    return 1;
  }
  std::fprintf(stderr, "main frame shown %.0f ms after start; %d items\n", result.startupMs,
               result.marketItems);
  for (const SVolumeRatio& r : result.volumeRatios)
    std::fprintf(stderr,
                 "volume ratio of %06d: list %s, panel %s; order ratio: list %s, panel %s; "
                 "average: list %s, panel %s\n",
                 int(r.code), r.list.c_str(), r.panel.c_str(), r.listOrderRatio.c_str(),
                 r.panelOrderRatio.c_str(), r.listAverage.c_str(), r.panelAverage.c_str());
  // Prices in thousandths, printed as the list prints them.
  const auto price = [](uint32_t v) { return v / 1000.0; };
  for (const SIndexMoment& m : result.indexes) {
    std::fprintf(stderr,
                 "index %06d %s: previous close %.2f (members' formula %.2f), last %.2f "
                 "(members' formula %.2f), volume %llu units for %.2f (members' money %.2f), "
                 "%zu members\n",
                 int(m.index.code), platform::GbkToUtf8(m.index.name).c_str(),
                 price(m.index.preClose), price(m.formulaPreClose), price(m.index.price),
                 price(m.formulaLast), static_cast<unsigned long long>(m.index.volume),
                 m.index.amount / 1000.0, MembersMoney(m) / 1000.0, m.members.size());
    if (m.members.size() > kMembersListed) continue;
    for (size_t i = 0; i < m.members.size(); ++i)
      std::fprintf(stderr, "  member %06d %s: previous close %.2f, last %.2f, weight %.6f\n",
                   int(m.members[i].code), platform::GbkToUtf8(m.members[i].name).c_str(),
                   price(m.members[i].preClose), price(m.members[i].price), m.weights[i]);
  }
  for (const std::string& line : result.fillsInDeals) std::fprintf(stderr, "%s\n", line.c_str());
  std::fprintf(stderr, "trace lines refusing a pushed quote: %zu (refusing anything: %zu)\n",
               result.refusedPushLines, result.refusedLines);
  const SIntervalPictures& interval = result.interval;
  std::fprintf(
      stderr,
      "interval statistics of %d bars: average %s, volume %s, amount %s; day total so far %s\n",
      interval.bars, interval.average.c_str(), platform::GbkToUtf8(interval.volume).c_str(),
      platform::GbkToUtf8(interval.amount).c_str(), platform::GbkToUtf8(interval.dayTotal).c_str());
  const SYearEndPictures& year = result.yearEnd;
  std::fprintf(stderr,
               "5-minute bars across 1 January: %d shown; interval of %d bars counted %d; a line "
               "drawn at vertical scale %.3f lies %d rows off the mouse\n",
               year.bars, year.expectedBars, year.intervalBars, year.verticalScale,
               year.figureOffRows);
  const SLongHistoryPictures& longHistory = result.longHistory;
  std::fprintf(stderr,
               "60-minute bars scrolled back: %d held from %lld to %lld after %d requests%s\n",
               longHistory.bars, static_cast<long long>(longHistory.oldest),
               static_cast<long long>(longHistory.newest), longHistory.requests,
               longHistory.serverEnded ? "; the simulator had no more" : "");
  return 0;
}

// sim_quote: the quote-server simulator on loopback.
//   sim_quote [--port N] [--desk-port N] [--refuse TEXT] [--notice TEXT] [--version N]
//             [--no-keepalive] [--split] [--delay MS] [--slow-reader MS]
//             [--fault bad-marker|zero-length|drop] [--seed N] [--walk-ms MS]
//             [--push-every N] [--date YYYYMMDD]
//             [--quiet] [--log FILE] [--verbose]
// The market moves on to the market clock's time every --walk-ms (1000
// unless given; 0: it stands still), and quote-list pushes go out every N
// of those moves (10 unless given; 0: none). Every index's past is made on
// threads of their own as it starts. --date sets the market day
// (market_clock.h; the machine's clock gives the day unless given, and
// the time). Numbers out of their option's range are refused.
// A line per client and request goes to the --log file, and to standard
// output with --verbose; --quiet writes none.
// Texts are given in UTF-8 and sent in GBK. --port 0 picks a free port.
// The trade simulator's orders reach the market at its order desk on
// --desk-port (sim::kOrderDeskPort unless given; sim/exchange/desk_link.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gbk.h"
#include "platform/socket.h"
#include "sim/exchange/desk_server.h"
#include "sim/market/market_calendar.h"
#include "sim/quote-server/quote_server.h"
#include "sim/serve/number_option.h"
#include "sim/serve/stop_signal.h"
#include "sim/serve/traffic_log.h"
#include "sim/serve/usage.h"

namespace {

int Usage() {
  return sim::Usage("sim_quote",
                    {"[--port N] [--desk-port N] [--refuse TEXT] [--notice TEXT]", "[--version N]",
                     "[--no-keepalive] [--split] [--delay MS] [--slow-reader MS]",
                     "[--fault bad-marker|zero-length|drop] [--seed N] [--walk-ms MS]",
                     "[--push-every N] [--date YYYYMMDD]", "[--quiet] [--log FILE] [--verbose]"});
}
}  // namespace

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  // The session log is read while the simulator runs.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!sim::ProgramLog().TakeOptions(&argc, argv)) return Usage();
  sim::QuoteServerOptions options;
  options.verbose = true;
  options.pushEveryWalks = 10;
  // The indexes' pasts are made while the program starts and logs in, so
  // that its first index K-line is answered at once.
  options.buildIndexPastsAtStart = true;
  sim::ClockOptions clock;
  int deskPort = sim::kOrderDeskPort;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool taken = false;
    std::string error;
    if (!clock.Take(arg, i + 1 < argc ? argv[i + 1] : nullptr, &taken, &error)) {
      std::fprintf(stderr, "sim_quote: %s\n", error.c_str());
      return Usage();
    }
    if (taken) {
      ++i;
      continue;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool ok = true, valued = true;
    if (arg == "--port") ok = sim::TakeNumber(arg, value, 0, sim::kMaxPort, &options.port, &error);
    else if (arg == "--desk-port")
      ok = sim::TakeNumber(arg, value, 0, sim::kMaxPort, &deskPort, &error);
    else if (arg == "--refuse" && value) options.refuseText = platform::Utf8ToGbk(value);
    else if (arg == "--notice" && value) options.noticeText = platform::Utf8ToGbk(value);
    else if (arg == "--version") ok = sim::TakeNumber(arg, value, &options.dataVersion, &error);
    else if (arg == "--delay")
      ok = sim::TakeNumber(arg, value, 0, sim::kMaxMilliseconds, &options.replyDelayMs, &error);
    else if (arg == "--slow-reader")
      ok = sim::TakeNumber(arg, value, 0, sim::kMaxMilliseconds, &options.slowReaderMs, &error);
    else if (arg == "--fault" && value) options.faultAfterInitData = value;
    else if (arg == "--seed") ok = sim::TakeNumber(arg, value, &options.seed, &error);
    else if (arg == "--walk-ms")
      ok = sim::TakeNumber(arg, value, 0, sim::kMaxMilliseconds, &options.walkIntervalMs, &error);
    else if (arg == "--push-every")
      ok = sim::TakeNumber(arg, value, 0, INT32_MAX, &options.pushEveryWalks, &error);
    else {
      valued = false;
      if (arg == "--no-keepalive") options.answerKeepAlive = false;
      else if (arg == "--split") options.splitWrites = true;
      else if (arg == "--quiet") options.verbose = false;
      else return Usage();
    }
    if (!ok) {
      std::fprintf(stderr, "sim_quote: %s\n", error.c_str());
      return Usage();
    }
    if (valued) ++i;
  }
  if (options.noticeText.size() > sim::kMaxNoticeText) {
    std::fprintf(stderr, "sim_quote: a notice holds at most %zu bytes\n", sim::kMaxNoticeText);
    return 2;
  }
  options.clock = clock.Clock();
  sim::QuoteServer server(options);
  if (!server.Start()) {
    sim::ProgramLog().Error("sim_quote: cannot listen on 127.0.0.1:" +
                            std::to_string(options.port));
    return 1;
  }
  // The user's orders come from the trade simulator to this market's desk,
  // which listens before the simulator says it is up: whoever waits for
  // that line finds the whole simulator there.
  sim::OrderDesk desk(server.Market());
  sim::DeskServer deskServer(desk);
  const int deskChosen = deskServer.Start(deskPort);
  sim::ProgramLog().Started("sim_quote: listening on 127.0.0.1:" + std::to_string(server.Port()) +
                            " (" + std::to_string(server.Market().Size()) + " items, market day " +
                            sim::DateText(server.Clock().Date()) + " at " +
                            sim::TimeText(server.Clock().Second()) + ")");
  if (deskChosen < 0)
    sim::ProgramLog().Error(
        "sim_quote: cannot listen for orders on 127.0.0.1:" + std::to_string(deskPort) +
        "; the trade simulator refuses its orders meanwhile");
  else
    sim::ProgramLog().Started("sim_quote: takes orders on 127.0.0.1:" + std::to_string(deskChosen));
  sim::WaitForStopSignal();
  deskServer.Stop();
  server.Stop();
  sim::ProgramLog().Event("sim_quote: stopped");
  return 0;
}

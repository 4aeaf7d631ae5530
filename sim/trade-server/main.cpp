// sim_trade: a trade server on loopback for trying the trading client.
//
//   sim_trade [--port N | --ports P1,P2,P3,P4,P5 --listen I,J] [--desk-port N]
//             [--plain] [--cert-dir DIR] [--key-password PW]
//             [--user U] [--password P] [--heartbeat MS] [--drop-after N]
//             [--kick-at N] [--bad-checksum] [--split] [--coalesce] [--delay MS]
//             [--date YYYYMMDD] [--seed N] [--log FILE] [--verbose]
//
// --date sets the market day (market_clock.h; the machine's clock gives
// the day unless given, and the time), --seed the quote simulator's seed
// whose market the holdings are valued in (1 unless given): give both
// simulators the same. --help lists the options.
// Orders go to the quote simulator's order desk on 127.0.0.1:--desk-port
// (sim::kOrderDeskPort unless given) and deal in its market; while it does
// not answer, every order is refused with a reply that says so.
// --ports with --listen serves only the listed (1-based) entries of the
// five ports, so a client's server round-robin meets refused ports first.
// Without --cert-dir it writes throw-away test certificates to a temporary
// folder and prints where; with --cert-dir it uses that folder's, writing
// them there first when it has none or when they do not serve every day
// (test_pki.h). The client needs the folder's ca.pem,
// client.pem and client.key with the key password. A line per request goes
// to the --log file, and to standard output with --verbose.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/socket.h"
#include "sim/exchange/desk_client.h"
#include "sim/market/followed_prices.h"
#include "sim/ports.h"
#include "sim/serve/number_option.h"
#include "sim/serve/stop_signal.h"
#include "sim/serve/traffic_log.h"
#include "sim/serve/usage.h"
#include "support/temp_folder.h"
#include "test_pki.h"
#include "trade_sim.h"

namespace {

int Usage() {
  return sim::Usage("sim_trade",
                    {"[--port N | --ports P1,P2,P3,P4,P5 --listen I,J] [--desk-port N]",
                     "[--plain] [--cert-dir DIR] [--key-password PW]",
                     "[--user U] [--password P] [--heartbeat MS] [--drop-after N]",
                     "[--kick-at N] [--bad-checksum] [--split] [--coalesce] [--delay MS]",
                     "[--date YYYYMMDD] [--seed N] [--log FILE] [--verbose]"});
}

}  // namespace

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  if (!sim::ProgramLog().TakeOptions(&argc, argv)) return Usage();
  STradeSimOptions options;
  int port = sim::kTradeSimPort, deskPort = sim::kOrderDeskPort;
  std::string certDir, keyPassword = "test";
  std::vector<int> ports, listen;
  sim::ClockOptions clock;
  uint32_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool taken = false, valued = true;
    std::string error;
    bool ok = clock.Take(a, value, &taken, &error);
    if (taken) {
    } else if (a == "--port") ok = sim::TakeNumber(a, value, 0, sim::kMaxPort, &port, &error);
    else if (a == "--desk-port")
      ok = sim::TakeNumber(a, value, 1, sim::kMaxPort, &deskPort, &error);
    else if (a == "--seed") ok = sim::TakeNumber(a, value, &seed, &error);
    else if (a == "--ports") ok = sim::TakeNumbers(a, value, 0, sim::kMaxPort, &ports, &error);
    else if (a == "--listen") ok = sim::TakeNumbers(a, value, 1, 5, &listen, &error);
    else if (a == "--heartbeat")
      ok = sim::TakeNumber(a, value, 0, sim::kMaxMilliseconds, &options.heartbeatMs, &error);
    else if (a == "--drop-after")
      ok = sim::TakeNumber(a, value, -1, INT32_MAX, &options.dropAfterRequests, &error);
    else if (a == "--kick-at")
      ok = sim::TakeNumber(a, value, -1, INT32_MAX, &options.kickAtRequest, &error);
    else if (a == "--delay")
      ok = sim::TakeNumber(a, value, 0, sim::kMaxMilliseconds, &options.delayMs, &error);
    else if (a == "--cert-dir" && value) certDir = value;
    else if (a == "--key-password" && value) keyPassword = value;
    else if (a == "--user" && value) options.user = value;
    else if (a == "--password" && value) options.password = value;
    else {
      valued = false;
      if (a == "--plain") options.tls = false;
      else if (a == "--bad-checksum") options.badChecksum = true;
      else if (a == "--split") options.split = true;
      else if (a == "--coalesce") options.coalesce = true;
      else return Usage();
    }
    if (!ok) {
      std::fprintf(stderr, "sim_trade: %s\n", error.c_str());
      return Usage();
    }
    if (valued) ++i;
  }
  // Certificates made for this run only, removed when it ends.
  std::optional<test_support::TempFolder> runCerts;
  if (options.tls) {
    STestPki pki;
    if (certDir.empty()) {
      try {
        runCerts.emplace("sim_trade");
      } catch (const std::exception& e) {
        std::fprintf(stderr, "sim_trade: %s\n", e.what());
        return 1;
      }
      if (!GenerateTestPki(runCerts->Path(), keyPassword, &pki)) {
        std::fprintf(stderr, "sim_trade: cannot write test certificates\n");
        return 1;
      }
      std::printf("test certificates in %s (client key password \"%s\")\n",
                  runCerts->Path().c_str(), keyPassword.c_str());
    } else if (TestPkiServesEveryMoment(TestPkiPaths(certDir, keyPassword))) {
      pki = TestPkiPaths(certDir, keyPassword);
    } else {
      // A folder of an older build holds certificates valid for a year from
      // the day it first ran, which a run on another market day's clock
      // refuses: they are made anew, as are damaged or mismatched ones.
      if (platform::FileExists(certDir + "/ca.pem"))
        std::printf("sim_trade: the test certificates in %s do not serve every day; made anew\n",
                    certDir.c_str());
      if (!GenerateTestPki(certDir, keyPassword, &pki)) {
        std::fprintf(stderr, "sim_trade: cannot write test certificates to %s\n", certDir.c_str());
        return 1;
      }
      std::printf("test certificates in %s (client key password \"%s\")\n", certDir.c_str(),
                  keyPassword.c_str());
    }
    options.caFile = pki.caCert;
    options.certFile = pki.serverCert;
    options.keyFile = pki.serverKey;
  }
  options.clock = clock.Clock();
  // Orders go to the quote simulator's market, and holdings are valued at
  // its last prices; while it does not answer, orders are refused and the
  // prices come from a copy of its market on the same clock.
  auto desk = std::make_shared<sim::DeskClient>(deskPort);
  options.market = desk;
  options.marketPrice =
      [desk, prices = sim::FollowedPrices(seed, options.clock)](const std::string& code) {
        const uint32_t last = desk->LastPrice(std::atoi(code.c_str()));
        return last ? last : prices(std::atoi(code.c_str()));
      };
  if (ports.empty()) ports.push_back(port);
  if (listen.empty())
    for (size_t i = 0; i < ports.size(); ++i) listen.push_back(static_cast<int>(i) + 1);
  std::vector<std::unique_ptr<CTradeSimServer>> servers;
  for (int index : listen) {
    if (index < 1 || index > static_cast<int>(ports.size())) continue;
    auto server = std::make_unique<CTradeSimServer>(options);
    const int chosen = server->Start(ports[static_cast<size_t>(index - 1)]);
    if (chosen < 0) {
      sim::ProgramLog().Error("sim_trade: cannot listen on port " +
                              std::to_string(ports[index - 1]));
      return 1;
    }
    sim::ProgramLog().Started("sim_trade: PORT " + std::to_string(chosen));
    servers.push_back(std::move(server));
  }
  sim::WaitForStopSignal();
  for (auto& server : servers) server->Stop();
  sim::ProgramLog().Event("sim_trade: stopped");
  return 0;
}

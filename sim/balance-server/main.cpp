// sim_balance: a balance server on loopback.
//
//   sim_balance [--port N] [--mode good|badsum|empty|silent|beyond]
//               [--trade-port N] [--quote-port N] [--log FILE] [--verbose]
//
// The good reply lists five pairs of servers, each naming the trade server
// 127.0.0.1:trade-port and the quote server 127.0.0.1:quote-port; by default
// the trade and quote simulators where the run command starts them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "balance_sim.h"
#include "platform/socket.h"
#include "sim/ports.h"
#include "sim/serve/number_option.h"
#include "sim/serve/stop_signal.h"
#include "sim/serve/traffic_log.h"
#include "sim/serve/usage.h"

namespace {

int Usage() {
  return sim::Usage("sim_balance", {"[--port N] [--mode good|badsum|empty|silent|beyond]",
                                    "[--trade-port N] [--quote-port N] [--log FILE] [--verbose]"});
}

}  // namespace

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  if (!sim::ProgramLog().TakeOptions(&argc, argv)) return Usage();
  int port = sim::kBalanceSimPort, tradePort = sim::kTradeSimPort, quotePort = sim::kQuoteSimPort;
  EBalanceMode mode = EBalanceMode::Good;
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    const std::string v = i + 1 < argc ? argv[i + 1] : "";
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    std::string error;
    int* number = a == "--port"         ? &port
                  : a == "--trade-port" ? &tradePort
                  : a == "--quote-port" ? &quotePort
                                        : nullptr;
    if (number) {
      if (!sim::TakeNumber(a, value, 0, sim::kMaxPort, number, &error)) {
        std::fprintf(stderr, "sim_balance: %s\n", error.c_str());
        return 2;
      }
    } else if (a == "--mode") {
      if (v == "good") mode = EBalanceMode::Good;
      else if (v == "badsum") mode = EBalanceMode::BadChecksum;
      else if (v == "empty") mode = EBalanceMode::EmptyPayload;
      else if (v == "silent") mode = EBalanceMode::Silent;
      else if (v == "beyond") mode = EBalanceMode::LengthBeyond;
      else {
        std::fprintf(stderr, "sim_balance: unknown mode %s\n", v.c_str());
        return 2;
      }
    } else {
      return Usage();
    }
  }
  CBalanceSimServer server(mode, SimulatorPairs(tradePort, quotePort));
  const int chosen = server.Start(port);
  if (chosen < 0) {
    sim::ProgramLog().Error("sim_balance: cannot listen on port " + std::to_string(port));
    return 1;
  }
  sim::ProgramLog().Started("sim_balance: PORT " + std::to_string(chosen));
  sim::WaitForStopSignal();
  server.Stop();
  sim::ProgramLog().Event("sim_balance: stopped");
  return 0;
}

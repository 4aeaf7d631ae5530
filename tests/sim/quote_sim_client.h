// The quote simulator as the tests that talk to it over loopback start
// and ask it: a market that stands still (its time too, so two servers of
// one seed hold the same market whenever they start) and is stepped by the
// test, and one connection whose frames go and come whole.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "link/quote_frame.h"
#include "platform/le_bytes.h"
#include "platform/socket.h"
#include "sim/market/demo_market.h"
#include "sim/quote-server/quote_server.h"

namespace sim_test {

// A quiet simulator on a port of its own, its market standing at the demo
// trade date's start, the walk stepped by the test.
inline sim::QuoteServerOptions StandingQuoteSimOptions() {
  sim::QuoteServerOptions options;
  options.port = 0;
  options.walkIntervalMs = 0;
  options.clock = sim::MarketClock::Standing(sim::kDemoTradeDate, sim::kDemoStartSecond);
  options.verbose = false;
  return options;
}

// Such a simulator, started.
inline std::unique_ptr<sim::QuoteServer> StartQuoteSim(
    const sim::QuoteServerOptions& options = StandingQuoteSimOptions()) {
  auto server = std::make_unique<sim::QuoteServer>(options);
  EXPECT_TRUE(server->Start());
  return server;
}

// One body sent in its frame.
inline bool SendFrame(int fd, const std::string& body, int waitMs) {
  const std::string frame = quotelink::EncodeFrame(body.data(), body.size());
  return platform::SendAll(fd, frame.data(), frame.size(), waitMs);
}

// The next whole frame's body; empty when none came in time. Every frame
// carries the marker after its length.
inline std::string ReadFrameBody(int fd, int waitMs) {
  unsigned char head[quotelink::kFrameHeaderSize];
  if (!platform::RecvExact(fd, head, sizeof head, waitMs)) return "";
  const uint32_t length =
      (uint32_t)head[0] << 24 | (uint32_t)head[1] << 16 | (uint32_t)head[2] << 8 | head[3];
  EXPECT_EQ(platform::ReadU32(head + 4), quotelink::kFrameMarker);
  std::string body(length, '\0');
  if (!platform::RecvExact(fd, body.data(), body.size(), waitMs)) return "";
  return body;
}

// A connection to the simulator, closed when it goes.
class QuoteSimClient {
 public:
  QuoteSimClient(int port, int waitMs)
      : fd_(platform::ConnectTcp("127.0.0.1", port, waitMs)), waitMs_(waitMs) {}
  ~QuoteSimClient() { platform::CloseSocket(fd_); }
  QuoteSimClient(const QuoteSimClient&) = delete;
  QuoteSimClient& operator=(const QuoteSimClient&) = delete;

  bool Connected() const { return fd_ >= 0; }
  bool Send(const std::string& body) { return SendFrame(fd_, body, waitMs_); }
  std::string Read() { return ReadFrameBody(fd_, waitMs_); }

 private:
  int fd_;
  int waitMs_;
};

}  // namespace sim_test

// How the quote simulator serves one connection: a request of the chart's
// history, however long its answer takes to make, holds back none of the
// connection's other requests (the quote list keeps refreshing), the
// chart's replies still come in the order asked, and every reply arrives
// as one whole frame.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "link/quote_protocol.h"
#include "quote_sim_client.h"
#include "sim/quote-server/quote_server.h"

namespace {

using namespace quotelink;

// Long enough for any answer that does not wait for another's.
constexpr int kWaitMs = 5000;

// A request of a type with a tag: its header and one item.
std::string Request(uint16_t type, uint16_t tag, int32_t code) {
  std::string b(30, '\0');
  WriteU16(&b[0], type);
  WriteU16(&b[2], 0x1012);
  WriteU16(&b[4], tag);
  WriteU16(&b[6], 1);
  WriteU16(&b[12], 0x1012);
  WriteU32(&b[14], uint32_t(code));
  return b;
}

// Answers of the chart's history that take as long as the test holds
// them; let go at the latest when the gate goes, before the server does.
class Gate {
 public:
  Gate() : opened_(promise_.get_future().share()) {}
  ~Gate() { Open(); }
  void Open() {
    if (open_) return;
    open_ = true;
    promise_.set_value();
  }
  sim::RequestHandler Echo() const {
    return [opened = opened_](sim::QuoteSession& session, const sim::ReceivedRequest& request) {
      opened.wait();
      session.Reply(request.body);
    };
  }

 private:
  std::promise<void> promise_;
  std::shared_future<void> opened_;
  bool open_ = false;
};

TEST(QuoteSimServing, TheChartsHistoryHoldsBackNoOtherRequest) {
  sim::QuoteServer server(sim_test::StandingQuoteSimOptions());
  ASSERT_TRUE(server.Start());
  Gate gate;
  server.RegisterHandler(0x0500, gate.Echo());
  server.RegisterHandler(0x0600, gate.Echo());

  sim_test::QuoteSimClient client(server.Port(), kWaitMs);
  const std::string first = Request(0x0505, 1, 1), older = Request(0x0605, 1, 1);
  ASSERT_TRUE(client.Send(first));
  ASSERT_TRUE(client.Send(older));
  // A quote list and a keep-alive behind them are answered meanwhile.
  std::string list = Request(0x0200, 7, 602001);
  WriteU16(&list[2], 0x21FF);
  ASSERT_TRUE(client.Send(list.substr(0, 18)));
  ASSERT_TRUE(client.Send(Request(PKT_KEEPALIVE, 3, 0).substr(0, 12)));
  const std::string listReply = client.Read();
  ASSERT_GE(listReply.size(), 4u) << "the quote list waited behind the chart's history";
  EXPECT_EQ(ReadU16(listReply.data()), 0x0200);
  EXPECT_EQ(ReadU16(listReply.data() + 2), 7);
  const std::string keptAlive = client.Read();
  ASSERT_GE(keptAlive.size(), 2u);
  EXPECT_EQ(ReadU16(keptAlive.data()), PKT_KEEPALIVE);

  // Let go, the history replies come whole, in the order asked.
  gate.Open();
  EXPECT_EQ(client.Read(), first);
  EXPECT_EQ(client.Read(), older);
}

}  // namespace

// A trade simulator as the tests of the simulators ask it: plain and
// quiet on a clock the test moves, logged in, each request answered in
// the test's own thread (no connection), the reply's fields by tag.
#pragma once
#include <string>

#include "trade/core/trade_codec.h"
#include "trade/core/trade_messages.h"
#include "trade_sim.h"

namespace sim_test {

// A trade simulator, plain and quiet, on a clock the test moves.
inline STradeSimOptions TradeOptions(const sim::MarketClock& clock) {
  STradeSimOptions o;
  o.tls = false;
  o.log = false;
  o.clock = clock;
  return o;
}

// Requests answered by a trade simulator after its login.
class TradeClient {
 public:
  explicit TradeClient(CTradeSimServer& server) : server_(server) {
    TagFieldList login;
    AddStringField(login, 1, "u01");
    AddStringField(login, 91, "9d4e1e23bd5b727046a9e3b4b7db57bd8d6ee684");  // SHA-1 of "pass"
    loginReply_ = Ask(MT_LOGIN, login);
    session_ = GetFieldText(loginReply_, 336);
  }
  TagMap Ask(const char* type, const TagFieldList& body) {
    auto m = BuildTradeMessage(0, type, 0, false, &body, 2, session_.c_str());
    const std::string reply = server_.Answer(std::string(m->Data(), m->Size()), ++number_);
    TagMap map;
    std::string error;
    ParseTradeMessage(reply.data(), int(reply.size()), map, nullptr, nullptr, nullptr, nullptr,
                      error);
    return map;
  }
  TagMap Order(const std::string& code, const std::string& price, const std::string& qty,
               const char* type = "0B") {
    TagFieldList order;
    AddStringField(order, 48, code);
    AddStringField(order, 40, type);
    AddStringField(order, 44, price);
    AddStringField(order, 132, qty);
    return Ask(MT_ORDER, order);
  }
  // The held item's price as the holdings reply gives it.
  std::string HeldPrice(const std::string& code) {
    const TagMap holdings = Ask(MT_QRY_HOLDINGS, {});
    for (size_t i = 0;; ++i) {
      const std::string& held = GetFieldTextAt(holdings, 48, i);
      if (held.empty()) return "";
      if (held == code) return GetFieldTextAt(holdings, 31, i);
    }
  }
  const TagMap& LoginReply() const { return loginReply_; }

 private:
  CTradeSimServer& server_;
  TagMap loginReply_;
  std::string session_;
  int number_ = 0;
};

}  // namespace sim_test

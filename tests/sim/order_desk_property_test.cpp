// Property: whatever the user does in the simulated market (limit and
// best-price orders to buy and sell, cancels, the market moving on between
// them), the trade simulator's account and the quote simulator's market
// stay one story after every step: the money held equals what the open
// buy orders may still pay, the pieces held equal what the open sell
// orders may still deliver, holdings are what the deals added up to, every
// flow's balance follows from the one before, the desk rests exactly the
// open orders, no deal is beyond its order's limit, and an order's deals
// are the market's latest deals at their prices and volumes.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sim/exchange/order_desk.h"
#include "sim/quote-server/quote_server.h"
#include "trade_sim_account.h"

namespace {

const char* const kCodes[] = {"602001", "602002", "602003"};

// One thing the user or the market does.
struct DeskEvent {
  enum Kind { kLimitBuy, kLimitSell, kBestBuy, kBestSell, kCancel, kMinutes } kind = kMinutes;
  int item = 0;   // index into kCodes
  int ticks = 0;  // a limit's distance from the best price on its side, in cents
  int lots = 1;   // hundreds of pieces
  int count = 1;  // minutes to move on, or which open order to cancel
};

// How a shrunk counterexample prints.
void showValue(const DeskEvent& e, std::ostream& out) {
  static const char* const kKinds[] = {"limit buy", "limit sell", "best buy",
                                       "best sell", "cancel",     "minutes"};
  out << kKinds[e.kind] << " " << kCodes[e.item] << " ticks " << e.ticks << " lots " << e.lots
      << " count " << e.count;
}

rc::Gen<DeskEvent> DeskEvents() {
  return rc::gen::apply(
      [](int kind, int item, int ticks, int lots, int count) {
        DeskEvent e;
        e.kind = static_cast<DeskEvent::Kind>(kind);
        e.item = item;
        e.ticks = ticks;
        e.lots = lots;
        e.count = count;
        return e;
      },
      rc::gen::inRange(0, 6), rc::gen::inRange(0, 3), rc::gen::inRange(-5, 6),
      rc::gen::inRange(1, 20), rc::gen::inRange(1, 10));
}

std::string Price(int64_t thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::max<int64_t>(thousandths, 10) / 1000.0);
  return text;
}

bool Open(const SSimOrder& o) { return o.status == "1" || o.status == "3"; }

// Every invariant of the account, the desk and the market after a step.
void CheckStory(CTradeSimAccount& account, sim::OrderDesk& desk) {
  const std::vector<SSimOrder> orders = account.Orders("", "");
  double holdMoney = 0;
  std::map<std::string, long> holdPieces, pieces;
  size_t open = 0;
  pieces["602002"] = 0;
  for (const SSimOrder& o : orders) {
    if (!Open(o)) continue;
    ++open;
    const long rest = o.qty - o.dealt;
    if (o.type[1] == 'B') holdMoney += (o.held > 0 ? o.held : std::atof(o.price.c_str())) * rest;
    else holdPieces[o.code] += rest;
  }
  RC_ASSERT(std::fabs(account.Frozen() - holdMoney) < 0.01);
  RC_ASSERT(desk.Resting() == open);
  std::map<std::string, const SSimOrder*> byNo;
  for (const SSimOrder& o : orders) byNo[o.no] = &o;
  for (const SSimDeal& d : account.Deals("", "")) {
    pieces[d.code] += d.type[1] == 'B' ? d.qty : -d.qty;
    const SSimOrder* o = byNo.at(d.orderNo);
    if (o->type[0] != '0') continue;
    const double limit = std::atof(o->price.c_str());
    const bool withinLimit = d.type[1] == 'B' ? d.price <= limit + 1e-9 : d.price >= limit - 1e-9;
    RC_ASSERT(withinLimit);
  }
  for (const auto& [code, qty] : pieces) {
    const auto held = account.Holdings().find(code);
    RC_ASSERT((held == account.Holdings().end() ? 0 : held->second.qty) == qty);
    RC_ASSERT((held == account.Holdings().end() ? 0 : held->second.frozen) == holdPieces[code]);
  }
  const std::vector<SSimFlow> flows = account.Flows("", "");
  for (size_t i = 1; i < flows.size(); ++i)
    RC_ASSERT(std::fabs(flows[i].balance - (flows[i - 1].balance + flows[i].amount)) < 0.006);
  RC_ASSERT(std::fabs(flows.back().balance - (account.Available() + account.Frozen())) < 0.006);
}

RC_GTEST_PROP(OrderDeskProperty, TheAccountAndTheMarketTellOneStory, ()) {
  const auto events = *rc::gen::container<std::vector<DeskEvent>>(DeskEvents());
  int64_t now = 1000000;
  const sim::MarketClock clock(20261210, 10 * 3600, [&] { return now; });
  sim::QuoteServerOptions options;
  options.clock = clock;
  options.walkIntervalMs = 0;
  sim::QuoteServer quote(options);
  auto desk = std::make_shared<sim::OrderDesk>(quote.Market());
  CTradeSimAccount account(
      clock, "fund", '9',
      [desk](const std::string& code) { return desk->LastPrice(std::atoi(code.c_str())); }, desk);
  for (const DeskEvent& e : events) {
    const char* code = kCodes[e.item];
    const int32_t item = std::atoi(code);
    sim::WalkItem before;
    std::vector<sim::WalkDeal> tapeBefore;
    RC_ASSERT(quote.Market().Day(item, &before, &tapeBefore));
    const size_t dealsBefore = account.Deals("", "").size();
    SSimOrder placed;
    const std::string qty = std::to_string(e.lots * 100);
    switch (e.kind) {
      case DeskEvent::kLimitBuy:
        account.PlaceOrder(code, "0B", Price(int64_t{before.ask} + 10 * e.ticks), qty, &placed);
        break;
      case DeskEvent::kLimitSell:
        account.PlaceOrder(code, "0S", Price(int64_t{before.bid} - 10 * e.ticks), qty, &placed);
        break;
      case DeskEvent::kBestBuy:
        account.PlaceOrder(code, "XB", Price(before.ask), qty, &placed);
        break;
      case DeskEvent::kBestSell:
        account.PlaceOrder(code, "YS", Price(before.bid), qty, &placed);
        break;
      case DeskEvent::kCancel: {
        std::vector<std::string> open;
        for (const SSimOrder& o : account.Orders("", ""))
          if (Open(o)) open.push_back(o.no);
        if (!open.empty())
          account.Cancel(open[static_cast<size_t>(e.count) % open.size()], &placed);
        break;
      }
      case DeskEvent::kMinutes:
        now += 60 * e.count;
        quote.Market().AdvanceTo(clock.Second() + 1);
        desk->MatchResting();
        account.TakeMarketFills();
        break;
    }
    if (e.kind != DeskEvent::kMinutes && e.kind != DeskEvent::kCancel) {
      // The order's deals are the market's latest, at their prices and volumes.
      const std::vector<SSimDeal> deals = account.Deals("", "");
      std::vector<sim::WalkDeal> tape;
      quote.Market().Day(item, nullptr, &tape);
      const size_t made = deals.size() - dealsBefore;
      RC_ASSERT(tape.size() >= made);
      for (size_t k = 0; k < made; ++k) {
        const SSimDeal& d = deals[dealsBefore + k];
        const sim::WalkDeal& t = tape[tape.size() - made + k];
        RC_ASSERT(std::lround(d.price * 1000) == static_cast<long>(t.price));
        RC_ASSERT(d.qty == static_cast<long>(t.volume));
      }
    }
    CheckStory(account, *desk);
  }
}

}  // namespace

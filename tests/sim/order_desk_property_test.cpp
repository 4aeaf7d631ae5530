// Property: whatever the user and the market do (orders of any size and
// price to buy and sell, limit and best-price, resting and taking, orders
// the exchange refuses, cancels, the market's own flow second by second
// between them), the market and the trade simulator's account tell one
// story after every step:
// - every deal is at a price the book offered the moment before it: its
//   side's best level of the book as it stood (worked out from the book
//   seen before the step, deal after deal), never of more pieces than that
//   level held, with that moment's best bid and ask; so nothing deals
//   through a resting order, the user's or the market's;
// - the book never crosses, and the board (five levels a side, the best
//   bid and ask, the order ratio) is its top;
// - the day's volume grows by the tape's deals;
// - the user's resting orders are in the book, each what its order has
//   left, and the desk rests exactly the open orders;
// - the user's deals are the market's, at their prices, volumes and
//   seconds; none beyond its order's limit;
// - the money held equals what the open buy orders may still pay, the
//   pieces held what the open sell orders may still deliver, holdings are
//   what the deals added up to, every flow's balance follows from the one
//   before; an order refused leaves nothing.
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
#include "sim/market/market_calendar.h"
#include "sim/quote-server/quote_server.h"
#include "trade_sim_account.h"

namespace {

const char* const kCodes[] = {"602001", "602002", "605001"};

// One thing the user or the market does.
struct DeskEvent {
  enum Kind { kLimitBuy, kLimitSell, kBestBuy, kBestSell, kCancel, kSeconds } kind = kSeconds;
  int item = 0;         // index into kCodes
  int cents = 0;        // a limit's distance from the best price on its side
  int thousandths = 0;  // and off the cent by this much
  int pieces = 100;
  int count = 1;  // seconds to move on, which open order to cancel, which best price
};

// How a shrunk counterexample prints.
void showValue(const DeskEvent& e, std::ostream& out) {
  static const char* const kKinds[] = {"limit buy", "limit sell", "best buy",
                                       "best sell", "cancel",     "seconds"};
  out << kKinds[e.kind] << " " << kCodes[e.item] << " cents " << e.cents << "+" << e.thousandths
      << " pieces " << e.pieces << " count " << e.count;
}

rc::Gen<DeskEvent> DeskEvents() {
  return rc::gen::apply(
      [](int kind, int item, int cents, int thousandths, int pieces, int count) {
        DeskEvent e;
        e.kind = static_cast<DeskEvent::Kind>(kind);
        e.item = item;
        e.cents = cents;
        e.thousandths = thousandths;
        e.pieces = pieces;
        e.count = count;
        return e;
      },
      // The market's own seconds most often: most deals are its own.
      rc::gen::weightedElement<int>({{2, DeskEvent::kLimitBuy},
                                     {2, DeskEvent::kLimitSell},
                                     {1, DeskEvent::kBestBuy},
                                     {1, DeskEvent::kBestSell},
                                     {1, DeskEvent::kCancel},
                                     {4, DeskEvent::kSeconds}}),
      rc::gen::inRange(0, 3),
      // Mostly near the book, now and then beyond the day's limits.
      rc::gen::weightedOneOf<int>({{6, rc::gen::inRange(-8, 9)}, {1, rc::gen::inRange(-150, 151)}}),
      rc::gen::weightedOneOf<int>({{9, rc::gen::just(0)}, {1, rc::gen::inRange(1, 10)}}),
      rc::gen::weightedOneOf<int>({{6, rc::gen::inRange(1, 11)}, {1, rc::gen::inRange(1, 100)}}),
      rc::gen::inRange(1, 60));
}

std::string Price(int64_t thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::max<int64_t>(thousandths, 10) / 1000.0);
  return text;
}

bool Open(const SSimOrder& o) { return o.status == "1" || o.status == "3"; }

// An item's whole book, each side in priority order.
struct Book {
  std::vector<sim::BookEntry> bids, asks;
  uint32_t Best(bool buySide) const {
    const auto& side = buySide ? bids : asks;
    return side.empty() ? 0 : side.front().price;
  }
};

Book BookOf(sim::MarketWalk& walk, int32_t code) {
  Book book;
  RC_ASSERT(walk.BookOf(code, &book.bids, &book.asks));
  return book;
}

// The deals made since the book was seen, taken against it one after
// another: each at the best price of the side it took, at most what that
// price held, with that moment's best bid and ask.
void CheckDealsTookTheBook(Book book, const std::vector<sim::WalkDeal>& deals) {
  for (const sim::WalkDeal& d : deals) {
    RC_ASSERT(d.bid == book.Best(true));
    RC_ASSERT(d.ask == book.Best(false));
    const bool buy = d.price == d.ask;
    RC_ASSERT(buy || d.price == d.bid);
    std::vector<sim::BookEntry>& side = buy ? book.asks : book.bids;
    uint32_t wanted = d.volume;
    while (wanted > 0) {
      RC_ASSERT(!side.empty());
      RC_ASSERT(side.front().price == d.price);
      const uint32_t taken = std::min(wanted, side.front().volume);
      side.front().volume -= taken;
      wanted -= taken;
      if (side.front().volume == 0) side.erase(side.begin());
    }
  }
}

// The deals of an item's tape after the first count.
std::vector<sim::WalkDeal> DealsAfter(sim::MarketWalk& walk, int32_t code, size_t count) {
  std::vector<sim::WalkDeal> tape;
  walk.Day(code, nullptr, &tape);
  RC_ASSERT(tape.size() >= count);
  return std::vector<sim::WalkDeal>(tape.begin() + long(count), tape.end());
}

// The board and the book, the book and the open orders, the account's
// own books.
void CheckStory(CTradeSimAccount& account, sim::OrderDesk& desk, sim::MarketWalk& walk) {
  const std::vector<SSimOrder> orders = account.Orders("", "");
  double holdMoney = 0;
  std::map<std::string, long> holdPieces, pieces, openBuys, openSells;
  size_t open = 0;
  pieces["602002"] = 0;
  for (const SSimOrder& o : orders) {
    if (!Open(o)) continue;
    ++open;
    const long rest = o.qty - o.dealt;
    if (o.type[1] == 'B') {
      holdMoney += (o.held > 0 ? o.held : std::atof(o.price.c_str())) * rest;
      openBuys[o.code] += rest;
    } else {
      holdPieces[o.code] += rest;
      openSells[o.code] += rest;
    }
  }
  RC_ASSERT(std::fabs(account.Frozen() - holdMoney) < 0.01);
  RC_ASSERT(desk.Resting() == open);
  for (const char* code : kCodes) {
    const sim::WalkItem item = walk.Find({std::atoi(code)}).at(0);
    const Book book = BookOf(walk, item.code);
    RC_ASSERT(!book.Best(true) || !book.Best(false) || book.Best(true) < book.Best(false));
    long userBids = 0, userAsks = 0;
    for (const sim::BookEntry& e : book.bids) userBids += e.owner ? long(e.volume) : 0;
    for (const sim::BookEntry& e : book.asks) userAsks += e.owner ? long(e.volume) : 0;
    RC_ASSERT(userBids == openBuys[code]);
    RC_ASSERT(userAsks == openSells[code]);
    // The board is the book's top.
    for (bool bids : {true, false}) {
      std::vector<sim::BookLevel> top;
      for (const sim::BookEntry& e : bids ? book.bids : book.asks) {
        if (top.empty() || top.back().price != e.price) top.push_back({e.price, 0});
        top.back().volume += e.volume;
      }
      for (int k = 0; k < sim::kBookDepth; ++k) {
        const sim::BookLevel& shown =
            item.levels[bids ? sim::kBookDepth + k : sim::kBookDepth - 1 - k];
        const sim::BookLevel want = size_t(k) < top.size() ? top[size_t(k)] : sim::BookLevel{};
        RC_ASSERT(shown.price == want.price);
        RC_ASSERT(shown.volume == want.volume);
      }
    }
    RC_ASSERT(item.bid == book.Best(true));
    RC_ASSERT(item.ask == book.Best(false));
    RC_ASSERT(item.orderRatio == sim::OrderRatio(item.levels));
  }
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

// The account's deals from the first count on are among the market's new
// deals of their items, at their prices, volumes and seconds.
void CheckUsersDealsAreTheMarkets(const std::vector<SSimDeal>& deals, size_t count,
                                  const std::map<std::string, std::vector<sim::WalkDeal>>& tape) {
  for (size_t k = count; k < deals.size(); ++k) {
    const SSimDeal& d = deals[k];
    const auto& made = tape.at(d.code);
    const bool found = std::any_of(made.begin(), made.end(), [&](const sim::WalkDeal& t) {
      return std::lround(d.price * 1000) == long(t.price) && long(t.volume) >= d.qty &&
             sim::TimeText(t.second) == d.time;
    });
    RC_ASSERT(found);
  }
}

RC_GTEST_PROP(OrderDeskProperty, TheMarketTheBookAndTheAccountTellOneStory, ()) {
  const auto events = *rc::gen::container<std::vector<DeskEvent>>(DeskEvents());
  int64_t now = 1000000;
  const sim::MarketClock clock(20261210, 10 * 3600, [&] { return now; });
  sim::QuoteServerOptions options;
  options.clock = clock;
  options.walkIntervalMs = 0;
  sim::QuoteServer quote(options);
  sim::MarketWalk& walk = quote.Market();
  auto desk = std::make_shared<sim::OrderDesk>(walk);
  CTradeSimAccount account(
      clock, "fund", '9',
      [desk](const std::string& code) { return desk->LastPrice(std::atoi(code.c_str())); }, desk);
  for (const DeskEvent& e : events) {
    // What stood before the step, item by item.
    std::map<std::string, Book> books;
    std::map<std::string, size_t> tapeBefore;
    std::map<std::string, uint64_t> volumeBefore;
    const auto look = [&] {
      for (const char* code : kCodes) {
        std::vector<sim::WalkDeal> tape;
        sim::WalkItem item;
        walk.Day(std::atoi(code), &item, &tape);
        books[code] = BookOf(walk, item.code);
        tapeBefore[code] = tape.size();
        volumeBefore[code] = item.volume;
      }
    };
    // The deals since the look: from the book seen, adding up to the volume.
    std::map<std::string, std::vector<sim::WalkDeal>> made;
    const auto check = [&] {
      for (const char* code : kCodes) {
        const std::vector<sim::WalkDeal> deals =
            DealsAfter(walk, std::atoi(code), tapeBefore[code]);
        CheckDealsTookTheBook(books[code], deals);
        uint64_t volume = volumeBefore[code];
        for (const sim::WalkDeal& d : deals) volume += d.volume;
        RC_ASSERT(walk.Find({std::atoi(code)}).at(0).volume == volume);
        made[code].insert(made[code].end(), deals.begin(), deals.end());
      }
    };
    const size_t dealsBefore = account.Deals("", "").size();
    const size_t ordersBefore = account.Orders("", "").size();
    const char* code = kCodes[e.item];
    look();
    const Book& book = books[code];
    const int64_t off = int64_t{e.cents} * 10 + e.thousandths;
    const std::string pieces = std::to_string(e.pieces);
    SSimOrder placed;
    SSimResult result;
    bool ordered = true;
    switch (e.kind) {
      case DeskEvent::kLimitBuy:
        result =
            account.PlaceOrder(code, "0B", Price(int64_t{book.Best(true)} + off), pieces, &placed);
        break;
      case DeskEvent::kLimitSell:
        result =
            account.PlaceOrder(code, "0S", Price(int64_t{book.Best(false)} - off), pieces, &placed);
        break;
      case DeskEvent::kBestBuy:
        result = account.PlaceOrder(code, e.count % 2 ? "XB" : "YB", "1", pieces, &placed);
        break;
      case DeskEvent::kBestSell:
        result = account.PlaceOrder(code, e.count % 2 ? "XS" : "YS", "1", pieces, &placed);
        break;
      case DeskEvent::kCancel: {
        ordered = false;
        std::vector<std::string> open;
        for (const SSimOrder& o : account.Orders("", ""))
          if (Open(o)) open.push_back(o.no);
        if (!open.empty())
          account.Cancel(open[static_cast<size_t>(e.count) % open.size()], &placed);
        break;
      }
      case DeskEvent::kSeconds:
        ordered = false;
        // Second by second, each against the book of the second before.
        for (int s = 0; s < e.count; ++s) {
          if (s > 0) look();
          now += 1;
          walk.AdvanceTo(clock.Second() + 1);
          check();
        }
        break;
    }
    if (e.kind != DeskEvent::kSeconds) check();
    // As the trade simulator does at every request: what the market dealt
    // of the resting orders since.
    account.TakeMarketFills();
    // An order refused leaves no order and no deal.
    if (ordered && !result.ok()) {
      RC_ASSERT(account.Orders("", "").size() == ordersBefore);
      for (const char* c : kCodes) RC_ASSERT(made[c].empty());
    }
    CheckUsersDealsAreTheMarkets(account.Deals("", ""), dealsBefore, made);
    CheckStory(account, *desk, walk);
  }
}

}  // namespace

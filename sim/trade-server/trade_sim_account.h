// The simulated trading account behind the trade simulator: products and
// issues, funds, holdings, orders, deals, subscriptions with their
// allotment numbers, bank transfers and signing, and the money flow they
// leave. Every operation keeps them consistent with each other (funds and
// holdings frozen by open orders are given back by a cancel; deals move
// money and holdings; each booking leaves a flow record with the balance
// after it), and a few trading days of history are seeded so every query
// has rows. Its dates and times are the market clock's (market_clock.h):
// history on the trading days before the market day, orders placed only
// inside the sessions. Holdings are valued at the market's last price, as
// the quote simulator gives it. Orders the exchange refuses are refused
// with an error reply and leave nothing: a price that is no whole cent or
// lies beyond the day's limits, fewer pieces than the least the
// maximum-quantity reply names (kMinBuyPieces, kMinSellPieces). With a
// market to trade in (an Exchange: the quote simulator's order desk)
// orders go into its book and deal there at its prices, partly as it
// allows, resting orders as the market reaches them (TakeMarketFills),
// each deal at the market's time of it; when the market cannot be reached
// an order is refused with the reason. Without one, a crossing order deals
// at once at the last price (at most kFillLimit), a resting one never.
// Plain data under the simulator's lock: no networking here.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/exchange/exchange.h"
#include "sim/market/market_clock.h"

// The items of the quote simulator's demo market, so the program knows
// every code the simulator trades; the price is the previous close.
// The market's last price of an item (thousandths; 0 when it has none).
using SimMarketPrice = std::function<uint32_t(const std::string& code)>;
struct SSimProduct {
  std::string code;
  std::string name;  // GBK
  double price = 0;
  uint32_t preClose = 0;  // the same, thousandths
};

// The fewest pieces an order to buy, and one to sell, may have: the
// maximum-quantity reply tells the client these, and orders of fewer are
// refused. Collectibles trade by the piece, and the market's own deals of
// a good are of a piece or a few (deal_model.h), so a collector buys and
// sells what it deals.
constexpr long kMinBuyPieces = 1;
constexpr long kMinSellPieces = 1;

struct SSimIssue {
  std::string code, name;  // name GBK
  double unitPrice = 0;
  long totalCount = 0, reserved = 0, issueQty = 0;
  int minQty = 0, maxQty = 0;
  std::string listingDate, issueDate, endDate;
};

struct SSimOrder {
  std::string no, code, type, price, date, time;
  long qty = 0, dealt = 0;
  std::string status;  // 1 submitted, 2 dealt, 3 partly dealt, 4 cancelled, 5 refused
  double held = 0;     // money held per piece of an open buy (0: its price)
};

struct SSimDeal {
  std::string no, orderNo, code, type, date, time;
  double price = 0, commission = 0;
  long qty = 0;
};

struct SSimHolding {
  long qty = 0;
  long frozen = 0;  // held by open sell orders
  double cost = 0;
};

struct SSimFlow {
  std::string id, date;
  char type = '1';  // the money-flow type code
  double amount = 0, balance = 0;
  std::string related;
};

struct SSimTransfer {
  std::string id, date, requestTime, auditTime, remark;
  int op = 0, status = 1;
  double amount = 0;
};

struct SSimAllotment {
  std::string code, name, date;  // name GBK
  long first = 0, last = 0, qty = 0;
  double price = 0;
  char kind = '0';  // '0' allotment numbers, '1' winning numbers
};

// A refusal: the return code and text (GBK) the reply carries; code "0"
// is success.
struct SSimResult {
  std::string code = "0";
  std::string info;
  bool ok() const { return code == "0"; }
};

// Dates are "YYYY-MM-DD" texts.
bool IsSimDate(const std::string& text);
std::string SimMoney(double v);
// A holding's cost per piece, with the decimals its quantity needs for the
// floating profit to come out to the cent ("8.706667" for 1,500 pieces
// bought for 13,060.00; "8.50" when that is exact).
std::string SimCost(double cost, long qty);

class CTradeSimAccount {
 public:
  // No market price: deals and holdings at the previous close.
  CTradeSimAccount(sim::MarketClock clock, const std::string& fundsPassword, char payChannel,
                   SimMarketPrice marketPrice = {}, std::shared_ptr<sim::Exchange> market = {});

  // The market day, "YYYY-MM-DD".
  const std::string& Today() const { return today_; }
  // The last trading day before it.
  std::string LastTradingDay() const;
  // The market's last price of a product, its previous close without one.
  double Price(const SSimProduct& product) const;
  static const SSimProduct* FindProduct(const std::string& code);
  static const std::vector<SSimProduct>& Products();
  const SSimIssue* FindIssue(const std::string& code) const;
  const std::vector<SSimIssue>& Issues() const { return issues_; }

  double Available() const { return funds_; }
  double Frozen() const { return frozen_; }
  const std::map<std::string, SSimHolding>& Holdings() const { return holdings_; }
  // Pieces of an item held and not held by open sell orders.
  long Sellable(const std::string& code) const;
  int SignState() const { return signState_; }
  const std::string& FundsDigest() const { return fundsDigest_; }
  void SetFundsDigest(const std::string& digest) { fundsDigest_ = digest; }

  // Orders (limit "0", best price "X"/"Y", subscription "7B"); the placed
  // order comes back in placed (also a refused one, status "5").
  SSimResult PlaceOrder(const std::string& code, const std::string& type,
                        const std::string& priceText, const std::string& qtyText,
                        SSimOrder* placed);
  SSimResult Cancel(const std::string& orderNo, SSimOrder* cancelled);
  // Books what the market dealt of the resting orders since the last look.
  void TakeMarketFills();
  // Bank transfers (1 in, 2 out) and signing (5 sign, 6 unsign).
  SSimResult Apply(int op, const std::string& amountText, const std::string& fundsDigest,
                   const std::string& bankPassword, SSimTransfer* done);

  // Records dated from..to inclusive (an empty bound is open).
  std::vector<SSimOrder> Orders(const std::string& from, const std::string& to) const;
  std::vector<SSimDeal> Deals(const std::string& from, const std::string& to) const;
  std::vector<SSimFlow> Flows(const std::string& from, const std::string& to) const;
  // Allotment records of a kind dated from (inclusive) to until (exclusive).
  std::vector<SSimAllotment> Allotments(char kind, const std::string& from,
                                        const std::string& until) const;
  const std::vector<SSimTransfer>& Transfers() const { return transfers_; }

 private:
  std::string NextNumber();
  // A fill of the seeded purchase: its price, minute (hhmm) and pieces.
  struct SSeedFill {
    double price = 0;
    uint32_t minute = 0;
    long qty = 0;
  };
  // The seeded purchase of pieces of an item that many trading days
  // before the market day, as the market's history dealt it: from the
  // minute it is ordered in on, each minute that traded fills it with no
  // more pieces than that minute dealt, at that minute's first price, until
  // it has them all or the day ends; so it buys no more than its day
  // traded. Without that day's minutes, one fill at the previous close.
  std::vector<SSeedFill> SeedFills(const std::string& code, int daysBefore, long pieces) const;
  void Book(char type, double amount, const std::string& related, const std::string& date);
  // A deal of an order on a date at a time.
  void Fill(SSimOrder& order, double price, long qty, const std::string& date,
            const std::string& time);
  // An order placed in the market, holding hold per piece until its price
  // is known: its fills at once, the rest resting at its price or
  // withdrawn where its kind found none.
  SSimResult PlaceInMarket(SSimOrder& order, double hold);
  // The rest of an open order is no longer wanted: its frozen money or
  // pieces go back.
  void Release(const SSimOrder& order, long rest);
  std::string MarketRef(const SSimOrder& order) const { return marketPrefix_ + order.no; }
  // A holding of no pieces, none held by orders, is no holding.
  void DropIfEmpty(const std::string& code);
  SSimResult Subscribe(const std::string& code, const std::string& qtyText, SSimOrder* placed);

  std::string NowTime() const;

  sim::MarketClock clock_;
  SimMarketPrice marketPrice_;
  std::shared_ptr<sim::Exchange> market_;
  // Starts the references of this account's orders in the market, apart
  // from any other account's that trades there.
  std::string marketPrefix_;
  std::string today_;
  char payChannel_;
  std::string fundsDigest_;
  double funds_ = 0;   // available
  double frozen_ = 0;  // held by open buy orders and subscriptions
  int signState_ = 1;
  int nextNumber_ = 1000;
  long nextAllotment_ = 10000001;
  std::map<std::string, SSimHolding> holdings_;
  std::vector<SSimIssue> issues_;
  std::vector<SSimOrder> orders_;
  std::vector<SSimDeal> deals_;
  std::vector<SSimFlow> flows_;
  std::vector<SSimTransfer> transfers_;
  std::vector<SSimAllotment> allotments_;
};

// The trade simulator's account stays consistent across orders, cancels,
// deals, subscriptions and transfers, and its history queries honour their
// date ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/gbk.h"
#include "sim/market/demo_history.h"
#include "sim/market/market_calendar.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_clock.h"
#include "sim/market/market_indexes.h"
#include "sim/trade_sim_client.h"
#include "trade/core/sha1_digest.h"
#include "trade/ui/rules/holding_values.h"
#include "trade/ui/rules/panel_values.h"
#include "trade_sim_account.h"

namespace {

const char* kToday = "2024-05-20";  // a Monday

class SimAccountTest : public ::testing::Test {
 protected:
  SimAccountTest()
      : account_(sim::MarketClock::Standing(20240520, sim::kDemoStartSecond), "fund", '9') {}

  // Funds the account holds in any form: what a deal or booking moved is
  // visible here, what an order only froze is not.
  double Total() const { return account_.Available() + account_.Frozen(); }
  long Held(const std::string& code) const {
    auto it = account_.Holdings().find(code);
    return it == account_.Holdings().end() ? 0 : it->second.qty;
  }
  long Frozen(const std::string& code) const {
    auto it = account_.Holdings().find(code);
    return it == account_.Holdings().end() ? 0 : it->second.frozen;
  }
  // Each flow's balance is the one before it moved by its amount, and the
  // last is the account's total after it.
  void ExpectFlowsBalance() {
    const auto flows = account_.Flows("", "");
    ASSERT_FALSE(flows.empty());
    for (size_t i = 1; i < flows.size(); ++i)
      EXPECT_NEAR(flows[i].balance, flows[i - 1].balance + flows[i].amount, 0.005)
          << "flow " << flows[i].id << " of type " << flows[i].type;
    EXPECT_NEAR(flows.back().balance, Total(), 0.005);
  }

  CTradeSimAccount account_;
};

TEST_F(SimAccountTest, SeededHistoryAddsUp) {
  EXPECT_NEAR(account_.Available(), 100000.00, 0.001);
  EXPECT_EQ(Held("602002"), 20);
  // On trading days: five, three and one before the Monday.
  EXPECT_EQ(account_.Orders("2024-05-13", "2024-05-13").size(), 0u);
  EXPECT_EQ(account_.Orders("2024-05-15", "2024-05-15").size(), 1u);  // the bought holding
  EXPECT_EQ(account_.Orders("2024-05-17", "2024-05-17").at(0).status, "4");
  EXPECT_EQ(account_.Orders(kToday, kToday).size(), 0u);
  // The purchase's fills, all on its day.
  const auto fills = account_.Deals("2024-05-01", kToday);
  ASSERT_FALSE(fills.empty());
  long bought = 0;
  for (const SSimDeal& d : fills) {
    EXPECT_EQ(d.date, "2024-05-15");
    bought += d.qty;
  }
  EXPECT_EQ(bought, Held("602002"));
  EXPECT_EQ(account_.Flows("2024-05-13", "2024-05-13").at(0).type, '1');
  EXPECT_EQ(account_.Transfers().size(), 1u);
  // Allotment ranges end before their last day.
  EXPECT_EQ(account_.Allotments('0', "2024-05-17", "2024-05-20").size(), 1u);
  EXPECT_EQ(account_.Allotments('0', "2024-05-17", "2024-05-17").size(), 0u);
  EXPECT_EQ(account_.Allotments('1', "2024-05-17", "2024-05-20").at(0).first, 20000003);
  ExpectFlowsBalance();
}

// What the quote lists show as goods can be ordered; no index of any index
// market can, the collectibles' composite indexes among them.
TEST(SimProducts, EveryGoodIsAProductAndNoIndexIs) {
  size_t indexes = 0;
  std::set<uint16_t> indexMarkets;
  for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks())
    for (const sim::MarketTableItem& item : block.items) {
      const SSimProduct* product = CTradeSimAccount::FindProduct(std::to_string(item.code));
      if (sim::IsIndexMarket(block.market)) {
        ++indexes;
        indexMarkets.insert(block.market);
        EXPECT_EQ(product, nullptr) << block.market << " " << item.code;
      } else {
        EXPECT_NE(product, nullptr) << block.market << " " << item.code;
      }
    }
  EXPECT_GT(indexes, 0u);
  EXPECT_GT(indexMarkets.size(), 1u);  // both index markets
}

TEST_F(SimAccountTest, OrdersDealRestAndCancelConsistently) {
  const double price = CTradeSimAccount::FindProduct("602001")->price;  // 12.34
  SSimOrder o;
  // Crossing, within one fill: dealt at once at the market price.
  ASSERT_TRUE(account_.PlaceOrder("602001", "0B", "12.34", "300", &o).ok());
  EXPECT_EQ(o.status, "2");
  EXPECT_EQ(Held("602001"), 300);
  const double dealt = 300 * price + 300 * price * 0.001;
  EXPECT_NEAR(account_.Available(), 100000 - dealt, 0.01);
  ExpectFlowsBalance();
  // Resting buy: the money is frozen, the total unchanged; a cancel gives it back.
  const double before = Total();
  ASSERT_TRUE(account_.PlaceOrder("602001", "0B", "12.00", "200", &o).ok());
  EXPECT_EQ(o.status, "1");
  EXPECT_NEAR(account_.Frozen(), 2400, 0.001);
  EXPECT_NEAR(Total(), before, 0.001);
  SSimOrder cancelled;
  ASSERT_TRUE(account_.Cancel(o.no, &cancelled).ok());
  EXPECT_EQ(cancelled.status, "4");
  EXPECT_NEAR(account_.Frozen(), 0, 0.001);
  EXPECT_FALSE(account_.Cancel(o.no, &cancelled).ok());  // once only
  // Resting sell: the holding is frozen and cannot be sold twice.
  ASSERT_TRUE(account_.PlaceOrder("602001", "0S", "13.00", "300", &o).ok());
  EXPECT_EQ(Frozen("602001"), 300);
  SSimOrder again;
  const SSimResult refused = account_.PlaceOrder("602001", "0S", "12.00", "1", &again);
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(again.status, "5");
  EXPECT_EQ(refused.info, GBK("可卖数量不足"));  // the reply says why
  ASSERT_TRUE(account_.Cancel(o.no, &cancelled).ok());
  EXPECT_EQ(Frozen("602001"), 0);
  // Crossing above one fill: partly dealt, the rest open and cancellable.
  ASSERT_TRUE(account_.PlaceOrder("602003", "0B", "23.65", "1500", &o).ok());
  EXPECT_EQ(o.status, "3");
  EXPECT_EQ(o.dealt, 1000);
  EXPECT_EQ(Held("602003"), 1000);
  EXPECT_NEAR(account_.Frozen(), 500 * 23.65, 0.001);
  ASSERT_TRUE(account_.Cancel(o.no, &cancelled).ok());
  EXPECT_NEAR(account_.Frozen(), 0, 0.001);
  ExpectFlowsBalance();
  // Selling what is held returns money; more than held is refused.
  ASSERT_TRUE(account_.PlaceOrder("602002", "0S", "7.88", "20", &o).ok());
  EXPECT_EQ(o.status, "2");
  EXPECT_EQ(Held("602002"), 0);
  ASSERT_TRUE(account_.PlaceOrder("602002", "0S", "7.88", "1", &o).ok());
  EXPECT_EQ(o.status, "5");
  // Today's orders and deals are listed by today's date.
  EXPECT_EQ(account_.Orders(kToday, kToday).size(), 7u);
  EXPECT_EQ(account_.Deals(kToday, kToday).size(), 3u);
}

TEST_F(SimAccountTest, RefusedOrdersChangeNothing) {
  const double before = account_.Available();
  SSimOrder o;
  struct Case {
    const char* code;
    const char* type;
    const char* price;
    const char* qty;
  } cases[] = {
      {"999999", "0B", "1", "1"},    {"602001", "0C", "1", "1"},      {"602001", "0B", "0", "1"},
      {"602001", "0B", "1", "-5"},   {"602001", "0B", "1", "1e3"},    {"602001", "0B", "x", "1"},
      {"700001", "7B", "10", "150"}, {"700001", "7B", "10", "20000"}, {"700009", "7B", "1", "100"}};
  for (const Case& c : cases)
    EXPECT_FALSE(account_.PlaceOrder(c.code, c.type, c.price, c.qty, &o).ok()) << c.code << c.qty;
  // What the exchange refuses, with a market to trade in or without: a
  // price beyond the day's limits (13.57 / 11.11) or off the cent, a count
  // of no pieces or of no whole number of them, to buy or to sell.
  const Case refusedByTheExchange[] = {
      {"602001", "0B", "13.58", "100"},  {"602001", "0S", "11.10", "100"},
      {"602001", "0B", "12.345", "100"}, {"602001", "0B", "12.34", "0"},
      {"602002", "0S", "8.76", "0"},     {"602001", "0B", "12.34", "0.5"}};
  for (const Case& c : refusedByTheExchange) {
    const SSimResult refused = account_.PlaceOrder(c.code, c.type, c.price, c.qty, &o);
    EXPECT_EQ(refused.code, "7") << c.price << " " << c.qty;
  }
  EXPECT_TRUE(account_.Orders(kToday, kToday).empty());
  // Buying more than the funds allow is a refused order ("5"), with why.
  const SSimResult refused = account_.PlaceOrder("602001", "0B", "12.34", "100000", &o);
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(o.status, "5");
  EXPECT_EQ(refused.info, GBK("可用资金不足"));
  EXPECT_NEAR(account_.Available(), before, 0.001);
}

// Collectibles trade by the piece: one piece, the least the
// maximum-quantity reply names for either side, is an order that deals.
TEST_F(SimAccountTest, OnePieceIsAnOrder) {
  const struct Case {
    const char *code, *type, *price;
    long held;
  } cases[] = {{"602001", "0B", "12.34", 1}, {"602002", "0S", "7.88", Held("602002") - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SSimOrder o;
    const SSimResult placed = account_.PlaceOrder(c.code, c.type, c.price, "1", &o);
    ASSERT_TRUE(placed.ok()) << platform::GbkToUtf8(placed.info);
    EXPECT_EQ(o.status, "2");
    EXPECT_EQ(o.dealt, 1);
    EXPECT_EQ(Held(c.code), c.held);
  }
  ExpectFlowsBalance();
}

TEST_F(SimAccountTest, SubscriptionFreezesFundsGivesNumbersAndOnlyOnce) {
  SSimOrder o;
  ASSERT_TRUE(account_.PlaceOrder("700001", "7B", "", "300", &o).ok());
  EXPECT_EQ(o.status, "1");
  EXPECT_NEAR(account_.Frozen(), 3000, 0.001);
  const auto numbers = account_.Allotments('0', kToday, "2024-05-21");
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0].last - numbers[0].first + 1, 3);  // one number per minimum lot
  EXPECT_FALSE(account_.PlaceOrder("700001", "7B", "", "100", &o).ok());
  SSimOrder cancelled;
  EXPECT_FALSE(account_.Cancel(account_.Orders(kToday, kToday).back().no, &cancelled).ok());
}

TEST_F(SimAccountTest, TransfersAndSigning) {
  const std::string funds = PasswordDigest("fund");
  SSimTransfer t;
  EXPECT_FALSE(account_.Apply(1, "100", PasswordDigest("wrong"), "pw", &t).ok());
  EXPECT_FALSE(account_.Apply(1, "100", funds, "", &t).ok());  // channel 9 needs the bank password
  EXPECT_FALSE(account_.Apply(2, "1000000", funds, "", &t).ok());
  EXPECT_FALSE(account_.Apply(1, "abc", funds, "pw", &t).ok());
  ASSERT_TRUE(account_.Apply(1, "500.5", funds, "pw", &t).ok());
  EXPECT_NEAR(account_.Available(), 100500.50, 0.001);
  ASSERT_TRUE(account_.Apply(2, "0.5", funds, "", &t).ok());
  EXPECT_NEAR(account_.Available(), 100500.00, 0.001);
  ExpectFlowsBalance();
  EXPECT_EQ(account_.SignState(), 1);
  EXPECT_FALSE(account_.Apply(5, "", funds, "", &t).ok());  // signed already
  ASSERT_TRUE(account_.Apply(6, "", funds, "", &t).ok());
  EXPECT_EQ(account_.SignState(), 0);
  ASSERT_TRUE(account_.Apply(5, "", funds, "", &t).ok());
  EXPECT_EQ(account_.Transfers().size(), 5u);
  EXPECT_FALSE(account_.Apply(3, "1", funds, "", &t).ok());
}

// The seeded holding was bought as the market's history dealt it,
// whatever the market day: after its order, in minutes that traded, each
// minute's fills of no more pieces than it dealt and at prices inside its
// range, so no more than its day traded; each fill paid its commission as
// every deal does, and the holding costs what they paid.
TEST(SimAccountSeed, TheSeededHoldingWasBoughtAsItsMinutesTraded) {
  for (const int32_t marketDay : {20240520, 20251016, 20261231, 20270104}) {
    SCOPED_TRACE(marketDay);
    const CTradeSimAccount account(sim::MarketClock::Standing(marketDay, sim::kDemoStartSecond),
                                   "fund", '9');
    const std::vector<SSimDeal> deals = account.Deals("", "");
    ASSERT_FALSE(deals.empty());
    uint32_t preClose = 0;
    for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks(marketDay))
      for (const sim::MarketTableItem& item : block.items)
        if (item.code == 602002) preClose = item.preClose;
    const sim::SimBar day = sim::PastDays(602002, preClose, marketDay, 3).front();
    const std::vector<sim::SimBar> minutes = sim::PastMinutes(602002, day);
    const std::vector<SSimOrder> orders = account.Orders(deals[0].date, deals[0].date);
    ASSERT_EQ(orders.size(), 1u);
    const SSimOrder& order = orders[0];
    std::map<uint32_t, long> piecesByMinute;
    long pieces = 0;
    double paid = 0;
    for (const SSimDeal& bought : deals) {
      SCOPED_TRACE(bought.time);
      EXPECT_EQ(bought.orderNo, order.no);
      ASSERT_EQ(sim::DateText(int32_t(day.date)), bought.date);
      EXPECT_GT(bought.time, order.time);
      const uint32_t minuteOfDeal = uint32_t(std::atoi(bought.time.substr(0, 2).c_str()) * 100 +
                                             std::atoi(bought.time.substr(3, 2).c_str()));
      const auto minute = std::find_if(minutes.begin(), minutes.end(), [&](const sim::SimBar& m) {
        return m.date % 10000 == minuteOfDeal;
      });
      ASSERT_NE(minute, minutes.end());
      piecesByMinute[minuteOfDeal] += bought.qty;
      EXPECT_LE(piecesByMinute[minuteOfDeal], long(minute->volume));
      EXPECT_GE(std::lround(bought.price * 1000), minute->low);
      EXPECT_LE(std::lround(bought.price * 1000), minute->high);
      EXPECT_LE(bought.price, std::atof(order.price.c_str()) + 1e-9);
      const double amount = std::round(bought.price * bought.qty * 100) / 100;
      EXPECT_NEAR(bought.commission, std::round(amount * 0.1) / 100, 0.001);
      EXPECT_GT(bought.commission, 0);
      pieces += bought.qty;
      paid += amount;
    }
    EXPECT_EQ(order.status, "2");
    EXPECT_EQ(pieces, order.qty);
    EXPECT_LE(pieces, long(day.volume));
    EXPECT_EQ(account.Holdings().at("602002").qty, pieces);
    EXPECT_NEAR(account.Holdings().at("602002").cost * double(pieces), paid, 1e-6);
    // Each fill's settlement, then its commission.
    const auto flows = account.Flows(order.date, order.date);
    ASSERT_EQ(flows.size(), 2 * deals.size());
    for (size_t i = 0; i < deals.size(); ++i) {
      EXPECT_EQ(flows[2 * i + 1].type, '5');
      EXPECT_NEAR(flows[2 * i + 1].amount, -deals[i].commission, 0.001);
    }
  }
}

// A collector's seeded orders, dealt or not, are of no more pieces than
// their good traded on their day: the market could have dealt them.
TEST(SimAccountSeed, SeededOrdersAreNoMoreThanTheirDayTraded) {
  for (const int32_t marketDay : {20240520, 20261231}) {
    SCOPED_TRACE(marketDay);
    const CTradeSimAccount account(sim::MarketClock::Standing(marketDay, sim::kDemoStartSecond),
                                   "fund", '9');
    const std::vector<SSimOrder> orders = account.Orders("", account.LastTradingDay());
    ASSERT_FALSE(orders.empty());
    for (const SSimOrder& o : orders) {
      SCOPED_TRACE(o.code + " " + o.date);
      uint32_t preClose = 0;
      for (const sim::MarketTableBlock& block : sim::DemoMarketBlocks(marketDay))
        for (const sim::MarketTableItem& item : block.items)
          if (std::to_string(item.code) == o.code) preClose = item.preClose;
      ASSERT_GT(preClose, 0u);
      const std::vector<sim::SimBar> days =
          sim::PastDays(std::atoi(o.code.c_str()), preClose, marketDay, 10);
      const auto day = std::find_if(days.begin(), days.end(), [&](const sim::SimBar& b) {
        return sim::DateText(int32_t(b.date)) == o.date;
      });
      ASSERT_NE(day, days.end());
      EXPECT_LE(o.qty, long(day->volume));
    }
  }
}

// The holding's cost reaches the client with the precision its floating
// profit needs: the profit the client works out from the holdings reply is
// the last price times the pieces less what they cost, to the cent.
TEST(SimHoldings, TheFloatingProfitComesOutToTheCent) {
  for (uint32_t last : {8810u, 8830u, 8870u, 9130u}) {
    const sim::MarketClock clock = sim::MarketClock::Standing(20261210, 10 * 3600);
    STradeSimOptions options = sim_test::TradeOptions(clock);
    options.marketPrice = [&last](const std::string&) { return last; };
    CTradeSimServer trade(options);
    sim_test::TradeClient client(trade);
    // A second purchase beside the seeded one: a cost per piece that is no
    // whole number of cents.
    ASSERT_EQ(GetFieldText(client.Order("602002", "9.64", "1000"), 150), "2");
    const TagMap deals = client.Ask(MT_QRY_HIS_DEALS, [] {
      TagFieldList range;
      AddStringField(range, 9451, "2026-01-01");
      AddStringField(range, 9452, "2026-12-31");
      return range;
    }());
    double paid = 0;
    for (size_t i = 0; !GetFieldTextAt(deals, 384, i).empty(); ++i)
      paid += std::atof(GetFieldTextAt(deals, 384, i).c_str());
    const TagMap holdings = client.Ask(MT_QRY_HOLDINGS, {});
    SPositionInfo held;
    held.quantity = GetFieldText(holdings, 9403);
    held.cost = GetFieldText(holdings, 9407);
    held.lastPrice = std::atof(GetFieldText(holdings, 31).c_str());
    ASSERT_EQ(held.quantity, "1020");
    const SHoldingValues values = ValueHolding(held);
    EXPECT_EQ(FormatMoney(values.profit), FormatMoney(last / 1000.0 * 1020 - paid))
        << "cost " << held.cost << ", paid " << paid << ", last " << last;
  }
}

TEST(SimDates, OnlyRealDaysInTheirOneLayout) {
  EXPECT_TRUE(IsSimDate("2024-01-01"));
  EXPECT_TRUE(IsSimDate("2024-02-29"));
  EXPECT_FALSE(IsSimDate("2023-02-29"));
  EXPECT_FALSE(IsSimDate("2024-1-01"));
  EXPECT_FALSE(IsSimDate("2024/01/01"));
}

}  // namespace

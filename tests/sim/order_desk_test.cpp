// The user's orders in the simulated market: the trade simulator's orders
// reach the quote simulator's book over the loopback link, a marketable
// order deals at once at the book's prices and volumes, level by level,
// and the deal is in the item's deal list, day's volume and amount, pushed
// record and minute and moves the book; a resting order deals once the market trades through its
// price, and not before; without the quote simulator an order is refused
// with a reason. No level of the book, and so no deal, lies outside the
// day's limits. Every clock here is set by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gbk.h"
#include "platform/socket.h"
#include "sim/exchange/desk_client.h"
#include "sim/exchange/desk_link.h"
#include "sim/exchange/desk_server.h"
#include "sim/exchange/order_desk.h"
#include "sim/market/deal_model.h"
#include "sim/market/demo_market.h"
#include "sim/market/market_indexes.h"
#include "sim/market/market_book.h"
#include "sim/market/market_table_builder.h"
#include "sim/quote-server/chart_feeds.h"
#include "sim/quote-server/kline_replies.h"
#include "sim/quote-server/quote_replies.h"
#include "sim/quote-server/quote_server.h"
#include "sim/trade_sim_client.h"
#include "trade_sim_account.h"
#include "zeb/store/public_store.h"
#include "zeb/tables/packets/chart_packets.h"

namespace {

using sim_test::TradeClient;

constexpr int64_t kHour = 3600;

std::string Money(uint32_t thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", thousandths / 1000.0);
  return text;
}

// A quote simulator standing still at a moment the test moves, and a
// trade simulator whose orders go to its market.
class OrderDeskTest : public ::testing::Test {
 protected:
  OrderDeskTest()
      : clock_(20261210, 10 * kHour, [this] { return now_; }),
        quote_(QuoteOptions(clock_)),
        desk_(std::make_shared<sim::OrderDesk>(quote_.Market())) {}

  static sim::QuoteServerOptions QuoteOptions(const sim::MarketClock& clock) {
    sim::QuoteServerOptions o;
    o.clock = clock;
    o.walkIntervalMs = 0;  // moved on by the test
    return o;
  }
  STradeSimOptions TradeOptions(std::shared_ptr<sim::Exchange> market) {
    STradeSimOptions o = sim_test::TradeOptions(clock_);
    o.market = market;
    o.marketPrice = [market](const std::string& code) {
      return market->LastPrice(std::atoi(code.c_str()));
    };
    return o;
  }
  sim::WalkItem Item(int32_t code, std::vector<sim::WalkDeal>* deals = nullptr) {
    sim::WalkItem item;
    EXPECT_TRUE(quote_.Market().Day(code, &item, deals));
    return item;
  }
  // The market a minute on, the desk looking at its resting orders.
  void NextMinute() {
    now_ += 60;
    quote_.Market().AdvanceTo(clock_.Second() + 1);
    desk_->MatchResting();
  }

  int64_t now_ = 1000000;
  sim::MarketClock clock_;
  sim::QuoteServer quote_;
  std::shared_ptr<sim::OrderDesk> desk_;
};

TEST_F(OrderDeskTest, AMarketableOrderDealsAtTheBooksLevelsInTheTapeAndTheVolume) {
  // Over the loopback link, as the simulator programs trade.
  sim::DeskServer server(*desk_);
  const int port = server.Start(0);
  ASSERT_GT(port, 0);
  CTradeSimServer trade(TradeOptions(std::make_shared<sim::DeskClient>(port)));
  TradeClient client(trade);

  std::vector<sim::WalkDeal> before;
  const sim::WalkItem item = Item(602001, &before);
  sim::BookLevel levels[10];
  sim::BookLevels(item, levels);
  const sim::BookLevel best = levels[4], second = levels[3];
  // All of the best ask and part of the second, up to the second's price.
  const uint32_t part = second.volume / 2;
  const uint32_t qty = best.volume + part;
  const TagMap reply = client.Order("602001", Money(second.price), std::to_string(qty));
  ASSERT_EQ(GetFieldText(reply, 9001), "0") << platform::GbkToUtf8(GetFieldText(reply, 9002));
  EXPECT_EQ(GetFieldText(reply, 150), "2");

  std::vector<sim::WalkDeal> after;
  const sim::WalkItem moved = Item(602001, &after);
  ASSERT_EQ(after.size(), before.size() + 2);
  EXPECT_EQ(after[after.size() - 2].price, best.price);
  EXPECT_EQ(after[after.size() - 2].volume, best.volume);
  EXPECT_EQ(after.back().price, second.price);
  EXPECT_EQ(after.back().volume, part);
  EXPECT_EQ(moved.volume, item.volume + qty);
  EXPECT_EQ(moved.amount,
            item.amount + uint64_t{best.price} * best.volume + uint64_t{second.price} * part);
  EXPECT_EQ(moved.price, second.price);
  // The book starts where the order stopped.
  EXPECT_EQ(moved.ask, second.price);
  EXPECT_EQ(moved.askVolume, second.volume - part);

  // The account's deals are the market's.
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  EXPECT_EQ(GetFieldTextAt(deals, 31, 0), Money(best.price));
  EXPECT_EQ(GetFieldTextAt(deals, 32, 0), std::to_string(best.volume));
  EXPECT_EQ(GetFieldTextAt(deals, 31, 1), Money(second.price));
  EXPECT_EQ(GetFieldTextAt(deals, 32, 1), std::to_string(part));

  // What the book does not hold up to the limit rests there.
  sim::BookLevels(moved, levels);
  const uint32_t rest = 100;
  const uint32_t partial = levels[4].volume + levels[3].volume + rest;
  const TagMap resting = client.Order("602001", Money(levels[3].price), std::to_string(partial));
  EXPECT_EQ(GetFieldText(resting, 150), "3");
  EXPECT_EQ(desk_->Resting(), 1u);
  EXPECT_EQ(Item(602001).volume, moved.volume + partial - rest);
  server.Stop();
}

TEST_F(OrderDeskTest, ARestingOrderDealsWhenTheMarketTradesThroughItsPrice) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  const sim::WalkItem item = Item(602002);
  // Two spreads under the best bid: nothing deals at once.
  const uint32_t spread = item.ask - item.bid;
  const uint32_t limit = item.bid - 2 * spread;
  const double fundsBefore = std::atof(GetFieldText(client.Ask(MT_QRY_FUNDS, {}), 9312).c_str());
  ASSERT_EQ(GetFieldText(client.Order("602002", Money(limit), "10"), 150), "1");
  EXPECT_NEAR(std::atof(GetFieldText(client.Ask(MT_QRY_FUNDS, {}), 9313).c_str()),
              limit / 1000.0 * 10, 0.001);
  std::string status = "1";
  int minutes = 0;
  for (; minutes < 240 && status == "1"; ++minutes) {
    NextMinute();
    status = GetFieldText(client.Ask(MT_QRY_ORDERS, {}), 150);
    // Not before the book reached the limit.
    if (status == "1") EXPECT_GT(Item(602002).ask, limit) << minutes;
  }
  ASSERT_EQ(status, "2") << "after " << minutes << " minutes";
  std::vector<sim::WalkDeal> tape;
  Item(602002, &tape);
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  const uint32_t price =
      static_cast<uint32_t>(std::lround(std::atof(GetFieldText(deals, 31).c_str()) * 1000));
  EXPECT_LE(price, limit);
  bool inTape = false;
  for (const sim::WalkDeal& d : tape)
    inTape = inTape || (d.price == price && std::to_string(d.volume) == GetFieldText(deals, 32));
  EXPECT_TRUE(inTape);
  // The frozen money went back, the deal's was paid.
  const TagMap funds = client.Ask(MT_QRY_FUNDS, {});
  EXPECT_EQ(GetFieldText(funds, 9313), "0.00");
  const double paid =
      std::atof(GetFieldText(deals, 384).c_str()) + std::atof(GetFieldText(deals, 12).c_str());
  EXPECT_NEAR(std::atof(GetFieldText(funds, 9312).c_str()), fundsBefore - paid, 0.011);
}

// A best-price order takes the five levels at their prices, whatever they
// are; what they do not hold is withdrawn, and the money held for it goes
// back.
TEST_F(OrderDeskTest, ABestPriceOrderTakesTheFiveLevelsAndRestsNothing) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  sim::BookLevel levels[10];
  sim::BookLevels(Item(602003), levels);
  uint32_t book = 0;
  for (int i = 0; i < 5; ++i) book += levels[i].volume;
  // The price the order entry shows beside a best-price order is not its limit.
  const TagMap reply =
      client.Order("602003", Money(levels[5].price), std::to_string(book + 500), "XB");
  ASSERT_EQ(GetFieldText(reply, 9001), "0") << platform::GbkToUtf8(GetFieldText(reply, 9002));
  EXPECT_EQ(GetFieldText(reply, 150), "4");
  EXPECT_EQ(desk_->Resting(), 0u);
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  ASSERT_EQ(GetFieldText(deals, 9003), "5");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(GetFieldTextAt(deals, 31, i), Money(levels[4 - i].price)) << i;
    EXPECT_EQ(GetFieldTextAt(deals, 32, i), std::to_string(levels[4 - i].volume)) << i;
  }
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_FUNDS, {}), 9313), "0.00");
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_ORDERS, {}), 32), std::to_string(book));
}

// A fill is the market's deal as any other: the item's record pushed to a
// chart that shows it carries it as the last deal, and its minute, in the
// time-share points and the minute bars, ends at its price with its volume.
TEST_F(OrderDeskTest, AFillIsInThePushedRecordAndTheMinuteBars) {
  constexpr uint16_t kMarket = 4114;
  sim::ChartFeeds feeds(quote_.Market());
  auto timeShare = [&] {
    const std::vector<std::string> replies =
        feeds.Answer(1, BuildItemRequest(PKT_MINUTE_TRACE, kMarket, 1, kMarket, 602001));
    SMinuteTracePacket trace;
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_TRUE(!replies.empty() && ReadMinuteTrace(replies[0].data(), replies[0].size(), &trace));
    EXPECT_TRUE(trace.pointsRead);
    return trace.points;
  };
  const sim::KLineReplies kline(quote_.Market(), uint32_t(clock_.Date()));
  const std::vector<SMinutePoint> pointsBefore = timeShare();  // shown from here on
  feeds.Pushes();                                              // the deals before it sent
  const sim::WalkItem item = Item(602001);
  const std::vector<sim::SimBar> barsBefore = kline.Minutes(item, uint32_t(clock_.Date()));
  ASSERT_FALSE(pointsBefore.empty());
  ASSERT_FALSE(barsBefore.empty());

  sim::BookLevel levels[2 * sim::kBookDepth];
  sim::BookLevels(item, levels);
  std::vector<sim::ExchangeFill> fills;
  std::string reason;
  ASSERT_TRUE(desk_->Place({"u1", 602001, true, levels[3].price, levels[4].volume + 100, false},
                           &fills, &reason))
      << reason;
  ASSERT_EQ(fills.size(), 2u);
  const uint32_t filled = fills[0].volume + fills[1].volume, last = fills[1].price;

  const std::vector<std::pair<int, std::string>> pushes = feeds.Pushes();
  ASSERT_EQ(pushes.size(), 1u);
  SPushTickPacket push;
  ASSERT_TRUE(ReadPushTicks(pushes[0].second.data(), pushes[0].second.size(), &push));
  ASSERT_EQ(push.records.size(), 1u);
  // The item's code is packed as on the wire: it is compared as a copy.
  EXPECT_EQ(int32_t{push.records[0].code.code}, 602001);
  EXPECT_EQ(push.records[0].last, last);
  EXPECT_EQ(push.records[0].curVolume, filled);
  EXPECT_EQ(push.records[0].volume, item.volume + filled);

  const std::vector<SMinutePoint> points = timeShare();
  ASSERT_EQ(points.size(), pointsBefore.size());
  EXPECT_EQ(points.back().price, last);
  EXPECT_EQ(points.back().volume, pointsBefore.back().volume + filled);
  const std::vector<sim::SimBar> bars = kline.Minutes(Item(602001), uint32_t(clock_.Date()));
  ASSERT_EQ(bars.size(), barsBefore.size());
  EXPECT_EQ(bars.back().close, last);
  EXPECT_EQ(bars.back().high, std::max(barsBefore.back().high, last));
  EXPECT_EQ(bars.back().volume, barsBefore.back().volume + filled);
}

// The desk takes only the requests it knows, each whole and within range;
// anything else is answered "NO" and changes nothing.
TEST_F(OrderDeskTest, TheDeskRefusesMalformedRequests) {
  const std::string longRef(65, 'r');
  const uint64_t volume = Item(602001).volume;
  for (const std::string& bad : std::vector<std::string>{
           "PLACE r1 602001 B 20000 4294967296 1", "PLACE r1 602001 B -1 100 1",
           "PLACE r1 60200x B 20000 100 1", "PLACE r1 602001 Q 20000 100 1",
           "PLACE r1 602001 B 20000 100 2", "PLACE r1 602001 B 20000 100",
           "PLACE " + longRef + " 602001 B 20000 100 1", "PLACE r1 999999 B 20000 100 1",
           "PLACE r1 602001 B 20000 0 1", "WITHDRAW", "FILLS", "PRICE abc", "", "HELLO"}) {
    const std::string answer = sim::AnswerDeskRequest(*desk_, bad);
    EXPECT_EQ(answer.rfind("NO ", 0), 0u) << bad << " -> " << answer;
  }
  EXPECT_EQ(desk_->Resting(), 0u);
  EXPECT_EQ(Item(602001).volume, volume);
  // A request taken twice rests once.
  const std::string rest = "PLACE r2 602001 B 1000 100 1";
  EXPECT_EQ(sim::AnswerDeskRequest(*desk_, rest), "OK 0\n");
  EXPECT_EQ(sim::AnswerDeskRequest(*desk_, rest).rfind("NO ", 0), 0u);
  EXPECT_EQ(desk_->Resting(), 1u);
}

TEST_F(OrderDeskTest, WithoutTheQuoteSimulatorOrdersAreRefusedWithTheReason) {
  // A port nobody listens on any more.
  int port = 0;
  const platform::SocketFd listener = platform::ListenLoopback(0, &port);
  ASSERT_NE(listener, platform::kInvalidSocket);
  platform::CloseSocket(listener);
  CTradeSimServer trade(TradeOptions(std::make_shared<sim::DeskClient>(port)));
  TradeClient client(trade);
  const TagMap reply = client.Order("602001", "20.00", "100");
  EXPECT_EQ(GetFieldText(reply, 9001), "7");
  EXPECT_NE(platform::GbkToUtf8(GetFieldText(reply, 9002)).find("没有应答"), std::string::npos);
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_ORDERS, {}), 9003), "0");
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_FUNDS, {}), 9313), "0.00");
}

// Cheap items reach their limits within a day. There no level of the book
// lies beyond the limit (nobody sells above the limit-up, nobody buys
// below the limit-down), before and after an order that takes whatever
// the book holds, and so no deal of the user's does either.
TEST(OrderDeskAtTheLimits, NoLevelAndNoDealLiesOutsideTheDaysLimits) {
  bool up = false, down = false;
  for (uint32_t preClose : {150u, 160u, 250u})
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("previous close " + std::to_string(preClose) + ", seed " + std::to_string(seed));
      sim::MarketWalk walk(seed);
      ASSERT_TRUE(walk.Load(sim::BuildOneItemMarketTable(4114, 602001, "x", preClose)));
      sim::OrderDesk desk(walk);
      const uint32_t limitUp = sim::LimitUp(preClose), limitDown = sim::LimitDown(preClose);
      auto inLimits = [&](const std::vector<uint32_t>& prices) -> ::testing::AssertionResult {
        for (uint32_t price : prices)
          if (price > limitUp || price < limitDown)
            return ::testing::AssertionFailure()
                   << price << " outside " << limitDown << " .. " << limitUp << " with the last at "
                   << walk.Find({602001}).at(0).price;
        return ::testing::AssertionSuccess();
      };
      auto book = [&] {
        sim::BookLevel levels[2 * sim::kBookDepth];
        sim::BookLevels(walk.Find({602001}).at(0), levels);
        std::vector<uint32_t> prices;
        for (const sim::BookLevel& level : levels)
          if (level.volume > 0) prices.push_back(level.price);
        return prices;
      };
      for (int64_t second = int64_t{sim::kMorningOpen} * 60; second <= sim::kDayEndSecond;
           second += 30) {
        walk.AdvanceTo(second);
        ASSERT_TRUE(inLimits(book())) << "the walk's book";
        const uint32_t price = walk.Find({602001}).at(0).price;
        const bool atUp = price == limitUp, atDown = price == limitDown;
        if (!atUp && !atDown) continue;
        up |= atUp;
        down |= atDown;
        // Towards the limit: a buy at the limit-up, a sell at the limit-down.
        std::vector<sim::ExchangeFill> fills;
        std::string reason;
        ASSERT_TRUE(desk.Place({"r" + std::to_string(second), 602001, atUp, 0, 1000000, false},
                               &fills, &reason))
            << reason;
        std::vector<uint32_t> dealt;
        for (const sim::ExchangeFill& fill : fills) dealt.push_back(fill.price);
        ASSERT_TRUE(inLimits(dealt)) << "the user's deals";
        ASSERT_TRUE(inLimits(book())) << "the book after the order";
      }
    }
  EXPECT_TRUE(up);
  EXPECT_TRUE(down);
}

// The program knows an index by its market (the low four bits 1); every
// simulator treats the items of the demo market the same way: an index
// the walk values from its members, the trade simulator does not list and
// the desk refuses; a good of any other market the walk deals, the trade
// simulator lists and the desk fills.
TEST(IndexRule, TheProgramAndEverySimulatorAgreeOnWhichItemsAreIndexes) {
  const std::string table = BuildDemoMarketTable(sim::kDemoTradeDate);
  CPublic store;
  ASSERT_EQ(store.ParseMarketTable(table.data(), int(table.size())), 0);
  sim::MarketWalk walk(4);
  ASSERT_TRUE(walk.Load(table, 10 * kHour));
  sim::OrderDesk desk(walk);
  size_t indexes = 0, goods = 0;
  for (const CMarketInfo& market : store.GetMarkets())
    for (const SStockInfo& item : market.stocks) {
      const SCodeInfo key = item.GetKey();
      SCOPED_TRACE(std::to_string(key.market) + " " + std::to_string(key.code));
      const bool index = CPublic::IsIndexMarket(&key);
      EXPECT_EQ(sim::IsIndexMarket(key.market), index);
      EXPECT_EQ(walk.IndexOf(key.code, nullptr, nullptr), index);
      EXPECT_EQ(CTradeSimAccount::FindProduct(std::to_string(key.code)) == nullptr, index);
      std::vector<sim::ExchangeFill> fills;
      std::string reason;
      const bool taken = desk.Place({"i" + std::to_string(key.code), key.code, true, 0, 1, false},
                                    &fills, &reason);
      EXPECT_EQ(taken, !index) << reason;
      EXPECT_EQ(fills.size(), index ? 0u : 1u);
      (index ? indexes : goods) += 1;
    }
  EXPECT_GT(indexes, 2u);
  EXPECT_GT(goods, 100u);
}

}  // namespace

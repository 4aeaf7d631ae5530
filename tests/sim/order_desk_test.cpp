// The user's orders in the simulated market: the trade simulator's orders
// reach the quote simulator's book over the loopback link and go into it
// among the market's own. A marketable order deals at once at the book's
// prices and volumes, level by level, each deal with the book of its
// moment, in the item's deal list, day's volume and amount, pushed record
// and minute; what the book does not hold up to its price rests there,
// counts on the board and in the order ratio, and deals as the market's
// flow reaches it, a better price first, each fill at its deal's time; the
// book is not stood again behind an order that swept it. Orders an
// exchange refuses are refused with an error reply; without the quote
// simulator an order is refused with a reason. No level of the book, and
// so no deal, lies outside the day's limits. Every clock here is set by
// the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
  // The market and the clock this many seconds on.
  void Wait(int64_t seconds) {
    now_ += seconds;
    quote_.Market().AdvanceTo(clock_.Second() + 1);
  }
  sim::BookLevel Level(int32_t code, int index) {
    sim::BookLevel levels[2 * sim::kBookDepth];
    sim::BookLevels(Item(code), levels);
    return levels[index];
  }

  int64_t now_ = 1000000;
  sim::MarketClock clock_;
  sim::QuoteServer quote_;
  std::shared_ptr<sim::OrderDesk> desk_;
};

TEST_F(OrderDeskTest, AMarketableOrderDealsLevelByLevelEachDealWithTheBookOfItsMoment) {
  // Over the loopback link, as the simulator programs trade.
  sim::DeskServer server(*desk_);
  const int port = server.Start(0);
  ASSERT_GT(port, 0);
  CTradeSimServer trade(TradeOptions(std::make_shared<sim::DeskClient>(port)));
  TradeClient client(trade);

  // A sale of the seeded holding (a sale may be of any pieces, and a
  // good's book holds a few of its ordinary deals): all of the best bid
  // and all but one piece of the second, down to the second's price.
  std::vector<sim::WalkDeal> before;
  const sim::WalkItem item = Item(602002, &before);
  sim::BookLevel levels[10];
  sim::BookLevels(item, levels);
  const sim::BookLevel best = levels[5], second = levels[6];
  ASSERT_GT(best.volume, 0u);
  ASSERT_GE(second.volume, 2u);
  const uint32_t part = second.volume - 1;
  const uint32_t qty = best.volume + part;
  const TagMap reply = client.Order("602002", Money(second.price), std::to_string(qty), "0S");
  ASSERT_EQ(GetFieldText(reply, 9001), "0") << platform::GbkToUtf8(GetFieldText(reply, 9002));
  EXPECT_EQ(GetFieldText(reply, 150), "2");

  std::vector<sim::WalkDeal> after;
  const sim::WalkItem moved = Item(602002, &after);
  ASSERT_EQ(after.size(), before.size() + 2);
  EXPECT_EQ(after[after.size() - 2].price, best.price);
  EXPECT_EQ(after[after.size() - 2].volume, best.volume);
  EXPECT_EQ(after.back().price, second.price);
  EXPECT_EQ(after.back().volume, part);
  // Each deal carries the book of its moment: its price is that moment's
  // bid, as the deal table colours a sell; the asks stood where they were.
  for (size_t k = after.size() - 2; k < after.size(); ++k) {
    EXPECT_EQ(after[k].bid, after[k].price) << k;
    EXPECT_EQ(after[k].ask, item.ask) << k;
  }
  EXPECT_EQ(moved.volume, item.volume + qty);
  EXPECT_EQ(moved.amount,
            item.amount + uint64_t{best.price} * best.volume + uint64_t{second.price} * part);
  EXPECT_EQ(moved.price, second.price);
  // What is left of the level the order stopped in is the best bid.
  EXPECT_EQ(moved.bid, second.price);
  EXPECT_EQ(moved.bidVolume, 1u);

  // The account's deals are the market's.
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  EXPECT_EQ(GetFieldTextAt(deals, 31, 0), Money(best.price));
  EXPECT_EQ(GetFieldTextAt(deals, 32, 0), std::to_string(best.volume));
  EXPECT_EQ(GetFieldTextAt(deals, 31, 1), Money(second.price));
  EXPECT_EQ(GetFieldTextAt(deals, 32, 1), std::to_string(part));

  // What the book does not hold down to the limit rests there.
  sim::BookLevels(moved, levels);
  const uint32_t rest = 10;
  const int deepest = levels[6].volume > 0 ? 6 : 5;
  const uint32_t partial = levels[5].volume + levels[6].volume + rest;
  const TagMap resting =
      client.Order("602002", Money(levels[deepest].price), std::to_string(partial), "0S");
  EXPECT_EQ(GetFieldText(resting, 150), "3");
  EXPECT_EQ(desk_->Resting(), 1u);
  EXPECT_EQ(Item(602002).volume, moved.volume + partial - rest);
  EXPECT_EQ(Item(602002).ask, levels[deepest].price);
  EXPECT_EQ(Item(602002).askVolume, rest);
  server.Stop();
}

TEST_F(OrderDeskTest, ARestingOrderDealsWhenTheMarketTradesThroughItsPrice) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  const sim::WalkItem item = Item(602002);
  // A sale of ten of the seeded holding two cents over the best ask:
  // nothing deals at once, and the pieces are held for it.
  const uint32_t limit = item.ask + 20;
  const double fundsBefore = std::atof(GetFieldText(client.Ask(MT_QRY_FUNDS, {}), 9312).c_str());
  ASSERT_EQ(GetFieldText(client.Order("602002", Money(limit), "10", "0S"), 150), "1");
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_HOLDINGS, {}), 9404), "10");
  std::string status = "1";
  int minutes = 0;
  for (; minutes < 240 && status != "2"; ++minutes) {
    Wait(60);
    status = GetFieldText(client.Ask(MT_QRY_ORDERS, {}), 150);
    // Not before the book reached the limit.
    if (status == "1") EXPECT_LT(Item(602002).bid, limit) << minutes;
  }
  ASSERT_EQ(status, "2") << "after " << minutes << " minutes";
  std::vector<sim::WalkDeal> tape;
  Item(602002, &tape);
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  for (size_t i = 0; !GetFieldTextAt(deals, 32, i).empty(); ++i) {
    const uint32_t price =
        static_cast<uint32_t>(std::lround(std::atof(GetFieldTextAt(deals, 31, i).c_str()) * 1000));
    EXPECT_GE(price, limit);
    // A deal of the tape at its price holds it.
    const uint32_t volume = uint32_t(std::atol(GetFieldTextAt(deals, 32, i).c_str()));
    EXPECT_TRUE(std::any_of(tape.begin(), tape.end(), [&](const sim::WalkDeal& d) {
      return d.price == price && d.volume >= volume;
    })) << i;
  }
  // The held pieces went, the deals' money came less its commission.
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_HOLDINGS, {}), 9404), "0");
  const TagMap funds = client.Ask(MT_QRY_FUNDS, {});
  EXPECT_EQ(GetFieldText(funds, 9313), "0.00");
  double received = 0;
  for (size_t i = 0; !GetFieldTextAt(deals, 384, i).empty(); ++i)
    received += std::atof(GetFieldTextAt(deals, 384, i).c_str()) -
                std::atof(GetFieldTextAt(deals, 12, i).c_str());
  EXPECT_GT(received, 0);
  EXPECT_NEAR(std::atof(GetFieldText(funds, 9312).c_str()), fundsBefore + received, 0.011);
}

// An order for more than the book holds up to its price takes what the
// book offers there, level by level, and the rest rests at its price; the
// book is not stood again behind it within the second, so the next second
// adds no more than one taker of the market could have sold it.
TEST_F(OrderDeskTest, ASweepingOrderTakesWhatTheBookOffersAndTheRestWaits) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  sim::BookLevel levels[10];
  sim::BookLevels(Item(602002), levels);
  // The asks shown, the best first (up to five).
  std::vector<sim::BookLevel> shown;
  for (int i = 4; i >= 0 && levels[i].volume > 0; --i) shown.push_back(levels[i]);
  uint32_t offered = 0;
  for (const sim::BookLevel& level : shown) offered += level.volume;
  ASSERT_FALSE(shown.empty());
  const uint32_t limit = shown.back().price + 10 * 10;  // ten cents above the last shown
  ASSERT_LE(limit, sim::LimitUp(Item(602002).preClose));
  const uint32_t qty = std::max<uint32_t>(3 * offered, uint32_t(kMinBuyPieces));
  const TagMap reply = client.Order("602002", Money(limit), std::to_string(qty));
  ASSERT_EQ(GetFieldText(reply, 150), "3") << platform::GbkToUtf8(GetFieldText(reply, 9002));
  // The shown levels first, each whole, then whatever lay beyond up to
  // the limit.
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(GetFieldTextAt(deals, 31, i), Money(shown[i].price)) << i;
    EXPECT_EQ(GetFieldTextAt(deals, 32, i), std::to_string(shown[i].volume)) << i;
  }
  long dealt = 0;
  for (size_t i = 0; !GetFieldTextAt(deals, 32, i).empty(); ++i) {
    dealt += std::atol(GetFieldTextAt(deals, 32, i).c_str());
    EXPECT_LE(std::lround(std::atof(GetFieldTextAt(deals, 31, i).c_str()) * 1000), limit) << i;
  }
  ASSERT_LT(dealt, long(qty));
  // Nothing is offered at or under the limit any more; the rest is bid
  // there.
  sim::WalkItem after = Item(602002);
  EXPECT_TRUE(after.ask == 0 || after.ask > limit) << after.ask;
  EXPECT_EQ(after.bid, limit);
  EXPECT_GE(after.bidVolume, qty - uint32_t(dealt));
  // A second on: at most what one taker of the market, a big one, sells.
  Wait(1);
  const long later = std::atol(GetFieldText(client.Ask(MT_QRY_ORDERS, {}), 32).c_str());
  EXPECT_LE(later - dealt, long(sim::kBigDealPiecesMax + sim::DealPieces(sim::kDealLots, limit)));
  after = Item(602002);
  EXPECT_TRUE(after.ask == 0 || after.ask > limit) << after.ask;
}

// The user's resting orders are in the book: the board's levels, the best
// bid and its volume and the order ratio count them; withdrawn, they are
// gone from all of them.
TEST_F(OrderDeskTest, TheUsersRestingOrdersAreInTheBookItsRatioAndTheBoard) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  const sim::WalkItem item = Item(602002);
  sim::BookLevel levels[10];
  sim::BookLevels(item, levels);
  ASSERT_GT(levels[6].volume, 0u);
  // 400 at the best bid, 200 at the second.
  const TagMap first = client.Order("602002", Money(item.bid), "400");
  const TagMap second = client.Order("602002", Money(levels[6].price), "200");
  ASSERT_EQ(GetFieldText(first, 150), "1") << platform::GbkToUtf8(GetFieldText(first, 9002));
  ASSERT_EQ(GetFieldText(second, 150), "1") << platform::GbkToUtf8(GetFieldText(second, 9002));
  sim::BookLevel expected[10];
  std::copy(std::begin(levels), std::end(levels), expected);
  expected[5].volume += 400;
  expected[6].volume += 200;
  const sim::WalkItem with = Item(602002);
  sim::BookLevel shown[10];
  sim::BookLevels(with, shown);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(shown[i].price, expected[i].price) << i;
    EXPECT_EQ(shown[i].volume, expected[i].volume) << i;
  }
  EXPECT_EQ(with.bidVolume, item.bidVolume + 400);
  EXPECT_EQ(with.orderRatio, sim::OrderRatio(expected));
  EXPECT_GT(with.orderRatio, item.orderRatio);
  // Withdrawn, the book is the market's own again.
  const TagMap orders = client.Ask(MT_QRY_ORDERS, {});
  for (size_t i = 0; i < 2; ++i) {
    TagFieldList cancel;
    AddStringField(cancel, 37, GetFieldTextAt(orders, 37, i));
    EXPECT_EQ(GetFieldText(client.Ask(MT_CANCEL, cancel), 9001), "0");
  }
  const sim::WalkItem without = Item(602002);
  EXPECT_EQ(without.bidVolume, item.bidVolume);
  EXPECT_EQ(without.orderRatio, item.orderRatio);
}

// Orders an exchange refuses get the protocol's error reply with the
// reason, and leave no order, no money held and no deal: a price above the
// limit-up or below the limit-down, a price off the cent, a count of no
// pieces or of no whole number of them, fewer pieces than the least the
// maximum-quantity reply names. Its minimum and limits are the ones held
// to: at them an order is taken, and the least to buy or to sell is no
// more than one of the market's own deals of the good, so a collector may
// buy what the market deals: a buy of the least at the best ask deals it
// at once.
TEST_F(OrderDeskTest, OrdersAnExchangeRefusesGetAnErrorReply) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  const sim::WalkItem item = Item(602002);  // 8.76 the day before: 9.64 / 7.88
  ASSERT_GT(item.ask, 0u);
  const auto limitsOf = [&](const char* type) {
    TagFieldList query;
    AddStringField(query, 48, "602002");
    AddStringField(query, 40, type);
    return client.Ask(MT_MAX_QTY, query);
  };
  const TagMap limits = limitsOf("0B");
  EXPECT_EQ(GetFieldText(limits, 9633), "9.64");
  EXPECT_EQ(GetFieldText(limits, 9634), "7.88");
  const std::string least = GetFieldText(limits, 9802);
  const std::string leastSold = GetFieldText(limitsOf("0S"), 9804);
  const uint32_t oneDeal = sim::DealPieces(1, item.preClose);
  ASSERT_GT(std::atol(least.c_str()), 0);
  EXPECT_LE(std::atol(least.c_str()), long(oneDeal));
  ASSERT_GT(std::atol(leastSold.c_str()), 0);
  EXPECT_LE(std::atol(leastSold.c_str()), long(oneDeal));
  const std::string fewer = std::to_string(std::atol(least.c_str()) - 1);
  const struct Case {
    const char* what;
    const char* type;
    std::string price, qty;
    const char* reason;
  } cases[] = {
      {"a buy above the limit-up", "0B", "30.00", "100", "涨停"},
      {"a buy a cent above it", "0B", "9.65", "100", "涨停"},
      {"a buy below the limit-down", "0B", "5.00", "100", "跌停"},
      {"a sell below the limit-down", "0S", "7.87", "100", "跌停"},
      {"a price off the cent", "0B", "8.785", "100", "0.01"},
      {"a price off the cent by less", "0B", "8.7801", "100", "0.01"},
      {"fewer than the least", "0B", Money(item.bid), fewer, "委托数量"},
      {"no pieces", "0B", Money(item.bid), "0", "委托数量错误"},
      {"no pieces sold", "0S", Money(item.ask), "0", "委托数量错误"},
      {"part of a piece", "0B", Money(item.bid), "1.5", "委托数量错误"},
      {"a count below none", "0B", Money(item.bid), "-1", "委托数量错误"},
      {"no count", "0B", Money(item.bid), "", "委托数量错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TagMap reply = client.Order("602002", c.price, c.qty, c.type);
    EXPECT_EQ(GetFieldText(reply, 9001), "7");
    EXPECT_NE(platform::GbkToUtf8(GetFieldText(reply, 9002)).find(c.reason), std::string::npos)
        << platform::GbkToUtf8(GetFieldText(reply, 9002));
  }
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_ORDERS, {}), 9003), "0");
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_FUNDS, {}), 9313), "0.00");
  EXPECT_EQ(Item(602002).volume, item.volume);
  // At the least and at the limits an order is taken: the least bought at
  // the best ask deals there at once, at the best bid and the limit-down
  // it rests, and the least of the holding sold at the limit-up rests.
  const TagMap bought = client.Order("602002", Money(item.ask), least);
  EXPECT_EQ(GetFieldText(bought, 9001), "0");
  EXPECT_EQ(GetFieldText(bought, 150), "2") << platform::GbkToUtf8(GetFieldText(bought, 9002));
  EXPECT_EQ(Item(602002).volume, item.volume + std::atol(least.c_str()));
  EXPECT_EQ(GetFieldText(client.Order("602002", Money(item.bid), least), 150), "1");
  EXPECT_EQ(GetFieldText(client.Order("602002", "7.88", least), 9001), "0");
  EXPECT_EQ(GetFieldText(client.Order("602002", "9.64", least), 9001), "0");
  const TagMap sold = client.Order("602002", "9.64", leastSold, "0S");
  EXPECT_EQ(GetFieldText(sold, 9001), "0");
  EXPECT_EQ(GetFieldText(sold, 150), "1") << platform::GbkToUtf8(GetFieldText(sold, 9002));
}

// A resting order fills as the market's flow reaches it, a better price
// before a worse one whenever it came, and each fill carries the second
// of its deal in the market, however late the trade simulator looks.
TEST_F(OrderDeskTest, RestingOrdersFillBetterPriceFirstAtTheTimeOfTheirDeals) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  // Sales of the seeded holding over the best ask, the worse one first.
  const sim::WalkItem item = Item(602002);
  constexpr long kEach = 10;
  const uint32_t worse = item.ask + 20, better = item.ask + 10;
  ASSERT_EQ(GetFieldText(client.Order("602002", Money(worse), std::to_string(kEach), "0S"), 150),
            "1");
  ASSERT_EQ(GetFieldText(client.Order("602002", Money(better), std::to_string(kEach), "0S"), 150),
            "1");
  // The market on, second by second, until it trades above the worse.
  int64_t waited = 0;
  for (; waited < 5 * kHour && Item(602002).price <= worse; ++waited) Wait(1);
  ASSERT_GT(Item(602002).price, worse) << "after " << waited << " seconds";
  // Ten minutes later the trade simulator first looks.
  Wait(600);
  std::vector<sim::WalkDeal> tape;
  Item(602002, &tape);
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  const TagMap orders = client.Ask(MT_QRY_ORDERS, {});
  const std::string betterNo = GetFieldTextAt(orders, 37, 1);
  ASSERT_FALSE(betterNo.empty());
  bool worseDealt = false;
  long betterDealt = 0;
  for (size_t i = 0; !GetFieldTextAt(deals, 37, i).empty(); ++i) {
    SCOPED_TRACE(i);
    const bool ofBetter = GetFieldTextAt(deals, 37, i) == betterNo;
    // Nothing of the worse before all of the better.
    if (ofBetter) EXPECT_FALSE(worseDealt);
    worseDealt |= !ofBetter;
    betterDealt += ofBetter ? std::atol(GetFieldTextAt(deals, 32, i).c_str()) : 0;
    // At a minute the tape has a deal of its price in.
    const std::string time = GetFieldTextAt(deals, 60, i);  // "YYYY-MM-DD HH:MM:SS"
    ASSERT_EQ(time.size(), 19u);
    const int minute =
        std::atoi(time.substr(11, 2).c_str()) * 60 + std::atoi(time.substr(14, 2).c_str());
    const uint32_t price =
        uint32_t(std::lround(std::atof(GetFieldTextAt(deals, 31, i).c_str()) * 1000));
    EXPECT_TRUE(std::any_of(tape.begin(), tape.end(),
                            [&](const sim::WalkDeal& d) {
                              return d.price == price && d.minute == sim::MinuteIndexOf(minute);
                            }))
        << time << " at " << price;
    // Not when the trade simulator looked.
    EXPECT_LE(time.substr(11), sim::TimeText(clock_.Second() - 600));
  }
  EXPECT_TRUE(worseDealt);
  EXPECT_EQ(betterDealt, kEach);
}

// A best-price order takes its price from the book as it comes: 对手方最优
// the other side's best, dealing there and resting there what it does not
// fill, with only that price's money held; 本方最优 its own side's best,
// resting there.
TEST_F(OrderDeskTest, ABestPriceOrderTakesItsPriceFromTheBook) {
  CTradeSimServer trade(TradeOptions(desk_));
  TradeClient client(trade);
  const sim::WalkItem item = Item(602002);
  // The text beside a best-price order is the day's limit, as the order
  // entry fills it in.
  constexpr uint32_t kRest = 5;
  const TagMap counter =
      client.Order("602002", "9.64", std::to_string(item.askVolume + kRest), "YB");
  ASSERT_EQ(GetFieldText(counter, 150), "3") << platform::GbkToUtf8(GetFieldText(counter, 9002));
  const TagMap deals = client.Ask(MT_QRY_DEALS, {});
  EXPECT_EQ(GetFieldTextAt(deals, 31, 0), Money(item.ask));
  EXPECT_EQ(GetFieldTextAt(deals, 32, 0), std::to_string(item.askVolume));
  EXPECT_EQ(Item(602002).bid, item.ask);
  EXPECT_EQ(Item(602002).bidVolume, kRest);
  EXPECT_EQ(GetFieldText(client.Ask(MT_QRY_FUNDS, {}), 9313), Money(item.ask * kRest));
  // Pieces of the seeded holding, at the best ask as the book now stands.
  constexpr uint32_t kSold = 10;
  const sim::WalkItem now = Item(602002);
  const TagMap own = client.Order("602002", "7.88", std::to_string(kSold), "XS");
  ASSERT_EQ(GetFieldText(own, 150), "1") << platform::GbkToUtf8(GetFieldText(own, 9002));
  EXPECT_EQ(Item(602002).ask, now.ask);
  EXPECT_EQ(Item(602002).askVolume, now.askVolume + kSold);
  EXPECT_EQ(desk_->Resting(), 2u);
}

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
  sim::ExchangePlaced placed;
  std::string reason;
  ASSERT_TRUE(desk_->Place(
      {"u1", 602001, true, sim::OrderKind::kLimit, levels[3].price, levels[4].volume + 100},
      &placed, &reason))
      << reason;
  const std::vector<sim::ExchangeFill>& fills = placed.fills;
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
  // A minute without deals before stood at the price before it.
  const uint32_t highBefore = barsBefore.back().volume ? barsBefore.back().high : 0;
  EXPECT_EQ(bars.back().high, std::max(highBefore, last));
  EXPECT_EQ(bars.back().volume, barsBefore.back().volume + filled);
}

// The desk takes only the requests it knows, each whole and within range;
// anything else is answered "NO" and changes nothing.
TEST_F(OrderDeskTest, TheDeskRefusesMalformedRequests) {
  const std::string longRef(65, 'r');
  const uint64_t volume = Item(602001).volume;
  for (const std::string& bad : std::vector<std::string>{
           "PLACE r1 602001 B L 12000 4294967296", "PLACE r1 602001 B L -1 100",
           "PLACE r1 60200x B L 12000 100", "PLACE r1 602001 Q L 12000 100",
           "PLACE r1 602001 B X 12000 100", "PLACE r1 602001 B L 12000",
           "PLACE " + longRef + " 602001 B L 12000 100", "PLACE r1 999999 B L 12000 100",
           "PLACE r1 602001 B L 12000 0", "PLACE r1 602001 B L 30000 100",
           "PLACE r1 602001 B L 12005 100", "PLACE r1 1 B L 12000 100", "WITHDRAW", "FILLS",
           "PRICE abc", "", "HELLO"}) {
    const std::string answer = sim::AnswerDeskRequest(*desk_, bad);
    EXPECT_EQ(answer.rfind("NO ", 0), 0u) << bad << " -> " << answer;
  }
  EXPECT_EQ(desk_->Resting(), 0u);
  EXPECT_EQ(Item(602001).volume, volume);
  // A request taken twice rests once.
  const std::string rest = "PLACE r2 602001 B L 11200 100";
  EXPECT_EQ(sim::AnswerDeskRequest(*desk_, rest), "OK 0 11200 100\n");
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
  const TagMap reply = client.Order("602001", "12.34", "100");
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
        // Towards the limit: a buy at the limit-up, a sell at the limit-down,
        // withdrawn again so the market goes on as its own.
        sim::ExchangePlaced placed;
        std::string reason;
        const std::string ref = "r" + std::to_string(second);
        ASSERT_TRUE(desk.Place(
            {ref, 602001, atUp, sim::OrderKind::kLimit, atUp ? limitUp : limitDown, 1000000},
            &placed, &reason))
            << reason;
        uint32_t left = 0;
        ASSERT_TRUE(desk.Withdraw(ref, &left));
        const std::vector<sim::ExchangeFill>& fills = placed.fills;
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
      // A piece bought at the best ask.
      sim::ExchangePlaced placed;
      std::string reason;
      const bool taken = desk.Place(
          {"i" + std::to_string(key.code), key.code, true, sim::OrderKind::kCounterBest, 0, 1},
          &placed, &reason);
      EXPECT_EQ(taken, !index) << reason;
      EXPECT_EQ(placed.fills.size(), index ? 0u : 1u);
      (index ? indexes : goods) += 1;
    }
  EXPECT_GT(indexes, 2u);
  EXPECT_GT(goods, 100u);
}

}  // namespace

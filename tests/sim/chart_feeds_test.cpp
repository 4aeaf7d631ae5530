// The quote simulator's chart data, read back with the program's own
// readers: the deal list and the time-share reply of an item agree with the
// moving market (the deals sum to the day's volume), pushes follow the
// shown items after each step, big orders lie above the requested threshold
// in the requested market, and an unknown code gets no reply.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim/market/deal_model.h"
#include "sim/market/demo_market.h"
#include "sim/quote-server/chart_feeds.h"
#include "sim/quote-server/chart_replies.h"
#include "zeb/tables/packets/chart_packets.h"
#include "zeb/tables/packets/info_packets.h"
#include "zeb/tables/packets/timeshare_packets.h"

namespace {

constexpr uint16_t kMarket = 4114;
constexpr int32_t kCode = 602001;

class ChartFeedsTest : public ::testing::Test {
 protected:
  // A quarter of an hour into the morning: the steps below (seconds of the
  // market) stay inside the session.
  ChartFeedsTest() { walk.Load(BuildDemoMarketTable(), kMorningStart); }
  static constexpr int64_t kMorningStart = 9 * 3600 + 45 * 60;
  // The one reply to a request (empty when there is none).
  std::string Ask(uint16_t type, uint32_t word, uint16_t market = kMarket, uint16_t tag = 1) {
    const std::vector<std::string> replies =
        feeds.Answer(1, BuildItemRequest(type, market, tag, market, word));
    EXPECT_LE(replies.size(), 1u);
    return replies.empty() ? std::string() : replies[0];
  }

  // A user's lot of this many pieces of a stamp, offered a cent above the
  // best bid (at the best ask where the spread is a cent) and taken there
  // by a user's buy of that level: one deal of the lot (and of what stood
  // before it), a big deal in the market's list.
  void TakeLot(uint32_t pieces) {
    const sim::WalkItem item = walk.Find({602002}).at(0);
    const uint32_t inside = item.bid + sim::kPriceCent;
    const uint32_t price = item.bid && (!item.ask || inside < item.ask) ? inside
                           : item.ask                                   ? item.ask
                                                                        : item.price;
    sim::OutsidePlaced placed;
    std::string reason;
    ASSERT_TRUE(walk.PlaceOutside({++lots, 602002, false, sim::OrderKind::kLimit, price, pieces},
                                  &placed, &reason))
        << reason;
    std::vector<sim::BookEntry> asks;
    ASSERT_TRUE(walk.BookOf(602002, nullptr, &asks));
    uint32_t level = 0;
    for (const sim::BookEntry& e : asks) level += e.price == price ? e.volume : 0;
    ASSERT_TRUE(walk.PlaceOutside({++lots, 602002, true, sim::OrderKind::kLimit, price, level},
                                  &placed, &reason))
        << reason;
    ASSERT_EQ(placed.fills.size(), 1u);
    ASSERT_GE(placed.fills[0].volume, pieces);
  }

  sim::MarketWalk walk{7};
  sim::ChartFeeds feeds{walk};
  sim::BookOwner lots = 0;  // the user's orders so far
};

TEST_F(ChartFeedsTest, DealsAndTicksAgreeWithTheMarket) {
  sim::WalkItem item;
  ASSERT_TRUE(walk.Day(kCode, &item, nullptr));
  const std::string deals = Ask(PKT_PRICE_DISTRIB, kCode);
  SDealListPacket list;
  ASSERT_TRUE(ReadDealList(deals.data(), deals.size(), &list));
  ASSERT_FALSE(list.deals.empty());
  uint64_t volume = 0;
  for (const SDealRecord& d : list.deals) {
    volume += d.volume;
    EXPECT_TRUE(d.price == d.bid || d.price == d.ask);
    EXPECT_GE(d.price, item.low);
    EXPECT_LE(d.price, item.high);
  }
  EXPECT_EQ(volume, item.volume);

  const std::string trace = Ask(PKT_MINUTE_TRACE, kCode);
  SMinuteTracePacket minutes;
  ASSERT_TRUE(ReadMinuteTrace(trace.data(), trace.size(), &minutes));
  EXPECT_EQ(minutes.quote.code, (SCodeInfo{kMarket, kCode}));
  EXPECT_EQ(minutes.quote.last, item.price);
  EXPECT_EQ(minutes.quote.volume, item.volume);
  EXPECT_EQ(minutes.quote.LevelPrice(kBestBidEntry), item.bid);
  EXPECT_EQ(minutes.quote.LevelPrice(kBestAskEntry), item.ask);
  EXPECT_EQ(minutes.ticks.size(), list.deals.size());
  // The same reply's minute points are made of those deals: up to the
  // market's minute, ending at the last price, adding up to the day's volume.
  SMinuteData points;
  ASSERT_TRUE(ReadMinuteData(trace.data(), trace.size(), &points));
  ASSERT_EQ(points.points.size(), size_t{walk.ClockMinute()} + 1);
  EXPECT_EQ(points.points.back().price, item.price);
  EXPECT_EQ(points.points.back().average, minutes.quote.average);
  EXPECT_EQ(points.time, minutes.quote.time);
  uint64_t pointVolume = 0;
  for (const SMinutePoint& p : points.points) {
    pointVolume += p.volume;
    EXPECT_GE(p.price, item.low);
    EXPECT_LE(p.price, item.high);
    EXPECT_GE(p.average, item.low);
    EXPECT_LE(p.average, item.high);
  }
  EXPECT_EQ(pointVolume, item.volume);

  EXPECT_TRUE(Ask(PKT_PRICE_DISTRIB, 999999).empty());

  // An information text: the item and date asked for, NUL-terminated from 12.
  std::string info = BuildItemRequest(PKT_INFO_LIST, kMarket, 32, kMarket, kCode);
  info.resize(30, '\0');
  info[6] = 3;
  const uint32_t date = 20261209;
  for (int b = 0; b < 4; ++b) info[20 + b] = static_cast<char>((date >> (8 * b)) & 0xFF);
  const std::vector<std::string> texts = feeds.Answer(1, info);
  ASSERT_EQ(texts.size(), 1u);
  const std::string& text = texts[0];
  ASSERT_GT(text.size(), 13u);
  EXPECT_EQ(text[2], 32);
  EXPECT_EQ(text.back(), '\0');
  const std::string body = text.substr(12, text.size() - 13);
  EXPECT_EQ(body.find('\0'), std::string::npos);
  EXPECT_EQ(body.rfind(item.name, 0), 0u);
  EXPECT_NE(body.find("20261209\r\n"), std::string::npos);
}

// Trading minutes past the morning go out as afternoon times, the way the
// program maps times to chart points (the lunch break is no trading time).
TEST(ChartReplies, TradingMinutesSkipTheLunchBreak) {
  sim::WalkItem item;
  item.market = kMarket;
  item.code = kCode;
  item.price = item.preClose = 10000;
  const struct {
    uint16_t minute, ofDay, elapsed;
  } cases[] = {{0, 570, 0}, {120, 690, 120}, {121, 780, 210}, {239, 898, 328}};
  for (const auto& c : cases) {
    const std::string deals = sim::BuildDealList(1, {sim::WalkDeal{c.minute, 10000, 1, 0, 0}});
    SDealListPacket list;
    ASSERT_TRUE(ReadDealList(deals.data(), deals.size(), &list));
    EXPECT_EQ(list.deals[0].time, c.elapsed) << c.minute;
    const std::string record = sim::EncodeTickRecord(item, c.minute);
    STickRecord r;
    ASSERT_GT(ReadTickRecord(reinterpret_cast<const uint8_t*>(record.data()), record.size(), &r),
              0u);
    EXPECT_EQ(r.time, c.ofDay) << c.minute;
  }
}

TEST_F(ChartFeedsTest, PushesFollowTheShownItemsAndBigOrdersTheirThreshold) {
  EXPECT_TRUE(feeds.Pushes().empty());  // nothing shown yet
  Ask(PKT_MINUTE_TRACE, kCode);
  // More big deals than a list holds, some below the threshold: a user's
  // lots taken at the ask now and then beside the market's own.
  constexpr uint32_t kThreshold = 500;
  for (uint32_t i = 0; i < 3 * sim::kRecentBigOrders; ++i) {
    for (int step = 0; step < 20; ++step) walk.Step();
    TakeLot(420 + i);
  }
  const std::string big = Ask(PKT_BIG_ORDER, kThreshold);
  uint64_t seen = walk.LastSerial();
  SBigOrderPacket orders;
  ASSERT_TRUE(ReadBigOrders(big.data(), big.size(), &orders));
  // The recent ones only, the latest first.
  ASSERT_GT(walk.BigDeals(kMarket, kThreshold, 0).size(), sim::kRecentBigOrders);
  ASSERT_LT(walk.BigDeals(kMarket, kThreshold, 0).size(), walk.BigDeals(kMarket, 0, 0).size());
  ASSERT_EQ(orders.orders.size(), sim::kRecentBigOrders);
  EXPECT_EQ(orders.orders.front().time,
            sim::MinuteElapsed(walk.BigDeals(kMarket, kThreshold, 0).back().deal.minute));
  for (size_t i = 0; i < orders.orders.size(); ++i) {
    const SBigOrder& o = orders.orders[i];
    EXPECT_GE(o.volume, kThreshold);
    EXPECT_EQ(o.code.market, kMarket);
    if (i > 0) {
      EXPECT_LE(o.time, orders.orders[i - 1].time);
    }
  }
  int pushedBig = 0;
  bool pushedRecord = false;
  for (int step = 0; step < 1000 && !(pushedRecord && pushedBig >= 2); ++step) {
    walk.Step();
    if (step % 100 == 50) TakeLot(kThreshold + 10);
    const std::vector<sim::WalkBigDeal> fresh = walk.BigDeals(kMarket, kThreshold, seen);
    const std::vector<sim::WalkBigDeal> all = walk.BigDeals(kMarket, kThreshold, 0);
    seen = walk.LastSerial();
    bool bigThisStep = false;
    sim::WalkItem item;
    walk.Day(kCode, &item, nullptr);
    for (const auto& [connection, body] : feeds.Pushes()) {
      EXPECT_EQ(connection, 1);
      SPushTickPacket push;
      if (ReadPushTicks(body.data(), body.size(), &push) && !push.records.empty()) {
        ASSERT_EQ(push.records.size(), 1u);
        EXPECT_EQ(push.records[0].volume, item.volume);
        EXPECT_EQ(push.records[0].levelCount, kBoardLevels);
        pushedRecord = true;
      }
      SBigOrderPacket added;
      if (ReadBigOrders(body.data(), body.size(), &added)) {
        EXPECT_EQ(PacketGroup(added.head.type), PKT_BIG_ORDER_ADD);
        // Pushed when a big order is new: the recent list again, as the
        // list request gives it (the latest first, the new one on top),
        // since the program shows the rows of the last packet.
        ASSERT_FALSE(fresh.empty());
        ASSERT_EQ(added.orders.size(), sim::kRecentBigOrders);
        for (size_t i = 0; i < added.orders.size(); ++i) {
          const sim::WalkBigDeal& deal = all[all.size() - 1 - i];
          EXPECT_EQ(added.orders[i].code.code, deal.code) << i;
          EXPECT_EQ(added.orders[i].volume, deal.deal.volume) << i;
          EXPECT_EQ(added.orders[i].time, sim::MinuteElapsed(deal.deal.minute)) << i;
        }
        bigThisStep = true;
        ++pushedBig;
      }
    }
    EXPECT_EQ(bigThisStep, !fresh.empty()) << step;  // no big order new: no push
  }
  EXPECT_TRUE(pushedRecord);
  EXPECT_GE(pushedBig, 2);
  feeds.Forget(1);
  walk.Step();
  EXPECT_TRUE(feeds.Pushes().empty());
}

// A shown index is pushed whenever it moved: with its members' deals, also
// before their money makes a unit of it (its volume unchanged).
TEST_F(ChartFeedsTest, AnIndexIsPushedWhenItMoves) {
  constexpr int32_t kIndex = 100001;
  ASSERT_EQ(feeds.Answer(1, BuildListTraceRequest(1, {{4113, kIndex}})).size(), 1u);
  sim::WalkItem item;
  ASSERT_TRUE(walk.Day(kIndex, &item, nullptr));
  uint64_t volume = item.volume;
  uint32_t price = item.price;
  int movedAlone = 0;
  for (int step = 0; step < 600; ++step) {
    walk.Step();
    ASSERT_TRUE(walk.Day(kIndex, &item, nullptr));
    const STickRecord* pushed = nullptr;
    SPushTickPacket push;
    for (const auto& [connection, body] : feeds.Pushes())
      if (ReadPushTicks(body.data(), body.size(), &push) && !push.records.empty())
        pushed = &push.records.front();
    ASSERT_EQ(pushed != nullptr, item.volume != volume || item.price != price) << step;
    if (pushed) {
      EXPECT_EQ(pushed->last, item.price);
      EXPECT_EQ(pushed->volume, item.volume);
      EXPECT_EQ(pushed->curVolume, item.volume - volume);
    }
    movedAlone += item.volume == volume && item.price != price;
    volume = item.volume;
    price = item.price;
  }
  EXPECT_GT(movedAlone, 0);
}

// Every reply carries the tag of the request it answers.
TEST_F(ChartFeedsTest, RepliesCarryTheirRequestsTag) {
  walk.Step();
  TakeLot(sim::kBigDealPieces);  // a big order
  for (const uint16_t type : {PKT_PRICE_DISTRIB, PKT_MINUTE_TRACE, PKT_BIG_ORDER, PKT_TRACE_LIST}) {
    const uint32_t word = type == PKT_BIG_ORDER ? 400 : kCode;
    for (const uint16_t tag : {1, 7, 100}) {
      const std::string reply = Ask(type, word, kMarket, tag);
      ASSERT_GE(reply.size(), 4u) << type;
      SPacketHead head;
      ASSERT_TRUE(ReadPacketHead(reply.data(), reply.size(), &head));
      EXPECT_EQ(head.type, type);
      EXPECT_EQ(head.tag, tag) << type;
    }
  }
}

// The traced items are answered with their day so far (type 0x0900, the
// minute data's layout, one reply per item listed) and pushed from then on
// whenever they deal.
TEST_F(ChartFeedsTest, TraceListIsAnsweredWithEachItemsDay) {
  std::string request =
      BuildListTraceRequest(5, {{kMarket, kCode}, {4113, 399001}, {kMarket, 999999}});
  const std::vector<std::string> replies = feeds.Answer(1, request);
  ASSERT_EQ(replies.size(), 2u);
  const int32_t codes[] = {kCode, 399001};
  for (size_t i = 0; i < 2; ++i) {
    SMinuteData day;
    ASSERT_TRUE(ReadMinuteData(replies[i].data(), replies[i].size(), &day));
    EXPECT_EQ(day.head.type, PKT_TRACE_LIST);
    EXPECT_EQ(day.head.tag, 5);
    EXPECT_EQ(+day.code.code, codes[i]);  // a packed field: read as a value
    sim::WalkItem item;
    ASSERT_TRUE(walk.Day(codes[i], &item, nullptr));
    ASSERT_FALSE(day.points.empty());
    EXPECT_EQ(day.points.back().price, item.price);
    EXPECT_EQ(day.points.size(), size_t{walk.ClockMinute()} + 1);  // the morning's minutes
  }
  // Each is pushed whenever it has dealt, with what it dealt since.
  std::map<int32_t, uint32_t> sent = {{kCode, 0}, {399001, 0}};
  for (const int32_t code : codes) {
    sim::WalkItem item;
    walk.Day(code, &item, nullptr);
    sent[code] = uint32_t(item.volume);
  }
  std::set<int32_t> pushed;
  for (int step = 0; step < 3000 && pushed.size() < 2; ++step) {
    walk.Step();
    for (const auto& [connection, body] : feeds.Pushes()) {
      SPushTickPacket push;
      ASSERT_TRUE(ReadPushTicks(body.data(), body.size(), &push));
      for (const STickRecord& r : push.records) {
        const int32_t code = r.code.code;  // a packed field: read as a value
        ASSERT_EQ(sent.count(code), 1u);
        EXPECT_EQ(r.curVolume, r.volume - sent[code]);
        sent[code] = r.volume;
        pushed.insert(code);
      }
    }
  }
  EXPECT_EQ(pushed.size(), 2u);
}

// Golden bytes: a big-order push in its own layout (the count at 19, the
// records from 25), holding the deals it is given the latest first.
TEST(ChartReplies, BigOrderPushGoesOutTheLatestFirst) {
  const std::vector<sim::WalkBigDeal> deals = {
      {kMarket, 602001, sim::WalkDeal{5, 12340, 800, 12330, 12340}, 1},
      {kMarket, 602002, sim::WalkDeal{121, 10000, 1500, 9990, 10000}, 2}};
  const std::string golden(
      "\x00\x1D\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"   // type, 17 unread
      "\x00\x00\x00\x02\x00\x00\x00\x00\x00"                               // two records
      "\xD2\x00\x12\x10\x92\x2F\x09\x00\x10\x27\x00\x00\xDC\x05\x00\x00"   // 13:00, 602002
      "\x05\x00\x12\x10\x91\x2F\x09\x00\x34\x30\x00\x00\x20\x03\x00\x00",  // 09:35, 602001
      57);
  EXPECT_EQ(sim::BuildBigOrders(sim::kBigOrderAddType, 0, deals), golden);
}

// Golden bytes: each amount in the unit of its field. A deal record
// (shared by the deal list and the time-share reply, whose K-line reader
// sums it into a bar) carries the deal's amount in the bar's hundredths at
// 26; a quote record its day's amount in thousandths at 34.
TEST(ChartReplies, AmountsGoOutInTheirFieldsUnits) {
  const std::string deals = sim::BuildDealList(7, {sim::WalkDeal{5, 12340, 3, 12330, 12340}});
  const std::string golden(
      "\x00\x01\x07\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00"  // head, one deal
      "\x05\x00\x34\x30\x00\x00\x03\x00\x00\x00"                          // 09:35, 12.34, 3 pieces
      "\x00\x00\x00\x00\x00\x00\x00\x00\x2A\x30\x00\x00\x34\x30\x00\x00"  // bid 12.33, ask 12.34
      "\x76\x0E\x00\x00",                                                 // 37.02 in hundredths
      46);
  EXPECT_EQ(deals, golden);
  sim::WalkItem item;
  item.market = kMarket;
  item.code = kCode;
  item.amount = 123456789;  // 123456.789 in thousandths
  const std::string record = sim::EncodeTickRecord(item, 0);
  EXPECT_EQ(record.substr(34, 4), std::string("\x15\xCD\x5B\x07", 4));
  // Too large for the field: its largest value, never a wrapped one.
  item.amount = uint64_t{1} << 33;
  EXPECT_EQ(sim::EncodeTickRecord(item, 0).substr(34, 4), std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(sim::BarAmountOf(4000000000u, 4000000000u), INT32_MAX);
  EXPECT_EQ(sim::AddBarAmounts(INT32_MAX, 5), INT32_MAX);
}

}  // namespace

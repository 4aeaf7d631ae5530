// One market day and clock for every simulator: the calendar of trading
// days, the machine's default day and clock, the TZ text under which the
// program's local time is the market's, the quote and trade simulators
// agreeing on the day and its time, and the trade simulator valuing and
// filling at the quote simulator's last price, in one process or as a
// program of its own. Every clock here is set by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "sim/market/market_calendar.h"
#include "sim/market/followed_prices.h"
#include "sim/market/market_clock.h"
#include "sim/quote-server/quote_server.h"
#include "trade/core/trade_codec.h"
#include "trade/core/trade_messages.h"
#include "sim/trade_sim_client.h"
#include "trade_sim.h"

namespace {

using sim_test::TradeClient;
using sim_test::TradeOptions;

constexpr int64_t kHour = 3600;

int64_t EpochOf(int32_t date, int64_t secondOfDay) {
  return sim::DaysOfDate(date) * sim::kSecondsPerDay + secondOfDay;
}

TEST(MarketCalendar, TradingDaysStepOverWeekendsAndTheYearsEnd) {
  const struct {
    int32_t from;
    int n;
    int32_t to;
  } cases[] = {
      {20270104, -1, 20261231},  // Monday back over New Year's Day to Thursday
      {20261231, 1, 20270104},  {20261212, 0, 20261211},  // a Saturday counts as its Friday
      {20261213, -1, 20261210}, {20240520, -5, 20240513}, {20240229, 1, 20240301},
  };
  for (const auto& c : cases) EXPECT_EQ(sim::ShiftTradingDays(c.from, c.n), c.to) << c.from;
  for (int32_t date : {19700101, 20240229, 20261210, 29991231})
    EXPECT_EQ(sim::DateOfText(sim::DateText(date)), date);
  EXPECT_EQ(sim::DateOfText("2023-02-29"), 0);
  EXPECT_EQ(sim::DateOfText("2023-2-28"), 0);
  EXPECT_EQ(sim::MinuteIndexOf(570), 0);
  EXPECT_EQ(sim::MinuteIndexOf(700), 120);
  EXPECT_EQ(sim::MinuteIndexOf(780), 121);
  EXPECT_EQ(sim::MinuteIndexOf(960), 241);
}

// By the machine's clock: its day (the Friday at a weekend) and, inside a
// session, its time of day; outside, 10 o'clock with its minutes.
TEST(MarketClock, TheMachinesDayAndTimeOutsideTheSessionsTheMorning) {
  const struct {
    int32_t localDate;
    int64_t localSecond;
    int64_t offset;  // the machine's, east of UTC
    int32_t market;
    int64_t marketSecond;
  } cases[] = {
      {20261210, 10 * kHour + 1234, 8 * kHour, 20261210, 10 * kHour + 1234},
      {20261210, 14 * kHour + 59 * 60, -5 * kHour, 20261210, 14 * kHour + 59 * 60},
      {20261210, 5 * kHour + 13 * 60 + 7, 0, 20261210, 10 * kHour + 13 * 60 + 7},
      {20261210, 12 * kHour + 5 * 60, 3 * kHour, 20261210, 10 * kHour + 5 * 60},   // lunch
      {20261212, 5 * kHour + 33 * 60, 8 * kHour, 20261211, 10 * kHour + 33 * 60},  // Saturday
      {20261213, 23 * kHour + 59 * 60, -10 * kHour, 20261211, 10 * kHour + 59 * 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.localDate * 1000000LL + c.localSecond);
    const int64_t now = EpochOf(c.localDate, c.localSecond) - c.offset;
    const int32_t date = sim::DefaultMarketDate(c.localDate);
    EXPECT_EQ(date, c.market);
    const sim::MarketClock clock = sim::MarketClock::InZone(
        date, sim::DefaultMarketZone(date, now, c.offset), [&] { return now; });
    EXPECT_EQ(clock.Second(), c.marketSecond);
  }
}

// The program started under the TZ text reads the market's time on its
// local clock, and its day too when that lies within a day of UTC.
TEST(MarketClock, TheProgramsZoneShowsTheMarketsTime) {
  // The process's zone as it was, whatever the cases leave.
  struct KeptZone {
    const char* before = std::getenv("TZ");
    std::string kept = before ? before : "";
    ~KeptZone() {
      if (before) setenv("TZ", kept.c_str(), 1);
      else unsetenv("TZ");
      tzset();
    }
  } keptZone;
  const int64_t saturday = EpochOf(20261212, 5 * kHour + 33 * 60 + 7);  // UTC
  const struct {
    int64_t now;
    int32_t date;
    int64_t second;
    bool sameDay;
  } cases[] = {{saturday, 20261211, 10 * kHour + 33 * 60 + 7, true},
               {saturday, 20261211, 14 * kHour, true},
               {EpochOf(20261213, 22 * kHour), 20261214, 9 * kHour + 45 * 60, true},
               {saturday, 20261214, 13 * kHour + 2 * 60, false},  // two days ahead
               {saturday, 20270104, 10 * kHour, false},           // weeks ahead: the time only
               {saturday, 20201230, 14 * kHour + 59 * 60 + 59, false}};
  for (const auto& c : cases) {
    const int64_t now = c.now;
    const sim::MarketClock clock(c.date, c.second, [&] { return now; });
    const std::string tz = sim::PosixZone(clock.Zone());
    ASSERT_EQ(setenv("TZ", tz.c_str(), 1), 0);
    tzset();
    const std::time_t t = now;
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, c.second) << tz;
    const int32_t day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    EXPECT_EQ(day == c.date, c.sameDay) << tz << " " << day;
  }
}

TEST(MarketClock, OptionsTakeADayAndRefuseOthers) {
  sim::ClockOptions options;
  bool taken = false;
  std::string error;
  EXPECT_TRUE(options.Take("--date", "20270104", &taken, &error));
  EXPECT_TRUE(taken);
  // The clock is the machine's, which a run moves to the market's: no zone.
  for (const char* other : {"--zone", "--port"}) {
    EXPECT_TRUE(options.Take(other, "1", &taken, &error));
    EXPECT_FALSE(taken) << other;
  }
  const int64_t now = EpochOf(20261212, 6 * kHour);
  const sim::MarketClock clock = options.Clock([&] { return now; });
  EXPECT_EQ(clock.Date(), 20270104);
  for (const char* bad : {"20270102", "20270132", "2027-01-04", "", "x", "+20270104", " 20270104",
                          "020270104", "99999999999999999999", "4294967296", "-20270104"}) {
    error.clear();
    EXPECT_FALSE(options.Take("--date", bad, &taken, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(options.Take("--date", nullptr, &taken, &error));
  EXPECT_EQ(options.date, 20270104);
}

std::string Money(uint32_t thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", thousandths / 1000.0);
  return text;
}

// Both simulators on one clock: the quote simulator's market day is the
// trade simulator's, the last login the trading day before, orders stamped
// with the market's date and time and taken inside the sessions only.
TEST(MarketClock, TheSimulatorsAgreeOnTheDayAndTime) {
  int64_t now = 1000000;
  const sim::MarketClock clock(20270104, 10 * kHour + 15 * 60, [&] { return now; });
  sim::QuoteServerOptions quoteOptions;
  quoteOptions.clock = clock;
  quoteOptions.walkIntervalMs = 0;
  sim::QuoteServer quote(quoteOptions);
  CTradeSimServer trade(TradeOptions(clock));
  TradeClient client(trade);
  EXPECT_EQ(quote.TradeDate(), 20270104u);
  EXPECT_EQ(GetFieldText(client.LoginReply(), 9105), "2026-12-31 09:00:00");
  EXPECT_EQ(GetFieldText(client.Order("602001", "11.20", "100"), 9001), "0");
  TagMap orders = client.Ask(MT_QRY_ORDERS, {});
  EXPECT_EQ(GetFieldText(orders, 9205), "2027-01-04 10:15:00");
  now += 75 * 60;  // 11:30: the lunch break
  const TagMap refused = client.Order("602001", "11.20", "100");
  EXPECT_EQ(GetFieldText(refused, 9001), "7");
  now += 90 * 60;  // 13:00
  EXPECT_EQ(GetFieldText(client.Order("602001", "11.20", "100"), 9001), "0");
  orders = client.Ask(MT_QRY_ORDERS, {});
  EXPECT_EQ(GetFieldTextAt(orders, 9205, 1), "2027-01-04 13:00:00");
}

// The holding's price is the quote simulator's last price: handed over in
// one process, walked by a followed copy of the market as a program of its
// own; a crossing order fills at it.
TEST(MarketClock, HoldingsAreValuedAtTheQuoteSimulatorsLastPrice) {
  int64_t now = 5000000;
  const sim::MarketClock clock(20261210, 9 * kHour + 50 * 60, [&] { return now; });
  sim::QuoteServerOptions quoteOptions;
  quoteOptions.clock = clock;
  quoteOptions.walkIntervalMs = 0;  // moved on by the test, as its walk thread does
  sim::QuoteServer quote(quoteOptions);
  STradeSimOptions shared = TradeOptions(clock);
  shared.marketPrice = [&](const std::string& code) {
    const std::vector<sim::WalkItem> found = quote.Market().Find({std::atoi(code.c_str())});
    return found.empty() ? 0u : found[0].price;
  };
  CTradeSimServer inProcess(shared);
  STradeSimOptions followed = TradeOptions(clock);
  followed.marketPrice = [prices = sim::FollowedPrices(1, clock)](const std::string& code) {
    return prices(std::atoi(code.c_str()));
  };
  CTradeSimServer ownProgram(followed);
  TradeClient a(inProcess), b(ownProgram);
  for (int minutes : {0, 7, 31, 200}) {
    now += minutes * 60;
    quote.Market().AdvanceTo(clock.Second() + 1);
    const uint32_t last = quote.Market().Find({602002})[0].price;
    ASSERT_NE(last, 8760u);  // moved from the previous close
    EXPECT_EQ(a.HeldPrice("602002"), Money(last)) << minutes;
    EXPECT_EQ(b.HeldPrice("602002"), Money(last)) << minutes;
  }
  const uint32_t last = quote.Market().Find({602003})[0].price;
  ASSERT_EQ(GetFieldText(b.Order("602003", "23.65", "100"), 150), "2");
  const TagMap deals = b.Ask(MT_QRY_DEALS, {});
  EXPECT_EQ(GetFieldText(deals, 31), Money(last));
  EXPECT_EQ(b.HeldPrice("602003"), Money(last));
}

}  // namespace

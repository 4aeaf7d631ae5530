// The exchange calendar of the simulators: weekends and the shipped table
// of holidays are closed, so no bar, news item or login lies on them and a
// closed day named as the market day is refused with the next trading day;
// a holiday table with a bad line is refused, by the parser and by a
// simulator program given it; a day outside the years the table holds is
// refused too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sim/market/demo_market.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_clock.h"
#include "sim/quote-server/info_items.h"
#include "sim/quote-server/kline_replies.h"
#include "sim/program_output.h"
#include "support/temp_folder.h"

namespace {

using sim_test::RunCommand;

TEST(ExchangeCalendar, HolidaysAndWeekendsAreClosed) {
  const struct {
    int32_t date;
    bool trades;
    int32_t next;  // the next trading day after it
  } cases[] = {
      {20270101, false, 20270104},  // New Year's Day, a Friday
      {20260101, false, 20260105}, {20260102, false, 20260105},
      {20231002, false, 20231009}, {20240212, false, 20240219},  // in the Spring Festival week
      {20261003, false, 20261008},  // a Saturday in the National Day week
      {20261231, true, 20270104},  {20270104, true, 20270105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(sim::IsTradingDay(c.date), c.trades);
    EXPECT_EQ(sim::NextTradingDay(c.date), c.next);
  }
  EXPECT_EQ(sim::TradingDayOnOrBefore(20270103), 20261231);
  // A machine on a holiday runs the market of the trading day before.
  EXPECT_EQ(sim::DefaultMarketDate(20270101), 20261231);
  EXPECT_EQ(sim::DefaultMarketDate(20261007), 20260930);
  // Every year the demo's history covers closes on its first weekday.
  for (int32_t year = 2022; year <= 2028; ++year) {
    int32_t first = year * 10000 + 101;
    while (sim::ClosedReason(first).empty() && first % 100 < 3) ++first;
    EXPECT_EQ(sim::ClosedReason(first), "New Year's Day") << first;
  }
}

TEST(ExchangeCalendar, AClosedMarketDayIsRefusedNamingTheNextTradingDay) {
  const struct {
    const char* date;
    const char* said;
  } cases[] = {
      {"20270101",
       "holiday (New Year's Day): the market is closed; the next trading day is "
       "20270104"},
      {"20261003", "Saturday or Sunday: the market is closed; the next trading day is 20261008"},
  };
  for (const auto& c : cases) {
    sim::ClockOptions options;
    bool taken = false;
    std::string error;
    EXPECT_FALSE(options.Take("--date", c.date, &taken, &error));
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
  }
}

// The market opens only on days whose closures the table knows, with its
// history's: a day past the table's last year (the Lunar New Year of the
// year after it too), or one whose three years of history would reach
// before its first year, is refused naming the day served nearest; the
// machine's own day is held to the same, by the clock program too.
TEST(ExchangeCalendar, ADayTheHolidayTableDoesNotHoldIsRefused) {
  const std::string past = "past the exchange's holiday table (" + sim::HolidayTablePath() +
                           "), which holds the years 2022-2028: the market's closed days after "
                           "them are not known; the last day served is 20281229";
  const std::string early = "the first day served is 20250213";
  const struct {
    const char* date;
    const std::string said;  // empty: taken
  } cases[] = {
      {"20290101", past},  {"20290102", past},  {"20290213", past},  // the Lunar New Year
      {"29991231", past},  {"20281229", ""},    {"20250213", ""},
      {"20250212", early}, {"20240102", early}, {"19700102", early},
  };
  const char* bin = std::getenv("ZEB_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    sim::ClockOptions options;
    bool taken = false;
    std::string error;
    EXPECT_EQ(options.Take("--date", c.date, &taken, &error), c.said.empty()) << error;
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    const auto run = RunCommand(std::string(bin) + "/market_clock --date " + c.date);
    EXPECT_EQ(run.status, c.said.empty() ? 0 : 2) << run.text;
    EXPECT_NE(run.text.find(c.said), std::string::npos) << run.text;
  }
  // The machine's day past a table that ends before it.
  const test_support::TempFolder folder("zeb_holidays");
  const std::string path = folder.Path() + "/holidays.txt";
  std::ofstream(path) << "20220103 New Year's Day\n20231002 National Day\n";
  const auto run = RunCommand("env ZEB_SIM_HOLIDAYS=" + path + " " + bin + "/market_clock");
  EXPECT_EQ(run.status, 2) << run.text;
  EXPECT_NE(run.text.find("the machine's market day"), std::string::npos) << run.text;
  EXPECT_NE(run.text.find("which holds the years 2022-2023"), std::string::npos) << run.text;
}

TEST(ExchangeCalendar, ABadHolidayTableIsRefused) {
  const struct {
    const char* text;
    const char* fault;
  } bad[] = {
      {"20270101 New Year\n2027011 x\n", "line 2: \"2027011\" is no date"},
      {"# c\n\n20270230 x\n", "line 3: \"20270230\" is no date"},
      {"20270102 a Saturday\n", "line 1: 20270102 is a Saturday or Sunday"},
      {"20270405 x\n20270101 y\n", "line 2: 20270101 is not after"},
      {"20270101\n20270101\n", "line 2: 20270101 is not after"},
      {"New Year 20270101\n", "line 1: \"New\" is no date"},
  };
  for (const auto& c : bad) {
    std::vector<sim::ClosedDay> days;
    std::string error;
    EXPECT_FALSE(sim::ParseHolidayTable(c.text, &days, &error)) << c.text;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_TRUE(days.empty());
  }
  std::vector<sim::ClosedDay> days;
  std::string error;
  ASSERT_TRUE(sim::ParseHolidayTable("# c\r\n20270101\tNew Year's Day\r\n  20270405 Qingming\n",
                                     &days, &error))
      << error;
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].reason, "New Year's Day");
  EXPECT_EQ(days[1].date, 20270405);

  // A simulator program given a bad table says which and stops.
  const char* bin = std::getenv("ZEB_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const test_support::TempFolder folder("zeb_holidays");
  const std::string path = folder.Path() + "/holidays.txt";
  std::ofstream(path) << "20270101 New Year's Day\n2027-04-05 Qingming\n";
  const auto run =
      RunCommand("env ZEB_SIM_HOLIDAYS=" + path + " " + bin + "/market_clock --date 20270104");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.text.find(path + ": line 2: \"2027-04-05\" is no date"), std::string::npos)
      << run.text;
}

// The history has no bar on a closed day: the first trading day after a
// holiday has the close before the holiday as its previous close.
TEST(ExchangeCalendar, NoBarNewsOrDayOnAClosedDay) {
  constexpr int32_t kDay = 20270104;
  const std::string table = BuildDemoMarketTable(kDay);
  sim::MarketWalk walk(1);
  ASSERT_TRUE(walk.Load(table));
  sim::KLineReplies replies(walk, kDay);
  for (int32_t code : {602001, 701001}) {
    const sim::WalkItem item = walk.Find({code}).at(0);
    const std::vector<sim::SimBar> days = replies.Bars(item, 61);
    ASSERT_GT(days.size(), 700u);
    for (const sim::SimBar& b : days) ASSERT_TRUE(sim::IsTradingDay(int32_t(b.date))) << b.date;
    EXPECT_EQ(days[days.size() - 2].date, 20261231u);
    EXPECT_EQ(days[days.size() - 2].close, item.preClose);
    // Four 60-minute bars on each day of the day bars, dated by its month
    // and day, today's so far last.
    const std::vector<sim::SimBar> hours = replies.Bars(item, 60);
    ASSERT_GE(hours.size(), 4 * (days.size() - 1));
    for (size_t i = 0; i < hours.size(); ++i)
      ASSERT_EQ(hours[i].date / 10000, days[std::min(i / 4, days.size() - 1)].date % 10000) << i;
    for (const sim::InfoItem& news : sim::InfoItemsOf(item.market, sim::DayClock(kDay)))
      EXPECT_TRUE(sim::IsTradingDay(news.date)) << news.date;
  }
}

}  // namespace

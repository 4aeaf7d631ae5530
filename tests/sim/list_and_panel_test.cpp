// The quote list and the chart view's panel fed from the quote simulator
// show one figure for each item: the list formats the quote record, the
// panel the pushed tick record with its five levels a side, and the 委比
// and 均价 of both agree for every item of the demo market at moments
// through the day.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sim/market/demo_market.h"
#include "sim/market/market_indexes.h"
#include "sim/market/market_walk.h"
#include "sim/quote-server/chart_replies.h"
#include "sim/quote-server/kline_replies.h"
#include "sim/quote-server/quote_replies.h"
#include "tables/tables_test_support.h"
#include "zeb/tables/packets/chart_packets.h"
#include "zeb/tables/packets/quote_packets.h"
#include "zeb/tables/panel/stat_table.h"
#include "zeb/tables/report/report_columns.h"
#include "zeb/store/amount_units.h"
#include "zeb/tables/report/report_format.h"
#include "zeb/tables/report/stat_info.h"

namespace {

class ListAndPanel : public tables_test::TablesTest {
 protected:
  ListAndPanel() {
    const std::string table = BuildDemoMarketTable(sim::kDemoTradeDate);
    EXPECT_EQ(store.ParseMarketTable(table.data(), int(table.size())), 0);
    walk.Load(table, int64_t{sim::kMorningOpen} * 60);
  }
  std::string ListCell(const sim::WalkItem& item, const SStockInfo& stock, int column) {
    const std::string record = sim::EncodeQuoteRecord(item);
    const SQuoteUnit quote = ReadQuoteUnit(reinterpret_cast<const uint8_t*>(record.data()));
    SReportFormatContext context;
    context.store = &store;
    context.style = CSysStyle::GetInstance();
    SReportCell cell;
    FormatReportCell(context, column, quote, stock, 0, &cell);
    return cell.text;
  }

  // The panel's board of the item as the walk's push of its tick record
  // leaves it.
  void ShowOnBoard(CStatTable& board, const sim::WalkItem& item, const SStockInfo* stock) {
    board.InitColumns();
    board.SetRect(0, 0, 250, 18 * 19);
    board.SetStock(stock);
    const std::string push = sim::BuildPushTicks({item}, walk.ClockMinute());
    board.UpdateData(push.data(), int(push.size()));
  }

  sim::MarketWalk walk{3};
};

TEST_F(ListAndPanel, OrderRatioAndAverageAgreeForEveryItem) {
  size_t ratios = 0;
  for (int64_t second : {9 * 3600 + 31 * 60, 10 * 3600 + 7 * 60 + 13, 14 * 3600 + 59 * 60}) {
    walk.AdvanceTo(second);
    for (const sim::WalkItem& item : walk.Snapshot()) {
      SCOPED_TRACE(std::to_string(item.code) + " at " + sim::TimeText(second));
      const SCodeInfo key{item.market, item.code};
      const SStockInfo* stock = store.FindStock(&key);
      ASSERT_NE(stock, nullptr);
      CStatTable board(&store);
      ShowOnBoard(board, item, stock);
      if (board.GetColumnCount() < 4) continue;  // an index's board has no book
      const std::string list = ListCell(item, *stock, kColOrderRatio);
      const std::string panel = board.GetCellText(14, 3);
      // The list leaves a zero ratio blank, the panel prints "-".
      EXPECT_EQ(list.empty() ? "-" : list, panel);
      ratios += !list.empty();
      EXPECT_EQ(ListCell(item, *stock, kColAverage), board.GetCellText(13, 1));
    }
  }
  EXPECT_GT(ratios, 600u);
}

// An index's average price (its amount over its volume) is a value it
// had: inside its day's low and high, the same in the list (which divides
// the record's amount by its volume), the panel and the record of the
// ticks and pushes, and in every K-line bar the interval statistics divide.
TEST_F(ListAndPanel, AnIndexsAverageIsAValueItHad) {
  sim::KLineReplies replies(walk, sim::kDemoTradeDate);
  size_t indexes = 0;
  for (int64_t second : {9 * 3600 + 31 * 60, 10 * 3600 + 55 * 60, 14 * 3600 + 59 * 60}) {
    walk.AdvanceTo(second);
    for (const sim::WalkItem& item : walk.Snapshot()) {
      // An index whose members' money has not yet made a unit of it has
      // no average (the list prints none).
      if (!walk.IndexOf(item.code, nullptr, nullptr) || item.volume == 0) continue;
      SCOPED_TRACE(std::to_string(item.code) + " at " + sim::TimeText(second));
      ++indexes;
      const SCodeInfo key{item.market, item.code};
      const SStockInfo* stock = store.FindStock(&key);
      ASSERT_NE(stock, nullptr);
      const std::string list = ListCell(item, *stock, kColAverage);
      const double average = std::stod(list) * 1000;
      EXPECT_GE(average, item.low - 5.0);  // printed to the cent
      EXPECT_LE(average, item.high + 5.0);
      const std::string record = sim::EncodeTickRecord(item, walk.ClockMinute());
      STickRecord tick;
      ASSERT_GT(
          ReadTickRecord(reinterpret_cast<const uint8_t*>(record.data()), record.size(), &tick),
          0u);
      EXPECT_GE(tick.average, item.low);
      EXPECT_LE(tick.average, item.high);
      char printed[32];
      std::snprintf(printed, sizeof printed, "%.2f", tick.average / 1000.0);
      EXPECT_EQ(list, printed);
      CStatTable board(&store);
      ShowOnBoard(board, item, stock);
      EXPECT_EQ(board.GetCellText(13, 1), list);
    }
  }
  EXPECT_GT(indexes, 60u);
  // The bars of the stamps' index and a themed one: each bar's amount over
  // its volume lies in its range (the days, the months, and the 5-minute
  // bars of the last days).
  for (int32_t code : {100001, 100100}) {
    const sim::WalkItem item = walk.Find({code}).at(0);
    for (int period : {61, 63, 5}) {
      const std::vector<sim::SimBar> bars =
          period == 5 ? replies.MinuteStretch(item, period, 0, 300) : replies.Bars(item, period);
      ASSERT_FALSE(bars.empty());
      for (size_t i = bars.size() > 300 ? bars.size() - 300 : 0; i < bars.size(); ++i) {
        const sim::SimBar& b = bars[i];
        if (b.volume == 0) continue;
        SCOPED_TRACE(std::to_string(code) + " period " + std::to_string(period) + " bar " +
                     std::to_string(b.date));
        ASSERT_GE(int64_t{b.amount} * 10, int64_t{b.low} * b.volume);
        ASSERT_LE(int64_t{b.amount} * 10, int64_t{b.high} * b.volume);
      }
    }
  }
}

// The 全部藏品 list's strip counts each good once: an index row carries
// its members' figures, so the indexes are left out.
TEST_F(ListAndPanel, TheStatisticsStripCountsEveryGoodOnce) {
  walk.AdvanceTo(11 * 3600);
  const std::vector<sim::WalkItem> items = walk.Snapshot();
  uint64_t volume = 0;
  double amount = 0;
  for (const sim::WalkItem& item : items) {
    if (walk.IndexOf(item.code, nullptr, nullptr)) continue;
    volume += item.volume;
    amount += CurrencyOfRecordAmount(sim::RecordAmount(item.amount));
  }
  const std::string reply = sim::BuildQuoteList(PKT_REPORT, 1, items, 0);
  SQuotePacket packet;
  ASSERT_TRUE(ReadQuotePacket(reply.data(), reply.size(), &packet));
  CStatInfo strip(&store);
  ASSERT_EQ(strip.Update(packet.head, &packet, 1), 1);
  char sums[2][48];
  std::snprintf(sums[0], sizeof sums[0], "%llu", (unsigned long long)volume);
  std::snprintf(sums[1], sizeof sums[1], "%.2f", amount);
  EXPECT_EQ(strip.GetFigures()[0].second, sums[0]);
  EXPECT_EQ(strip.GetFigures()[2].second, sums[1]);
}

}  // namespace

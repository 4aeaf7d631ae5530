#include "sim/market/demo_market.h"

#include <algorithm>
#include <cmath>

#include "sim/market/deal_model.h"
#include "sim/market/demo_history.h"
#include "sim/market/market_calendar.h"
#include "sim/market/market_indexes.h"

namespace sim {
namespace {

// A day trades about this share of an item's circulating pieces.
constexpr double kDailyTurnover = 0.03;

// Limits of +-10% around the previous close, to the cent. The
// reference volume and the circulating pieces follow from the item's
// trading (WithVolumes).
MarketTableItem Item(const char* gbkName, int32_t code, uint32_t preClose, uint32_t inventory,
                     int16_t valuePerShare) {
  MarketTableItem item;
  item.name = gbkName;
  item.code = code;
  item.preClose = preClose;
  item.limitUp = LimitUp(preClose);
  item.limitDown = LimitDown(preClose);
  item.inventory = inventory;
  item.valuePerShare = valuePerShare;
  return item;
}

// The reference volume of the volume ratio: the average of the last five
// days; the circulating pieces: what makes a day's turnover a few percent.
void WithVolumes(MarketTableItem& item, int32_t date) {
  item.refVolume = ReferenceVolume(item.code, item.preClose, date);
  item.circulating = int32_t(std::lround(ExpectedDayVolume(item.preClose) / kDailyTurnover));
}

// The indexes stand where their members put them, trade what their members
// trade, and have no pieces of their own nor price limits.
void WithIndexValues(std::vector<MarketTableBlock>& blocks, int32_t date) {
  std::vector<IndexedItem> items;
  std::vector<MarketTableItem*> records;
  for (MarketTableBlock& block : blocks)
    for (MarketTableItem& item : block.items) {
      items.push_back({block.market, item.code, item.preClose, item.circulating, item.name});
      records.push_back(&item);
    }
  const int32_t dayBefore = ShiftTradingDays(date, -1);
  for (const IndexComposition& index : ComposeIndexes(items, date)) {
    MarketTableItem& item = *records[index.item];
    item.preClose =
        IndexValue(index, dayBefore, [&](size_t i) { return records[index.members[i]]->preClose; });
    // The units it dealt in its last five days, as its day bars have them.
    std::vector<std::vector<SimBar>> memberDays;
    for (size_t m : index.members)
      memberDays.push_back(PastDays(records[m]->code, records[m]->preClose, date, kReferenceDays));
    uint64_t fiveDays = 0;
    for (size_t d = 0; d < size_t(kReferenceDays) && !memberDays.empty(); ++d)
      fiveDays +=
          IndexPastDayOf(index, int32_t(memberDays[0][d].date), [&](size_t i) -> const SimBar& {
            return memberDays[i][d];
          }).units;
    item.refVolume =
        uint32_t(std::min<uint64_t>(RoundedQuotient(fiveDays, kReferenceDays), UINT32_MAX));
    item.limitUp = item.limitDown = 0;
    item.circulating = 0;
    item.inventory = 0;
    item.valuePerShare = 0;
  }
}

// A few hundred more goods so the quote list has pages to scroll: each
// named after a zodiac animal, the kind of its market, a theme and a serial
// number ("鼠票精品12").
void AddSeries(MarketTableBlock& block, int32_t codeBase, const char* gbkKind, uint32_t basePrice) {
  for (int i = 0; i < kSeriesLength; ++i) {
    std::string name = SeriesAnimal(i) + gbkKind + SeriesTheme(i) + std::to_string(i / 36 + 1) +
                       std::to_string(i % 10);
    uint32_t price = basePrice + (uint32_t)((i * 7919) % 97) * basePrice / 100;
    block.items.push_back(Item(name.c_str(), codeBase + 100 + i, price, 150000 + 5000 * (uint32_t)i,
                               (int16_t)(price / 10)));
  }
}

// The collectibles' themed indexes, after the stamps' index.
void AddThemedIndexes(MarketTableBlock& block) {
  for (const ThemedIndex& index : ThemedIndexes())
    block.items.push_back(Item(index.name.c_str(), index.code, 0, 0, 0));
}

}  // namespace

std::vector<MarketTablePhase> DemoMarketPhases() { return {{570, 690}, {780, 900}}; }

std::vector<MarketTableBlock> DemoMarketBlocks(int32_t date) {
  // Each good sits in the market its code maps to (code / 1000: 602
  // stamps, 701 coins, 903 phone cards, 605 postal covers and cards), and
  // is named as what that market's tab lists; the indexes (the
  // collectibles' ones have codes 100xxx) sit in the index markets, whose
  // ids have the low four bits 1, so the program knows them as indexes.
  // Names are GBK bytes; an index's figures follow from its members
  // (WithIndexValues).
  std::vector<MarketTableBlock> blocks = {
      {4097, {Item("\xD7\xDB\xBA\xCF\xD6\xB8\xCA\xFD", 1, 0, 0, 0)}},  // 综合指数
      {4114,
       {Item("\xB8\xFD\xD7\xD3\xCA\xF3\xC6\xB1", 602001, 12340, 800000,
             1500),  // 庚子鼠票
        Item("\xD0\xC1\xB3\xF3\xC5\xA3\xC6\xB1", 602002, 8760, 450000,
             900),                                                                // 辛丑牛票
        Item("\xC8\xC9\xD2\xFA\xBB\xA2\xC6\xB1", 602003, 21500, 400000, 2000)}},  // 壬寅虎票
      {4118, {}},
      {4119,
       {Item("\xC9\xFA\xD0\xA4\xD3\xCA\xD7\xCA\xB7\xE2", 605001, 356000, 30000,
             30000),  // 生肖邮资封
        Item("\xB3\xA4\xB3\xC7\xC3\xF7\xD0\xC5\xC6\xAC", 605002, 45800, 80000,
             4000)}},  // 长城明信片
      {4117, {Item("\xD0\xDC\xC3\xA8\xBD\xF0\xB1\xD2", 701001, 5600, 1200000, 500)}},  // 熊猫金币
      {4115,
       {Item("\xC9\xFA\xD0\xA4\xB5\xE7\xBB\xB0\xBF\xA8", 903001, 3210, 900000,
             300)}},  // 生肖电话卡
      // After the goods, so a list of every market shows the goods first.
      {4113,
       {Item("\xB3\xC9\xB7\xDD\xD6\xB8\xCA\xFD", 399001, 0, 0, 0),    // 成份指数
        Item("\xD3\xCA\xC6\xB1\xD6\xB8\xCA\xFD", 100001, 0, 0, 0)}},  // 邮票指数
  };
  for (MarketTableBlock& block : blocks) {
    switch (block.market) {
      case 4114: AddSeries(block, 602000, "\xC6\xB1", 2000); break;  // 票
      case 4117: AddSeries(block, 701000, "\xB1\xD2", 3000); break;  // 币
      case 4115: AddSeries(block, 903000, "\xBF\xA8", 1500); break;  // 卡
      case 4119: AddSeries(block, 605000, "\xB7\xE2", 1000); break;  // 封
      case 4113: AddThemedIndexes(block); break;
      default: break;
    }
    if (!IsIndexMarket(block.market))
      for (MarketTableItem& item : block.items) WithVolumes(item, date);
  }
  WithIndexValues(blocks, date);
  return blocks;
}

}  // namespace sim

std::string BuildDemoMarketTable(int32_t date) {
  return sim::BuildMarketTable(date, sim::kDemoRequestTag, sim::DemoMarketPhases(),
                               sim::DemoMarketBlocks(date));
}

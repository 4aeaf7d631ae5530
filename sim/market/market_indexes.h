// The indexes of the simulated market, made of their members: which items
// are indexes (those of the index markets), which goods each is made of,
// and the weights that turn the members' prices into its value. An index
// is worth kIndexBaseValue on its base day, the first day of the demo's
// history, and moves as its members' capitalisation does (the whole-market
// index, the constituents' index and the stamps' index) or as the average
// of its members' capitalisation relatives (the themed indexes, equally
// weighted). A bonus issue adds shares at the price it takes off, so the
// index runs on through it; a dividend is a price change as any other. The
// walk, the market table and the history all value an index through
// these, so its quote, its minutes and its day bars are its members'.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// The days of history before the market day, the first one the indexes'
// base day.
constexpr int kHistoryDays = 750;  // about three years of trading days
// An index's value on its base day, in thousandths.
constexpr double kIndexBaseValue = 100000.0;

// Whether a market lists indexes: its id has the low four bits 1 (4097,
// 4113), the rule the program knows indexes by, so every simulator and the
// program agree on which items are indexes.
bool IsIndexMarket(uint16_t market);

// An item of a market as the indexes see it.
struct IndexedItem {
  uint16_t market = 0;
  int32_t code = 0;
  uint32_t preClose = 0;    // thousandths
  int32_t circulating = 0;  // pieces today
  std::string name;         // GBK
};

// The words the goods of a series are named by (GBK): the zodiac animal
// and the theme of its n-th good.
const std::string& SeriesAnimal(int n);
const std::string& SeriesTheme(int n);

// The collectibles' themed indexes, equally weighted: one per zodiac
// animal ("生肖鼠指数": the goods whose names have 鼠, the named ones
// among them), one per theme ("精品指数": every good of the theme) and one
// per theme and kind ("精品票指数": the theme's stamps). Each holds the
// goods whose names have every animal, theme and kind word its name has,
// so no two hold the same goods.
struct ThemedIndex {
  int32_t code = 0;  // 100100 on
  std::string name;  // GBK
};
std::vector<ThemedIndex> ThemedIndexes();

// One index and its members (positions in the item list it was composed
// from): its value on a day is the sum of each member's price times its
// weight on that day (Weight).
struct IndexComposition {
  size_t item = 0;
  std::vector<size_t> members;
  // Index thousandths per thousandth of each member's price, today.
  std::vector<double> weights;
  // Before this day each member had fewer pieces (a bonus issue).
  int32_t bonusDate = 0;
  double bonusFactor = 1.0;
  double Weight(size_t member, int32_t date) const {
    return date < bonusDate ? weights[member] / bonusFactor : weights[member];
  }
};

// The indexes of a market's items on a market day, in item order.
std::vector<IndexComposition> ComposeIndexes(const std::vector<IndexedItem>& items,
                                             int32_t marketDate);
// An index's value (thousandths) from its members' prices on a day,
// rounded to whole cents as every price is: price(i) is the price of the
// i-th member.
template <class Price>
uint32_t IndexValue(const IndexComposition& index, int32_t date, Price price) {
  double value = 0;
  for (size_t i = 0; i < index.members.size(); ++i) value += index.Weight(i, date) * price(i);
  return static_cast<uint32_t>((value + 5.0) / 10.0) * 10;
}

// What an index deals: its members' money turned into units of the index,
// each unit bought at the value the index had when the money came (whole
// units: money short of one waits for the next deal). Its volume is the
// units and its amount what they cost, so the amount over the volume (the
// average price every record and list shows) is a value the index had,
// inside its day's low and high; the amount falls short of the members'
// money by less than one unit's value.
struct IndexTurnover {
  uint64_t units = 0;
  uint64_t amount = 0;   // thousandths of the currency unit
  uint64_t waiting = 0;  // money short of a unit, thousandths
  // Members dealt money (thousandths) with the index at value: the units
  // it made.
  uint64_t Deal(uint64_t money, uint32_t value) {
    if (value == 0) return 0;
    waiting += money;
    const uint64_t made = waiting / value;
    waiting -= made * value;
    units += made;
    amount += made * value;
    return made;
  }
};

// An index's past day as its members' day bars make it: its value at their
// opens and at their closes, and the units their money (the bars' amounts)
// made at the value halfway between, in whole cents, so the day's average
// lies between its open and its close: day(i) is the i-th member's bar.
struct IndexPastDay {
  uint32_t open = 0, close = 0;
  uint32_t units = 0;
};
template <class Day>
IndexPastDay IndexPastDayOf(const IndexComposition& index, int32_t date, Day day) {
  IndexPastDay out;
  out.open = IndexValue(index, date, [&](size_t i) { return day(i).open; });
  out.close = IndexValue(index, date, [&](size_t i) { return day(i).close; });
  uint64_t money = 0;  // thousandths
  for (size_t i = 0; i < index.members.size(); ++i) money += uint64_t(day(i).amount) * 10;
  const uint64_t between = (uint64_t(out.open) + out.close + 10) / 20 * 10;
  out.units = between ? uint32_t(std::min<uint64_t>(money / between, UINT32_MAX)) : 0;
  return out;
}
// The units of an index's past day shared over its 240 minutes, busier at
// the open and towards the close as a market is, adding up to the day's;
// the same for every request of that day.
std::vector<uint32_t> IndexMinuteUnits(int32_t code, uint32_t date, uint32_t units);

}  // namespace sim

// The bars' order keys: minute bars' mmddhhmm take their year, so keys grow
// in bar order across every year's end, day lines keep their yyyymmdd, and
// a history reply's bars take the years that put them before (or over)
// the held bars.
#include <gtest/gtest.h>

#include <vector>

#include "zeb/charts/bars/bar_order.h"

namespace {

TEST(BarOrder, KeysGrowInBarOrderAcrossTheYearsEnd) {
  const struct {
    const char* what;
    std::vector<int32_t> dates;
    int32_t tradeDate;
    int32_t firstYear, newestYear;  // of the oldest and the newest bar
  } cases[] = {
      {"5 minutes", {12311455, 12311500, 1020935, 1020940}, 20260102, 2025, 2026},
      {"60 minutes over two year ends",
       {12301500, 1021030, 6161400, 12311500, 1051030},
       20260105,
       2024,
       2026},
      {"no session of the trade date yet", {12301500, 12311500}, 20260105, 2025, 2025},
      {"a night past midnight", {12311500, 12320030, 1020935}, 20260102, 2025, 2026},
      {"trade date unknown", {12311455, 1020935}, 0, -1, 0},
      {"day lines", {20251230, 20251231, 20260102}, 20260102, 0, 0},
  };
  for (const auto& c : cases) {
    const std::vector<BarKey> keys = BarKeysOf(c.dates, c.tradeDate);
    ASSERT_EQ(keys.size(), c.dates.size()) << c.what;
    EXPECT_EQ(YearOfBarKey(keys.front()), c.firstYear) << c.what;
    EXPECT_EQ(YearOfBarKey(keys.back()), c.newestYear) << c.what;
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(DateOfBarKey(keys[i]), c.dates[i]) << c.what << " " << i;
      EXPECT_EQ(BarKeyOf(c.dates[i], YearOfBarKey(keys[i])), keys[i]) << c.what << " " << i;
      if (i == 0) continue;
      EXPECT_LT(keys[i - 1], keys[i]) << c.what << " " << i;
      EXPECT_EQ(NextBarKey(keys[i - 1], c.dates[i]), keys[i]) << c.what << " " << i;
    }
    EXPECT_EQ(FirstBarFrom(keys, keys.back() + 1), int(keys.size())) << c.what;
    EXPECT_EQ(FirstBarFrom(keys, keys.front() - 1), 0) << c.what;
  }
}

TEST(BarOrder, OlderBarsTakeTheYearsThatFitTheHeldBars) {
  const struct {
    const char* what;
    std::vector<int32_t> held;
    std::vector<int32_t> older;
    std::vector<int32_t> years;  // of the older bars
    size_t most = 2;             // held bars the server can have gained
  } cases[] = {
      {"December before January", {1020935, 1020940, 1050935}, {12311455, 12311500}, {2025, 2025}},
      {"held bars sent again across the year",
       {12311455, 12311500, 1020935, 1020940},
       {12311450, 12311455, 12311500, 1020935, 1020940},
       {2025, 2025, 2025, 2026, 2026}},
      // More than a year held: a reply's words recur among the held bars a
      // year on, yet it answers for the bars before the first held one.
      {"older bars whose words recur a year on",
       {1051030, 5121030, 8151030, 12301500, 12311500, 1051030},
       {12301500, 12311500},
       {2024, 2024}},
      {"the first held bars sent again",
       {5121030, 8151030, 12311500, 1051030},
       {5091500, 5111030, 5121030, 8151030},
       {2025, 2025, 2025, 2025}},
      {"older bars before a long held stretch",
       {5121030, 8151030, 12311500, 1051030},
       {5091500, 5111030},
       {2025, 2025}},
      // A server that gained more bars than it was asked for sends held
      // bars only: the second and third held ones.
      {"a reply within the first held bars",
       {12311455, 12311500, 1020935, 1020940},
       {12311500, 1020935},
       {2025, 2026},
       3},
  };
  for (const auto& c : cases) {
    const std::vector<BarKey> held = BarKeysOf(c.held, 20260105);
    const std::vector<BarKey> keys = OlderBarKeys(c.older, held, c.most);
    ASSERT_EQ(keys.size(), c.older.size()) << c.what;
    for (size_t i = 0; i < keys.size(); ++i)
      EXPECT_EQ(keys[i], BarKeyOf(c.older[i], c.years[i])) << c.what << " " << i;
  }
  // Day lines keep their dates.
  EXPECT_EQ(OlderBarKeys({20251231}, {20260102}, 2), std::vector<BarKey>{20251231});
}

// A reply repeats held bars only where the server counts from: it runs on
// into the first held bars (however many, past false starts), or lies
// wholly among as many of them as the server can have gained (most);
// never is it a run of bars alike further on among the held bars.
TEST(BarOrder, AReplyRepeatsOnlyTheFirstHeldBars) {
  const struct {
    const char* what;
    std::vector<int32_t> held, older;
    size_t most;
    size_t repeated;
  } cases[] = {
      {"none repeated", {1021000, 1021100}, {12311400, 12311500}, 2, 0},
      {"the first held bar", {1021000, 1021100}, {12311500, 1021000}, 2, 1},
      {"the first two", {1021000, 1021100}, {12311500, 1021000, 1021100}, 2, 2},
      {"more of them than can have been gained, from the first",
       {1021000, 1021100, 1021400},
       {12311500, 1021000, 1021100, 1021400},
       1,
       3},
      {"a start past a false one",
       {1021000, 1021000, 1021100},
       {1021000, 1021000, 1021000, 1021100},
       1,
       3},
      {"a start ending the reply, not one inside it",
       {1021000, 1021000, 1021100},
       {1021000, 1021100, 1021000},
       1,
       1},
      {"within the first held bars",
       {1021000, 1021100, 1021400, 1021500},
       {1021100, 1021400},
       3,
       3},
      {"within, past as many as can have been gained",
       {1021000, 1021100, 1021400, 1021500},
       {1021100, 1021400},
       2,
       0},
      // The same words a year on, past a long held stretch, are not the
      // bars the reply ends with.
      {"words a year on", {9101030, 9101130, 12311500, 9091030, 9091130}, {9091030, 9091130}, 2, 0},
      {"a run alike further on",
       {9101030, 9101130, 9101400, 9101500, 9111030},
       {9101400, 9101500},
       2,
       0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RepeatedFirstHeld(c.older, BarKeysOf(c.held, 20260105), c.most), c.repeated)
        << c.what;
}

}  // namespace

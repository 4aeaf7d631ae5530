// What both floods of zeb_chart_flood start from: the item they show, the
// other items of its market, and the item's 5-minute K-line opened on the
// chart view of the running program, its first bars taken.
#pragma once
#include <vector>

#include "zeb/store/public_store.h"

class CStockView;

namespace chart_flood {

// A stamp of the demo market, whose market has an index and many items.
constexpr SCodeInfo kShown{4114, 602001};

// The items of the shown one's market but itself, as the store lists them.
std::vector<SCodeInfo> OthersOfShownMarket();

// Opens the shown item's chart page and its 5-minute line, and waits (up
// to a minute) for its bars: the chart view then, or nullptr when the
// K-line did not show.
CStockView* ShowFiveMinuteKLine();

}  // namespace chart_flood

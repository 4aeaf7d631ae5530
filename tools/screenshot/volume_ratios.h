// The volume ratio (量比) of the running program as a user compares it: for
// each of the first items of the quote list, the chart view's panel is
// opened on the item and its 量比 read, then the list is shown again,
// refreshed and the item's 量比 column read, a moment later. The list takes
// its minute from the machine's clock, the panel from the pushed record:
// with the market's clock and the program's in step the two agree. The
// 委比 and 均价 of both are read beside it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CPriceReportView;

struct SVolumeRatio {
  int32_t code = 0;
  std::string list;   // the list's 量比 text
  std::string panel;  // the panel's
  // The 委比 and 均价 of both, read at the same moments (GBK).
  std::string listOrderRatio, panelOrderRatio;
  std::string listAverage, panelAverage;
};

std::vector<SVolumeRatio> ReadVolumeRatios(CPriceReportView& list, int count, int timeoutMs);

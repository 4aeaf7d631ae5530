// The K-line interval statistics of the last days: a dear item opens in
// the chart view (its board shows the day's 总额 so far; the market keeps
// the program's time, so the later stages still see it trade), F5 turns
// to its day lines, and the interval of its last bars, today's included,
// is marked with the mouse as a user marks it ("区间统计", a click on the
// first and the last bar). Reports the figures as drawn, for the
// picture's reader and the end-to-end test.
#pragma once
#include <string>

#include "tools/screenshot/shell_pictures.h"

class CDistractStatTable;

struct SIntervalPictures {
  int bars = 0;          // periods in the marked interval
  std::string average;   // "均    价"
  std::string volume;    // "成 交 量"
  std::string amount;    // "成交金额"
  std::string dayTotal;  // the board's "总额"
};

// The periods an interval statistics table counts (0 when it shows none).
int IntervalTableBars(const CDistractStatTable& table);

void PictureIntervalStats(CMainFrame& frame, const KeepPicture& keep, int timeoutMs,
                          SIntervalPictures* seen);

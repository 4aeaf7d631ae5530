// A picture of a 60-minute K-line scrolled back past a year, in the real
// main frame with the quote simulator's history delivered directly
// (chart_frame_run.h) and ending on the run's market day: Down zooms out,
// and each request for older bars is
// answered from the simulator as the quote link would answer it, until the
// bars held span more than a year or the simulator sends fewer than asked
// ("18-kline-60-minutes-past-a-year.png"). Reports what it saw, for the
// reader of the picture.
#pragma once
#include <cstdint>

#include "tools/screenshot/shell_pictures.h"

struct SLongHistoryPictures {
  int bars = 0;                    // 60-minute bars held
  int64_t oldest = 0, newest = 0;  // yyyymmddhhmm of the oldest and the newest bar
  int requests = 0;                // requests for older bars answered
  bool serverEnded = false;        // the simulator had no more (the chart's history state 3)
};

void PictureKLineLongHistory(const KeepPicture& keep, SLongHistoryPictures* seen);

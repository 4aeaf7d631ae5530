// Pictures of the K-line across 1 January, in the real main frame with the
// history given directly (chart_frame_run.h): the quote simulator's
// 5-minute bars from the last days of December into January, an interval
// marked with the mouse from a December bar to a January bar, with its
// statistics ("17-kline-year-end-interval.png"), and a line drawn with the
// mouse after Ctrl+Down has stretched the price axis three times
// ("17-kline-stretched-figure.png"). Reports what it saw, for the reader
// of the pictures.
#pragma once
#include "tools/screenshot/shell_pictures.h"

struct SYearEndPictures {
  int bars = 0;              // 5-minute bars shown, across 1 January
  bool crossesYear = false;  // December and January bars among them
  int intervalBars = 0;      // periods the interval statistics counted
  int expectedBars = 0;      // bars between the two bars clicked
  float verticalScale = 0.0f;
  int figureOffRows = -1;  // the larger distance of a figure end from its mouse row
};

void PictureKLineYearEnd(const KeepPicture& keep, SYearEndPictures* seen);

// zeb_chart_flood --keys: how soon a key is answered while a quote server
// floods the link with pushed tick records. The real program (offscreen,
// as the screenshot tool runs it) logs in to a quote simulator of this
// process over loopback and shows an item's 5-minute K-line; the simulator
// then pushes records of ten items of that market (the shown one among
// them) at the rate asked for, through the real link, its receive thread
// and its batches, as a server would. Meanwhile F8 (the next period) is
// pressed on the chart view as the window system hands a key in: queued
// behind whatever the program is busy with. The time from the press to
// the program handing the new period's history request to its link is
// the key's answer time; the program's own moment of sending is taken
// from the main window the store sends its requests to.
//
// Prints each key's time, the worst and the median, the records pushed
// per second and the machine's load; fails when the worst key takes longer
// than the limit (100 ms unless given).
#pragma once

struct SKeyFloodOptions {
  int seconds = 20;                // how long the flood lasts
  long recordsPerSecond = 300000;  // the pushes' pace; 0: as fast as the link takes them
  int recordsPerPush = 10;         // items in each push
  int keyEveryMs = 500;            // a key each so often, once the last one was answered
  double limitMs = 100;            // the worst key allowed
};

// The run's exit status: 0 when every key was answered within the limit.
int RunKeyFlood(const SKeyFloodOptions& options);
